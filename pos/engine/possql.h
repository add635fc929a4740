#pragma once
// Statements of the sale screen on the working connection, which is the account set
// on the server (online) or the offline file (SQLite). One text serves both where the
// SQL is common; money columns differ in representation (numeric on the server,
// ten-thousandths as integers on the file), so they are bound and read through
// money() here, never directly.
#include "core/base/currency.h"
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <map>

class QSqlDriver;

namespace Pos::PosSql {
// True when the working connection is the offline file.
bool onFile();
// A money value to bind.
QVariant money(Currency c);
// A money column read back.
Currency money(const QVariant &v);
// The same where the caller knows the side (onFile()) for a whole read.
Currency money(const QVariant &v, bool file);
// An integer column read as a money value (the same on both sides).
inline Currency whole(const QVariant &v) { return Currency::fromInt(v.toLongLong()); }
// A LIKE pattern (with escape '\\') that finds `text` anywhere, upper-cased: compare
// it with upper(column) like :vN escape '\\'.
QString containsPattern(const QString &text);
// Prepares and runs `sql` with positional values on the working connection (":v0",
// ":v1" ... in the text); throws DbError with the driver's text.
QSqlQuery run(const QString &sql, const QVariantList &values = {});
// Sees every statement run() and Statements::run() run, before it runs (benchmarks
// print their plans, tests count round trips); an empty function stops it.
void setStatementTrace(std::function<void(const QString &sql, const QVariantList &values)> trace);

// The statements of one user of the working connection kept prepared, so a statement
// run again is one round trip. The query returned is valid until the same text runs
// again. A new connection (another driver, or the same opened again) starts afresh. On the offline file (as in
// run()) a query's rows are read at once, so no statement stays open between calls
// and other connections' commits never lock this one out.
class Statements {
public:
    Statements() = default;
    ~Statements();
    Statements(const Statements &) = delete;
    Statements &operator=(const Statements &) = delete;
    QSqlQuery &run(const QString &sql, const QVariantList &values = {});
private:
    void retireEnded();
    std::map<QString, QSqlQuery> m_queries;
    const QSqlDriver *m_driver = nullptr;
    quint64 m_session = 0;
    bool m_file = false;
};
}
