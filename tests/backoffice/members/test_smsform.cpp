// The SMS form opened through the main window and worked by keys against the local
// gateway: the account login, templates, recipients from the members, the list send
// with its question and log row, the log's clearing right, the password change and
// the two phone imports.
#include "backoffice/main/unit1.h"
#include "backoffice/members/p_sms.h"
#include "backoffice/members/p_sms_excel.h"
#include "backoffice/members/p_sms_pass.h"
#include "backoffice/members/p_sms_txt.h"
#include "core/platform/setsecret.h"
#include "core/admin/login.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_popedom.h"
#include "core/platform/sms.h"
#include "tests/support/adminfixture.h"
#include "tests/support/sheetfixture.h"
#include "tests/support/smsgateway.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

namespace {
class SmsFormTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        SettingsFiles::sys_Setup().WriteString(QStringLiteral("SMS"), QStringLiteral("Net0"), gw.endpoint());
        Globals::AccountSetName = QStringLiteral("演示数据库");
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        window = std::make_unique<TForm1>();
        ASSERT_TRUE(window->AfterLogin());
        window->resize(1024, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        Sms::SkLogout();
        if (window) {
            answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
            window->close();
            window.reset();
        }
        AdminTest::TearDown();
    }
    // Opens "短信群发" from the menu and works it with `work`.
    bool open(const std::function<void(TF_SMS *)> &work)
    {
        bool opened = false;
        answerNextDialogOf<TF_SMS>([&](TF_SMS *f) {
            opened = true;
            f->show();
            QApplication::setActiveWindow(f);
            work(f);
            return int(QDialog::Rejected);
        });
        window->menuItem(QStringLiteral("N74"))->trigger();
        return opened;
    }
    static void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->selectAll();
            e->insert(text);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            m->selectAll();
            m->insertPlainText(text);
        }
    }
    static void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    int sends() const
    {
        int n = 0;
        for (const auto &r : gw.requests) n += r.path == QLatin1String("/send");
        return n;
    }
    TestSmsGateway gw;
    std::unique_ptr<TForm1> window;
};
}

TEST_F(SmsFormTest, OpensOnTheMemberRightOnly)
{
    Globals::UserRights[Rights::Member][5] = u'0';
    Globals::CurrentUserName = QStringLiteral("clerk");
    bool refused = false;
    answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
    window->menuItem(QStringLiteral("N74"))->trigger();
    EXPECT_TRUE(refused);
}

TEST_F(SmsFormTest, AccountTemplatesMembersSendAndLogByKeys)
{
    exec(QStringLiteral("insert into Member_Type(M_T_Name,Dzl,M_T_Jf) values('金卡',1,0)"));
    exec(QStringLiteral("insert into Member(M_ID,M_Name,M_NameShort,M_Type,M_State,M_Tel) values"
                        "('001','张三','ZS','金卡',0,'13800000001'),('002','李四','LS','金卡',0,'138000000012'),"
                        "('003','王五','WW','金卡',0,'13800000009')"));
    exec(QStringLiteral("update SMS_SYS set hysr_nr='旧模板'"));
    ASSERT_TRUE(open([&](TF_SMS *f) {
        EXPECT_EQ(f->AdvPageControl1->currentIndex(), 0);
        EXPECT_EQ(f->TplText[0]->toPlainText(), QStringLiteral("旧模板"));
        EXPECT_EQ(f->TplLeft[0]->text(), QStringLiteral("您还可以输入57个字"));
        EXPECT_EQ(f->AdvEdit2->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(f->Memo5->toPlainText().contains(QStringLiteral("<兑换积分>：兑换积分")));

        // Enter moves from the name to the password, from there to "登录", which it presses
        type(f->AdvEdit1, QStringLiteral("shop"));
        enter();
        EXPECT_EQ(QApplication::focusWidget(), f->AdvEdit2);
        enter();
        EXPECT_EQ(QApplication::focusWidget(), f->Button1);
        enter();
        EXPECT_TRUE(wasShown(QStringLiteral("用户密码不能为空,请重新输入！")));
        EXPECT_EQ(QApplication::focusWidget(), f->AdvEdit2);
        type(f->AdvEdit2, QStringLiteral("pw密码"));
        enter();
        enter();
        EXPECT_TRUE(wasShown(QStringLiteral("登录成功！")));
        EXPECT_EQ(f->Label2->text(), QStringLiteral("9条"));
        EXPECT_EQ(Login::smsStatus()->lastText(), QStringLiteral("短信用户登录成功;剩余条数:9条"));
        // stored sealed: the set shows no clear password
        EXPECT_FALSE(value(QStringLiteral("select SMS_Pass from SMS_SYS")).toString().contains(QStringLiteral("pw密码")));
        EXPECT_EQ(SetSecret::unseal(value(QStringLiteral("select SMS_Pass from SMS_SYS")).toString()), QStringLiteral("pw密码"));
        EXPECT_TRUE(f->Button1->isEnabled());

        // a refused character is selected; a switch is stored as it is ticked
        type(f->TplText[0], QStringLiteral("生日快乐#"));
        QTest::mouseClick(f->TplSave[0], Qt::LeftButton);
        EXPECT_TRUE(wasShown(QStringLiteral("短信内容中存在非法字符“#”，请修改后再保存！")));
        EXPECT_EQ(f->TplText[0]->textCursor().selectedText(), QStringLiteral("#"));
        EXPECT_EQ(value(QStringLiteral("select hysr_nr from SMS_SYS")).toString(), QStringLiteral("旧模板"));
        f->TplSwitch[1]->setFocus();
        QTest::keyClick(f->TplSwitch[1], Qt::Key_Space);
        EXPECT_EQ(value(QStringLiteral("select hyjf from SMS_SYS")).toInt(), 1);

        // members: the query, then every found member's mobile onto the list page
        f->AdvPageControl1->setCurrentIndex(1);
        type(f->AdvEdit3, QStringLiteral(" "));
        enter();
        EXPECT_EQ(f->DBGridEh1->rowCount(), 3);
        QTest::mouseClick(f->Button13, Qt::LeftButton);
        EXPECT_EQ(f->AdvPageControl1->currentIndex(), 3);
        EXPECT_EQ(f->Memo6->toPlainText(), QStringLiteral("13800000001\n13800000009"));
        EXPECT_EQ(f->Label10->text(), QStringLiteral("共有2个电话"));

        // 121 bytes ask first; No sends nothing
        type(f->Memo7, QString(50, u'中') + QString(21, u'a'));
        answerNextQuestion(Msg::No, QStringLiteral("短信内容过长"));
        QTest::mouseClick(f->Button22, Qt::LeftButton);
        EXPECT_EQ(sends(), 0);
        EXPECT_EQ(f->ContentStack->currentIndex(), 0);
        // refused wording is selected in the content
        type(f->Memo7, QStringLiteral("本店违禁促销"));
        QTest::mouseClick(f->Button22, Qt::LeftButton);
        EXPECT_EQ(f->Memo7->textCursor().selectedText(), QStringLiteral("违禁"));
        EXPECT_EQ(sends(), 0);
        type(f->Memo7, QStringLiteral("新品到店"));
        QTest::mouseClick(f->Button22, Qt::LeftButton);
        EXPECT_EQ(sends(), 1);
        EXPECT_EQ(f->ContentStack->currentIndex(), 1);
        EXPECT_EQ(f->Memo8->toPlainText(), QStringLiteral("部分号码或全部号码群发被拒绝！\n发送失败的手机号：13800000009"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record where bz='自定义发送' and Tel=:v0"),
                        {QStringLiteral("13800000001\n13800000009")}),
                  1);
        QTest::mouseClick(f->Button24, Qt::LeftButton);
        EXPECT_EQ(f->ContentStack->currentIndex(), 0);

        // the log: today's row; clearing needs the right to delete logs
        f->AdvPageControl1->setCurrentIndex(4);
        f->AdvEdit6->setFocus();
        enter();
        EXPECT_EQ(f->DBGridEh3->rowCount(), 1);
        Globals::CurrentUserName = QStringLiteral("clerk");
        Globals::UserRights[Rights::Setup][16] = u'0';
        bool refused = false;
        answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
        QTest::mouseClick(f->Button27, Qt::LeftButton);
        EXPECT_TRUE(refused);
        EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record")), 1);
        Globals::UserRights[Rights::Setup][16] = u'1';
        answerNextQuestion(Msg::Yes, QStringLiteral("是否要清除所有的短信记录?"));
        QTest::mouseClick(f->Button27, Qt::LeftButton);
        EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record")), 0);
        EXPECT_EQ(f->DBGridEh3->rowCount(), 0);
        Globals::CurrentUserName = QStringLiteral("admin");
    }));
}

TEST_F(SmsFormTest, RecipientListImportsAndPasswordChange)
{
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("phones.txt"));
    {
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(" 13800000001,13800000002;\n");
    }
    const QString xlsx = dir.filePath(QStringLiteral("phones.xlsx"));
    SheetFixture::writeWorkbook(xlsx, {{"手机号"}, {13800138000.0}, {std::monostate{}}, {"13800000004"}});
    ASSERT_EQ(Sms::SkInit(gw.endpoint(), gw.account, gw.password), 0);
    Globals::SmsPass = gw.password;

    bool opened = false;
    answerNextDialogOf<TF_SMS>([&](TF_SMS *f) {
        opened = true;
        EXPECT_EQ(f->AdvPageControl1->currentIndex(), 3);
        EXPECT_EQ(f->Memo6->toPlainText(), QStringLiteral("13800000001\n123"));
        // the list's caption, the one the callers filling it name
        const QList<QLabel *> labels = f->Memo6->parentWidget()->findChildren<QLabel *>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) {
            return l->text() == QStringLiteral("要发送的手机号") && l->buddy() == f->Memo6;
        }));
        f->Button20->click();
        EXPECT_TRUE(wasShown(QStringLiteral("有非法的手机号[123]，请修改后再发送短信！")));
        EXPECT_EQ(f->Memo6->textCursor().selectedText(), QStringLiteral("123"));

        answerNextDialogOf<TF_SMS_Txt>([&](TF_SMS_Txt *d) {
            d->show();
            QApplication::setActiveWindow(d);
            answerNextDialogOf<QFileDialog>([&](QFileDialog *fd) {
                fd->selectFile(txt);
                return int(QDialog::Accepted);
            });
            d->Button1->click();
            EXPECT_EQ(d->Label1->text(), QStringLiteral("共有1个电话"));
            d->RadioButton[1]->click();
            EXPECT_EQ(d->phones(), QStringLiteral("13800000001\n13800000002;"));
            d->RadioButton[2]->click(); // again from the file's text
            EXPECT_EQ(d->phones(), QStringLiteral("13800000001,13800000002\n"));
            d->RadioButton[4]->click();
            EXPECT_EQ(QApplication::focusWidget(), d->AdvEdit1);
            d->AdvEdit1->setText(QStringLiteral(","));
            emit d->AdvEdit1->editingFinished();
            EXPECT_EQ(d->Label1->text(), QStringLiteral("共有2个电话"));
            return int(QDialog::Accepted);
        });
        f->Button18->click();
        EXPECT_EQ(f->Memo6->toPlainText(), QStringLiteral("13800000001\n13800000002;"));

        answerNextDialogOf<TF_SMS_Excel>([&](TF_SMS_Excel *d) {
            EXPECT_FALSE(d->loadFile(txt));
            EXPECT_TRUE(wasShown(QStringLiteral("打开EXCEL失败,错误信息:")));
            EXPECT_TRUE(d->loadFile(xlsx));
            EXPECT_EQ(d->phones(), QStringLiteral("手机号\n13800138000"));
            d->AdvEdit1->setText(QStringLiteral("0"));
            EXPECT_EQ(d->phones(), QStringLiteral("手机号\n13800138000"));
            d->AdvEdit1->setText(QStringLiteral("2"));
            EXPECT_EQ(d->phones(), QString());
            d->AdvEdit1->setText(QStringLiteral("1"));
            return int(QDialog::Accepted);
        });
        f->Button19->click();
        EXPECT_EQ(f->Memo6->toPlainText(), QStringLiteral("手机号\n13800138000"));

        f->AdvPageControl1->setCurrentIndex(0);
        answerNextDialogOf<TF_SMS_Pass>([&](TF_SMS_Pass *d) {
            d->show();
            QApplication::setActiveWindow(d);
            type(d->AdvEdit1, QStringLiteral("pw密码"));
            enter();
            EXPECT_EQ(QApplication::focusWidget(), d->AdvEdit2);
            type(d->AdvEdit2, QStringLiteral("new"));
            enter();
            type(d->AdvEdit3, QStringLiteral("new"));
            enter();
            EXPECT_TRUE(wasShown(QStringLiteral("修改密码成功！")));
            return d->result();
        });
        f->Button3->click();
        EXPECT_EQ(SetSecret::unseal(value(QStringLiteral("select SMS_Pass from SMS_SYS")).toString()), QStringLiteral("new"));
        EXPECT_TRUE(SetSecret::isSealed(value(QStringLiteral("select SMS_Pass from SMS_SYS")).toString()));
        EXPECT_EQ(gw.password, QStringLiteral("new"));
        return int(QDialog::Rejected);
    });
    TF_SMS::SendToList(window.get(), QStringLiteral("13800000001\n123"));
    EXPECT_TRUE(opened);
}
