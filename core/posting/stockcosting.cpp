#include "core/posting/stockcosting.h"
#include "core/db/myadoquery.h"

namespace StockCosting {

Currency UpdataStock(const QString &goods, const QString &warehouse, Currency quantity, int unitFactor,
                     const QString &connectionName, const QString &documentNumber)
{
    Q_UNUSED(unitFactor); // layers are costed by their own unit
    if (quantity <= Currency()) return {};
    TMyADOQuery q(connectionName);
    q.SQL.Add(QStringLiteral("select p_FifoConsume(:v0, :v1, cast(:v2 as numeric), false, cast(nullif(:v3, '') as varchar))"));
    q.setParams(goods, warehouse, quantity, documentNumber);
    q.OpenQuery();
    return q.Fields(0).AsCurrency();
}

void UpateStockChange(const QString &documentNumber, const QString &connectionName)
{
    TMyADOQuery q(connectionName);
    q.SQL.Add(QStringLiteral("select p_FifoRestore(:v0)"));
    q.setParam(0, documentNumber);
    q.OpenQuery();
}

Currency Getdqje(const QString &account, Currency extra, const QString &connectionName)
{
    TMyADOQuery q(connectionName);
    q.SQL.Add(QStringLiteral("select je from p_Getdqje(:v0)"));
    q.setParam(0, account);
    q.OpenQuery();
    return q.Fields(0).AsCurrency() + extra;
}

Currency Get_khxsje(const QString &customer, const QString &goods, const QString &connectionName)
{
    TMyADOQuery q(connectionName);
    q.SQL.Add(QStringLiteral("select je from khxsje where C_id=:v0 and P_id=:v1 limit 1"));
    q.setParams(customer, goods);
    q.OpenQuery();
    return q.IsEmpty() ? Currency() : q.Fields(0).AsCurrency();
}

Currency LineCommission(int kind, Currency rate, Currency amount, Currency baseQuantity, Currency lineCost)
{
    switch (kind) {
    case 1: return rate * baseQuantity;
    case 2: return amount * rate / Currency(100);
    case 3: return (amount - lineCost) * rate / Currency(100);
    default: return {};
    }
}

Currency LineUnitCost(Currency lineCost, Currency quantity) { return quantity.isZero() ? Currency() : lineCost / quantity; }
}
