#pragma once
// The transaction facade: one transaction at a time on the data module's connection.
// Every multi-statement save runs between BeginTrans and CommitTrans; any error rolls
// the whole save back. TransactionGuard rolls back unless committed.
#include "core/db/dberror.h"
#include <QSqlDatabase>
#include <QString>

class TMyADOQuery;

class TRmoHelper {
public:
    TRmoHelper();
    explicit TRmoHelper(const QString &connectionName);
    void bind(const QString &connectionName);
    QSqlDatabase connection() const;

    int BeginTrans();     // returns the transaction level (1)
    void CommitTrans();
    void RollbackTrans(); // does nothing when no transaction is open
    bool InTransaction() const { return m_level > 0; }

    // Runs one statement whose failure the caller ignores. Inside a transaction it
    // runs under a savepoint so a failure does not abort the transaction; outside it
    // runs on its own. Returns false (and the error text) on failure, never throws.
    bool TryExec(TMyADOQuery &q, QString *error = nullptr);
    bool TryExec(const QString &sql, QString *error = nullptr);

    // Runs a script whose batches are separated by lines holding only "GO".
    // Throws DbError at the first failing batch, also when the statement that fails
    // is not the batch's first; inside a transaction the caller then rolls back.
    void RunScript(const QString &script);
    static QStringList SplitScript(const QString &script);

private:
    void exec(const QString &sql);
    QString m_conn;
    int m_level = 0;
    int m_savepoint = 0;
};

// Rolls back on scope exit unless commit() was called.
class TransactionGuard {
public:
    explicit TransactionGuard(TRmoHelper &h) : m_h(h) { m_h.BeginTrans(); }
    ~TransactionGuard() { if (!m_done) { try { m_h.RollbackTrans(); } catch (...) {} } }
    void commit() { m_h.CommitTrans(); m_done = true; }
private:
    TRmoHelper &m_h;
    bool m_done = false;
};

// The program's one facade, bound to ADOConnection1 at the end of the start-up.
TRmoHelper &RmoHelper();
