#include "backoffice/purchase/engine/documentsave.h"
#include "backoffice/documents/engine/docnumbers.h"
#include "core/base/codes.h"
#include "core/db/keptstatements.h"

namespace PurchaseSave {

// Both reads run on every save of their form: kept prepared.
QList<PriceAlert> PriceAlerts(const QString &number, Currency rate, const QString &conn)
{
    TMyADOQuery &q = DMx::OpenKept(QStringLiteral("select P_Name, Lately_PurchasePrice, dj from p_PurchasePrice(:v0, :v1)"),
                                   {number, rate.toSqlText()}, conn);
    QList<PriceAlert> out;
    for (; !q.Eof(); q.Next()) out << PriceAlert{q.Fields(0).AsString(), q.Fields(1).AsCurrency(), q.Fields(2).AsCurrency()};
    return out;
}

QList<Shortage> Shortages(const QString &number, const QString &warehouse, const QString &conn)
{
    TMyADOQuery &q = DMx::OpenKept(QStringLiteral("select P_ID, Part_SL, tsl from p_S_StockSL(:v0, :v1)"), {number, warehouse}, conn);
    QList<Shortage> out;
    for (; !q.Eof(); q.Next()) out << Shortage{q.Fields(0).AsString(), q.Fields(1).AsCurrency(), q.Fields(2).AsCurrency()};
    return out;
}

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
