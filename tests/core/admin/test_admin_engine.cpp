#include "core/admin/branches.h"
#include "core/db/adminsql.h"
#include "core/admin/company.h"
#include "core/db/dberror.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/admin/oplog.h"
#include "core/admin/operators.h"
#include "core/admin/passwords.h"
#include "core/admin/rights.h"
#include "core/db/rmohelper.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "core/admin/sysparams.h"
#include "backoffice/masterdata/engine/warehouses.h"
#include "tests/support/adminfixture.h"

using namespace AdminFixture;

namespace {
QString addOperator(const QString &name, const QString &password = {}, const QStringList &wares = {})
{
    Operators::OperatorInput in;
    in.name = name;
    in.setPassword = true;
    in.password = password;
    in.chainId = QStringLiteral("01");
    in.chainName = QStringLiteral("总店");
    in.wares = wares;
    TransactionGuard tx(RmoHelper());
    const QString id = Operators::Save(in);
    tx.commit();
    return id;
}

void renameOperator(const QString &id, const QString &oldName, const QString &newName)
{
    Operators::OperatorInput in;
    in.id = id;
    in.oldName = oldName;
    in.name = newName;
    TransactionGuard tx(RmoHelper());
    Operators::Save(in);
    tx.commit();
}

template <typename F> QString refusalOf(F f)
{
    try {
        f();
    } catch (const Refusal &r) {
        RmoHelper().RollbackTrans();
        return r.message();
    }
    return {};
}

void addWarehouse(const QString &name)
{
    TransactionGuard tx(RmoHelper());
    Warehouses::Add(name);
    tx.commit();
}
}

TEST_F(AdminTest, NewOperatorGetsCodeEmptyRightsPasswordRecordAndEveryWarehouse)
{
    addWarehouse(QStringLiteral("主仓"));
    addWarehouse(QStringLiteral("副仓"));
    const QString id = addOperator(QStringLiteral(" 张三 "), QStringLiteral(" abc "));
    EXPECT_EQ(id, QStringLiteral("02"));
    EXPECT_EQ(addOperator(QStringLiteral("李四")), QStringLiteral("03"));

    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Users where id=:v0"));
    q.setParam(0, id);
    q.OpenQuery();
    EXPECT_EQ(q.FieldByName(QStringLiteral("U_Name")).AsString(), QStringLiteral("张三"));
    const QString record = q.FieldByName(QStringLiteral("U_Pass")).AsString();
    EXPECT_TRUE(Passwords::IsRecord(record));
    EXPECT_TRUE(Passwords::Matches(QStringLiteral("abc"), record));
    const char *cols[] = {"U_Setup", "U_Purchase", "U_Sale", "U_Kc", "U_Money", "U_Other", "U_Member"};
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(q.FieldByName(QLatin1String(cols[k - 1])).AsString(), QString(Rights::Positions[k], u'0')) << cols[k - 1];
    EXPECT_EQ(q.FieldByName(QStringLiteral("U_POS")).AsString(), QStringLiteral("000000000"));
    // no warehouse chosen: one row per warehouse
    EXPECT_EQ(count(QStringLiteral("select count(*) from U_Ware where U_Name='张三'")), 2);
}

TEST_F(AdminTest, OperatorNamesAreUniqueWithoutCaseOrBlanks)
{
    const QString id = addOperator(QStringLiteral("Li"));
    const QString taken = QStringLiteral("该操作员名称已经存在，请重新输入！");
    EXPECT_EQ(refusalOf([] { addOperator(QStringLiteral(" li ")); }), taken);
    EXPECT_EQ(refusalOf([] { addOperator(QStringLiteral("ADMIN")); }), taken);
    const QString other = addOperator(QStringLiteral("Wang"));
    EXPECT_EQ(refusalOf([&] { renameOperator(other, QStringLiteral("Wang"), QStringLiteral("LI")); }), taken);
    // a change of case of its own name is no clash
    renameOperator(id, QStringLiteral("Li"), QStringLiteral("LI"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users where U_Name='LI'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users")), 3);
}

// Names and codes used as keys are unique in the database too, whichever program
// writes them; a save the database refuses shows the same text as the engine's check.
TEST_F(AdminTest, KeyNamesAreUniqueInTheDatabase)
{
    struct Case { const char *first, *second, *refusal; };
    const Case cases[] = {
        {"insert into Users (id, U_Name) values ('50', 'Zhao')", "insert into Users (id, U_Name) values ('51', 'ZHAO ')",
         "该操作员名称已经存在，请重新输入！"},
        {"insert into WareBasic (id, W_Name) values ('w1', '北仓')", "insert into WareBasic (id, W_Name) values ('w2', ' 北仓')",
         "该仓库名称已经存在，请重新输入！"},
        {"insert into Settlement (Settlement) values ('Pay')", "insert into Settlement (Settlement) values ('pay')",
         "该付款方式已经存在，请重新输入！"},
        {"insert into Chain (Chain_id, Chain_Name) values ('ab', '东店')", "insert into Chain (Chain_id, Chain_Name) values ('AB ', '西店')",
         "分店编号已经存在，请重新输入！"},
    };
    for (const Case &c : cases) {
        exec(QString::fromUtf8(c.first));
        TMyADOQuery q;
        q.SQL.Add(QString::fromUtf8(c.second));
        EXPECT_EQ(refusalOf([&] { AdminSql::ExecUnique(q, QString::fromUtf8(c.refusal)); }), QString::fromUtf8(c.refusal)) << c.second;
    }
}

TEST_F(AdminTest, OperatorRenameRewritesHistoryInOneTransaction)
{
    const QString id = addOperator(QStringLiteral("老王"));
    for (const QString &t : Operators::RenameTables)
        if (t != QLatin1String("Users")) putRow(t, QStringLiteral("U_Name"), QStringLiteral("老王"));
    putRow(QStringLiteral("UseLog"), QStringLiteral("U_Name"), QStringLiteral("老王"));

    // a failure in the last table of the cascade leaves every table as it was
    failOn(QStringLiteral("PJ_RK"));
    EXPECT_THROW(renameOperator(id, QStringLiteral("老王"), QStringLiteral("小王")), DbError);
    for (const QString &t : Operators::RenameTables)
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where U_Name='老王'").arg(t)), 1) << t.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from U_Ware where U_Name='老王'")), 0 + count(QStringLiteral("select count(*) from WareBasic")));
    exec(QStringLiteral("drop trigger kv_test_fail on PJ_RK"));

    renameOperator(id, QStringLiteral("老王"), QStringLiteral("小王"));
    for (const QString &t : Operators::RenameTables) {
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where U_Name='小王'").arg(t)), 1) << t.toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where U_Name='老王'").arg(t)), 0) << t.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where U_Name='老王'")), 1); // the log keeps the old name
}

TEST_F(AdminTest, EditKeepsOrReplacesThePassword)
{
    const QString id = addOperator(QStringLiteral("赵六"), QStringLiteral("old"));
    renameOperator(id, QStringLiteral("赵六"), QStringLiteral("赵六"));
    EXPECT_TRUE(Passwords::Matches(QStringLiteral("old"), value(QStringLiteral("select U_Pass from Users where id=:v0"), {id}).toString()));

    Operators::OperatorInput in;
    in.id = id;
    in.oldName = in.name = QStringLiteral("赵六");
    in.setPassword = true; // both boxes emptied: no password
    TransactionGuard tx(RmoHelper());
    Operators::Save(in);
    tx.commit();
    EXPECT_EQ(value(QStringLiteral("select U_Pass from Users where id=:v0"), {id}).toString(), QString());
}

TEST_F(AdminTest, OperatorDeleteIsOneTransactionAndSparesAdmin)
{
    EXPECT_EQ(refusalOf([] { Operators::Delete(QStringLiteral("01")); }), QStringLiteral("admin为系统管理员不能删除！"));
    addWarehouse(QStringLiteral("主仓"));
    const QString id = addOperator(QStringLiteral("钱七"));
    failOn(QStringLiteral("U_Ware"));
    EXPECT_THROW(Operators::Delete(id), DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users where id=:v0"), {id}), 1);
    exec(QStringLiteral("drop trigger kv_test_fail on U_Ware"));
    Operators::Delete(id);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users where id=:v0"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from U_Ware where U_Name='钱七'")), 0);
}

TEST_F(AdminTest, RightsSaveIsOneTransaction)
{
    const QString id = addOperator(QStringLiteral("孙八"));
    exec(QStringLiteral("update Users set mryg='甲', yhje=50 where id=:v0"), {id});
    Operators::RightsStrings r;
    r[0] = QStringLiteral("111111111");
    for (int k = 1; k <= 7; ++k) r[size_t(k)] = QString(Rights::Positions[k], u'1');

    // counter tab hidden: U_POS emptied, mryg and yhje untouched
    Operators::SaveRights(id, r, false, {QStringLiteral("乙"), Currency(9)});
    auto rights = Operators::LoadRights(id);
    EXPECT_EQ(rights[0], QString());
    EXPECT_EQ(rights[3], QString(31, u'1'));
    EXPECT_EQ(Operators::LoadCounterSettings(id).mryg, QStringLiteral("甲"));

    // a failure of the second update keeps the strings of the first
    exec(QStringLiteral("create function kv_test_mryg() returns trigger language plpgsql as "
                        "$$ begin if new.mryg='坏' then raise exception 'no'; end if; return new; end $$"));
    exec(QStringLiteral("create trigger kv_test_mryg before update on Users for each row execute function kv_test_mryg()"));
    r[3] = QString(31, u'0');
    EXPECT_THROW(Operators::SaveRights(id, r, true, {QStringLiteral("坏"), Currency(1)}), DbError);
    EXPECT_EQ(Operators::LoadRights(id)[3], QString(31, u'1'));

    EXPECT_EQ(refusalOf([&] { Operators::SaveRights(QStringLiteral("01"), r, true, {}); }),
              QStringLiteral("admin为系统管理员，已有所有权限，不能授权了！"));
}

TEST_F(AdminTest, PasswordChangeVerifiesTrimmedOldPassword)
{
    addOperator(QStringLiteral("周九"), QStringLiteral("secret"));
    using PC = Operators::PasswordChange;
    const QString n = QStringLiteral("周九");
    EXPECT_EQ(Operators::ChangePassword(n, QStringLiteral("secret"), QStringLiteral("a"), QStringLiteral("b")), PC::ConfirmMismatch);
    EXPECT_EQ(Operators::ChangePassword(n, QStringLiteral("wrong"), QStringLiteral("a"), QStringLiteral("a")), PC::WrongOldPassword);
    EXPECT_EQ(Operators::ChangePassword(n, QStringLiteral(" secret"), QStringLiteral(" new "), QStringLiteral("new")), PC::Done);
    const QString stored = value(QStringLiteral("select U_Pass from Users where U_Name=:v0"), {n}).toString();
    EXPECT_TRUE(Passwords::IsRecord(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("new")));
    EXPECT_TRUE(Passwords::Matches(QStringLiteral("new"), stored));
}

TEST_F(AdminTest, CompanySaveReplacesTheRowAndGlobals)
{
    Company::Data d;
    d.name = QStringLiteral(" 本店 ");
    d.tel = QStringLiteral("123");
    d.logo = QByteArray("\xff\xd8\xff\xe0 jpeg bytes", 16);
    Company::Save(d);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Company")), 1);
    const Company::Data back = Company::Load();
    EXPECT_EQ(back.name, QStringLiteral(" 本店 ")); // texts as typed
    EXPECT_EQ(back.logo, d.logo);
    EXPECT_EQ(Globals::CompanyLogoStream, d.logo);

    d.logo.clear();
    Company::Save(d);
    EXPECT_TRUE(Company::Load().logo.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Company where C_Image is null")), 1);

    failOn(QStringLiteral("Company"));
    d.name = QStringLiteral("别的");
    EXPECT_THROW(Company::Save(d), DbError);
    EXPECT_EQ(Globals::CompanyName, QStringLiteral(" 本店 "));
}

TEST_F(AdminTest, ParametersKeepDecimalsWithinZeroToFour)
{
    struct Case { const char *text; int parsed; bool accepted; };
    const Case cases[] = {{"2", 2, true}, {"2.00", 2, true}, {"0", 0, true}, {"4", 4, true},
                          {"4.9", 4, true}, {"5", 5, false}, {"-1", -1, false}, {"", -1, false}, {"x", -1, false}};
    for (const Case &c : cases) {
        SystemParameters::Data d = SystemParameters::Load();
        const int before = d.htxsw;
        d.htxsw = SystemParameters::ParseDecimals(QString::fromUtf8(c.text));
        EXPECT_EQ(d.htxsw, c.parsed) << c.text;
        if (c.accepted) {
            SystemParameters::Save(d);
            EXPECT_EQ(Globals::SysHtxsw, c.parsed) << c.text;
            EXPECT_EQ(SystemParameters::Load().htxsw, c.parsed) << c.text;
        } else {
            EXPECT_THROW(SystemParameters::Save(d), Refusal) << c.text;
            EXPECT_EQ(SystemParameters::Load().htxsw, before) << c.text;
        }
    }
    SystemParameters::Data d = SystemParameters::Load();
    d.spid = true;
    d.purchasePriceTs = Currency::fromString(u"12.50");
    SystemParameters::Save(d);
    EXPECT_EQ(Globals::SysSPid, 5);
    EXPECT_EQ(SystemParameters::Load().purchasePriceTs, Currency::fromString(u"12.5"));
    EXPECT_EQ(value(QStringLiteral("select SPidws from Sys_Setup")).toInt(), 5);
}

TEST_F(AdminTest, LogListsByTimeAndClears)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    exec(QStringLiteral("insert into UseLog values(:v0,'admin','c'),(:v1,'O''Neil','b'),(:v2,'admin','a'),('2001-01-01 00:00:00','admin','old')"),
         {today + QStringLiteral(" 23:59:59"), today + QStringLiteral(" 08:00:00"), today + QStringLiteral(" 00:00:01")});
    TMyADOQuery q;
    OpLog::Query(q, QDate::currentDate(), QDate::currentDate());
    QStringList contents;
    for (; !q.Eof(); q.Next()) contents << q.FieldByName(QStringLiteral("Content")).AsString();
    EXPECT_EQ(contents, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    OpLog::Query(q, QDate::currentDate(), QDate::currentDate(), QStringLiteral("O'Neil"));
    EXPECT_EQ(q.RecordCount(), 1);
    OpLog::Query(q, QDate::currentDate(), QDate::currentDate().addDays(-1));
    EXPECT_EQ(q.RecordCount(), 0);

    OpLog::ClearAll();
    OpLog::Query(q, QDate(2000, 1, 1), QDate::currentDate());
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Content")).AsString(), QStringLiteral("清除所有日志"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("U_Name")).AsString(), QStringLiteral("admin"));
}

TEST_F(AdminTest, BranchesKeepTheHeadStoreAndCarryRenames)
{
    auto save = [](const Branches::BranchInput &in) {
        TransactionGuard tx(RmoHelper());
        Branches::Save(in);
        tx.commit();
    };
    Branches::BranchInput in;
    in.code = QStringLiteral(" 02 ");
    in.name = QStringLiteral("二店");
    save(in);
    EXPECT_EQ(refusalOf([&] { save(in); }), QStringLiteral("分店编号已经存在，请重新输入！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Chain where Chain_id='02'")), 1);

    Branches::BranchInput head;
    head.adding = false;
    head.code = QStringLiteral("01");
    head.name = head.oldName = QStringLiteral("总店");
    head.stopped = true;
    EXPECT_EQ(refusalOf([&] { save(head); }), QStringLiteral("总店不能停止使用！"));

    exec(QStringLiteral("update Users set Chain_Name='二店'"));
    exec(QStringLiteral("insert into PersonnelBasic(Personnel_id,Personnel_Name,Chain_Name) values('00001','甲','二店')"));
    Branches::BranchInput ren;
    ren.adding = false;
    ren.code = QStringLiteral("02");
    ren.oldName = QStringLiteral("二店");
    ren.name = QStringLiteral("东店");
    failOn(QStringLiteral("PersonnelBasic"));
    EXPECT_THROW(save(ren), DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Chain where Chain_Name='二店'")), 1);
    exec(QStringLiteral("drop trigger kv_test_fail on PersonnelBasic"));
    save(ren);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users where Chain_Name='东店'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PersonnelBasic where Chain_Name='东店'")), 1);

    EXPECT_EQ(refusalOf([] { Branches::Delete(QStringLiteral("01")); }), QStringLiteral("该分店为系统默认不能被删除！"));
    exec(QStringLiteral("insert into StockChange(Chain_ID) values('02')"));
    EXPECT_EQ(refusalOf([] { Branches::Delete(QStringLiteral("02")); }), QStringLiteral("该分店已经在使用不能被删除！"));
    exec(QStringLiteral("delete from StockChange"));
    Branches::Delete(QStringLiteral("02"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Chain")), 1);
}

TEST_F(AdminTest, WarehouseAddRenameDelete)
{
    addOperator(QStringLiteral("甲"), {}, {});
    addWarehouse(QStringLiteral("主仓"));
    // every operator gets the new warehouse
    EXPECT_EQ(count(QStringLiteral("select count(*) from U_Ware where w_name='主仓'")), 2);
    EXPECT_EQ(refusalOf([] { addWarehouse(QStringLiteral(" 主仓 ")); }), QStringLiteral("该仓库名称已经存在，请重新输入！"));
    EXPECT_EQ(refusalOf([] { addWarehouse(QStringLiteral("  ")); }), QStringLiteral("仓库名称不能为空！"));
    addWarehouse(QStringLiteral("副仓"));
    auto rename = [](const QString &o, const QString &n) {
        TransactionGuard tx(RmoHelper());
        Warehouses::Rename(o, n);
        tx.commit();
    };
    EXPECT_EQ(refusalOf([&] { rename(QStringLiteral("副仓"), QStringLiteral("主仓")); }), QStringLiteral("该仓库名称已经存在，请重新输入！"));

    for (const QString &t : Warehouses::RenameTables)
        if (t != QLatin1String("U_Ware")) putRow(t, QStringLiteral("W_Name"), QStringLiteral("主仓"));
    failOn(QStringLiteral("U_Ware"));
    EXPECT_THROW(rename(QStringLiteral("主仓"), QStringLiteral("一号仓")), DbError);
    for (const QString &t : Warehouses::RenameTables)
        EXPECT_GE(count(QStringLiteral("select count(*) from %1 where W_Name='主仓'").arg(t)), 1) << t.toStdString();
    exec(QStringLiteral("drop trigger kv_test_fail on U_Ware"));
    rename(QStringLiteral("主仓"), QStringLiteral("一号仓"));
    for (const QString &t : Warehouses::RenameTables) {
        EXPECT_GE(count(QStringLiteral("select count(*) from %1 where W_Name='一号仓'").arg(t)), 1) << t.toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where W_Name='主仓'").arg(t)), 0) << t.toStdString();
    }

    const QString id = value(QStringLiteral("select id from WareBasic where W_Name='一号仓'")).toString();
    EXPECT_EQ(refusalOf([&] { Warehouses::Delete(id, QStringLiteral("一号仓")); }), QStringLiteral("该仓库已经在使用，不能删除！"));
    // movements without a stock row do not hold it
    exec(QStringLiteral("delete from Stock"));
    Warehouses::Delete(id, QStringLiteral("一号仓"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from WareBasic where W_Name='一号仓'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from U_Ware where w_name='一号仓'")), 0);
}

TEST_F(AdminTest, SettlementAddRenameDelete)
{
    auto add = [](const QString &n, Currency m) {
        TransactionGuard tx(RmoHelper());
        Settlements::Add(n, m);
        tx.commit();
    };
    auto change = [](const QString &o, const QString &n, Currency m) {
        TransactionGuard tx(RmoHelper());
        Settlements::Change(o, n, m);
        tx.commit();
    };
    add(QStringLiteral(" Cash "), Currency(100));
    EXPECT_EQ(value(QStringLiteral("select dqje from Settlement where Settlement='Cash'")).toString().toDouble(), 100.0);
    EXPECT_EQ(refusalOf([&] { add(QStringLiteral("CASH"), Currency(0)); }), QStringLiteral("该付款方式已经存在，请重新输入！"));
    add(QStringLiteral("Bank"), Currency(0));
    EXPECT_EQ(refusalOf([&] { change(QStringLiteral("Bank"), QStringLiteral(" cash"), Currency(0)); }),
              QStringLiteral("该付款方式已经存在，请重新输入！"));

    for (const auto &c : Settlements::RenameColumns) putRow(c.table, c.column, QStringLiteral("Cash"));
    failOn(QStringLiteral("T_OpenTempSP"));
    EXPECT_THROW(change(QStringLiteral("Cash"), QStringLiteral("现金"), Currency(5)), DbError);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Settlement where Settlement='Cash' and S_Money=100")), 1);
    for (const auto &c : Settlements::RenameColumns)
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2='Cash'").arg(c.table, c.column)), 1) << c.table.toStdString();
    exec(QStringLiteral("drop trigger kv_test_fail on T_OpenTempSP"));

    // a change of case only is accepted and carried everywhere
    change(QStringLiteral("Cash"), QStringLiteral("CASH"), Currency(5));
    for (const auto &c : Settlements::RenameColumns)
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2='CASH'").arg(c.table, c.column)), 1) << c.table.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Settlement where Settlement='CASH' and S_Money=5 and dqje=5")), 1);

    EXPECT_EQ(Settlements::UsageCount(QStringLiteral("CASH")), 1);
    EXPECT_EQ(refusalOf([] { Settlements::Delete(QStringLiteral("CASH")); }), QStringLiteral("该付款方式已经在使用，不能删除！"));
    Settlements::Delete(QStringLiteral("Bank"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Settlement")), 1);
}
