#include "core/db/dberror.h"
#include "core/base/engineerror.h"
#include <QDebug>
#include <QRegularExpression>

DbError::DbError(const QString &message, const QString &sqlState, const QString &statement)
    : std::runtime_error(readable(EngineError::shownMessage(message), sqlState).toStdString()),
      m_message(QString::fromUtf8(what())), m_sqlState(sqlState), m_statement(statement), m_serverText(message)
{
    // the statement is not logged: its text may quote what was typed
    if (m_message != message) qWarning().noquote() << "server error" << sqlState << message;
}

QString DbError::readable(const QString &message, const QString &sqlState)
{
    // a statement on a connection the server has ended (or never opened) fails with no text
    if (message.trimmed().isEmpty()) return QStringLiteral("数据库操作失败，没有得到数据库服务器的回答，请检查与服务器的连接！");
    if (sqlState != QLatin1String("22001")) return message;
    static const QRegularExpression length(QStringLiteral("character(?: varying)?\\((\\d+)\\)"));
    const QRegularExpressionMatch m = length.match(message);
    if (m.hasMatch()) return QStringLiteral("输入的内容太长，最多只能输入%1个字，请修改后再保存！").arg(m.captured(1));
    return QStringLiteral("输入的内容太长，请修改后再保存！");
}
