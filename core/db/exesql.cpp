#include "core/db/exesql.h"
#include "core/db/dbconnection.h"

namespace DMx {

static void bindAll(TMyADOQuery &q, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) q.setParam(QStringLiteral("v%1").arg(i), params[i]);
}

int ExeSQL(const QString &sql, const QVariantList &params, const QString &connectionName)
{
    TMyADOQuery q(connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName);
    q.SQL.Add(sql);
    bindAll(q, params);
    return q.ExecQuery();
}

void OpenSQL(TMyADOQuery &q, const QString &sql, const QVariantList &params)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    bindAll(q, params);
    q.OpenQuery();
}

QString TextArray(const QStringList &items)
{
    QStringList quoted;
    quoted.reserve(items.size());
    for (QString s : items) {
        s.replace(u'\\', QLatin1String("\\\\"));
        s.replace(u'"', QLatin1String("\\\""));
        quoted << u'"' + s + u'"';
    }
    return u'{' + quoted.join(u',') + u'}';
}

QStringList ClassCodes(const QString &quotedList)
{
    QStringList out;
    for (const QString &part : quotedList.split(u',', Qt::SkipEmptyParts)) {
        QString c = part.trimmed();
        if (c.size() >= 2 && c.startsWith(u'\'') && c.endsWith(u'\'')) c = c.mid(1, c.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        if (!c.isEmpty()) out << c;
    }
    return out;
}

QString ContainsPattern(const QString &text)
{
    QString s = text;
    s.replace(u'\\', QLatin1String("\\\\"));
    s.replace(u'%', QLatin1String("\\%"));
    s.replace(u'_', QLatin1String("\\_"));
    return u'%' + s + u'%';
}

QString WorkTableName(const QString &name)
{
    if (name.isEmpty() || name.toUtf8().size() > 63)
        throw DbError(QStringLiteral("工作表名称无效或过长：%1").arg(name), QStringLiteral("42622"));
    return DbConnection::quoteIdent(name);
}
}
