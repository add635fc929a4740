#include "core/db/dberror.h"
#include "core/base/engineerror.h"
#include <QDebug>
#include <QRegularExpression>
#include <QSqlError>

namespace {
const QString kNoAnswer = QStringLiteral("数据库操作失败，没有得到数据库服务器的回答，请检查与服务器的连接！");
}

DbError::DbError(const QString &message, const QString &sqlState, const QString &statement)
    : DbError(Shown{readable(EngineError::shownMessage(message), sqlState)}, message, sqlState, statement)
{
}

DbError::DbError(const Shown &shown, const QString &serverText, const QString &sqlState, const QString &statement)
    : std::runtime_error(shown.text.toStdString()), m_message(shown.text), m_sqlState(sqlState), m_statement(statement),
      m_serverText(serverText)
{
    // the statement is not logged: its text may quote what was typed
    if (m_message != serverText) qWarning().noquote() << "server error" << sqlState << serverText;
}

DbError DbError::fromSql(const QSqlError &e, const QString &statement)
{
    const QString state = e.nativeErrorCode();
    QString text = e.databaseText();
    // the driver writes the result's state after the text; a failure of the connection
    // itself (libpq's own text) has none
    const QString appended = u'(' + state + u')';
    const bool driverState = text.endsWith(appended);
    if (driverState) {
        text.chop(appended.size());
        while (text.endsWith(u'\n')) text.chop(1);
    }
    if (text.isEmpty()) text = e.text();
    // A statement the server driver could not even send (the connection is no longer
    // open: libpq's "no connection to the server") has no result and so no state, and
    // nothing appended either; every answer of the server carries a state.
    const bool unsent = state.isEmpty() && e.driverText().startsWith(QLatin1String("QPSQL: "));
    const bool lost = (driverState && state.isEmpty()) || unsent || state.startsWith(QLatin1String("08"))
                      || state == QLatin1String("57P01") || state == QLatin1String("57P02") || state == QLatin1String("57P03");
    if (lost) return DbError(Shown{kNoAnswer}, text, state, statement);
    return DbError(text, state, statement);
}

DbError DbError::notConnected(const QString &statement) { return DbError(Shown{kNoAnswer}, kNoAnswer, {}, statement); }

QString DbError::readable(const QString &message, const QString &sqlState)
{
    // a statement on a connection the server has ended (or never opened) fails with no text
    if (message.trimmed().isEmpty()) return kNoAnswer;
    if (sqlState != QLatin1String("22001")) return message;
    static const QRegularExpression length(QStringLiteral("character(?: varying)?\\((\\d+)\\)"));
    const QRegularExpressionMatch m = length.match(message);
    if (m.hasMatch()) return QStringLiteral("输入的内容太长，最多只能输入%1个字，请修改后再保存！").arg(m.captured(1));
    return QStringLiteral("输入的内容太长，请修改后再保存！");
}
