// The customer, supplier and staff lists docked in a tab as the main window opens
// them, driven by their keys, and the commission dialog.
#include "backoffice/masterdata/goodsclasstree.h"
#include "backoffice/masterdata/p_set_customer.h"
#include "backoffice/masterdata/p_set_customeradd.h"
#include "backoffice/masterdata/p_set_personnel.h"
#include "backoffice/masterdata/p_set_personneladd.h"
#include "backoffice/masterdata/p_set_provide.h"
#include "backoffice/masterdata/p_set_provideadd.h"
#include "backoffice/masterdata/p_ygtc.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

namespace {
class ListTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        pages.addTab(new QWidget, QStringLiteral("首页"));
        pages.show();
    }
    // Opens the form in a tab, as the main window does.
    template <typename T> T *open(const QString &name)
    {
        return qobject_cast<T *>(host.OpenInTab(name, [] { return new T; }));
    }
    QTabWidget pages;
    FormHost host{&pages};
};

// A key as the main window hands it to the docked form.
void press(TKvForm *form, Qt::Key key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    form->FormKeyDown(&e);
}

// Chooses the type named `name` in the editor's type chooser.
void chooseType(TF_Set_CustomerAdd *e, const QString &name)
{
    e->TypeButtonClick();
    const auto found = e->RzTreeView1->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    e->RzTreeView1->setCurrentItem(found.first());
    QTest::keyClick(e->RzTreeView1, Qt::Key_Return);
}
}

TEST_F(ListTest, ListsAreRegistered)
{
    for (const char *c : {"TF_Set_Customer", "TF_Set_Provide", "TF_Set_Personnel", "TF_ygtc"})
        EXPECT_TRUE(FunctionRegistry::has(QLatin1String(c))) << c;
}

TEST_F(ListTest, CustomerListAddsChangesAndDeletes)
{
    auto *list = open<TF_Set_Customer>(QStringLiteral("F_Set_Customer"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->grid()->rowCount(), 0); // nothing listed before a search or a type

    // F2 with "保存后继续添加": two customers in one go
    answerNextDialogOf<TF_Set_CustomerAdd>([](TF_Set_CustomerAdd *e) {
        EXPECT_EQ(e->AdvEdit1->text(), QStringLiteral("00001"));
        e->CheckBox3->setChecked(true);
        e->AdvEdit2->setText(QStringLiteral("O'Neil 商行"));
        chooseType(e, QStringLiteral("所有客户")); // the root is not a type
        EXPECT_TRUE(e->AdvEditBtn1->text().isEmpty());
        e->TypePanelCancel();
        e->AdvEditBtn1->setText(QStringLiteral("所有客户"));
        e->TypeChildNum = QStringLiteral("00000001");
        e->AdvEdit6->setText(QStringLiteral("100"));
        QTest::keyClick(e, Qt::Key_F5);
        EXPECT_EQ(e->AdvEdit1->text(), QStringLiteral("00002"));
        EXPECT_EQ(e->AdvEdit6->text(), QStringLiteral("0"));
        EXPECT_EQ(e->AdvEditBtn1->text(), QStringLiteral("所有客户")); // the type stays
        e->AdvEdit2->setText(QStringLiteral("李四"));
        e->CheckBox3->setChecked(false);
        QTest::keyClick(e, Qt::Key_F5);
        return e->result();
    });
    press(list, Qt::Key_F2);
    EXPECT_EQ(list->grid()->rowCount(), 2);
    EXPECT_EQ(list->grid()->currentValue(QStringLiteral("C_ID")).toString(), QStringLiteral("00002"));
    EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select YS_je from PJ_CK where C_id='00001'"))), Currency(100));

    // a quote in the search text
    list->searchBox()->setText(QStringLiteral("'n"));
    QTest::keyClick(list->searchBox(), Qt::Key_Return);
    ASSERT_EQ(list->grid()->rowCount(), 1);

    // F3 renames; the opening balance is still open
    exec(QStringLiteral("insert into KhFk(Fk_ID,C_id,C_Name,zt) values('SK1','00001','O''Neil 商行',3)"));
    answerNextDialogOf<TF_Set_CustomerAdd>([](TF_Set_CustomerAdd *e) {
        EXPECT_EQ(e->windowTitle(), QStringLiteral("修改客户"));
        EXPECT_TRUE(e->AdvEdit6->isEnabled());
        e->AdvEdit2->setText(QStringLiteral("欧尼商行"));
        QTest::keyClick(e, Qt::Key_F5);
        return e->result();
    });
    press(list, Qt::Key_F3);
    EXPECT_EQ(value(QStringLiteral("select C_Name from KhFk where Fk_ID='SK1'")).toString(), QStringLiteral("欧尼商行"));

    // F4: a customer with a receipt row stays; one without goes with its head
    list->searchBox()->clear();
    QTest::keyClick(list->searchBox(), Qt::Key_Return);
    list->grid()->locate(QStringLiteral("C_ID"), QStringLiteral("00001"));
    press(list, Qt::Key_F4);
    EXPECT_TRUE(wasShown(QStringLiteral("该客户已经有往来账务，不能删除！")));
    list->grid()->locate(QStringLiteral("C_ID"), QStringLiteral("00002"));
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该客户信息吗?"));
    press(list, Qt::Key_F4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CustomerBasic")), 1);
    EXPECT_EQ(list->grid()->rowCount(), 1);
}

TEST_F(ListTest, CustomerTypeTree)
{
    exec(QStringLiteral("insert into Customer_Type(Father_Num,Child_Num,NoteName,Folder,FileType) values('00000001','00000002','批发',0,0),"
                        "('00000002','00000003','批发一区',0,0),('00000001','00000004','零售',0,0)"));
    exec(QStringLiteral("insert into CustomerBasic(C_ID,C_Name,C_Type,C_Stop) values('00001','甲','00000003',0),('00002','乙','00000004',0),"
                        "('00003','丙','00000003',1)"));
    auto *list = open<TF_Set_Customer>(QStringLiteral("F_Set_Customer"));
    QTreeWidget *tree = list->RzTreeView1;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    ASSERT_TRUE(root);
    struct Case { const char *node; bool stopped; int rows; } cases[] = {
        {"批发", false, 1}, {"批发", true, 2}, {"零售", false, 1}, {"所有客户", false, 2}};
    for (const Case &c : cases) {
        list->showDisabledBox()->setChecked(c.stopped);
        tree->setCurrentItem(tree->findItems(QString::fromUtf8(c.node), Qt::MatchExactly | Qt::MatchRecursive).value(0));
        list->RzTreeView1Click();
        EXPECT_EQ(list->grid()->rowCount(), c.rows) << c.node << c.stopped;
    }
    // the root and a type with customers or sub-types stay
    struct Del { const char *node; const char *message; } refusals[] = {
        {"所有客户", "该类型下有子类型不能删除!"}, {"批发", "该类型下有子类型不能删除!"}, {"零售", "该类型下有客户，不能删除！"}};
    for (const Del &d : refusals) {
        tree->setCurrentItem(tree->findItems(QString::fromUtf8(d.node), Qt::MatchExactly | Qt::MatchRecursive).value(0));
        answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该类型?"));
        list->findChild<QPushButton *>(QStringLiteral("SpeedButton3"))->click();
        EXPECT_TRUE(wasShown(QString::fromUtf8(d.message))) << d.node;
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from Customer_Type")), 4);
    exec(QStringLiteral("delete from CustomerBasic where C_ID='00002'"));
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该类型?"));
    list->findChild<QPushButton *>(QStringLiteral("SpeedButton3"))->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Customer_Type where NoteName='零售'")), 0);
}

TEST_F(ListTest, SupplierListSearchesOnOpening)
{
    exec(QStringLiteral("insert into ProvideBasic(Provide_id,Provide_Name,Provide_NameShort,Provide_Stop,Provide_Money,Provide_Qcje,mr) "
                        "values('00001','华南','HN',0,0,0,0),('00002','停用','TY',1,0,0,0)"));
    auto *list = open<TF_Set_Provide>(QStringLiteral("F_Set_Provide"));
    EXPECT_EQ(list->grid()->rowCount(), 1);
    list->showDisabledBox()->click();
    EXPECT_EQ(list->grid()->rowCount(), 2);
    answerNextDialogOf<TF_Set_ProvideAdd>([](TF_Set_ProvideAdd *e) {
        e->CheckBox3->setChecked(false);
        e->AdvEdit2->setText(QStringLiteral("华北"));
        e->CheckBox2->setChecked(true);
        QTest::keyClick(e->AdvEdit7, Qt::Key_Return);
        return e->result();
    });
    press(list, Qt::Key_F2);
    EXPECT_EQ(list->grid()->currentValue(QStringLiteral("Provide_id")).toString(), QStringLiteral("00003"));
    answerNextQuestion(Msg::Yes);
    press(list, Qt::Key_F4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ProvideBasic where Provide_id='00003'")), 0);
}

TEST_F(ListTest, StaffListStopAndCommission)
{
    exec(QStringLiteral("insert into PersonnelBasic(Personnel_id,Personnel_Name,Personnel_Stop,Personnel_Tc,Personnel_Tc_Je) "
                        "values('00001','张三',0,0,0),('00002','李四',0,0,0)"));
    auto *list = open<TF_Set_Personnel>(QStringLiteral("F_Set_Personnel"));
    ASSERT_EQ(list->grid()->rowCount(), 2);

    // "是否禁用" hides him; "显示禁用员工" lists him again
    list->grid()->locate(QStringLiteral("Personnel_id"), QStringLiteral("00002"));
    list->N9->trigger();
    EXPECT_EQ(list->grid()->rowCount(), 1);
    list->showDisabledBox()->click();
    EXPECT_EQ(list->grid()->rowCount(), 2);

    // F7: percentage tiers through the panel
    list->grid()->locate(QStringLiteral("Personnel_id"), QStringLiteral("00001"));
    answerNextDialogOf<TF_ygtc>([](TF_ygtc *d) {
        EXPECT_EQ(d->Label4->text(), QStringLiteral("张三"));
        EXPECT_EQ(d->PageControl1->currentIndex(), 4); // mode 0: page "5"
        d->ModeButtons[2]->click();
        d->AddTier();
        d->AdvEdit1->setText(QStringLiteral("200"));
        d->AdvEdit2->setText(QStringLiteral("100"));
        d->AdvEdit3->setText(QStringLiteral("2"));
        QTest::keyClick(d->AdvEdit3, Qt::Key_Return);
        EXPECT_TRUE(wasShown(QStringLiteral("等级上限不能大于等级下限！")));
        EXPECT_EQ(d->ListView1->topLevelItemCount(), 0);
        d->AdvEdit1->setText(QStringLiteral("100.80"));
        d->AdvEdit2->setText(QStringLiteral("100.20"));
        QTest::keyClick(d->AdvEdit3, Qt::Key_Return);
        EXPECT_EQ(d->ListView1->topLevelItemCount(), 1);
        EXPECT_EQ(d->ListView1->topLevelItem(0)->text(3), QStringLiteral("100.80至100.20元提成2%"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    press(list, Qt::Key_F7);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Personnel_Tc where Personnel_id='00001' and Tc_zt=0")), 1);
    EXPECT_EQ(value(QStringLiteral("select Personnel_Tc from PersonnelBasic where Personnel_id='00001'")).toInt(), 2);

    // profit percentage: the tiers go; reopening shows page "3" with the percentage
    answerNextDialogOf<TF_ygtc>([](TF_ygtc *d) {
        EXPECT_EQ(d->ListView1->topLevelItemCount(), 1);
        d->ModeButtons[3]->click();
        d->AdvEdit18->setText(QStringLiteral("5.5"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    press(list, Qt::Key_F7);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Personnel_Tc")), 0);
    answerNextDialogOf<TF_ygtc>([](TF_ygtc *d) {
        EXPECT_EQ(d->PageControl1->currentIndex(), 2);
        EXPECT_EQ(d->AdvEdit18->text(), QStringLiteral("5.50"));
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    press(list, Qt::Key_F7);
}

TEST_F(ListTest, RecordsSavedWhileAddingOnShowInAnEmptyList)
{
    // a customer and a supplier saved with "保存后继续添加", the editor then left with
    // Esc: each list shows its record, current
    auto *customers = open<TF_Set_Customer>(QStringLiteral("F_Set_Customer"));
    ASSERT_EQ(customers->grid()->rowCount(), 0);
    answerNextDialogOf<TF_Set_CustomerAdd>([](TF_Set_CustomerAdd *e) {
        e->CheckBox3->setChecked(true);
        e->AdvEdit2->setText(QStringLiteral("张记"));
        e->AdvEditBtn1->setText(QStringLiteral("所有客户"));
        e->TypeChildNum = QStringLiteral("00000001");
        QTest::keyClick(e, Qt::Key_F5);
        EXPECT_NE(e->result(), QDialog::Accepted); // still adding
        QTest::keyClick(e, Qt::Key_Escape);
        return e->result();
    });
    press(customers, Qt::Key_F2);
    EXPECT_EQ(customers->grid()->rowCount(), 1);
    EXPECT_EQ(customers->grid()->currentValue(QStringLiteral("C_ID")).toString(), QStringLiteral("00001"));

    auto *suppliers = open<TF_Set_Provide>(QStringLiteral("F_Set_Provide"));
    ASSERT_EQ(suppliers->grid()->rowCount(), 0);
    answerNextDialogOf<TF_Set_ProvideAdd>([](TF_Set_ProvideAdd *e) {
        e->CheckBox3->setChecked(true);
        e->AdvEdit2->setText(QStringLiteral("华北"));
        QTest::keyClick(e, Qt::Key_F5);
        e->AdvEdit2->setText(QStringLiteral("华南"));
        QTest::keyClick(e, Qt::Key_F5);
        QTest::keyClick(e, Qt::Key_Escape);
        return e->result();
    });
    press(suppliers, Qt::Key_F2);
    EXPECT_EQ(suppliers->grid()->rowCount(), 2);
    EXPECT_EQ(suppliers->grid()->currentValue(QStringLiteral("Provide_id")).toString(), QStringLiteral("00002"));
}

TEST_F(ListTest, CustomerEditorTypeChooserByKeys)
{
    auto *list = open<TF_Set_Customer>(QStringLiteral("F_Set_Customer"));
    answerNextDialogOf<TF_Set_CustomerAdd>([](TF_Set_CustomerAdd *e) {
        e->show();
        QApplication::setActiveWindow(e);
        // Tab reaches the ">" beside the type and the "…" beside the salesman
        e->AdvEditBtn1->setFocus();
        QTest::keyClick(e->AdvEditBtn1, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(e->TypeButton));
        e->AdvComboBox1->setFocus();
        QTest::keyClick(e->AdvComboBox1, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(e->SpeedButton1));
        // no type yet: the root is refused with a word, and 增加 adds one there
        e->TypeButton->setFocus();
        QTest::keyClick(e->TypeButton, Qt::Key_Space);
        EXPECT_TRUE(e->Panel2->isVisible());
        QTest::keyClick(e->RzTreeView1, Qt::Key_Return);
        EXPECT_TRUE(wasShown(QStringLiteral("请先增加客户类型")));
        EXPECT_TRUE(e->Panel2->isVisible());
        e->TypeAddButton->click();
        EXPECT_FALSE(GoodsClassTree::isRoot(e->RzTreeView1->currentItem()));
        // the new type's name is typed in place
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        EXPECT_TRUE(editor);
        if (!editor) return int(QDialog::Rejected);
        editor->setText(QStringLiteral("批发"));
        QTest::keyClick(editor, Qt::Key_Return); // ends the naming, the tree keeps the focus
        QCoreApplication::processEvents(); // the view closes its editor after the key
        EXPECT_EQ(e->RzTreeView1->currentItem()->text(0), QStringLiteral("批发"));
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(e->RzTreeView1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(e->Panel2->isVisible());
        EXPECT_EQ(e->AdvEditBtn1->text(), QStringLiteral("批发"));
        e->CheckBox3->setChecked(false);
        e->AdvEdit2->setText(QStringLiteral("李四"));
        QTest::keyClick(e, Qt::Key_F5);
        return e->result();
    });
    press(list, Qt::Key_F2);
    EXPECT_EQ(value(QStringLiteral("select t.NoteName from CustomerBasic c join Customer_Type t on t.Child_Num=c.C_Type")).toString(),
              QStringLiteral("批发"));
    // the list's own type panel shows the new type
    EXPECT_FALSE(list->RzTreeView1->findItems(QStringLiteral("批发"), Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}
