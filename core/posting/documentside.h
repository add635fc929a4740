#pragma once
// The two sides of the business that settle with a partner: purchasing (suppliers,
// heads in PJ_RK, payables) and sales (customers, heads in PJ_CK, receivables). Each
// side is described once here, so the twin routines (receipt and return posting,
// supplier payment and customer receipt, opening balances, rename cascades) are
// written once over a side. Every name below is a fixed identifier of the schema,
// never user input, so it may be placed into statement text.
#include <QList>
#include <QString>
#include <QStringView>

struct DocumentSide {
    enum class Kind { Purchase, Sales };
    Kind kind;

    // Document heads.
    QString headTable;          // PJ_RK / PJ_CK
    QString headKindColumn;     // Dj_zt
    QString partnerIdColumn;    // Provide_id / C_id (heads and payment rows)
    QString partnerNameColumn;  // Provide_Name / C_Name
    QString dueColumn;          // YF_je / YS_je: what the partner's documents make due
    QString paidColumn;         // SF_je / SS_je: what was paid at once or settled later
    QString discountColumn;     // YH_je
    QString headFunction;       // p_SaveRK / p_SaveCK

    // Partners.
    QString partnerTable;        // ProvideBasic / CustomerBasic
    QString partnerTableId;      // Provide_id / C_ID
    QString partnerTableName;    // Provide_Name / C_Name
    QString balanceColumn;       // Provide_Money / C_Money

    // Settling: payment rows and the settling head's kind and prefix.
    QString paymentTable;        // GhsFk / KhFk
    int settleKind;              // Codes::RkKind::Payment / Codes::CkKind::Receipt (also opening balances)
    QStringView settlePrefix;    // "FK" / "SK"

    // Settling of open documents by payments and receipts.
    QList<int> openKinds{};        // heads a payment may settle: {1} / {1, 4} (sales and repair orders)
    QString prepayColumn{};        // yfk_je: prepayment deducted when the document was posted
    QString accountMoneyColumn{};  // SF / SS: money that left or reached the settlement account
    QString cashColumn{};          // "" / FK_xj: the cash part of what a sales head received
    // A purchase payment writes its rest row when amount or discount is left over;
    // a customer receipt only when amount is left (a rest of discount stays on the head).
    bool restRowForDiscount = true;
    QString partnerLinkmanColumn{}; // Provide_Linkman / C_Linkman
    QString partnerTelColumn{};     // Provide_Tel / C_Tel
    QString partnerShortColumn{};   // Provide_NameShort / C_NameShort
    QString partnerStopColumn{};    // Provide_Stop / C_Stop
    QString openingColumn{};        // Provide_Qcje / Customer_Qcje: the opening balance

    // What tells this side's rows apart where both sides share columns: stock
    // movement kinds (StockChange.Zt), held-document kinds (TempSheet.zt) and the
    // number prefixes of its documents (Del_pj.id).
    QList<int> stockKinds{};
    QList<int> heldKinds{};
    QList<QStringView> numberPrefixes{};

    bool isPurchase() const { return kind == Kind::Purchase; }
    // "Dj_zt in (1)" / "Dj_zt in (1,4)" over the heads (alias prefix `a`, e.g. "h.").
    QString openKindTest(const QString &a = {}) const;
    // The debt of a head: due - paid - discount - prepayment.
    QString debtExpr(const QString &a = {}) const;
};

namespace DocumentSides {
const DocumentSide &purchase();
const DocumentSide &sales();
}
