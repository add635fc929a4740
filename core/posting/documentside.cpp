#include "core/posting/documentside.h"
#include "core/base/codes.h"
#include <QStringList>

QString DocumentSide::openKindTest(const QString &a) const
{
    QStringList kinds;
    for (int k : openKinds) kinds << QString::number(k);
    return a + headKindColumn + QStringLiteral(" in (") + kinds.join(u',') + u')';
}

QString DocumentSide::debtExpr(const QString &a) const
{
    return a + dueColumn + u'-' + a + paidColumn + u'-' + a + discountColumn + u'-' + a + prepayColumn;
}

namespace DocumentSides {
using namespace Codes;

const DocumentSide &purchase()
{
    static const DocumentSide s = [] {
    DocumentSide s{DocumentSide::Kind::Purchase,
                                QStringLiteral("PJ_RK"), QStringLiteral("Dj_zt"),
                                QStringLiteral("Provide_id"), QStringLiteral("Provide_Name"),
                                QStringLiteral("YF_je"), QStringLiteral("SF_je"), QStringLiteral("YH_je"),
                                QStringLiteral("p_SaveRK"),
                                QStringLiteral("ProvideBasic"), QStringLiteral("Provide_id"), QStringLiteral("Provide_Name"),
                                QStringLiteral("Provide_Money"),
                                QStringLiteral("GhsFk"), Codes::RkKind::Payment, Codes::Prefix::Payment};
    s.openKinds = {Codes::RkKind::Receipt};
    s.prepayColumn = QStringLiteral("yfk_je");
    s.accountMoneyColumn = QStringLiteral("SF");
    s.restRowForDiscount = true;
    s.partnerLinkmanColumn = QStringLiteral("Provide_Linkman");
    s.partnerTelColumn = QStringLiteral("Provide_Tel");
    s.partnerShortColumn = QStringLiteral("Provide_NameShort");
    s.partnerStopColumn = QStringLiteral("Provide_Stop");
    s.openingColumn = QStringLiteral("Provide_Qcje");
    s.stockKinds = {StockKind::Purchase, StockKind::PurchaseReturn};
    s.heldKinds = {HeldKind::PurchaseReceipt, HeldKind::PurchaseReturn, HeldKind::PurchaseOrder};
    s.numberPrefixes = {Prefix::PurchaseReceipt, Prefix::PurchaseReturn, Prefix::Payment, Prefix::PurchaseOrder};
    return s;
    }();
    return s;
}

const DocumentSide &sales()
{
    static const DocumentSide s = [] {
    DocumentSide s{DocumentSide::Kind::Sales,
                                QStringLiteral("PJ_CK"), QStringLiteral("Dj_zt"),
                                QStringLiteral("C_id"), QStringLiteral("C_Name"),
                                QStringLiteral("YS_je"), QStringLiteral("SS_je"), QStringLiteral("YH_je"),
                                QStringLiteral("p_SaveCK"),
                                QStringLiteral("CustomerBasic"), QStringLiteral("C_ID"), QStringLiteral("C_Name"),
                                QStringLiteral("C_Money"),
                                QStringLiteral("KhFk"), Codes::CkKind::Receipt, Codes::Prefix::Receipt};
    s.openKinds = {Codes::CkKind::Sale, Codes::CkKind::Repair};
    s.prepayColumn = QStringLiteral("yfk_je");
    s.accountMoneyColumn = QStringLiteral("SS");
    s.cashColumn = QStringLiteral("FK_xj");
    s.restRowForDiscount = false;
    s.partnerLinkmanColumn = QStringLiteral("C_Linkman");
    s.partnerTelColumn = QStringLiteral("C_Tel");
    s.partnerShortColumn = QStringLiteral("C_NameShort");
    s.partnerStopColumn = QStringLiteral("C_Stop");
    s.openingColumn = QStringLiteral("Customer_Qcje");
    s.stockKinds = {StockKind::Sale, StockKind::SaleReturn, StockKind::Repair};
    s.heldKinds = {HeldKind::Sale, HeldKind::SaleReturn, HeldKind::Repair, HeldKind::SalesOrder};
    s.numberPrefixes = {Prefix::Sale, Prefix::Exchange, Prefix::CounterSale, Prefix::SaleReturn, Prefix::Receipt,
                        Prefix::Repair, Prefix::SalesOrder};
    return s;
    }();
    return s;
}
}
