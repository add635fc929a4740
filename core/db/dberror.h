#pragma once
// A failed statement: carries the server's own message text, shown to the user as is.
#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &sqlState = {}, const QString &statement = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_sqlState(sqlState), m_statement(statement) {}
    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }   // e.g. "23505" unique violation
    QString statement() const { return m_statement; }
private:
    QString m_message, m_sqlState, m_statement;
};
