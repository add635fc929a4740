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
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QProcess>
#include <QTcpServer>
#include <functional>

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
    // the server log, which records failed statements with their values, is the owner's only
    const QFileInfo log(KorvexHome::filePath(QStringLiteral("SQLData/postgres.log")));
    ASSERT_TRUE(log.exists());
    EXPECT_EQ(int(log.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                       QFileDevice::WriteOther)), 0);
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

// A cluster the program makes runs with compressed full-page images and checkpoints
// spaced as a shop's own server is; durability stays on. A cluster that exists keeps
// the values its owner gave it.
TEST_F(PrivateClusterStart, NewClusterGetsTheLogSettingsAndKeepsTheOwnersOwn)
{
    const QString settings = QStringLiteral("select current_setting('wal_compression'), current_setting('checkpoint_timeout'),"
                                            " current_setting('max_wal_size'), current_setting('fsync'),"
                                            " current_setting('synchronous_commit'),"
                                            " (select 'lz4' = any(enumvals) from pg_settings where name = 'wal_compression')");
    StartupUi headless;
    {
        TDM dm;
        ASSERT_TRUE(dm.DataModuleCreate(headless));
        TMyADOQuery q;
        q.SQL.Add(settings);
        q.OpenQuery();
        if (q.Fields(5).AsBoolean()) {
            EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("lz4"));
        } else {
            EXPECT_NE(q.Fields(0).AsString(), QStringLiteral("off"));
        }
        EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("15min"));
        EXPECT_EQ(q.Fields(2).AsString(), QStringLiteral("2GB"));
        EXPECT_EQ(q.Fields(3).AsString(), QStringLiteral("on"));
        EXPECT_EQ(q.Fields(4).AsString(), QStringLiteral("on"));
        DbConnection::close(DbConnection::mainConnectionName());
        DbConnection::close(DbConnection::catalogueConnectionName());
    }
    // the owner's own values, then a stop and a start
    DataServer server(KorvexHome::filePath(QStringLiteral("SQLData")));
    server.superuserSql(server.runningPort(), QStringLiteral("alter system set checkpoint_timeout = '30min';\n"
                                                             "alter system set wal_compression = 'off';\n"));
    server.stop();
    TDM dm;
    ASSERT_TRUE(dm.DataModuleCreate(headless));
    TMyADOQuery q;
    q.SQL.Add(settings);
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("off"));
    EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("30min"));
    EXPECT_EQ(q.Fields(2).AsString(), QStringLiteral("2GB"));
}

// The settings file or the key that seals the server password lost or damaged: the
// program owns the cluster, so it gives the role a new password over the owner's
// socket and seals it, instead of asking for a password nobody knows. A lost
// settings file while the cluster runs: the port is the running cluster's.
TEST_F(PrivateClusterStart, LostOrDamagedPasswordIsReplacedOverTheOwnersSocket)
{
    StartupUi headless; // asks nothing: a server dialog would end the start
    {
        TDM dm;
        ASSERT_TRUE(dm.DataModuleCreate(headless));
    }
    struct Case { const char *what; std::function<void()> damage; };
    const Case cases[] = {
        {"password removed", [&] { ini().DeleteKey(QStringLiteral("Server"), QStringLiteral("S_Pass")); }},
        {"key file lost", [] { QFile::remove(ProtectedValue::keyFilePath()); }},
        {"password damaged", [&] { ini().WriteString(QStringLiteral("Server"), QStringLiteral("S_Pass"), QStringLiteral("garbled")); }},
        {"settings file lost", [] { QFile::remove(KorvexHome::filePath(QStringLiteral("SysSetup.ini"))); }},
    };
    DataServer server(KorvexHome::filePath(QStringLiteral("SQLData")));
    const int port = server.runningPort();
    ASSERT_GT(port, 0);
    for (const Case &c : cases) {
        DbConnection::close(DbConnection::mainConnectionName());
        DbConnection::close(DbConnection::catalogueConnectionName());
        const QString before = ini().ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass"));
        c.damage();
        TDM dm;
        ASSERT_TRUE(dm.DataModuleCreate(headless)) << c.what;
        const QString stored = ini().ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass"));
        EXPECT_TRUE(ProtectedValue::isProtected(stored)) << c.what;
        EXPECT_NE(stored, before) << c.what;
        EXPECT_EQ(DbConnection::probe(dm.server(), QStringLiteral("postgres")), QString()) << c.what;
        EXPECT_EQ(ini().ReadInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), 0), port) << c.what;
    }
    // and the next start finds both where it left them
    DbConnection::close(DbConnection::mainConnectionName());
    DbConnection::close(DbConnection::catalogueConnectionName());
    const QString stored = ini().ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass"));
    TDM again;
    ASSERT_TRUE(again.DataModuleCreate(headless));
    EXPECT_EQ(ini().ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass")), stored);
}

// A stopped cluster whose postmaster.pid names a live process of the same account
// (any program, or the server of another cluster), and whose port another program
// has taken since: the pid file is taken over and the cluster starts on a free port,
// which is kept for the next start.
TEST_F(PrivateClusterStart, ForeignPidAndTakenPortAreRecovered)
{
    StartupUi headless;
    {
        TDM dm;
        ASSERT_TRUE(dm.DataModuleCreate(headless));
        DbConnection::close(DbConnection::mainConnectionName());
        DbConnection::close(DbConnection::catalogueConnectionName());
    }
    QProcess sleeper;
    sleeper.start(QStringLiteral("/bin/sleep"), {QStringLiteral("120")});
    ASSERT_TRUE(sleeper.waitForStarted());
    QFile runCluster(qEnvironmentVariable("KORVEX_TEST_CLUSTER") + QStringLiteral("/pgdata/postmaster.pid"));
    ASSERT_TRUE(runCluster.open(QIODevice::ReadOnly));
    const QByteArray otherServer = runCluster.readLine().trimmed();
    DataServer server(KorvexHome::filePath(QStringLiteral("SQLData")));
    QTcpServer squatter;
    for (const QByteArray &foreign : {QByteArray::number(sleeper.processId()), otherServer}) {
        DbConnection::close(DbConnection::mainConnectionName());
        DbConnection::close(DbConnection::catalogueConnectionName());
        const int oldPort = ini().ReadInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), 0);
        server.stop();
        QFile pid(server.dataDir() + QStringLiteral("/postmaster.pid"));
        ASSERT_TRUE(pid.open(QIODevice::WriteOnly));
        pid.write(foreign + "\n");
        pid.close();
        EXPECT_FALSE(server.isRunning()) << foreign.constData();
        squatter.close();
        ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, quint16(oldPort)));

        TDM dm;
        ASSERT_TRUE(dm.DataModuleCreate(headless)) << foreign.constData();
        const int newPort = ini().ReadInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), 0);
        EXPECT_NE(newPort, oldPort);
        EXPECT_EQ(dm.server().port, newPort);
        EXPECT_TRUE(server.isRunning());
    }
    sleeper.kill();
    sleeper.waitForFinished();
}

// A failed start shows the failure's own text, carried back from the worker thread.
TEST(ServerStartWait, FailureTextSurvivesTheWorkerThread)
{
    auto home = TestSupport::makeHome();
    TestSupport::answerNextDialog([](QDialog *d) { return d->exec(); });
    WidgetStartupUi ui;
    QString error;
    ui.waitForServer([] { throw DataServerError(QStringLiteral("启动数据库服务失败：端口 5432 已被占用")); }, &error);
    EXPECT_EQ(error, QStringLiteral("启动数据库服务失败：端口 5432 已被占用"));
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

// A lost catalogue is rebuilt from the databases that hold an account set; other
// databases of the same owner are left out.
TEST_F(LoginMarker, RebuiltCatalogueListsOnlyAccountSets)
{
    const QString plain = TestSupport::createDatabase(false);
    const QString lost = QStringLiteral("kvt_lost_catalogue_%1").arg(QCoreApplication::applicationPid());
    TestSupport::dropDatabase(lost);
    DbConnection::setCatalogueDatabase(lost);
    DM()->EnsureCatalogue();
    QStringList sets;
    for (const AccountSetRow &r : DM()->AccountSets()) sets << r.S_Name;
    DbConnection::close(DbConnection::catalogueConnectionName());
    DbConnection::setCatalogueDatabase(catalogueName);
    TestSupport::dropDatabase(lost);
    TestSupport::dropDatabase(plain);
    EXPECT_TRUE(sets.contains(dbName));
    EXPECT_FALSE(sets.contains(plain));
}
