#pragma once
// A failed statement: carries the server's own message text, shown to the user as the
// server words it (its primary message with any DETAIL and HINT, not the CONTEXT lines
// of the functions it passed through: EngineError::shownMessage; a text too long for
// its column, and a failure without any text, excepted below). The whole text is kept
// (serverText) and written to the program's log when the shown text leaves part of it out.
#include <QString>
#include <stdexcept>

class QSqlError;

class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &sqlState = {}, const QString &statement = {});
    // The failure of a statement or connection as the driver reports it: the server's
    // text (the driver's own when the server gave none), without the state the driver
    // appends to it as a last line, "(23505)". A connection that ended under the
    // statement (the server ended the session, the network went away: states 08xxx and
    // 57P01 to 57P03, or no state at all, which the driver writes "()" or, for a
    // statement it could not send on a connection no longer open, leaves out) reads as the
    // counter and the back office say it in Chinese; the server's text stays for the log.
    static DbError fromSql(const QSqlError &e, const QString &statement = {});
    // A statement not run because its connection is not open (the server ended it and
    // does not answer yet): told as a connection lost under a statement is, with
    // nothing for the log, as nothing reached the server. Callers check the
    // connection before they prepare on it (the driver would only warn in the log).
    static DbError notConnected(const QString &statement = {});
    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }   // e.g. "23505" unique violation
    QString statement() const { return m_statement; }
    // The server's whole text as it came (context lines included), for the log.
    QString serverText() const { return m_serverText; }
private:
    struct Shown { QString text; };
    DbError(const Shown &shown, const QString &serverText, const QString &sqlState, const QString &statement);
    // A text too long for its column (SQLSTATE 22001, "value too long for type
    // character varying(250)") reads in Chinese with its limit; the fields take at
    // most their columns' lengths, so this is the last line of defence.
    static QString readable(const QString &message, const QString &sqlState);
    QString m_message, m_sqlState, m_statement, m_serverText;
};
