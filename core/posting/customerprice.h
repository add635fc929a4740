#pragma once
// The customer's last sale price of a goods item ("最近售价") in the unit a line is in.
// khxsje keeps the undiscounted price of the customer's last sale line in that line's
// own unit, with the unit beside it (T_P_Unit); a price asked for the other unit of the
// same goods is converted through Unit_Connec. Every form that proposes or lists the
// last price (sale, sales return, order, exchange and their goods picker) asks here.
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QString>

namespace CustomerPrice {
// The price of one unit converted to the other unit of the same goods: from the main
// to the auxiliary unit × `unitConnec`, back ÷ `unitConnec` rounded to four decimals
// (0 when the factor is 0); unchanged within one unit.
Currency convert(Currency price, bool fromAux, bool toAux, int unitConnec);
// The customer's last price of the goods in `unit` (empty: the main unit); 0 when the
// customer never bought it. A price stored without its unit counts as a main-unit price.
Currency last(const QString &customer, const QString &goods, const QString &unit = {},
              const QString &connectionName = DbConnection::mainConnectionName());
}
