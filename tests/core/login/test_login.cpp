// The operator login against a real account set: the dialog, password records, the
// one-login-per-operator rule between programs, re-login, rights and the no-right box.
#include "tests/support/testsupport_ui.h"
#include "core/startup/dm.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/admin/login.h"
#include "core/db/myadoquery.h"
#include "core/admin/passwords.h"
#include "core/admin/rights.h"
#include "core/forms/p_login.h"
#include "core/formkit/p_popedom.h"
#include "tests/core/login/loginfixture.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {
// Logs in through the dialog as a user would: choose, type, press Enter.
bool loginThroughDialog(const QString &name, const QString &password, bool changeOperator = false)
{
    TestSupport::answerNextDialogOf<TF_Login>([&](TF_Login *d) {
        d->AdvComboBox1->setCurrentIndex(d->AdvComboBox1->findText(name));
        d->AdvEdit1->setText(password);
        QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
        return d->result();
    });
    return TF_Login::Execute(nullptr, changeOperator);
}

QString one(const QString &sql, const QVariant &v = {})
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    if (v.isValid()) q.setParam(0, v);
    q.OpenQuery();
    return q.Eof() ? QString() : q.Fields(0).AsString();
}

// Another program on the same server (a counter, or a back office on another
// account set): its own connection to the shared catalogue.
class OtherProgram {
public:
    explicit OtherProgram(const QString &catalogue) : m_db(DbConnection::open(QStringLiteral("other-program"), TestSupport::cluster(), catalogue)) {}
    ~OtherProgram() { end(); }
    bool logIn(const QString &user)
    {
        TMyADOQuery q(m_db);
        q.SQL.Add(QStringLiteral("select LineData from p_LineData(:v0)"));
        q.setParam(0, QStringLiteral("kvcs") + user);
        q.OpenQuery();
        return q.Fields(0).AsInteger() == 0;
    }
    void end()
    {
        if (!m_open) return;
        m_open = false;
        int pid = 0;
        {
            TMyADOQuery q(m_db);
            q.SQL.Add(QStringLiteral("select pg_backend_pid()"));
            q.OpenQuery();
            pid = q.Fields(0).AsInteger();
        }
        m_db = QSqlDatabase();
        DbConnection::close(QStringLiteral("other-program"));
        QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
        // The server ends the session, and frees its marks, a moment after the
        // client has gone: the program has ended once its session is gone.
        for (int i = 0; i < 200; ++i) {
            TMyADOQuery q;
            q.SQL.Add(QStringLiteral("select count(*) from pg_stat_activity where pid=:v0"));
            q.setParam(0, pid);
            q.OpenQuery();
            if (q.Fields(0).AsInteger() == 0) break;
            QThread::msleep(50);
        }
    }
private:
    QSqlDatabase m_db;
    bool m_open = true;
};
}

TEST_F(LoginTest, AdminWithoutPasswordLogsInAndLeavesTheLoginState)
{
    { // an operator table of an older version, without the branch columns
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("alter table Users drop column if exists Chain_ID, drop column if exists Chain_Name"));
        q.ExecQuery();
    }
    TestSupport::answerNextDialogOf<TF_Login>([](TF_Login *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("用户登录"));
        EXPECT_EQ(d->AdvComboBox1->currentText(), QStringLiteral("admin"));
        EXPECT_FALSE(d->AdvComboBox1->isEditable());
        EXPECT_EQ(d->AdvEdit1->echoMode(), QLineEdit::Password);
        d->AdvEdit1Enter();
        EXPECT_EQ(d->AdvEdit1->toolTip(), QStringLiteral("admin初始密码为空"));
        d->AdvShapeButton1->click();
        return d->result();
    });
    ASSERT_TRUE(TF_Login::Execute(nullptr, false));
    EXPECT_EQ(Globals::CurrentUserName, QStringLiteral("admin"));
    EXPECT_EQ(Globals::CurrentUserId, QStringLiteral("01"));
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Globals::UserRights[size_t(k)], QString(65, u'1'));
    EXPECT_TRUE(Rights::Granted(Rights::Member, 65));
    EXPECT_FALSE(Globals::LoginTime.isEmpty());
    EXPECT_TRUE(Globals::CurrentChainId.isEmpty());
    EXPECT_EQ(one(QStringLiteral("select Content from UseLog where U_Name=:v0"), QStringLiteral("admin")), QStringLiteral("登录程序"));
    // the operator table gained its branch columns on the way
    EXPECT_EQ(one(QStringLiteral("select Chain_Name from Users where U_Name='admin'")), QStringLiteral("总店"));
    IniFile ini = IniFile::inHome(QStringLiteral("Sys_Setup.ini"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KvCS"), QStringLiteral("DL_Czy")), QStringLiteral("admin"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KvCS"), QStringLiteral("DL_sj")), Globals::LoginTime);
}

TEST_F(LoginTest, PasswordsAreCheckedAsTypedAndOldPlainOnesReplacedByTheirRecord)
{
    LoginFixture::addOperator(DbConnection::mainConnectionName(), QStringLiteral("1005"), QStringLiteral("张三"), QStringLiteral("abc"));
    LoginFixture::addOperator(DbConnection::mainConnectionName(), QStringLiteral("03"), QStringLiteral("李四"), Passwords::MakeRecord(QStringLiteral("pw")));

    EXPECT_FALSE(loginThroughDialog(QStringLiteral("李四"), QStringLiteral("pw "))); // trailing blank: refused
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("您输入的用户密码不正确，请重新输入！")));
    EXPECT_TRUE(Globals::CurrentUserName.isEmpty());

    ASSERT_TRUE(loginThroughDialog(QStringLiteral("张三"), QStringLiteral("abc")));
    EXPECT_EQ(Globals::CurrentUserId, QStringLiteral("05"));
    const QString stored = one(QStringLiteral("select U_Pass from Users where id='1005'"));
    EXPECT_TRUE(Passwords::IsRecord(stored));
    EXPECT_TRUE(Passwords::Matches(QStringLiteral("abc"), stored));
    // the same password still logs in against the new record (after the marker is freed)
    DM()->ExitUse(QStringLiteral("张三"));
    LoginFixture::resetLoginState();
    EXPECT_TRUE(loginThroughDialog(QStringLiteral("张三"), QStringLiteral("abc")));
}

TEST_F(LoginTest, OneOperatorOncePerServerAcrossProgramsAndReloginAsAnother)
{
    LoginFixture::addOperator(DbConnection::mainConnectionName(), QStringLiteral("02"), QStringLiteral("张三"), QString(),
                              QStringLiteral("1"), QStringLiteral("0000"));
    IniFile ini = IniFile::inHome(QStringLiteral("Sys_Setup.ini"));
    ASSERT_TRUE(loginThroughDialog(QStringLiteral("admin"), QString()));
    const QString shiftStart = ini.ReadString(QStringLiteral("KvCS"), QStringLiteral("DL_sj"));

    // The counter program (on another account set, same server) holds 张三.
    OtherProgram counter(catalogueName);
    ASSERT_TRUE(counter.logIn(QStringLiteral("张三")));
    EXPECT_FALSE(counter.logIn(QStringLiteral("admin"))); // admin is held by this program

    // A handover to 张三 is refused and changes nothing: admin keeps name, rights and marker.
    EXPECT_FALSE(loginThroughDialog(QStringLiteral("张三"), QString(), true));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请选择其它用户，该用户已经登录！")));
    EXPECT_EQ(Globals::CurrentUserName, QStringLiteral("admin"));
    EXPECT_EQ(Globals::UserRights[1], QString(65, u'1'));
    EXPECT_FALSE(counter.logIn(QStringLiteral("admin")));

    // The counter ends: 张三 is free, the handover succeeds and frees admin at once.
    counter.end();
    ASSERT_TRUE(loginThroughDialog(QStringLiteral("张三"), QString(), true));
    EXPECT_EQ(Globals::CurrentUserName, QStringLiteral("张三"));
    EXPECT_EQ(Globals::CurrentUserId, QStringLiteral("02"));
    EXPECT_EQ(Globals::UserRights[1], QStringLiteral("1"));
    EXPECT_NE(ini.ReadString(QStringLiteral("KvCS"), QStringLiteral("DL_sj")), QString()); // new operator, new shift
    EXPECT_EQ(ini.ReadString(QStringLiteral("KvCS"), QStringLiteral("DL_Czy")), QStringLiteral("张三"));
    OtherProgram another(catalogueName);
    EXPECT_TRUE(another.logIn(QStringLiteral("admin")));
    EXPECT_FALSE(another.logIn(QStringLiteral("张三")));
    Q_UNUSED(shiftStart);

    // 张三 again in a handover keeps the marker it holds and its shift start.
    const QString shift = ini.ReadString(QStringLiteral("KvCS"), QStringLiteral("DL_sj"));
    QTest::qWait(1100);
    ASSERT_TRUE(loginThroughDialog(QStringLiteral("张三"), QString(), true));
    EXPECT_EQ(ini.ReadString(QStringLiteral("KvCS"), QStringLiteral("DL_sj")), shift);
    EXPECT_FALSE(another.logIn(QStringLiteral("张三")));
}

TEST_F(LoginTest, ShortOrEmptyRightsRefuseMissingPositionsAndShowTheBoxOnce)
{
    LoginFixture::addOperator(DbConnection::mainConnectionName(), QStringLiteral("02"), QStringLiteral("王五"), QString(),
                              QStringLiteral("01"), QString(15, u'1'));
    ASSERT_TRUE(loginThroughDialog(QStringLiteral("王五"), QString()));
    struct Case { int k, n; bool granted; };
    const Case cases[] = {
        {Rights::Setup, 1, false}, {Rights::Setup, 2, true}, {Rights::Setup, 3, false}, // beyond the string
        {Rights::Kc, 15, true},    {Rights::Kc, 16, false},                              // one short of the model
        {Rights::Money, 1, false},                                                        // empty string
        {Rights::Other, 13, false}, {0, 1, false}, {8, 1, false},
    };
    for (const Case &c : cases) EXPECT_EQ(Rights::Granted(c.k, c.n), c.granted) << c.k << "/" << c.n;
    // only "0" refuses: any other character a string holds grants its position
    Globals::UserRights[Rights::Sale] = QStringLiteral("0 x21");
    const bool sale[] = {false, true, true, true, true};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Rights::Granted(Rights::Sale, n), sale[n - 1]) << n;

    int boxes = 0;
    TestSupport::answerNextDialogOf<TF_Popedom>([&](TF_Popedom *d) {
        ++boxes;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("提示"));
        EXPECT_EQ(d->Label1->text(), QStringLiteral("您没有权限操作该功能！"));
        d->BitBtn1->click();
        return d->result();
    });
    EXPECT_FALSE(Rights::Check(Rights::Kc, 16));
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(Rights::Check(Rights::Kc, 15)); // granted: no box
}

TEST_F(LoginTest, EscEndsTheProgramAndCancelAtStartupToo)
{
    int ended = 0;
    TF_Login::setExitHandler([&] { ++ended; });
    TestSupport::answerNextDialogOf<TF_Login>([](TF_Login *d) {
        QTest::keyClick(d, Qt::Key_Escape);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TF_Login::Execute(nullptr, true)); // Esc ends the program even in a handover
    EXPECT_EQ(ended, 1);
    TestSupport::answerNextDialogOf<TF_Login>([](TF_Login *d) {
        d->AdvShapeButton2->click();
        return d->result();
    });
    EXPECT_FALSE(TF_Login::Execute(nullptr, false));
    EXPECT_EQ(ended, 2);
    TestSupport::answerNextDialogOf<TF_Login>([](TF_Login *d) {
        d->AdvShapeButton2->click();
        return d->result();
    });
    EXPECT_FALSE(TF_Login::Execute(nullptr, true)); // a cancelled handover keeps the program
    EXPECT_EQ(ended, 2);
}
