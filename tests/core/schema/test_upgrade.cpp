// The step-by-step upgrade of an account set from the template at version 0.
#include "core/startup/dm.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "tests/support/testsupport.h"
#include <QDir>
#include <QFile>

namespace {

QString value(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.Eof() ? QStringLiteral("<none>") : q.Fields(0).AsString();
}

void exec(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}

// Tables, columns, types, defaults and indexes, as one comparable text.
QString schemaSnapshot()
{
    return value(QStringLiteral(
               "select string_agg(table_name || '.' || column_name || ':' || data_type || coalesce(character_maximum_length, 0) "
               "|| coalesce(column_default, ''), ',' order by table_name, column_name) "
               "from information_schema.columns where table_schema='public'"))
           + value(QStringLiteral("select string_agg(indexdef, ',' order by indexname) from pg_indexes where schemaname='public'"));
}

} // namespace

// A database holding the template at version 0, not yet upgraded.
class UpgradeTest : public TestSupport::DbTest {
protected:
    bool useTemplate() const override { return false; }
    void SetUp() override
    {
        DbTest::SetUp();
        TRmoHelper h;
        h.BeginTrans();
        h.RunScript(TDM::TemplateScript());
        h.CommitTrans();
    }
    void steps(int from, int to)
    {
        for (int s = from; s <= to; ++s) SchemaUpgrade::RunUpgradeStep(s);
    }
};

TEST_F(UpgradeTest, TemplateReachesCurrentVersionAndARerunChangesOnlyTheEachPassStatements)
{
    EXPECT_EQ(SchemaUpgrade::Version(), 0);
    SchemaUpgrade::Upgrade();
    EXPECT_EQ(SchemaUpgrade::Version(), 52);
    EXPECT_EQ(value("select count(*) || '/' || count(distinct D_VER) || '/' || min(D_VER) from Data_ver"), "52/52/1");

    // what the users did since: data that the each-pass statements reset, and data
    // that only a first pass would touch
    exec("insert into Often (Form, Sender, zt, Caption) values ('Purchase', 'AdvShapeButton2', 1, '进货')");
    exec("update Sys_Setup set IC=1, IC_LX=2, IC_MM='x', htxsw=3");
    exec("update Users set Chain_ID='02', Chain_Name='分店', yhje=50 where U_Name='admin'");
    exec("insert into Member_Type (M_T_Name, Dzl, M_T_Jf, sx, xx, sjbz) values ('金卡', 0.9, 10, 100, 200, '升级区间为：100元至200元')");
    exec("update Part_Class set NoteName='所有车型' where Child_Num='00000001'");
    exec("insert into CustomerBasic (C_ID, C_Name, xszk, mr) values ('00001', '张三', 0.9, 1)");
    exec("insert into Part_Money (P_ID, zsz_zt) values ('00001', 1)");
    exec("insert into WareBasic (id, W_Name) values ('1', '主仓库')");
    IniFile grid = IniFile::inHome(QStringLiteral("Grid.ini"));
    for (const char *s : {"F_FK", "F_SK", "F_S_XS_TH", "F_RK"}) grid.WriteString(QString::fromLatin1(s), "Col1", "80");
    const QString before = schemaSnapshot();

    SchemaUpgrade::Upgrade(); // at the current version: nothing runs
    EXPECT_EQ(value("select count(*) from Often"), "1");
    EXPECT_EQ(value("select count(*) from Data_ver"), "52");

    steps(0, 52); // the upgrade form's re-run
    EXPECT_EQ(schemaSnapshot(), before);
    EXPECT_EQ(value("select count(*) from Data_ver"), "52");
    struct Case { const char *sql; const char *expected; };
    const Case cases[] = {
        // each pass
        {"select count(*) from Often", "0"},
        {"select concat(IC, IC_LX, IC_MM, '|', htxsw) from Sys_Setup", "00|3"},
        {"select Chain_ID || Chain_Name || yhje::int from Users where U_Name='admin'", "01总店50"},
        {"select sx::int || '/' || xx::int || '/' || sjbz from Member_Type", "0/0/无"},
        {"select NoteName from Part_Class where Child_Num='00000001'", "所有类型"},
        {"select zsz_zt from Part_Money", "0"},
        // first pass only
        {"select xszk || '/' || mr from CustomerBasic", "0.9000/1"},
        {"select count(*) from Customer_Type where Father_Num='0'", "1"},
        {"select count(*) from tmc", "1"},
        {"select count(*) from Member_JF", "1"},
        {"select count(*) from SMS_SYS", "1"},
        {"select count(*) from U_Ware", "0"},
    };
    for (const Case &c : cases) EXPECT_EQ(value(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
    EXPECT_EQ(grid.ReadSections(), QStringList{"F_RK"});
}

TEST_F(UpgradeTest, AFailedStatementSkipsOnlyItsGroupAndTheCustomerTypesBecomeATree)
{
    // an older database: two flat customer types, one column already there
    exec("insert into Customer_Type (Type_Name) values ('零售客户'), ('批发客户')");
    exec("insert into CustomerBasic (C_ID, C_Name, C_Type) values ('00001', '张三', '批发客户'), ('00002', '李四', '无此类型')");
    exec("alter table PJ_RK add YFK_JE numeric(19,4)");
    exec("insert into PJ_RK (id, YFK_JE) values ('RK0001', 7)");
    exec("insert into PJ_CK (id) values ('CK0001')");
    exec("insert into WareBasic (id, W_Name) values ('1', '主仓库'), ('2', '二仓')");
    steps(1, 11);

    const QString wholesaleId = value("select id from Customer_Type where Type_Name='批发客户'");
    struct Case { const char *sql; QString expected; };
    const Case cases[] = {
        {"select YFK_JE::int from PJ_RK", "7"}, // its add failed: the first value was not set
        {"select YFK_JE::int from PJ_CK", "0"}, // the next statements ran
        {"select Customer_Qcje::int from CustomerBasic where C_ID='00001'", "0"},
        {"select string_agg(U_Name || '/' || w_name, ',' order by w_name) from U_Ware", "admin/主仓库,admin/二仓"},
        {"select string_agg(Father_Num || '/' || Child_Num || '/' || NoteName, ',' order by id) from Customer_Type",
         QStringLiteral("00000001/1/零售客户,00000001/2/批发客户,0/00000001/所有客户")},
        {"select C_Type from CustomerBasic where C_ID='00001'", wholesaleId},
        {"select C_Type from CustomerBasic where C_ID='00002'", "无此类型"},
    };
    for (const Case &c : cases) EXPECT_EQ(value(QString::fromUtf8(c.sql)), c.expected) << c.sql;

    steps(11, 11); // the tree is there: no second root, no new conversion
    EXPECT_EQ(value("select count(*) from Customer_Type"), "3");
    EXPECT_EQ(value("select C_Type from CustomerBasic where C_ID='00001'"), wholesaleId);
}

TEST_F(UpgradeTest, StepsThatRepeatATableMakeItOnceAndAMissingGridFileStaysMissing)
{
    steps(1, 20);
    EXPECT_EQ(value("select count(*) from tmc"), "1"); // step 20 after step 17
    steps(27, 29);
    EXPECT_FALSE(QFile::exists(IniFile::inHome(QStringLiteral("Grid.ini")).fileName()));
}

TEST_F(UpgradeTest, ShelfLifeTextsAndLatestCounterSaleOfMembers)
{
    steps(1, 29);
    exec("insert into PartBasic (P_ID, P_Useful_Life) values ('00001', 30), ('00002', 0), ('00003', null)");
    exec("insert into Member (M_ID, M_Name) values ('8001', '王五'), ('8002', '赵六')");
    exec("insert into StockChange (id, Zt, DW_ID, Date_Time) values "
         "('LS0001', 4, '8001', '2024-01-02 10:00:00'), ('LS0002', 5, '8001', '2024-03-01 09:00:00'), "
         "('CK0001', 4, '8001', '2024-05-01 09:00:00'), ('LS0003', 4, '8002', '2023-12-31 23:59:59')");
    steps(30, 34);
    EXPECT_EQ(value("select string_agg(P_ID || ':' || P_Useful_Life_zt || P_Useful_Life_bz, ',' order by P_ID) from PartBasic"),
              "00001:130天,00002:0无,00003:0无");
    EXPECT_EQ(value("select string_agg(M_ID || '@' || End_Rq, ',' order by M_ID) from Member"),
              "8001@2024-03-01 09:00:00,8002@2023-12-31 23:59:59");
}

TEST_F(UpgradeTest, EveryObjectFileIsInstalledAndInstallsAgainWithoutError)
{
    const QStringList all = SchemaUpgrade::AllObjects();
    EXPECT_FALSE(all.contains("p_ExeSQL"));
    EXPECT_EQ(SchemaUpgrade::ScriptObjects(3), SchemaUpgrade::ScriptObjects(4));
    EXPECT_TRUE(all.contains("p_ChainPrice"));
    EXPECT_TRUE(all.contains("insert_RK_dqje"));

    SchemaUpgrade::Upgrade();
    const QStringList files = QDir(QStringLiteral(":/sql/objects")).entryList({QStringLiteral("*.sql")});
    for (const QString &file : files) {
        const QString name = file.chopped(4);
        if (!all.contains(name)) { // a helper or index file: installed by the last step
            EXPECT_TRUE(SchemaUpgrade::ExtraObjects().contains(name)) << qPrintable(name);
            if (name.startsWith(QLatin1String("ix_"))) continue;
        }
        TMyADOQuery q;
        q.SQL.Add("select (select count(*) from pg_proc where proname=lower(:v0)) + "
                  "(select count(*) from pg_trigger where tgname=lower(:v0) and not tgisinternal)");
        q.setParam(0, name);
        q.OpenQuery();
        EXPECT_GT(q.Fields(0).AsInteger(), 0) << qPrintable(name) << " was not installed";
    }
    if (files.isEmpty()) GTEST_SKIP() << "no stored objects written yet";

    // a script runs once per program run; a new run installs it again, cleanly
    QString fn;
    for (const QString &file : files)
        if (file.startsWith(QLatin1String("p_"))) { fn = file.chopped(4); break; }
    if (!fn.isEmpty()) {
        int script = 1;
        while (!SchemaUpgrade::ScriptObjects(script).contains(fn)) ++script;
        const QString count = QStringLiteral("select count(*) from pg_proc where proname=lower('%1')").arg(fn);
        exec(QStringLiteral("drop function %1").arg(fn));
        EXPECT_TRUE(SchemaUpgrade::RunProcScript(script));
        EXPECT_EQ(value(count), "0");
        SchemaUpgrade::ForgetScriptsRun();
        EXPECT_TRUE(SchemaUpgrade::RunProcScript(script));
        EXPECT_NE(value(count), "0");
    }
    SchemaUpgrade::ForgetScriptsRun();
    for (int s = 1; s <= SchemaUpgrade::ScriptCount; ++s)
        EXPECT_TRUE(SchemaUpgrade::RunProcScript(s)) << "script " << s << " failed on a second pass";
    SchemaUpgrade::RunUpgradeStep(52); // helpers and index files again
}

// An account set at the current version keeps its objects while its revision is this
// build's (or a later one's); one an earlier build left there gets this build's functions
// on its next login, once.
TEST_F(UpgradeTest, AnAccountSetOfAnEarlierBuildGetsThisBuildsObjectsOnce)
{
    SchemaUpgrade::Upgrade();
    ASSERT_EQ(SchemaUpgrade::Version(), SchemaUpgrade::CurrentVersion);
    const QString own = QString::number(SchemaUpgrade::ObjectsRevision) + u' ' + SchemaUpgrade::ObjectsMark();
    const QString stored = QStringLiteral("select string_agg(revision || ' ' || mark, ',') from kv_ObjectsMark");
    EXPECT_EQ(value(stored), own);
    const QString present = QStringLiteral("select to_regproc('kv_linerefusal') is not null");
    ASSERT_EQ(value(present), QStringLiteral("true"));
    struct Case {
        const char *name;
        int revision;     // the stored revision before the login
        bool reinstalled; // the dropped function is back after it
    };
    const Case cases[] = {
        {"this build's", SchemaUpgrade::ObjectsRevision, false},
        {"a later build's", SchemaUpgrade::ObjectsRevision + 1, false},
        {"an earlier build's", SchemaUpgrade::ObjectsRevision - 1, true},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("drop function if exists kv_LineRefusal"));
        exec(QStringLiteral("update kv_ObjectsMark set revision = %1, mark = 'other'").arg(c.revision));
        SchemaUpgrade::ForgetScriptsRun();
        SchemaUpgrade::Upgrade();
        EXPECT_EQ(value(present), c.reinstalled ? QStringLiteral("true") : QStringLiteral("false")) << c.name;
        EXPECT_EQ(value(stored), c.reinstalled ? own : QString::number(c.revision) + QStringLiteral(" other")) << c.name;
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from Data_ver where D_VER = %1").arg(SchemaUpgrade::CurrentVersion)),
              QStringLiteral("1"));
}

// The revision stands for the objects as they are: a change of an object file or of the
// last step without a new revision would leave account sets of the earlier build without it.
TEST(ObjectsRevision, TheRecordedFingerprintIsThatOfTheObjects)
{
    QFile f(QStringLiteral(KORVEX_SOURCE_DIR "/tests/core/schema/objects.mark"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString recorded = QString::fromUtf8(f.readAll()).trimmed();
    const QString now = QString::number(SchemaUpgrade::ObjectsRevision) + u' ' + SchemaUpgrade::ObjectsMark();
    EXPECT_EQ(recorded, now) << "the stored objects changed: raise SchemaUpgrade::ObjectsRevision and write \""
                             << (QString::number(SchemaUpgrade::ObjectsRevision + 1) + u' ' + SchemaUpgrade::ObjectsMark()).toStdString()
                             << "\" into tests/core/schema/objects.mark";
}
