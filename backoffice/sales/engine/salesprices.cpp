#include "backoffice/sales/engine/salesprices.h"
#include "core/lines/docline.h"
#include "core/base/codes.h"
#include "core/db/myadoquery.h"
#include "core/posting/customerprice.h"

namespace SalesPrices {

Currency levelPrice(const QString &goods, int level, const QString &customerId, const QString &conn)
{
    if (level == Codes::CustomerPrice::LastPrice)
        return CustomerPrice::last(customerId, goods, {}, conn);
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select P_RetailPrice, P_TradePrice1, P_TradePrice2, P_TradePrice3 from PartBasic where P_ID=:v0"));
    q.setParam(0, goods);
    q.OpenQuery();
    if (q.Eof()) return {};
    DocLines::GoodsPrices p;
    p.retail = q.Fields(0).AsCurrency();
    p.trade1 = q.Fields(1).AsCurrency();
    p.trade2 = q.Fields(2).AsCurrency();
    p.trade3 = q.Fields(3).AsCurrency();
    return DocLines::defaultPrice(DocLines::Side::Sales, p, level);
}

ScanLine scanLine(const WorkTables::BarcodeHit &hit, const QString &customerId, Currency customerRate,
                  const QString &conn)
{
    ScanLine l;
    l.dzl = customerRate;
    if (hit.auxScanned) {
        l.dj = hit.retail * Currency(hit.unitConnec);
        l.unit = hit.auxUnit;
        l.barcode = hit.auxBarcode;
        return l;
    }
    const Currency last = CustomerPrice::last(customerId, hit.goods, hit.mainUnit, conn);
    l.dj = last.isZero() ? hit.retail : last;
    l.unit = hit.mainUnit;
    l.barcode = hit.mainBarcode;
    return l;
}

Currency auxUnitPrice(Currency auxTradePrice, int unitConnec, Currency retailPrice)
{
    return auxTradePrice.isZero() ? retailPrice * Currency(unitConnec) : auxTradePrice;
}
}
