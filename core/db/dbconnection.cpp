#include "core/db/dbconnection.h"
#include "core/db/dberror.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QMutex>
#include <QUuid>
#include <atomic>
#include <list>
#include <map>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <poll.h>

namespace DbConnection {
static QString g_catalogue = QStringLiteral("CS_DBSetStandard");
QString catalogueDatabase() { return g_catalogue; }
void setCatalogueDatabase(const QString &name) { g_catalogue = name; }
QString mainConnectionName() { return QStringLiteral("ADOConnection1"); }
QString catalogueConnectionName() { return QStringLiteral("ADObasicDB"); }

static void configure(QSqlDatabase &db, const ServerSettings &s, const QString &database, int timeout)
{
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setDatabaseName(database);
    // No just-in-time compilation on the programs' connections, set with the connection
    // itself (no round trip of its own): the reports' aggregates read up to some millions
    // of rows in a few seconds, and compiling one costs one to two seconds each time it
    // runs, more than it saves; the postings' statements never reach its threshold.
    // Server options given in the environment (PGOPTIONS, which a connection's own options
    // replace) go with it, so what an administrator sets there still holds. (The driver
    // turns a ';' of the options into a space.)
    QString options = QStringLiteral("-cjit=off");
    const QString env = qEnvironmentVariable("PGOPTIONS").trimmed();
    if (!env.isEmpty()) options += u' ' + env;
    options.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    // A network that goes away without a word from the server (a cable, a switch, a
    // server that lost its power) is found in seconds instead of minutes: data sent and
    // not acknowledged for 15 seconds ends the connection (else the kernel retries for
    // a quarter of an hour while the statement waits), and an idle connection is probed
    // after 10 seconds, so the next action finds it ended before it runs a statement.
    // The probes are answered by the server's system even while a long statement runs
    // there, and nothing is added to a live connection's statements. (Ignored on a
    // local socket.)
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=korvex;keepalives=1;keepalives_idle=10;"
                                        "keepalives_interval=3;keepalives_count=3;tcp_user_timeout=15000;options='%2'")
                             .arg(QString::number(timeout), options));
}

static QMutex g_hooksLock;
static QList<std::function<void(const QString &)>> g_hooks;
void addCloseHook(std::function<void(const QString &)> hook)
{
    QMutexLocker lock(&g_hooksLock);
    g_hooks << std::move(hook);
}
static QHash<QString, quint64> g_sessions;
quint64 session(const QString &connectionName)
{
    QMutexLocker lock(&g_hooksLock);
    return g_sessions.value(connectionName);
}

// Statements made in a session that ended since, waiting for the next end of their
// connection's session (kept on the heap for the program's life, as the statements
// the close hooks drop).
static auto *g_retired = new std::map<QString, std::list<QSqlQuery>>;

void retire(const QString &connectionName, QSqlQuery &&query)
{
    QMutexLocker lock(&g_hooksLock);
    (*g_retired)[connectionName].push_back(std::move(query));
}

namespace {
// The driver frees a prepared statement when its query goes and says so in the log
// when it cannot. Once the session has ended that attempt can only fail (the server
// freed the statement with the session), so the line is left out while the statements
// of an ended session go; every other message passes on.
thread_local bool t_freeingEnded = false;
std::atomic<QtMessageHandler> g_outerHandler{nullptr};
void freeingEndedHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (t_freeingEnded && type == QtWarningMsg && message.startsWith(QLatin1String("Unable to free statement"))) return;
    if (const QtMessageHandler outer = g_outerHandler.load()) outer(type, context, message);
}
}

// Counts the session as ended and lets go of what was prepared in it, after the driver
// has closed the connection: nothing is sent for a statement of a session that is
// over (the server frees them with the session), and nothing made in one session is
// freed in the next one.
static void sessionEnded(const QString &connectionName)
{
    QList<std::function<void(const QString &)>> hooks;
    {
        QMutexLocker lock(&g_hooksLock);
        hooks = g_hooks;
        ++g_sessions[connectionName];
    }
    // one thread at a time puts its filter in front of the program's handler
    static QMutex freeing;
    QMutexLocker one(&freeing);
    t_freeingEnded = true;
    g_outerHandler = qInstallMessageHandler(freeingEndedHandler);
    for (const auto &h : hooks) h(connectionName);
    // the queries retired before, and those the hooks' statements retired just now
    std::list<QSqlQuery> retired;
    {
        QMutexLocker lock(&g_hooksLock);
        const auto it = g_retired->find(connectionName);
        if (it != g_retired->end()) {
            retired = std::move(it->second);
            g_retired->erase(it);
        }
    }
    retired.clear();
    qInstallMessageHandler(g_outerHandler.exchange(nullptr));
    t_freeingEnded = false;
}

QSqlDatabase open(const QString &connectionName, const ServerSettings &s, const QString &database)
{
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase old = QSqlDatabase::database(connectionName, false);
        old.close();
        sessionEnded(connectionName);
        // the name was on a local file (the counter offline): it becomes a server connection
        const bool server = old.driverName() == QLatin1String("QPSQL");
        old = QSqlDatabase();
        if (!server) QSqlDatabase::removeDatabase(connectionName);
    } else {
        sessionEnded(connectionName);
    }
    QSqlDatabase db = QSqlDatabase::contains(connectionName) ? QSqlDatabase::database(connectionName, false)
                                                             : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    configure(db, s, database, 10);
    if (!db.open()) throw DbError::fromSql(db.lastError());
    QSqlQuery q(db);
    q.exec(QStringLiteral("set client_min_messages = warning"));
    return db;
}

void close(const QString &connectionName)
{
    if (QSqlDatabase::contains(connectionName)) QSqlDatabase::database(connectionName, false).close();
    sessionEnded(connectionName);
}

bool stillOpen(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName)) return false;
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen()) return false;
    const QVariant handle = db.driver()->handle();
    // (the type's name is that of the struct behind PGconn, or of the typedef)
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return true;
    PGconn *conn = *static_cast<PGconn *const *>(handle.constData());
    // A server ending the session sends its reason and closes the socket: the first
    // read takes the reason, the next one meets the end and libpq marks the connection
    // bad, which the driver then reports as not open. A live idle connection has
    // nothing to read, so this costs one poll.
    for (int i = 0; i < 4 && conn && PQstatus(conn) == CONNECTION_OK; ++i) {
        pollfd p{PQsocket(conn), POLLIN, 0};
        if (p.fd < 0 || ::poll(&p, 1, 0) <= 0) break;
        if (!PQconsumeInput(conn)) break;
    }
    return db.isOpen();
}

QString probe(const ServerSettings &s, const QString &database, int timeoutSeconds)
{
    const QString name = QStringLiteral("probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString err;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        configure(db, s, database, timeoutSeconds);
        if (!db.open()) {
            QSqlError e = db.lastError();
            err = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            if (err.trimmed().isEmpty()) err = QStringLiteral("无法连接数据库服务器");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return err;
}

QString quoteIdent(const QString &name)
{
    QString n = name;
    n.replace(u'"', QLatin1String("\"\""));
    return u'"' + n + u'"';
}
}
