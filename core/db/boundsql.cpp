#include "core/db/boundsql.h"
#include "core/base/datetext.h"
#include "core/db/myadoquery.h"

QString BoundSql::dayAfter(const QDate &to)
{
    if (!to.isValid()) return {};
    const QDate next = to.addDays(1);
    // a five-digit year would sort below the four-digit ones
    return next.year() > 9999 ? QStringLiteral("~") : DateText::date(next);
}

void BoundSql::addDayRange(const QString &column, const QDate &from, const QDate &to, const QString &prefix)
{
    add(QStringLiteral("%1 >= :%2from and %1 < :%2next").arg(column, prefix));
    bind(prefix + QStringLiteral("from"), DateText::date(from));
    bind(prefix + QStringLiteral("next"), dayAfter(to));
}

void BoundSql::addOutsideDayRange(const QString &column, const QDate &from, const QDate &to, const QString &prefix)
{
    add(QStringLiteral("(%1 < :%2from or %1 >= :%2next or %1 is null)").arg(column, prefix));
    bind(prefix + QStringLiteral("from"), DateText::date(from));
    bind(prefix + QStringLiteral("next"), dayAfter(to));
}

QString BoundSql::sql() const { return conditions.isEmpty() ? QStringLiteral("true") : conditions.join(QLatin1String(" and ")); }

QString BoundSql::andAll() const
{
    QString out;
    for (const QString &c : conditions) out += QStringLiteral(" and ") + c;
    return out;
}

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
