#include "pos/engine/possql.h"
#include "core/db/dbconnection.h"
#include "core/db/dberror.h"
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

namespace Pos::PosSql {

bool onFile()
{
    return QSqlDatabase::database(DbConnection::mainConnectionName(), false).driverName() == QLatin1String("QSQLITE");
}

QVariant money(Currency c) { return onFile() ? QVariant(qint64(c.raw())) : c.toVariant(); }

Currency money(const QVariant &v) { return money(v, onFile()); }

Currency money(const QVariant &v, bool file)
{
    if (v.isNull()) return {};
    return file ? Currency::fromRaw(v.toLongLong()) : Currency::fromVariant(v);
}

QString containsPattern(const QString &text)
{
    QString t = text.toUpper();
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return u'%' + t + u'%';
}

namespace {
std::function<void(const QString &, const QVariantList &)> &trace()
{
    static std::function<void(const QString &, const QVariantList &)> t;
    return t;
}
}

void setStatementTrace(std::function<void(const QString &sql, const QVariantList &values)> t) { trace() = std::move(t); }

namespace {
// On the offline file a statement stepped but not read to its end keeps the file's
// snapshot of that moment open on the connection: once another connection (the upload,
// the refresh) commits, every write of this connection fails with "database is locked"
// however long it waits. So the rows are read into the query at once, which ends the
// statement, and the caller walks them from the top.
void release(QSqlQuery &q)
{
    if (!q.isSelect()) return;
    q.last();
    q.seek(-1);
}
}

QSqlQuery run(const QString &sql, const QVariantList &values)
{
    if (trace()) trace()(sql, values);
    const QSqlDatabase db = QSqlDatabase::database(DbConnection::mainConnectionName(), false);
    if (!db.isOpen()) throw DbError::notConnected(sql);
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const bool file = q.driver() && q.driver()->dbmsType() == QSqlDriver::SQLite;
    q.setForwardOnly(!file);
    if (!q.prepare(sql)) throw DbError::fromSql(q.lastError(), sql);
    for (int i = 0; i < values.size(); ++i) q.bindValue(QStringLiteral(":v%1").arg(i), values[i]);
    if (!q.exec()) throw DbError::fromSql(q.lastError(), sql);
    if (file) release(q);
    return q;
}

Statements::~Statements() { retireEnded(); }

// Queries made in a session that has ended (the connection opened anew, or found
// ended) are not freed in the next one or against the ended one (DbConnection::retire).
void Statements::retireEnded()
{
    const QString conn = DbConnection::mainConnectionName();
    if (m_session == DbConnection::session(conn) && QSqlDatabase::database(conn, false).isOpen()) return;
    for (auto &[text, q] : m_queries) DbConnection::retire(conn, std::move(q));
    m_queries.clear();
}

QSqlQuery &Statements::run(const QString &sql, const QVariantList &values)
{
    if (trace()) trace()(sql, values);
    QSqlDatabase db = QSqlDatabase::database(DbConnection::mainConnectionName(), false);
    const quint64 session = DbConnection::session(DbConnection::mainConnectionName());
    if (db.driver() != m_driver || session != m_session) {
        retireEnded();
        m_queries.clear();
        m_driver = db.driver();
        m_session = session;
        m_file = m_driver && m_driver->dbmsType() == QSqlDriver::SQLite;
    }
    if (!db.isOpen()) throw DbError::notConnected(sql);
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        QSqlQuery q(db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.setForwardOnly(!m_file);
        if (!q.prepare(sql)) throw DbError::fromSql(q.lastError(), sql);
        it = m_queries.emplace(sql, q).first;
    }
    QSqlQuery &q = it->second;
    for (int i = 0; i < values.size(); ++i) q.bindValue(QStringLiteral(":v%1").arg(i), values[i]);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        // on a connection found ended it waits for the next session's start to go
        if (!db.isOpen()) DbConnection::retire(DbConnection::mainConnectionName(), std::move(q));
        m_queries.erase(it);
        throw DbError::fromSql(e, sql);
    }
    if (m_file) release(q);
    return q;
}
}
