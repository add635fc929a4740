// The customer, supplier and staff pickers and their editors, driven by keys as the
// document forms open them (one call, the dialog run through Modal::exec).
#include "backoffice/masterdata/p_selectghs.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/masterdata/p_selectyg.h"
#include "backoffice/masterdata/p_set_customeradd.h"
#include "backoffice/masterdata/p_set_personneladd.h"
#include "backoffice/masterdata/p_set_provideadd.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::wasShown;

namespace {
class PickerTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        exec(QStringLiteral("insert into Customer_Type(Father_Num,Child_Num,NoteName,Folder,FileType) values('00000001','00000002','批发客户',0,0)"));
        addCustomer(QStringLiteral("00001"), QStringLiteral("张三商行"), QStringLiteral("13900001111"), false);
        addCustomer(QStringLiteral("00002"), QStringLiteral("李四超市"), QStringLiteral("13900002222"), false);
        addCustomer(QStringLiteral("00003"), QStringLiteral("张三停用"), QString(), true);
    }
    static void addCustomer(const QString &id, const QString &name, const QString &tel, bool stopped)
    {
        exec(QStringLiteral("insert into CustomerBasic(C_ID,C_Name,C_NameShort,C_Tel,C_Stop,C_Type,C_Money,Customer_Qcje,xszk,mr,mrsj) "
                            "values(:v0,:v1,'',:v2,:v3,'00000002',0,0,1,0,1)"),
             {id, name, tel, int(stopped)});
    }
};

// Types `text` into the picker's search box and presses `key` there.
void typeAndPress(TKvPickerDialog *d, const QString &text, Qt::Key key)
{
    d->AdvEdit1->clear();
    QTest::keyClicks(d->AdvEdit1, text);
    QTest::keyClick(d->AdvEdit1, key);
}
}

TEST_F(PickerTest, PickersAndEditorsAreRegistered)
{
    for (const char *c : {"TF_SelectKh", "TF_SelectGhs", "TF_SelectYG", "TF_Set_CustomerAdd", "TF_Set_ProvideAdd", "TF_Set_PersonnelAdd"})
        EXPECT_TRUE(FunctionRegistry::has(QLatin1String(c))) << c;
    TF_SelectGhs g;
    EXPECT_EQ(g.objectName(), QStringLiteral("F_SelectGhs"));
}

TEST_F(PickerTest, EnterWithOneMatchChoosesIt)
{
    answerNextDialogOf<TF_SelectKh>([](TF_SelectKh *d) {
        d->show();
        EXPECT_EQ(d->grid()->rowCount(), 2); // the stopped customer is not listed
        typeAndPress(d, QStringLiteral("2222"), Qt::Key_Return); // part of the telephone
        return d->result();
    });
    const auto chosen = TF_SelectKh::choose(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, QStringLiteral("00002"));
    EXPECT_EQ(chosen->name, QStringLiteral("李四超市"));
    EXPECT_EQ(chosen->typeName, QStringLiteral("批发客户"));
    EXPECT_EQ(chosen->priceLevelText, QStringLiteral("批发价格1"));
}

TEST_F(PickerTest, SearchBoxKeys)
{
    answerNextDialogOf<TF_SelectKh>([](TF_SelectKh *d) {
        d->show();
        // nothing found (a stopped customer's code included): the text stays selected
        typeAndPress(d, QStringLiteral("00003"), Qt::Key_Return);
        EXPECT_EQ(d->grid()->rowCount(), 0);
        EXPECT_EQ(d->AdvEdit1->selectedText(), QStringLiteral("00003"));
        QTest::keyClick(d, Qt::Key_F4); // choosing on an empty list does nothing
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_TRUE(d->isVisible());
        // two found: the grid takes the focus; Down in the box moves the row, Space chooses
        typeAndPress(d, QStringLiteral("0000"), Qt::Key_Return);
        EXPECT_EQ(d->grid()->rowCount(), 2);
        EXPECT_EQ(d->focusWidget(), d->grid()->view());
        QTest::keyClick(d->AdvEdit1, Qt::Key_Down);
        QTest::keyClick(d->AdvEdit1, Qt::Key_Space);
        return d->result();
    });
    const auto chosen = TF_SelectKh::choose(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, QStringLiteral("00002"));

    answerNextDialogOf<TF_SelectKh>([](TF_SelectKh *d) {
        EXPECT_EQ(d->grid()->rowCount(), 1); // preset search text
        QTest::keyClick(d->AdvEdit1, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_FALSE(TF_SelectKh::choose(nullptr, QStringLiteral("李四")));
}

TEST_F(PickerTest, CarNumberColumnAndTypeNodes)
{
    TF_SelectKh d;
    d.addCarNumberColumn();
    EXPECT_EQ(d.grid()->model()->columnOf(QStringLiteral("CarNO")), 6);
    d.SpeedButton6Click();
    QTreeWidgetItem *root = d.RzTreeView1->topLevelItem(0);
    ASSERT_TRUE(root);
    d.RzTreeView1->setCurrentItem(root->child(0));
    d.RzTreeView1Click();
    EXPECT_EQ(d.grid()->rowCount(), 2);
    exec(QStringLiteral("update CustomerBasic set C_Type='00000001' where C_ID='00001'"));
    d.RzTreeView1Click();
    EXPECT_EQ(d.grid()->rowCount(), 1);
    d.RzTreeView1->setCurrentItem(root);
    d.RzTreeView1Click();
    EXPECT_EQ(d.grid()->rowCount(), 2);
}

TEST_F(PickerTest, AddFromThePickerMakesTheNewCustomerCurrent)
{
    answerNextDialogOf<TF_SelectKh>([](TF_SelectKh *d) {
        d->show();
        answerNextDialogOf<TF_Set_CustomerAdd>([](TF_Set_CustomerAdd *e) {
            EXPECT_TRUE(e->CheckBox3->isHidden());
            EXPECT_EQ(e->AdvEdit1->text(), QStringLiteral("00004"));
            e->AdvEdit2->setText(QStringLiteral("王五"));
            e->TypeButtonClick();
            e->RzTreeView1->setCurrentItem(e->RzTreeView1->topLevelItem(0)->child(0));
            QTest::keyClick(e->RzTreeView1, Qt::Key_Return);
            EXPECT_EQ(e->AdvEditBtn1->text(), QStringLiteral("批发客户"));
            QTest::keyClick(e, Qt::Key_F5);
            return e->result();
        });
        QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
        EXPECT_EQ(d->current().value_or(PartnerRow{}).id, QStringLiteral("00004"));
        QTest::keyClick(d->AdvEdit1, Qt::Key_F4);
        return d->result();
    });
    const auto chosen = TF_SelectKh::choose(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, QStringLiteral("王五"));
    EXPECT_EQ(value(QStringLiteral("select C_Type from CustomerBasic where C_ID='00004'")).toString(), QStringLiteral("00000002"));
}

TEST_F(PickerTest, ChangeFromThePickerKeepsDefaultAndLocksAMovedBalance)
{
    exec(QStringLiteral("update CustomerBasic set mr=1, C_Money=300, Customer_Qcje=100 where C_ID='00002'"));
    answerNextDialogOf<TF_SelectKh>([](TF_SelectKh *d) {
        d->grid()->locate(QStringLiteral("C_ID"), QStringLiteral("00002"));
        answerNextDialogOf<TF_Set_CustomerAdd>([](TF_Set_CustomerAdd *e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("修改客户"));
            EXPECT_FALSE(e->AdvEdit1->isEnabled());
            EXPECT_FALSE(e->AdvEdit6->isEnabled());
            EXPECT_TRUE(e->CheckBox2->isChecked());
            EXPECT_EQ(e->AdvComboBox2->currentIndex(), 1);
            e->AdvEdit2->setText(QStringLiteral("李四大超市"));
            QTest::keyClick(e, Qt::Key_F5);
            return e->result();
        });
        QTest::keyClick(d, Qt::Key_F6);
        EXPECT_EQ(d->current().value_or(PartnerRow{}).name, QStringLiteral("李四大超市"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TF_SelectKh::choose(nullptr));
    EXPECT_EQ(value(QStringLiteral("select mr from CustomerBasic where C_ID='00002'")).toInt(), 1);
    EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select Customer_Qcje from CustomerBasic where C_ID='00002'"))), Currency(100));
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK")), 0);
}

TEST_F(PickerTest, AddAndChangeNeedTheListsRight)
{
    Globals::CurrentUserName = QStringLiteral("收银员");
    Globals::UserRights[1] = QString(21, u'0');
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6}) {
        answerNextDialogOf<TF_SelectGhs>([key](TF_SelectGhs *d) {
            answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return int(QDialog::Accepted); });
            QTest::keyClick(d->AdvEdit1, key); // no editor follows the no-right box
            return int(QDialog::Rejected);
        });
        exec(QStringLiteral("insert into ProvideBasic(Provide_id,Provide_Name,Provide_Stop) values('00001','甲',0) on conflict do nothing"));
        TF_SelectGhs::choose(nullptr);
    }
    Globals::UserRights[1].clear();
}

TEST_F(PickerTest, SupplierPickerAddsAndChooses)
{
    exec(QStringLiteral("insert into ProvideBasic(Provide_id,Provide_Name,Provide_NameShort,Provide_Tel,Provide_Stop,Provide_Money,Provide_Qcje,mr) "
                        "values('00001','华南供应','HNGY','02088886666',0,0,0,0),('00002','停用供应','TYGY','',1,0,0,0)"));
    answerNextDialogOf<TF_SelectGhs>([](TF_SelectGhs *d) {
        d->show();
        EXPECT_EQ(d->grid()->rowCount(), 1);
        answerNextDialogOf<TF_Set_ProvideAdd>([](TF_Set_ProvideAdd *e) {
            EXPECT_TRUE(e->CheckBox3->isHidden());
            EXPECT_EQ(e->AdvEdit1->text(), QStringLiteral("00003"));
            e->AdvEdit2->setText(QStringLiteral("华北供应"));
            e->AdvEdit6->setText(QStringLiteral("80"));
            QTest::keyClick(e->AdvEdit7, Qt::Key_Return); // Enter in the remark saves
            return e->result();
        });
        QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
        EXPECT_EQ(d->current().value_or(PartnerRow{}).id, QStringLiteral("00003"));
        typeAndPress(d, QStringLiteral("hb"), Qt::Key_Return); // short code, one match
        return d->result();
    });
    const auto chosen = TF_SelectGhs::choose(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, QStringLiteral("00003"));
    EXPECT_EQ(chosen->balance, Currency(80));
    EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select YF_je from PJ_RK where Provide_id='00003'"))), Currency(80));
}

TEST_F(PickerTest, StaffPickerSpaceChoosesWithoutSearching)
{
    exec(QStringLiteral("insert into PersonnelBasic(Personnel_id,Personnel_Name,Personnel_NameShort,Personnel_Stop,Chain_Name) "
                        "values('00001','张三','ZS',0,'东门店'),('00002','李四','LS',0,''),('00003','王五','WW',1,'')"));
    Globals::CurrentChainName.clear();
    answerNextDialogOf<TF_SelectYG>([](TF_SelectYG *d) {
        d->show();
        EXPECT_EQ(d->grid()->rowCount(), 2);
        d->AdvEdit1->setText(QStringLiteral("李四"));
        QTest::keyClick(d->AdvEdit1, Qt::Key_Space); // the current row, not the typed name
        return d->result();
    });
    const auto chosen = TF_SelectYG::choose(nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, QStringLiteral("张三"));

    // disabling the employee in the editor opened from the picker drops him from the list
    answerNextDialogOf<TF_SelectYG>([](TF_SelectYG *d) {
        answerNextDialogOf<TF_Set_PersonnelAdd>([](TF_Set_PersonnelAdd *e) {
            EXPECT_EQ(e->windowTitle(), QStringLiteral("修改员工"));
            e->CheckBox1->setChecked(true);
            QTest::keyClick(e, Qt::Key_F5);
            return e->result();
        });
        QTest::keyClick(d, Qt::Key_F6);
        EXPECT_EQ(d->grid()->rowCount(), 1);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(TF_SelectYG::choose(nullptr));
    // the branch list is hidden: the changed employee keeps his branch
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select Personnel_Stop, Chain_Name from PersonnelBasic where Personnel_id='00001'"));
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
    EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("东门店"));
}

TEST_F(PickerTest, CustomerEditorFailureKeepsTheDialogAndItsValues)
{
    failOn(QStringLiteral("PJ_CK"));
    TF_Set_CustomerAdd e;
    e.AdvEdit2->setText(QStringLiteral("赵六"));
    e.AdvEditBtn1->setText(QStringLiteral("批发客户"));
    e.TypeChildNum = QStringLiteral("00000002");
    e.AdvEdit6->setText(QStringLiteral("100"));
    e.AdvEdit8->setText(QStringLiteral("1.2"));
    EXPECT_FALSE(e.Button1Click());
    EXPECT_TRUE(wasShown(QStringLiteral("forced failure on PJ_CK")));
    EXPECT_EQ(e.AdvEdit2->text(), QStringLiteral("赵六"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from CustomerBasic where C_Name='赵六'")), 0);
    // an empty type is refused before anything is written
    e.AdvEditBtn1->clear();
    EXPECT_FALSE(e.Button1Click());
    EXPECT_TRUE(wasShown(QStringLiteral("客户类型不能为空，请重新输入！")));
}

TEST_F(PickerTest, SalesmanButtonAddsAnEmployee)
{
    TF_Set_CustomerAdd e;
    answerNextDialogOf<TF_Set_PersonnelAdd>([](TF_Set_PersonnelAdd *p) {
        EXPECT_TRUE(p->CheckBox3->isHidden());
        EXPECT_FALSE(p->CheckBox3->isChecked());
        EXPECT_TRUE(p->AdvComboBox1->isHidden());
        p->AdvEdit2->setText(QStringLiteral(" 周七 "));
        QTest::keyClick(p->AdvEdit5, Qt::Key_Return);
        return p->result();
    });
    e.SpeedButton1Click();
    EXPECT_EQ(e.AdvComboBox1->currentText(), QStringLiteral("周七"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from PersonnelBasic where Personnel_Name='周七'")), 1);
}
