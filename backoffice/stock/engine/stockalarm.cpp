#include "backoffice/stock/engine/stockalarm.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace StockAlarm {
namespace {
QString part(const QString &lx, const QString &test, bool filtered)
{
    QString s = QStringLiteral("select p.P_ID as p_id, p.P_Name as p_name, p.P_Unit, p.P_Type, t.sl, p.P_StockUp,"
                               " p.P_StockDown, cast('%1' as varchar) as lx, p.Lately_PurchasePrice, p.P_Tm as P_TM"
                               " from (select P_ID, sum(coalesce(Part_SL, 0)) as sl from Stock group by P_ID) t"
                               " join PartBasic p on p.P_ID = t.P_ID where %2")
                    .arg(lx, test);
    if (filtered) s += QStringLiteral(" and (p.P_ID ilike :v0 or p.P_Name ilike :v0 or p.P_NameShort ilike :v0)");
    return s;
}
} // namespace

void Prepare(TMyADOQuery &q, Kind kind, const QString &text)
{
    const bool filtered = !text.trimmed().isEmpty();
    const QString upper = part(UpperText, QStringLiteral("coalesce(p.P_StockUp, 0) <> 0 and t.sl > p.P_StockUp"), filtered);
    const QString lower = part(LowerText, QStringLiteral("coalesce(p.P_StockDown, 0) <> 0 and t.sl < p.P_StockDown"), filtered);
    q.CloseQuery();
    q.SQL.Clear();
    if (kind == Upper) q.SQL.Add(upper + QStringLiteral(" order by 1"));
    else if (kind == Lower) q.SQL.Add(lower + QStringLiteral(" order by 1"));
    else q.SQL.Add(QStringLiteral("select * from ((") + upper + QStringLiteral(" order by 1) union all (") + lower +
                   QStringLiteral(" order by 1)) a"));
    if (filtered) q.setParam(QStringLiteral("v0"), DMx::ContainsPattern(text.trimmed()));
}
}
