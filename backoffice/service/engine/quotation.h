#pragma once
// Repair quotations ("估价单"): the estimate given before the work. While it is entered
// its lines are work lines in T_Table under its number (parts wx_zt 0, repair items
// wx_zt 1, written through WorkTables::Repair); saving writes them into Quotations,
// one row per line with the head on every row, in one transaction. A quotation moves
// no stock or money, and a stored one is never changed: it is listed, reprinted,
// turned into repair orders (its rows copied as their work lines) and deleted.
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace Quotation {

// "GJ" + yyyymmdd of the clock + its two-digit seconds + "-" + a serial one above the
// highest of the quotations dated `day` and of that day's quotations whose work lines
// wait ("0001" first); the seconds take no part in the counting. Refused
// (Refusal) when the day's 9999 are used.
QString NextNumber(const QDate &day, const QDateTime &clock = QDateTime::currentDateTime(),
                   const QString &conn = DbConnection::mainConnectionName());

struct Head {
    QString number;
    QDate date = QDate::currentDate();
    QTime time = QTime::currentTime(); // taken once, on every row
    QString customerId, customerName, linkman, tel, carNo, carType, fault, memo, handler;
    Currency other;
};
// Writes the quotation of the head's number from its work lines (parts first, then
// repair items, each in entry order) in one transaction under the day's numbering
// lock; returns the number saved: the head's number, or the next free serial of the
// day when a quotation already holds it (the work lines then move to it). The work
// lines stay. A refusal throws Refusal, other database errors DbError;
// nothing is written then.
QString save(const Head &head, const QString &conn = DbConnection::mainConnectionName());

// The list of stored quotations, one row per quotation from its part rows (a
// quotation of repair items alone is not listed): id, Date_Time, C_ID, C_Name, CarNO,
// C_Type, Fault, bz, Personnel_Name, pj_je, wx_je, Other_je, zje, C_Linkman, C_Tel,
// newest first (number descending within one time). The customer text matches code,
// name or car number (contains, any case); an empty handler means every handler.
struct Filter {
    QString from, to; // "yyyy-MM-dd", both included
    QString customer, handler;
};
// One page of the list: at most `limit` quotations after the key "<Date_Time><TAB><id>"
// of the last row read (a null key: from the newest), each row with its key kv_key.
void openPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
// The footers of the whole list in one aggregate: the row count and the sums of
// pj_je, wx_je, other_je and zje (by those names).
struct Totals {
    qint64 count = 0;
    QHash<QString, Currency> sums;
};
Totals totals(const Filter &f, const QString &conn = DbConnection::mainConnectionName());
// Deletes: the quotation `id`, each of `ids` with a statement of its own (those done
// before a failure stay deleted), or every quotation. No transaction, no log.
void deleteOne(const QString &id, const QString &conn = DbConnection::mainConnectionName());
void deleteEach(const QStringList &ids, const QString &conn = DbConnection::mainConnectionName());
void deleteAll(const QString &conn = DbConnection::mainConnectionName());

// The names of the repair customers (C_ZT "维修客户") for the query's drop-down.
QStringList repairCustomers(const QString &conn = DbConnection::mainConnectionName());
}
