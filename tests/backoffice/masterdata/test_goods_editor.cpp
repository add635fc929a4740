// The goods editor driven by keys, then checked in the database.
#include "backoffice/masterdata/goodsclasstree.h"
#include "backoffice/masterdata/p_partbasic.h"
#include "backoffice/masterdata/p_unit.h"
#include "backoffice/masterdata/p_yxq.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/refusedkeys.h"
#include "core/admin/dmservices.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QInputMethodEvent>
#include <QTest>
#include <QTreeWidget>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

namespace {
class GoodsEditorTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        Globals::SysSPid = 5;
        exec(QStringLiteral("insert into WareBasic(id,W_Name) values('1','主仓')"));
        exec(QStringLiteral("insert into Part_Class(Father_Num,Child_Num,NoteName,Folder,FileType) "
                            "values('00000001','00000002','饮料',0,0),('00000002','00000003','碳酸饮料',0,0)"));
        exec(QStringLiteral("delete from P_Unit"));
        exec(QStringLiteral("insert into P_Unit(P_Unit) values('瓶'),('箱')"));
    }
    void TearDown() override
    {
        Globals::SysSPid = 0;
        AdminTest::TearDown();
    }
};

QString text(const QString &sql) { return value(sql).toString(); }

// Types text as a clerk does: Latin keys pressed one by one, Chinese committed by
// the input method.
void type(QWidget *w, const QString &s)
{
    w->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(w)) e->clear();
    for (QChar c : s) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            QInputMethodEvent ime;
            ime.setCommitString(QString(c));
            QCoreApplication::sendEvent(w, &ime);
        }
    }
}

// Shows the editor as the active window, as the opener's modal run does.
void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
}

// Chooses a class through the class panel: ">" then the node and Enter.
void chooseClass(TF_PartBasic &d, const QString &name)
{
    d.AdvEditBtn1->setFocus();
    QTest::keyClick(d.AdvEditBtn1, Qt::Key_Down);
    EXPECT_FALSE(d.ClassPanel->isHidden());
    for (QTreeWidgetItemIterator it(d.RzTreeView1); *it; ++it)
        if ((*it)->text(0) == name) d.RzTreeView1->setCurrentItem(*it);
    QTest::keyClick(d.RzTreeView1, Qt::Key_Return);
}

// Code, name and class as a clerk types them.
void fillBasic(TF_PartBasic &d, const QString &name)
{
    type(d.AdvEdit2, name);
    QTest::keyClick(d.AdvEdit2, Qt::Key_Return);
    chooseClass(d, QStringLiteral("碳酸饮料"));
}
}

TEST_F(GoodsEditorTest, AddByKeysAndContinueAdding)
{
    TF_PartBasic d;
    showActive(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("添加商品信息"));
    EXPECT_EQ(d.AdvEdit1->text(), QStringLiteral("00001"));
    EXPECT_FALSE(d.CheckBox4->isEnabled()); // label printing is not registered here
    fillBasic(d, QStringLiteral("可口可乐"));
    EXPECT_EQ(d.AdvEdit21->text(), QStringLiteral("KKKL"));
    EXPECT_EQ(d.AdvEditBtn1->text(), QStringLiteral("碳酸饮料"));
    EXPECT_EQ(d.CheckBox1->text(), QStringLiteral("\"碳酸饮料\"类商品都按该提成模式"));
    d.AdvComboBox1->setEditText(QStringLiteral("瓶"));
    type(d.AdvEdit22, QStringLiteral("6901"));
    QTest::keyClick(d.AdvEdit22, Qt::Key_Return);
    EXPECT_TRUE(d.AdvComboBox6->hasFocus());
    d.AdvComboBox8->setCurrentIndex(2);
    EXPECT_TRUE(d.AdvEdit24->isEnabled());
    EXPECT_EQ(d.LifeUnitLabel->text(), QStringLiteral("月"));
    d.AdvEdit24->setValue(6);
    type(d.AdvEdit10, QStringLiteral("3.5"));
    EXPECT_EQ(d.AdvEdit12->text(), QStringLiteral("3.5")); // the member price follows the retail price
    d.AdvComboBox7->setEditText(QStringLiteral("A1"));
    d.Memo1->setPlainText(QStringLiteral(" 690123 \n\n690124"));
    d.CheckBox3->setChecked(true);
    QTest::keyClick(&d, Qt::Key_F5);

    EXPECT_EQ(text("select P_ID||'|'||P_Name||'|'||P_NameShort||'|'||P_Specifications||'|'||P_Tm||'|'||P_Useful_Life"
                   "||'|'||P_Useful_Life_bz||'|'||P_RetailPrice||'|'||P_Member_Price||'|'||hjwz from PartBasic"),
              QStringLiteral("00001|可口可乐|KKKL|00000003|6901|180|6月|3.5000|3.5000|A1"));
    EXPECT_EQ(text("select string_agg(P_TM, ',' order by id) from SP_TM"), QStringLiteral("690123,690124"));
    EXPECT_EQ(count("select count(*) from P_Unit where P_Unit='瓶'"), 1); // already listed
    // continue adding: what stays and what is cleared
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.AdvEdit1->text(), QStringLiteral("00002"));
    EXPECT_TRUE(d.AdvEdit1->hasFocus());
    EXPECT_TRUE(d.AdvEdit2->text().isEmpty());
    EXPECT_TRUE(d.AdvEdit22->text().isEmpty());
    EXPECT_EQ(d.AdvEdit10->value(), Currency());
    EXPECT_EQ(d.AdvComboBox8->currentIndex(), 0);
    EXPECT_FALSE(d.AdvEdit24->isEnabled());
    EXPECT_EQ(d.AdvEditBtn1->text(), QStringLiteral("碳酸饮料"));
    EXPECT_EQ(d.ClassChildNum, QStringLiteral("00000003"));
    EXPECT_EQ(d.AdvComboBox1->currentText(), QStringLiteral("瓶"));
    EXPECT_EQ(d.AdvComboBox7->currentText(), QStringLiteral("A1"));
    // the short code is the saved item's: it goes with the name
    EXPECT_TRUE(d.AdvEdit21->text().isEmpty());
    EXPECT_FALSE(d.Memo1->toPlainText().isEmpty());

    // the second item without continuing closes the dialog
    type(d.AdvEdit2, QStringLiteral("雪碧"));
    d.CheckBox3->setChecked(false);
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(count("select count(*) from PartBasic"), 2);
}

// Items added in a row: each one's short code is made from its own name, however the
// name was finished (Enter, F5 straight from the name, a short code typed over), never
// the item saved before it.
TEST_F(GoodsEditorTest, ContinueAddingGivesEachItemTheShortCodeOfItsName)
{
    TF_PartBasic d;
    showActive(d);
    d.CheckBox3->setChecked(true);
    chooseClass(d, QStringLiteral("碳酸饮料"));
    const struct {
        const char *name;
        bool enter;            // Enter in the name, else F5 straight from it
        const char *typedCode; // typed over the short code after the name was left
        const char *saved;
    } items[] = {
        {"可口可乐", true, nullptr, "KKKL"},
        {"雪碧", false, nullptr, "XB"},
        {"芬达", true, "FD1", "FD1"},
        {"美年达", false, nullptr, "MND"},
    };
    for (const auto &it : items) {
        const QString code = d.AdvEdit1->text();
        type(d.AdvEdit2, QString::fromUtf8(it.name));
        if (it.enter) QTest::keyClick(d.AdvEdit2, Qt::Key_Return);
        if (it.typedCode) {
            type(d.AdvEdit21, QString::fromLatin1(it.typedCode));
            // back to the name without changing it: the typed short code stands
            d.AdvEdit2->setFocus();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        EXPECT_EQ(text(QStringLiteral("select P_Name||'|'||P_NameShort from PartBasic where P_ID='%1'").arg(code)).toStdString(),
                  std::string(it.name) + '|' + it.saved);
        EXPECT_TRUE(d.AdvEdit21->text().isEmpty()) << it.name;
    }
}

TEST_F(GoodsEditorTest, RefusalsWriteNothing)
{
    struct Case { const char *message; std::function<void(TF_PartBasic &)> setup; };
    const Case cases[] = {
        {"商品编码不能为空，请重新输入！", [](TF_PartBasic &d) { d.AdvEdit1->clear(); }},
        {"商品名称不能为空，请重新输入！", [](TF_PartBasic &d) { d.AdvEdit2->setText(QStringLiteral("  ")); }},
        {"商品类别不能为空，请重新输入！", [](TF_PartBasic &d) { d.ClassChildNum.clear(); }},
        {"辅助单位的单位关系不能为0！", [](TF_PartBasic &d) { d.AdvComboBox5->setEditText(QStringLiteral("箱")); d.AdvEdit23->setValue(0); }},
        {"保质期不能为0！", [](TF_PartBasic &d) { d.AdvComboBox8->setCurrentIndex(1); }},
        {"期初库存不能小于0！", [](TF_PartBasic &d) { d.AdvEdit19->setText(QStringLiteral("-1")); }},
        {"请选择期初建账的商品存放的仓库！", [](TF_PartBasic &d) { d.AdvEdit19->setText(QStringLiteral("2")); d.AdvComboBox2->clear(); }},
        {"计划进价1不能小于0！", [](TF_PartBasic &d) { d.AdvEdit4->setText(QStringLiteral("-2.5")); }},
        {"辅助单位的零售单价不能小于0！", [](TF_PartBasic &d) { d.AdvEdit27->setText(QStringLiteral("-1")); }},
    };
    for (const Case &c : cases) {
        TF_PartBasic d;
        showActive(d);
        fillBasic(d, QStringLiteral("可乐"));
        c.setup(d);
        EXPECT_FALSE(d.Button1Click()) << c.message;
        EXPECT_TRUE(wasShown(QString::fromUtf8(c.message))) << c.message;
    }
    EXPECT_EQ(count("select count(*) from PartBasic"), 0);
    EXPECT_EQ(count("select count(*) from Stock"), 0);
}

// Number fields by keys: a letter is refused with a notice, not dropped without a word;
// after a refusal the field's value is selected, so what is typed replaces it.
TEST_F(GoodsEditorTest, NumberFieldsSayWhatTheyRefuseAndARefusedValueIsReplacedByTyping)
{
    TF_PartBasic d;
    showActive(d);
    fillBasic(d, QStringLiteral("可乐"));
    d.PageControl1->setCurrentIndex(0);
    d.AdvEdit10->setFocus();
    d.AdvEdit10->clear();
    QTest::keyClicks(d.AdvEdit10, QStringLiteral("1e12"));
    EXPECT_EQ(d.AdvEdit10->text(), QStringLiteral("112"));
    EXPECT_TRUE(RefusedKeys::lastNotice().contains(QStringLiteral("只能输入数字"))) << RefusedKeys::lastNotice().toStdString();
    EXPECT_TRUE(RefusedKeys::lastNotice().contains(QStringLiteral("“e”")));
    QTest::keyClicks(d.AdvEdit10, QStringLiteral(".123"));
    EXPECT_EQ(d.AdvEdit10->text(), QStringLiteral("112.12"));
    EXPECT_TRUE(RefusedKeys::lastNotice().contains(QStringLiteral("位数")));

    d.AdvComboBox5->setEditText(QStringLiteral("箱"));
    d.AdvEdit23->setValue(0);
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("辅助单位的单位关系不能为0！")));
    ASSERT_TRUE(d.AdvEdit23->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    EXPECT_EQ(d.AdvEdit23->text(), QStringLiteral("12"));
    EXPECT_EQ(count("select count(*) from PartBasic"), 0);
}

TEST_F(GoodsEditorTest, DuplicateBarcodeAsksAndExistingCodeIsRefused)
{
    exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Tm) values('00009','旧','690')"));
    TF_PartBasic d;
    showActive(d);
    d.AdvEdit1->setText(QStringLiteral("00010"));
    fillBasic(d, QStringLiteral("新"));
    d.AdvEdit22->setText(QStringLiteral("690"));
    answerNextQuestion(Msg::No, QStringLiteral("条码重复，是否继续保存?"));
    EXPECT_FALSE(d.Button1Click());
    EXPECT_TRUE(d.AdvEdit22->hasFocus());
    EXPECT_EQ(count("select count(*) from PartBasic"), 1);

    d.AdvEdit1->setText(QStringLiteral(" 00009"));
    d.AdvEdit22->setText(QStringLiteral("691"));
    d.AdvComboBox4->setEditText(QStringLiteral("330ml"));
    EXPECT_FALSE(d.Button1Click());
    EXPECT_TRUE(wasShown(QStringLiteral("该商品编码已经存在，请重新输入！")));
    EXPECT_TRUE(d.AdvEdit1->hasFocus());
    // the lookup lists keep the texts added before the save failed
    EXPECT_EQ(count("select count(*) from P_Type where P_Type='330ml'"), 1);

    d.AdvEdit1->setText(QStringLiteral("00010"));
    d.AdvEdit22->setText(QStringLiteral("690"));
    d.CheckBox3->setChecked(false);
    answerNextQuestion(Msg::Yes, QStringLiteral("条码重复"));
    EXPECT_TRUE(d.Button1Click());
    EXPECT_EQ(count("select count(*) from PartBasic where P_Tm='690'"), 2);
}

TEST_F(GoodsEditorTest, OpeningStockWithExpiryPrompt)
{
    TF_PartBasic d;
    showActive(d);
    fillBasic(d, QStringLiteral("牛奶"));
    d.AdvComboBox8->setCurrentIndex(1);
    d.AdvEdit24->setValue(7);
    d.AdvEdit19->setText(QStringLiteral("0.5"));
    d.AdvEdit20->setText(QStringLiteral("4"));
    d.CheckBox3->setChecked(false);
    // leaving the prompt without OK writes nothing
    answerNextDialogOf<TF_Yxq>([](TF_Yxq *) { return QDialog::Rejected; });
    EXPECT_FALSE(d.Button1Click());
    EXPECT_EQ(count("select count(*) from PartBasic"), 0);

    answerNextDialogOf<TF_Yxq>([](TF_Yxq *y) {
        EXPECT_EQ(y->windowTitle(), QStringLiteral("商品保质期"));
        EXPECT_EQ(y->Label6->text(), QStringLiteral("7天"));
        y->DateTimePicker1->setDate(QDate(2024, 2, 28));
        EXPECT_EQ(y->Label11->text(), QStringLiteral("2024-03-06"));
        y->show();
        QTest::keyClick(y->DateTimePicker1, Qt::Key_Return);
        return y->result();
    });
    EXPECT_TRUE(d.Button1Click());
    EXPECT_EQ(text("select W_Name||'|'||Part_SL||'|'||Part_CB from Stock"), QStringLiteral("主仓|0.5000|4.0000"));
    EXPECT_EQ(text("select Useful_Life||'|'||t_sl from StockChange"), QStringLiteral("2024-03-06|0.5000"));
}

TEST_F(GoodsEditorTest, NonStockGoodsWriteNoOpeningStock)
{
    TF_PartBasic d;
    showActive(d);
    fillBasic(d, QStringLiteral("维修服务"));
    d.RadioButton6->setChecked(true);
    EXPECT_FALSE(d.GroupBox3->isEnabled());
    d.AdvEdit19->setText(QStringLiteral("10"));
    d.CheckBox3->setChecked(false);
    EXPECT_TRUE(d.Button1Click());
    EXPECT_EQ(count("select count(*) from Stock"), 0);
    EXPECT_EQ(count("select Kc_SP from PartBasic"), 1);
}

TEST_F(GoodsEditorTest, EditShowsTheStoredItemAndKeepsItsCode)
{
    exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Specifications,P_Tm,P_Useful_Life,P_Useful_Life_zt,P_Costing,"
                        "P_RetailPrice,P_Member_Price,tc,Tc_Money,Kc_SP,P_StopUse,Unit_Connec) "
                        "values('00001','可乐','00000003','690',730,3,'先进先出法',3,2.5,2,5,0,0,1)"));
    exec(QStringLiteral("insert into SP_TM(P_id,P_TM) values('00001','A1'),('00001','A2')"));
    exec(QStringLiteral("insert into StockChange(Zt,P_ID,Sl) values(2,'00001',1)"));
    TF_PartBasic d;
    d.AdvEditBtn1->setText(QStringLiteral("碳酸饮料"));
    d.loadForEdit(QStringLiteral("00001"));
    showActive(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("修改商品信息"));
    EXPECT_TRUE(d.AdvEdit1->isReadOnly());
    EXPECT_FALSE(d.GroupBox3->isVisible());
    EXPECT_FALSE(d.CheckBox3->isVisible());
    EXPECT_FALSE(d.AdvComboBox6->isEnabled()); // the item has movements
    EXPECT_EQ(d.AdvComboBox6->currentIndex(), 1);
    EXPECT_EQ(d.AdvComboBox8->currentIndex(), 3);
    EXPECT_EQ(d.AdvEdit24->value(), 2);
    EXPECT_EQ(d.AdvEdit12->value(), Currency::fromString(u"2.5"));
    EXPECT_TRUE(d.RadioTc[2]->isChecked());
    EXPECT_EQ(d.AdvEdit15->value(), Currency(5));
    EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("A1\nA2"));
    // its own barcode is no duplicate; the save closes the dialog
    type(d.AdvEdit2, QStringLiteral("可乐(大)"));
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(text("select P_Name||'|'||P_Useful_Life||'|'||P_Costing from PartBasic"), QStringLiteral("可乐(大)|730|先进先出法"));
}

// Prices and commissions take the system's money decimals, and a field that is not
// edited keeps its stored value exactly whatever the field shows.
TEST_F(GoodsEditorTest, SavingAChangedRemarkKeepsStoredPrices)
{
    struct Case { int htxsw; const char *retailShown; const char *typed; const char *typedStored; };
    const Case cases[] = {
        {4, "12.0890", "1.2345", "1.2345"},
        {2, "12.09", "1.2345", "1.2300"}, // typing stops at two decimals
        {0, "12", "7.5", "75.0000"},      // no point at all
    };
    const int saved = Globals::SysHtxsw;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.htxsw);
        Globals::SysHtxsw = c.htxsw;
        exec(QStringLiteral("delete from PartBasic"));
        exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Specifications,P_Costing,P_RetailPrice,P_TradePrice1,"
                            "P_TradePrice2,P_A_RetailPrice,P_Member_Price,tc,Tc_Money,Kc_SP,P_StopUse,Unit_Connec,P_BZ) "
                            "values('00001','可乐','00000003','加权平均法',12.089,0.125,0,3.3333,11.0001,1,1.375,0,0,1,'')"));
        TF_PartBasic d;
        d.AdvEditBtn1->setText(QStringLiteral("碳酸饮料"));
        d.loadForEdit(QStringLiteral("00001"));
        showActive(d);
        EXPECT_EQ(d.AdvEdit10->text(), QString::fromLatin1(c.retailShown));
        type(d.AdvEdit25, QStringLiteral("new"));
        type(d.AdvEdit8, QString::fromLatin1(c.typed)); // 批发价格2
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(text("select P_RetailPrice||'|'||P_TradePrice1||'|'||P_A_RetailPrice||'|'||P_Member_Price||'|'||Tc_Money"
                       "||'|'||P_TradePrice2||'|'||P_BZ from PartBasic"),
                  QStringLiteral("12.0890|0.1250|3.3333|11.0001|1.3750|%1|new").arg(QString::fromLatin1(c.typedStored)));
    }
    Globals::SysHtxsw = saved;
}

TEST_F(GoodsEditorTest, ClassCommissionAndClassPanel)
{
    exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Specifications,tc,Tc_Money) values('00008','雪碧','00000003',0,0)"));
    TF_PartBasic d;
    showActive(d);
    fillBasic(d, QStringLiteral("芬达"));
    // the root is never taken
    chooseClass(d, QStringLiteral("所有类型"));
    EXPECT_EQ(d.ClassChildNum, QStringLiteral("00000003"));
    d.ClassPanel->hide();
    d.RadioTc[2]->setChecked(true);
    EXPECT_TRUE(d.AdvEdit15->isEnabled());
    EXPECT_FALSE(d.AdvEdit14->isEnabled());
    d.AdvEdit15->setText(QStringLiteral("5"));
    d.CheckBox1->setChecked(true);
    d.CheckBox3->setChecked(false);
    EXPECT_TRUE(d.Button1Click());
    EXPECT_EQ(text("select string_agg(P_ID||':'||tc||':'||Tc_Money, ',' order by P_ID) from PartBasic"),
              QStringLiteral("00008:2:5.0000,00009:2:5.0000"));
}

TEST_F(GoodsEditorTest, ClassOperations)
{
    exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Specifications) values('00008','雪碧','00000003')"));
    TF_PartBasic d;
    showActive(d);
    GoodsClassTree *t = d.classTree();
    auto select = [&](const QString &name) {
        for (QTreeWidgetItemIterator it(d.RzTreeView1); *it; ++it)
            if ((*it)->text(0) == name) d.RzTreeView1->setCurrentItem(*it);
    };
    struct Case { QString node; QString message; };
    const Case refusals[] = {{QStringLiteral("饮料"), QStringLiteral("该类型下有子类型不能删除!")},
                             {QStringLiteral("碳酸饮料"), QStringLiteral("该类型下有商品，不能删除！")}};
    for (const Case &c : refusals) {
        select(c.node);
        answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该类型?"));
        t->Delete();
        EXPECT_TRUE(wasShown(c.message)) << c.node.toStdString();
    }
    EXPECT_EQ(count("select count(*) from Part_Class"), 3);
    // the root keeps its name
    select(QStringLiteral("所有类型"));
    d.RzTreeView1->currentItem()->setText(0, QStringLiteral("全部"));
    EXPECT_EQ(d.RzTreeView1->currentItem()->text(0), QStringLiteral("所有类型"));
    // a child class is added, renamed in place and deleted
    select(QStringLiteral("饮料"));
    t->AddChild();
    EXPECT_EQ(count("select count(*) from Part_Class"), 4);
    d.RzTreeView1->currentItem()->setText(0, QStringLiteral("果汁"));
    EXPECT_EQ(count("select count(*) from Part_Class where NoteName='果汁'"), 1);
    answerNextQuestion(Msg::Yes);
    t->Delete();
    EXPECT_EQ(count("select count(*) from Part_Class"), 3);
}

TEST_F(GoodsEditorTest, LookupRenameChangesBothUnitLists)
{
    TF_PartBasic d;
    showActive(d);
    d.AdvComboBox1->setEditText(QStringLiteral("瓶"));
    answerNextDialogOf<TF_Unit>([&d](TF_Unit *u) {
        EXPECT_EQ(u->page(), 0);
        EXPECT_EQ(u->grid(0)->count(), 2);
        u->grid(0)->setCurrentRow(0);
        u->BtnEdit->click();
        u->Edit1->setText(QStringLiteral("支"));
        u->Save();
        // spaces only are refused
        u->BtnAdd->click();
        u->Edit1->setText(QStringLiteral("  "));
        u->Save();
        EXPECT_TRUE(wasShown(QStringLiteral("请输入要保存的内容！")));
        u->Edit1->setText(QStringLiteral(" 盒"));
        u->Save();
        return QDialog::Rejected;
    });
    d.UnitButton->click();
    EXPECT_EQ(d.AdvComboBox1->findText(QStringLiteral("瓶")), -1);
    EXPECT_GE(d.AdvComboBox1->findText(QStringLiteral("支")), 0);
    EXPECT_GE(d.AdvComboBox5->findText(QStringLiteral("支")), 0);
    EXPECT_EQ(d.AdvComboBox1->currentText(), QStringLiteral(" 盒"));
    EXPECT_GE(d.AdvComboBox5->findText(QStringLiteral(" 盒")), 0);
    EXPECT_EQ(text("select string_agg(P_Unit, ',' order by P_Unit) from P_Unit"), QStringLiteral(" 盒,支,箱"));
}

TEST_F(GoodsEditorTest, PickerOpensTheEditorForANewItem)
{
    EXPECT_TRUE(FunctionRegistry::has(QStringLiteral("TF_PartBasic")));
    answerNextDialogOf<TF_PartBasic>([](TF_PartBasic *d) {
        EXPECT_EQ(d->Tag, 1);
        EXPECT_FALSE(d->CheckBox3->isVisible());
        fillBasic(*d, QStringLiteral("可乐"));
        d->Button1Click();
        return d->result();
    });
    QString code;
    EXPECT_TRUE(TF_PartBasic::addGoods(nullptr, &code));
    EXPECT_EQ(code, QStringLiteral("00001"));
}

namespace {
// The label count prompt as the label forms register it: the count in "count".
class CountPrompt : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int count MEMBER m_count)
public:
    explicit CountPrompt(QWidget *parent = nullptr) : QDialog(parent) {}
    int m_count = 0;
};
}

TEST_F(GoodsEditorTest, LabelsAfterSaveFollowTheLabelMode)
{
    FunctionRegistry::add(QStringLiteral("TF_TM_Yn"), [](QWidget *p) -> QWidget * { return new CountPrompt(p); });
    struct Case { int mode; QString barcode; QString printed; };
    const Case cases[] = {{0, "", ""}, {2, "", "00001"}, {0, "690", "690"}};
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from PartBasic"));
        for (auto &r : DmServices::LabelRecords()) r.fill(QString());
        Globals::SysTm_lx = c.mode;
        TF_PartBasic d;
        showActive(d);
        ASSERT_TRUE(d.CheckBox4->isEnabled());
        fillBasic(d, QStringLiteral("可乐"));
        d.AdvEdit22->setText(c.barcode);
        d.CheckBox3->setChecked(false);
        d.CheckBox4->setChecked(true);
        TestSupport::answerNextDialog([](QDialog *p) {
            p->setProperty("count", 2);
            return QDialog::Accepted;
        });
        EXPECT_TRUE(d.Button1Click());
        EXPECT_EQ(DmServices::LabelRecords()[1][2], c.printed) << c.mode;
        EXPECT_EQ(DmServices::LabelRecords()[2][2], c.printed) << c.mode;
        EXPECT_TRUE(DmServices::LabelRecords()[3][2].isEmpty());
    }
    Globals::SysTm_lx = 0;
    FunctionRegistry::remove(QStringLiteral("TF_TM_Yn"));
}

#include "test_goods_editor.moc"

TEST_F(GoodsEditorTest, TabReachesTheButtonBesideEachField)
{
    TF_PartBasic d;
    showActive(d);
    const std::pair<QWidget *, QWidget *> hops[] = {{d.AdvComboBox4, d.TypeButton}, {d.AdvEditBtn1, d.ClassButton},
                                                    {d.AdvComboBox3, d.BrandButton}, {d.AdvComboBox1, d.UnitButton},
                                                    {d.AdvEdit22, d.LibraryButton}, {d.AdvComboBox7, d.ShelfButton}};
    for (auto [field, button] : hops) {
        field->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), button) << field->objectName().toStdString();
    }
    // Space on ">" opens the class panel; Enter in the class box still passes it by
    d.ClassButton->setFocus();
    QTest::keyClick(d.ClassButton, Qt::Key_Space);
    EXPECT_FALSE(d.ClassPanel->isHidden());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.ClassPanel->isHidden());
    d.AdvEditBtn1->setFocus();
    QTest::keyClick(d.AdvEditBtn1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(d.AdvEdit21));
}
