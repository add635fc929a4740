#include "core/startup/reconnect.h"
#include "core/db/rmohelper.h"
#include "core/startup/dm.h"

namespace Reconnection {
Outcome Reconnect(TDM &dm, const QString &databaseName, const QString &operatorName)
{
    DbConnection::open(DbConnection::mainConnectionName(), dm.server(), databaseName);
    RmoHelper().bind(DbConnection::mainConnectionName());
    // The marker lived on the old catalogue session, which ends here: forget it,
    // then claim it anew on the new session.
    DbConnection::open(DbConnection::catalogueConnectionName(), dm.server(), DbConnection::catalogueDatabase());
    dm.ExitUse(operatorName);
    if (operatorName.isEmpty()) return Outcome::Connected;
    return dm.GetUse(operatorName) ? Outcome::Connected : Outcome::MarkerTaken;
}
}
