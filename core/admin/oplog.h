#pragma once
// The operation log viewer's reads and the clearing of the log.
#include <QDate>
#include <QString>

class TMyADOQuery;

namespace OpLog {
// Opens the UseLog rows whose day lies from `from` to `to` (both included), of one
// operator or of all (empty `userName`), ordered by time.
void Query(TMyADOQuery &q, const QDate &from, const QDate &to, const QString &userName = {});
// Deletes every row and writes "清除所有日志" for the current operator, in one transaction.
void ClearAll();
}
