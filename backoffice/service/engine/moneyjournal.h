#pragma once
// The cash and bank journal (Xj_Yh_jl): deposits "入款" and withdrawals "出款" under a
// "CR" number, transfers "转账" as two legs under one "ZZ" number; and what the cash and
// bank form shows of every settlement account: the summary per account over a day
// range and the account statement, the movements of all seven sources of an
// account's balance in date order.
//
// Numbers are claimed inside the saving transaction (the first free second from the
// time of saving on), so two movements never share one and an edit or delete reaches
// only its own. Each save and delete is one transaction; every stored dqje is the
// account's balance including the row, read after the row's write. Refusals:
// Refusal MoneyRowGone, MoneySameAccount.
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TMyADOQuery;

namespace MoneyJournal {

enum class Kind { Withdrawal = 1, Deposit = 2 }; // the dialog's Tag

// A deposit or withdrawal; `amount` as typed (positive), the kind gives its sign.
struct Movement {
    QString number;      // empty: a new movement; else the movement edited
    Kind kind = Kind::Deposit;
    QString account, handler, remark;
    Currency amount;
    QDateTime when;      // rq
};
struct Saved {
    QString number;
    Currency dqje;
};
// sm of a deposit or withdrawal: the account name and "入款" / "出款".
QString description(Kind kind, const QString &account);
Saved saveMovement(const Movement &m, const QString &operatorName, const QDateTime &now = QDateTime::currentDateTime(),
                   const QString &conn = DbConnection::mainConnectionName());

struct Transfer {
    QString oldNumber;   // the transfer replaced, or empty
    QString from, to, handler, remark;
    Currency amount;
    QDate day;           // rq: this day and the time of saving
};
// Returns the new "ZZ" number.
QString saveTransfer(const Transfer &t, const QString &operatorName, const QDateTime &now = QDateTime::currentDateTime(),
                     const QString &conn = DbConnection::mainConnectionName());

// Deletes every row of the number (both legs of a transfer) and logs
// "删除出入款:[账户名称<account>];[金额<amount>元]" with the row's account and amount.
void deleteMovement(const QString &number, const QString &account, Currency amount, const QString &operatorName,
                    const QDateTime &now = QDateTime::currentDateTime(),
                    const QString &conn = DbConnection::mainConnectionName());

// The two legs of a transfer: the leg of 0 or more is the incoming one.
struct Legs {
    QString from, to;
    bool found = false;
};
Legs transferLegs(const QString &number, const QString &conn = DbConnection::mainConnectionName());

// ---- what the form shows: days in [from, to]; one account unless `account` is empty.
struct Filter {
    QDate from, to;
    QString account;
};
// Per account: Settlement, je (its opening amount and its movements of the range),
// n (its statement rows), summed over the rows of the range.
void openSummary(TMyADOQuery &q, const Filter &f);
// One page of the statement, ordered by date (opening rows, without a date, first),
// each source read from its own index up to `limit` rows after the page key: Settlement,
// rq, zje, dqje, Personnel_Name, sm, bz, T_ID, and kv_key "<rq><TAB><row key>", the
// key `after` takes (null: from the start). prepare sets the statement only.
void openStatementPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
void prepareStatementPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
struct Totals {
    qint64 count = 0;
    Currency sum;
};
// The statement's row count and amount, summed over its rows.
Totals statementTotals(const Filter &f, const QString &conn = DbConnection::mainConnectionName());
// The summary and the statement's footers: the accounts with their amounts, and the
// count and amount of every statement row (rows that name no account included). The
// rows are counted from the indexes, over every account the sales heads and member
// top-ups from the kept day totals (TakingsDaySum); the amounts are summed over the
// range, or, when the range holds most rows (the range 所有), taken from each
// account's running balance less the rows outside the range. Both give the same
// figures; Cheaper takes the one that reads fewer rows.
enum class SumPath { Cheaper, Range, Balances };
struct Summary {
    QList<QPair<QString, Currency>> accounts;
    Totals totals;
};
Summary readSummary(const Filter &f, const QString &conn = DbConnection::mainConnectionName(), SumPath path = SumPath::Cheaper);
// readSummary's two statements (for plans): acct, n (rows), kv_has (the account has
// rows in the range) and kv_all (the rows the tables hold as last counted); the
// amounts per account from the balances.
void prepareRowCounts(TMyADOQuery &q, const Filter &f);
void prepareBalanceAmounts(TMyADOQuery &q, const Filter &f);
}
