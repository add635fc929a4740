#include "core/admin/uselog.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace DmServices {

void WriteUseLog(const QString &content)
{
    try {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("insert into UseLog(Date_Time,U_Name,Content) values(:v0,:v1,:v2)"));
        q.setParams(DateText::now(), Globals::CurrentUserName, content);
        RmoHelper().TryExec(q);
    } catch (...) {
        // the operation log never stops the operation it records
    }
}

void AddOften(const QString &formName, const QString &buttonName, const QString &caption)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into Often(Form,Sender,zt,Caption) values(:v0,:v1,2,:v2)"));
    q.setParams(formName, buttonName, caption);
    q.ExecQuery();
}
}
