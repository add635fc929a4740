#include "core/admin/userwares.h"
#include "core/db/listchanges.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"

namespace DmServices {

QStringList UserWares(const QString &userName)
{
    // The operator's own warehouses; one without any may use every warehouse.
    QStringList wares;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select w_name from U_Ware where U_Name=:v0 order by id"));
    q.setParam(0, userName);
    q.OpenQuery();
    for (; !q.Eof(); q.Next()) wares << q.Fields(0).AsString();
    if (!wares.isEmpty()) return wares;
    TMyADOQuery all;
    all.SQL.Add(QStringLiteral("select W_Name from WareBasic"));
    all.OpenQuery();
    for (; !all.Eof(); all.Next()) wares << all.Fields(0).AsString();
    return wares;
}

void LoadUserWares()
{
    const QStringList wares = UserWares(Globals::CurrentUserName);
    if (wares == Globals::UserWareList) return;
    Globals::UserWareList = wares;
    ListChanges::notify(ListChanges::List::Warehouses);
}
}
