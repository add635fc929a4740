#pragma once
// Taking a posted goods document out of the books: the red strike (红冲, the head and
// lines kept as struck copies), un-settling (反结账, the lines become a held document
// of the same kind) and deleting (删除单据). Each is one server call, one transaction
// (p_ReverseDocument): stock, first-in first-out layers, the partner's balance, the
// document's own payment rows, the head and lines, and the log row change together or
// not at all.
#include "core/base/currency.h"
#include "core/base/refusal.h"
#include "core/db/dbconnection.h"
#include <QDateTime>
#include <QString>
#include <stdexcept>

namespace Reversal {
enum class Mode { RedStrike = 1, Unsettle = 2, Delete = 3 };
enum class Side { Sales, Purchase };

struct Outcome {
    bool found = false; // false: the document was no longer in the books; nothing changed
    QString heldId;     // un-settling: the held document's number
};

// A red strike refused because the stock is below what the document brought in
// (negative stock not allowed). `list()` holds one line per goods item; the message
// is the refusal text, a carriage return and the list.
class Shortage : public Refusal {
public:
    Shortage(int kind, const QString &list);
    int kind() const { return m_kind; }
    QString list() const { return m_list; }
private:
    int m_kind;
    QString m_list;
};

// Counter receipts ("LS") are taken back at the counter, never here.
bool IsCounterReceipt(const QString &id);
QString CounterReceiptText(Mode mode);

// The red strike's stock check, read-only: the list of goods whose stock is below what
// document `id` (movement kind `kind`) brought into their warehouse, in base units;
// empty when none. Only purchase receipts, sales returns, transfers and overflows
// have a check.
QString ShortageList(const QString &id, int kind, const QString &conn = DbConnection::mainConnectionName());
// The refusal and the question texts of the check for a movement kind.
QString ShortageRefusal(int kind);
QString ShortageQuestion(int kind);

// The movement kind un-settling and deleting pass for a side.
int SideKind(Side side);
// The log texts: the amount as plain number text, the reason as typed.
QString LogText(Mode mode, const QString &id, Currency amount, const QString &reason = {});

// Runs one operation on document `id` (any of its movement kinds). With
// `allowNegative` false a red strike re-checks the stock under the row locks and
// throws Shortage. Throws DbError on any other failure (nothing is written).
// `logText` is written as the operation's log row (un-settling and deleting), by
// `user` at `now`.
Outcome Run(Mode mode, const QString &id, int kind, bool allowNegative, const QString &user,
            const QString &logText = {}, const QDateTime &now = QDateTime::currentDateTime(), const QString &conn = DbConnection::mainConnectionName());
}
