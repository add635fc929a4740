#pragma once
// Sale and return lines (journal kinds 4 and 5) of a period, newest first, a page at
// a time, with the footer over the whole result: the line lists of the employee sales
// analysis (员工销售明细) and the customer spending ranking (客户消费明细).
// Fields: id, Zt, Ztsm, P_ID, P_Name, T_P_Unit, dzl, Dj, sl, zje (amount with the
// discount rate), lr (amount − cost), Date_Time, U_Name, W_Name, DW_Name,
// Personnel_Name, bz, and kv_key (paging key). Lines of goods no longer in PartBasic
// are not listed.
#include "core/base/currency.h"
#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace SaleLines {
struct Filter {
    QDate from, to;
    QString handler;      // equal (empty: all)
    QStringList classes;  // goods classes (empty: any)
    bool customersOnly = false; // only customers' lines (DW_ID in CustomerBasic), counter receipts left out
    QStringList types;    // with customersOnly: customer types (empty: any)
    QString customer;     // with customersOnly: DW_Name equal (empty: any)
};
void OpenPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
void PreparePage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);

// The footer: the number of lines and the sums of sl, zje and lr.
struct Totals {
    qint64 count = 0;
    QHash<QString, Currency> sums;
};
Totals ReadTotals(const Filter &f, const QString &connectionName = {});

// 员工提成明细: the employee's sale and return lines of the period with their
// commission: P_ID, P_Name, P_Unit, dj, sl, zje (dj × sl, without the discount rate),
// tcje; lines of goods no longer in PartBasic are left out.
void OpenCommissionLines(TMyADOQuery &q, const QString &handler, const QDate &from, const QDate &to);
}
