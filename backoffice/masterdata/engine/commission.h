#pragma once
// Commission schemes: an employee's mode (PersonnelBasic.Personnel_Tc), the profit
// percentage of mode 3 (Personnel_Tc_Je) and the tiers of modes 2 and 4 (Personnel_Tc).
// A tier's range runs from Tc_SX to Tc_XX (the dialog titles them "等级上限" and
// "等级下限"); the statistics read the tier whose range holds the sales amount.
#include "core/base/currency.h"
#include <QList>
#include <QString>
#include <optional>

namespace Commission {
enum Mode {
    None = 0,          // "该员不参与提成"
    PerGoods = 1,      // "按商品销售提成": the commission stored on each sales line
    TieredPercent = 2, // "按销售额分等级百分比提成"
    ProfitPercent = 3, // "按销售利润百分比提成"
    TieredFixed = 4,   // "按销售额分等级固定金额提成"
};
inline const QString NotInTierText = QStringLiteral("销售金额不在提成等级中");

struct Tier {
    Currency start; // Tc_SX
    Currency end;   // Tc_XX
    Currency value; // percentage (mode 2) or amount (mode 4)
    QString remark; // Tc_bz
};

struct Scheme {
    int mode = None;
    Currency profitPercent; // mode 3 only
    QList<Tier> tiers;      // modes 2 and 4
};

// "start至end元提成value%" (percentage tiers) or "...value元" (fixed amounts), from
// the texts as the fields show them.
QString TierRemark(const QString &start, const QString &end, const QString &value, bool percent);
// The dialog accepts a tier unless the whole-number part of its end is below the
// whole-number part of its start (100.80 to 100.20 is accepted).
bool TierRangeAccepted(Currency start, Currency end);

// The first tier whose range holds `sales` (start <= sales <= end).
std::optional<Tier> FindTier(const QList<Tier> &tiers, Currency sales);
// The commission of a tiered mode for a sales amount: mode 2 sales × percentage / 100,
// mode 4 the tier's amount, rounded to cents; 0.00 and `found` false when no tier holds it.
Currency TieredCommission(int mode, const QList<Tier> &tiers, Currency sales, bool *found = nullptr);

// The employee's scheme as stored (tiers in their stored order).
Scheme Load(const QString &personnelId);
// Stores the scheme inside the caller's transaction: mode, percentage (0 unless
// mode 3), and the tiers of the mode (all others removed).
void Save(const QString &personnelId, const QString &personnelName, const Scheme &scheme);
}
