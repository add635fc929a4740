// The member report forms opened as the main window opens them and worked by keys
// against a fresh account set: the reminders after start and by F6, the business
// report with its panel, rights and owner phones, member follow-up and consumption.
#include "backoffice/main/unit1.h"
#include "backoffice/members/p_hygztj.h"
#include "backoffice/members/p_memberxf.h"
#include "backoffice/members/p_remind.h"
#include "backoffice/members/p_sms.h"
#include "backoffice/members/p_yybb.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/formhost.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_popedom.h"
#include "core/reportui/documentprinter.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include "core/formkit/moneyedit.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

namespace {
class MemberReportFormsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        Globals::AccountSetName = QStringLiteral("演示数据库");
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::UserWareList = {QStringLiteral("主仓库"), QStringLiteral("二号库")};
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        exec(QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_Tel, C_Stop) values ('K1', '甲店', '13100000001', 0),"
                            " ('K2', '乙店', '', 0)"));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        exec(QStringLiteral("insert into PJ_CK (id, Dj_zt, C_id, W_Name, Date_Time, YS_je, SS_je, YH_je, yfk_je, XS_CB, FK_Xj,"
                            " HK_Date_Time) values ('XS01', 1, 'K1', '主仓库', :v0 || ' 10:00:00', 100, 40, 0, 0, 70, 40, :v0),"
                            " ('WX02', 4, 'K2', '主仓库', :v0 || ' 11:00:00', 50, 0, 0, 0, 20, 0, :v0)"),
             {today});
        exec(QStringLiteral("insert into Member (M_ID, M_Name, M_Tel, BirState, M_Birthday, M_Money, M_State) values"
                            " ('H1', '张三', '13800000001', 0, :v0, 0, 0), ('H2', '李四', '', 0, :v0, 5, 1)"),
             {QDate::currentDate().toString(QStringLiteral("MM-dd"))});
        exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_StockDown) values ('A1', '可乐', 20)"));
        exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL) values ('主仓库', 'A1', 5)"));
        exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, dzl, Date_Time, W_Name, DW_ID, DW_Name) values"
                            " ('LS01', 4, 'A1', 3, 2, 1, :v0 || ' 10:00:00', '主仓库', 'H1', '张三')"),
             {today});
        DocumentPrinter::setDefaultSink([this](const Report::Template &t, const Report::ReportData &) { printed << t.name; });
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        if (window) {
            answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
            window->close();
            window.reset();
        }
        AdminTest::TearDown();
    }
    void start()
    {
        window = std::make_unique<TForm1>();
        ASSERT_TRUE(window->AfterLogin());
        window->resize(1366, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    static void key(QWidget *w, int k)
    {
        QWidget *f = QApplication::focusWidget();
        QTest::keyClick(f && f->window() == w->window() ? f : w, Qt::Key(k));
    }
    // The main window started without the reminders, then F6: `work` acts on the
    // dialog shown, which is closed after it.
    void openReminders(const std::function<void(TF_Remind *)> &work)
    {
        SettingsFiles::sysSetup().WriteBool(QStringLiteral("F_Remind"), QStringLiteral("CheckBox1"), false);
        start();
        bool opened = false;
        answerNextDialogOf<TF_Remind>([&](TF_Remind *f) {
            opened = true;
            f->show();
            QApplication::setActiveWindow(f);
            work(f);
            return int(QDialog::Rejected);
        });
        key(window.get(), Qt::Key_F6);
        EXPECT_TRUE(opened);
    }
    template <typename F> F *openTab(const char *function)
    {
        auto *f = qobject_cast<F *>(window->OpenFunction(QLatin1String(function)));
        if (f) QApplication::setActiveWindow(window.get());
        return f;
    }
    QStringList printed;
    std::unique_ptr<TForm1> window;
};

QString recipientsOf(const std::function<void()> &press)
{
    QString got = QStringLiteral("<none>");
    answerNextDialogOf<TF_SMS>([&](TF_SMS *s) {
        got = s->Memo6->toPlainText();
        EXPECT_EQ(s->AdvPageControl1->currentIndex(), 3);
        return int(QDialog::Rejected);
    });
    press();
    return got;
}
} // namespace

TEST_F(MemberReportFormsTest, RemindersOpenAfterStartOnlyWhenSwitchedOn)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        SettingsFiles::sysSetup().WriteBool(QStringLiteral("F_Remind"), QStringLiteral("CheckBox1"), on);
        bool opened = false;
        if (on) answerNextDialogOf<TF_Remind>([&](TF_Remind *) { opened = true; return int(QDialog::Rejected); });
        start();
        QTest::qWait(1300); // an unexpected dialog fails the test
        EXPECT_EQ(opened, on);
        answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
        window->close();
        window.reset();
    }
}

// The stock alarm page shows its first screen at opening and counts the whole list in
// its footer; the goods text and the alarm type, worked by keys, query it anew.
TEST_F(MemberReportFormsTest, RemindersStockAlarmsByScreen)
{
    exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_StockDown, P_StockUp) select 'B' || lpad(g::text, 3, '0'),"
                        " '雪碧' || g, 0, 10 from generate_series(1, 250) g"));
    exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL) select w, 'B' || lpad(g::text, 3, '0'), 6"
                        " from generate_series(1, 250) g, unnest(array['主仓库', '二号库']) w"));
    openReminders([&](TF_Remind *f) {
        f->AdvPageControl1->setCurrentIndex(2);
        // 250 upper alarms, then A1's lower one: a first page read, all counted
        EXPECT_LT(f->DBGridEh3->model()->rowCount(), 251);
        EXPECT_EQ(f->DBGridEh3->footerText(0), QStringLiteral("记录数：251"));
        EXPECT_EQ(f->DBGridEh3->model()->value(0, QStringLiteral("p_id")).toString(), QStringLiteral("B001"));
        f->DBGridEh3->model()->fetchAll();
        EXPECT_EQ(f->DBGridEh3->model()->rowCount(), 251);
        EXPECT_EQ(f->DBGridEh3->model()->value(250, QStringLiteral("lx")).toString(), QStringLiteral("超出下限"));
        // the goods text and Enter
        f->AdvEdit4->setFocus();
        QTest::keyClicks(f->AdvEdit4, QStringLiteral("a1"));
        key(f, Qt::Key_Return);
        EXPECT_EQ(f->DBGridEh3->rowCount(), 1);
        EXPECT_EQ(f->DBGridEh3->footerText(0), QStringLiteral("记录数：1"));
        // the alarm type: "上限报警" finds no cola above its limit
        f->AdvComboBox1->setFocus();
        key(f, Qt::Key_Down);
        EXPECT_EQ(f->AdvComboBox1->currentIndex(), 1);
        EXPECT_EQ(f->DBGridEh3->rowCount(), 0);
        EXPECT_EQ(f->DBGridEh3->footerText(0), QStringLiteral("记录数：0"));
    });
}

TEST_F(MemberReportFormsTest, RemindersPagesByKeys)
{
    openReminders([&](TF_Remind *f) {
        // opening: repayments due today, the stock alarm and the birthdays listed
        EXPECT_EQ(f->DBGridEh1->rowCount(), 2);
        EXPECT_EQ(f->DBGridEh3->rowCount(), 1);
        EXPECT_EQ(f->DBGridEh5->rowCount(), 2);
        EXPECT_EQ(f->DBGridEh2->rowCount(), 0);
        EXPECT_TRUE(f->SpeedButton3->isEnabled());
        // F4 on a sale shows its print; on the stock alarm page nothing
        f->DBGridEh1->setCurrentRow(0);
        key(f, Qt::Key_F4);
        EXPECT_EQ(printed.size(), 1) << TestSupport::shownTexts().join(u'|').toStdString();
        EXPECT_EQ(recipientsOf([&] { f->Button2->click(); }), QStringLiteral("13100000001"));
        f->AdvPageControl1->setCurrentIndex(2);
        EXPECT_FALSE(f->SpeedButton3->isEnabled());
        key(f, Qt::Key_F4);
        EXPECT_EQ(printed.size(), 1);
        // customer sales: empty until asked; Enter in the amount runs it
        f->AdvPageControl1->setCurrentIndex(1);
        f->CheckBox3->click();
        f->AdvEdit3->setFocus();
        f->AdvEdit3->setText(QStringLiteral("60"));
        key(f, Qt::Key_Return);
        EXPECT_EQ(f->DBGridEh2->rowCount(), 1);
        // birthdays: the members' phones as stored, the empty one left out
        f->AdvPageControl1->setCurrentIndex(4);
        EXPECT_EQ(recipientsOf([&] { f->Button8->click(); }), QStringLiteral("13800000001"));
        // the expiry day count is remembered
        f->AdvPageControl1->setCurrentIndex(3);
        f->AdvEdit5->setText(QStringLiteral("7"));
        f->CheckBox1->click();
    });
    EXPECT_EQ(SettingsFiles::sysSetup().ReadInteger(QStringLiteral("F_Remind"), QStringLiteral("AdvEdit5"), 0), 7);
    EXPECT_TRUE(SettingsFiles::remindAfterStart());
}

TEST_F(MemberReportFormsTest, BusinessReportPanelRightsAndPhones)
{
    SettingsFiles::sysSetup().WriteBool(QStringLiteral("F_Remind"), QStringLiteral("CheckBox1"), false);
    start();
    auto *f = openTab<TF_yybb>("F_yybb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tabs[0].grid->rowCount(), 0); // nothing runs until asked
    f->tabs[0].query->click();
    ASSERT_EQ(f->tabs[0].grid->rowCount(), 1);
    f->tabs[0].grid->setCurrentRow(0);
    key(f, Qt::Key_F4);
    EXPECT_EQ(f->tabs[0].values[QStringLiteral("xsje")]->text(), QStringLiteral("150.00"));
    EXPECT_EQ(f->tabs[0].values[QStringLiteral("xsck")]->text(), QStringLiteral("6.00"));
    EXPECT_EQ(f->tabs[0].values[QStringLiteral("yyze")]->text(), QStringLiteral("40.00"));
    // the warehouse filter runs the query at once
    f->tabs[0].ware->setCurrentIndex(2);
    emit f->tabs[0].ware->activated(2);
    EXPECT_EQ(f->tabs[0].grid->rowCount(), 0);

    // no right 7: export and print show the no-right box
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[Rights::Other][6] = u'0';
    int refused = 0;
    for (int k : {Qt::Key_F2, Qt::Key_F3}) {
        f->tabs[0].ware->setCurrentIndex(0);
        emit f->tabs[0].ware->activated(0);
        answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { ++refused; return int(QDialog::Accepted); });
        key(f, k);
    }
    EXPECT_EQ(refused, 2);

    // the owner's message with no phones opens the phone panel; saving stores the trimmed list
    f->SendToOwnerClick();
    EXPECT_TRUE(wasShown(QStringLiteral("请先输入发送手机号！")));
    EXPECT_TRUE(f->Panel_Tel->isVisible());
    // on a 768-pixel screen the phone panel leaves the breakdown's rows their height (they scroll)
    window->resize(1024, 738);
    QApplication::processEvents();
    for (QLabel *l : f->tabs[0].panel->findChildren<QLabel *>())
        EXPECT_GE(l->height(), l->sizeHint().height()) << l->text().toStdString();
    f->Memo_Tel->setPlainText(QStringLiteral(" 13900000001\n13900000002\n\n"));
    f->Button_TelSave->click();
    EXPECT_FALSE(f->Panel_Tel->isVisible());
    EXPECT_EQ(value(QStringLiteral("select Tel from Sys_Setup")).toString(), QStringLiteral("13900000001\n13900000002"));
    answerNextDialogOf<TF_yybb_sms>([](TF_yybb_sms *d) {
        EXPECT_TRUE(d->Memo1->toPlainText().startsWith(QStringLiteral("(营业日报表)日期:")));
        EXPECT_TRUE(d->Memo1->isReadOnly());
        EXPECT_EQ(d->Memo2->toPlainText(), QStringLiteral("13900000001\n13900000002"));
        d->Button1->click(); // not logged in: recorded whatever the result
        return int(QDialog::Accepted);
    });
    f->SendToOwnerClick();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record where bz='给老板发短信'")), 1);
}

TEST_F(MemberReportFormsTest, FollowUpAndConsumption)
{
    SettingsFiles::sysSetup().WriteBool(QStringLiteral("F_Remind"), QStringLiteral("CheckBox1"), false);
    start();
    auto *t = openTab<TF_hygztj>("F_hygztj");
    ASSERT_NE(t, nullptr);
    t->ListBox1->setCurrentRow(2);
    t->AdvEdit3->setFocus();
    t->AdvEdit3->setText(QStringLiteral("0.00"));
    key(t, Qt::Key_Return);
    EXPECT_EQ(t->DBGridEh1->rowCount(), 1); // H1 with 0.00, whatever the state
    EXPECT_EQ(recipientsOf([&] { t->Button2->click(); }), QStringLiteral("13800000001"));
    key(t, Qt::Key_Escape);
    EXPECT_FALSE(FormHost::FindForm(QStringLiteral("F_hygztj")));

    auto *x = openTab<TF_MemberXF>("F_MemberXF");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->DBGridEh1->rowCount(), 1); // queried on opening
    EXPECT_EQ(x->DBGridEh2->rowCount(), 1);
    x->Edit1->setFocus();
    x->Edit1->setText(QStringLiteral("李四"));
    key(x, Qt::Key_Return);
    EXPECT_EQ(x->DBGridEh1->rowCount(), 0);
    EXPECT_EQ(x->DBGridEh2->rowCount(), 0);
}
