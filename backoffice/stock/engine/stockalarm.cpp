#include "backoffice/stock/engine/stockalarm.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace StockAlarm {
namespace {
// The per-goods totals of every warehouse's stock, kept by the postings (goods
// without a Stock row are not in them).
const QString TotalsSql = QStringLiteral("select P_ID, sum(sl) as sl from StockGoodsSum group by P_ID having sum(n) > 0");
const QString Totals = QStringLiteral("with t as materialized (") + TotalsSql + QStringLiteral(") ");
// The same for the goods item p alone, found through the summary's key.
const QString GoodsTotal = QStringLiteral(
    "cross join lateral (select sum(g.sl) as sl from StockGoodsSum g where g.P_ID = p.P_ID having sum(g.n) > 0) t");

QString upperTest() { return QStringLiteral("coalesce(p.P_StockUp, 0) <> 0 and t.sl > p.P_StockUp"); }
QString lowerTest() { return QStringLiteral("coalesce(p.P_StockDown, 0) <> 0 and t.sl < p.P_StockDown"); }
QString textTest(bool filtered)
{
    return filtered ? QStringLiteral(" and (p.P_ID ilike :v0 or p.P_Name ilike :v0 or p.P_NameShort ilike :v0)") : QString();
}

// One list of the alarm: goods of `test` over the totals t of `from`.
QString part(const QString &lx, const QString &test, bool filtered, const QString &from, const QString &extra = {})
{
    return QStringLiteral("select p.P_ID as p_id, p.P_Name as p_name, p.P_Unit, p.P_Type, t.sl, p.P_StockUp,"
                          " p.P_StockDown, cast('%1' as varchar) as lx, p.Lately_PurchasePrice, p.P_Tm as P_TM%2"
                          " from %3 where %4")
               .arg(lx, extra, from, test) +
           textTest(filtered);
}

// The totals are read once, for both lists.
QString listSql(Kind kind, bool filtered)
{
    const QString from = QStringLiteral("t join PartBasic p on p.P_ID = t.P_ID");
    const QString upper = part(UpperText, upperTest(), filtered, from);
    const QString lower = part(LowerText, lowerTest(), filtered, from);
    if (kind == Upper) return Totals + upper + QStringLiteral(" order by 1");
    if (kind == Lower) return Totals + lower + QStringLiteral(" order by 1");
    return Totals + QStringLiteral("select * from ((") + upper + QStringLiteral(" order by 1) union all (") + lower +
           QStringLiteral(" order by 1)) a");
}

// A page of one list in goods order after goods `afterParam`, at most `limit` rows:
// the goods are walked in code order and each one's total read from the summary, so
// a page ends as soon as it is full. The paging key is "1" (upper) or "2" (lower)
// followed by the code.
QString pageSql(bool upper, bool filtered, const QString &afterParam, const QString &limit)
{
    const QString key = QStringLiteral(", cast('%1' || p.P_ID as varchar) as kv_key").arg(upper ? QStringLiteral("1") : QStringLiteral("2"));
    return part(upper ? UpperText : LowerText, upper ? upperTest() : lowerTest(), filtered,
                QStringLiteral("PartBasic p ") + GoodsTotal, key) +
           QStringLiteral(" and p.P_ID > %1 order by p.P_ID limit %2").arg(afterParam, limit);
}
} // namespace

void Prepare(TMyADOQuery &q, Kind kind, const QString &text)
{
    const bool filtered = !text.trimmed().isEmpty();
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(listSql(kind, filtered));
    if (filtered) q.setParam(QStringLiteral("v0"), DMx::ContainsPattern(text.trimmed()));
}

void OpenPage(TMyADOQuery &q, Kind kind, const QString &text, const QVariant &after, int limit)
{
    const bool filtered = !text.trimmed().isEmpty();
    const QString key = after.isNull() ? QStringLiteral("") : after.toString();
    // past the upper alarms only the lower ones are left
    const bool upper = kind != Lower && !key.startsWith(u'2');
    const bool lower = kind != Upper;
    const QString from = key.isEmpty() ? QStringLiteral("") : key.mid(1);
    q.CloseQuery();
    q.SQL.Clear();
    if (upper && lower) {
        // the lower alarms fill what the upper ones leave of the page
        q.SQL.Add(QStringLiteral("with u as materialized (") + pageSql(true, filtered, QStringLiteral(":v1"), QStringLiteral(":v2")) +
                  QStringLiteral("), l as (") +
                  pageSql(false, filtered, QStringLiteral("''"), QStringLiteral(":v2 - (select count(*) from u)")) +
                  QStringLiteral(") select * from u union all select * from l order by kv_key"));
    } else {
        q.SQL.Add(pageSql(upper, filtered, QStringLiteral(":v1"), QStringLiteral(":v2")));
    }
    if (filtered) q.setParam(QStringLiteral("v0"), DMx::ContainsPattern(text.trimmed()));
    q.setParam(QStringLiteral("v1"), from);
    q.setParam(QStringLiteral("v2"), limit);
    q.OpenQuery();
}

void PrepareCount(TMyADOQuery &q, Kind kind, const QString &text)
{
    const bool filtered = !text.trimmed().isEmpty();
    QStringList counts;
    if (kind != Lower) counts << QStringLiteral("count(*) filter (where %1)").arg(upperTest());
    if (kind != Upper) counts << QStringLiteral("count(*) filter (where %1)").arg(lowerTest());
    q.CloseQuery();
    q.SQL.Clear();
    // the totals are read once here, so they are not kept aside first
    q.SQL.Add(QStringLiteral("select ") + counts.join(QStringLiteral(" + ")) + QStringLiteral(" as n from (") + TotalsSql +
              QStringLiteral(") t join PartBasic p on p.P_ID = t.P_ID where true") + textTest(filtered));
    if (filtered) q.setParam(QStringLiteral("v0"), DMx::ContainsPattern(text.trimmed()));
}

qint64 Count(Kind kind, const QString &text, const QString &connection)
{
    TMyADOQuery q = connection.isEmpty() ? TMyADOQuery() : TMyADOQuery(connection);
    PrepareCount(q, kind, text);
    q.OpenQuery();
    return q.Fields(0).AsLargeInt();
}

void SetLimit(const QString &goods, bool upper, int limit)
{
    DMx::ExeSQL(upper ? QStringLiteral("update PartBasic set P_StockUp = :v1 where P_ID = :v0")
                      : QStringLiteral("update PartBasic set P_StockDown = :v1 where P_ID = :v0"),
                {goods, limit});
}

Generated Generate(const QList<Alarm> &rows, const QString &operatorName, const QString &chainId, const QDateTime &now)
{
    // the rows travel as one parameter, in their order
    QJsonArray lines;
    int n = 0;
    for (const Alarm &a : rows) {
        const Currency quantity = a.upper ? a.stock - a.up : a.down - a.stock;
        lines.append(QJsonObject{{QStringLiteral("n"), ++n},
                                 {QStringLiteral("p_id"), a.goods},
                                 {QStringLiteral("zt"), a.upper ? 3 : 2},
                                 {QStringLiteral("sl"), quantity.toSqlText()},
                                 {QStringLiteral("dj"), a.price.toSqlText()}});
    }
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    TRmoHelper h(DbConnection::mainConnectionName());
    h.BeginTrans();
    try {
        Generated g;
        TMyADOQuery n;
        DMx::OpenSQL(n, QStringLiteral("select p_AlarmHeldNumber('RK', 2, cast(:v0 as timestamp)),"
                                       " p_AlarmHeldNumber('CT', 3, cast(:v0 as timestamp))"),
                     {stamp});
        g.receipt = n.Fields(0).AsString();
        g.giveBack = n.Fields(1).AsString();
        // one line per row given, in their order: the upper alarms go back, the others are bought
        TMyADOQuery w;
        DMx::OpenSQL(w, QStringLiteral(
            "with ins as (insert into TempSheet (id, P_ID, sl, dj, dzl, W_Name, Provide_id, Provide_Name, zt, Date_Time, InvoiceNO,"
            "  bz, SaveZT, Personnel_Name, T_P_Unit, T_P_Tm, U_Name, Chain_ID)"
            " select case when r.zt = 3 then :v1 else :v2 end, r.p_id, r.sl, r.dj, 1, '', '', '', r.zt, :v3, '', '', 0, '',"
            "  p.P_Unit, p.P_Tm, :v4, :v5"
            " from json_to_recordset(cast(:v0 as json)) as r(n int, p_id varchar, zt int, sl numeric, dj numeric)"
            " join PartBasic p on p.P_ID = r.p_id order by r.n returning zt)"
            " select count(*) filter (where zt = 2), count(*) filter (where zt = 3) from ins"),
            {QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact)), g.giveBack, g.receipt,
             now.toString(QStringLiteral("yyyy-MM-dd")), operatorName, chainId.isNull() ? QStringLiteral("") : chainId});
        g.receiptLines = w.Fields(0).AsInteger();
        g.giveBackLines = w.Fields(1).AsInteger();
        h.CommitTrans();
        return g;
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
}
}
