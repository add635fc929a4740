#include "core/posting/customerprice.h"
#include "core/db/myadoquery.h"

namespace CustomerPrice {

Currency convert(Currency price, bool fromAux, bool toAux, int unitConnec)
{
    if (fromAux == toAux) return price;
    if (toAux) return price * int64_t(unitConnec);
    if (unitConnec == 0) return {};
    return price / Currency(unitConnec);
}

Currency last(const QString &customer, const QString &goods, const QString &unit, const QString &connectionName)
{
    if (customer.isEmpty()) return {};
    TMyADOQuery q(connectionName);
    q.SQL.Add(QStringLiteral("select k.je, coalesce(k.T_P_Unit, ''), coalesce(p.P_Unit, ''), coalesce(p.P_A_Unit, ''),"
                             " coalesce(p.Unit_Connec, 0) from khxsje k left join PartBasic p on p.P_ID = k.P_id"
                             " where k.C_id = :v0 and k.P_id = :v1 limit 1"));
    q.setParams(customer, goods);
    q.OpenQuery();
    if (q.IsEmpty()) return {};
    const QString stored = q.Fields(1).AsString(), mainUnit = q.Fields(2).AsString(), auxUnit = q.Fields(3).AsString();
    const bool fromAux = !stored.isEmpty() && stored != mainUnit && stored == auxUnit;
    const bool toAux = !unit.isEmpty() && unit != mainUnit;
    return convert(q.Fields(0).AsCurrency(), fromAux, toAux, q.Fields(4).AsInteger());
}
}
