#pragma once
// A failed statement: carries the server's own message text, shown to the user as the
// server words it (its primary message with any DETAIL and HINT, not the CONTEXT lines
// of the functions it passed through: EngineError::shownMessage; a text too long for
// its column, and a failure without any text, excepted below). The whole text is kept
// (serverText) and written to the program's log when the shown text leaves part of it out.
#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &sqlState = {}, const QString &statement = {});
    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }   // e.g. "23505" unique violation
    QString statement() const { return m_statement; }
    // The server's whole text as it came (context lines included), for the log.
    QString serverText() const { return m_serverText; }
private:
    // A text too long for its column (SQLSTATE 22001, "value too long for type
    // character varying(250)") reads in Chinese with its limit; the fields take at
    // most their columns' lengths, so this is the last line of defence.
    static QString readable(const QString &message, const QString &sqlState);
    QString m_message, m_sqlState, m_statement, m_serverText;
};
