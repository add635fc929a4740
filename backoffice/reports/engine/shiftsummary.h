#pragma once
// The shift summary (操作员交班统计): for a period given to the second and one operator
// or all, the value of goods in and out by movement kind, the takings, discounts,
// debts, costs and gross profit of the sales-side heads, and the takings by means of
// payment with the member top-ups. Three statements, each one pass that sums by kind:
// the movement journal, the sales-side heads and the top-ups.
//
// A row belongs to the period when its date-time text lies from `from` to `to`, both
// included, compared as text to the second. A sum over no rows is 0; an empty amount
// column of a row counts as 0 (so a head with one empty payment column still counts in
// 当日营业额 with the others).
#include "core/base/currency.h"
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

class TMyADOQuery;

namespace ShiftSummary {
struct Period {
    QDateTime from, to;
    QString operatorName; // empty: every operator
};

// Every operator's name (Users.U_Name), in the order returned.
QStringList OperatorNames();

// The report's amount variables in print order, each with its amount.
using Figures = QMap<QString, Currency>;
QStringList VariableNames();
Figures Compute(const Period &p, const QString &connectionName = {});

// The three statements (for plans): 0 movements, 1 heads, 2 top-ups.
void Prepare(TMyADOQuery &q, int statement, const Period &p);
}
