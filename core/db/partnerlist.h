#pragma once
// The partner list of the query forms' "往来单位：" panel: the active suppliers
// (ProvideBasic, Provide_Stop = 0), customers (CustomerBasic, C_Stop = 0) and members
// (Member, M_State = 0) of the kinds a form names, in that order, each row with the
// fields bh (code), mc (name), lx (the kind's text "供货商", "客户", "会员"), dh
// (telephone), dz (address), jc (short name) and lxr (contact). A search text matches
// when it occurs, without case, in the code, name, short name or telephone (and the
// car number of customers where a form asks for it).
#include <QString>

class TMyADOQuery;

namespace PartnerList {
enum Kind { Suppliers = 1, Customers = 2, Members = 4 };
struct Config {
    int kinds = Suppliers | Customers | Members;
    bool searchCarNo = false; // customers are also found by CarNO
    bool trimText = true;     // the typed text is trimmed before it is searched
};
// Opens `q` on the list; an empty text lists every active partner of the kinds.
void Open(TMyADOQuery &q, const Config &config, const QString &text);
}
