#include "core/admin/branches.h"
#include "core/db/adminsql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace Branches {
void Save(const BranchInput &in)
{
    const QString code = in.code.trimmed();
    const QString name = in.name.trimmed();
    TMyADOQuery q;
    if (in.adding) {
        AdminSql::LockKind(QStringLiteral("Chain"));
        q.SQL.Add(QStringLiteral("select count(*) from Chain where upper(trim(Chain_id))=upper(:v0)"));
        q.setParam(0, code);
        q.OpenQuery();
        if (q.Fields(0).AsInteger() > 0)
            throw Refusal(QStringLiteral("分店编号已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
        q.CloseQuery();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("insert into Chain(Chain_id,Chain_Name,Chain_Tel,Chain_Address,Chain_bz,Chain_Stop)"));
        q.SQL.Add(QStringLiteral("values(:v0,:v1,:v2,:v3,:v4,:v5)"));
        q.setParams(code, name, AdminSql::nn(in.tel), AdminSql::nn(in.address), AdminSql::nn(in.remark), int(in.stopped));
        AdminSql::ExecUnique(q, QStringLiteral("分店编号已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
        return;
    }
    if (in.stopped && code == HeadStore) throw Refusal(QStringLiteral("总店不能停止使用！"), QStringLiteral("CheckBox1"));
    q.SQL.Add(QStringLiteral("update Chain set Chain_Name=:v0,Chain_Tel=:v1,Chain_Address=:v2,Chain_bz=:v3,Chain_Stop=:v4"));
    q.SQL.Add(QStringLiteral("where Chain_id=:v5"));
    q.setParams(name, AdminSql::nn(in.tel), AdminSql::nn(in.address), AdminSql::nn(in.remark), int(in.stopped), code);
    q.ExecQuery();
    AdminSql::RenameIn({QStringLiteral("PersonnelBasic"), QStringLiteral("Users")}, QStringLiteral("Chain_Name"),
                       in.oldName, name);
}

void CheckDeletable(const QString &code)
{
    if (code == HeadStore) throw Refusal(QStringLiteral("该分店为系统默认不能被删除！"));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) from StockChange where Chain_id=:v0"));
    q.setParam(0, code);
    q.OpenQuery();
    if (q.Fields(0).AsInteger() != 0) throw Refusal(QStringLiteral("该分店已经在使用不能被删除！"));
}

void Delete(const QString &code)
{
    TransactionGuard tx(RmoHelper());
    CheckDeletable(code);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from Chain where Chain_id=:v0"));
    q.setParam(0, code);
    q.ExecQuery();
    tx.commit();
}
}
