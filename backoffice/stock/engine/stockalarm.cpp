#include "backoffice/stock/engine/stockalarm.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace StockAlarm {
namespace {
// One list of the alarm: goods of `test` over the per-goods totals t.
QString part(const QString &lx, const QString &test, bool filtered)
{
    QString s = QStringLiteral("select p.P_ID as p_id, p.P_Name as p_name, p.P_Unit, p.P_Type, t.sl, p.P_StockUp,"
                               " p.P_StockDown, cast('%1' as varchar) as lx, p.Lately_PurchasePrice, p.P_Tm as P_TM"
                               " from t join PartBasic p on p.P_ID = t.P_ID where %2")
                    .arg(lx, test);
    if (filtered) s += QStringLiteral(" and (p.P_ID ilike :v0 or p.P_Name ilike :v0 or p.P_NameShort ilike :v0)");
    return s;
}

// The stock is summed per goods once, for both lists.
QString listSql(Kind kind, bool filtered)
{
    const QString totals = QStringLiteral(
        "with t as materialized (select P_ID, sum(coalesce(Part_SL, 0)) as sl from Stock group by P_ID) ");
    const QString upper = part(UpperText, QStringLiteral("coalesce(p.P_StockUp, 0) <> 0 and t.sl > p.P_StockUp"), filtered);
    const QString lower = part(LowerText, QStringLiteral("coalesce(p.P_StockDown, 0) <> 0 and t.sl < p.P_StockDown"), filtered);
    if (kind == Upper) return totals + upper + QStringLiteral(" order by 1");
    if (kind == Lower) return totals + lower + QStringLiteral(" order by 1");
    return totals + QStringLiteral("select * from ((") + upper + QStringLiteral(" order by 1) union all (") + lower +
           QStringLiteral(" order by 1)) a");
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

void SetLimit(const QString &goods, bool upper, int limit)
{
    DMx::ExeSQL(upper ? QStringLiteral("update PartBasic set P_StockUp = :v1 where P_ID = :v0")
                      : QStringLiteral("update PartBasic set P_StockDown = :v1 where P_ID = :v0"),
                {goods, limit});
}

Generated Generate(Kind kind, const QString &text, const QString &operatorName, const QString &chainId,
                   const QDateTime &now)
{
    const bool filtered = !text.trimmed().isEmpty();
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
        // one line per listed row, in list order: the upper alarms go back, the others are bought
        TMyADOQuery w;
        w.SQL.Add(QStringLiteral(
            "with a as (select a.*, row_number() over () as n from (") + listSql(kind, filtered) + QStringLiteral(") a),"
            " ins as (insert into TempSheet (id, P_ID, sl, dj, dzl, W_Name, Provide_id, Provide_Name, zt, Date_Time, InvoiceNO,"
            "  bz, SaveZT, Personnel_Name, T_P_Unit, T_P_Tm, U_Name, Chain_ID)"
            " select case when a.lx = :v1 then :v2 else :v3 end, a.p_id,"
            "  case when a.lx = :v1 then a.sl - a.P_StockUp else a.P_StockDown - a.sl end,"
            "  coalesce(a.Lately_PurchasePrice, 0), 1, '', '', '', case when a.lx = :v1 then 3 else 2 end, :v4, '', '', 0, '',"
            "  p.P_Unit, p.P_Tm, :v5, :v6"
            " from a join PartBasic p on p.P_ID = a.p_id order by a.n returning zt)"
            " select count(*) filter (where zt = 2), count(*) filter (where zt = 3) from ins"));
        if (filtered) w.setParam(QStringLiteral("v0"), DMx::ContainsPattern(text.trimmed()));
        w.setParam(QStringLiteral("v1"), UpperText);
        w.setParam(QStringLiteral("v2"), g.giveBack);
        w.setParam(QStringLiteral("v3"), g.receipt);
        w.setParam(QStringLiteral("v4"), now.toString(QStringLiteral("yyyy-MM-dd")));
        w.setParam(QStringLiteral("v5"), operatorName);
        w.setParam(QStringLiteral("v6"), chainId.isNull() ? QStringLiteral("") : chainId);
        w.OpenQuery();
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
