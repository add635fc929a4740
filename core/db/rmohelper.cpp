#include "core/db/rmohelper.h"
#include "core/db/dbconnection.h"
#include "core/db/listchanges.h"
#include "core/db/myadoquery.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

TRmoHelper &RmoHelper()
{
    static TRmoHelper helper;
    return helper;
}

TRmoHelper::TRmoHelper() : m_conn(DbConnection::mainConnectionName()) {}
TRmoHelper::TRmoHelper(const QString &connectionName) : m_conn(connectionName) {}

void TRmoHelper::bind(const QString &connectionName)
{
    m_conn = connectionName;
    m_level = 0;
}

QSqlDatabase TRmoHelper::connection() const { return QSqlDatabase::database(m_conn, false); }

void TRmoHelper::exec(const QString &sql)
{
    QSqlQuery q(connection());
    DMx::CountStatement();
    if (!DMx::ExecText(q, sql)) throw DbError::fromSql(q.lastError(), sql);
}

int TRmoHelper::BeginTrans()
{
    if (m_level > 0) throw DbError(QStringLiteral("事务已经开始"));
    exec(QStringLiteral("begin"));
    m_level = 1;
    return m_level;
}

void TRmoHelper::CommitTrans()
{
    if (m_level == 0) throw DbError(QStringLiteral("没有已开始的事务"));
    m_level = 0;
    try {
        exec(QStringLiteral("commit"));
    } catch (...) {
        if (this == &RmoHelper()) ListChanges::transactionRolledBack();
        throw;
    }
    if (this == &RmoHelper()) ListChanges::transactionCommitted();
}

void TRmoHelper::RollbackTrans()
{
    if (m_level == 0) return;
    m_level = 0;
    QSqlQuery q(connection());
    DMx::CountStatement();
    q.exec(QStringLiteral("rollback"));
    if (this == &RmoHelper()) ListChanges::transactionRolledBack();
}

bool TRmoHelper::TryExec(TMyADOQuery &q, QString *error)
{
    const bool guarded = m_level > 0;
    const QString sp = QStringLiteral("kv_sp%1").arg(++m_savepoint);
    try {
        if (guarded) exec(QStringLiteral("savepoint ") + sp);
        q.ExecQuery();
        if (guarded) exec(QStringLiteral("release savepoint ") + sp);
        return true;
    } catch (const DbError &e) {
        if (guarded) {
            QSqlQuery r(connection());
            r.exec(QStringLiteral("rollback to savepoint ") + sp);
            r.exec(QStringLiteral("release savepoint ") + sp);
        }
        if (error) *error = e.message();
        return false;
    }
}

bool TRmoHelper::TryExec(const QString &sql, QString *error)
{
    TMyADOQuery q(connection());
    q.SQL.Add(sql);
    return TryExec(q, error);
}

QStringList TRmoHelper::SplitScript(const QString &script)
{
    static const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList batches, cur;
    for (const QString &line : script.split(u'\n')) {
        QString l = line;
        if (l.endsWith(u'\r')) l.chop(1);
        if (go.match(l).hasMatch()) {
            QString b = cur.join(u'\n');
            if (!b.trimmed().isEmpty()) batches << b;
            cur.clear();
        } else {
            cur << l;
        }
    }
    QString b = cur.join(u'\n');
    if (!b.trimmed().isEmpty()) batches << b;
    return batches;
}

void TRmoHelper::RunScript(const QString &script)
{
    for (const QString &batch : SplitScript(script)) exec(batch);
}
