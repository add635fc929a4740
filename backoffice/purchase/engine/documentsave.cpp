#include "backoffice/purchase/engine/documentsave.h"
#include "backoffice/documents/engine/docnumbers.h"
#include "core/base/codes.h"
#include "core/db/keptstatements.h"

namespace PurchaseSave {

namespace {
template <typename Rows> QList<PriceAlert> alerts(Rows &q)
{
    QList<PriceAlert> out;
    for (; !q.Eof(); q.Next()) out << PriceAlert{q.Fields(0).AsString(), q.Fields(1).AsCurrency(), q.Fields(2).AsCurrency()};
    return out;
}

template <typename Rows> QList<Shortage> shortages(Rows &q)
{
    QList<Shortage> out;
    for (; !q.Eof(); q.Next()) out << Shortage{q.Fields(0).AsString(), q.Fields(1).AsCurrency(), q.Fields(2).AsCurrency()};
    return out;
}
} // namespace

DMx::KeptRead PriceAlertsRead(const QString &number, Currency rate)
{
    return {QStringLiteral("select P_Name, Lately_PurchasePrice, dj from p_PurchasePrice(:v0, :v1)"), {number, rate.toSqlText()}};
}

// Both reads run on every save of their form: kept prepared.
QList<PriceAlert> PriceAlerts(const QString &number, Currency rate, const QString &conn)
{
    const DMx::KeptRead r = PriceAlertsRead(number, rate);
    return alerts(DMx::OpenKept(r.sql, r.params, conn));
}

QList<PriceAlert> PriceAlerts(DMx::KeptRows rows) { return alerts(rows); }

DMx::KeptRead ShortagesRead(const QString &number, const QString &warehouse)
{
    return {QStringLiteral("select P_ID, Part_SL, tsl from p_S_StockSL(:v0, :v1)"), {number, warehouse}};
}

QList<Shortage> Shortages(const QString &number, const QString &warehouse, const QString &conn)
{
    const DMx::KeptRead r = ShortagesRead(number, warehouse);
    return shortages(DMx::OpenKept(r.sql, r.params, conn));
}

QList<Shortage> Shortages(DMx::KeptRows rows) { return shortages(rows); }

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
