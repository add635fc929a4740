#pragma once
// First-in first-out costing and the balance readers shared by the document forms.
// Each call is one round trip to a database function and runs inside the caller's
// transaction on the given connection.
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QString>

namespace StockCosting {
// Consumes `quantity` base units of the goods' open layers in the warehouse, oldest
// first, and returns their cost (4 decimals). Each layer is costed by its own unit, so
// `unitFactor` (the line's factor when it is in the auxiliary unit) does not change
// the result. The layers stay locked until the transaction ends. A quantity of 0 or
// below, or no open layer, costs 0 and changes nothing. With `documentNumber` the
// layers taken are recorded for that document, so undoing it gives back exactly those.
Currency UpdataStock(const QString &goods, const QString &warehouse, Currency quantity, int unitFactor = 0,
                     const QString &connectionName = DbConnection::mainConnectionName(),
                     const QString &documentNumber = {});
// Gives the base quantities of the first-in first-out lines of a reversed document
// back to the layers of the same goods and warehouse, never above what a layer came
// in with. The layers a document's consumption was recorded for get exactly what it
// took back.
void UpateStockChange(const QString &documentNumber, const QString &connectionName = DbConnection::mainConnectionName());
// Balance of a settlement account plus `extra`; 0 plus `extra` for an unknown account.
Currency Getdqje(const QString &account, Currency extra = {},
                 const QString &connectionName = DbConnection::mainConnectionName());
// The commission of a sales line by the goods' commission kind (Codes::CommissionMode),
// as the database's kv_LineCommission computes it for the server's postings: 1 the
// rate per base unit sold, 2 a percentage of the line amount, 3 a percentage of the
// line's gross profit (its amount less its exact cost); other kinds 0. Unsigned.
Currency LineCommission(int kind, Currency rate, Currency amount, Currency baseQuantity, Currency lineCost);
// A line's unit cost per unit of the line: its exact cost ÷ its quantity, rounded once
// (0 for a quantity of 0), as kv_LineCb.
Currency LineUnitCost(Currency lineCost, Currency quantity);
// The last price of the goods sold to the customer, 0 when there is none.
Currency Get_khxsje(const QString &customer, const QString &goods,
                    const QString &connectionName = DbConnection::mainConnectionName());
}
