#include "backoffice/masterdata/engine/commission.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace Commission {

QString TierRemark(const QString &start, const QString &end, const QString &value, bool percent)
{
    return start + QStringLiteral("至") + end + QStringLiteral("元提成") + value + (percent ? QStringLiteral("%") : QStringLiteral("元"));
}

bool TierRangeAccepted(Currency start, Currency end)
{
    // whole-number parts, cut toward zero
    return end.raw() / Currency::Scale >= start.raw() / Currency::Scale;
}

std::optional<Tier> FindTier(const QList<Tier> &tiers, Currency sales)
{
    for (const Tier &t : tiers)
        if (t.start <= sales && t.end >= sales) return t;
    return std::nullopt;
}

Currency TieredCommission(int mode, const QList<Tier> &tiers, Currency sales, bool *found)
{
    const std::optional<Tier> t = FindTier(tiers, sales);
    if (found) *found = t.has_value();
    if (!t) return Currency();
    if (mode == TieredFixed) return t->value.rounded(2);
    return (sales * t->value / Currency(100)).rounded(2);
}

Scheme Load(const QString &personnelId)
{
    Scheme s;
    TMyADOQuery p;
    DMx::OpenSQL(p, QStringLiteral("select Personnel_Tc,Personnel_Tc_Je from PersonnelBasic where Personnel_id=:v0"), {personnelId});
    if (!p.IsEmpty()) {
        s.mode = p.Fields(0).AsInteger();
        s.profitPercent = p.Fields(1).AsCurrency();
    }
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select Tc_SX,Tc_XX,Tc_JE,Tc_bz from Personnel_Tc where Personnel_id=:v0 order by ctid"), {personnelId});
    for (q.First(); !q.Eof(); q.Next())
        s.tiers << Tier{q.Fields(0).AsCurrency(), q.Fields(1).AsCurrency(), q.Fields(2).AsCurrency(), q.Fields(3).AsString()};
    return s;
}

void Save(const QString &personnelId, const QString &personnelName, const Scheme &scheme)
{
    const Currency percent = scheme.mode == ProfitPercent ? scheme.profitPercent : Currency();
    DMx::ExeSQL(QStringLiteral("update PersonnelBasic set Personnel_Tc=:v1,Personnel_Tc_Je=:v2 where Personnel_id=:v0"),
                {personnelId, scheme.mode, percent.toVariant()});
    DMx::ExeSQL(QStringLiteral("delete from Personnel_Tc where Personnel_id=:v0"), {personnelId});
    if (scheme.mode != TieredPercent && scheme.mode != TieredFixed) return;
    const int zt = scheme.mode == TieredPercent ? 0 : 1;
    for (const Tier &t : scheme.tiers)
        DMx::ExeSQL(QStringLiteral("insert into Personnel_Tc(Personnel_id,Personnel_Name,Tc_SX,Tc_XX,Tc_zt,Tc_JE,Tc_bz) "
                                   "values(:v0,:v1,:v2,:v3,:v4,:v5,:v6)"),
                    {personnelId, personnelName, t.start.toVariant(), t.end.toVariant(), zt, t.value.toVariant(), t.remark});
}
}
