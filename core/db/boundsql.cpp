#include "core/db/boundsql.h"
#include "core/base/datetext.h"
#include "core/db/myadoquery.h"

void BoundSql::addDayRange(const QString &column, const QDate &from, const QDate &to)
{
    add(column + QStringLiteral(" >= :dfrom and ") + column + QStringLiteral(" < :dto || chr(1114111)"));
    bind(QStringLiteral("dfrom"), DateText::date(from));
    bind(QStringLiteral("dto"), DateText::date(to));
}

QString BoundSql::sql() const { return conditions.isEmpty() ? QStringLiteral("true") : conditions.join(QLatin1String(" and ")); }

void BoundSql::bindAll(TMyADOQuery &q) const
{
    for (const auto &[name, v] : values) q.setParam(name, v);
}

void BoundSql::addAfterKey(const QString &date, const QString &second, const QVariant &after, bool numeric, bool ascending)
{
    const QStringList key = after.toString().split(u'\t');
    if (after.isNull() || key.size() != 2) return;
    add(QStringLiteral("%1 %4= :adate and (%1, %2) %4 (:adate, :asecond%3)")
            .arg(date, second, QLatin1String(numeric ? "::int" : ""), QLatin1String(ascending ? ">" : "<")));
    bind(QStringLiteral("adate"), key[0]);
    bind(QStringLiteral("asecond"), key[1]);
}

void BoundSql::apply(TMyADOQuery &q, const QString &sql) const
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    bindAll(q);
}
