#include "backoffice/reports/engine/summaries.h"
#include "backoffice/reports/engine/reportsql.h"
#include "core/base/datetext.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace Summaries {
const QString NoMember = QStringLiteral("无卡会员");
const QString NoHandler = QStringLiteral("无经办人");

int InKind(Side side) { return side == Side::Purchase ? 2 : 4; }
int ReturnKind(Side side) { return side == Side::Purchase ? 3 : 5; }

QString KeyField(Side side, Tab tab)
{
    switch (tab) {
    case Tab::Goods: return QStringLiteral("spid");
    case Tab::Class: return QStringLiteral("lxid");
    case Tab::Partner: return side == Side::Purchase ? QStringLiteral("ghsid") : QStringLiteral("khid");
    case Tab::Employee: return QStringLiteral("ygmc");
    }
    return {};
}

QString NameField(Side side, Tab tab)
{
    switch (tab) {
    case Tab::Goods: return QStringLiteral("spmc");
    case Tab::Class: return QStringLiteral("splx");
    case Tab::Partner: return side == Side::Purchase ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
    case Tab::Employee: return QStringLiteral("ygmc");
    }
    return {};
}

namespace {
QList<int> kindsOf(const Filter &f)
{
    if (f.kind == 1) return {InKind(f.side)};
    if (f.kind == 2) return {ReturnKind(f.side)};
    return {InKind(f.side), ReturnKind(f.side)};
}

QString kindArray(const QList<int> &kinds)
{
    QStringList k;
    for (int i : kinds) k << QString::number(i);
    return u'{' + k.join(u',') + u'}';
}

// The goods conditions: the search text trimmed, the classes.
void goodsOf(ReportSql::Bound &b, const QString &search, const QStringList &classes, bool number)
{
    const QString text = search.trimmed();
    ReportSql::goodsConditions(b, text.isEmpty() ? QString() : DMx::ContainsPattern(text), classes, number);
}

// Conditions on journal lines c: period, kinds, warehouse, handler, partner.
void lineConditions(ReportSql::Bound &b, const Filter &f, bool handler, bool partner)
{
    b.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to);
    b.add(QStringLiteral("c.Zt = any(:kinds::int[])"));
    b.bind(QStringLiteral("kinds"), kindArray(kindsOf(f)));
    if (!f.warehouse.isEmpty()) {
        b.add(QStringLiteral("c.W_Name = :warehouse"));
        b.bind(QStringLiteral("warehouse"), f.warehouse);
    }
    if (handler && !f.handler.isEmpty()) {
        b.add(QStringLiteral("c.Personnel_Name = :handler"));
        b.bind(QStringLiteral("handler"), f.handler);
    }
    if (partner && !f.partner.trimmed().isEmpty()) {
        b.add(QStringLiteral("c.DW_Name = :partner"));
        b.bind(QStringLiteral("partner"), f.partner.trimmed());
    }
}

// Whether the partner tab or the sales employee tab can be read from the per-day
// summary of partners and handlers (kv_SalePartyDay): it holds each day's lines per
// kind and either partner (code and name; sales and purchases) or handler (sales),
// nothing of goods or warehouse.
bool fromPartyDay(const Filter &f, Tab tab)
{
    if (tab != Tab::Partner && !(tab == Tab::Employee && f.side == Side::Sales)) return false;
    if (!f.warehouse.isEmpty() || !f.search.trimmed().isEmpty() || !f.classes.isEmpty()) return false;
    return tab == Tab::Partner ? f.handler.isEmpty() : f.partner.trimmed().isEmpty();
}

// The sale summary's rows of the period as s, with the journal's column names: the
// partner dimension (DW_ID, DW_Name) for the partner tab, the handler's (Personnel_Name)
// for the employee tab; a chosen partner or handler is one key of its dimension.
// The partner tab has two sources, each grouped on its own and the groups of both
// listed: the day rows of the period, and the partners' totals over all days
// (kv_SalePartyAll, one row per partner code, name and kind, in key order) when the
// period holds every day of the summary's partner rows. The statement decides by the
// first and last of those days in its own snapshot and reads only the source that
// applies; the other gives no row.
QStringList partyDaySources(ReportSql::Bound &b, const Filter &f, Tab tab)
{
    const bool partner = tab == Tab::Partner;
    b.add(QStringLiteral("s.Zt = any(:kinds::int[])"));
    b.bind(QStringLiteral("dfrom"), DateText::date(f.from));
    b.bind(QStringLiteral("dto"), DateText::date(f.to));
    b.bind(QStringLiteral("kinds"), kindArray(kindsOf(f)));
    if (partner && !f.partner.trimmed().isEmpty()) {
        b.add(QStringLiteral("s.DW_Name = :partner"));
        b.bind(QStringLiteral("partner"), f.partner.trimmed());
    }
    if (!partner && !f.handler.isEmpty()) {
        b.add(QStringLiteral("s.Personnel_Name = :handler"));
        b.bind(QStringLiteral("handler"), f.handler);
    }
    if (!partner)
        return {QStringLiteral("(select d.Zt, d.Code as Personnel_Name, d.uq as sq, d.v as sv, d.w as sw from kv_SalePartyDay d"
                               " where d.Dim = 'E' and d.Day >= :dfrom and d.Day <= :dto) s")};
    const QString allDays = QStringLiteral("(:dfrom <= (select min(x.Day) from kv_SalePartyDay x where x.Dim = 'C')"
                                           " and :dto >= (select max(x.Day) from kv_SalePartyDay x where x.Dim = 'C'))");
    return {QStringLiteral("(select d.Zt, d.Code as DW_ID, d.Name as DW_Name, d.uq as sq, d.v as sv, d.w as sw from kv_SalePartyDay d"
                           " where d.Dim = 'C' and d.Day >= :dfrom and d.Day <= :dto and not %1) s")
                .arg(allDays),
            QStringLiteral("(select a.Zt, a.Code as DW_ID, a.Name as DW_Name, a.uq as sq, a.v as sv, a.w as sw from kv_SalePartyAll a"
                           " where %1) s")
                .arg(allDays)};
}

// The signed figures of each line (or summary row) as s: P_ID, Zt, sq, sv, sw and,
// from the journal, the partner and handler.
QString source(ReportSql::Bound &b, const Filter &f, bool fromDaySum)
{
    if (fromDaySum) {
        b.add(QStringLiteral("s.Day >= :dfrom and s.Day <= :dto and s.Zt = any(:kinds::int[])"));
        b.bind(QStringLiteral("dfrom"), DateText::date(f.from));
        b.bind(QStringLiteral("dto"), DateText::date(f.to));
        b.bind(QStringLiteral("kinds"), kindArray(kindsOf(f)));
        if (!f.warehouse.isEmpty()) {
            b.add(QStringLiteral("s.W_Name = :warehouse"));
            b.bind(QStringLiteral("warehouse"), f.warehouse);
        }
        return QStringLiteral("StockDaySum s");
    }
    ReportSql::Bound inner;
    lineConditions(inner, f, true, true);
    b.bindValuesOf(inner);
    return QStringLiteral("(select c.P_ID, c.Zt, coalesce(c.Unit_SL, 0) as sq, coalesce(kv_LineAmount(c.Dj, c.Sl, c.dzl), 0) as sv,"
                          " coalesce(c.CB_JE, round(c.Cb * c.Sl, 4), 0) as sw, coalesce(c.DW_ID, '') as DW_ID,"
                          " coalesce(c.DW_Name, '') as DW_Name, coalesce(c.Personnel_Name, '') as Personnel_Name"
                          " from StockChange c where ") +
           inner.sql() + QStringLiteral(") s");
}
} // namespace

void PrepareTotals(TMyADOQuery &q, const Filter &f, Tab tab, ReportSql::ReadFrom read)
{
    const bool sales = f.side == Side::Sales;
    const bool classJoin = tab == Tab::Goods || tab == Tab::Class;
    const bool best = read == ReportSql::ReadFrom::Best;
    const bool daySum = best && classJoin && f.handler.isEmpty() && f.partner.trimmed().isEmpty();
    const bool partyDay = best && fromPartyDay(f, tab);
    ReportSql::Bound b;
    const QStringList froms = partyDay ? partyDaySources(b, f, tab) : QStringList{source(b, f, daySum)};
    const qsizetype before = b.conditions.size();
    goodsOf(b, f.search, f.classes, false);
    // the partner and employee tabs count every line; goods join in for a goods condition
    const bool goodsJoin = classJoin || b.conditions.size() > before;

    QString keys, group;
    switch (tab) {
    case Tab::Goods:
        keys = QStringLiteral("s.P_ID as spid, max(p.P_Name) as spmc, max(p.P_Unit) as dw, max(p.P_Type) as gg, max(k.NoteName) as splx");
        group = QStringLiteral("s.P_ID");
        break;
    case Tab::Class:
        keys = QStringLiteral("k.Child_Num as lxid, max(k.NoteName) as splx");
        group = QStringLiteral("k.Child_Num");
        break;
    case Tab::Partner:
        keys = sales ? QStringLiteral("s.DW_ID as khid, coalesce(nullif(max(s.DW_Name), ''), '") + NoMember + QStringLiteral("') as khmc")
                     : QStringLiteral("s.DW_ID as ghsid, max(s.DW_Name) as ghsmc");
        group = QStringLiteral("s.DW_ID");
        break;
    case Tab::Employee:
        keys = QStringLiteral("coalesce(nullif(s.Personnel_Name, ''), '") + NoHandler + QStringLiteral("') as ygmc");
        group = QStringLiteral("1");
        break;
    }
    const QString in = QString::number(InKind(f.side)), ret = QString::number(ReturnKind(f.side));
    const QString inQ = sales ? QStringLiteral("xssl") : QStringLiteral("jhsl");
    const QString inA = sales ? QStringLiteral("xsje") : QStringLiteral("jhje");
    QStringList groups;
    for (const QString &from : froms) {
        QString grouped = QStringLiteral("select ") + keys +
                          QStringLiteral(", coalesce(sum(s.sq) filter (where s.Zt = %1), 0) as iq,"
                                         " -coalesce(sum(s.sq) filter (where s.Zt = %2), 0) as rq,"
                                         " coalesce(sum(s.sv) filter (where s.Zt = %1), 0) as ia,"
                                         " -coalesce(sum(s.sv) filter (where s.Zt = %2), 0) as ra,"
                                         " coalesce(sum(s.sw), 0) as cost"
                                         " from ")
                              .arg(in, ret) +
                          from;
        if (goodsJoin) grouped += QStringLiteral(" join PartBasic p on p.P_ID = s.P_ID");
        if (classJoin) grouped += QStringLiteral(" join Part_Class k on k.Child_Num = p.P_Specifications");
        groups << grouped + QStringLiteral(" where ") + b.sql() + QStringLiteral(" group by ") + group;
    }
    const QString grouped = groups.join(QStringLiteral(" union all "));

    const QString key = KeyField(f.side, tab);
    QString figures;
    if (tab == Tab::Goods) {
        figures = QStringLiteral("g.spid, g.spmc, g.dw, g.gg, g.splx, g.iq as %1, g.rq as thsl, g.iq - g.rq as zsl,"
                                 " case when g.iq - g.rq = 0 then 0 else round((g.ia - g.ra) / (g.iq - g.rq), 4) end as dj,"
                                 " g.ia - g.ra as zje")
                      .arg(inQ);
    } else {
        figures = QStringLiteral("g.%1, %2g.iq as %3, g.ia as %4, g.rq as thsl, g.ra as thje, g.iq - g.rq as zsl, g.ia - g.ra as zje")
                      .arg(key, tab == Tab::Employee ? QString() : QStringLiteral("g.") + NameField(f.side, tab) + QStringLiteral(", "),
                           inQ, inA);
    }
    if (sales) figures += QStringLiteral(", g.cost as cb, g.ia - g.ra - g.cost as lr");
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select ") + figures + QStringLiteral(" from (") + grouped +
              QStringLiteral(") g order by g.ia - g.ra desc, g.%1").arg(key));
    b.bindAll(q);
}

void OpenTotals(TMyADOQuery &q, const Filter &f, Tab tab, ReportSql::ReadFrom from)
{
    PrepareTotals(q, f, tab, from);
    ReportSql::OpenUncompiled(q);
}

void OpenDetails(TMyADOQuery &q, const Filter &f, Tab tab, const QString &key)
{
    ReportSql::Bound b;
    lineConditions(b, f, tab != Tab::Employee, tab == Tab::Goods || tab == Tab::Class);
    switch (tab) {
    case Tab::Goods: b.add(QStringLiteral("c.P_ID = :key")); break;
    case Tab::Class: b.add(QStringLiteral("p.P_Specifications = :key")); break;
    // an empty key (no partner code, no handler) may reach here as null
    case Tab::Partner: b.add(QStringLiteral("coalesce(c.DW_ID, '') = coalesce(:key, '')")); break;
    case Tab::Employee: b.add(QStringLiteral("coalesce(c.Personnel_Name, '') = coalesce(:key, '')")); break;
    }
    b.bind(QStringLiteral("key"), tab == Tab::Employee && key == NoHandler ? QString() : key);
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select c.id, c.Date_Time, c.DW_Name, c.W_Name, c.P_ID, p.P_Name, c.T_P_Unit, c.Dj as dj, c.Sl as sl,"
                             " round(c.Dj * c.Sl, 4) as zje"
                             " from StockChange c join PartBasic p on p.P_ID = c.P_ID where ") +
              b.sql() + QStringLiteral(" order by c.Date_Time, c.id, c.Auto_ID"));
    b.bindAll(q);
    q.OpenQuery();
}

namespace {
ReportSql::Bound priceConditions(const PriceFilter &f)
{
    ReportSql::Bound b;
    b.add(QStringLiteral("c.Zt = 2"));
    b.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to);
    goodsOf(b, f.search, f.classes, true);
    if (!f.goods.isEmpty()) {
        b.add(QStringLiteral("c.P_ID = :goods"));
        b.bind(QStringLiteral("goods"), f.goods);
    }
    return b;
}
const char *PriceFrom = " from StockChange c join PartBasic p on p.P_ID = c.P_ID where ";

// The footers of every receipt line of the period (no goods, class or number
// condition) from the kept period totals: the receipts (kind 2) of the whole months
// and edge days of the range over every warehouse (StockPeriodSum: n, Σ Sl, Σ Dj × Sl),
// less the lines of goods no longer on file (which the list leaves out; the goods with
// receipts in the range's years, kv_GoodsYearSum, that PartBasic lacks, and lines
// without a goods code), plus the receipts marked as repair labour, which the kept
// sums leave out (none is ever posted so; read from their own index).
QString keptPriceTotals(ReportSql::Bound &b, const PriceFilter &f)
{
    b.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to);
    b.bind(QStringLiteral("dto"), DateText::date(f.to));
    QStringList years;
    for (int y = f.from.year(); y <= f.to.year(); ++y) years << QString::number(y);
    b.bind(QStringLiteral("years"), DMx::TextArray(years));
    return QStringLiteral(
        "select coalesce(sum(t.n), 0) as n, coalesce(sum(t.sl), 0) as sl, coalesce(sum(t.zje), 0) as zje from ("
        "select s.n, s.sl, s.v as zje from kv_StockPeriodSumRows(:dfrom, true, :dto, null) s where s.Zt = 2"
        " union all "
        "select -1, -c.Sl, -round(c.Dj * c.Sl, 4) from StockChange c"
        " where c.Zt = 2 and coalesce(c.wx_zt, 0) <> 1 and c.Date_Time >= :dfrom and c.Date_Time < :dnext"
        // (the codes in the journal's collation, so its goods index serves them)
        " and c.P_ID = any(array(select y.P_ID collate \"default\" from kv_GoodsYearSum y where y.Yr = any(:years::text[]) and y.Wh = 0"
        " and y.W_Name = '' and y.Zt = 2 and not exists (select 1 from PartBasic p where p.P_ID = y.P_ID)))"
        " union all "
        "select -1, -c.Sl, -round(c.Dj * c.Sl, 4) from StockChange c"
        " where c.P_ID is null and c.Zt = 2 and coalesce(c.wx_zt, 0) <> 1 and c.Date_Time >= :dfrom and c.Date_Time < :dnext"
        " union all "
        "select 1, c.Sl, round(c.Dj * c.Sl, 4) from StockChange c join PartBasic p on p.P_ID = c.P_ID"
        " where c.wx_zt = 1 and c.Zt <> 6 and c.Zt = 2 and left(c.Date_Time, 10) >= :dfrom and left(c.Date_Time, 10) < :dnext"
        ") t");
}
} // namespace

void PreparePriceLines(TMyADOQuery &q, const PriceFilter &f, const QVariant &after, int limit)
{
    ReportSql::Bound b = priceConditions(f);
    // the paging key: date, number and line, tab-separated
    const QStringList key = after.toString().split(u'\t');
    if (!after.isNull() && key.size() == 3) {
        b.add(QStringLiteral("(c.Date_Time, c.id, c.Auto_ID) > (:adate, :aid, :aline)"));
        b.bind(QStringLiteral("adate"), key[0]);
        b.bind(QStringLiteral("aid"), key[1]);
        b.bind(QStringLiteral("aline"), key[2].toInt());
    }
    b.bind(QStringLiteral("limit"), limit);
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select c.id, c.Date_Time, c.DW_Name, c.W_Name, c.P_ID, p.P_Name, c.T_P_Unit, c.Dj as dj, c.Sl as sl,"
                             " round(c.Dj * c.Sl, 4) as zje, c.Date_Time || chr(9) || c.id || chr(9) || c.Auto_ID as kv_key") +
              QLatin1String(PriceFrom) + b.sql() + QStringLiteral(" order by c.Date_Time, c.id, c.Auto_ID limit :limit"));
    b.bindAll(q);
}

void OpenPriceLines(TMyADOQuery &q, const PriceFilter &f, const QVariant &after, int limit)
{
    PreparePriceLines(q, f, after, limit);
    q.OpenQuery();
}

void PreparePriceTotals(TMyADOQuery &q, const PriceFilter &f, ReportSql::ReadFrom from)
{
    const bool kept = from == ReportSql::ReadFrom::Best && f.search.trimmed().isEmpty() && f.classes.isEmpty() &&
                      f.goods.isEmpty() && f.from.isValid() && f.to.isValid();
    ReportSql::Bound b;
    const QString sql = kept ? keptPriceTotals(b, f) : QString();
    if (!kept) b = priceConditions(f);
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(kept ? sql
                   : QStringLiteral("select count(*) as n, coalesce(sum(c.Sl), 0) as sl, coalesce(sum(round(c.Dj * c.Sl, 4)), 0) as zje") +
                         QLatin1String(PriceFrom) + b.sql());
    b.bindAll(q);
}

Totals ReadPriceTotals(const PriceFilter &f, const QString &connectionName, ReportSql::ReadFrom from)
{
    TMyADOQuery q(connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName);
    PreparePriceTotals(q, f, from);
    ReportSql::OpenUncompiled(q);
    Totals t;
    t.count = q.FieldByName(QStringLiteral("n")).AsLargeInt();
    t.sums.insert(QStringLiteral("sl"), q.FieldByName(QStringLiteral("sl")).AsCurrency());
    t.sums.insert(QStringLiteral("zje"), q.FieldByName(QStringLiteral("zje")).AsCurrency());
    return t;
}
}
