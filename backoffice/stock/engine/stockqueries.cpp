#include "backoffice/stock/engine/stockqueries.h"
#include "core/db/myadoquery.h"

namespace StockQueries {
namespace {
// The shared conditions; warehouse and handler only when chosen (as parameters).
void prepare(TMyADOQuery &q, const QString &select, const QString &kinds, const QString &group, const Filter &f)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(select);
    q.SQL.Add(QStringLiteral("from StockChange where Zt in (%1) and left(Date_Time,10) between :v0 and :v1"
                             " and (Chain_ID = cast(:v2 as varchar) or (Chain_ID is null and cast(:v2 as varchar) = ''))").arg(kinds));
    if (!f.warehouse.isEmpty()) q.SQL.Add(QStringLiteral("and W_Name = :v3"));
    if (!f.handler.isEmpty()) q.SQL.Add(QStringLiteral("and Personnel_Name = :v4"));
    q.SQL.Add(QStringLiteral("group by ") + group);
    q.SQL.Add(QStringLiteral("order by Date_Time, id, min(Auto_ID)"));
    q.setParam(QStringLiteral("v0"), f.from.toString(QStringLiteral("yyyy-MM-dd")));
    q.setParam(QStringLiteral("v1"), f.to.toString(QStringLiteral("yyyy-MM-dd")));
    q.setParam(QStringLiteral("v2"), f.chainId.isNull() ? QStringLiteral("") : f.chainId); // the back office: an empty branch
    if (!f.warehouse.isEmpty()) q.setParam(QStringLiteral("v3"), f.warehouse);
    if (!f.handler.isEmpty()) q.setParam(QStringLiteral("v4"), f.handler);
}
} // namespace

void Transfers(TMyADOQuery &q, const Filter &f)
{
    prepare(q,
            QStringLiteral("select id, Date_Time, ztsm, W_Name, Personnel_Name, sum(abs(sl)) as zsl,"
                           " sum(abs(sl) * dj) as zje, InvoiceNO"),
            QStringLiteral("7, 8"), QStringLiteral("id, ztsm, Date_Time, W_Name, Personnel_Name, InvoiceNO"), f);
}

void LossesAndOverflows(TMyADOQuery &q, const Filter &f)
{
    const QString kinds = f.kind == 9 || f.kind == 10 ? QString::number(f.kind) : QStringLiteral("9, 10");
    prepare(q,
            QStringLiteral("select id, zt, Date_Time, ztsm, W_Name, Personnel_Name, sum(abs(sl)) as zsl,"
                           " sum(abs(sl) * dj) as zje"),
            kinds, QStringLiteral("id, zt, ztsm, Date_Time, W_Name, Personnel_Name"), f);
}
}
