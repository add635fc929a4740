#include "core/db/adminsql.h"
#include "core/db/serverrefusal.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include <QStringList>

namespace AdminSql {
void RenameIn(const QStringList &tables, const QString &column, const QString &oldValue, const QString &newValue)
{
    for (const QString &t : tables) {
        // table and column names come from fixed lists in the code, never from input
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("update %1 set %2=:v0 where %2=:v1").arg(t, column));
        q.setParams(newValue, oldValue);
        q.ExecQuery();
    }
}

void LockKind(const QString &kind)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select pg_advisory_xact_lock(hashtext(:v0))"));
    q.setParam(0, QStringLiteral("korvex-master:") + kind);
    q.OpenQuery();
}

void ExecUnique(TMyADOQuery &q, const QString &message, const QString &field)
{
    try {
        q.ExecQuery();
    } catch (const DbError &e) {
        ServerRefusal::rethrow(e, {.taken = Refusal(message, field)});
    }
}
}
