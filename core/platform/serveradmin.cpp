#include "core/platform/serveradmin.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {
// Class of the advisory lock a restore holds on its account set (the second key is
// the hash of the set's database name).
constexpr int kRestoreLockClass = 1263944516;

[[noreturn]] void fail(const QSqlError &e, const QString &sql)
{
    throw DbError::fromSql(e, sql);
}
}

ServerAdmin::ServerAdmin(const ServerSettings &s)
    : m_name(QStringLiteral("kv-admin-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    try {
        m_db = DbConnection::open(m_name, s, QStringLiteral("postgres"));
    } catch (...) {
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw;
    }
}

ServerAdmin::~ServerAdmin()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void ServerAdmin::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    bool ok;
    if (params.isEmpty()) {
        // a plain text may hold several statements: every one's result is read
        ok = DMx::ExecText(q, sql);
    } else {
        q.prepare(sql);
        for (const QVariant &p : params) q.addBindValue(p);
        ok = q.exec();
    }
    if (!ok) fail(q.lastError(), sql);
}

bool ServerAdmin::tryExec(const QString &sql, const QVariantList &params)
{
    try {
        exec(sql, params);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

QList<QVariantList> ServerAdmin::rows(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &p : params) q.addBindValue(p);
    if (!q.exec()) fail(q.lastError(), sql);
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        out << row;
    }
    return out;
}

void ServerAdmin::execAtomically(const QStringList &statements)
{
    if (!m_db.transaction()) fail(m_db.lastError(), QStringLiteral("begin"));
    try {
        for (const QString &s : statements) exec(s);
    } catch (...) {
        m_db.rollback();
        throw;
    }
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        m_db.rollback();
        fail(e, QStringLiteral("commit"));
    }
}

bool ServerAdmin::databaseExists(const QString &name)
{
    return !rows(QStringLiteral("select 1 from pg_database where datname = ?"), {name}).isEmpty();
}

void ServerAdmin::endSessions(const QString &dbName)
{
    QList<QVariantList> sessions;
    try {
        sessions = rows(QStringLiteral("select pid from pg_stat_activity where datname = ? and pid <> pg_backend_pid() "
                                       "and backend_type = 'client backend'"),
                        {dbName});
    } catch (const DbError &) {
        return;
    }
    for (const QVariantList &s : sessions) tryExec(QStringLiteral("select pg_terminate_backend(?)"), {s.value(0)});
}

bool ServerAdmin::dropDatabase(const QString &name)
{
    // a plain drop waits up to five seconds for ended sessions to leave and stops
    // autovacuum there; "with (force)" would refuse outright on an autovacuum worker
    for (int attempt = 0; attempt < 3; ++attempt) {
        endSessions(name);
        if (tryExec(QStringLiteral("drop database if exists %1").arg(ident(name)))) return true;
        if (!isOpen()) return false;
    }
    try {
        return !databaseExists(name);
    } catch (const DbError &) {
        return false;
    }
}

bool ServerAdmin::tryLockSet(const QString &dbName)
{
    const auto r = rows(QStringLiteral("select pg_try_advisory_lock(?, hashtext(?))"), {kRestoreLockClass, dbName});
    return !r.isEmpty() && r.first().value(0).toBool();
}

void ServerAdmin::unlockSet(const QString &dbName)
{
    tryExec(QStringLiteral("select pg_advisory_unlock(?, hashtext(?))"), {kRestoreLockClass, dbName});
}

bool ServerAdmin::anySetLocked()
{
    return !rows(QStringLiteral("select 1 from pg_locks where locktype = 'advisory' and classid = ?::oid and granted "
                                "and database = (select oid from pg_database where datname = current_database())"),
                 {kRestoreLockClass})
                .isEmpty();
}

QString ServerAdmin::literal(const QString &text)
{
    // E'' reads a backslash as an escape under any standard_conforming_strings
    QString t = text;
    t.replace(u'\\', QLatin1String("\\\\"));
    t.replace(u'\'', QLatin1String("''"));
    return QStringLiteral("E'") + t + u'\'';
}
