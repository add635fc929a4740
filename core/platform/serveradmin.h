#pragma once
// A connection of its own to the server's maintenance database ("postgres"), for
// what concerns whole databases: creating, renaming and dropping them, their
// comments, and the lock a restore holds on its account set. Statements about
// databases cannot be prepared: names go in as quoted identifiers, texts as
// literals from literal().
#include "core/db/dbconnection.h"
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class ServerAdmin {
public:
    explicit ServerAdmin(const ServerSettings &s); // throws DbError
    ~ServerAdmin();
    ServerAdmin(const ServerAdmin &) = delete;
    ServerAdmin &operator=(const ServerAdmin &) = delete;

    // False once the connection is lost (the server or this session was ended).
    bool isOpen() const { return m_db.isOpen(); }
    // Throws DbError with the server's text, also when a later statement of a plain
    // text of several statements fails.
    void exec(const QString &sql, const QVariantList &params = {});
    bool tryExec(const QString &sql, const QVariantList &params = {});
    QList<QVariantList> rows(const QString &sql, const QVariantList &params = {});
    // The statements as one transaction: all or none. Throws DbError.
    void execAtomically(const QStringList &statements);

    bool databaseExists(const QString &name);
    // Ends the client sessions on a database, each on its own: one that may not be
    // ended (another role's) leaves the others ended. The server's own workers there
    // (autovacuum) are not signalled: only a superuser may, and a rename or a drop
    // of the database stops them itself.
    void endSessions(const QString &dbName);
    // Drops the database if it is there, its client sessions ended first. False when
    // it is still there after a few tries.
    bool dropDatabase(const QString &name);
    // The restore lock of an account set: held by the restore that replaces it, so
    // nobody else touches that set's copies meanwhile. Ends with this connection.
    bool tryLockSet(const QString &dbName);
    void unlockSet(const QString &dbName);
    // True when any restore holds its lock on this server.
    bool anySetLocked();

    // A text literal that means `text` whatever the server's string settings.
    static QString literal(const QString &text);
    static QString ident(const QString &name) { return DbConnection::quoteIdent(name); }

private:
    QString m_name;
    QSqlDatabase m_db;
};
