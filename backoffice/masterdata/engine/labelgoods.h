#pragma once
// The goods list of label printing and the label count kept per goods item
// (PartBasic.tm_sl, kept until cleared). Goods in use, not flagged Kc_SP, with
// their class name; filtered by class (a list of class codes, passed as one array
// value), by a text contained in code, name, short code, specification or model,
// and optionally to items with a count.
#include <QString>
#include <QStringList>

class TMyADOQuery;

namespace LabelGoods {
struct Filter {
    QStringList classCodes;   // empty: every class
    QString text;             // trimmed; empty: no text filter
    bool onlyWithCount = false;
};
// Opens the list: p_id, p_name, P_Type, P_Tm, P_Brand, P_Unit, P_Address,
// P_RetailPrice, P_Member_Price, NoteName, TM_SL, ordered by goods code.
void Open(TMyADOQuery &q, const Filter &f);
// The label count of one goods item; a negative count is stored as 0.
void SetCount(const QString &code, int count);
void ClearAll();
// The barcode content mode of the account set (Sys_Setup.Tm_lx), 0..2.
void SaveContentMode(int mode);
}
