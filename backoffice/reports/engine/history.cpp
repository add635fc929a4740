#include "backoffice/reports/engine/history.h"
#include "backoffice/reports/engine/reportsql.h"
#include "core/base/datetext.h"
#include "core/db/boundsql.h"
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

// One row per document, kind and description (and line remark for a stock
// document) of the lines of %1 (alias c) that meet %2, in one pass over the lines;
// the document's head then gives the amounts: a sales-side head (PJ_CK), a
// purchase-side head (PJ_RK), or for a stock document (kinds 7 to 14) the sum of
// price x |quantity|. Lines of other documents give no row.
const char *GroupedLines =
    "select c.id, c.Zt as zt, c.Ztsm as ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name as dw_Name, c.Personnel_Name,"
    " c.Settlement, case when c.Zt between 7 and 14 then coalesce(c.bz, '') else '' end as bz,"
    " round(coalesce(sum(c.Dj * abs(c.Sl)), 0), 4) as amount"
    " from %1 where %2 group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10";

const char *PostedGroups =
    "select g.id, g.Date_Time, g.dw_Name, g.ztsm, g.W_Name, g.Personnel_Name,"
    " case when k.id is not null then coalesce(k.YS_je, 0) when r.id is not null then coalesce(r.YF_je, 0) else g.amount end as ys,"
    " case when k.id is not null then coalesce(k.SS_je, 0) when r.id is not null then coalesce(r.SF_je, 0) else g.amount end as ss,"
    " coalesce(k.YH_je, r.YH_je, 0) as yh_je, coalesce(k.yfk_je, r.yfk_je, 0) as yfk_je,"
    " case when k.id is not null then coalesce(k.YS_je, 0) - coalesce(k.SS_je, 0) - coalesce(k.YH_je, 0) - coalesce(k.yfk_je, 0)"
    "  when r.id is not null then coalesce(r.YF_je, 0) - coalesce(r.SF_je, 0) - coalesce(r.YH_je, 0) - coalesce(r.yfk_je, 0)"
    "  else 0 end as qkje,"
    " g.Settlement, g.bz as BZ, g.zt, g.U_Name"
    " from (%1) g left join PJ_CK k on k.id = g.id left join PJ_RK r on r.id = g.id"
    " where (k.id is not null or r.id is not null or g.zt between 7 and 14)%2";

// The struck book: the copied heads of either side (the prepayment not subtracted).
const char *StruckGroups =
    "select g.id, g.Date_Time, g.dw_Name, g.ztsm, g.W_Name, g.Personnel_Name,"
    " case when k.id is not null then coalesce(k.YS_je, 0) else g.amount end as ys,"
    " case when k.id is not null then coalesce(k.SS_je, 0) else g.amount end as ss,"
    " coalesce(k.YH_je, 0) as yh_je,"
    " case when k.id is not null then coalesce(k.YS_je, 0) - coalesce(k.SS_je, 0) - coalesce(k.YH_je, 0) else 0 end as qkje,"
    " g.Settlement, g.bz as BZ, g.zt, g.U_Name"
    " from (%1) g left join Del_pj k on k.id = g.id"
    " where k.id is not null or g.zt between 7 and 14";

// The filter's conditions on a line (alias c), values bound by name.
using Bound = BoundSql;

Bound conditionsOf(const Filter &f)
{
    Bound b;
    b.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to);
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

// The rows of the lines of `source` that meet `conditions`; on the posted book only
// those that also meet `groupCondition` (on the row g and its heads k and r).
QString groupsOver(Book book, const QString &source, const QString &conditions, const QString &groupCondition = {})
{
    const QString lines = QString::fromLatin1(GroupedLines).arg(source, conditions);
    if (book == Book::Struck) return QString::fromLatin1(StruckGroups).arg(lines);
    return QString::fromLatin1(PostedGroups).arg(lines, groupCondition.isEmpty() ? QString() : QStringLiteral(" and ") + groupCondition);
}

// The footers of the posted book over a date range (and a document type), summed
// from the heads: a head whose lines are of one kind and all carry its date gives
// kv_rows rows of kind kv_zt with its amounts (a purchase-side head whose number a
// sales-side head holds too keeps 0: the rows take the sales-side amounts). Those
// heads' sums are kept per day and row kind (TakingsDaySum for the sales side,
// kv_PurchaseRowsDay for the purchase side: Σ kv_rows and Σ kv_rows × each amount);
// stock documents and the other heads are summed from their lines (%1), the way the
// rows are made. %2: the kind condition on a kept row h. The amount owing of the
// heads is what is due less what was paid, the discount and the prepayment, from
// those sums.
const char *HeadTotals =
    "select coalesce(sum(n), 0) as n, coalesce(sum(ys), 0) as ys, coalesce(sum(ss), 0) as ss,"
    " coalesce(sum(yh_je), 0) as yh_je, coalesce(sum(qkje), 0) as qkje from ("
    " select sum(h.hn) as n, sum(h.hys) as ys, sum(h.hss) as ss, sum(h.hyh) as yh_je,"
    "  sum(h.hys - h.hss - h.hyh - h.hyfk) as qkje from TakingsDaySum h"
    "  where h.Day >= :dfrom and h.Day < :dnext%2"
    " union all"
    " select sum(h.hn), sum(h.hys), sum(h.hss), sum(h.hyh), sum(h.hys - h.hss - h.hyh - h.hyfk) from kv_PurchaseRowsDay h"
    "  where h.Day >= :dfrom and h.Day < :dnext%2"
    " union all"
    " select count(*), sum(x.ys), sum(x.ss), sum(x.yh_je), sum(x.qkje) from (%1) x"
    ") t";

// The journal columns the rows are made of.
const char *RowColumns = "c.id, c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement, c.bz, c.Dj, c.Sl";

// Whether the footers of `f` can be summed from the heads: the posted book over a
// date range and a document type (the other filters select lines, and so rows of a
// document, one by one).
bool headsServe(Book book, const Filter &f)
{
    return book == Book::Posted && f.partner.trimmed().isEmpty() && f.number.trimmed().isEmpty() && f.warehouse.isEmpty() &&
           f.handler.isEmpty() && f.settlement.isEmpty();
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

void PrepareTotals(TMyADOQuery &q, Book book, const Filter &f, TotalsFrom from)
{
    const Bound b = conditionsOf(f);
    q.CloseQuery();
    q.SQL.Clear();
    if (from == TotalsFrom::Best && headsServe(book, f)) {
        // the lines of stock documents (by date, from their index) and of the heads
        // that carry lines of other dates
        const QString cols = QLatin1String(RowColumns);
        const QString source =
            QStringLiteral("(select %1 from StockChange c where %2 and c.Zt between 7 and 14"
                           " union all select %1 from StockChange c where %2 and coalesce(c.Zt, 0) not between 7 and 14"
                           " and c.id = any(array(select k.id from PJ_CK k where k.kv_rows < 0"
                           " union select r.id from PJ_RK r where r.kv_rows < 0))) c")
                .arg(cols, b.sql());
        const QString rows = groupsOver(book, source, QStringLiteral("true"),
                                        QStringLiteral("case when k.id is not null then k.kv_rows < 0 when r.id is not null"
                                                       " then r.kv_rows < 0 else true end"));
        const QString kinds = kindsOf(f.type).isEmpty() ? QString() : QStringLiteral(" and h.RowKind = any(:kinds::int[])");
        q.SQL.Add(QString::fromLatin1(HeadTotals).arg(rows, kinds));
        bindAll(q, b);
        return;
    }
    const QString lines = QLatin1String(book == Book::Posted ? "StockChange c" : "Del_StockChange c");
    q.SQL.Add(QStringLiteral("select count(*) as n, coalesce(sum(ys), 0) as ys, coalesce(sum(ss), 0) as ss,"
                             " coalesce(sum(yh_je), 0) as yh_je, coalesce(sum(qkje), 0) as qkje from (") +
              groupsOver(book, lines, b.sql()) + QStringLiteral(") x"));
    bindAll(q, b);
}

QStringList ShortRangeSettings(Book book, const Filter &f, TotalsFrom from)
{
    QStringList out{QStringLiteral("jit = off")};
    // Summed from the heads: the few thousand stock documents of a period find their
    // heads one by one through the heads' number index, where the planner would hash
    // every head of the book; their groups are gathered in memory.
    if (from == TotalsFrom::Best && headsServe(book, f))
        return out << QStringLiteral("enable_hashjoin = off") << QStringLiteral("enable_mergejoin = off")
                   << QStringLiteral("work_mem = '64MB'");
    if (f.from.daysTo(f.to) <= 62)
        out << QStringLiteral("enable_seqscan = off") << QStringLiteral("enable_hashjoin = off")
            << QStringLiteral("enable_mergejoin = off") << QStringLiteral("work_mem = '256MB'");
    return out;
}

Totals ReadTotals(Book book, const Filter &f, const QString &connectionName, TotalsFrom from)
{
    const QString conn = connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName;
    // The journal is written in date order, so a range of up to two months is read
    // fastest through the date index and its few thousand documents find their heads
    // one by one, which the planner, counting random reads and taking every group for
    // distinct, passes over for whole scans; the groups are gathered in memory; compiling
    // the one aggregate costs more than it saves. The settings hold for this statement.
    TMyADOQuery q(conn);
    PrepareTotals(q, book, f, from);
    ReportSql::OpenWithSettings(q, ShortRangeSettings(book, f, from));
    Totals t;
    t.count = q.FieldByName(QStringLiteral("n")).AsLargeInt();
    for (const char *field : {"ys", "ss", "yh_je", "qkje"})
        t.sums.insert(QLatin1String(field), q.FieldByName(QLatin1String(field)).AsCurrency());
    return t;
}
}
