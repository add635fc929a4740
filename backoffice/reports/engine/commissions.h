#pragma once
// Employees' commission over a period (员工提成统计, and the commission page of the
// employee sales analysis): per employee the sales and profit of the sales-side heads
// (kinds 1 and 2: Σ YS_je − YH_je, Σ YS_je − YH_je − XS_CB) and the commission by
// the employee's mode Personnel_Tc:
//   0 none; 1 Σ tcje of the employee's sale and return lines; 2 sales × Tc_JE / 100
//   of the matching tier; 3 profit × Personnel_Tc_Je / 100; 4 Tc_JE of the matching
//   tier. A tier matches when Tc_SX ≤ sales ≤ Tc_XX; of several, the one with the
//   lowest Tc_SX, then the lowest Tc_XX (adjacent tiers share their bound).
// Each commission is rounded to four decimals.
#include "core/base/currency.h"
#include <QDate>
#include <QList>
#include <QString>

namespace Commission {
// The statistics form lists active employees, ends with "合计", explains mode 1 and
// leaves a row of an unknown mode blank; the analysis page lists stopped employees
// too, explains mode 1 with nothing and shows an unknown mode as "不提成".
enum class Variant { Statistics, Analysis };

struct Employee {
    QString name, id;
    int mode = 0;
    Currency percent; // Personnel_Tc_Je (mode 3)
};
struct Tier {
    Currency low, high; // Tc_SX, Tc_XX
    Currency amount;    // Tc_JE: percentage (mode 2) or fixed amount (mode 4)
    QString text;       // Tc_bz
};
struct Row {
    QString name;
    int mode = 0;
    Currency sales, profit, commission;
    QString modeText, explanation;
    bool known = true; // false: a mode outside 0 to 4 (statistics: the last three columns empty)
};

QString modeText(int mode); // "" outside 0 to 4
// The tier whose band holds `sales`, or null.
const Tier *matchTier(const QList<Tier> &tiers, Currency sales);
// Shortest decimal text: 5 -> "5", 2.5 -> "2.5".
QString shortText(Currency v);
// `amount` × `percent` / 100, rounded half away from zero to four decimals.
Currency percentOf(Currency amount, Currency percent);
Row evaluate(const Employee &e, Currency sales, Currency profit, Currency lineCommission, const QList<Tier> &tiers, Variant v);

struct Result {
    QList<Row> rows;
    Currency sales, profit, commission; // totals (rows of an unknown mode add no commission)
};
// Every employee (active ones for the statistics), or the one named.
Result Compute(const QDate &from, const QDate &to, const QString &handler, Variant v, const QString &connectionName = {});
}
