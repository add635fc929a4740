// The goods list driven by keys and menu items, then checked in the database.
#include "backoffice/masterdata/p_part.h"
#include "backoffice/masterdata/p_partbasic.h"
#include "backoffice/masterdata/p_setprice.h"
#include "core/base/globals.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/p_popedom.h"
#include "core/reportui/reportpreview.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

namespace {
class GoodsListTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        exec(QStringLiteral("insert into Part_Class(Father_Num,Child_Num,NoteName,Folder,FileType) values"
                            "('00000001','00000002','饮料',0,0),('00000002','00000003','碳酸饮料',0,0),"
                            "('00000001','00000004','文具',0,0)"));
        exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_NameShort,P_Specifications,P_Tm,P_StopUse,Kc_SP,P_RetailPrice,P_PurchasePrice1) values"
                            "('00001','可乐','KL','00000003','690',0,0,3,10),('00002','果汁','GZ','00000002','',0,1,4,10),"
                            "('00003','铅笔','QB','00000004','',0,0,1,10),('00004','旧可乐','JKL','00000003','',1,0,2,10)"));
    }
};

QStringList listed(TF_Part &f)
{
    QStringList out;
    for (int r = 0; r < f.grid()->rowCount(); ++r)
        out << f.grid()->model()->value(f.grid()->sourceRow(r), QStringLiteral("P_ID")).toString();
    return out;
}
void search(TF_Part &f, const QString &text)
{
    f.searchBox()->setText(text);
    QTest::keyClick(f.searchBox(), Qt::Key_Return);
}
QTreeWidgetItem *node(TF_Part &f, const QString &name)
{
    for (QTreeWidgetItemIterator it(f.RzTreeView1); *it; ++it)
        if ((*it)->text(0) == name) return *it;
    return nullptr;
}
}

TEST_F(GoodsListTest, SearchAndClassChoice)
{
    TF_Part f;
    f.show();
    EXPECT_TRUE(listed(f).isEmpty()); // the list starts empty
    struct Case { QString text; bool stopped; QStringList codes; };
    const Case cases[] = {
        {"", false, {"00001", "00002", "00003"}},
        {"可乐", false, {"00001"}},
        {"可乐", true, {"00001", "00004"}},
        {"kl", false, {"00001"}},
        {"69", false, {"00001"}},
        {"%", false, {}},
    };
    for (const Case &c : cases) {
        f.showDisabledBox()->setChecked(c.stopped);
        search(f, c.text);
        EXPECT_EQ(listed(f), c.codes) << c.text.toStdString() << c.stopped;
    }
    f.showDisabledBox()->setChecked(false);
    f.classChosen(node(f, QStringLiteral("饮料")));
    EXPECT_EQ(listed(f), (QStringList{"00001", "00002"}));
    f.searchBox()->setText(QStringLiteral("铅笔"));
    f.classChosen(node(f, QStringLiteral("所有类型")));
    EXPECT_TRUE(f.searchBox()->text().isEmpty());
    EXPECT_EQ(listed(f), (QStringList{"00001", "00002", "00003"}));
}

TEST_F(GoodsListTest, AddEditByKeysPositionOnTheItem)
{
    TF_Part f;
    f.show();
    search(f, QString());
    answerNextDialogOf<TF_PartBasic>([](TF_PartBasic *d) {
        EXPECT_EQ(d->Tag, 0);
        d->AdvEdit1->setText(QStringLiteral("00005"));
        d->AdvEdit2->setText(QStringLiteral("橡皮"));
        d->ClassChildNum = QStringLiteral("00000004");
        d->CheckBox3->setChecked(false);
        d->Button1Click();
        return d->result();
    });
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(f.currentCode(), QStringLiteral("00005"));
    answerNextDialogOf<TF_PartBasic>([](TF_PartBasic *d) {
        EXPECT_TRUE(d->isEditing());
        EXPECT_EQ(d->AdvEdit2->text(), QStringLiteral("橡皮"));
        EXPECT_EQ(d->AdvEditBtn1->text(), QStringLiteral("文具"));
        d->AdvEdit2->setText(QStringLiteral("橡皮擦"));
        d->Button1Click();
        return d->result();
    });
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(f.currentCode(), QStringLiteral("00005"));
    EXPECT_EQ(value(QStringLiteral("select P_Name from PartBasic where P_ID='00005'")).toString(), QStringLiteral("橡皮擦"));
}

TEST_F(GoodsListTest, DeleteForceDeleteAndStop)
{
    exec(QStringLiteral("insert into StockChange(Zt,P_ID,Sl) values(4,'00001',1),(1,'00003',5)"));
    TF_Part f;
    f.show();
    search(f, QStringLiteral("可乐"));
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("该商品已经发生过业务，不能删除！")));
    answerNextQuestion(Msg::Yes, QStringLiteral("强制删除商品信息"));
    f.NForceDelete->trigger();
    EXPECT_EQ(count("select count(*) from PartBasic where P_ID='00001'"), 0);
    EXPECT_EQ(count("select count(*) from StockChange where P_ID='00001'"), 0);
    EXPECT_EQ(count("select count(*) from UseLog where Content='强制删除商品：[00001]'"), 1);

    search(f, QStringLiteral("铅笔"));
    answerNextQuestion(Msg::No, QStringLiteral("是否要删除该商品信息?"));
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(count("select count(*) from PartBasic where P_ID='00003'"), 1);
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该商品信息?"));
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(count("select count(*) from PartBasic where P_ID='00003'"), 0);
    EXPECT_EQ(count("select count(*) from StockChange where P_ID='00003'"), 0);

    // stopping an item while stopped goods are hidden takes it off the list
    search(f, QStringLiteral("果汁"));
    EXPECT_FALSE(f.NStop->isChecked());
    f.NStop->trigger();
    EXPECT_TRUE(listed(f).isEmpty());
    EXPECT_EQ(count("select P_StopUse from PartBasic where P_ID='00002'"), 1);
    f.showDisabledBox()->setChecked(true);
    search(f, QStringLiteral("果汁"));
    EXPECT_TRUE(f.NStop->isChecked());
}

TEST_F(GoodsListTest, EmptyListAndMissingRights)
{
    TF_Part f;
    f.show();
    // with an empty list nothing acts and nothing asks
    for (int key : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7}) QTest::keyClick(&f, key);
    f.NStop->trigger();
    f.NForceDelete->trigger();
    EXPECT_FALSE(f.NStop->isChecked());
    EXPECT_TRUE(TestSupport::shownMessages().isEmpty());

    // an operator without the right to delete gets the no-right box, as one without
    // the designer's right does for the price-tag design
    Globals::CurrentUserName = QStringLiteral("张三");
    Globals::UserRights[1] = QStringLiteral("1110000000000000000000");
    search(f, QString());
    answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return QDialog::Accepted; });
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(count("select count(*) from PartBasic"), 4);
    answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return QDialog::Accepted; });
    f.NDesign->trigger();
    Globals::UserRights[1].clear();
}

TEST_F(GoodsListTest, BatchPriceOnTheListedGoods)
{
    TF_Part f;
    f.show();
    f.classChosen(node(f, QStringLiteral("饮料")));
    answerNextDialogOf<TF_SetPrice>([](TF_SetPrice *d) {
        EXPECT_EQ(d->Codes.size(), 2);
        d->Source[0]->setCurrentIndex(1);
        d->Percent[0]->setValue(110);
        d->Source[6]->setCurrentIndex(1);
        d->Percent[6]->setValue(150);
        answerNextQuestion(Msg::Yes, QStringLiteral("您确定要对当前选中的2个商品进行调价吗？"));
        d->Button1Click();
        return d->result();
    });
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_EQ(value(QStringLiteral("select string_agg(P_ID||':'||P_PurchasePrice1||':'||P_RetailPrice, ',' order by P_ID) from PartBasic")).toString(),
              QStringLiteral("00001:11.0000:16.5000,00002:11.0000:16.5000,00003:10.0000:1.0000,00004:10.0000:2.0000"));
    EXPECT_TRUE(FunctionRegistry::has(QStringLiteral("TF_Part")));
}

TEST_F(GoodsListTest, LongListReadsPageByPage)
{
    exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Specifications,P_StopUse,Kc_SP) "
                        "select 'B'||lpad(n::text,5,'0'),'批量'||n,'00000004',0,0 from generate_series(1,450) n"));
    TF_Part f;
    f.show();
    search(f, QString());
    TKvGridModel *m = f.grid()->model();
    EXPECT_EQ(m->rowCount(), TKvGridModel::DefaultPageSize); // one page, not the whole list
    EXPECT_TRUE(m->canFetchMore());
    // a new item beyond the first page is shown current, reading on as needed
    answerNextDialogOf<TF_PartBasic>([](TF_PartBasic *d) {
        d->AdvEdit1->setText(QStringLiteral("Z0001"));
        d->AdvEdit2->setText(QStringLiteral("最后"));
        d->ClassChildNum = QStringLiteral("00000004");
        d->CheckBox3->setChecked(false);
        d->Button1Click();
        return d->result();
    });
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(f.currentCode(), QStringLiteral("Z0001"));
}

TEST_F(GoodsListTest, PriceTagsOfTheCurrentAndOfAllItems)
{
    TF_Part f;
    f.show();
    search(f, QString());
    answerNextDialogOf<TF_ReportPreview>([](TF_ReportPreview *p) {
        EXPECT_EQ(p->document().pages.size(), 1);
        return QDialog::Accepted;
    });
    f.NTagOne->trigger();
    answerNextDialogOf<TF_ReportPreview>([](TF_ReportPreview *p) {
        EXPECT_EQ(p->document().pages.size(), 3); // one tag per listed item
        return QDialog::Accepted;
    });
    f.NTagAll->trigger();
}

TEST_F(GoodsListTest, ItemsSavedWhileAddingOnShowInTheEmptyList)
{
    // docked in its tab as the main window opens it; the list starts empty
    QTabWidget pages;
    pages.addTab(new QWidget, QStringLiteral("首页"));
    FormHost host(&pages);
    pages.show();
    auto *f = qobject_cast<TF_Part *>(host.OpenInTab(QStringLiteral("F_Part"), [] { return new TF_Part; }));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->grid()->rowCount(), 0);
    answerNextDialogOf<TF_PartBasic>([](TF_PartBasic *d) {
        d->show();
        QApplication::setActiveWindow(d);
        d->CheckBox3->setChecked(true);
        d->AdvEdit1->setText(QStringLiteral("00005"));
        d->AdvEdit2->setText(QStringLiteral("橡皮"));
        d->ClassChildNum = QStringLiteral("00000004");
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_FALSE(d->result() == QDialog::Accepted); // still adding
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    f->FormKeyDown(&f3);
    EXPECT_GT(f->grid()->rowCount(), 0);
    EXPECT_EQ(f->currentCode(), QStringLiteral("00005"));
}
