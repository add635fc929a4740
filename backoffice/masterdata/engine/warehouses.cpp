#include "backoffice/masterdata/engine/warehouses.h"
#include "core/db/listchanges.h"
#include "core/db/adminsql.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QDateTime>

namespace Warehouses {
const QStringList RenameTables = {
    QStringLiteral("StockChange"), QStringLiteral("Stock"), QStringLiteral("CB_Change"), QStringLiteral("Del_pj"),
    QStringLiteral("Del_StockChange"), QStringLiteral("PJ_CK"), QStringLiteral("PJ_RK"), QStringLiteral("StockPD"),
    QStringLiteral("TempSheet"), QStringLiteral("U_Ware")};

namespace {
bool nameTaken(const QString &name, const QString &except)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) from WareBasic where upper(trim(W_Name))=upper(:v0) and W_Name is distinct from :v1"));
    q.setParams(name, except);
    q.OpenQuery();
    return q.Fields(0).AsInteger() > 0;
}
QString checkedName(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty()) throw Refusal(QStringLiteral("仓库名称不能为空！"), QStringLiteral("AdvEdit1"));
    return n;
}
}

QString NewId()
{
    QDateTime t = QDateTime::currentDateTime();
    for (;;) {
        const QString id = t.toString(QStringLiteral("yyyyMMddHHmmss"));
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select count(*) from WareBasic where id=:v0"));
        q.setParam(0, id);
        q.OpenQuery();
        if (q.Fields(0).AsInteger() == 0) return id;
        t = t.addSecs(1);
    }
}

QString Add(const QString &name)
{
    const QString n = checkedName(name);
    AdminSql::LockKind(QStringLiteral("WareBasic"));
    if (nameTaken(n, QString()))
        throw Refusal(QStringLiteral("该仓库名称已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into WareBasic(W_Name,Chain_Name,id,Chain_ID) values(:v0,:v1,:v2,:v3)"));
    q.setParams(n, AdminSql::nn({}), NewId(), AdminSql::nn({}));
    AdminSql::ExecUnique(q, QStringLiteral("该仓库名称已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    TMyADOQuery u;
    u.SQL.Add(QStringLiteral("insert into U_Ware(U_Name,w_name) select U_Name,:v0 from Users"));
    u.setParam(0, n);
    u.ExecQuery();
    return n;
}

QString Rename(const QString &oldName, const QString &newName)
{
    const QString n = checkedName(newName);
    AdminSql::LockKind(QStringLiteral("WareBasic"));
    if (nameTaken(n, oldName))
        throw Refusal(QStringLiteral("该仓库名称已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update WareBasic set W_Name=:v0,Chain_Name=:v1,Chain_ID=:v2 where W_Name=:v3"));
    q.setParams(n, AdminSql::nn({}), AdminSql::nn({}), oldName);
    AdminSql::ExecUnique(q, QStringLiteral("该仓库名称已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    if (n != oldName) AdminSql::RenameIn(RenameTables, QStringLiteral("W_Name"), oldName, n);
    return n;
}

void CheckDeletable(const QString &name)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) from Stock where w_name=:v0"));
    q.setParam(0, name);
    q.OpenQuery();
    if (q.Fields(0).AsInteger() > 0) throw Refusal(QStringLiteral("该仓库已经在使用，不能删除！"));
}

void Delete(const QString &id, const QString &name)
{
    TransactionGuard tx(RmoHelper());
    CheckDeletable(name);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from WareBasic where id=:v0"));
    q.setParam(0, id);
    q.ExecQuery();
    TMyADOQuery u;
    u.SQL.Add(QStringLiteral("delete from u_ware where w_name=:v0"));
    u.setParam(0, name);
    u.ExecQuery();
    tx.commit();
}

void ApplyToUserWares(const QString &oldName, const QString &newName)
{
    QStringList &list = Globals::UserWareList;
    if (oldName.isEmpty()) {
        if (newName.isEmpty() || list.contains(newName)) return;
        list << newName;
    } else {
        if (oldName == newName || !list.contains(oldName)) return;
        list.removeAll(oldName);
        if (!newName.isEmpty()) list << newName;
    }
    ListChanges::notify(ListChanges::List::Warehouses);
}
}
