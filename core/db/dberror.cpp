#include "core/db/dberror.h"
#include <QRegularExpression>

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
