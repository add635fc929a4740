#include "backoffice/reports/engine/history.h"
#include "core/base/datetext.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include <QStringList>

namespace History {
QStringList TypeNames()
{
    return {QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("进货退货单"), QStringLiteral("销售单"),
            QStringLiteral("销售退货单"), QStringLiteral("调拔单"), QStringLiteral("报损单"), QStringLiteral("报溢单"),
            QStringLiteral("拆分单"), QStringLiteral("捆绑单")};
}

namespace {
QStringList kindsOf(int type)
{
    switch (type) {
    case 1: return {QStringLiteral("2")};
    case 2: return {QStringLiteral("3")};
    case 3: return {QStringLiteral("4")};
    case 4: return {QStringLiteral("5")};
    case 5: return {QStringLiteral("7"), QStringLiteral("8")};
    case 6: return {QStringLiteral("9")};
    case 7: return {QStringLiteral("10")};
    case 8: return {QStringLiteral("11"), QStringLiteral("12")};
    case 9: return {QStringLiteral("13"), QStringLiteral("14")};
    default: return {};
    }
}

struct Tables {
    const char *lines; // StockChange or Del_StockChange
    const char *sql;   // the union's groups over %1 (the lines' source, alias c) and %2 (conditions)
};

// The groups of the posted book: sales side, purchase side, stock documents.
const char *PostedGroups =
    "select c.id, c.Date_Time, c.DW_Name as dw_Name, c.Ztsm as ztsm, c.W_Name, c.Personnel_Name,"
    " coalesce(k.YS_je, 0) as ys, coalesce(k.SS_je, 0) as ss, coalesce(k.YH_je, 0) as yh_je, coalesce(k.yfk_je, 0) as yfk_je,"
    " coalesce(k.YS_je, 0) - coalesce(k.SS_je, 0) - coalesce(k.YH_je, 0) - coalesce(k.yfk_je, 0) as qkje,"
    " c.Settlement, ''::varchar as BZ, c.Zt as zt, c.U_Name"
    " from %1 join PJ_CK k on k.id = c.id where %2"
    " group by c.id, c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement,"
    " k.YS_je, k.SS_je, k.YH_je, k.yfk_je"
    " union all "
    "select c.id, c.Date_Time, c.DW_Name, c.Ztsm, c.W_Name, c.Personnel_Name,"
    " coalesce(r.YF_je, 0), coalesce(r.SF_je, 0), coalesce(r.YH_je, 0), coalesce(r.yfk_je, 0),"
    " coalesce(r.YF_je, 0) - coalesce(r.SF_je, 0) - coalesce(r.YH_je, 0) - coalesce(r.yfk_je, 0),"
    " c.Settlement, ''::varchar, c.Zt, c.U_Name"
    " from %1 join PJ_RK r on r.id = c.id where %2"
    " group by c.id, c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement,"
    " r.YF_je, r.SF_je, r.YH_je, r.yfk_je"
    " union all "
    "select c.id, c.Date_Time, c.DW_Name, c.Ztsm, c.W_Name, c.Personnel_Name,"
    " round(coalesce(sum(c.Dj * abs(c.Sl)), 0), 4), round(coalesce(sum(c.Dj * abs(c.Sl)), 0), 4), 0, 0, 0,"
    " c.Settlement, coalesce(c.bz, ''), c.Zt, c.U_Name"
    " from %1 where c.Zt between 7 and 14 and %2"
    " group by c.id, c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement, c.bz";

// The struck book: one group for every copied head (either side), and the stock documents.
const char *StruckGroups =
    "select c.id, c.Date_Time, c.DW_Name as dw_Name, c.Ztsm as ztsm, c.W_Name, c.Personnel_Name,"
    " coalesce(k.YS_je, 0) as ys, coalesce(k.SS_je, 0) as ss, coalesce(k.YH_je, 0) as yh_je,"
    " coalesce(k.YS_je, 0) - coalesce(k.SS_je, 0) - coalesce(k.YH_je, 0) as qkje,"
    " c.Settlement, ''::varchar as BZ, c.Zt as zt, c.U_Name"
    " from %1 join Del_pj k on k.id = c.id where %2"
    " group by c.id, c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement,"
    " k.YS_je, k.SS_je, k.YH_je"
    " union all "
    "select c.id, c.Date_Time, c.DW_Name, c.Ztsm, c.W_Name, c.Personnel_Name,"
    " round(coalesce(sum(c.Dj * abs(c.Sl)), 0), 4), round(coalesce(sum(c.Dj * abs(c.Sl)), 0), 4), 0, 0,"
    " c.Settlement, coalesce(c.bz, ''), c.Zt, c.U_Name"
    " from %1 where c.Zt between 7 and 14 and %2"
    " group by c.id, c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement, c.bz";

// The filter's conditions on a line (alias c), values bound by name.
struct Bound {
    QStringList conditions;
    QList<QPair<QString, QVariant>> values;
    void add(const QString &condition) { conditions << condition; }
    void bind(const QString &name, const QVariant &v) { values << qMakePair(name, v); }
    QString sql() const { return conditions.join(QLatin1String(" and ")); }
};

Bound conditionsOf(const Filter &f)
{
    Bound b;
    // the day range on the leading ten characters; the plain range on the text lets
    // the date index serve it (every text whose day is the last day sorts below "<day>~")
    b.add(QStringLiteral("c.Date_Time >= :dfrom and c.Date_Time < :dto || '~'"));
    b.add(QStringLiteral("left(c.Date_Time, 10) >= :dfrom and left(c.Date_Time, 10) <= :dto"));
    b.bind(QStringLiteral("dfrom"), DateText::date(f.from));
    b.bind(QStringLiteral("dto"), DateText::date(f.to));
    if (!f.partner.trimmed().isEmpty()) {
        b.add(QStringLiteral("c.DW_Name = :partner"));
        b.bind(QStringLiteral("partner"), f.partner.trimmed());
    }
    if (!f.number.trimmed().isEmpty()) {
        b.add(QStringLiteral("(c.id ilike :number or c.InvoiceNO ilike :number)"));
        b.bind(QStringLiteral("number"), DMx::ContainsPattern(f.number.trimmed()));
    }
    if (!f.warehouse.isEmpty()) {
        b.add(QStringLiteral("c.W_Name = :warehouse"));
        b.bind(QStringLiteral("warehouse"), f.warehouse);
    }
    if (!f.handler.isEmpty()) {
        b.add(QStringLiteral("c.Personnel_Name = :handler"));
        b.bind(QStringLiteral("handler"), f.handler);
    }
    if (!f.settlement.isEmpty()) {
        b.add(QStringLiteral("c.Settlement = :settlement"));
        b.bind(QStringLiteral("settlement"), f.settlement);
    }
    const QStringList kinds = kindsOf(f.type);
    if (!kinds.isEmpty()) {
        b.add(QStringLiteral("c.Zt = any(:kinds::int[])"));
        b.bind(QStringLiteral("kinds"), QStringLiteral("{") + kinds.join(u',') + u'}');
    }
    return b;
}

void bindAll(TMyADOQuery &q, const Bound &b)
{
    for (const auto &[name, v] : b.values) q.setParam(name, v);
}

QString groupsOver(Book book, const QString &source, const QString &conditions)
{
    return QString::fromLatin1(book == Book::Posted ? PostedGroups : StruckGroups).arg(source, conditions);
}
} // namespace

void OpenPage(TMyADOQuery &q, Book book, const Filter &f, const QVariant &after, int limit)
{
    PreparePage(q, book, f, after, limit);
    q.OpenQuery();
}

void PreparePage(TMyADOQuery &q, Book book, const Filter &f, const QVariant &after, int limit)
{
    Bound b = conditionsOf(f);
    const bool posted = book == Book::Posted;
    const QString lines = QLatin1String(posted ? "StockChange" : "Del_StockChange");
    // the page's documents: those that give a row (a stock document, or one with a head)
    QString docs = QStringLiteral("select c.Date_Time, c.id from %1 c where %2 and (c.Zt between 7 and 14 or ")
                       .arg(lines, b.sql());
    docs += posted ? QStringLiteral("exists (select 1 from PJ_CK k where k.id = c.id) or exists (select 1 from PJ_RK r where r.id = c.id))")
                   : QStringLiteral("exists (select 1 from Del_pj k where k.id = c.id))");
    const QStringList key = after.toString().split(u'\t');
    if (!after.isNull() && key.size() == 2) {
        docs += QStringLiteral(" and c.Date_Time <= :adate and (c.Date_Time, c.id) < (:adate, :aid)");
        b.bind(QStringLiteral("adate"), key[0]);
        b.bind(QStringLiteral("aid"), key[1]);
    }
    docs += QStringLiteral(" group by c.Date_Time, c.id order by c.Date_Time desc, c.id desc limit :limit");
    b.bind(QStringLiteral("limit"), limit);
    const QString source = lines + QStringLiteral(" c join kv_docs d on d.Date_Time = c.Date_Time and d.id = c.id");
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("with kv_docs as (") + docs + u')');
    q.SQL.Add(QStringLiteral("select x.*, x.Date_Time || chr(9) || x.id as kv_key from (") + groupsOver(book, source, b.sql()) +
              QStringLiteral(") x order by x.Date_Time desc, x.id desc, x.zt, x.ztsm, x.W_Name, x.BZ"));
    bindAll(q, b);
}

void PrepareTotals(TMyADOQuery &q, Book book, const Filter &f)
{
    const Bound b = conditionsOf(f);
    const QString lines = QLatin1String(book == Book::Posted ? "StockChange c" : "Del_StockChange c");
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select count(*) as n, coalesce(sum(ys), 0) as ys, coalesce(sum(ss), 0) as ss,"
                             " coalesce(sum(yh_je), 0) as yh_je, coalesce(sum(qkje), 0) as qkje from (") +
              groupsOver(book, lines, b.sql()) + QStringLiteral(") x"));
    bindAll(q, b);
}

Totals ReadTotals(Book book, const Filter &f, const QString &connectionName)
{
    TMyADOQuery q(connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName);
    PrepareTotals(q, book, f);
    q.OpenQuery();
    Totals t;
    t.count = q.FieldByName(QStringLiteral("n")).AsLargeInt();
    for (const char *field : {"ys", "ss", "yh_je", "qkje"})
        t.sums.insert(QLatin1String(field), q.FieldByName(QLatin1String(field)).AsCurrency());
    return t;
}
}
