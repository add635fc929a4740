#include "backoffice/reports/engine/stockreports.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace StockReports {
namespace {
// :v0 the warehouse ('' for all), :v1 the pattern, :v2 the trimmed text.
const char *kSlowText = " and (coalesce(:v2, '') = '' or p.P_ID ilike :v1 or p.P_Name ilike :v1 or p.P_Tm ilike :v1"
                        " or p.P_NameShort ilike :v1)";
void bindSlow(TMyADOQuery &q, const SlowFilter &f)
{
    const QString t = f.text.trimmed();
    q.setParam(QStringLiteral("v0"), f.warehouse);
    q.setParam(QStringLiteral("v1"), DMx::ContainsPattern(t));
    q.setParam(QStringLiteral("v2"), t);
}

// The report's goods with their sums, one lateral read of the kept sums
// (StockLifeSum: received and sold in base units over all history) and of the stock
// per goods item, both by their goods-leading keys.
QString slowRows()
{
    return QStringLiteral("from PartBasic p"
                          " cross join lateral (select coalesce(sum(l.jhsl), 0) as jhsl, coalesce(sum(l.xssl), 0) as xssl,"
                          " count(*) as n from StockLifeSum l where l.P_ID = p.P_ID and (coalesce(:v0, '') = '' or l.W_Name = :v0)) m"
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
        // every goods item: the kept sums and the stock added up as they lie (a pass of
        // each table, no grouping by goods); the goods counted by those with neither
        q.SQL.Add(QStringLiteral(
            "select (select count(*) from PartBasic) - (select count(*) from PartBasic p"
            "  where not exists (select 1 from StockLifeSum l where l.P_ID = p.P_ID and (coalesce(:v0, '') = '' or l.W_Name = :v0))"
            "    and not exists (select 1 from Stock s where s.P_ID = p.P_ID and (coalesce(:v0, '') = '' or s.W_Name = :v0))),"
            " m.jhsl, m.xssl,"
            " (select coalesce(sum(s.Part_SL), 0) from Stock s join PartBasic p on p.P_ID = s.P_ID"
            "   where coalesce(:v0, '') = '' or s.W_Name = :v0)"
            " from (select coalesce(sum(l.jhsl), 0) as jhsl, coalesce(sum(l.xssl), 0) as xssl from StockLifeSum l"
            "        join PartBasic p on p.P_ID = l.P_ID where coalesce(:v0, '') = '' or l.W_Name = :v0) m"));
        q.setParam(QStringLiteral("v0"), f.warehouse);
    } else {
        q.SQL.Add(QStringLiteral("select count(*), coalesce(sum(m.jhsl), 0), coalesce(sum(m.xssl), 0), coalesce(sum(k.kcsl), 0) ")
                  + slowRows());
        bindSlow(q, f);
    }
    q.OpenQuery();
    return StockViews::ReadTotals(q, {QStringLiteral("jhsl"), QStringLiteral("xssl"), QStringLiteral("kcsl")});
}
}
