#include "backoffice/reports/engine/reportsql.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"

namespace ReportSql {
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
