#include "backoffice/reports/engine/suppliergoods.h"
#include "backoffice/reports/engine/salesums.h"
#include "core/db/dbconnection.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"

namespace SupplierGoods {
namespace {
// The purchase lines of the list (c the line, p its goods): the period, the supplier
// and the goods text.
SaleSums::Bound purchaseConditions(const Filter &f)
{
    SaleSums::Bound b;
    b.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to, QStringLiteral("p"));
    if (!f.supplier.trimmed().isEmpty()) {
        b.add(QStringLiteral("c.DW_Name = :supplier"));
        b.bind(QStringLiteral("supplier"), f.supplier);
    }
    SaleSums::addContains(b, {QStringLiteral("c.P_ID"), QStringLiteral("p.P_Name"), QStringLiteral("p.P_NameShort"), QStringLiteral("p.P_Tm")},
                          f.goodsText, QStringLiteral("goods"));
    return b;
}

// A row's supplier name and code as the list groups and orders them.
const char *SupplierName = "coalesce(c.DW_Name, '')";
const char *SupplierCode = "coalesce(c.DW_ID, '')";

// A goods item's stock (rows s of Stock, goods g) and its value by the one stock-value
// rule every stock view follows.
const char *StockSums = "sum(coalesce(s.Part_SL, 0)) as kcsl,"
                        " sum(kv_StockValue(g.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)) as kczje";
const char *StockRows = "Stock s left join PartBasic g on g.P_ID = s.P_ID";

void apply(TMyADOQuery &q, const QString &sql, const SaleSums::Bound &b)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    b.bindAll(q);
}
} // namespace

void PreparePage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    SaleSums::Bound pur = purchaseConditions(f);
    // The key is the text of an array (goods, supplier name, supplier code), so any
    // character of a name survives the trip.
    if (!after.isNull() && !after.toString().isEmpty()) {
        pur.add(QStringLiteral("c.P_ID >= (cast(:after as text[]))[1] and (c.P_ID, %1, %2) > ((cast(:after as text[]))[1],"
                               " (cast(:after as text[]))[2], (cast(:after as text[]))[3])")
                    .arg(QLatin1String(SupplierName), QLatin1String(SupplierCode)));
        pur.bind(QStringLiteral("after"), after.toString());
    }
    pur.bind(QStringLiteral("limit"), qMax(1, limit));
    SaleSums::Bound sales;
    sales.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to, QStringLiteral("p"));
    // The page's rows first, in goods order (the goods index walks the goods and stops
    // when the page is full); then the sales and stock of just the page's goods. The
    // sales are every customer's; for a supplier, of the goods it delivered. Repair
    // labour is no goods sale, as in the day summary the footer reads.
    const QString sql = QStringLiteral(
        "with pur as (select c.P_ID, %3 as DW_Name, %4 as DW_ID, p.P_Name, p.P_Unit, p.P_Type,"
        "  sum(coalesce(c.Unit_SL, 0)) as jhsl, sum(%1) as jhzje"
        "  from StockChange c join PartBasic p on p.P_ID = c.P_ID where c.Zt in (2, 3)%5"
        "  group by c.P_ID, %3, %4, p.P_Name, p.P_Unit, p.P_Type order by c.P_ID, %3, %4 limit :limit),"
        " sal as (select c.P_ID, sum(coalesce(c.Unit_SL, 0)) as xssl, sum(%1) as xszje, sum(%2) as xscb"
        "  from StockChange c where c.Zt in (4, 5) and coalesce(c.wx_zt, 0) <> 1%6 and c.P_ID in (select P_ID from pur)"
        "  group by c.P_ID),"
        " stk as (select s.P_ID, %7 from %8 where s.P_ID in (select P_ID from pur) group by s.P_ID)"
        " select pur.P_ID as spid, pur.P_Name as spmc, pur.P_Unit as dw, pur.P_Type as gg, pur.DW_ID as ghsid,"
        " pur.DW_Name as ghsmc, pur.jhsl, pur.jhzje, coalesce(sal.xssl, 0) as xssl, coalesce(sal.xszje, 0) as xszje,"
        " coalesce(sal.xscb, 0) as xscb, coalesce(sal.xszje, 0) - coalesce(sal.xscb, 0) as xslr,"
        " coalesce(stk.kcsl, 0) as kcsl, coalesce(stk.kczje, 0) as kczje,"
        " array[pur.P_ID, pur.DW_Name, pur.DW_ID]::text as kv_key"
        " from pur left join sal on sal.P_ID = pur.P_ID left join stk on stk.P_ID = pur.P_ID"
        " order by pur.P_ID, pur.DW_Name, pur.DW_ID")
                            .arg(SaleSums::amountOf(), SaleSums::costOf(), QLatin1String(SupplierName), QLatin1String(SupplierCode),
                                 pur.andAll(), sales.andAll(), QLatin1String(StockSums), QLatin1String(StockRows));
    SaleSums::Bound all = pur;
    all.values += sales.values;
    apply(q, sql, all);
}

void OpenPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    PreparePage(q, f, after, limit);
    q.OpenQuery();
}

QStringList SumFields()
{
    return {QStringLiteral("jhsl"), QStringLiteral("jhzje"), QStringLiteral("xssl"), QStringLiteral("xszje"),
            QStringLiteral("xscb"), QStringLiteral("xslr"), QStringLiteral("kcsl"), QStringLiteral("kczje")};
}

void PrepareTotals(TMyADOQuery &q, const Filter &f)
{
    // Per goods item (g): how many rows of suppliers it has (m), what they bought, what
    // it sold, and its stock. The list shows a goods item's sales and stock on each of
    // its m rows, so they count m times. All three come from kept figures, none from
    // the period's lines or the stock rows: the purchases from the figure per day,
    // goods item and supplier (kv_SupplierGoodsDay: a key held is a row of the list on
    // that day), the sales from the day summary (StockDaySum), the stock from the
    // per-goods stock summary (StockGoodsSum, its slots added up; its value sums follow
    // the stock-value rule row by row, kv_StockValueOfSums picks the goods item's).
    // For every supplier the period's sales of all goods are read along the day
    // summary's trade index and the whole stock summary once, each grouped by goods and
    // joined to the purchases; for one supplier its few goods are looked up in both
    // instead. The purchases are grouped by goods item straight from the figure's rows
    // (the suppliers counted as distinct pairs), so the planner knows about how many
    // goods there are and joins the three by hashing rather than looking each goods
    // item up in tens of thousands of rows.
    const bool oneSupplier = !f.supplier.trimmed().isEmpty();
    SaleSums::Bound b;
    b.addDayRange(QStringLiteral("y.Day"), f.from, f.to, QStringLiteral("p"));
    if (oneSupplier) {
        b.add(QStringLiteral("y.DW_Name = :supplier"));
        b.bind(QStringLiteral("supplier"), f.supplier);
    }
    SaleSums::Bound goods;
    SaleSums::addContains(goods, {QStringLiteral("k.P_ID"), QStringLiteral("p.P_Name"), QStringLiteral("p.P_NameShort"), QStringLiteral("p.P_Tm")},
                          f.goodsText, QStringLiteral("goods"));
    SaleSums::Bound sales;
    sales.addDayRange(QStringLiteral("d.Day"), f.from, f.to, QStringLiteral("s"));
    const QString ofPurchases = oneSupplier ? QStringLiteral(" and %1 in (select pur.P_ID from pur)") : QString();
    const QString sql =
        QStringLiteral("with pur as (select k.P_ID, p.P_Costing as costing, k.m, k.jhsl, k.jhzje"
                       "  from (select y.P_ID, count(distinct (y.DW_Name, y.DW_ID)) as m, sum(y.q) as jhsl, sum(y.v) as jhzje"
                       "   from kv_SupplierGoodsDay y where %1 group by y.P_ID) k"
                       "  join PartBasic p on p.P_ID = k.P_ID where true%2),"
                       " sal as (select d.P_ID, sum(d.sq) as xssl, sum(d.sv) as xszje, sum(d.sw) as xscb from StockDaySum d"
                       "  where d.Zt in (4, 5) and %3%4 group by d.P_ID),"
                       " stk as (select t.P_ID, sum(t.sl) as kcsl, sum(t.fv) as fv, sum(t.av) as av from StockGoodsSum t"
                       "  where true%5 group by t.P_ID)"
                       " select coalesce(sum(g.m), 0) as n, coalesce(sum(g.jhsl), 0) as jhsl, coalesce(sum(g.jhzje), 0) as jhzje,"
                       " coalesce(sum(g.m * g.xssl), 0) as xssl, coalesce(sum(g.m * g.xszje), 0) as xszje,"
                       " coalesce(sum(g.m * g.xscb), 0) as xscb, coalesce(sum(g.m * (g.xszje - g.xscb)), 0) as xslr,"
                       " coalesce(sum(g.m * g.kcsl), 0) as kcsl, coalesce(sum(g.m * g.kczje), 0) as kczje"
                       " from (select pur.m, pur.jhsl, pur.jhzje, coalesce(sal.xssl, 0) as xssl, coalesce(sal.xszje, 0) as xszje,"
                       "  coalesce(sal.xscb, 0) as xscb, coalesce(stk.kcsl, 0) as kcsl,"
                       "  coalesce(kv_StockValueOfSums(pur.costing, stk.fv, stk.av), 0) as kczje"
                       "  from pur left join sal on sal.P_ID = pur.P_ID left join stk on stk.P_ID = pur.P_ID) g")
            .arg(b.sql(), goods.andAll(), sales.sql(), ofPurchases.arg(QStringLiteral("d.P_ID")), ofPurchases.arg(QStringLiteral("t.P_ID")));
    b.bindValuesOf(goods);
    b.bindValuesOf(sales);
    apply(q, sql, b);
}

// The period's goods and supplier groups and the sales and stock per goods item (some
// tens of thousands each for a month of every supplier) are gathered in memory rather
// than spilled to disk, by the one process: a parallel plan would have each worker
// build all three hashed parts anew for its share of the goods, which costs more than
// it shares out.
QStringList TotalsSettings(const Filter &)
{
    return {QStringLiteral("work_mem = '64MB'"), QStringLiteral("max_parallel_workers_per_gather = 0")};
}

DocQuery::Totals ReadTotals(const Filter &f, const QString &connectionName)
{
    const QString conn = connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName;
    TMyADOQuery q(conn);
    PrepareTotals(q, f);
    const SessionSettings settings(TotalsSettings(f), conn);
    return DocQuery::ReadTotals(q, SumFields());
}

void OpenLines(TMyADOQuery &q, const QString &goods, const QDate &from, const QDate &to, int which)
{
    SaleSums::Bound b;
    b.addDayRange(QStringLiteral("c.Date_Time"), from, to, QStringLiteral("p"));
    b.bind(QStringLiteral("goods"), goods);
    const char *kinds = which == 1 ? "(2, 3)" : which == 2 ? "(4, 5)" : "(2, 3, 4, 5)";
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select c.Auto_ID, c.id, c.Zt, c.Ztsm, c.P_ID, p.P_Name, c.T_P_Unit, c.Dj, c.dzl, c.Sl as sl, %1 as zje,"
                             " c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Compare_ZW"
                             " from StockChange c join PartBasic p on p.P_ID = c.P_ID where c.P_ID = :goods and c.Zt in %2%3"
                             " order by c.Date_Time, c.Auto_ID")
                  .arg(SaleSums::amountOf(), QLatin1String(kinds), b.andAll()));
    b.bindAll(q);
    q.OpenQuery();
}
}
