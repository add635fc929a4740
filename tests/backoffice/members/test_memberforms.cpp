// The member forms opened through the real main window and worked by keys: the rights
// of every list action, the editor with its initial deposit, the top-up with its
// question, points, card replacement, types, the hub's links and the card tab.
#include "backoffice/main/hubframe.h"
#include "backoffice/main/unit1.h"
#include "backoffice/members/memberpanels.h"
#include "backoffice/members/p_integral_add.h"
#include "backoffice/members/p_m_basicmoney.h"
#include "backoffice/members/p_m_change.h"
#include "backoffice/members/p_m_inputmerber_new.h"
#include "backoffice/members/p_m_money.h"
#include "backoffice/members/p_m_typebasic.h"
#include "backoffice/members/p_member.h"
#include "backoffice/members/p_memberbasic.h"
#include "backoffice/members/pointsscheme.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/base/settingsfiles.h"
#include "core/base/textscramble.h"
#include "core/formkit/formhost.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <QToolButton>

using namespace AdminFixture;
using TestSupport::answerNextDialog;
using TestSupport::answerNextDialogOf;

namespace {
class MemberFormsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        exec(QStringLiteral("insert into Member_Type(M_T_Name,Dzl,M_T_Jf) values('金卡',0.9,10),('银卡',0.95,20)"));
        exec(QStringLiteral("insert into Member(M_ID,M_Name,M_NameShort,M_Type,M_Integral,M_Money,M_Consume,M_Pass,M_State,M_Tel)"
                            " values('00001','张三','ZS','金卡',10,0,0,'',0,'13800000001'),"
                            "('00002','李四','LS','银卡',0,0,0,'',0,'')"));
        exec(QStringLiteral("insert into Settlement(Settlement,S_Money) values('银行',0)"));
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
        if (window) {
            TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
            window->close();
            window.reset();
        }
        AdminTest::TearDown();
    }
    QToolButton *hub(const char *name) const { return window->frame(QStringLiteral("F_hygl1"))->button(QLatin1String(name)); }
    TF_Member *openMembers()
    {
        hub("Button1")->click();
        auto *f = qobject_cast<TF_Member *>(FormHost::formNamed(QStringLiteral("F_Member")));
        if (f) f->List->grid()->view()->setFocus();
        return f;
    }
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), k); }
    // Types the text as keys (Chinese text, which has no key, is put in as an input method would).
    static void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        auto *e = qobject_cast<QLineEdit *>(w);
        if (e) e->selectAll();
        bool ascii = true;
        for (QChar c : text) ascii = ascii && c.unicode() < 128;
        if (ascii || !e) QTest::keyClicks(w, text);
        else e->insert(text);
    }
    // A scripted dialog shown and active, so its window shortcuts (F5) answer keys.
    static void activate(QDialog *d)
    {
        d->show();
        QApplication::setActiveWindow(d);
    }
    std::unique_ptr<TForm1> window;
};
}

// Every list action tests its position of the member rights, by its key or menu item.
TEST_F(MemberFormsTest, ListActionsAskTheirRight)
{
    TF_Member *f = openMembers();
    ASSERT_NE(f, nullptr);
    Globals::CurrentUserName = QStringLiteral("clerk");
    struct Case { std::function<void()> press; int position; };
    const Case cases[] = {
        {[&] { key(Qt::Key_F2); }, 3}, {[&] { key(Qt::Key_F3); }, 4}, {[&] { key(Qt::Key_F4); }, 5},
        {[&] { key(Qt::Key_F5); }, 7}, {[&] { key(Qt::Key_F6); }, 6}, {[&] { key(Qt::Key_F7); }, 6},
        {[&] { key(Qt::Key_F8); }, 6},
        {[&] { f->PopupMenu1->findChild<QAction *>(QStringLiteral("N5"))->trigger(); }, 9},
        {[&] { f->PopupMenu1->findChild<QAction *>(QStringLiteral("N6"))->trigger(); }, 8},
        {[&] { f->PopupMenu1->findChild<QAction *>(QStringLiteral("N7"))->trigger(); }, 8},
        {[&] { f->AdvPageControl1->setCurrentIndex(3); f->TypeAdd->click(); f->AdvPageControl1->setCurrentIndex(0); }, 1},
        {[&] { f->Scheme->Button1->click(); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        Globals::UserRights[Rights::Member] = QString(11, u'1');
        Globals::UserRights[Rights::Member][c.position - 1] = u'0';
        bool refused = false;
        answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
        f->List->grid()->view()->setFocus();
        c.press();
        EXPECT_TRUE(refused);
        TestSupport::resetScripts();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Money")), 0);
    // the member list's key reaches it from the journal tab too
    Globals::UserRights[Rights::Member] = QString(11, u'1');
    f->AdvPageControl1->setCurrentIndex(1);
    f->MoneyJournal->searchBox()->setFocus();
    bool opened = false;
    answerNextDialogOf<TF_M_Money>([&](TF_M_Money *) { opened = true; return int(QDialog::Rejected); });
    key(Qt::Key_F5);
    EXPECT_TRUE(opened);
}

TEST_F(MemberFormsTest, EditorAddsWithDepositAndKeepsPassword)
{
    TF_Member *f = openMembers();
    ASSERT_NE(f, nullptr);
    answerNextDialogOf<TF_MemberBasic>([&](TF_MemberBasic *d) {
        d->CheckBox3->setChecked(false);
        type(d->AdvEdit1, QStringLiteral("00003"));
        type(d->AdvEdit2, QStringLiteral("王五"));
        // the remark takes at most its column's 250 characters, saying so
        d->Memo1->setFocus();
        d->Memo1->insertPlainText(QString(260, u'注'));
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("备注信息最多只能输入250个字！")));
        EXPECT_EQ(d->Memo1->toPlainText().size(), 250);
        type(d->AdvEdit4, QStringLiteral("100"));
        type(d->AdvEdit6, QStringLiteral("abc"));
        type(d->AdvEdit7, QStringLiteral("abd"));
        QTest::keyClick(d->AdvEdit7, Qt::Key_F5);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("两次输入的密码不相同，请重新输入！")));
        type(d->AdvEdit7, QStringLiteral("abc"));
        type(d->AdvEdit8, QStringLiteral("2"));
        type(d->AdvEdit9, QStringLiteral("30"));
        QTest::keyClick(d->AdvEdit9, Qt::Key_F5);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请输入正确的会员生日！")));
        type(d->AdvEdit9, QStringLiteral("28"));
        // the charge confirmation: cancelled first (nothing saved), then 90 received
        answerNextDialogOf<TF_M_BasicMoney>([](TF_M_BasicMoney *) { return int(QDialog::Rejected); });
        QTest::keyClick(d->AdvEdit9, Qt::Key_F5);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Member where M_ID='00003'")), 0);
        answerNextDialogOf<TF_M_BasicMoney>([](TF_M_BasicMoney *m) {
            EXPECT_EQ(m->AdvEdit1->text(), QStringLiteral("100.00"));
            type(m->AdvEdit1, QStringLiteral("90"));
            m->AdvComboBox1->setCurrentText(QStringLiteral("银行"));
            m->Button1->click();
            return m->result();
        });
        QTest::keyClick(d->AdvEdit9, Qt::Key_F5);
        return d->result();
    });
    key(Qt::Key_F2);
    EXPECT_EQ(value(QStringLiteral("select M_Money||'|'||M_Birthday||'|'||M_NameShort from Member where M_ID='00003'")).toString(),
              QStringLiteral("100.0000|02-28|WW"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Money where M_ID='00003' and M_M_Money=90 and M_Yh_Money=10"
                                   " and Settlement='银行' and dqje=90")),
              1);
    const QString stored = value(QStringLiteral("select M_Pass from Member where M_ID='00003'")).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_EQ(f->List->grid()->currentValue(QStringLiteral("M_ID")).toString(), QStringLiteral("00003"));

    // editing with both password fields empty keeps it; the points change is journalled
    answerNextDialogOf<TF_MemberBasic>([&](TF_MemberBasic *d) {
        EXPECT_FALSE(d->AdvEdit1->isEnabled());
        EXPECT_TRUE(d->AdvEdit4->isReadOnly());
        type(d->AdvEdit3, QStringLiteral("7"));
        QTest::keyClick(d->AdvEdit3, Qt::Key_F5);
        return d->result();
    });
    key(Qt::Key_F3);
    EXPECT_EQ(value(QStringLiteral("select M_Pass from Member where M_ID='00003'")).toString(), stored);
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Integral where M_id='00003' and Integral=7 and Integral_bz='修改会员积分'")), 1);
    // "清除消费密码" removes it
    answerNextDialogOf<TF_MemberBasic>([&](TF_MemberBasic *d) {
        EXPECT_FALSE(d->CheckBox5->isHidden());
        d->CheckBox5->setChecked(true);
        QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
        return d->result();
    });
    key(Qt::Key_F3);
    EXPECT_EQ(value(QStringLiteral("select M_Pass from Member where M_ID='00003'")).toString(), QString());
}

// The editor as a clerk works it with keys: a number already taken is refused with the
// number selected, so the next one typed replaces it; saved, the editor stays for the
// next member; Esc closes it and the keys are back in the list (Up moves its cursor).
TEST_F(MemberFormsTest, EditorRefusalSelectsTheNumberAndEscGivesTheListTheKeys)
{
    TF_Member *f = openMembers();
    ASSERT_NE(f, nullptr);
    answerNextDialogOf<TF_MemberBasic>([&](TF_MemberBasic *d) {
        activate(d);
        d->CheckBox3->setChecked(true);
        type(d->AdvEdit1, QStringLiteral("00001"));
        type(d->AdvEdit2, QStringLiteral("王五"));
        QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该会员编号已经存在，请重新输入！")));
        EXPECT_EQ(QApplication::focusWidget(), d->AdvEdit1);
        EXPECT_EQ(d->AdvEdit1->selectedText(), QStringLiteral("00001"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("00003"));
        EXPECT_EQ(d->AdvEdit1->text(), QStringLiteral("00003"));
        QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible()); // saved, open for the next member
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        d->hide();
        QApplication::setActiveWindow(window.get());
        return d->result();
    });
    key(Qt::Key_F2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Member where M_ID='00003'")), 1);
    QTableView *list = f->List->grid()->view();
    EXPECT_EQ(QApplication::focusWidget(), list);
    const int row = f->List->grid()->currentRow();
    ASSERT_GT(row, 0);
    key(Qt::Key_Up);
    EXPECT_EQ(f->List->grid()->currentRow(), row - 1);
}

TEST_F(MemberFormsTest, TopUpAsksFirstAndTakesTwoDecimals)
{
    TF_Member *f = openMembers();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->List->grid()->locate(QStringLiteral("M_ID"), QStringLiteral("00001")));
    answerNextDialogOf<TF_M_Money>([&](TF_M_Money *d) {
        activate(d);
        // one leading sign, one point, two decimals
        type(d->AdvEdit1, QStringLiteral("1-00.129"));
        EXPECT_EQ(d->AdvEdit1->text(), QStringLiteral("100.12"));
        type(d->AdvEdit2, QStringLiteral("-20"));
        EXPECT_EQ(d->AdvEdit3->text(), QStringLiteral("80.12"));
        d->AdvComboBox1->setCurrentText(QStringLiteral("银行"));
        TestSupport::answerNextQuestion(Msg::No, QStringLiteral("请确定以前的交费信息是否正确？"));
        QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
        EXPECT_EQ(count(QStringLiteral("select count(*) from M_Money")), 0);
        TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("实收金额：100.12"));
        QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
        return d->result();
    });
    key(Qt::Key_F5);
    EXPECT_EQ(value(QStringLiteral("select M_Money from Member where M_ID='00001'")).toString(), QStringLiteral("80.1200"));
    EXPECT_EQ(value(QStringLiteral("select Balance from Settlement_Balance where Settlement='银行'")).toString(),
              QStringLiteral("100.1200"));
    EXPECT_EQ(f->List->grid()->currentValue(QStringLiteral("M_ID")).toString(), QStringLiteral("00001"));
    // a member with received money is refused at once, without the delete question first
    key(Qt::Key_F4);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该会员已经有交费记录，不能删除！")));
    EXPECT_FALSE(TestSupport::wasShown(QStringLiteral("是否要删除该会员信息?")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Member where M_ID='00001'")), 1);
}

TEST_F(MemberFormsTest, PointsCardAndTypesThroughTheirDialogs)
{
    TF_Member *f = openMembers();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->List->grid()->locate(QStringLiteral("M_ID"), QStringLiteral("00001")));
    answerNextDialogOf<TF_Integral_Dec>([&](TF_Integral_Dec *d) {
        activate(d);
        type(d->AdvEdit1, QStringLiteral("11"));
        EXPECT_EQ(d->AdvEdit2->text(), QStringLiteral("-1"));
        QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("会员积分小于要减少的积分，请重新输入！")));
        type(d->AdvEdit1, QStringLiteral("10"));
        d->AdvComboBox1->setCurrentText(QStringLiteral("兑换礼品"));
        QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
        return d->result();
    });
    f->PopupMenu1->findChild<QAction *>(QStringLiteral("N7"))->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Integral where Integral=-10 and Integral_bz='兑换礼品'")), 1);
    EXPECT_EQ(value(QStringLiteral("select M_Integral from Member where M_ID='00001'")).toInt(), 0);

    answerNextDialogOf<TF_M_Change>([&](TF_M_Change *d) {
        type(d->Edit1, QStringLiteral("00002"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        QTest::keyClick(d->Edit2, Qt::Key_Return);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该会员卡号已经存在，请重新输入！")));
        type(d->Edit1, QStringLiteral(" 10001 "));
        type(d->Edit2, QStringLiteral("换新卡"));
        QTest::keyClick(d->Edit2, Qt::Key_Return);
        return d->result();
    });
    f->PopupMenu1->findChild<QAction *>(QStringLiteral("N5"))->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Integral where M_id='10001'")), 1);
    EXPECT_EQ(f->List->grid()->currentValue(QStringLiteral("M_ID")).toString(), QStringLiteral("10001"));

    // a repeated type name is refused; a rename reaches the members and the filter
    f->AdvPageControl1->setCurrentIndex(3);
    f->DBGridEh4->setCurrentRow(0);
    answerNextDialogOf<TF_M_TypeBasic>([&](TF_M_TypeBasic *d) {
        type(d->AdvEdit1, QStringLiteral("银卡"));
        QTest::keyClick(d->AdvEdit5, Qt::Key_Return);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该会员类型已经存在，请重新输入！")));
        type(d->AdvEdit1, QStringLiteral("钻石卡"));
        type(d->AdvEdit2, QStringLiteral("1.01"));
        QTest::keyClick(d->AdvEdit5, Qt::Key_Return);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("折扣率应该大于0小于1，请重新输入！")));
        type(d->AdvEdit2, QStringLiteral("0.8"));
        QTest::keyClick(d->AdvEdit5, Qt::Key_Return);
        return d->result();
    });
    // the type commands are reached by Tab and pressed by Space
    for (QPushButton *b : {f->TypeAdd, f->TypeEdit, f->TypeDelete}) EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << b->text().toStdString();
    QApplication::setActiveWindow(window.get());
    f->TypeEdit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(f->TypeEdit->hasFocus());
    QTest::keyClick(f->TypeEdit, Qt::Key_Space);
    EXPECT_EQ(value(QStringLiteral("select M_Type from Member where M_ID='10001'")).toString(), QStringLiteral("钻石卡"));
    EXPECT_GE(f->List->ComboBox1->findText(QStringLiteral("钻石卡")), 1);
    EXPECT_LT(f->List->ComboBox1->findText(QStringLiteral("金卡")), 0);
}

// A goods class's points open in their dialog under its own caption.
TEST_F(MemberFormsTest, ClassPointsDialogCarriesItsCaption)
{
    TF_Member *f = openMembers();
    ASSERT_NE(f, nullptr);
    f->AdvPageControl1->setCurrentWidget(f->Scheme);
    QTreeWidgetItem *root = f->Scheme->TreeView1->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QString title;
    answerNextDialog([&](QDialog *d) {
        title = d->windowTitle();
        return int(QDialog::Rejected);
    });
    QTest::qWait(0); // the tab laid out
    const QRect rect = f->Scheme->TreeView1->visualItemRect(root);
    ASSERT_FALSE(rect.isEmpty());
    QWidget *viewport = f->Scheme->TreeView1->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(title, QStringLiteral("按商品类型积分"));
}

// The hub: the card settings button, the journal links opening a new view on its
// second tab, the buttons and menu on the first, an open view keeping its tab.
TEST_F(MemberFormsTest, HubLinksAndCardTab)
{
    QToolButton *link = hub("Label7");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->text().contains(QStringLiteral("会员积分查询")));
    link->click();
    auto *view = FormHost::formNamed(QStringLiteral("F_member_hyjf"));
    ASSERT_NE(view, nullptr);
    auto *tabs = view->findChild<QTabWidget *>(QStringLiteral("AdvPageControl1"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    tabs->setCurrentIndex(0);
    link->click();
    EXPECT_EQ(tabs->currentIndex(), 0);
    hub("Button3")->click();
    EXPECT_EQ(FormHost::formNamed(QStringLiteral("F_member_hycz"))->findChild<QTabWidget *>(QStringLiteral("AdvPageControl1"))->currentIndex(), 0);

    // the card tab shows the password only to holders of the card-settings right
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[Rights::Setup][17] = u'0';
    SettingsFiles::sys_Setup().WriteString(QStringLiteral("IC"), QStringLiteral("ICPWD"),
                                           ScrambleText(QStringLiteral("135790"), ScrambleKeys::cardKey()));
    TF_Member *f = openMembers();
    ASSERT_NE(f, nullptr);
    f->AdvPageControl1->setCurrentIndex(5);
    QApplication::processEvents();
    ASSERT_FALSE(f->TabSheet6->findChildren<QLineEdit *>().isEmpty());
    for (QLineEdit *e : f->TabSheet6->findChildren<QLineEdit *>()) EXPECT_NE(e->text(), QStringLiteral("135790"));
    bool refused = false;
    answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
    hub("Button6")->click();
    EXPECT_TRUE(refused);
}
