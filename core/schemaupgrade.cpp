#include "core/schemaupgrade.h"
#include "core/myadoquery.h"

// The upgrade steps arrive with the account-set schema; until then a database
// without Data_ver is left as it is.
namespace SchemaUpgrade {
void Upgrade(const QString &) {}

int Version(const QString &connectionName)
{
    try {
        TMyADOQuery q(connectionName);
        q.SQL.Add(QStringLiteral("select coalesce(max(D_VER), 0) from Data_ver"));
        q.OpenQuery();
        return q.Fields(0).AsInteger();
    } catch (const DbError &) {
        return 0;
    }
}
}
