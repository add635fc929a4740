#include "core/startup/reconnect.h"
#include "core/db/rmohelper.h"
#include "core/startup/dm.h"
#include <QThread>

namespace Reconnection {
Outcome Reconnect(TDM &dm, const QString &databaseName, const QString &operatorName)
{
    DbConnection::open(DbConnection::mainConnectionName(), dm.server(), databaseName);
    RmoHelper().bind(DbConnection::mainConnectionName());
    // The marker lived on the old catalogue session, which ends here (the server
    // frees what it held); it is claimed anew on the new session.
    dm.OpenCatalogue(DbConnection::catalogueDatabase());
    if (operatorName.isEmpty()) return Outcome::Connected;
    // The old session's end reaches the server a moment after the close: a mark it
    // still holds is waited for briefly before another workstation is assumed.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (dm.GetUse(operatorName)) return Outcome::Connected;
        QThread::msleep(100);
    }
    return Outcome::MarkerTaken;
}
}
