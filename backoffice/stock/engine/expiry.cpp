#include "backoffice/stock/engine/expiry.h"
#include "core/db/myadoquery.h"

namespace Expiry {

void Prepare(TMyADOQuery &q, const Filter &f)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select s.id, s.Zt, s.Date_Time, s.W_Name, s.P_ID, p.P_Name, s.Unit_SL, s.Useful_Life"
                             " from StockChange s left join PartBasic p on p.P_ID = s.P_ID"
                             " where coalesce(s.Useful_Life, '') <> '' and s.Layer_Spent is not true and s.T_SL > 0"));
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    if (f.expired) {
        q.SQL.Add(QStringLiteral("and left(s.Useful_Life, 10) <= :v0"));
        q.setParam(QStringLiteral("v0"), f.today.toString(fmt));
    } else {
        q.SQL.Add(QStringLiteral("and left(s.Useful_Life, 10) > :v0 and left(s.Useful_Life, 10) <= :v1"));
        q.setParam(QStringLiteral("v0"), f.today.toString(fmt));
        q.setParam(QStringLiteral("v1"), f.today.addDays(f.days).toString(fmt));
    }
    if (!f.warehouse.isEmpty()) {
        q.SQL.Add(QStringLiteral("and s.W_Name = :v2"));
        q.setParam(QStringLiteral("v2"), f.warehouse);
    }
    if (f.byBranch) {
        q.SQL.Add(QStringLiteral("and coalesce(s.Chain_ID, '') = :v3"));
        q.setParam(QStringLiteral("v3"), f.chainId.isNull() ? QStringLiteral("") : f.chainId);
    }
    q.SQL.Add(QStringLiteral("order by s.Date_Time, s.id, s.Auto_ID"));
}
}
