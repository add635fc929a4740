#include "backoffice/purchase/engine/documentsave.h"
#include "backoffice/documents/engine/docnumbers.h"
#include "core/base/codes.h"

namespace PurchaseSave {

QString SaveRK(const Posting::Document &d, const QString &conn) { return Posting::postPurchase(d, conn); }

QString SaveTH(const Posting::Document &d, const QString &conn) { return Posting::postPurchaseReturn(d, conn); }

QString Renumber(const QString &number, const QDate &date, bool receipt, const QString &operatorName,
                 const QString &operatorCode, const QString &conn)
{
    const DocNumbers::Kind k{(receipt ? Codes::Prefix::PurchaseReceipt : Codes::Prefix::PurchaseReturn).toString(),
                             receipt ? Codes::StockKind::Purchase : Codes::StockKind::PurchaseReturn};
    return DocNumbers::renumber(number, k, date, operatorName, operatorCode, DocNumbers::shownNumbers(), conn);
}
}
