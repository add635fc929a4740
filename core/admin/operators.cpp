#include "core/admin/operators.h"
#include "core/db/adminsql.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/admin/passwords.h"
#include "core/admin/rights.h"
#include "core/db/rmohelper.h"
#include <QRegularExpression>

namespace Operators {
const QStringList RenameTables = {
    QStringLiteral("CB_Change"), QStringLiteral("Del_StockChange"), QStringLiteral("Fy_Sr_jl"),
    QStringLiteral("StockChange"), QStringLiteral("StockPD"), QStringLiteral("T_Table"),
    QStringLiteral("T_Table1"), QStringLiteral("Users"), QStringLiteral("Xj_Yh_jl"),
    QStringLiteral("PJ_CK"), QStringLiteral("PJ_RK")};

namespace {
QString fieldOf(const QString &id, const QString &field)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select %1 from Users where id=:v0").arg(field));
    q.setParam(0, id);
    q.OpenQuery();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

void writeWares(const QString &oldName, const QString &newName, const QStringList &checked)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from U_Ware where U_Name=:v0"));
    q.setParam(0, oldName);
    q.ExecQuery();
    QStringList wares = checked;
    if (wares.isEmpty()) {
        TMyADOQuery all;
        all.SQL.Add(QStringLiteral("select W_Name from WareBasic order by id"));
        all.OpenQuery();
        for (; !all.Eof(); all.Next()) wares << all.Fields(0).AsString();
    }
    TMyADOQuery ins;
    ins.SQL.Add(QStringLiteral("insert into U_Ware(U_Name,w_name) values(:v0,:v1)"));
    for (const QString &w : wares) {
        ins.setParams(newName, w);
        ins.ExecQuery();
    }
}
}

QString NextId()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select id from Users where length(id)=2 and id ~ '^[0-9][0-9]$'"));
    q.OpenQuery();
    QList<bool> used(100, false);
    int highest = 0;
    while (!q.Eof()) {
        const int n = q.Fields(0).AsString().toInt();
        used[n] = true;
        highest = std::max(highest, n);
        q.Next();
    }
    auto fmt = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (highest == 0) return QStringLiteral("02");
    if (highest < 99) return fmt(highest + 1);
    // every code up to 99 has been handed out: reuse a free one, never a three-digit id
    // (documents carry two characters of the operator code)
    for (int n = 2; n <= 99; ++n)
        if (!used[n]) return fmt(n);
    throw DbError(QStringLiteral("操作员编号01至99已全部使用，不能再增加操作员。"));
}

bool NameTaken(const QString &name, const QString &exceptId)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) from Users where upper(trim(U_Name))=upper(trim(:v0)) and id is distinct from :v1"));
    q.setParams(name, exceptId.isEmpty() ? QString() : exceptId);
    q.OpenQuery();
    return q.Fields(0).AsInteger() > 0;
}

QString Save(const OperatorInput &in)
{
    const QString name = in.name.trimmed();
    if (name.isEmpty()) throw Refusal(QStringLiteral("操作员名称不能为空！"), QStringLiteral("AdvEdit1"));
    const bool adding = in.id.isEmpty();
    if (!adding && in.oldName == Rights::AdminName && name != Rights::AdminName)
        throw Refusal(QStringLiteral("admin为系统管理员，不能修改名称！"), QStringLiteral("AdvEdit1"));
    AdminSql::LockKind(QStringLiteral("Users"));
    if (NameTaken(name, in.id))
        throw Refusal(QStringLiteral("该操作员名称已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    const QString record = in.setPassword ? Passwords::MakeRecord(in.password.trimmed()) : QString();
    using AdminSql::nn;

    QString id = in.id;
    TMyADOQuery q;
    if (adding) {
        id = NextId();
        q.SQL.Add(QStringLiteral("insert into Users(id,U_Name,U_Pass,U_Ht,U_Qt,Chain_ID,Chain_Name,"
                                 "U_Setup,U_Purchase,U_Sale,U_Kc,U_Money,U_Other,U_Member,U_POS)"));
        q.SQL.Add(QStringLiteral("values(:v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7,:v8,:v9,:v10,:v11,:v12,:v13,:v14)"));
        q.setParams(id, name, nn(record), int(in.backOffice), int(in.counter), nn(in.chainId), nn(in.chainName),
                    Rights::EmptyRights(1), Rights::EmptyRights(2), Rights::EmptyRights(3), Rights::EmptyRights(4),
                    Rights::EmptyRights(5), Rights::EmptyRights(6), Rights::EmptyRights(7),
                    QString(Rights::PosPositions, u'0'));
        AdminSql::ExecUnique(q, QStringLiteral("该操作员名称已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
        writeWares(name, name, in.wares);
        return id;
    }

    q.SQL.Add(QStringLiteral("update Users set U_Name=:v0,U_Ht=:v1,U_Qt=:v2,Chain_ID=:v3,Chain_Name=:v4"));
    if (in.setPassword) q.SQL.Add(QStringLiteral(",U_Pass=:v6"));
    q.SQL.Add(QStringLiteral("where id=:v5"));
    q.setParams(name, int(in.backOffice), int(in.counter), nn(in.chainId), nn(in.chainName));
    q.setParam(QStringLiteral("v5"), id);
    if (in.setPassword) q.setParam(QStringLiteral("v6"), nn(record));
    AdminSql::ExecUnique(q, QStringLiteral("该操作员名称已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    writeWares(in.oldName, name, in.wares);
    if (in.oldName != name) AdminSql::RenameIn(RenameTables, QStringLiteral("U_Name"), in.oldName, name);
    return id;
}

void Delete(const QString &id)
{
    const QString name = fieldOf(id, QStringLiteral("U_Name"));
    if (name == Rights::AdminName)
        throw Refusal(QStringLiteral("admin为系统管理员不能删除！"));
    TransactionGuard tx(RmoHelper());
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from Users where id=:v0"));
    q.setParam(0, id);
    q.ExecQuery();
    TMyADOQuery w;
    w.SQL.Add(QStringLiteral("delete from U_Ware where U_Name=:v0"));
    w.setParam(0, name);
    w.ExecQuery();
    tx.commit();
}

RightsStrings LoadRights(const QString &id)
{
    RightsStrings r;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select U_POS,U_Setup,U_Purchase,U_Sale,U_Kc,U_Money,U_Other,U_Member from Users where id=:v0"));
    q.setParam(0, id);
    q.OpenQuery();
    if (q.IsEmpty()) return r;
    for (int k = 0; k < 8; ++k) r[size_t(k)] = q.Fields(k).AsString();
    return r;
}

CounterSettings LoadCounterSettings(const QString &id)
{
    CounterSettings c;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select mryg,yhje from Users where id=:v0"));
    q.setParam(0, id);
    q.OpenQuery();
    if (q.IsEmpty()) return c;
    c.mryg = q.Fields(0).AsString();
    c.yhje = q.Fields(1).AsCurrency();
    return c;
}

void SaveRights(const QString &id, const RightsStrings &r, bool counterVisible, const CounterSettings &counter)
{
    if (fieldOf(id, QStringLiteral("U_Name")) == Rights::AdminName)
        throw Refusal(QStringLiteral("admin为系统管理员，已有所有权限，不能授权了！"));
    TransactionGuard tx(RmoHelper());
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update Users set U_Setup=:v0,U_Purchase=:v1,U_Sale=:v2,U_Kc=:v3,U_Money=:v4,"
                             "U_Other=:v5,u_member=:v6,U_POS=:v7 where id=:v8"));
    q.setParams(r[1], r[2], r[3], r[4], r[5], r[6], r[7], AdminSql::nn(counterVisible ? r[0] : QString()), id);
    q.ExecQuery();
    if (counterVisible) {
        TMyADOQuery c;
        c.SQL.Add(QStringLiteral("update Users set mryg=:v0,yhje=:v1 where id=:v2"));
        c.setParams(AdminSql::nn(counter.mryg), counter.yhje, id);
        c.ExecQuery();
    }
    tx.commit();
}

PasswordChange ChangePassword(const QString &name, const QString &oldPassword, const QString &newPassword,
                              const QString &confirm)
{
    if (newPassword.trimmed() != confirm.trimmed()) return PasswordChange::ConfirmMismatch;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select U_Pass from Users where U_Name=:v0"));
    q.setParam(0, name);
    q.OpenQuery();
    if (q.IsEmpty() || !Passwords::Matches(oldPassword.trimmed(), q.Fields(0).AsString()))
        return PasswordChange::WrongOldPassword;
    TMyADOQuery u;
    u.SQL.Add(QStringLiteral("update Users set U_Pass=:v0 where U_Name=:v1"));
    u.setParams(AdminSql::nn(Passwords::MakeRecord(newPassword.trimmed())), name);
    u.ExecQuery();
    return PasswordChange::Done;
}
}
