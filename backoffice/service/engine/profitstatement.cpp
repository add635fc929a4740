#include "backoffice/service/engine/profitstatement.h"
#include "core/base/datetext.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include <QDate>
#include <QFile>
#include <QStringList>

namespace ProfitStatement {

namespace {
const char *const kLabels[LineCount] = {"收入类", "销售收入", "商品类收入", "报溢收入", "成本调价收入", "进货退货差价",
                                        "其它收入", "支出类", "销售成本", "商品类支出", "商品报损支出", "成本调价支出",
                                        "销售退货差价", "费用支出", "利润"};
const int kParents[LineCount] = {-1, 0, 0, 2, 2, 2, 0, -1, 7, 7, 9, 9, 9, 7, -1};

// The lines that read rows; the others add up their children.
enum Source { Sales = 1, Overflow = 3, CostDown = 4, ReturnGap = 5, Income = 6, SalesCost = 8, Loss = 10, CostUp = 11, Expense = 13 };

// The month condition on a date text column (its first 7 characters are the month):
// the first 10 characters from "yyyy-mm" up to the next month.
QString inMonth(const char *column)
{
    return QStringLiteral(" and left(%1, 10) >= :v0 and left(%1, 10) < :v1").arg(QLatin1String(column));
}

// The month's rows of one source as detail rows.
QString detailOf(int source)
{
    switch (source) {
    case Sales:
        return QStringLiteral("select id, Date_Time, '销售收入'::varchar as sm, Personnel_Name, coalesce(YS_je, 0) - coalesce(YH_je, 0) as je, bz"
                              " from PJ_CK where Dj_zt in (1, 2, 4)") + inMonth("Date_Time");
    case SalesCost:
        return QStringLiteral("select id, Date_Time, '销售成本', Personnel_Name, coalesce(XS_CB, 0), bz from PJ_CK where Dj_zt <> 3")
            + inMonth("Date_Time");
    case Overflow:
        return QStringLiteral("select id, Date_Time, '报溢收入', Personnel_Name, coalesce(sum(kv_LineAmount(Dj, Sl)), 0), ''"
                              " from StockChange where Zt = 10") + inMonth("Date_Time") + QStringLiteral(" group by id, Date_Time, Personnel_Name");
    case ReturnGap:
        return QStringLiteral("select id, Date_Time, '进货退货差价', Personnel_Name, coalesce(sum(round((Dj - Cb) * abs(Sl), 4)), 0), ''"
                              " from StockChange where Zt = 3") + inMonth("Date_Time") + QStringLiteral(" group by id, Date_Time, Personnel_Name");
    case Loss:
        return QStringLiteral("select id, Date_Time, '报损支出', Personnel_Name, coalesce(sum(kv_LineAmount(Dj, abs(Sl))), 0), ''"
                              " from StockChange where Zt = 9") + inMonth("Date_Time") + QStringLiteral(" group by id, Date_Time, Personnel_Name");
    case CostDown:
        return QStringLiteral("select '', Date_Time, '成本调价收入', '', coalesce(round((y_cb - H_CB) * SL, 4), 0), ''"
                              " from CB_Change where y_cb > H_CB") + inMonth("Date_Time");
    case CostUp:
        return QStringLiteral("select '', Date_Time, '成本调价支出', '', coalesce(round((H_CB - y_cb) * SL, 4), 0), ''"
                              " from CB_Change where y_cb < H_CB") + inMonth("Date_Time");
    case Income:
        return QStringLiteral("select '', rq, '其它收入', Personnel_Name, coalesce(je, 0), bz from Fy_Sr_jl where zt = 1") + inMonth("rq");
    case Expense:
        return QStringLiteral("select '', rq, '费用支出', Personnel_Name, coalesce(je, 0), bz from Fy_Sr_jl where zt = 0") + inMonth("rq");
    }
    return {};
}

// The sources whose rows make up a line's detail, in the line's order.
QList<int> sourcesOf(int line)
{
    switch (line) {
    case 0: return {Sales, Overflow, CostDown, ReturnGap, Income};
    case 2: return {Overflow, CostDown, ReturnGap};
    case 7: return {SalesCost, Loss, CostUp, Expense};
    case 9: return {Loss, CostUp};
    case 12:
    case 14: return {};
    default: return {line};
    }
}

QString nextMonth(const QString &month)
{
    const QDate d = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.addMonths(1).toString(QStringLiteral("yyyy-MM")) : month;
}
} // namespace

QString label(int line) { return line >= 0 && line < LineCount ? QString::fromUtf8(kLabels[line]) : QString(); }

int parent(int line) { return line >= 0 && line < LineCount ? kParents[line] : -1; }

int level(int line)
{
    int n = 0;
    for (int p = parent(line); p >= 0; p = parent(p)) ++n;
    return n;
}

void prepare(TMyADOQuery &q, const QString &month)
{
    const bool all = month.isEmpty();
    // the month as a range of the whole date text: the same rows as the first 10
    // characters' range, and what an index on the column itself walks
    auto cond = [all](const char *column) { return all ? QString() : inMonth(column); };
    auto range = [all](const char *column) {
        return all ? QString() : QStringLiteral(" and %1 >= :v0 and %1 < :v1").arg(QLatin1String(column));
    };
    // The sales heads' sums come from the kept day totals of every head (TakingsDaySum),
    // less the heads of the kinds a line leaves out (receipts, and kinds outside 1 to 4),
    // which an index of their own holds.
    const QString sql =
        QStringLiteral("select d.ys - o.ys as s1, d.cb - o.cb as s8, c.s3, r.s5, c.s10, b.s4, b.s11, f.s6, f.s13 from"
                       " (select coalesce(sum(ys - yh), 0) as ys, coalesce(sum(cb), 0) as cb from TakingsDaySum where true")
        + range("Day")
        + QStringLiteral(") d,"
                         " (select coalesce(sum(coalesce(YS_je, 0) - coalesce(YH_je, 0)), 0) as ys,"
                         "  coalesce(sum(XS_CB) filter (where Dj_zt is null or Dj_zt = 3), 0) as cb"
                         "  from PJ_CK where (Dj_zt is null or Dj_zt not in (1, 2, 4))")
        + range("Date_Time")
        + QStringLiteral(") o,"
                         " (select coalesce(sum(kv_LineAmount(Dj, Sl)) filter (where Zt = 10), 0) as s3,"
                         "  coalesce(sum(kv_LineAmount(Dj, abs(Sl))) filter (where Zt = 9), 0) as s10"
                         "  from StockChange where Zt in (9, 10)")
        + cond("Date_Time")
        + QStringLiteral(") c,"
                         " (select coalesce(sum(round((Dj - Cb) * abs(Sl), 4)), 0) as s5 from StockChange where Zt = 3")
        + range("Date_Time")
        + QStringLiteral(") r,"
                         " (select coalesce(sum(round((y_cb - H_CB) * SL, 4)) filter (where y_cb > H_CB), 0) as s4,"
                         "  coalesce(sum(round((H_CB - y_cb) * SL, 4)) filter (where y_cb < H_CB), 0) as s11 from CB_Change where true")
        + cond("Date_Time")
        + QStringLiteral(") b,"
                         " (select coalesce(sum(je) filter (where zt = 1), 0) as s6, coalesce(sum(je) filter (where zt = 0), 0) as s13"
                         "  from Fy_Sr_jl where zt in (0, 1)")
        + cond("rq") + QStringLiteral(") f");
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    if (!all) {
        q.setParam(QStringLiteral("v0"), month);
        q.setParam(QStringLiteral("v1"), nextMonth(month));
    }
}

Column compute(const QString &month, const QString &conn)
{
    TMyADOQuery q(conn);
    prepare(q, month);
    q.OpenQuery();
    Column c{};
    c[1] = q.Fields(0).AsCurrency();
    c[8] = q.Fields(1).AsCurrency();
    c[3] = q.Fields(2).AsCurrency();
    c[5] = q.Fields(3).AsCurrency();
    c[10] = q.Fields(4).AsCurrency();
    c[4] = q.Fields(5).AsCurrency();
    c[11] = q.Fields(6).AsCurrency();
    c[6] = q.Fields(7).AsCurrency();
    c[13] = q.Fields(8).AsCurrency();
    c[12] = Currency();
    // subtotals in the statement's order: the group (A), then the side (B)
    c[2] = c[3] + c[4] + c[5];
    c[0] = c[1] + c[2] + c[6];
    c[9] = c[10] + c[11] + c[12];
    c[7] = c[8] + c[9] + c[13];
    c[14] = c[0] - c[7];
    return c;
}

QString money(Currency v) { return QStringLiteral("￥") + v.format(2); }

QString lineText(int line, Currency cumulative, Currency month)
{
    return label(line) + u';' + money(cumulative) + u';' + money(month);
}

QString exportText(const Column &cumulative, const Column &month)
{
    QString out;
    for (int i = 0; i < LineCount; ++i)
        out += QString(level(i), u'\t') + lineText(i, cumulative[i], month[i]) + QStringLiteral("\r\n");
    return out;
}

QString exportFileName(const QString &chosen)
{
    return chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".xls");
}

bool writeExport(const QString &fileName, const Column &cumulative, const Column &month, QString *error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray body = QByteArray("\xEF\xBB\xBF") + exportText(cumulative, month).toUtf8();
    if (f.write(body) != body.size() || !f.flush()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool hasDetail(int line) { return !sourcesOf(line).isEmpty(); }

void openDetail(TMyADOQuery &q, int line, const QString &month)
{
    QStringList parts;
    for (int s : sourcesOf(line)) parts << QStringLiteral("(") + detailOf(s) + u')';
    if (parts.isEmpty()) {
        DMx::OpenSQL(q, QStringLiteral("select ''::varchar as id, ''::varchar as Date_Time, ''::varchar as sm,"
                                       " ''::varchar as Personnel_Name, 0::numeric as je, ''::varchar as bz where false"));
        return;
    }
    DMx::OpenSQL(q, QStringLiteral("select id, Date_Time, sm, Personnel_Name, je, bz from (") + parts.join(QStringLiteral(" union all "))
                        + QStringLiteral(") t(id, Date_Time, sm, Personnel_Name, je, bz)"),
                 {month, nextMonth(month)});
}
}
