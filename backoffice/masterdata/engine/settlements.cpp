#include "backoffice/masterdata/engine/settlements.h"
#include "core/db/listchanges.h"
#include "core/db/adminsql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace Settlements {
const QList<Column> RenameColumns = {
    {QStringLiteral("StockChange"), QStringLiteral("Settlement")},
    {QStringLiteral("Del_pj"), QStringLiteral("Settlement")},
    {QStringLiteral("Del_StockChange"), QStringLiteral("Settlement")},
    {QStringLiteral("Fy_Sr_jl"), QStringLiteral("Settlement")},
    {QStringLiteral("GhsFk"), QStringLiteral("Settlement")},
    {QStringLiteral("KhFk"), QStringLiteral("Settlement")},
    {QStringLiteral("PJ_CK"), QStringLiteral("Settlement")},
    {QStringLiteral("PJ_RK"), QStringLiteral("Settlement")},
    // the account balance also sums these by name, and held documents keep their
    // account for when they are reopened
    {QStringLiteral("Xj_Yh_jl"), QStringLiteral("mc")},
    {QStringLiteral("M_Money"), QStringLiteral("Settlement")},
    {QStringLiteral("TempSheet"), QStringLiteral("Settlement")},
    {QStringLiteral("T_OpenTempSP"), QStringLiteral("Settlement")}};

namespace {
bool nameTaken(const QString &name, const QString &except)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) from Settlement where upper(trim(Settlement))=upper(:v0) and Settlement is distinct from :v1"));
    q.setParams(name, except);
    q.OpenQuery();
    return q.Fields(0).AsInteger() > 0;
}
QString checkedName(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty()) throw Refusal(QStringLiteral("付款方式不能为空！"), QStringLiteral("AdvEdit1"));
    return n;
}
}

QStringList Names()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select Settlement from Settlement order by Settlement"));
    q.OpenQuery();
    QStringList names;
    for (; !q.Eof(); q.Next()) names << q.Fields(0).AsString();
    return names;
}

int UsageCount(const QString &name)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) from StockChange where Settlement=:v0"));
    q.setParam(0, name);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}

QString Add(const QString &name, Currency opening)
{
    const QString n = checkedName(name);
    AdminSql::LockKind(QStringLiteral("Settlement"));
    if (nameTaken(n, QString()))
        throw Refusal(QStringLiteral("该付款方式已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into Settlement(Settlement,S_Money,dqje) values(:v0,:v1,:v2)"));
    q.setParams(n, opening, opening);
    AdminSql::ExecUnique(q, QStringLiteral("该付款方式已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    ListChanges::notify(ListChanges::List::PaymentMethods);
    return n;
}

QString Change(const QString &oldName, const QString &newName, Currency opening)
{
    const QString n = checkedName(newName);
    AdminSql::LockKind(QStringLiteral("Settlement"));
    if (nameTaken(n, oldName))
        throw Refusal(QStringLiteral("该付款方式已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update Settlement set Settlement=:v0,S_Money=:v1,dqje=:v2 where Settlement=:v3"));
    q.setParams(n, opening, opening, oldName);
    AdminSql::ExecUnique(q, QStringLiteral("该付款方式已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    if (n != oldName)
        for (const Column &c : RenameColumns) AdminSql::RenameIn({c.table}, c.column, oldName, n);
    ListChanges::notify(ListChanges::List::PaymentMethods);
    return n;
}

void CheckDeletable(const QString &name)
{
    if (UsageCount(name) > 0) throw Refusal(QStringLiteral("该付款方式已经在使用，不能删除！"));
}

void Delete(const QString &name)
{
    TransactionGuard tx(RmoHelper());
    CheckDeletable(name);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from Settlement where Settlement=:v0"));
    q.setParam(0, name);
    q.ExecQuery();
    ListChanges::notify(ListChanges::List::PaymentMethods);
    tx.commit();
}
}
