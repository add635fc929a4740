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

void ClearRecent()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from Often where zt=2"));
    q.ExecQuery();
}

void SaveShortcuts(const QList<Shortcut> &shortcuts)
{
    TransactionGuard tx(RmoHelper());
    TMyADOQuery del;
    del.SQL.Add(QStringLiteral("delete from Often where zt=1"));
    del.ExecQuery();
    TMyADOQuery ins;
    ins.SQL.Add(QStringLiteral("insert into Often(Form,Sender,zt,Caption) values(:v0,:v1,:v2,:v3)"));
    for (const Shortcut &s : shortcuts) {
        ins.setParams(s.formName, s.buttonName, 1, s.caption);
        ins.ExecQuery();
    }
    tx.commit();
}
}
