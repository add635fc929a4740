#pragma once
// Document numbers and time-stamp keys.
//
// Sequence numbers: prefix + document date "yyyymmdd" + operator code + "-" + four
// digits counting per prefix, day and operator ("RK2024030502-0007"). Time-stamp keys:
// prefix + local date and time "yyyymmddhhmmss". Both are taken by the client when it
// saves; ClaimTimeStampKey and ClaimSequenceNumber, called inside the saving
// transaction, make sure that a key used by another save is never handed out twice.
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QDate>
#include <QDateTime>
#include <QString>

namespace Posting { struct StatementCache; }

namespace Numbering {

// "yyyymmddhhmmss" of the given local time (the warehouse editor's new id).
QString GetId(const QDateTime &now = QDateTime::currentDateTime());
// prefix + GetId(now)
QString TimeStampKey(const QString &prefix, const QDateTime &now = QDateTime::currentDateTime());

// Claims a time-stamp key inside the caller's open transaction (it throws DbError when
// none is open on the connection): prefix + "yyyymmddhhmmss" of `now`, or of the next
// second whose key is free when that one is taken. A key is taken when a head
// (PJ_RK, PJ_CK), money transfer, stock count or warehouse row carries it, or when
// another open transaction on any workstation has claimed it; a claim holds its key
// until the claiming transaction ends, so the caller writes its row with the key
// before committing. Two workstations saving in the same second get two keys, and
// neither waits for the other. Payments "FK", receipts "SK" and the opening-balance
// heads of suppliers and customers take their numbers here; every head's number is
// also unique by index, so a writer that bypasses the claim fails instead of
// repeating a number.
QString ClaimTimeStampKey(const QString &prefix, const QDateTime &now = QDateTime::currentDateTime(),
                          const QString &connectionName = DbConnection::mainConnectionName());

// Tables whose rows are keyed by a time stamp.
enum class KeyTable {
    PurchaseHead,   // PJ_RK.id: supplier payments "FK"
    SalesHead,      // PJ_CK.id: customer receipts "SK"
    Warehouse,      // WareBasic.id
    MoneyTransfer,  // Xj_Yh_jl.t_id: "CR", "ZZ"
    StockCount,     // StockPD.pd_id: "PD"
};
// A time-stamp key not yet used in the table: when prefix + now is taken (another
// save in the same second), the next second is tried, and so on. Only a look-up: two
// saves may be handed the same key; a save claims its key with ClaimTimeStampKey.
QString NextFreeTimeStampKey(KeyTable table, const QString &prefix, const QDateTime &now = QDateTime::currentDateTime(),
                             const QString &connectionName = DbConnection::mainConnectionName());

// prefix + date + operator code + "-" + serial formatted "0000".
QString SequenceNumber(const QString &prefix, const QDate &date, const QString &operatorCode, int serial);
// The highest serial of the day, kind and operator (p_Getid), 0 when none.
// With `cache` (a posting session's statements of that connection) the look-ups of
// this and the two next functions stay prepared from one document to the next, so they
// are planned once per connection instead of at every document.
int HighestSerial(int kind, const QDate &date, const QString &operatorName,
                  const QString &connectionName = DbConnection::mainConnectionName(),
                  Posting::StatementCache *cache = nullptr);
// The next sequence number of a document kind (the StockChange kind, or 2 to 5 for
// the purchase, purchase-return, sale and sales-return heads). DbError after 9999.
QString NextSequenceNumber(const QString &prefix, int kind, const QDate &date, const QString &operatorName,
                           const QString &operatorCode,
                           const QString &connectionName = DbConnection::mainConnectionName(),
                           Posting::StatementCache *cache = nullptr);
// The next number of a sales head kind counted by its prefix alone (the exchange "HH"):
// one above the highest serial of the operator's posted heads of that prefix and day.
QString NextSalesHeadNumber(const QString &prefix, const QDate &date, const QString &operatorName,
                            const QString &operatorCode,
                            const QString &connectionName = DbConnection::mainConnectionName(),
                            Posting::StatementCache *cache = nullptr);
// The next counter sheet number "LS": serials below 5000 online, from 5001 offline.
// When the operator's online serials of the day are used up the number with serial
// 5000 comes back, which the counter's save refuses.
QString NextCounterSheetNo(const QDate &date, const QString &operatorName, const QString &operatorCode,
                           bool online = true, const QString &connectionName = DbConnection::mainConnectionName());

// Inside the posting transaction: serialises the numbering of one prefix, day and
// operator until the transaction ends, then returns `number` when no head or journal
// row uses it yet, else the next free number of that kind (the caller moves its work
// lines to it). Two programs posting under one operator therefore never share a number.
QString ClaimSequenceNumber(const QString &number, int kind,
                            const QString &connectionName = DbConnection::mainConnectionName());
}
