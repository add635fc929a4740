// The money forms opened through the real main window (hub buttons and the "钱流管理"
// items) and worked by keys: rights, expenses with their item list, the amount
// field's key rule, deposits and transfers with their edits and deletes, and the
// profit statement with its detail list and export.
#include "backoffice/main/hubframe.h"
#include "backoffice/main/unit1.h"
#include "backoffice/service/p_fy_sr.h"
#include "backoffice/service/p_money_jyqk.h"
#include "backoffice/service/p_money_mx.h"
#include "backoffice/service/p_money_out.h"
#include "backoffice/service/p_money_outadd.h"
#include "backoffice/service/p_money_yh.h"
#include "backoffice/service/p_money_yh_crk.h"
#include "backoffice/service/p_money_yh_zz.h"
#include "backoffice/service/p_set_fy_sr.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/formkit/kvform.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;

namespace {
class MoneyFormsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        exec(QStringLiteral("insert into Settlement(Settlement,S_Money) values('现金',1000),('银行',5000)"));
        exec(QStringLiteral("insert into PersonnelBasic(Personnel_id,Personnel_Name,Personnel_Stop) values('001','张三',0)"));
        exec(QStringLiteral("insert into Fy_Sr(mc,zt,bz) values('房租',0,''),('利息',1,'')"));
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
    QToolButton *hub(const char *name) const { return window->frame(QStringLiteral("F_Money1"))->button(QLatin1String(name)); }
    // The list form a hub button shows in its dialog frame, handled by `work`.
    template <typename T>
    void onForm(std::function<void(T *)> work)
    {
        answerNextDialogOf<TKvFormDialog>([work](TKvFormDialog *d) {
            T *f = qobject_cast<T *>(d->form());
            EXPECT_NE(f, nullptr);
            if (f) work(f);
            return int(QDialog::Rejected);
        });
    }
    static void choose(QComboBox *c, const QString &text)
    {
        c->setFocus();
        while (c->currentText() != text && c->currentIndex() < c->count() - 1) QTest::keyClick(c, Qt::Key_Down);
    }
    // A scripted dialog shown and active, so its window shortcuts (F5) answer keys.
    static void activate(QDialog *d)
    {
        d->show();
        QApplication::setActiveWindow(d);
    }
    static void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    std::unique_ptr<TForm1> window;
};
} // namespace

TEST_F(MoneyFormsTest, HubButtonsAndMenuItemsAskTheirRights)
{
    const struct {
        const char *button, *menu;
        int position;
    } cases[] = {{"AdvShapeButton1", "N52", 1}, {"AdvShapeButton2", "N53", 2}, {"AdvShapeButton3", "N54", 3}, {"AdvShapeButton4", "N55", 4}};
    exec(QStringLiteral("delete from Often"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        Globals::CurrentUserName = QStringLiteral("clerk");
        Globals::UserRights[Rights::Money] = QString(10, u'1');
        Globals::UserRights[Rights::Money][c.position - 1] = u'0';
        for (const std::function<void()> &press : std::initializer_list<std::function<void()>>{
                 [&] { hub(c.button)->click(); }, [&] { window->menuItem(QLatin1String(c.menu))->trigger(); }}) {
            bool refused = false;
            answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
            press();
            EXPECT_TRUE(refused);
        }
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often")), 0);
    // a rights string too short for the position refuses too
    Globals::UserRights[Rights::Money] = QStringLiteral("11");
    bool refused = false;
    answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
    hub("AdvShapeButton3")->click();
    EXPECT_TRUE(refused);
}

TEST_F(MoneyFormsTest, AmountKeyRule)
{
    const struct {
        const char *typed, *shown;
    } cases[] = {
        {"12.345", "12.34"}, {"-12.5", "-12.5"}, {"1-2", "12"}, {"+5", "+5"}, {"--1", "-1"},
        {"1.2.3", "1.23"},   {"abc7", "7"},      {".5", ".5"},  {"0.00", "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TMoneyEdit e;
        e.show();
        e.setFocus();
        QTest::keyClicks(&e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e.text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(MoneyFormsTest, ExpensesByKeysWithItemListEditAndDelete)
{
    exec(QStringLiteral("delete from UseLog"));
    onForm<TMoneyRecordList>([&](TMoneyRecordList *list) {
        EXPECT_EQ(list->windowTitle(), QStringLiteral("费用支出"));
        // F2: a new expense; the item list beside the item adds "水电" on the way
        answerNextDialogOf<TF_Money_OutAdd>([&](TF_Money_OutAdd *d) {
            activate(d);
            QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
            EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("费用名称不能为空，请选择！")));
            answerNextDialogOf<TKvFormDialog>([](TKvFormDialog *frame) {
                auto *items = qobject_cast<TF_Set_Fy_Sr *>(frame->form());
                EXPECT_NE(items, nullptr);
                for (QLabel *l : items->findChildren<QLabel *>()) // no search, so no label that asks for one
                    EXPECT_TRUE(l->isHidden() || l->text() != QStringLiteral("查询："));
                answerNextDialogOf<TF_Fy_Sr>([](TF_Fy_Sr *e) {
            activate(e);
                    QTest::keyClick(e->AdvEdit1, Qt::Key_Return); // moves on
                    e->AdvEdit1->setText(QStringLiteral(" 房租 "));
                    QTest::keyClick(e->AdvEdit2, Qt::Key_Return);
                    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("费用名称已经存在，请重新输入！")));
                    EXPECT_EQ(e->focusWidget(), e->AdvEdit1); // back to the name
                    e->AdvEdit1->setText(QStringLiteral("水电"));
                    QTest::keyClick(e->AdvEdit2, Qt::Key_Return);
                    return e->result();
                });
                QTest::keyClick(items, Qt::Key_F2);
                return int(QDialog::Rejected);
            });
            // the refusal put the focus on the item; Tab reaches the item list's button, Space opens it
            EXPECT_EQ(QApplication::focusWidget(), d->AdvComboBox1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), d->SpeedButton1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            activate(d);
            choose(d->AdvComboBox1, QStringLiteral("水电"));
            EXPECT_EQ(d->AdvComboBox1->currentText(), QStringLiteral("水电"));
            QTest::keyClick(d->AdvComboBox1, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), d->AdvEdit1);
            type(d->AdvEdit1, QStringLiteral("-12.5"));
            QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
            choose(d->AdvComboBox2, QStringLiteral("张三"));
            QTest::keyClick(d->AdvComboBox2, Qt::Key_Return);
            choose(d->AdvComboBox3, QStringLiteral("银行"));
            QTest::keyClick(d->AdvComboBox3, Qt::Key_Return);
            QTest::keyClicks(d->AdvEdit2, QStringLiteral("x"));
            QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
            return d->result();
        });
        QTest::keyClick(list, Qt::Key_F2);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Fy_Sr_jl where zt=0 and mc='水电' and je=-12.5 and Settlement='银行'"
                                       " and dqje=5012.5 and U_Name='admin' and bz='x'")),
                  1);
        EXPECT_EQ(list->AdvComboBox1->count(), 3); // 所有, 房租, 水电
        ASSERT_EQ(list->DBGridEh2->rowCount(), 1);
        EXPECT_EQ(list->grid()->rowCount(), 1);

        // editing without the right is refused; with it the dialog opens on the record
        list->setActivePage(1);
        Globals::CurrentUserName = QStringLiteral("clerk");
        Globals::UserRights[Rights::Money] = QStringLiteral("1111011111");
        bool refused = false;
        answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
        list->popupMenu(list->DBGridEh2)->findChild<QAction *>(QStringLiteral("N12"))->trigger();
        EXPECT_TRUE(refused);
        Globals::UserRights[Rights::Money] = QString(10, u'1');
        answerNextDialogOf<TF_Money_OutAdd>([](TF_Money_OutAdd *d) {
            activate(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("修改费用支出"));
            EXPECT_EQ(d->AdvEdit1->text(), QStringLiteral("-12.50"));
            EXPECT_EQ(d->AdvComboBox3->currentText(), QStringLiteral("银行"));
            type(d->AdvEdit1, QStringLiteral("20"));
            QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
            return d->result();
        });
        list->popupMenu(list->DBGridEh2)->findChild<QAction *>(QStringLiteral("N12"))->trigger();
        EXPECT_EQ(count(QStringLiteral("select count(*) from Fy_Sr_jl where je=20 and dqje=4980 and U_Name='admin'")), 1);

        // by keys: the menu key opens the detail list's menu; Delete deletes its current entry, asked, logged
        QWidget *detail = list->DBGridEh2->view();
        activate(qobject_cast<QDialog *>(list->window()));
        detail->setFocus();
        ASSERT_TRUE(detail->hasFocus());
        QTest::keyClick(detail, Qt::Key_Menu);
        QMenu *menu = list->popupMenu(list->DBGridEh2);
        EXPECT_TRUE(menu->isVisible());
        menu->close();
        detail->setFocus();
        TestSupport::answerNextQuestion(Msg::No, QStringLiteral("是否要删除该费用支出记录?"));
        QTest::keyClick(detail, Qt::Key_Delete);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Fy_Sr_jl")), 1);
        TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该费用支出记录?"));
        QTest::keyClick(detail, Qt::Key_Delete);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Fy_Sr_jl")), 0);
        EXPECT_EQ(list->DBGridEh2->rowCount(), 0);
    });
    hub("AdvShapeButton1")->click();
    EXPECT_EQ(value(QStringLiteral("select string_agg(Content, ',' order by Content) from UseLog where Content like '%费用支出%'")).toString(),
              QStringLiteral("修改费用支出,删除费用支出:[费用名称水电];[付款金额20元]"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often where Form='Money1' and Sender='AdvShapeButton1' and Caption='费用支出'")), 1);
}

TEST_F(MoneyFormsTest, CashAndBankDepositsTransfersEditsAndDeletes)
{
    onForm<TF_Money_Yh>([&](TF_Money_Yh *f) {
        EXPECT_EQ(f->grid()->rowCount(), 2); // 现金, 银行 with their opening amounts
        // F2: a deposit of 100 into 现金
        answerNextDialogOf<TF_Money_Yh_Crk>([](TF_Money_Yh_Crk *d) {
            activate(d);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("入款"));
            QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
            EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("账户名称不能为空，请选择！")));
            // from the account refused, Tab reaches the account list's button and Space opens it
            EXPECT_EQ(QApplication::focusWidget(), d->AdvComboBox1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), d->SpeedButton1);
            bool listed = false;
            answerNextDialogOf<TKvFormDialog>([&listed](TKvFormDialog *frame) {
                listed = frame->form()->objectName() == QStringLiteral("F_Set_Settlement");
                return int(QDialog::Rejected);
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            EXPECT_TRUE(listed);
            activate(d);
            choose(d->AdvComboBox1, QStringLiteral("现金"));
            QTest::keyClick(d->AdvComboBox1, Qt::Key_Return);
            type(d->AdvEdit1, QStringLiteral("100"));
            QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
            choose(d->AdvComboBox2, QStringLiteral("张三"));
            QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
            return d->result();
        });
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Xj_Yh_jl where mc='现金' and je=100 and dqje=1100 and sm='现金入款'"
                                       " and T_ID like 'CR%' and length(T_ID)=16")),
                  1);
        // F4: a transfer, first to the same account, then 现金 -> 银行
        answerNextDialogOf<TF_Money_Yh_Zz>([](TF_Money_Yh_Zz *d) {
            activate(d);
            choose(d->AdvComboBox1, QStringLiteral("现金"));
            choose(d->AdvComboBox3, QStringLiteral("现金"));
            choose(d->AdvComboBox2, QStringLiteral("张三"));
            type(d->AdvEdit1, QStringLiteral("300"));
            QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
            EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("出款账户与入款账户不能相同，请选择！")));
            EXPECT_EQ(QApplication::focusWidget(), d->AdvComboBox1);
            choose(d->AdvComboBox3, QStringLiteral("银行"));
            QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
            return d->result();
        });
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Xj_Yh_jl where T_ID like 'ZZ%'")), 2);
        EXPECT_EQ(f->grid()->rowCount(), 2);

        // the statement: opening rows first; an opening row is not a journal row
        f->setActivePage(1);
        TKvGrid *s = f->DBGridEh2;
        ASSERT_EQ(s->rowCount(), 5);
        EXPECT_EQ(s->model()->value(0, QStringLiteral("sm")).toString(), QStringLiteral("期初建账"));
        s->setCurrentRow(0);
        f->popupMenu(s)->findChild<QAction *>(QStringLiteral("N25"))->trigger();
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("只能修改出款、入款、转账的记录，其它记录不能修改！")));
        // edit the transfer from its incoming leg: the dialog opens on both accounts
        int leg = -1;
        for (int r = 0; r < s->rowCount(); ++r)
            if (s->model()->value(r, QStringLiteral("sm")).toString() == QStringLiteral("转账入款")) leg = r;
        ASSERT_GE(leg, 0);
        s->setCurrentRow(leg);
        answerNextDialogOf<TF_Money_Yh_Zz>([](TF_Money_Yh_Zz *d) {
            activate(d);
            EXPECT_EQ(d->AdvComboBox1->currentText(), QStringLiteral("现金"));
            EXPECT_EQ(d->AdvComboBox3->currentText(), QStringLiteral("银行"));
            EXPECT_EQ(d->AdvEdit1->text(), QStringLiteral("300.00"));
            type(d->AdvEdit1, QStringLiteral("250"));
            QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
            return d->result();
        });
        f->popupMenu(s)->findChild<QAction *>(QStringLiteral("N25"))->trigger();
        EXPECT_EQ(count(QStringLiteral("select count(*) from Xj_Yh_jl where T_ID like 'ZZ%' and abs(je)=250")), 2);
        // delete it from either leg: both go
        for (int r = 0; r < s->rowCount(); ++r)
            if (s->model()->value(r, QStringLiteral("sm")).toString() == QStringLiteral("转账出款")) leg = r;
        s->setCurrentRow(leg);
        TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该出入款记录?"));
        f->popupMenu(s)->findChild<QAction *>(QStringLiteral("N26"))->trigger();
        EXPECT_EQ(count(QStringLiteral("select count(*) from Xj_Yh_jl where T_ID like 'ZZ%'")), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content='删除出入款:[账户名称现金];[金额-250元]'")), 1);
    });
    window->menuItem(QStringLiteral("N54"))->trigger();
}

TEST_F(MoneyFormsTest, ProfitStatementDetailAndExport)
{
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    exec(QStringLiteral("insert into Fy_Sr_jl(mc,je,rq,Personnel_Name,Settlement,bz,zt,U_Name) values"
                        "('房租',30,:v0,'张三','现金','',0,'admin'),('利息',50,:v0,'张三','现金','',1,'admin')"),
         {month + QStringLiteral("-01 08:00:00")});
    QTemporaryDir dir;
    answerNextDialogOf<TF_Money_Jyqk>([&](TF_Money_Jyqk *d) {
        EXPECT_EQ(d->line(14)->data(0, TF_Money_Jyqk::ItemText).toString(), QStringLiteral("利润;￥20.00;￥20.00"));
        EXPECT_EQ(d->line(13)->text(2), QStringLiteral("￥30.00"));
        // another month: the cumulative column stays
        d->DateTimePicker1->setDate(QDate(2001, 1, 1));
        d->BitBtn1Click();
        EXPECT_EQ(d->line(14)->data(0, TF_Money_Jyqk::ItemText).toString(), QStringLiteral("利润;￥20.00;￥0.00"));
        d->DateTimePicker1->setDate(QDate::currentDate());
        d->BitBtn1Click();
        // Enter on "费用支出" shows its detail; on "利润" nothing opens
        d->TreeView1->setFocus();
        d->TreeView1->setCurrentItem(d->line(13));
        answerNextDialogOf<TKvFormDialog>([](TKvFormDialog *frame) {
            auto *mx = qobject_cast<TF_Money_Mx *>(frame->form());
            EXPECT_NE(mx, nullptr);
            if (mx) {
                EXPECT_EQ(mx->grid()->rowCount(), 1);
                EXPECT_EQ(mx->Label4->text(), QStringLiteral("费用支出"));
            }
            return int(QDialog::Rejected);
        });
        QTest::keyClick(d->TreeView1, Qt::Key_Return);
        d->TreeView1->setCurrentItem(d->line(14));
        QTest::keyClick(d->TreeView1, Qt::Key_Return);
        // export: ".xls" added once
        answerNextDialogOf<QFileDialog>([&](QFileDialog *f) {
            f->selectFile(dir.filePath(QStringLiteral("利润表")));
            return int(QDialog::Accepted);
        });
        d->SpeedButton1->click();
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("导出完成！")));
        return int(QDialog::Rejected);
    });
    hub("AdvShapeButton4")->click();
    QFile f(dir.filePath(QStringLiteral("利润表.xls")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("\t费用支出;￥30.00;￥30.00\r\n")));
    EXPECT_TRUE(TF_Money_Mx::viewable(QStringLiteral("WX2026030812-0001")));
    EXPECT_FALSE(TF_Money_Mx::viewable(QStringLiteral("SK20260307100000")));
}
