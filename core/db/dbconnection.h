#pragma once
#include <functional>
// Opening connections to the database server. Every value travels as a connection
// parameter of the driver (never pasted into a connection string), so a password or
// database name with quotes, backslashes or Chinese characters cannot change what
// the connection means.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

struct ServerSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString user = QStringLiteral("sa");
    QString password;
    bool privateCluster = true;  // the data folder's own cluster (started on demand)
    // "host,port" as the server dialog shows and stores it
    QString serverText() const { return host + u',' + QString::number(port); }
};

namespace DbConnection {
// "CS_DBSetStandard"; tests give each test a catalogue of its own.
QString catalogueDatabase();
void setCatalogueDatabase(const QString &name);
QString mainConnectionName();      // "ADOConnection1": the account-set connection
QString catalogueConnectionName(); // "ADObasicDB": the catalogue connection

// Opens (or reopens) the named connection to `database`; throws DbError with the
// server's text on failure.
QSqlDatabase open(const QString &connectionName, const ServerSettings &s, const QString &database);
void close(const QString &connectionName);
// Whether the named connection is open, after reading what the server sent while it
// was idle: a server that ended the session (a restart, an administrator) is found
// here, without a round trip, instead of by the next statement failing on it. A
// connection to a local file is open while the driver says so.
bool stillOpen(const QString &connectionName);
// Called with the connection's name whenever open() or close() ends what was prepared
// on it (statements kept across calls are dropped there), once the driver has closed
// the connection: what goes then sends nothing to the server, which frees a session's
// statements when the session ends.
void addCloseHook(std::function<void(const QString &connectionName)> hook);
// Takes a query prepared in a session that has ended (found when the query was to run
// again in the new one, or on a connection found ended): it goes at the connection's next open() or
// close(), as the close hooks' statements do, instead of being freed in the new
// session, where the server refuses to free what it does not know and inside a
// transaction that refusal would end the transaction.
void retire(const QString &connectionName, QSqlQuery &&query);
// Counts the sessions of the named connection: it changes each time open() or close()
// ends the one before, so what was prepared at another count belongs to an ended
// session and is prepared again.
quint64 session(const QString &connectionName);
// Tries a connection on a throw-away name; returns the error text, empty on success.
QString probe(const ServerSettings &s, const QString &database, int timeoutSeconds = 5);

// Delimited identifier for database and work-table names: "Name" with inner quotes doubled.
QString quoteIdent(const QString &name);
}
