#pragma once
// Repair items ("维修项目"): the catalogue of labour a workshop charges, in RepairBasic.
// Items are added one at a time and never changed; codes and names are unique (the
// database's unique indexes on the trimmed, upper-cased texts decide, so two
// workstations adding the same code at once cannot both succeed).
#include "core/base/currency.h"
#include "core/base/refusal.h"
#include "core/db/dbconnection.h"
#include <QString>

class TMyADOQuery;

namespace RepairItems {

struct Item {
    QString code, name, remark;
    Currency hours = Currency(1); // standard hours (whole)
    Currency perHour;             // fee per standard hour
    Currency commission;          // the main technician's commission per time done
};

// Adds the item (code and name trimmed, the short code from the name's pinyin) in one
// transaction. An empty or taken code or name throws its Refusal ("维修代码不能为空，
// 请重新输入！" ...) naming the editor's field (AdvEdit1 the code, AdvEdit2 the name);
// other database errors throw DbError.
void add(const Item &item, const QString &conn = DbConnection::mainConnectionName());

// One page of the items whose code, name or short code contains `text` (all when
// empty), for a lazily filled grid: the rows after the code `after` (null: from the
// start), `limit` of them (0: all), in code order: R_ID, R_Name, R_NameShort,
// Man_Haur, R_Expense, R_FetchMoney, R_BZ.
void searchPage(TMyADOQuery &q, const QString &text, const QVariant &after, int limit);

// The staged items of a picker (T_Table1 under the number joined with the catalogue):
// Auto_ID, P_ID, R_Name, dj, sl, ze, bz, in staging order.
void openStaged(TMyADOQuery &q, const QString &sheetId);
}
