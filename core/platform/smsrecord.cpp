#include "core/platform/smsrecord.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace SmsRecord {
bool Write(const QString &tel, const QString &content, const QString &name, const QString &status, const QString &kind)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into SMS_Record(Date_Time,Tel,nr,M_Name,zt,U_Name,sl,bz)"));
    q.SQL.Add(QStringLiteral("values(:v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7)"));
    q.setParams(DateText::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), tel, content, name,
                status.left(250), Globals::CurrentUserName, 1, kind);
    return RmoHelper().TryExec(q);
}
}
