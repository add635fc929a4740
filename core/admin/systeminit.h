#pragma once
// System initialisation: empties the account set for a fresh start or removes the
// business data of a period, in one transaction with its operation-log entry.
//
// Mode 1 clears the business data and keeps the master data (balances and opening
// amounts of partners set to 0, stock deleted); mode 2 keeps only the operator
// "admin", the roots of the class trees and the settings tables; mode 3 clears the
// business data and keeps stock, member money and partner balances; mode 4 deletes
// the business rows dated within a range of days (both ends included), leaving
// stock quantities and partner balances as they are.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace SystemInit {
// The statements of a mode (1..4), in the order they run; mode 4's take the first
// and last day as :v0 and :v1 ("yyyy-mm-dd").
QStringList Statements(int mode);
// The operation-log entry of a run.
QString LogText(int mode, const QString &caption, const QDate &from, const QDate &to);
// Runs the mode in one transaction on the program's connection, with its log entry
// (written last, so modes 1 to 3 log their own run after clearing the log). Throws
// DbError after rolling everything back. `progress`, when given, hears each
// statement's number out of the total.
void Run(int mode, const QString &caption, const QDate &from, const QDate &to,
         const std::function<void(int done, int total)> &progress = {});
}
