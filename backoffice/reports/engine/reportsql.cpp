#include "backoffice/reports/engine/reportsql.h"
#include "core/base/datetext.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"

namespace ReportSql {
QString Bound::sql() const { return conditions.isEmpty() ? QStringLiteral("true") : conditions.join(QLatin1String(" and ")); }

void Bound::bindAll(TMyADOQuery &q) const
{
    for (const auto &[name, v] : values) q.setParam(name, v);
}

void dayRange(Bound &b, const QString &column, const QDate &from, const QDate &to)
{
    // a text whose first ten characters lie from the first day to the last sorts from
    // "<first>" to below "<last>" followed by the highest character
    b.add(QStringLiteral("%1 >= :dfrom and %1 < :dto || chr(1114111)").arg(column));
    b.bind(QStringLiteral("dfrom"), DateText::date(from));
    b.bind(QStringLiteral("dto"), DateText::date(to));
}

void goodsConditions(Bound &b, const QString &pattern, const QStringList &classes, bool number)
{
    if (!pattern.isEmpty()) {
        b.add(QStringLiteral("(p.P_ID ilike :search or p.P_Name ilike :search or p.P_NameShort ilike :search or p.P_Tm ilike :search") +
              (number ? QStringLiteral(" or c.id ilike :search)") : QStringLiteral(")")));
        b.bind(QStringLiteral("search"), pattern);
    }
    if (!classes.isEmpty()) {
        b.add(QStringLiteral("p.P_Specifications = any(:classes::text[])"));
        b.bind(QStringLiteral("classes"), DMx::TextArray(classes));
    }
}

void OpenWithSettings(TMyADOQuery &q, const QStringList &settings)
{
    const SessionSettings guard(settings, q.connection().connectionName());
    q.OpenQuery();
}

void OpenUncompiled(TMyADOQuery &q) { OpenWithSettings(q, SessionSettings::NoCompile()); }
}
