#include "backoffice/reports/engine/stockreports.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace StockReports {
namespace {
// :v0 the warehouse ('' for all), :v1 the pattern, :v2 the trimmed text.
const char *kSlowText = " and (coalesce(:v2, '') = '' or p.P_ID ilike :v1 or p.P_Name ilike :v1 or p.P_Tm ilike :v1"
                        " or p.P_NameShort ilike :v1)";
// Received and sold in base units from the day summary, whose quantity of kinds 1, 3
// and 5 is the line's base quantity without its sign and of kinds 2 and 4 with it.
const char *kSlowSums = "coalesce(sum(case when d.Zt in (1, 2) then d.q when d.Zt = 3 then -d.q else 0 end), 0) as jhsl,"
                        " coalesce(sum(case when d.Zt = 4 then d.q when d.Zt = 5 then -d.q else 0 end), 0) as xssl";

void bindSlow(TMyADOQuery &q, const SlowFilter &f)
{
    const QString t = f.text.trimmed();
    q.setParam(QStringLiteral("v0"), f.warehouse);
    q.setParam(QStringLiteral("v1"), DMx::ContainsPattern(t));
    q.setParam(QStringLiteral("v2"), t);
}

// The report's goods with their sums, one lateral read of the summary and the stock
// per goods item (the goods summary index serves both).
QString slowRows()
{
    return QStringLiteral("from PartBasic p"
                          " cross join lateral (select ")
           + QLatin1String(kSlowSums)
           + QStringLiteral(", count(*) as n from StockDaySum d where d.P_ID = p.P_ID and d.Zt between 1 and 5"
                            " and (coalesce(:v0, '') = '' or d.W_Name = :v0)) m"
                            " cross join lateral (select coalesce(sum(s.Part_SL), 0) as kcsl, count(*) as n from Stock s"
                            " where s.P_ID = p.P_ID and (coalesce(:v0, '') = '' or s.W_Name = :v0)) k"
                            " where (m.n > 0 or k.n > 0)")
           + QLatin1String(kSlowText);
}
} // namespace

QList<StockViews::Warehouse> AllWarehouses()
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select W_Name, id from WareBasic order by id"));
    QList<StockViews::Warehouse> out;
    for (; !q.Eof(); q.Next()) out.append({q.Fields(0).AsString(), q.Fields(1).AsString()});
    return out;
}

void SlowMovingPage(TMyADOQuery &q, const SlowFilter &f, const QVariant &after, int limit)
{
    QString sql = QStringLiteral("select p.P_ID as p_id, p.P_Name as p_name, p.P_Unit, m.jhsl, m.xssl, k.kcsl,"
                                 " case when m.jhsl = 0 then '0.00%' else round(m.xssl * 100 / m.jhsl, 2)::text || '%' end as bl ")
                  + slowRows();
    if (!after.isNull()) sql += QStringLiteral(" and p.P_ID > :v3");
    sql += QStringLiteral(" order by p.P_ID limit :v4");
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    bindSlow(q, f);
    if (!after.isNull()) q.setParam(QStringLiteral("v3"), after);
    q.setParam(QStringLiteral("v4"), limit);
    q.OpenQuery();
}

Totals SlowMovingTotals(const SlowFilter &f, const QString &conn)
{
    TMyADOQuery q(conn);
    if (f.text.trimmed().isEmpty()) {
        // every goods item: the summary and the stock grouped once each
        q.SQL.Add(QStringLiteral("select count(*), coalesce(sum(m.jhsl), 0), coalesce(sum(m.xssl), 0), coalesce(sum(k.kcsl), 0)"
                                 " from PartBasic p"
                                 " left join (select d.P_ID, ")
                  + QLatin1String(kSlowSums)
                  + QStringLiteral(" from StockDaySum d where d.Zt between 1 and 5 and (coalesce(:v0, '') = '' or d.W_Name = :v0) group by d.P_ID) m"
                                   " on m.P_ID = p.P_ID"
                                   " left join (select s.P_ID, sum(s.Part_SL) as kcsl from Stock s where (coalesce(:v0, '') = '' or s.W_Name = :v0)"
                                   " group by s.P_ID) k on k.P_ID = p.P_ID"
                                   " where (m.P_ID is not null or k.P_ID is not null)")
                  + QLatin1String(kSlowText));
    } else {
        q.SQL.Add(QStringLiteral("select count(*), coalesce(sum(m.jhsl), 0), coalesce(sum(m.xssl), 0), coalesce(sum(k.kcsl), 0) ")
                  + slowRows());
    }
    bindSlow(q, f);
    q.OpenQuery();
    return StockViews::ReadTotals(q, {QStringLiteral("jhsl"), QStringLiteral("xssl"), QStringLiteral("kcsl")});
}
}
