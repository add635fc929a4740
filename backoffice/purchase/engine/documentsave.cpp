#include "backoffice/purchase/engine/documentsave.h"
#include "core/base/codes.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/numbering.h"

namespace PurchaseSave {

QString SaveRK(const Posting::Document &d, const QString &conn) { return Posting::postPurchase(d, conn); }

QString SaveTH(const Posting::Document &d, const QString &conn) { return Posting::postPurchaseReturn(d, conn); }

QString Renumber(const QString &number, const QDate &date, bool receipt, const QString &operatorName,
                 const QString &operatorCode, const QString &conn)
{
    const QString prefix = (receipt ? Codes::Prefix::PurchaseReceipt : Codes::Prefix::PurchaseReturn).toString();
    const int kind = receipt ? Codes::StockKind::Purchase : Codes::StockKind::PurchaseReturn;
    TRmoHelper h(conn);
    h.BeginTrans();
    try {
        const QString next = Numbering::ClaimSheetNumber(
            Numbering::NextSequenceNumber(prefix, kind, date, operatorName, operatorCode, conn), conn);
        TMyADOQuery move(conn);
        move.SQL.Add(QStringLiteral("update T_Table set id=:v0 where id=:v1"));
        move.setParams(next, number);
        move.ExecQuery();
        h.CommitTrans();
        return next;
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
}
}
