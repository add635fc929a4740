// The SMS service through a local gateway: the background login after the operator
// login, its status text on the main thread, a dead or silent gateway, sending.
#include "tests/support/testsupport_ui.h"
#include "core/startup/dm.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/admin/login.h"
#include "core/db/myadoquery.h"
#include "core/platform/setsecret.h"
#include "core/platform/sms.h"
#include "tests/core/login/loginfixture.h"
#include "tests/support/smsgateway.h"
#include "core/forms/p_login.h"
#include <QJsonArray>
#include <QPushButton>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTest>

namespace {
void setSmsAccount(const QString &name, const QString &storedPass, int autoLogin)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update SMS_SYS set SMS_Name=:v0, SMS_Pass=:v1, Auto_dl=:v2"));
    q.setParams(name, storedPass, autoLogin);
    q.ExecQuery();
}
void setGateway(const QString &net) { IniFile::inHome(QStringLiteral("Sys_Setup.ini")).WriteString(QStringLiteral("SMS"), QStringLiteral("Net"), net); }
Login::OperatorEntry admin() { return {QStringLiteral("01"), QStringLiteral("admin")}; }
}

class SmsLoginTest : public LoginTest {
protected:
    void TearDown() override
    {
        Sms::setTimeoutMs(10000);
        LoginTest::TearDown();
    }
};

// The SMS password is the one value every workstation of the account set reads from
// the database: sealed under the catalogue's key, never with this machine's. A value
// stored in clear before is sealed by the login's upgrade pass and read all the same.
TEST_F(SmsLoginTest, BackgroundLoginReportsBalanceWithTheStoredPassword)
{
    TestSmsGateway gw;
    setGateway(QStringLiteral("127.0.0.1:1;") + gw.endpoint()); // the first endpoint is dead: the next one answers
    setSmsAccount(QStringLiteral(" shop "), QStringLiteral("pw密码"), 1);
    QSignalSpy spy(Login::smsStatus(), &Login::SmsStatus::textReady);
    ASSERT_EQ(Login::LogIn(admin(), QString()), Login::Outcome::LoggedIn);
    EXPECT_EQ(Globals::SmsPass, QStringLiteral("pw密码"));
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select SMS_Pass from SMS_SYS"));
        q.OpenQuery();
        EXPECT_TRUE(SetSecret::isSealed(q.Fields(0).AsString()));
        EXPECT_FALSE(q.Fields(0).AsString().contains(QStringLiteral("pw密码")));
    }
    EXPECT_EQ(Globals::SmsNet, QStringLiteral("127.0.0.1:1;") + gw.endpoint());
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.first().first().toString(), QStringLiteral("短信用户登录成功;剩余条数:9条"));
    ASSERT_GE(gw.requests.size(), 2);
    EXPECT_EQ(gw.requests[0].path, QStringLiteral("/login"));
    EXPECT_EQ(gw.requests[0].body.value(QStringLiteral("account")).toString(), QStringLiteral("shop")); // trimmed
    EXPECT_EQ(gw.requests[1].path, QStringLiteral("/balance"));

    // Sending from the main thread on the same session.
    QString msg;
    EXPECT_FALSE(Sms::SMS_Send(QStringLiteral("13800000001"), QStringLiteral("含违禁词"), msg));
    EXPECT_EQ(msg, QStringLiteral("短信内容含有非法词语(违禁)"));
    EXPECT_TRUE(Sms::SMS_Send(QStringLiteral(" 13800000001\r\n13800000009 "), QStringLiteral(" 您好，生日快乐 "), msg));
    EXPECT_EQ(msg, QStringLiteral("部分号码或全部号码群发被拒绝！;发送失败的手机号：13800000009"));
    const auto &sent = gw.requests.last();
    EXPECT_EQ(sent.path, QStringLiteral("/send"));
    EXPECT_EQ(sent.body.value(QStringLiteral("content")).toString(), QStringLiteral("您好，生日快乐"));
    EXPECT_EQ(sent.body.value(QStringLiteral("kind")).toInt(), 101);
    EXPECT_EQ(sent.body.value(QStringLiteral("mobiles")).toArray().size(), 2);
    EXPECT_EQ(Sms::SkModifyPwd(QStringLiteral(" new ")), 0);
    EXPECT_EQ(gw.password, QStringLiteral("new"));
}

// A gateway setting without a scheme is reached over https: the login, which carries
// the password, never goes out as plain HTTP unless the setting says "http://".
TEST_F(SmsLoginTest, GatewayWithoutSchemeIsNeverSentThePasswordInClear)
{
    TestSmsGateway gw;
    Sms::setTimeoutMs(1500);
    const QString bare = gw.endpoint().mid(QStringLiteral("http://").size());
    EXPECT_EQ(Sms::SkInit(bare, QStringLiteral("shop"), QStringLiteral("pw密码")), Sms::NetworkError);
    QTest::qWait(100);
    EXPECT_TRUE(gw.requests.isEmpty());
    EXPECT_EQ(Sms::SkInit(gw.endpoint(), QStringLiteral("shop"), QStringLiteral("pw密码")), 0);
    EXPECT_EQ(gw.requests.size(), 1);
}

TEST_F(SmsLoginTest, RefusedAccountsAndNoAutoLogin)
{
    TestSmsGateway gw;
    setGateway(gw.endpoint());
    setSmsAccount(QStringLiteral("shop"), QStringLiteral("wrong"), 1); // a plain value of an older database still works
    QSignalSpy spy(Login::smsStatus(), &Login::SmsStatus::textReady);
    ASSERT_EQ(Login::LogIn(admin(), QString()), Login::Outcome::LoggedIn);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().first().toString(), QStringLiteral("短信用户登录失败:密码错误！"));
    EXPECT_EQ(gw.requests.first().body.value(QStringLiteral("password")).toString(), QStringLiteral("wrong"));

    DM()->ExitUse(QStringLiteral("admin"));
    setSmsAccount(QStringLiteral("nobody"), QStringLiteral("x"), 1);
    ASSERT_EQ(Login::LogIn(admin(), QString()), Login::Outcome::LoggedIn);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().first().toString(), QStringLiteral("短信用户登录失败:用户名不存在或错误！"));

    // No automatic login, or no account name: no worker, nothing reported.
    const int before = int(gw.requests.size());
    for (auto [name, autoLogin] : {std::pair{QStringLiteral("shop"), 0}, std::pair{QString(), 1}}) {
        DM()->ExitUse(QStringLiteral("admin"));
        setSmsAccount(name, QStringLiteral("x"), autoLogin);
        ASSERT_EQ(Login::LogIn(admin(), QString()), Login::Outcome::LoggedIn);
    }
    EXPECT_FALSE(spy.wait(500));
    EXPECT_EQ(gw.requests.size(), before);
}

TEST_F(SmsLoginTest, SilentGatewayNeverBlocksAndReportsFailureInTheStatusBar)
{
    TestSmsGateway silent(false); // accepts connections and never answers
    setGateway(silent.endpoint());
    setSmsAccount(QStringLiteral("shop"), QStringLiteral("pw密码"), 1);
    Sms::setTimeoutMs(700);
    QMainWindow win;
    TestSupport::answerNextDialogOf<QDialog>([](QDialog *d) {
        auto *login = d->findChild<QPushButton *>(QStringLiteral("AdvShapeButton1"));
        login->click();
        return d->result();
    });
    ASSERT_TRUE(TF_Login::Execute(&win, false));
    // The login returned while the worker still waits for the gateway.
    EXPECT_TRUE(win.statusBar()->currentMessage().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(win.statusBar()->currentMessage(), QStringLiteral("短信用户登录失败:网络错误，或调用组件错误！"), 5000);
}
