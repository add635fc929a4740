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
    // sales are every customer's; for a supplier, of the goods it delivered.
    const QString sql = QStringLiteral(
        "with pur as (select c.P_ID, %3 as DW_Name, %4 as DW_ID, p.P_Name, p.P_Unit, p.P_Type,"
        "  sum(coalesce(c.Unit_SL, 0)) as jhsl, sum(%1) as jhzje"
        "  from StockChange c join PartBasic p on p.P_ID = c.P_ID where c.Zt in (2, 3)%5"
        "  group by c.P_ID, %3, %4, p.P_Name, p.P_Unit, p.P_Type order by c.P_ID, %3, %4 limit :limit),"
        " sal as (select c.P_ID, sum(coalesce(c.Unit_SL, 0)) as xssl, sum(%1) as xszje, sum(%2) as xscb"
        "  from StockChange c where c.Zt in (4, 5)%6 and c.P_ID in (select P_ID from pur) group by c.P_ID),"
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

namespace {
// The footer over every supplier for a few weeks is cut into parts by a hash of the
// goods code: each goods item, with all its lines, falls in exactly one
// part, so the parts' sums add up to the whole. The parts run side by side. A longer
// period is one part (each part reads the whole period's lines).
int totalsParts(const Filter &f) { return f.supplier.trimmed().isEmpty() && f.from.daysTo(f.to) <= 62 ? 4 : 1; }

// `prefix` and the condition that goods item `alias`.P_ID is in part `part` of `parts`
// (a power of two); empty for one part. Written as an inequality: the planner then
// expects a third of the rows (a part holds a quarter), where for an equality on an
// expression it would expect almost none and walk the goods index instead.
QString inPart(const char *prefix, const QString &alias, int part, int parts)
{
    if (parts <= 1) return {};
    return QLatin1String(prefix) + QStringLiteral("((hashtext(%1.P_ID) # %2) & %3) < 1").arg(alias).arg(part).arg(parts - 1);
}

// The footer's figures over the goods rows g (P_ID, m, jhsl, jhzje, xssl, xszje, xscb,
// kcsl, kczje; m the goods item's rows of suppliers).
const char *FooterOfGoods =
    "select coalesce(sum(g.m), 0) as n, coalesce(sum(g.jhsl), 0) as jhsl, coalesce(sum(g.jhzje), 0) as jhzje,"
    " coalesce(sum(g.m * g.xssl), 0) as xssl, coalesce(sum(g.m * g.xszje), 0) as xszje,"
    " coalesce(sum(g.m * g.xscb), 0) as xscb, coalesce(sum(g.m * (g.xszje - g.xscb)), 0) as xslr,"
    " coalesce(sum(g.m * g.kcsl), 0) as kcsl, coalesce(sum(g.m * g.kczje), 0) as kczje";
} // namespace

void PrepareTotals(TMyADOQuery &q, const Filter &f)
{
    // Per goods item (g): how many rows of suppliers it has (m), what they bought, what
    // it sold, and its stock. The list shows a goods item's sales and stock on each of
    // its m rows, so they count m times.
    const SaleSums::Bound b = purchaseConditions(f);
    if (f.supplier.trimmed().isEmpty()) {
        // All suppliers: per part, one pass over the period's purchase and sale lines of
        // its goods, sorted by goods, giving the goods items that have rows of suppliers;
        // then the stock of just those goods, each looked up in the covering goods index
        // of Stock (a goods item has a row per warehouse at most), and the footer over
        // them all. The parts run side by side where workers are free; without one they
        // run one after another, and the stock is read once either way.
        const int count = totalsParts(f);
        QStringList parts;
        for (int part = 0; part < count; ++part)
            parts << QStringLiteral(
                         "select * from (select c.P_ID, max(p.P_Costing) as costing,"
                         "  count(distinct (%3, %4)) filter (where c.Zt in (2, 3)) as m,"
                         "  coalesce(sum(coalesce(c.Unit_SL, 0)) filter (where c.Zt in (2, 3)), 0) as jhsl,"
                         "  coalesce(sum(%1) filter (where c.Zt in (2, 3)), 0) as jhzje,"
                         "  coalesce(sum(coalesce(c.Unit_SL, 0)) filter (where c.Zt in (4, 5)), 0) as xssl,"
                         "  coalesce(sum(%1) filter (where c.Zt in (4, 5)), 0) as xszje,"
                         "  coalesce(sum(%2) filter (where c.Zt in (4, 5)), 0) as xscb"
                         "  from StockChange c join PartBasic p on p.P_ID = c.P_ID where c.Zt in (2, 3, 4, 5)%5%6 group by c.P_ID) x"
                         " where x.m > 0")
                         .arg(SaleSums::amountOf(), SaleSums::costOf(), QLatin1String(SupplierName), QLatin1String(SupplierCode), b.andAll(),
                              inPart(" and ", QStringLiteral("c"), part, count));
        apply(q, QStringLiteral("%1 from (select j.*, coalesce(k.kcsl, 0) as kcsl, coalesce(k.kczje, 0) as kczje from (%2) j"
                                " cross join lateral (select sum(coalesce(s.Part_SL, 0)) as kcsl,"
                                " sum(kv_StockValue(j.costing, s.Part_SL, s.Part_CB, s.Part_ZJE)) as kczje from Stock s where s.P_ID = j.P_ID) k) g")
                     .arg(QLatin1String(FooterOfGoods), parts.join(QStringLiteral(" union all "))),
              b);
        return;
    }
    // One supplier: its few goods first, then their sales and stock through the goods
    // indexes.
    SaleSums::Bound period;
    period.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to, QStringLiteral("p"));
    const QString sql = QStringLiteral(
                            "with pur as (select c.P_ID, count(distinct (%3, %4)) as m, sum(coalesce(c.Unit_SL, 0)) as jhsl, sum(%1) as jhzje"
                            "  from StockChange c join PartBasic p on p.P_ID = c.P_ID where c.Zt in (2, 3)%5 group by c.P_ID),"
                            " sal as (select c.P_ID, sum(coalesce(c.Unit_SL, 0)) as xssl, sum(%1) as xszje, sum(%2) as xscb"
                            "  from StockChange c where c.Zt in (4, 5)%6 and c.P_ID in (select P_ID from pur) group by c.P_ID),"
                            " stk as (select s.P_ID, %7 from %9 where s.P_ID in (select P_ID from pur) group by s.P_ID),"
                            " g as (select pur.P_ID, pur.m, pur.jhsl, pur.jhzje, coalesce(sal.xssl, 0) as xssl,"
                            "  coalesce(sal.xszje, 0) as xszje, coalesce(sal.xscb, 0) as xscb, coalesce(stk.kcsl, 0) as kcsl,"
                            "  coalesce(stk.kczje, 0) as kczje from pur left join sal on sal.P_ID = pur.P_ID left join stk on stk.P_ID = pur.P_ID)"
                            " %8 from g where g.m > 0")
                            .arg(SaleSums::amountOf(), SaleSums::costOf(), QLatin1String(SupplierName), QLatin1String(SupplierCode), b.andAll(),
                                 period.andAll(), QLatin1String(StockSums), QLatin1String(FooterOfGoods), QLatin1String(StockRows));
    apply(q, sql, b);
}

QStringList TotalsSettings(const Filter &f)
{
    const int parts = totalsParts(f);
    if (parts > 1) return SessionSettings::PartsSideBySide(parts);
    return SessionSettings::ForDays(f.from.daysTo(f.to));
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
