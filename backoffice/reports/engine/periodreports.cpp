#include "backoffice/reports/engine/periodreports.h"
#include "backoffice/reports/engine/reportsql.h"
#include "core/base/datetext.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace PeriodReports {
namespace {
QDate firstOfMonth(const QDate &d) { return QDate(d.year(), d.month(), 1); }
QDate lastOfMonth(const QDate &d) { return firstOfMonth(d).addMonths(1).addDays(-1); }
int keyLength(Period p) { return p == Period::Day ? 10 : 7; }
} // namespace

QStringList PeriodKeys(Period period, const QDate &from, const QDate &to)
{
    QStringList keys;
    if (!from.isValid() || !to.isValid() || from > to) return keys;
    if (period == Period::Day) {
        for (QDate d = from; d <= to; d = d.addDays(1)) keys << DateText::date(d);
    } else {
        for (QDate d = firstOfMonth(from); d <= to; d = d.addMonths(1)) keys << DateText::month(d);
    }
    return keys;
}

QStringList OperatorNames()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select U_Name from Users where coalesce(U_Name, '') <> '' order by id, U_Name"));
    q.OpenQuery();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

QStringList SalesFields()
{
    return {QStringLiteral("rq"), QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr"), QStringLiteral("xscb"),
            QStringLiteral("ysje"), QStringLiteral("ssje"), QStringLiteral("yhje"), QStringLiteral("yfkje"), QStringLiteral("qkje"),
            QStringLiteral("xj"), QStringLiteral("czk"), QStringLiteral("xyk"), QStringLiteral("djq"), QStringLiteral("jf")};
}

KeyedTotals SalesReport(const SalesFilter &f, const QString &connectionName, ReportSql::ReadFrom from)
{
    const QString conn = connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName;
    QStringList numbers = SalesFields();
    numbers.removeFirst();
    KeyedTotals t({QStringLiteral("rq")}, numbers);
    const QStringList keys = PeriodKeys(f.period, f.from, f.to);
    for (const QString &k : keys) t.add(QHash<QString, QVariant>{{QStringLiteral("rq"), k}});
    if (keys.isEmpty()) return t;
    const QDate first = f.period == Period::Day ? f.from : firstOfMonth(f.from);
    const QDate last = f.period == Period::Day ? f.to : lastOfMonth(f.to);
    const QString n = QString::number(keyLength(f.period));

    // goods figures: from the per-day sale summary (its handler rows hold every line of
    // a day once), or from the journal for one operator
    ReportSql::Bound g;
    TMyADOQuery goods(conn);
    if (f.operatorName.isEmpty() && from == ReportSql::ReadFrom::Best) {
        g.add(QStringLiteral("s.Dim = 'E' and s.Zt in (4, 5) and s.Day >= :dfrom and s.Day <= :dto"));
        g.bind(QStringLiteral("dfrom"), DateText::date(first));
        g.bind(QStringLiteral("dto"), DateText::date(last));
        goods.SQL.Add(QStringLiteral("select left(s.Day, %1) as rq, sum(s.uq) as xssl, sum(s.v) as xsje, sum(s.w) as xscb"
                                     " from kv_SalePartyDay s where %2 group by 1")
                          .arg(n, g.sql()));
    } else {
        g.add(QStringLiteral("c.Zt in (4, 5)"));
        g.addDayRange(QStringLiteral("c.Date_Time"), first, last);
        if (!f.operatorName.isEmpty()) {
            g.add(QStringLiteral("c.U_Name = :op"));
            g.bind(QStringLiteral("op"), f.operatorName);
        }
        goods.SQL.Add(QStringLiteral("select left(c.Date_Time, %1) as rq, coalesce(sum(c.Unit_SL), 0) as xssl,"
                                     " coalesce(sum(kv_LineAmount(c.Dj, c.Sl, c.dzl)), 0) as xsje,"
                                     " coalesce(sum(coalesce(c.CB_JE, round(c.Cb * c.Sl, 4))), 0) as xscb"
                                     " from StockChange c where %2 group by 1")
                          .arg(n, g.sql()));
    }
    g.bindAll(goods);
    ReportSql::OpenUncompiled(goods);
    t.add(goods);

    // money figures of the sales and sales-return heads (kinds 1, 2): from their kept
    // day sums, or from the heads
    ReportSql::Bound m;
    TMyADOQuery money(conn);
    const bool kept = from == ReportSql::ReadFrom::Best;
    if (kept) {
        m.add(QStringLiteral("k.Kind in (1, 2) and k.Day >= :dfrom and k.Day <= :dto"));
    } else {
        m.add(QStringLiteral("k.Dj_zt in (1, 2) and left(k.Date_Time, 10) >= :dfrom and left(k.Date_Time, 10) <= :dto"));
    }
    m.bind(QStringLiteral("dfrom"), DateText::date(first));
    m.bind(QStringLiteral("dto"), DateText::date(last));
    if (!f.operatorName.isEmpty()) {
        m.add(QStringLiteral("k.U_Name = :op"));
        m.bind(QStringLiteral("op"), f.operatorName);
    }
    if (kept) {
        money.SQL.Add(QStringLiteral("select left(k.Day, %1) as rq, sum(k.ys) as ysje, sum(k.ss) as ssje, sum(k.yh) as yhje, sum(k.qk) as qkje,"
                                     " sum(k.yfk) as yfkje, sum(k.xj) as xj, sum(k.czk) as czk, sum(k.xyk) as xyk, sum(k.djq) as djq,"
                                     " sum(k.jf) as jf from TakingsDaySum k where %2 group by 1")
                          .arg(n, m.sql()));
    } else {
        money.SQL.Add(QStringLiteral(
                          "select left(left(k.Date_Time, 10), %1) as rq, sum(coalesce(k.YS_je, 0)) as ysje, sum(coalesce(k.SS_je, 0)) as ssje,"
                          " sum(coalesce(k.YH_je, 0)) as yhje,"
                          " sum(coalesce(k.YS_je, 0) - coalesce(k.SS_je, 0) - coalesce(k.YH_je, 0) - coalesce(k.yfk_je, 0)) as qkje,"
                          " sum(coalesce(k.yfk_je, 0)) as yfkje, sum(coalesce(k.FK_Xj, 0)) as xj, sum(coalesce(k.FK_Czk, 0)) as czk,"
                          " sum(coalesce(k.FK_Xyk, 0)) as xyk, sum(coalesce(k.FK_Djq, 0)) as djq, sum(coalesce(k.FK_JF, 0)) as jf"
                          " from PJ_CK k where %2 group by 1")
                          .arg(n, m.sql()));
    }
    m.bindAll(money);
    ReportSql::OpenUncompiled(money);
    t.add(money);
    t.computeEach([](KeyedTotals::Row &r) { r.setNumber(QStringLiteral("xslr"), r.number(QStringLiteral("xsje")) - r.number(QStringLiteral("xscb"))); });
    return t;
}

void OpenPeriodLines(TMyADOQuery &q, const QString &key)
{
    ReportSql::Bound b;
    b.add(QStringLiteral("c.Zt in (4, 5)"));
    if (key.size() == 7) {
        const QDate d = QDate::fromString(key + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        b.addDayRange(QStringLiteral("c.Date_Time"), d, lastOfMonth(d));
    } else {
        const QDate d = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
        b.addDayRange(QStringLiteral("c.Date_Time"), d, d);
    }
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select c.id, c.Date_Time, c.DW_Name, c.W_Name, c.P_ID, p.P_Name, c.T_P_Unit, c.Dj as dj, c.dzl, c.Sl as sl,"
                             " kv_LineAmount(c.Dj, c.Sl, c.dzl) as zje, c.bz, c.Auto_ID, c.Zt, c.Ztsm, c.U_Name, c.Personnel_Name,"
                             " c.Compare_ZW from StockChange c join PartBasic p on p.P_ID = c.P_ID where ") +
              b.sql() + QStringLiteral(" order by c.Date_Time, c.id, c.Auto_ID"));
    b.bindAll(q);
    q.OpenQuery();
}

QStringList MonthFields()
{
    QStringList f{QStringLiteral("spid"), QStringLiteral("spmc"), QStringLiteral("dw"), QStringLiteral("gg"), QStringLiteral("zsl"),
                  QStringLiteral("zje")};
    for (int m = 1; m <= 12; ++m) f << QStringLiteral("sl%1").arg(m);
    for (int m = 1; m <= 12; ++m) f << QStringLiteral("je%1").arg(m);
    return f;
}

namespace {
// The year's lines of a monthly analysis as rows s (P_ID, month m, base quantity sq,
// amount sv) with their own conditions in `rows` and those on the goods (PartBasic p)
// in `goods`. `byGoods` reads per-day rows through their goods index, so a page in
// goods order stops when it is full; otherwise, without a partner or a warehouse
// (it keeps neither), the goods-month summary.
struct MonthSource {
    QString from;
    ReportSql::Bound rows, goods;
};

MonthSource monthSource(const MonthFilter &f, bool byGoods)
{
    const bool sales = f.side == Summaries::Side::Sales;
    const QString kinds = sales ? QStringLiteral("4, 5") : QStringLiteral("1, 2, 3");
    const QDate from(f.year, 1, 1), to(f.year, 12, 31);
    MonthSource out;
    ReportSql::Bound &b = out.rows;
    if (!byGoods && f.partner.isEmpty() && f.warehouse.isEmpty()) {
        b.add(QStringLiteral("s.Zt in (%1) and s.Mon >= :mfrom and s.Mon <= :mto").arg(kinds));
        b.bind(QStringLiteral("mfrom"), DateText::month(from));
        b.bind(QStringLiteral("mto"), DateText::month(to));
        out.from = QStringLiteral("(select d.P_ID, substr(d.Mon, 6, 2)::int as m, d.uq as sq, d.v as sv, d.Zt, d.Mon"
                                  " from kv_GoodsUnitMonth d) s");
    } else if (f.partner.isEmpty()) {
        b.add(QStringLiteral("s.Zt in (%1) and s.Day >= :dfrom and s.Day <= :dto").arg(kinds));
        b.bind(QStringLiteral("dfrom"), DateText::date(from));
        b.bind(QStringLiteral("dto"), DateText::date(to));
        if (!f.warehouse.isEmpty()) {
            b.add(QStringLiteral("s.W_Name = :warehouse"));
            b.bind(QStringLiteral("warehouse"), f.warehouse);
        }
        out.from = QStringLiteral("(select d.P_ID, substr(d.Day, 6, 2)::int as m, d.sq, d.sv, d.Zt, d.W_Name, d.Day from StockDaySum d) s");
    } else {
        b.add(QStringLiteral("s.Zt in (%1)").arg(kinds));
        b.addDayRange(QStringLiteral("s.Date_Time"), from, to);
        b.add(QStringLiteral("s.DW_Name = :partner"));
        b.bind(QStringLiteral("partner"), f.partner);
        if (!f.warehouse.isEmpty()) {
            b.add(QStringLiteral("s.W_Name = :warehouse"));
            b.bind(QStringLiteral("warehouse"), f.warehouse);
        }
        out.from = QStringLiteral("(select c.P_ID, substr(c.Date_Time, 6, 2)::int as m, coalesce(c.Unit_SL, 0) as sq,"
                                  " coalesce(kv_LineAmount(c.Dj, c.Sl, c.dzl), 0) as sv, c.Zt, c.W_Name, c.DW_Name, c.Date_Time"
                                  " from StockChange c) s");
    }
    // the goods text as typed, when it is not blank
    ReportSql::goodsConditions(out.goods, f.search.trimmed().isEmpty() ? QString() : DMx::ContainsPattern(f.search), f.classes);
    return out;
}

// zsl, zje and the twelve months' sl and je over the rows s.
QString monthSums()
{
    QString out = QStringLiteral("coalesce(sum(s.sq), 0) as zsl, coalesce(sum(s.sv), 0) as zje");
    for (int m = 1; m <= 12; ++m) out += QStringLiteral(", coalesce(sum(s.sq) filter (where s.m = %1), 0) as sl%1").arg(m);
    for (int m = 1; m <= 12; ++m) out += QStringLiteral(", coalesce(sum(s.sv) filter (where s.m = %1), 0) as je%1").arg(m);
    return out;
}

void prepareMonthRows(TMyADOQuery &q, const MonthFilter &f, const QVariant &after, int limit)
{
    const bool paged = limit > 0;
    const MonthSource source = monthSource(f, paged);
    ReportSql::Bound b = source.rows;
    b.conditions += source.goods.conditions;
    b.bindValuesOf(source.goods);
    if (paged && !after.toString().isEmpty()) {
        b.add(QStringLiteral("s.P_ID > :after"));
        b.bind(QStringLiteral("after"), after.toString());
    }
    QString tail = QStringLiteral(" group by s.P_ID order by s.P_ID");
    if (paged) {
        tail += QStringLiteral(" limit :limit");
        b.bind(QStringLiteral("limit"), limit);
    }
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select s.P_ID as spid, max(p.P_Name) as spmc, max(p.P_Unit) as dw, max(p.P_Type) as gg, ") + monthSums() +
              QStringLiteral(", s.P_ID as kv_key from ") + source.from + QStringLiteral(" join PartBasic p on p.P_ID = s.P_ID where ") + b.sql() +
              tail);
    b.bindAll(q);
}
} // namespace

void OpenMonthAnalysis(TMyADOQuery &q, const MonthFilter &f)
{
    prepareMonthRows(q, f, QVariant(), 0);
    ReportSql::OpenUncompiled(q);
}

void PrepareMonthAnalysisPage(TMyADOQuery &q, const MonthFilter &f, const QVariant &after, int limit)
{
    prepareMonthRows(q, f, after, qMax(1, limit));
}

void OpenMonthAnalysisPage(TMyADOQuery &q, const MonthFilter &f, const QVariant &after, int limit)
{
    PrepareMonthAnalysisPage(q, f, after, limit);
    ReportSql::OpenUncompiled(q);
}

QStringList MonthSumFields() { return MonthFields().mid(4); }

namespace {
// The footers without a partner from the kept year figure: a goods item's year is one
// row per kind (of every warehouse, or of the one warehouse), its months in columns.
void prepareYearTotals(TMyADOQuery &q, const MonthFilter &f)
{
    const MonthSource source = monthSource(f, false);
    ReportSql::Bound b;
    b.add(QStringLiteral("y.Yr = :year and y.Zt in (%1) and y.Wh = :wh and y.W_Name = :warehouse")
              .arg(f.side == Summaries::Side::Sales ? QStringLiteral("4, 5") : QStringLiteral("1, 2, 3")));
    b.bind(QStringLiteral("year"), QString::number(f.year));
    b.bind(QStringLiteral("wh"), f.warehouse.isEmpty() ? 0 : 1);
    b.bind(QStringLiteral("warehouse"), f.warehouse);
    b.bindValuesOf(source.goods);
    QStringList q12, v12, months;
    for (int m = 1; m <= 12; ++m) {
        q12 << QStringLiteral("y.q%1").arg(m);
        v12 << QStringLiteral("y.v%1").arg(m);
    }
    for (int m = 1; m <= 12; ++m) months << QStringLiteral("coalesce(sum(y.q%1), 0) as sl%1").arg(m);
    for (int m = 1; m <= 12; ++m) months << QStringLiteral("coalesce(sum(y.v%1), 0) as je%1").arg(m);
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select count(distinct y.P_ID) as n, coalesce(sum(%1), 0) as zsl, coalesce(sum(%2), 0) as zje, %3"
                             " from kv_GoodsYearSum y where %4 and exists (select 1 from PartBasic p where p.P_ID = y.P_ID and %5)")
                  .arg(q12.join(QStringLiteral(" + ")), v12.join(QStringLiteral(" + ")), months.join(QStringLiteral(", ")), b.sql(),
                       source.goods.sql()));
    b.bindAll(q);
}
} // namespace

void PrepareMonthAnalysisTotals(TMyADOQuery &q, const MonthFilter &f)
{
    if (f.partner.isEmpty()) {
        prepareYearTotals(q, f);
        return;
    }
    // A partner's lines come from the journal: its year's rows are read once, kept, and
    // then counted by goods (the goods list's items with a row) and added per month (so
    // the twelve months' filters run over twelve rows instead of every row).
    const MonthSource source = monthSource(f, false);
    ReportSql::Bound b = source.rows;
    b.bindValuesOf(source.goods);
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("with kv_rows as materialized (select s.P_ID, s.m, s.sq, s.sv from ") + source.from + QStringLiteral(" where ") +
              source.rows.sql() + QStringLiteral(" and exists (select 1 from PartBasic p where p.P_ID = s.P_ID and ") + source.goods.sql() +
              QStringLiteral(")) select (select count(*) from (select r.P_ID from kv_rows r group by r.P_ID) g) as n, ") + monthSums() +
              QStringLiteral(" from (select r.m, sum(r.sq) as sq, sum(r.sv) as sv from kv_rows r group by r.m) s"));
    b.bindAll(q);
}

DocQuery::Totals MonthAnalysisTotals(const MonthFilter &f, const QString &connectionName)
{
    TMyADOQuery q(connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName);
    PrepareMonthAnalysisTotals(q, f);
    return DocQuery::ReadTotals(q, MonthSumFields());
}
}
