#include "backoffice/reports/engine/docquery.h"
#include "backoffice/reports/engine/reportsql.h"
#include "backoffice/reports/engine/salesums.h"
#include "core/db/boundsql.h"
#include "backoffice/reports/engine/keyedtotals.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"

namespace DocQuery {
namespace {
bool sales(Side s) { return s == Side::Sales; }

// The side's movement kinds: sold or received, and returned.
int outKind(Side s) { return sales(s) ? 4 : 2; }
int backKind(Side s) { return sales(s) ? 5 : 3; }

// Line amount and gross profit of a line c, as the journal's line amounts round them.
const char *SalesAmount = "kv_LineAmount(c.Dj, c.Sl, c.dzl)";
const char *SalesProfit = "round((c.Dj * coalesce(c.dzl, 1) - coalesce(c.Cb, 0)) * c.Sl, 4)";
const char *PurchaseAmount = "kv_LineAmount(c.Dj, c.Sl)";

QString amount(Side s) { return QLatin1String(sales(s) ? SalesAmount : PurchaseAmount); }

// The head conditions of the documents list (alias k).
BoundSql headConditions(Side s, const Filter &f)
{
    BoundSql b;
    b.addDayRange(QStringLiteral("k.Date_Time"), f.from, f.to);
    const int kind = f.type == 1 || f.type == 2 ? f.type : 0;
    if (kind) b.add(QStringLiteral("k.Dj_zt = :kind"), QStringLiteral("kind"), kind);
    else b.add(QStringLiteral("k.Dj_zt in (1, 2)"));
    if (!f.partner.trimmed().isEmpty())
        b.add(QLatin1String(sales(s) ? "k.C_Name = :partner" : "k.Provide_Name = :partner"), QStringLiteral("partner"), f.partner.trimmed());
    if (!f.search.trimmed().isEmpty())
        b.add(QStringLiteral("(k.InvoiceNO ilike :search or k.id ilike :search)"), QStringLiteral("search"),
              DMx::ContainsPattern(f.search.trimmed()));
    if (!f.warehouse.isEmpty()) b.add(QStringLiteral("k.W_Name = :warehouse"), QStringLiteral("warehouse"), f.warehouse);
    if (!f.handler.isEmpty()) b.add(QStringLiteral("k.Personnel_Name = :handler"), QStringLiteral("handler"), f.handler);
    return b;
}

// The goods conditions of the summary, lines and class tabs (p the goods, c the line
// with its number): the search text, the classes.
void goodsConditions(BoundSql &b, const Filter &f, bool withNumber)
{
    if (!f.search.trimmed().isEmpty())
        b.add(withNumber ? QStringLiteral("(p.P_ID ilike :search or p.P_Name ilike :search or p.P_NameShort ilike :search"
                                          " or c.id ilike :search or p.P_Tm ilike :search)")
                         : QStringLiteral("(p.P_ID ilike :search or p.P_Name ilike :search or p.P_NameShort ilike :search"
                                          " or p.P_Tm ilike :search)"),
              QStringLiteral("search"), DMx::ContainsPattern(f.search.trimmed()));
    if (!f.classes.isEmpty())
        b.add(QStringLiteral("p.P_Specifications = any(:classes::text[])"), QStringLiteral("classes"), DMx::TextArray(f.classes));
}

// The line conditions of the summary, lines and class tabs (c the line, p its goods).
BoundSql lineConditions(Side s, const Filter &f, bool withNumber)
{
    BoundSql b;
    b.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to);
    if (f.type == 1) b.add(QStringLiteral("c.Zt = %1").arg(outKind(s)));
    else if (f.type == 2) b.add(QStringLiteral("c.Zt = %1").arg(backKind(s)));
    else b.add(QStringLiteral("c.Zt in (%1, %2)").arg(outKind(s)).arg(backKind(s)));
    if (!f.partner.trimmed().isEmpty()) b.add(QStringLiteral("c.DW_Name = :partner"), QStringLiteral("partner"), f.partner.trimmed());
    goodsConditions(b, f, withNumber);
    if (!f.warehouse.isEmpty()) b.add(QStringLiteral("c.W_Name = :warehouse"), QStringLiteral("warehouse"), f.warehouse);
    if (!f.handler.isEmpty()) b.add(QStringLiteral("c.Personnel_Name = :handler"), QStringLiteral("handler"), f.handler);
    return b;
}

// Whether the summary, lines footer and class tabs can read the goods-month summary:
// it holds goods, unit, month and kind, so not the number, partner, warehouse or
// handler (the class tab's search matches goods only).
bool fromMonths(const Filter &f, ReportSql::ReadFrom from, bool numberSearched)
{
    return from == ReportSql::ReadFrom::Best && f.partner.trimmed().isEmpty() && f.warehouse.isEmpty() && f.handler.isEmpty() &&
           !(numberSearched && !f.search.trimmed().isEmpty());
}

// The filter's kinds, and as the text of an int array.
QList<int> kindsOf(Side s, const Filter &f)
{
    return f.type == 1 ? QList<int>{outKind(s)} : f.type == 2 ? QList<int>{backKind(s)} : QList<int>{outKind(s), backKind(s)};
}

QString kindsArray(Side s, const Filter &f)
{
    QStringList kinds;
    for (int k : kindsOf(s, f)) kinds << QString::number(k);
    return u'{' + kinds.join(u',') + u'}';
}

// The side's lines of the filter's period and kinds as summed rows (alias s, the fields
// of SaleSums::unitLines: a key's rows may take away others, so a grouping keeps only
// groups with sum(s.n) > 0), with their goods p and class pc, and the goods conditions.
// Its statements run under SessionSettings::WholeSets: a goods item is never looked
// up in the parts one by one, whatever the planner expects of the journal's days or
// of the goods.
BoundSql monthSource(Side s, const Filter &f, QString &source, bool withClassNames = true)
{
    SaleSums::Bound lines;
    lines.bind(QStringLiteral("kinds"), kindsArray(s, f));
    source = QStringLiteral("(%1) s join PartBasic p on p.P_ID = s.P_ID").arg(SaleSums::unitLines(lines, f.from, f.to));
    if (withClassNames) source += QStringLiteral(" left join Part_Class pc on pc.Child_Num = p.P_Specifications");
    BoundSql b;
    for (const auto &[name, v] : lines.values) b.bind(name, v);
    goodsConditions(b, f, false);
    return b;
}

QString headTable(Side s) { return QLatin1String(sales(s) ? "PJ_CK" : "PJ_RK"); }

const char *SalesHeadFields =
    "k.id, k.Date_Time, k.C_id, k.C_Name, k.W_Name, k.Personnel_Name, k.YS_je, k.SS_je, k.YH_je, k.yfk_je,"
    " coalesce(k.YS_je, 0) - coalesce(k.SS_je, 0) - coalesce(k.YH_je, 0) - coalesce(k.yfk_je, 0) as qk,"
    " k.FK_Xj, k.FK_Czk, k.FK_Xyk, k.FK_Djq, k.fk_jf,"
    " coalesce(k.YS_je, 0) - coalesce(k.XS_CB, 0) - coalesce(k.YH_je, 0) as lr,"
    " k.Settlement, k.InvoiceNO, k.bz, k.Dj_zt";
const char *PurchaseHeadFields =
    "k.id, k.Date_Time, k.Provide_id, k.Provide_Name, k.W_Name, k.Personnel_Name, k.YF_je, k.SF_je, k.YH_je, k.yfk_je,"
    " coalesce(k.YF_je, 0) - coalesce(k.SF_je, 0) - coalesce(k.YH_je, 0) - coalesce(k.yfk_je, 0) as qk,"
    " k.Settlement, k.InvoiceNO, k.bz, k.Dj_zt";

QStringList headSums(Side s)
{
    if (sales(s))
        return {QStringLiteral("YS_je"), QStringLiteral("SS_je"), QStringLiteral("YH_je"), QStringLiteral("yfk_je"), QStringLiteral("qk"),
                QStringLiteral("FK_Xj"), QStringLiteral("FK_Czk"), QStringLiteral("FK_Xyk"), QStringLiteral("FK_Djq"),
                QStringLiteral("fk_jf"), QStringLiteral("lr")};
    return {QStringLiteral("YF_je"), QStringLiteral("SF_je"), QStringLiteral("YH_je"), QStringLiteral("yfk_je"), QStringLiteral("qk")};
}

// The fields of a line list (c the line, p its goods) with its amount.
QString lineFields(Side s, bool magnitudes)
{
    const QString sl = magnitudes ? QStringLiteral("abs(c.Sl)") : QStringLiteral("c.Sl");
    const QString zje = sales(s) ? QStringLiteral("kv_LineAmount(c.Dj, %1, c.dzl)").arg(sl) : QStringLiteral("kv_LineAmount(c.Dj, %1)").arg(sl);
    return QStringLiteral("c.id, c.Date_Time, c.DW_Name, c.W_Name, c.P_ID, p.P_Name, c.T_P_Unit, c.Dj as dj, c.dzl, %1 as sl,"
                          " %2 as zje, c.bz")
        .arg(sl, zje);
}


QString sumList(const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields) out << QStringLiteral("coalesce(sum(%1), 0) as %1").arg(f);
    return out.join(QLatin1String(", "));
}

QStringList lineSums(Side s)
{
    if (sales(s)) return {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")};
    return {QStringLiteral("sl"), QStringLiteral("zje")};
}

QString connection(const QString &name) { return name.isEmpty() ? DbConnection::mainConnectionName() : name; }
} // namespace

Totals ReadTotals(TMyADOQuery &q, const QStringList &sums, const QStringList &settings)
{
    ReportSql::OpenWithSettings(q, settings.isEmpty() ? SessionSettings::NoCompile() : settings);
    Totals t;
    t.count = q.FieldByName(QStringLiteral("n")).AsLargeInt();
    for (const QString &f : sums) t.sums.insert(f, q.FieldByName(f).AsCurrency());
    return t;
}

void PrepareDocuments(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit)
{
    BoundSql b = headConditions(side, f);
    b.addAfterKey(QStringLiteral("k.Date_Time"), QStringLiteral("k.id"), after, false);
    b.bind(QStringLiteral("limit"), limit);
    b.apply(q, QStringLiteral("select %1, k.Date_Time || chr(9) || k.id as kv_key from %2 k where %3"
                                " order by k.Date_Time desc, k.id desc limit :limit")
                     .arg(QLatin1String(sales(side) ? SalesHeadFields : PurchaseHeadFields), headTable(side), b.sql()));
}

void OpenDocuments(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit)
{
    PrepareDocuments(q, side, f, after, limit);
    q.OpenQuery();
}

void PrepareDocumentTotals(TMyADOQuery &q, Side side, const Filter &f)
{
    const BoundSql b = headConditions(side, f);
    b.apply(q, QStringLiteral("select count(*) as n, %1 from (select %2 from %3 k where %4) x")
                     .arg(sumList(headSums(side)), QLatin1String(sales(side) ? SalesHeadFields : PurchaseHeadFields), headTable(side),
                          b.sql()));
}

Totals DocumentTotals(Side side, const Filter &f, const QString &connectionName)
{
    TMyADOQuery q(connection(connectionName));
    PrepareDocumentTotals(q, side, f);
    return ReadTotals(q, headSums(side));
}

void OpenDocumentLines(TMyADOQuery &q, Side side, const QString &id, int djZt)
{
    const bool magnitudes = !sales(side) || djZt == 2;
    BoundSql b;
    b.add(QStringLiteral("c.id = :id"), QStringLiteral("id"), id);
    b.apply(q, QStringLiteral("select %1 from StockChange c left join PartBasic p on p.P_ID = c.P_ID where %2 order by c.Auto_ID")
                     .arg(lineFields(side, magnitudes), b.sql()));
    q.OpenQuery();
}

namespace {
// The summary's figures of summed rows u (the fields of SaleSums::unitLines).
QString summaryFigures(Side side, const QString &u)
{
    return sales(side) ? QStringLiteral("sum(%1.q) as xssl, sum(%1.c) as xscb, sum(%1.v) as xsje, sum(%1.r) as lr").arg(u)
                       // the average price over receipts and returns together; no quantity, no price
                       : QStringLiteral("sum(%1.q) as rksl, coalesce(round(sum(%1.dq) / nullif(sum(%1.aq), 0), 4), 0) as rkje,"
                                        " sum(%1.a) as zje")
                             .arg(u);
}

// The summary's statement, unordered: fields P_ID, P_Name, T_P_Unit, P_Type, NoteName
// and the figures.
QString summaryStatement(Side side, const Filter &f, ReportSql::ReadFrom from, BoundSql &b)
{
    if (fromMonths(f, from, true)) {
        QString source;
        b = monthSource(side, f, source);
        return QStringLiteral("select s.P_ID, p.P_Name, s.Unit as T_P_Unit, p.P_Type, coalesce(pc.NoteName, '') as NoteName, %1"
                              " from %2 where %3 group by s.P_ID, p.P_Name, p.P_Type, pc.NoteName, s.Unit having sum(s.n) > 0")
            .arg(summaryFigures(side, QStringLiteral("s")), source, b.sql());
    }
    b = lineConditions(side, f, true);
    const QString figures =
        sales(side)
            ? QStringLiteral("sum(c.Sl) as xssl, sum(round(c.Sl * coalesce(c.Cb, 0), 4)) as xscb, sum(%1) as xsje, sum(%2) as lr")
                  .arg(QLatin1String(SalesAmount), QLatin1String(SalesProfit))
            : QStringLiteral("sum(c.Sl) as rksl, coalesce(round(sum(c.Dj * abs(c.Sl)) / nullif(sum(abs(c.Sl)), 0), 4), 0) as rkje,"
                             " sum(%1) as zje")
                  .arg(QLatin1String(PurchaseAmount));
    // a line without a unit counts under '', as the goods-month summary keeps it
    return QStringLiteral("select c.P_ID, p.P_Name, coalesce(c.T_P_Unit, '') as T_P_Unit, p.P_Type, coalesce(pc.NoteName, '') as NoteName, %1"
                          " from StockChange c join PartBasic p on p.P_ID = c.P_ID"
                          " left join Part_Class pc on pc.Child_Num = p.P_Specifications where %2"
                          " group by c.P_ID, p.P_Name, p.P_Type, pc.NoteName, coalesce(c.T_P_Unit, '')")
        .arg(figures, b.sql());
}

// Whether the summary's pages walk the goods: without a partner or a search text (it
// matches document numbers too, which only the lines hold) each page takes the goods in
// code order and sums each one's rows through its index look-ups, so a page costs its
// own rows, not the period's.
bool walksGoods(const Filter &f, ReportSql::ReadFrom from)
{
    return from == ReportSql::ReadFrom::Best && f.partner.trimmed().isEmpty() && f.search.trimmed().isEmpty();
}

// The summary's footer sums, each with the summed rows' field it adds up.
QList<QPair<QString, QString>> summarySums(Side s)
{
    if (sales(s))
        return {{QStringLiteral("xssl"), QStringLiteral("q")}, {QStringLiteral("xscb"), QStringLiteral("c")},
                {QStringLiteral("xsje"), QStringLiteral("v")}, {QStringLiteral("lr"), QStringLiteral("r")}};
    return {{QStringLiteral("rksl"), QStringLiteral("q")}, {QStringLiteral("zje"), QStringLiteral("a")}};
}

QStringList summarySumNames(Side s)
{
    QStringList out;
    for (const auto &[name, field] : summarySums(s)) out << name;
    return out;
}
// The goods walk of the summary's pages: the goods in code order (p), each with its
// figures per unit (s), as a from-list; `b` gets the goods conditions and the values,
// `with` the head the statement starts with.
QString goodsWalk(Side side, const Filter &f, BoundSql &b, QString &with)
{
    goodsConditions(b, f, false);
    SaleSums::Bound lines;
    // no partner here (walksGoods)
    const QString extra = SaleSums::lineFilters(lines, {}, f.warehouse, f.handler);
    with = SaleSums::monthsWalk(lines, f.from, f.to, extra);
    const QString rows = SaleSums::goodsUnitLines(lines, f.from, f.to, QStringLiteral("p.P_ID"), kindsOf(side, f), extra);
    for (const auto &[name, v] : lines.values) b.bind(name, v);
    return QStringLiteral("PartBasic p cross join lateral (select u.Unit, %1 from (%2) u group by u.Unit) s")
        .arg(summaryFigures(side, QStringLiteral("u")), rows);
}

// Whether the summary's footers walk the goods too: when a class list leaves so few
// goods that looking each one up costs less than reading the period's every row.
bool fewGoods(TMyADOQuery &q, const Filter &f)
{
    if (f.classes.isEmpty()) return false;
    TMyADOQuery n(q.connection().connectionName());
    n.SQL.Add(QStringLiteral("select count(*) from PartBasic p where p.P_Specifications = any(:classes::text[])"));
    n.setParam(QStringLiteral("classes"), DMx::TextArray(f.classes));
    n.OpenQuery();
    return n.Fields(0).AsLargeInt() <= 5000;
}

} // namespace

void PrepareSummary(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from)
{
    BoundSql b;
    const QString sql = summaryStatement(side, f, from, b);
    b.apply(q, sql + QStringLiteral(" order by 1, 3"));
}

void OpenSummary(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from)
{
    PrepareSummary(q, side, f, from);
    if (fromMonths(f, from, true)) ReportSql::OpenWithSettings(q, SessionSettings::WholeSets());
    else ReportSql::OpenUncompiled(q);
}

void PrepareSummaryPage(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit, ReportSql::ReadFrom from)
{
    if (!walksGoods(f, from)) {
        BoundSql b;
        const QString sql = summaryStatement(side, f, from, b);
        BoundSql page;
        page.addAfterKey(QStringLiteral("x.P_ID"), QStringLiteral("x.T_P_Unit"), after, false, true);
        for (const auto &[name, v] : page.values) b.bind(name, v);
        b.bind(QStringLiteral("limit"), qMax(1, limit));
        b.apply(q, QStringLiteral("select x.*, x.P_ID || chr(9) || x.T_P_Unit as kv_key from (%1) x where %2"
                                    " order by x.P_ID, x.T_P_Unit limit :limit")
                         .arg(sql, page.sql()));
        return;
    }
    // a page stops at its last row, and only then are names and classes joined
    BoundSql b;
    QString with;
    const QString walk = goodsWalk(side, f, b, with);
    b.addAfterKey(QStringLiteral("p.P_ID"), QStringLiteral("s.Unit"), after, false, true);
    b.bind(QStringLiteral("limit"), qMax(1, limit));
    const QStringList sums = sales(side) ? QStringList{QStringLiteral("xssl"), QStringLiteral("xscb"), QStringLiteral("xsje"), QStringLiteral("lr")}
                                         : QStringList{QStringLiteral("rksl"), QStringLiteral("rkje"), QStringLiteral("zje")};
    b.apply(q, QStringLiteral("%1select x.P_ID, g.P_Name, x.Unit as T_P_Unit, g.P_Type, coalesce(pc.NoteName, '') as NoteName, x.%2,"
                                " x.P_ID || chr(9) || x.Unit as kv_key"
                                " from (select p.P_ID, s.* from %3 where %4 order by p.P_ID, s.Unit limit :limit) x"
                                " join PartBasic g on g.P_ID = x.P_ID left join Part_Class pc on pc.Child_Num = g.P_Specifications"
                                " order by x.P_ID, x.Unit")
                     .arg(with, sums.join(QStringLiteral(", x.")), walk, b.sql()));
}

void OpenSummaryPage(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit, ReportSql::ReadFrom from)
{
    PrepareSummaryPage(q, side, f, after, limit, from);
    ReportSql::OpenUncompiled(q);
}

void PrepareSummaryTotals(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from)
{
    if (walksGoods(f, from) && fewGoods(q, f)) {
        BoundSql b;
        QString with;
        const QString walk = goodsWalk(side, f, b, with);
        QStringList figures;
        for (const auto &[name, field] : summarySums(side)) figures << QStringLiteral("coalesce(sum(s.%1), 0) as %1").arg(name);
        b.apply(q, QStringLiteral("%1select count(*) as n, %2 from %3 where %4").arg(with, figures.join(QStringLiteral(", ")), walk, b.sql()));
        return;
    }
    if (fromMonths(f, from, true)) {
        // the sums over every row at once, and the rows' keys counted apart (grouping
        // the sums per key would hold a running sum per key and figure); the keys are
        // gathered before they meet the goods, so the goods join sees each key once, and
        // a key counts when its lines add up to more than none (a key's rows may take
        // away others)
        SaleSums::Bound lines;
        lines.bind(QStringLiteral("kinds"), kindsArray(side, f));
        const QString rows = SaleSums::unitLines(lines, f.from, f.to);
        BoundSql b;
        for (const auto &[name, v] : lines.values) b.bind(name, v);
        goodsConditions(b, f, false);
        QStringList figures;
        for (const auto &[name, field] : summarySums(side)) figures << QStringLiteral("coalesce(sum(s.%1), 0) as %2").arg(field, name);
        b.apply(q, QStringLiteral("select k.n, f.* from (select count(*) as n from (select s.P_ID, s.Unit from (%1) s group by s.P_ID, s.Unit"
                                    " having sum(s.n) > 0) g join PartBasic p on p.P_ID = g.P_ID where %2) k"
                                    " cross join (select %3 from (%1) s join PartBasic p on p.P_ID = s.P_ID where %2) f")
                         .arg(rows, b.sql(), figures.join(QStringLiteral(", "))));
        return;
    }
    BoundSql b;
    const QString sql = summaryStatement(side, f, from, b);
    b.apply(q, QStringLiteral("select count(*) as n, %1 from (%2) x").arg(sumList(summarySumNames(side)), sql));
}

Totals SummaryTotals(Side side, const Filter &f, const QString &connectionName, ReportSql::ReadFrom from)
{
    TMyADOQuery q(connection(connectionName));
    PrepareSummaryTotals(q, side, f, from);
    // the goods and units of up to millions of month rows and journal lines counted in
    // parallel, the journal's days read through the date index
    return ReadTotals(q, summarySumNames(side), SessionSettings::WideGroups());
}

namespace {
QString lineListFields(Side side)
{
    QString fields = QStringLiteral("c.Auto_ID, ") + lineFields(side, false) +
                     QStringLiteral(", c.Zt, c.Ztsm, c.U_Name, c.Personnel_Name");
    if (sales(side)) fields += QStringLiteral(", ") + QLatin1String(SalesProfit) + QStringLiteral(" as lr");
    else
        fields += QStringLiteral(", c.T_P_Tm, p.P_Tm, p.P_Unit, p.P_Type, p.P_Brand, p.P_Address, p.P_RetailPrice, p.P_Member_Price");
    return fields;
}
} // namespace

void PrepareLines(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit)
{
    BoundSql b = lineConditions(side, f, true);
    b.addAfterKey(QStringLiteral("c.Date_Time"), QStringLiteral("c.Auto_ID"), after, true);
    b.bind(QStringLiteral("limit"), limit);
    b.apply(q, QStringLiteral("select %1, c.Date_Time || chr(9) || c.Auto_ID as kv_key"
                                " from StockChange c join PartBasic p on p.P_ID = c.P_ID where %2"
                                " order by c.Date_Time desc, c.Auto_ID desc limit :limit")
                     .arg(lineListFields(side), b.sql()));
}

void OpenLines(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit)
{
    PrepareLines(q, side, f, after, limit);
    q.OpenQuery();
}

void PrepareLineTotals(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from)
{
    if (fromMonths(f, from, true)) {
        QString source;
        const BoundSql b = monthSource(side, f, source);
        QString figures = QStringLiteral("coalesce(sum(s.n), 0) as n, coalesce(sum(s.q), 0) as sl, coalesce(sum(s.%1), 0) as zje")
                              .arg(QLatin1String(sales(side) ? "v" : "a"));
        if (sales(side)) figures += QStringLiteral(", coalesce(sum(s.r), 0) as lr");
        b.apply(q, QStringLiteral("select %1 from %2 where %3").arg(figures, source, b.sql()));
        return;
    }
    const BoundSql b = lineConditions(side, f, true);
    QString figures = QStringLiteral("count(*) as n, coalesce(sum(c.Sl), 0) as sl, coalesce(sum(%1), 0) as zje").arg(amount(side));
    if (sales(side)) figures += QStringLiteral(", coalesce(sum(%1), 0) as lr").arg(QLatin1String(SalesProfit));
    b.apply(q, QStringLiteral("select %1 from StockChange c join PartBasic p on p.P_ID = c.P_ID where %2").arg(figures, b.sql()));
}

Totals LineTotals(Side side, const Filter &f, const QString &connectionName, ReportSql::ReadFrom from)
{
    TMyADOQuery q(connection(connectionName));
    PrepareLineTotals(q, side, f, from);
    // the journal's days through the date index, in parallel; the kept sums per key
    // joined with the goods as whole sets
    return ReadTotals(q, lineSums(side), fromMonths(f, from, true) ? SessionSettings::WholeSets() : SessionSettings::CachedPages());
}

void OpenGoodsLines(TMyADOQuery &q, Side side, const QString &goods, const QDate &from, const QDate &to, const QVariant &after,
                    int limit)
{
    BoundSql b;
    b.addDayRange(QStringLiteral("c.Date_Time"), from, to);
    b.add(QStringLiteral("c.P_ID = :goods"), QStringLiteral("goods"), goods);
    b.add(QStringLiteral("c.Zt in (%1, %2)").arg(outKind(side)).arg(backKind(side)));
    b.addAfterKey(QStringLiteral("c.Date_Time"), QStringLiteral("c.Auto_ID"), after, true);
    b.bind(QStringLiteral("limit"), limit);
    b.apply(q, QStringLiteral("select c.Auto_ID, %1, c.Date_Time || chr(9) || c.Auto_ID as kv_key"
                                " from StockChange c left join PartBasic p on p.P_ID = c.P_ID where %2"
                                " order by c.Date_Time desc, c.Auto_ID desc limit :limit")
                     .arg(lineFields(side, false), b.sql()));
    q.OpenQuery();
}

QStringList ClassFields(Side side)
{
    if (sales(side))
        return {QStringLiteral("splx"), QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("thsl"), QStringLiteral("thje"),
                QStringLiteral("zsl"), QStringLiteral("zje")};
    return {QStringLiteral("splx"), QStringLiteral("jhsl"), QStringLiteral("jhje"), QStringLiteral("thsl"), QStringLiteral("thje"),
            QStringLiteral("zsl"), QStringLiteral("zje")};
}

// The class tab joins the class table: goods whose class has no row are left out, as
// in every class tab of the reports.
const char *const ClassJoin = " join Part_Class pc on pc.Child_Num = p.P_Specifications";

void PrepareClasses(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from)
{
    if (fromMonths(f, from, false)) {
        // sales sum the quantities as stored; purchases their magnitudes
        QString source;
        const BoundSql b = monthSource(side, f, source, false);
        source += QLatin1String(ClassJoin);
        b.apply(q, QStringLiteral("select pc.NoteName as splx, s.Zt, %1 from %2 where %3"
                                    " group by pc.NoteName, s.Zt having sum(s.n) > 0 order by 1, 2")
                         .arg(QLatin1String(sales(side) ? "sum(s.q) as sl, sum(s.v) as je" : "sum(s.aq) as sl, sum(s.av) as je"), source,
                              b.sql()));
        return;
    }
    const BoundSql b = lineConditions(side, f, false);
    // sales sum the quantities as stored; purchases their magnitudes
    const QString figures = sales(side) ? QStringLiteral("sum(c.Sl) as sl, sum(%1) as je").arg(QLatin1String(SalesAmount))
                                        : QStringLiteral("sum(abs(c.Sl)) as sl, sum(kv_LineAmount(c.Dj, abs(c.Sl), c.dzl)) as je");
    b.apply(q, QStringLiteral("select pc.NoteName as splx, c.Zt, %1"
                                " from StockChange c join PartBasic p on p.P_ID = c.P_ID%3 where %2"
                                " group by pc.NoteName, c.Zt order by 1, 2")
                     .arg(figures, b.sql(), QLatin1String(ClassJoin)));
}

QVector<QVector<QVariant>> Classes(Side side, const Filter &f, const QString &connectionName, ReportSql::ReadFrom from)
{
    TMyADOQuery q(connection(connectionName));
    PrepareClasses(q, side, f, from);
    // the journal's days read through the date index, in parallel; the kept sums per
    // key joined with the goods and classes as whole sets
    ReportSql::OpenWithSettings(q, fromMonths(f, from, false) ? SessionSettings::WholeSets() : SessionSettings::CachedPages());
    const QStringList fields = ClassFields(side);
    KeyedTotals t({QStringLiteral("splx")}, fields.mid(1));
    // every class gets all its figures, 0 until a kind adds to them
    while (!q.Eof()) {
        QHash<QString, QVariant> row;
        row.insert(QStringLiteral("splx"), q.FieldByName(QStringLiteral("splx")).AsString());
        for (const QString &field : fields.mid(1)) row.insert(field, QVariant::fromValue(Currency()));
        const Currency sl = q.FieldByName(QStringLiteral("sl")).AsCurrency();
        const Currency je = q.FieldByName(QStringLiteral("je")).AsCurrency();
        if (q.FieldByName(QStringLiteral("Zt")).AsInteger() == outKind(side)) {
            row.insert(fields[1], QVariant::fromValue(sl));
            row.insert(fields[2], QVariant::fromValue(je));
            row.insert(QStringLiteral("zsl"), QVariant::fromValue(sl));
            row.insert(QStringLiteral("zje"), QVariant::fromValue(je));
        } else {
            row.insert(QStringLiteral("thsl"), QVariant::fromValue(sl.abs()));
            row.insert(QStringLiteral("thje"), QVariant::fromValue(je.abs()));
            row.insert(QStringLiteral("zsl"), QVariant::fromValue(-sl.abs()));
            row.insert(QStringLiteral("zje"), QVariant::fromValue(-je.abs()));
        }
        t.add(row);
        q.Next();
    }
    return t.rows(fields);
}
}
