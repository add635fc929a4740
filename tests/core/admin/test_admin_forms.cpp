#include "tests/support/testsupport_ui.h"
#include "core/base/globals.h"
#include "core/admin/sysparams.h"
#include "core/formkit/moneyedit.h"
#include "core/admin/passwords.h"
#include "core/forms/p_chain.h"
#include "core/forms/p_changepassword.h"
#include "core/forms/p_set_parameter.h"
#include "backoffice/masterdata/p_set_settlement.h"
#include "core/forms/p_set_use.h"
#include "core/forms/p_set_use_qx.h"
#include "core/forms/p_set_useadd.h"
#include "backoffice/masterdata/p_set_warehouse.h"
#include "core/formkit/functionregistry.h"
#include "tests/support/adminfixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

TEST_F(AdminTest, FormsAreRegistered)
{
    for (const char *c : {"TF_Set_Use", "TF_ChangePassword", "TF_Company", "TF_Set_Parameter", "TF_Log", "TF_Chain",
                          "TF_Set_WareHouse", "TF_Set_Settlement"})
        EXPECT_TRUE(FunctionRegistry::has(QLatin1String(c))) << c;
}

TEST_F(AdminTest, OperatorListAddsEditsGrantsAndDeletes)
{
    exec(QStringLiteral("insert into WareBasic(id,W_Name) values('1','主仓'),('2','副仓')"));
    TF_Set_Use list;
    list.show();

    // F2: a new operator with a password and one warehouse; the duplicate is refused first
    answerNextDialogOf<TF_Set_UseAdd>([](TF_Set_UseAdd *d) {
        d->AdvEdit1->setText(QStringLiteral(" ADMIN "));
        EXPECT_FALSE(d->Button1Click());
        d->AdvEdit1->setText(QStringLiteral("张三"));
        d->AdvEdit2->setText(QStringLiteral("pw"));
        d->AdvEdit3->setText(QStringLiteral("px"));
        EXPECT_FALSE(d->Button1Click());
        d->AdvEdit3->setText(QStringLiteral("pw"));
        d->CheckListBox1->item(1)->setCheckState(Qt::Checked);
        d->Button1Click();
        return d->result();
    });
    QTest::keyClick(&list, Qt::Key_F2);
    EXPECT_TRUE(wasShown(QStringLiteral("该操作员名称已经存在，请重新输入！")));
    EXPECT_TRUE(wasShown(QStringLiteral("两次输入的密码不相同，请重新输入！")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users where U_Name='张三'")), 1);
    EXPECT_EQ(value(QStringLiteral("select w_name from U_Ware where U_Name='张三'")).toString(), QStringLiteral("副仓"));
    ASSERT_EQ(list.currentId(), QStringLiteral("02"));

    // F3: the password boxes show a placeholder, and an untouched placeholder keeps the password
    answerNextDialogOf<TF_Set_UseAdd>([](TF_Set_UseAdd *d) {
        EXPECT_NE(d->AdvEdit2->text(), QStringLiteral("pw"));
        EXPECT_EQ(d->CheckListBox1->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(d->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
        d->AdvEdit1->setText(QStringLiteral("张三丰"));
        d->CheckBox2->setChecked(true);
        d->Button1Click();
        return d->result();
    });
    QTest::keyClick(&list, Qt::Key_F3);
    const QString stored = value(QStringLiteral("select U_Pass from Users where U_Name='张三丰'")).toString();
    EXPECT_TRUE(Passwords::Matches(QStringLiteral("pw"), stored));

    // F5: rights; the counter tab is visible, copying admin's rights fills the trees
    answerNextDialogOf<TF_Set_Use_qx>([](TF_Set_Use_qx *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("[张三丰]的权限"));
        EXPECT_TRUE(d->PageControl1->isTabVisible(1));
        QTreeWidgetItem *setup = d->RzCheckTree1->topLevelItem(0);
        EXPECT_EQ(setup->checkState(0), Qt::Unchecked); // all "0"
        setup->child(0)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(setup->checkState(0), Qt::PartiallyChecked);
        d->AddMenuClick(QStringLiteral("01"));
        EXPECT_EQ(setup->checkState(0), Qt::Checked);
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(&list, Qt::Key_F5);
    EXPECT_EQ(value(QStringLiteral("select U_Setup from Users where id='02'")).toString(), QString(21, u'1'));
    EXPECT_EQ(value(QStringLiteral("select U_POS from Users where id='02'")).toString(), QString(9, u'1'));

    // admin: no rights editor, no delete
    list.grid()->locate(QStringLiteral("id"), QStringLiteral("01"));
    QTest::keyClick(&list, Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("admin为系统管理员，已有所有权限，不能授权了！")));
    QTest::keyClick(&list, Qt::Key_F4);
    EXPECT_TRUE(wasShown(QStringLiteral("admin为系统管理员不能删除！")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users")), 2);

    list.grid()->locate(QStringLiteral("id"), QStringLiteral("02"));
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该操作员?"));
    QTest::keyClick(&list, Qt::Key_F4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Users")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from U_Ware where U_Name='张三丰'")), 0);
}

TEST_F(AdminTest, RenamingTheLoggedInOperatorUpdatesTheLoginState)
{
    exec(QStringLiteral("insert into WareBasic(id,W_Name) values('1','主仓')"));
    exec(QStringLiteral("insert into Users(id,U_Name,U_Pass,U_Ht,U_Qt) values('02','甲','',1,0)"));
    Globals::CurrentUserName = QStringLiteral("甲");
    TF_Set_UseAdd d;
    d.LoadOperator(QStringLiteral("02"));
    d.AdvEdit1->setText(QStringLiteral("乙"));
    ASSERT_TRUE(d.Button1Click());
    EXPECT_EQ(Globals::CurrentUserName, QStringLiteral("乙"));
    EXPECT_EQ(Globals::UserWareList, QStringList{QStringLiteral("主仓")});
}

TEST_F(AdminTest, PasswordChangeDialog)
{
    exec(QStringLiteral("insert into Users(id,U_Name,U_Pass,U_Ht,U_Qt) values('02','甲',:v0,1,0)"),
         {Passwords::MakeRecord(QStringLiteral("old"))});
    Globals::CurrentUserName = QStringLiteral("甲");
    TF_ChangePassword d;
    EXPECT_EQ(d.AdvEdit1->text(), QStringLiteral("甲"));
    d.AdvEdit2->setText(QStringLiteral("bad"));
    d.AdvEdit3->setText(QStringLiteral("new"));
    d.AdvEdit4->setText(QStringLiteral("new"));
    d.Button1Click();
    EXPECT_TRUE(wasShown(QStringLiteral("旧密码不正确，请重新输入！")));
    d.AdvEdit2->setText(QStringLiteral("old "));
    d.Button1Click();
    EXPECT_TRUE(wasShown(QStringLiteral("密码修改完成！")));
    EXPECT_TRUE(Passwords::Matches(QStringLiteral("new"), value(QStringLiteral("select U_Pass from Users where id='02'")).toString()));
}

TEST_F(AdminTest, ParameterFormRefusesDecimalsOutOfRange)
{
    TF_Set_Parameter d;
    d.AdvEdit1->setText(QStringLiteral("6"));
    d.Button1Click();
    EXPECT_TRUE(wasShown(QStringLiteral("金额保留的小数位数必须在0到4之间！")));
    EXPECT_EQ(value(QStringLiteral("select htxsw from Sys_Setup")).toInt(), 2);
    d.AdvEdit1->setText(QStringLiteral("3.00"));
    d.CheckBox1->click(); // ticked: the amount opens
    d.AdvEdit2->setText(QStringLiteral("5.00"));
    d.Button1Click();
    EXPECT_TRUE(wasShown(QStringLiteral("保存成功！")));
    EXPECT_EQ(Globals::SysHtxsw, 3);
    EXPECT_EQ(value(QStringLiteral("select PurchasePrice_TS from Sys_Setup")).toString().toDouble(), 5.0);
}

TEST_F(AdminTest, BranchWarehouseAndSettlementListsRefuseWhatIsInUse)
{
    TF_Chain chains;
    chains.show();
    chains.grid()->locate(QStringLiteral("Chain_ID"), QStringLiteral("01"));
    QTest::keyClick(&chains, Qt::Key_F4);
    EXPECT_TRUE(wasShown(QStringLiteral("该分店为系统默认不能被删除！")));
    answerNextDialogOf<TF_ChainAdd>([](TF_ChainAdd *d) {
        EXPECT_FALSE(d->AdvEdit1->isEnabled());
        d->CheckBox1->setChecked(true);
        EXPECT_FALSE(d->Button1Click());
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&chains, Qt::Key_F3);
    EXPECT_TRUE(wasShown(QStringLiteral("总店不能停止使用！")));

    exec(QStringLiteral("insert into WareBasic(id,W_Name) values('1','主仓')"));
    exec(QStringLiteral("insert into Stock(W_Name,P_ID,Part_SL) values('主仓','00001',0)"));
    TF_Set_WareHouse wares;
    wares.show();
    QTest::keyClick(&wares, Qt::Key_F4);
    EXPECT_TRUE(wasShown(QStringLiteral("该仓库已经在使用，不能删除！")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from WareBasic")), 1);

    exec(QStringLiteral("insert into Settlement(Settlement,S_Money,dqje) values('现金',10,10)"));
    exec(QStringLiteral("insert into StockChange(Settlement) values('现金')"));
    TF_Set_Settlement accounts;
    accounts.show();
    answerNextDialogOf<TF_Set_SettlementAdd>([](TF_Set_SettlementAdd *d) {
        EXPECT_FALSE(d->AdvEdit2->isEnabled()); // used by stock documents: the opening amount stays
        d->AdvEdit1->setText(QStringLiteral("现金账户"));
        d->Button1Click();
        return d->result();
    });
    QTest::keyClick(&accounts, Qt::Key_F3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange where Settlement='现金账户'")), 1);
    QTest::keyClick(&accounts, Qt::Key_F4);
    EXPECT_TRUE(wasShown(QStringLiteral("该付款方式已经在使用，不能删除！")));
}
