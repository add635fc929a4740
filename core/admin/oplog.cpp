#include "core/admin/oplog.h"
#include "core/admin/uselog.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace OpLog {
void Query(TMyADOQuery &q, const QDate &from, const QDate &to, const QString &userName)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select * from UseLog where left(Date_Time,10)>=:v0 and left(Date_Time,10)<=:v1"));
    if (!userName.isEmpty()) q.SQL.Add(QStringLiteral("and U_Name=:v2"));
    q.SQL.Add(QStringLiteral("order by Date_Time"));
    q.setParam(0, from.toString(QStringLiteral("yyyy-MM-dd")));
    q.setParam(1, to.toString(QStringLiteral("yyyy-MM-dd")));
    if (!userName.isEmpty()) q.setParam(2, userName);
    q.OpenQuery();
}

void ClearAll()
{
    TransactionGuard tx(RmoHelper());
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from UseLog"));
    q.ExecQuery();
    DmServices::WriteUseLog(QStringLiteral("清除所有日志"));
    tx.commit();
}
}
