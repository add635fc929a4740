#include "backoffice/service/engine/repairqueries.h"
#include "core/db/boundsql.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"
#include <QDate>
#include <QList>
#include <QPair>

namespace RepairQueries {
namespace {
// A statement's conditions with their values, bound by name.
struct Bound {
    QStringList where;
    QList<QPair<QString, QVariant>> values;
    void add(const QString &condition) { where << condition; }
    void bind(const QString &name, const QVariant &v) { values << qMakePair(name, v); }
    // `column` contains `text` (each column of a list joined by "or") when text is given.
    void contains(const QString &name, const QStringList &columns, const QString &text)
    {
        if (text.trimmed().isEmpty()) return;
        QStringList any;
        for (const QString &c : columns) any << c + QStringLiteral(" ilike :") + name;
        add(u'(' + any.join(QStringLiteral(" or ")) + u')');
        bind(name, DMx::ContainsPattern(text.trimmed()));
    }
    void equals(const QString &name, const QString &column, const QString &value)
    {
        if (value.isEmpty()) return;
        add(column + QStringLiteral(" = :") + name);
        bind(name, value);
    }
    // The date text of `column` within the days `from` to `to` ("yyyy-MM-dd"), as the
    // half-open range of whole days the one builder writes (the index on the column
    // serves it, the planner estimates it).
    void dates(const QString &column, const QString &from, const QString &to)
    {
        add(column + QStringLiteral(" >= :dfrom and ") + column + QStringLiteral(" < :dnext"));
        bind(QStringLiteral("dfrom"), from);
        bind(QStringLiteral("dnext"), BoundSql::dayAfter(QDate::fromString(to, Qt::ISODate)));
    }
    // Rows after the key "date<TAB>id" of the last row read, newest first.
    void after(const QString &dateColumn, const QString &idColumn, const QVariant &key, bool numericId)
    {
        const QStringList k = key.toString().split(u'\t');
        if (key.isNull() || k.size() != 2) return;
        add(QStringLiteral("%1 <= :adate and (%1, %2) < (:adate, %3)")
                .arg(dateColumn, idColumn, numericId ? QStringLiteral("cast(:aid as int)") : QStringLiteral(":aid")));
        bind(QStringLiteral("adate"), k[0]);
        bind(QStringLiteral("aid"), k[1]);
    }
    QString sql() const { return where.isEmpty() ? QStringLiteral("true") : where.join(QStringLiteral(" and ")); }
    void apply(TMyADOQuery &q) const
    {
        for (const auto &[name, v] : values) q.setParam(name, v);
    }
};

void open(TMyADOQuery &q, const QString &sql, const Bound &b)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    b.apply(q);
    q.OpenQuery();
}

// The settings of a footer aggregate over the lines dated from `from` to `to` (texts
// "yyyy-MM-dd"; an empty or unreadable end counts as a long range). Over a few weeks
// each line finds its head and goods one by one through their number indexes, where
// the planner would hash every head of the table.
QStringList totalsSettings(const QString &from, const QString &to)
{
    const QDate a = QDate::fromString(from, Qt::ISODate), z = QDate::fromString(to, Qt::ISODate);
    if (!a.isValid() || !z.isValid() || a.daysTo(z) > 62) return SessionSettings::NoCompile();
    return SessionSettings::ShortJournalRange() << QStringLiteral("enable_hashjoin = off") << QStringLiteral("enable_mergejoin = off");
}

Totals totals(const QString &sql, const Bound &b, const QStringList &fields, const QStringList &settings, const QString &conn)
{
    TMyADOQuery q(conn);
    const SessionSettings guard(settings, conn);
    open(q, sql, b);
    Totals t;
    t.count = q.FieldByName(QStringLiteral("n")).AsLargeInt();
    for (const QString &f : fields) t.sums.insert(f, q.FieldByName(f).AsCurrency());
    return t;
}

Bound orderConditions(const OrderFilter &f)
{
    Bound b;
    b.add(QStringLiteral("h.Dj_zt = 4"));
    b.contains(QStringLiteral("customer"), {QStringLiteral("h.C_id"), QStringLiteral("h.C_Name")}, f.customer);
    b.contains(QStringLiteral("car"), {QStringLiteral("h.CarNO")}, f.carNo);
    b.contains(QStringLiteral("number"), {QStringLiteral("h.InvoiceNO"), QStringLiteral("h.id")}, f.number);
    b.equals(QStringLiteral("handler"), QStringLiteral("h.Personnel_Name"), f.handler);
    b.equals(QStringLiteral("ctype"), QStringLiteral("h.CType"), f.carType);
    if (f.owing) b.add(QStringLiteral("coalesce(h.YS_je, 0) - coalesce(h.SS_je, 0) - coalesce(h.YH_je, 0) <> 0"));
    else b.dates(QStringLiteral("h.Date_Time"), f.from, f.to);
    return b;
}

Bound itemConditions(const ItemFilter &f)
{
    Bound b;
    b.dates(QStringLiteral("s.Date_Time"), f.from, f.to);
    if (f.technician) {
        b.add(QStringLiteral("coalesce(s.Personnel_Name_wx, '') = :tech"));
        b.bind(QStringLiteral("tech"), *f.technician);
    }
    b.equals(QStringLiteral("ctype"), QStringLiteral("h.CType"), f.carType);
    b.contains(QStringLiteral("customer"), {QStringLiteral("s.DW_Name")}, f.customer);
    b.contains(QStringLiteral("car"), {QStringLiteral("h.CarNO")}, f.carNo);
    b.contains(QStringLiteral("number"), {QStringLiteral("s.id")}, f.number);
    b.contains(QStringLiteral("item"), {QStringLiteral("s.P_ID"), QStringLiteral("r.R_Name"), QStringLiteral("r.R_NameShort")}, f.item);
    return b;
}

Bound partConditions(const PartFilter &f)
{
    Bound b;
    b.dates(QStringLiteral("s.Date_Time"), f.from, f.to);
    b.contains(QStringLiteral("customer"), {QStringLiteral("s.DW_Name")}, f.customer);
    b.contains(QStringLiteral("car"), {QStringLiteral("h.CarNO")}, f.carNo);
    b.contains(QStringLiteral("number"), {QStringLiteral("s.id")}, f.number);
    b.contains(QStringLiteral("goods"), {QStringLiteral("s.P_ID"), QStringLiteral("p.P_Name"), QStringLiteral("p.P_NameShort")}, f.goods);
    b.equals(QStringLiteral("handler"), QStringLiteral("s.Personnel_Name"), f.handler);
    b.equals(QStringLiteral("ctype"), QStringLiteral("h.CType"), f.carType);
    return b;
}

// Both ends a day "yyyy-MM-dd": the dates select whole days of the kept figure.
bool dayRange(const QString &from, const QString &to)
{
    auto day = [](const QString &d) { return d.size() == 10 && QDate::fromString(d, Qt::ISODate).isValid(); };
    return day(from) && day(to);
}

// The kinds of lines of SalesLineDaySum: the goods lines and the repair item lines of
// the sales-side heads.
constexpr int KeptGoodsLines = 0, KeptItemLines = 1;

// The footers of a line page selected by dates alone, from SalesLineDaySum, which holds
// per day and writer slot the lines of that page's join, kept inside the transactions
// that write the journal, the heads or the codes: a few rows per day instead of every
// line of the range.
Totals keptTotals(int kind, const QString &from, const QString &to, const QStringList &fields, const QString &conn)
{
    Bound b;
    b.add(QStringLiteral("d.Src = :src"));
    b.bind(QStringLiteral("src"), kind);
    b.dates(QStringLiteral("d.Day"), from, to);
    QString sums;
    for (const QString &f : fields) sums += QStringLiteral(", coalesce(sum(d.%1), 0) as %1").arg(f);
    return totals(QStringLiteral("select coalesce(sum(d.n), 0) as n") + sums + QStringLiteral(" from SalesLineDaySum d where ") + b.sql(), b,
                  fields, SessionSettings::NoCompile(), conn);
}

const char *OrderFrom = " from PJ_CK h where ";
const char *ItemFrom = " from StockChange s join RepairBasic r on r.R_ID = s.P_ID join PJ_CK h on h.id = s.id where ";
const char *PartFrom = " from StockChange s join PartBasic p on p.P_ID = s.P_ID join PJ_CK h on h.id = s.id where ";
} // namespace

void openOrders(TMyADOQuery &q, const OrderFilter &f, const QVariant &after, int limit)
{
    Bound b = orderConditions(f);
    b.after(QStringLiteral("h.Date_Time"), QStringLiteral("h.id"), after, false);
    b.bind(QStringLiteral("limit"), limit);
    open(q,
         QStringLiteral("select h.id, h.Date_Time, h.C_id, h.C_Name, h.W_Name, h.InvoiceNO, h.CType, h.CarNO, h.pj_je, h.wx_je,"
                        " h.Other_je, h.YS_je, h.SS_je, h.YH_je,"
                        " coalesce(h.YS_je, 0) - coalesce(h.SS_je, 0) - coalesce(h.YH_je, 0) - coalesce(h.yfk_je, 0) as qk,"
                        " h.Personnel_Name, h.Settlement, h.bz, h.Dj_zt,"
                        " coalesce(h.YS_je, 0) - coalesce(h.XS_CB, 0) - coalesce(h.YH_je, 0) as lr, h.XS_CB,"
                        " h.Date_Time || chr(9) || h.id as kv_key")
             + QLatin1String(OrderFrom) + b.sql() + QStringLiteral(" order by h.Date_Time desc, h.id desc limit :limit"),
         b);
}

Totals orderTotals(const OrderFilter &f, const QString &conn)
{
    return totals(QStringLiteral("select count(*) as n, coalesce(sum(h.pj_je), 0) as pj_je, coalesce(sum(h.wx_je), 0) as wx_je,"
                                 " coalesce(sum(h.Other_je), 0) as other_je, coalesce(sum(h.YS_je), 0) as ys_je,"
                                 " coalesce(sum(h.SS_je), 0) as ss_je, coalesce(sum(h.YH_je), 0) as yh_je,"
                                 " coalesce(sum(coalesce(h.YS_je, 0) - coalesce(h.SS_je, 0) - coalesce(h.YH_je, 0)"
                                 "  - coalesce(h.yfk_je, 0)), 0) as qk,"
                                 " coalesce(sum(coalesce(h.YS_je, 0) - coalesce(h.XS_CB, 0) - coalesce(h.YH_je, 0)), 0) as lr")
                      + QLatin1String(OrderFrom) + orderConditions(f).sql(),
                  orderConditions(f),
                  {QStringLiteral("pj_je"), QStringLiteral("wx_je"), QStringLiteral("other_je"), QStringLiteral("ys_je"),
                   QStringLiteral("ss_je"), QStringLiteral("yh_je"), QStringLiteral("qk"), QStringLiteral("lr")},
                  f.owing ? SessionSettings::NoCompile() : totalsSettings(f.from, f.to), conn);
}

void openItems(TMyADOQuery &q, const ItemFilter &f, const QVariant &after, int limit)
{
    Bound b = itemConditions(f);
    b.after(QStringLiteral("s.Date_Time"), QStringLiteral("s.Auto_ID"), after, true);
    b.bind(QStringLiteral("limit"), limit);
    // With nothing but the dates, the newest item lines are found by walking the date
    // index from the end (about one journal line in a hundred is a repair item), where
    // the planner would gather and sort every item line of the range. A text or choice
    // may match few lines, which that walk would look for through the whole journal.
    const bool datesOnly = !f.technician && f.carType.isEmpty() && f.customer.trimmed().isEmpty() && f.carNo.trimmed().isEmpty()
                           && f.number.trimmed().isEmpty() && f.item.trimmed().isEmpty();
    const SessionSettings settings(datesOnly ? QStringList{QStringLiteral("enable_sort = off"), QStringLiteral("jit = off")} : QStringList{},
                                   q.connection().connectionName());
    open(q,
         QStringLiteral("select s.id, s.zt, s.P_ID, s.dj, s.sl, s.ze, s.Date_Time, s.U_Name, s.W_Name, s.DW_ID, s.DW_Name,"
                        " s.Personnel_Name, s.Personnel_Name_wx, s.Settlement, s.wx_zt, h.CarNO, h.CType, r.R_Name,"
                        " s.Date_Time || chr(9) || s.Auto_ID as kv_key")
             + QLatin1String(ItemFrom) + b.sql() + QStringLiteral(" order by s.Date_Time desc, s.Auto_ID desc limit :limit"),
         b);
}

Totals itemTotals(const ItemFilter &f, const QString &conn)
{
    if (dayRange(f.from, f.to) && !f.technician && f.carType.isEmpty() && f.customer.trimmed().isEmpty()
        && f.carNo.trimmed().isEmpty() && f.number.trimmed().isEmpty() && f.item.trimmed().isEmpty())
        return keptTotals(KeptItemLines, f.from, f.to, {QStringLiteral("sl"), QStringLiteral("ze")}, conn);
    return totals(QStringLiteral("select count(*) as n, coalesce(sum(s.sl), 0) as sl, coalesce(sum(s.ze), 0) as ze")
                      + QLatin1String(ItemFrom) + itemConditions(f).sql(),
                  itemConditions(f), {QStringLiteral("sl"), QStringLiteral("ze")}, totalsSettings(f.from, f.to), conn);
}

void openParts(TMyADOQuery &q, const PartFilter &f, const QVariant &after, int limit)
{
    Bound b = partConditions(f);
    b.after(QStringLiteral("s.Date_Time"), QStringLiteral("s.Auto_ID"), after, true);
    b.bind(QStringLiteral("limit"), limit);
    open(q,
         QStringLiteral("select s.id, s.Zt, s.Ztsm, s.P_ID, p.P_Name, p.P_Unit, h.CarNO, h.CType, s.Dj, s.sl,"
                        " kv_LineAmount(coalesce(s.Dj, 0), coalesce(s.sl, 0)) as zje,"
                        " round((coalesce(s.Dj, 0) - coalesce(s.Cb, 0)) * coalesce(s.sl, 0), 4) as lr,"
                        " s.Date_Time, s.U_Name, s.W_Name, s.DW_Name, s.Personnel_Name,"
                        " s.Date_Time || chr(9) || s.Auto_ID as kv_key")
             + QLatin1String(PartFrom) + b.sql() + QStringLiteral(" order by s.Date_Time desc, s.Auto_ID desc limit :limit"),
         b);
}

Totals partTotals(const PartFilter &f, const QString &conn)
{
    if (dayRange(f.from, f.to) && f.handler.isEmpty() && f.carType.isEmpty() && f.customer.trimmed().isEmpty()
        && f.carNo.trimmed().isEmpty() && f.number.trimmed().isEmpty() && f.goods.trimmed().isEmpty())
        return keptTotals(KeptGoodsLines, f.from, f.to, {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")}, conn);
    return totals(QStringLiteral("select count(*) as n, coalesce(sum(s.sl), 0) as sl,"
                                 " coalesce(sum(kv_LineAmount(coalesce(s.Dj, 0), coalesce(s.sl, 0))), 0) as zje,"
                                 " coalesce(sum(round((coalesce(s.Dj, 0) - coalesce(s.Cb, 0)) * coalesce(s.sl, 0), 4)), 0) as lr")
                      + QLatin1String(PartFrom) + partConditions(f).sql(),
                  partConditions(f), {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")}, totalsSettings(f.from, f.to),
                  conn);
}

void openStaff(TMyADOQuery &q, const QString &from, const QString &to, const QString &technician)
{
    Bound b;
    b.add(QStringLiteral("s.Zt = 6 and s.wx_zt = 1 and left(s.Date_Time, 10) >= :dfrom and left(s.Date_Time, 10) <= :dto"));
    b.bind(QStringLiteral("dfrom"), from);
    b.bind(QStringLiteral("dto"), to);
    b.equals(QStringLiteral("tech"), QStringLiteral("coalesce(s.Personnel_Name_wx, '')"), technician);
    open(q,
         QStringLiteral("select s.Personnel_Name_wx, count(*) as cs, coalesce(sum(s.sl), 0) as zsl, coalesce(sum(s.ze), 0) as zje,"
                        " coalesce(sum(s.tc), 0) as tcje from StockChange s where ")
             + b.sql() + QStringLiteral(" group by s.Personnel_Name_wx order by s.Personnel_Name_wx"),
         b);
}

Lists lists(const QString &conn)
{
    auto list = [&conn](const QString &sql) {
        TMyADOQuery q(conn);
        q.SQL.Add(sql);
        q.OpenQuery();
        QStringList out;
        for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
        return out;
    };
    return {list(QStringLiteral("select Personnel_Name from PersonnelBasic where coalesce(Personnel_Stop, 0) = 0 order by ctid")),
            list(QStringLiteral("select Personnel_Name from PersonnelBasic where coalesce(Personnel_Stop, 0) = 0"
                                " and coalesce(Personnel_Repair, 0) <> 0 order by ctid")),
            list(QStringLiteral("select distinct CType from PJ_CK where Dj_zt = 4 and coalesce(CType, '') <> '' order by 1")),
            list(QStringLiteral("select C_Name from CustomerBasic where coalesce(C_Stop, 0) = 0 order by ctid"))};
}
}
