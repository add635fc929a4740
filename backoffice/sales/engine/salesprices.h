#pragma once
// The prices a new sales line starts with, without widgets. The sale, return, order
// and exchange forms and their goods picker share them.
//
// Price levels of a customer (CustomerBasic.mrsj): 0 retail, 1 to 3 wholesale 1 to 3,
// 4 the customer's last sale price of the goods (CustomerPrice::last, converted to the
// unit asked for; 0 when the customer never bought it).
#include "backoffice/documents/engine/worktables.h"
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QString>

namespace SalesPrices {

// The price the goods picker proposes for the customer's price level (main unit).
Currency levelPrice(const QString &goods, int level, const QString &customerId,
                    const QString &conn = DbConnection::mainConnectionName());

// The line a scanned barcode adds (quantity 1, the customer's discount rate).
struct ScanLine {
    Currency dj;
    Currency dzl = 1;
    QString unit;      // T_P_Unit
    QString barcode;   // T_P_Tm
};
// Main barcode: the customer's last sale price (per main unit) when it is not 0, else the retail price,
// in the main unit. Auxiliary barcode: Unit_Connec × the retail price, in the auxiliary
// unit. The rate is `customerRate` (the customer's xszk; 1 without a customer).
ScanLine scanLine(const WorkTables::BarcodeHit &hit, const QString &customerId, Currency customerRate,
                  const QString &conn = DbConnection::mainConnectionName());

// The auxiliary unit's price offered when a line changes to that unit: the goods'
// auxiliary wholesale price P_A_TradePrice, else Unit_Connec × the retail price.
Currency auxUnitPrice(Currency auxTradePrice, int unitConnec, Currency retailPrice);
}
