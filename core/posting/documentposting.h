#pragma once
// Document posting: the one way a back-office form or the counter posts a document.
//
// A form gathers the document into a `Posting::Document` (head values and lines),
// asks every question first (price alert, stock question, typed costs) and then makes
// one call. The call runs one transaction on the given connection:
//   1. claims the number (the one given, or the next free one of the same prefix, day
//      and operator when another save took it meanwhile; work lines the form keeps
//      under the old number move with it); without a number it draws the next one of
//      the kind, operator and day itself, under the same numbering lock;
//   2. writes the work lines in one statement (unless the form keeps them itself);
//   3. posts all lines in one call of p_PostLines (stock check, Stock rows, cost,
//      first-in first-out layers, journal rows);
//   4. writes the head (p_SaveRK, p_SaveCK or p_SavePOSCK), which moves the partner's
//      balance, records the payment and removes the work lines;
//   5. commits and returns the posted number.
// Any failure rolls everything back. A refusal the user can mend (shortage, bad
// quantity) is thrown as Refusal with the text to show and the field it
// is about; any other database failure as DbError with the server's text.
#include "core/db/keptstatements.h"
#include "core/base/currency.h"
#include "core/base/engineerror.h"
#include "core/db/dbconnection.h"
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace Posting {


struct Line {
    QString goods;          // P_ID
    Currency sl;            // quantity in the line's unit
    Currency dj;            // price in the line's unit
    Currency dzl = 1;       // discount rate (1: full price)
    bool auxUnit = false;   // the line is in the goods' auxiliary unit
    QString bz;             // line remark
    QString barcode;        // T_P_Tm
    QString usefulLife;     // expiry text
    // Cost typed by the user for a manual-cost goods item that has no stock row yet
    // (per main unit); ignored for every other line.
    std::optional<Currency> cost;
};

struct Document {
    QString number;            // empty: the next number of the operator and day
    QDate date = QDate::currentDate();
    QString warehouse = QStringLiteral("主仓库");
    QString partnerId;
    QString partnerName;
    QString settlement = QStringLiteral("现金");
    QString operatorName = QStringLiteral("admin");
    QString operatorCode = QStringLiteral("01");
    QString handler;           // Personnel_Name
    QString invoiceNo;
    QString remark;            // head bz
    QString chainId;           // the branch of the login
    Currency due, paid, discount;
    Currency prepay;           // prepayment deducted (YFK_JE)
    bool allowNegative = false; // Sys_Setup.Fkc
    QString heldId;            // held document continued (Temp_ID)
    QString orderId;           // order taken over (CGDD_ID / XSDD_ID)
    QString sourceId;          // a return: the document it was built from (TH_id)
    QString returnWarehouse;   // an exchange: where the goods taken back go
    QDate repayDate;           // "还款日期" ticked: the due date of a debt left (HK_Date_Time)
    // The lines. Empty: the form keeps its work lines in T_Table under `number`; the
    // engine posts those and moves them when the number moves. An exchange's goods
    // taken back are the lines with a negative quantity.
    QList<Line> lines;
    // Costs typed per goods (per main unit) for the work lines the form keeps: they
    // reach the posting as the cost of each line of that goods (used only where a
    // manual-cost goods gets its first Stock row). With `lines` given, each line's
    // own `cost` counts instead.
    QMap<QString, Currency> typedCosts;
    // A counter sale to a member (partnerId = member number): the part of `paid` taken
    // from the stored-value card and paid with points, the points earned and spent.
    Currency cardPaid, pointsPaid;
    int pointsEarned = 0, pointsSpent = 0;
    // A counter sale: paid by bank card and by voucher; the cash part is what is left
    // of `paid` (never below 0 on a sale worth more than 0).
    Currency creditPaid, voucherPaid;
    // A condition (SQL with its parameters :v0 ...) the posting goes ahead on, tested in
    // the posting's own transaction before anything is written: when it is false the
    // posting writes nothing and returns an empty number. A form's questions ride on it
    // (every question's reads empty), so a save without a question is one round trip.
    DMx::KeptRead goAheadIf;
};

// The counter receipt's cash part: the amount received less every other means of
// payment; 0 when that is negative on a receipt whose total is positive.
Currency CounterCashPart(const Document &d);
// The payment text of a counter receipt (PJ_CK.sm): "POS销售:[" + "现金:", "储值卡:",
// "信用卡:", "代金券:" each with its amount and ";" for the amounts not 0, then the
// points payment ("积分：" online, "积分:" on the offline file), + "]"; amounts in
// their shortest decimal form (12.5).
QString CounterPaymentText(Currency cash, Currency card, Currency credit, Currency voucher, Currency points, bool online);

// ---- Counter receipts saved without the server (the counter's offline file)
//
// A receipt replayed on the server as it was sold: its own number, time, handler,
// member, payments and points; stock, costs, layers and XS_CB come from the server.
// It posts through the counter's one-call posting (work lines, p_SaveDJ), which never
// refuses for stock, since the goods have left already; a receipt with goods taken
// back posts like a counter sale (work lines, p_PostLines, p_SavePOSCK) with negative
// stock allowed and no first-in first-out refusal, so those goods come back into stock
// at the warehouse cost and open a layer.
// `key` makes the replay idempotent: it is claimed first (p_PosUploadKey), and a
// receipt whose key the server holds is not posted again.
struct CounterReceipt {
    QString key;          // the receipt's unique key (PJ_CK.POS_Key)
    QString number;       // the number it was saved under
    // The number to take when the server holds `number` for another receipt (one
    // free at the counter too); empty or none: the next free one of the server. Asked
    // only then, inside the receipt's transaction, so the usual receipt costs no look-up.
    std::function<QString()> fallbackNumber;
    QString dateTime;     // "yyyy-mm-dd hh:mm:ss" of the sale
    QString warehouse, memberId, memberName, handler, operatorName, chainId;
    QString sm;           // payment text
    Currency ysJe, ssJe, yhJe, ss, yh, fkXj, fkCzk, fkXyk, fkDjq, fkJf;
    int points = 0;       // points earned (jf)
    int pointsUsed = 0;   // XF_JF
    QList<Line> lines;
    // False: the commit may return before the server has made it durable; the caller
    // relies on the receipt only after a later durable commit on the same connection
    // (which makes every earlier one durable). A receipt lost in a server crash in
    // between is then simply still pending at the counter.
    bool durable = true;
    // True: posted through p_PostLines with its lines in the call, as a receipt with
    // goods taken back always is, instead of through the one-call posting (p_SaveDJ);
    // the upload's benchmark weighs the two routes on the same receipts.
    bool linesInCall = false;
};
struct CounterReceiptResult {
    QString number;       // the number it has on the server (another one when its own was taken)
    bool alreadyPosted = false; // the key was there: nothing was posted
};
CounterReceiptResult postCounterReceipt(const CounterReceipt &r, const QString &conn = DbConnection::mainConnectionName());

// Keeps the statements of one connection prepared across postings, so every
// procedure call is one round trip. Not shared between threads.
class Session {
public:
    explicit Session(const QString &conn = DbConnection::mainConnectionName());
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Purchase receipt: "RK", stock kind 2, head PJ_RK kind 1. Returns the posted number.
    QString postPurchase(Document d);
    // Purchase return: "CT", stock kind 3, head PJ_RK kind 2 with the amounts (given
    // as the form shows them, positive) stored negative. With `d.sourceId` (the receipt
    // it was copied from) first-in first-out goods leave that receipt's layers first.
    QString postPurchaseReturn(Document d);
    // Sale: "CK", stock kind 4, head PJ_CK kind 1, and its operation log row.
    QString postSale(Document d);
    // Sales return: "XT", stock kind 5, head PJ_CK kind 2 with the amounts (given as the
    // form shows them, positive) stored negative, and its operation log row. With
    // `d.sourceId` (the sale it was copied from) that sale is marked returned, and
    // first-in first-out goods come back at that sale's cost.
    QString postSalesReturn(Document d);
    // Exchange: "HH", the goods taken back (negative quantities) into
    // `d.returnWarehouse` first, then the given-out goods from `d.warehouse`, all stock
    // kind 4; head PJ_CK kind 1. Amounts as the form shows them (positive); when the
    // goods taken back are worth more than those given out, the head stores them
    // negated and deducts no prepayment. No operation log row.
    QString postExchange(Document d);
    // Counter sale: "LS", stock kind 4 "POS销售", counter costing, head p_SavePOSCK,
    // paid into `d.settlement` (the counter program leaves it at 现金).
    // Lines with a negative quantity are goods taken back. An online serial of 5000 or
    // above is refused (CounterNumbersUsedUp) before anything is written; stored value
    // or points the member does not hold at the moment of saving are refused
    // (CardBalanceShort, PointsShort).
    QString postCounterSale(Document d);
    // A counter receipt from the offline file (postCounterReceipt below).
    CounterReceiptResult postCounterReceipt(const CounterReceipt &r);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The lines (indexes into d.lines) whose cost the user must type before posting:
// the first line of each manual-cost goods item that has no stock row in the line's
// warehouse (an exchange's lines with a negative quantity: the return warehouse).
// Read before the posting transaction begins.
QList<int> LinesNeedingCost(const Document &d, const QString &conn = DbConnection::mainConnectionName());

// One-off postings through a fresh session.
QString postPurchase(Document d, const QString &conn = DbConnection::mainConnectionName());
QString postPurchaseReturn(Document d, const QString &conn = DbConnection::mainConnectionName());
QString postSale(Document d, const QString &conn = DbConnection::mainConnectionName());
QString postSalesReturn(Document d, const QString &conn = DbConnection::mainConnectionName());
QString postExchange(Document d, const QString &conn = DbConnection::mainConnectionName());
QString postCounterSale(Document d, const QString &conn = DbConnection::mainConnectionName());
}
