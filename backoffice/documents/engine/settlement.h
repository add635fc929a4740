#pragma once
// Supplier payments and customer receipts over one DocumentSide: the partner's
// figures, the open documents, and the save of one payment in one transaction.
//
//   const DocumentSide &side = DocumentSides::purchase();
//   SettleSpread spread;
//   spread.setDocuments(Settlement::OpenDocuments(side, "S1"));
//   spread.setAmount(100); spread.tick(0);
//   Settlement::Request r{...};             // from the form's fields and the spread
//   Settlement::Result res = Settlement::Save(side, r, spread);
//
// Nothing here asks a question: the form checks and confirms first, then calls Save.
#include "backoffice/documents/engine/settlespread.h"
#include "core/db/dbconnection.h"
#include "core/posting/documentside.h"
#include <QDate>
#include <QStringList>
#include <optional>

namespace Settlement {

struct PartnerInfo {
    QString id, name, tel, linkman;
    // Sums over all of the partner's heads.
    Currency due, paid, discount, prepay;
    // What the shop owes (purchase) or is owed (sales): sum of due - paid - discount.
    // Negative: money paid in advance.
    Currency balance;
};
// The partner and its figures; nullopt when no partner has that id.
std::optional<PartnerInfo> LoadPartner(const DocumentSide &side, const QString &partnerId,
                                       const QString &conn = DbConnection::mainConnectionName());
// "我方欠款：" / "我方预付：" (purchase), "客户欠款：" / "客户预付：" (sales), and the
// amount shown under it (the absolute value).
QString BalanceCaption(const DocumentSide &side, Currency balance);

// The partner's open documents (kinds side.openKinds, debt above 0), by date and number.
// The statement (partner id as :v0) reads the partial index of open heads, so it takes
// as long for a partner with a long settled history as for a new one.
QString OpenDocumentsSql(const DocumentSide &side);
QList<OpenDocument> OpenDocuments(const DocumentSide &side, const QString &partnerId,
                                  const QString &conn = DbConnection::mainConnectionName());

struct Request {
    QString partnerId;
    QString partnerName;
    QDate date;             // payment date; the time is the current time
    Currency amount;        // 付款金额 / 收款金额
    Currency discount;      // 优惠金额
    QString amountText;     // the texts as typed (description and log)
    QString discountText;
    QString settlement;     // 付款方式
    QString handler;        // 经办人
    QString note;           // 附加内容
    QString operatorName;
};

struct Result {
    enum Status { Saved, DebtChanged };
    Status status = Saved;
    QString number;             // the payment's number when saved
    QStringList changed;        // documents whose debt fell below their share
    QString message;            // the refusal's text for DebtChanged
};

// Saves the payment prepared in `spread`, in one transaction: the number, the ticked
// heads locked in number order and their debts read again, the payment rows, each
// head's increment, the payment head, the partner's balance, the rest row and the
// log row. When a ticked document's debt is now below its share (another workstation
// settled it meanwhile) nothing is written and the result names the documents.
// Database errors roll back and throw DbError.
Result Save(const DocumentSide &side, const Request &r, const SettleSpread &spread,
            const QString &conn = DbConnection::mainConnectionName());

// The description stored on the head (sm), cut to the column's 250 characters.
QString Description(const DocumentSide &side, const Request &r, const QString &allocationNote);
// The operation-log text.
QString LogText(const DocumentSide &side, const Request &r);

// One row of a document's payment history.
struct HistoryRow {
    QString paymentId, dateTime, settlement;
    int kind = 0; // zt of the paying document
    Currency amount, discount;
};
QList<HistoryRow> History(const DocumentSide &side, const QString &documentId,
                          const QString &conn = DbConnection::mainConnectionName());
}

namespace Settlement {
// The lists of the payment forms: active staff (经办人) and every settlement account (付款方式).
QStringList ActiveStaff(const QString &conn = DbConnection::mainConnectionName());
QStringList SettlementAccounts(const QString &conn = DbConnection::mainConnectionName());
}
