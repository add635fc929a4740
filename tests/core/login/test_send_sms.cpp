// The confirmation of one automatic message, answered by keys, sending through the
// local SMS gateway and logging the send.
#include "tests/support/testsupport_ui.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/forms/p_send_sms.h"
#include "core/platform/sms.h"
#include "core/platform/smsrecord.h"
#include "tests/support/adminfixture.h"
#include "tests/support/smsgateway.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using TestSupport::answerNextDialogOf;
using TestSupport::shownTexts;
using AdminFixture::count;
using AdminFixture::value;

namespace {
// The dialog on screen and active, as a modal run leaves it (its F5 is a window shortcut).
void onScreen(QDialog *d)
{
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
}
}

class SendSmsTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("甲");
        ASSERT_EQ(Sms::SkInit(gw.endpoint(), gw.account, gw.password), 0);
        SysParams::LoadSysSetup();
    }
    void TearDown() override
    {
        Sms::SkLogout();
        DbTest::TearDown();
    }
    QList<TestSmsGateway::Request> sends() const
    {
        QList<TestSmsGateway::Request> r;
        for (const auto &q : gw.requests)
            if (q.path == QLatin1String("/send")) r.append(q);
        return r;
    }
    TF_Send_SMS::Message customer() const
    {
        return {true, QStringLiteral("K001"), QStringLiteral("张三"), QStringLiteral("13800000001"),
                QStringLiteral("尊敬的张三，您本次消费100.00元。"), SmsRecord::CustomerSale};
    }
    TestSmsGateway gw;
};

TEST_F(SendSmsTest, ConfirmationIsOnByDefaultAndSendsTheCorrectedPhoneAndText)
{
    ASSERT_TRUE(Globals::SysSMS_Tx);
    answerNextDialogOf<TF_Send_SMS>([](TF_Send_SMS *d) {
        onScreen(d);
        EXPECT_EQ(d->GroupBox1->title(), QStringLiteral("客户信息"));
        EXPECT_EQ(d->Label1->text(), QStringLiteral("客户编号："));
        EXPECT_EQ(d->Label4->text(), QStringLiteral("张三"));
        EXPECT_EQ(d->Label7->text(), QStringLiteral("您还可以输入41个字"));
        // a click on the phone opens it for correction; Enter moves on to the text
        QTest::mouseClick(d->Label6, Qt::LeftButton);
        EXPECT_FALSE(d->Edit1->isHidden());
        QTest::keyClick(d->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->Edit1, QStringLiteral("13900000002"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        QTest::keyClick(d->Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(d->Memo1, QStringLiteral(" Thanks!  "));
        QTest::keyClick(d->Memo1, Qt::Key_F5);
        return d->result();
    });
    QString status;
    EXPECT_TRUE(TF_Send_SMS::Confirm(nullptr, customer(), &status));
    ASSERT_EQ(sends().size(), 1);
    const QJsonObject body = sends().first().body;
    EXPECT_EQ(body.value(QStringLiteral("mobiles")).toArray(), QJsonArray{QStringLiteral("13900000002")});
    EXPECT_EQ(body.value(QStringLiteral("content")).toString(), QStringLiteral("尊敬的张三，您本次消费100.00元。 Thanks!"));
    EXPECT_EQ(value(QStringLiteral("select Tel||'|'||nr||'|'||M_Name||'|'||zt||'|'||U_Name||'|'||sl||'|'||bz from SMS_Record")).toString(),
              QStringLiteral("13900000002|尊敬的张三，您本次消费100.00元。 Thanks!|张三|") + status + QStringLiteral("|甲|1|客户消费"));
    // the service's password never reaches the log
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record where zt like '%pw%' or nr like '%pw%'")), 0);
}

TEST_F(SendSmsTest, RefusedTextsKeepTheDialogOpenAndSendNothing)
{
    struct Case { const char *text; const char *message; int selected; };
    const Case cases[] = {
        {"   ", "短信内容不能为空,请重新输入！", -1},
        {"满100减10]#", "短信内容中存在非法字符“#”，请修改后再保存！", 8},
        {"打8折&送%", "短信内容中存在非法字符“%”，请修改后再保存！", 5},
        {"[会员]日", "短信内容中存在非法字符“[”，请修改后再保存！", 0},
    };
    for (const Case &c : cases) {
        TestSupport::resetScripts();
        SCOPED_TRACE(c.text);
        TF_Send_SMS::Message m = customer();
        m.content = QString::fromUtf8(c.text);
        answerNextDialogOf<TF_Send_SMS>([&](TF_Send_SMS *d) {
            onScreen(d);
            QTest::keyClick(d->Memo1, Qt::Key_F5);
            EXPECT_EQ(d->result(), QDialog::Rejected) << "still open";
            EXPECT_EQ(d->Memo1->toPlainText(), m.content);
            if (c.selected >= 0) EXPECT_EQ(d->Memo1->textCursor().selectionStart(), c.selected);
            QTest::keyClick(d->Memo1, Qt::Key_Escape);
            return d->result();
        });
        EXPECT_FALSE(TF_Send_SMS::Confirm(nullptr, m));
        EXPECT_EQ(shownTexts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_TRUE(sends().isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record")), 0);
}

TEST_F(SendSmsTest, NotShowingAgainTakesEffectEvenWhenCancelled)
{
    answerNextDialogOf<TF_Send_SMS>([](TF_Send_SMS *d) {
        onScreen(d);
        EXPECT_EQ(d->GroupBox1->title(), QStringLiteral("会员信息"));
        d->setContent(QStringLiteral("abc"));
        EXPECT_EQ(d->Label7->text(), QStringLiteral("您还可以输入57个字"));
        QTest::mouseClick(d->CheckBox1, Qt::LeftButton);
        QTest::keyClick(d->Memo1, Qt::Key_Escape);
        return d->result();
    });
    TF_Send_SMS::Message m = customer();
    m.customer = false;
    EXPECT_FALSE(TF_Send_SMS::Confirm(nullptr, m));
    EXPECT_FALSE(Globals::SysSMS_Tx);
    EXPECT_EQ(value(QStringLiteral("select SMS_TX::int from Sys_Setup")).toInt(), 0);
    EXPECT_TRUE(sends().isEmpty());

    // from now on the filled template goes out unchanged without a dialog
    EXPECT_TRUE(TF_Send_SMS::Confirm(nullptr, m));
    ASSERT_EQ(sends().size(), 1);
    EXPECT_EQ(sends().first().body.value(QStringLiteral("content")).toString(), m.content);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record where Tel='13800000001' and bz='客户消费'")), 1);
}

// The counter counts what is left as the service bills it: 60 less half the GBK
// bytes (the half cut toward zero), in Chinese characters; the back office counts
// characters. The count follows the text as it is typed.
TEST_F(SendSmsTest, TheCounterCountsHalfTheGbkBytes)
{
    struct Case { const char *text; const char *office, *counter; };
    const Case cases[] = {
        {"abc", "您还可以输入57个字", "您还可以输入59个汉字"},              // 3 bytes: 1
        {"  ab  ", "您还可以输入58个字", "您还可以输入59个汉字"},           // trimmed: 2 bytes
        {"会员消费", "您还可以输入56个字", "您还可以输入56个汉字"},         // 8 bytes
        {"会员消费100.00元", "您还可以输入49个字", "您还可以输入52个汉字"}, // 8 + 6 + 2 bytes
    };
    for (const bool counter : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + (counter ? " counter" : " office"));
            TestSupport::resetScripts();
            TF_Send_SMS::Message m = customer();
            m.counter = counter;
            m.content = QString::fromUtf8(c.text);
            answerNextDialogOf<TF_Send_SMS>([&](TF_Send_SMS *d) {
                onScreen(d);
                EXPECT_EQ(d->Label7->text(), QString::fromUtf8(counter ? c.counter : c.office));
                return int(QDialog::Rejected);
            });
            EXPECT_FALSE(TF_Send_SMS::Confirm(nullptr, m));
        }
    }
    // typing at the counter: two more Latin letters are one character fewer
    TestSupport::resetScripts();
    TF_Send_SMS::Message m = customer();
    m.counter = true;
    m.content = QStringLiteral("会员");
    answerNextDialogOf<TF_Send_SMS>([](TF_Send_SMS *d) {
        onScreen(d);
        EXPECT_EQ(d->Label7->text(), QStringLiteral("您还可以输入58个汉字"));
        QTest::keyClick(d->Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(d->Memo1, QStringLiteral("ok"));
        EXPECT_EQ(d->Label7->text(), QStringLiteral("您还可以输入57个汉字"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TF_Send_SMS::Confirm(nullptr, m));
}
