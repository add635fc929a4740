// Start-up of the back office against real clusters: the private cluster in a new
// data folder, the server dialog, recovery from an interrupted first start, and the
// single-login marker.
#include "core/startup/dm.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/base/korvexhome.h"
#include "core/db/myadoquery.h"
#include "core/platform/dataserver.h"
#include "core/platform/protectedvalue.h"
#include "core/forms/p_selectsql.h"
#include "core/forms/widgetstartupui.h"
#include "tests/support/testsupport_ui.h"
#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>

class PrivateClusterStart : public TestSupport::HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        DbConnection::setCatalogueDatabase(QStringLiteral("CS_DBSetStandard"));
        // Parallel test runs each get a port of their own for their private cluster.
        ini().WriteInteger(QStringLiteral("Server"), QStringLiteral("S_Port"),
                           DataServer::findFreePort(57000 + int(QCoreApplication::applicationPid() % 400) * 5));
    }
    void TearDown() override
    {
        DbConnection::close(DbConnection::mainConnectionName());
        DbConnection::close(DbConnection::catalogueConnectionName());
        DataServer(KorvexHome::filePath(QStringLiteral("SQLData"))).stop();
        HomeTest::TearDown();
    }
    IniFile ini() { return IniFile::inHome(QStringLiteral("SysSetup.ini")); }
    int setsNamed(const QString &s)
    {
        TMyADOQuery q(DbConnection::catalogueConnectionName());
        q.SQL.Add(QStringLiteral("select count(*) from DBSet where S_Name=:v0"));
        q.setParam(0, s);
        q.OpenQuery();
        return q.Fields(0).AsInteger();
    }
};

TEST_F(PrivateClusterStart, FirstStartCreatesEverythingWithoutAskingAndRestarts)
{
    // A password with a quote, a backslash and Chinese characters, left in plain text
    // by an older settings file.
    const QString pw = QStringLiteral("a'b\\c中文");
    ini().WriteString(QStringLiteral("Server"), QStringLiteral("S_Pass"), pw);
    {
        TDM dm;
        WidgetStartupUi ui;
        TestSupport::answerNextDialog([](QDialog *d) { return d->exec(); }); // the waiting dialog runs for real
        ASSERT_TRUE(dm.DataModuleCreate(ui));
        EXPECT_EQ(Globals::DatabaseName, QStringLiteral("KvCS"));
        EXPECT_EQ(Globals::AccountSetName, QStringLiteral("演示数据库"));
        EXPECT_EQ(setsNamed(QStringLiteral("KvCS")), 1);
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select current_database(), current_user, "
                                 "(select rolsuper from pg_roles where rolname=current_user) as su"));
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("KvCS"));
        EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("sa"));
        EXPECT_FALSE(q.Fields(2).AsBoolean());
        DbConnection::close(DbConnection::mainConnectionName());
        DbConnection::close(DbConnection::catalogueConnectionName());
    }
    // The second start finds the running cluster and asks nothing.
    TDM dm2;
    StartupUi headless;
    ASSERT_TRUE(dm2.DataModuleCreate(headless));
    EXPECT_EQ(setsNamed(QStringLiteral("KvCS")), 1);
    const QString stored = ini().ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass"));
    EXPECT_EQ(ProtectedValue::unprotect(stored), pw);
    QFile f(KorvexHome::filePath(QStringLiteral("SysSetup.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(f.readAll());
    // The password left in clear by the older file is sealed once it has connected.
    EXPECT_FALSE(all.contains(pw));
    EXPECT_TRUE(ProtectedValue::isProtected(stored));
    EXPECT_FALSE(ini().ReadString(QStringLiteral("Server"), QStringLiteral("S_Port")).isEmpty());
}

TEST_F(PrivateClusterStart, InterruptedFirstStartIsCompletedAndStalePidTakenOver)
{
    StartupUi headless;
    {
        TDM dm;
        ASSERT_TRUE(dm.DataModuleCreate(headless));
        // Never stored in clear: the generated password is sealed.
        EXPECT_TRUE(ProtectedValue::isProtected(ini().ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass"))));
        // Undo the catalogue table, as if the start had been killed after creating its database.
        TMyADOQuery q(DbConnection::catalogueConnectionName());
        q.SQL.Add(QStringLiteral("drop table DBSet"));
        q.ExecQuery();
        DbConnection::close(DbConnection::mainConnectionName());
        DbConnection::close(DbConnection::catalogueConnectionName());
    }
    // Stop the cluster and leave a pid file of a process that is gone, and an
    // initdb folder left half-made.
    DataServer server(KorvexHome::filePath(QStringLiteral("SQLData")));
    server.stop();
    QFile pid(server.dataDir() + QStringLiteral("/postmaster.pid"));
    ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
    pid.write("999999\n");
    pid.close();
    QDir().mkpath(KorvexHome::filePath(QStringLiteral("SQLData/pgdata.init/base")));

    TDM dm;
    ASSERT_TRUE(dm.DataModuleCreate(headless));
    EXPECT_EQ(Globals::DatabaseName, QStringLiteral("KvCS"));
    EXPECT_EQ(setsNamed(QStringLiteral("KvCS")), 1);
    EXPECT_FALSE(QDir(KorvexHome::filePath(QStringLiteral("SQLData/pgdata.init"))).exists());
}

// An outside server (the run's cluster) that refuses the stored password: the server
// dialog comes up, a wrong entry shows "连接失败", the right one connects and is saved.
TEST(ServerDialog, RefusedPasswordAsksAndSavesTheRightOne)
{
    auto home = TestSupport::makeHome();
    const ServerSettings c = TestSupport::cluster();
    const QString cat = TestSupport::copyDatabase(QStringLiteral("kv_catalogue"));
    DbConnection::setCatalogueDatabase(cat);
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Host"), QStringLiteral("127.0.0.1"));
    ini.WriteInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), c.port);
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Pass"), ProtectedValue::protect(QStringLiteral("wrong")));

    TestSupport::answerNextDialogOf<TF_SelectSQL>([&](TF_SelectSQL *d) {
        EXPECT_FALSE(d->AdvComboBox3->isEnabled());
        d->AdvEdit1->setText(QStringLiteral("still wrong"));
        d->Button1->click();
        EXPECT_TRUE(d->isVisible() || d->result() != QDialog::Accepted); // the dialog stays open
        EXPECT_FALSE(TestSupport::shownMessages().isEmpty());
        if (!TestSupport::shownMessages().isEmpty())
            EXPECT_EQ(TestSupport::shownMessages().last().request.caption, QStringLiteral("连接失败"));
        d->AdvEdit1->setText(c.password);
        d->Button1->click();
        return d->result();
    });
    TDM dm;
    WidgetStartupUi ui;
    ASSERT_TRUE(dm.DataModuleCreate(ui));
    EXPECT_EQ(ProtectedValue::unprotect(ini.ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass"))), c.password);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Server"), QStringLiteral("S_Name")), QStringLiteral("127.0.0.1,%1").arg(c.port));
    DbConnection::close(DbConnection::mainConnectionName());
    DbConnection::close(DbConnection::catalogueConnectionName());
    TestSupport::dropDatabase(cat);
}

TEST(ServerDialog, CancelEndsTheStart)
{
    auto home = TestSupport::makeHome();
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Host"), QStringLiteral("127.0.0.1"));
    ini.WriteInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), 1); // nothing listens there
    TestSupport::answerNextDialogOf<TF_SelectSQL>([](TF_SelectSQL *d) {
        d->Button2->click();
        return d->result();
    });
    TDM dm;
    WidgetStartupUi ui;
    EXPECT_FALSE(dm.DataModuleCreate(ui));
}

class LoginMarker : public TestSupport::DbTest {};

// Another program marking `user` on its own catalogue connection: true when it got the mark.
static bool marks(QSqlDatabase &db, const QString &user)
{
    TMyADOQuery q(db);
    q.SQL.Add(QStringLiteral("select LineData from p_LineData(:v0)"));
    q.setParam(0, QStringLiteral("kvcs") + user);
    q.OpenQuery();
    return q.Fields(0).AsInteger() == 0;
}

TEST_F(LoginMarker, OneOperatorOnceOnTheServerUntilItsConnectionEnds)
{
    // Another program (a counter, or a back office on another account set) is just
    // another connection to the same catalogue.
    QSqlDatabase other = DbConnection::open(QStringLiteral("other-program"), TestSupport::cluster(), catalogueName);
    auto otherMarks = [&](const QString &user) { return marks(other, user); };
    ASSERT_TRUE(DM()->GetUse(QStringLiteral("admin")));
    EXPECT_FALSE(DM()->GetUse(QStringLiteral("admin")));      // marked once, also for this program
    EXPECT_FALSE(otherMarks(QStringLiteral("admin")));
    EXPECT_TRUE(otherMarks(QStringLiteral("张三")));           // names are independent
    EXPECT_FALSE(DM()->GetUse(QStringLiteral("张三")));
    DM()->ExitUse(QStringLiteral("admin"));                   // change of operator frees it at once
    EXPECT_TRUE(otherMarks(QStringLiteral("admin")));
    EXPECT_FALSE(DM()->GetUse(QStringLiteral("admin")));
    DbConnection::close(QStringLiteral("other-program"));     // the other program ends
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    // The server frees the mark when it has ended the other program's session,
    // which follows the disconnect by a moment.
    bool freed = false;
    for (int i = 0; i < 100 && !freed; ++i) {
        freed = DM()->GetUse(QStringLiteral("admin"));
        if (!freed) QThread::msleep(50);
    }
    EXPECT_TRUE(freed);
    EXPECT_TRUE(DM()->GetUse(QStringLiteral("张三")));
}

// Re-opening the account-set connection keeps the marks its catalogue connection
// holds: the operator stays marked and a change of operator still frees the mark.
TEST_F(LoginMarker, MarksOutliveAReconnectionOfTheAccountSet)
{
    QSqlDatabase other = DbConnection::open(QStringLiteral("other-program"), TestSupport::cluster(), catalogueName);
    auto otherMarks = [&](const QString &user) { return marks(other, user); };
    ASSERT_TRUE(DM()->GetUse(QStringLiteral("admin")));
    DM()->OpenAccountSet(dbName);
    EXPECT_FALSE(DM()->GetUse(QStringLiteral("admin")));
    EXPECT_FALSE(otherMarks(QStringLiteral("admin")));
    DM()->ExitUse(QStringLiteral("admin"));
    EXPECT_TRUE(otherMarks(QStringLiteral("admin")));
    DbConnection::close(QStringLiteral("other-program"));
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
}
