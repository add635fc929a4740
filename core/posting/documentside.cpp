#include "core/posting/documentside.h"
#include "core/base/codes.h"

namespace DocumentSides {
using namespace Codes;

const DocumentSide &purchase()
{
    static const DocumentSide s{DocumentSide::Kind::Purchase,
                                QStringLiteral("PJ_RK"), QStringLiteral("Dj_zt"),
                                QStringLiteral("Provide_id"), QStringLiteral("Provide_Name"),
                                QStringLiteral("YF_je"), QStringLiteral("SF_je"), QStringLiteral("YH_je"),
                                QStringLiteral("p_SaveRK"),
                                QStringLiteral("ProvideBasic"), QStringLiteral("Provide_id"), QStringLiteral("Provide_Name"),
                                QStringLiteral("Provide_Money"), QStringLiteral("Provide_NameShort"),
                                QStringLiteral("Provide_Tel"), QStringLiteral("Provide_Stop"), QStringLiteral("Provide_Qcje"),
                                QStringLiteral("GhsFk"), Codes::RkKind::Payment, Codes::Prefix::Payment,
                                {StockKind::Purchase, StockKind::PurchaseReturn},
                                {HeldKind::PurchaseReceipt, HeldKind::PurchaseReturn, HeldKind::PurchaseOrder},
                                {Prefix::PurchaseReceipt, Prefix::PurchaseReturn, Prefix::Payment, Prefix::PurchaseOrder}};
    return s;
}

const DocumentSide &sales()
{
    static const DocumentSide s{DocumentSide::Kind::Sales,
                                QStringLiteral("PJ_CK"), QStringLiteral("Dj_zt"),
                                QStringLiteral("C_id"), QStringLiteral("C_Name"),
                                QStringLiteral("YS_je"), QStringLiteral("SS_je"), QStringLiteral("YH_je"),
                                QStringLiteral("p_SaveCK"),
                                QStringLiteral("CustomerBasic"), QStringLiteral("C_ID"), QStringLiteral("C_Name"),
                                QStringLiteral("C_Money"), QStringLiteral("C_NameShort"),
                                QStringLiteral("C_Tel"), QStringLiteral("C_Stop"), QStringLiteral("Customer_Qcje"),
                                QStringLiteral("KhFk"), Codes::CkKind::Receipt, Codes::Prefix::Receipt,
                                {StockKind::Sale, StockKind::SaleReturn, StockKind::Repair},
                                {HeldKind::Sale, HeldKind::SaleReturn, HeldKind::Repair, HeldKind::SalesOrder},
                                {Prefix::Sale, Prefix::Exchange, Prefix::CounterSale, Prefix::SaleReturn, Prefix::Receipt,
                                 Prefix::Repair, Prefix::SalesOrder}};
    return s;
}
}
