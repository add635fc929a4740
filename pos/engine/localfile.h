#pragma once
// The counter's offline file data/POS_Date.dat in the data folder: an SQLite
// database holding copies of the master tables the counter sells from and the
// tables it writes while selling without its server (PJ_CK with POSXS_ZT 0 until
// uploaded, StockChange, T_Table, TempSheet, UseLog ...). It is made on first use
// from the schema script compiled into the program (Data_ver 52), readable and
// writable by its owner only (0600). SQLite keeps no file password.
//
// Tables and columns are those of the server's twins, with one difference in
// representation: every money or quantity column (numeric(19,4) on the server) is
// declared MONEY and holds the exact value as an integer count of ten-thousandths
// (Currency::raw()); a CHECK refuses anything else, so no binary floating point
// value can ever be stored. Read and write such columns only through toLocal() and
// fromLocal(), and compute with Currency in C++, or in SQL by integer arithmetic
// (sums and differences of such columns stay exact; a product needs "/ 10000").
#include "core/base/currency.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Pos::LocalFile {
// The file's path: <data folder>/data/POS_Date.dat.
QString path();
// Opens the file on connection `connectionName`, creating it with its schema when
// it is missing. Throws DbError (text "..." of the driver) when it cannot be opened.
QSqlDatabase open(const QString &connectionName);
// The file for the upload or the refresh: the counter's working connection when it is
// open on the file (one connection writes the file in the program, so the sale never
// waits for the upload's writes), else the file opened on `connectionName`. `own`
// tells whether the caller opened it and so closes it afterwards.
QSqlDatabase openForWork(const QString &connectionName, bool *own);
// Closes what openForWork opened for the caller.
void closeWork(QSqlDatabase &db, bool own);
// A new key for a receipt saved on the file (PJ_CK.POS_Key): a UUID text.
QString newKey();
// The master tables the refresh replaces, in its order.
QStringList masterTables();

inline QVariant toLocal(Currency c) { return QVariant(qint64(c.raw())); }
inline Currency fromLocal(const QVariant &v) { return Currency::fromRaw(v.isNull() ? 0 : v.toLongLong()); }
// True when `column` of the local `table` is a MONEY column (the schema's own list).
bool isMoneyColumn(const QSqlDatabase &db, const QString &table, const QString &column);
// The columns of a local table, in their order.
QStringList columns(const QSqlDatabase &db, const QString &table);
}
