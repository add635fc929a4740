#include "backoffice/masterdata/engine/staff.h"
#include "core/db/listchanges.h"
#include "core/db/serverrefusal.h"
#include "core/db/adminsql.h"
#include "backoffice/masterdata/engine/pinyin.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace Staff {
using AdminSql::nn;

const QList<QPair<QString, QString>> RenameColumns = {
    {QStringLiteral("Del_pj"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("Del_StockChange"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("Del_StockChange"), QStringLiteral("Personnel_Name_wx")},
    {QStringLiteral("Fy_Sr_jl"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("GhsFk"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("KhFk"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("PJ_CK"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("PJ_RK"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("Quotations"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("StockChange"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("StockChange"), QStringLiteral("Personnel_Name_wx")},
    {QStringLiteral("StockPD"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("T_Table"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("TempSheet"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("Xj_Yh_jl"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("Personnel_Tc"), QStringLiteral("Personnel_Name")},
    {QStringLiteral("CustomerBasic"), QStringLiteral("C_Personnel_Name")},
};

namespace {
int count(const QString &sql, const QVariantList &params)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql, params);
    return q.Fields(0).AsInteger();
}

StaffRow readRow(const TMyADOQuery &q)
{
    StaffRow r;
    r.id = q.FieldByName(QStringLiteral("Personnel_id")).AsString();
    r.name = q.FieldByName(QStringLiteral("Personnel_Name")).AsString();
    r.shortName = q.FieldByName(QStringLiteral("Personnel_NameShort")).AsString();
    r.section = q.FieldByName(QStringLiteral("Personnel_Section")).AsString();
    r.group = q.FieldByName(QStringLiteral("Personnel_Group")).AsString();
    r.remark = q.FieldByName(QStringLiteral("Personnel_BZ")).AsString();
    r.chainName = q.FieldByName(QStringLiteral("Chain_Name")).AsString();
    r.stopped = q.FieldByName(QStringLiteral("Personnel_Stop")).AsInteger() != 0;
    r.repairer = q.FieldByName(QStringLiteral("Personnel_Repair")).AsInteger() != 0;
    r.commissionMode = q.FieldByName(QStringLiteral("Personnel_Tc")).AsInteger();
    r.commissionPercent = q.FieldByName(QStringLiteral("Personnel_Tc_Je")).AsCurrency();
    return r;
}
}

QString NextCode()
{
    const QString whole = QStringLiteral("trim(Personnel_id) ~ '^[+-]?[0-9]{1,18}$'");
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) filter (where coalesce(trim(Personnel_id),'')<>'' and not (%1)),"
                             " coalesce(max(case when %1 then trim(Personnel_id)::bigint end),0) from PersonnelBasic")
                  .arg(whole));
    q.OpenQuery();
    if (q.Fields(0).AsInteger() > 0) return {};
    return QStringLiteral("%1").arg(q.Fields(1).AsLargeInt() + 1, 5, 10, QLatin1Char('0'));
}

void RenameCascade(const QString &oldName, const QString &newName)
{
    for (const auto &[table, column] : RenameColumns)
        DMx::ExeSQL(QStringLiteral("update %1 set %2=:v0 where %2=:v1").arg(table, column), {newName, oldName});
}

QString Save(const StaffRecord &r, bool adding, const QString &oldName)
{
    const QString code = r.id.trimmed();
    const QString name = r.name.trimmed();
    if (code.isEmpty()) throw Refusal(QStringLiteral("员工编号不能为空，请重新输入！"), QStringLiteral("AdvEdit1"));
    if (name.isEmpty()) throw Refusal(QStringLiteral("员工姓名不能为空，请重新输入！"), QStringLiteral("AdvEdit2"));
    AdminSql::LockKind(QStringLiteral("PersonnelBasic"));
    if (adding && count(QStringLiteral("select count(*) from PersonnelBasic where upper(trim(Personnel_id))=upper(:v0)"), {code}) > 0)
        throw Refusal(QStringLiteral("该员工编号已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
    // Documents name the employee: a second employee of the same name would take
    // over the first one's documents on the next rename.
    if (count(QStringLiteral("select count(*) from PersonnelBasic where upper(trim(Personnel_Name))=upper(:v0)"
                             " and upper(trim(Personnel_id))<>upper(:v1)"),
              {name, code})
        > 0)
        throw Refusal(QStringLiteral("该员工姓名已经存在，请重新输入！"), QStringLiteral("AdvEdit2"));
    // The short code is made from the name as typed.
    const QString shortName = Pinyin::PinyinCode(r.name);
    if (adding) {
        try {
            DMx::ExeSQL(QStringLiteral("insert into PersonnelBasic(Personnel_id,Personnel_Name,Personnel_NameShort,Personnel_Section,"
                                       "Personnel_Stop,Personnel_Repair,Personnel_Group,Personnel_BZ,Personnel_Tc,Personnel_Tc_Je,"
                                       "Chain_Name) values(:v0,:v1,:v2,:v3,:v4,1,'',:v5,0,0,:v6)"),
                        {code, name, shortName, nn(r.section), int(r.stopped), nn(r.remark), nn(r.chainName)});
        } catch (const DbError &e) {
            ServerRefusal::rethrow(e, {.taken = Refusal(QStringLiteral("该员工编号已经存在，请重新输入！"), QStringLiteral("AdvEdit1"))});
        }
        ListChanges::notify(ListChanges::List::Handlers);
        return code;
    }
    DMx::ExeSQL(QStringLiteral("update PersonnelBasic set Personnel_Name=:v1,Personnel_NameShort=:v2,Personnel_Section=:v3,"
                               "Personnel_Stop=:v4,Personnel_Repair=1,Personnel_Group='',Personnel_BZ=:v5,Chain_Name=:v6 "
                               "where Personnel_id=:v0"),
                {code, name, shortName, nn(r.section), int(r.stopped), nn(r.remark), nn(r.chainName)});
    const QString old = oldName.trimmed();
    if (name != old && !old.isEmpty()) RenameCascade(old, name);
    ListChanges::notify(ListChanges::List::Handlers);
    return code;
}

void CheckDeletable(const QString &name)
{
    if (count(QStringLiteral("select (exists(select 1 from StockChange where Personnel_Name=:v0))::int"), {name}) > 0)
        throw Refusal(QStringLiteral("该员工已经发生过业务，不能删除！"));
}

void Delete(const QString &id, const QString &name)
{
    TransactionGuard tx(RmoHelper());
    CheckDeletable(name);
    DMx::ExeSQL(QStringLiteral("delete from PersonnelBasic where Personnel_id=:v0"), {id});
    ListChanges::notify(ListChanges::List::Handlers);
    tx.commit();
}

void ToggleStop(const QString &id)
{
    DMx::ExeSQL(QStringLiteral("update PersonnelBasic set Personnel_Stop=case when coalesce(Personnel_Stop,0)<>0 then 0 else 1 end "
                               "where Personnel_id=:v0"),
                {id});
    ListChanges::notify(ListChanges::List::Handlers);
}

std::optional<StaffRow> Find(const QString &id)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select * from PersonnelBasic where Personnel_id=:v0"), {id});
    if (q.IsEmpty()) return std::nullopt;
    return readRow(q);
}

void OpenPage(TMyADOQuery &q, const QString &text, bool withStopped, const QVariant &after, int limit)
{
    QString sql = QStringLiteral("select * from PersonnelBasic where Personnel_id<>''");
    QVariantList params;
    if (!withStopped) sql += QStringLiteral(" and coalesce(Personnel_Stop,0)=0");
    if (!text.isEmpty()) {
        sql += QStringLiteral(" and (Personnel_id ilike :v0 or Personnel_Name ilike :v0 or Personnel_NameShort ilike :v0)");
        params << DMx::ContainsPattern(text);
    }
    if (!after.isNull()) {
        sql += QStringLiteral(" and Personnel_id > :v%1").arg(params.size());
        params << after.toString();
    }
    sql += QStringLiteral(" order by Personnel_id");
    if (limit > 0) sql += QStringLiteral(" limit %1").arg(limit);
    DMx::OpenSQL(q, sql, params);
}

QList<StaffRow> Search(const QString &text, bool withStopped)
{
    TMyADOQuery q;
    OpenPage(q, text, withStopped, QVariant(), 0);
    QList<StaffRow> rows;
    for (q.First(); !q.Eof(); q.Next()) rows << readRow(q);
    return rows;
}

QStringList ActiveNames()
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select Personnel_Name from PersonnelBasic where coalesce(Personnel_Stop,0)=0 order by Personnel_id"));
    QStringList names;
    for (q.First(); !q.Eof(); q.Next()) names << q.Fields(0).AsString();
    return names;
}
}
