// The goods pickers driven by keys: the search box's none/one/many rule, picking
// through the line dialog, saving per side, exiting with staged goods, the shelf-life
// step of the purchase side and the auxiliary unit's barcode; the class panel, the
// staged cells with the price ellipsis, the column chooser and the saved layouts.
#include "backoffice/documents/p_selectprice.h"
#include "backoffice/documents/p_selectsp.h"
#include "backoffice/documents/p_selectsp1.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/documents/p_sl.h"
#include "backoffice/masterdata/p_yxq.h"
#include "core/base/globals.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_settitle.h"
#include "tests/support/pickerfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
const QString kDoc = QStringLiteral("XS20250301-01-0001");

class PickersUiTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', '00000002', '饮料')"));
        goods(QStringLiteral("00001"), QStringLiteral("可乐"), QStringLiteral("00000002"), QStringLiteral("690001"));
        goods(QStringLiteral("00002"), QStringLiteral("雪碧"));
        goods(QStringLiteral("00003"), QStringLiteral("雪花啤酒"));
        exec(QStringLiteral("update PartBasic set P_Tm1 = '169' || P_ID, Unit_Connec_BZ = '1箱=12个', P_A_TradePrice = 96,"
                            " P_TradePrice1 = 9, Lately_PurchasePrice = 6"));
        for (const char *g : {"00001", "00002", "00003"}) stock(QStringLiteral("主仓"), QString::fromLatin1(g), QStringLiteral("5"));
    }
    static void search(TF_SelectSPBase &p, const QString &text)
    {
        p.AdvEdit1->setFocus();
        p.AdvEdit1->setText(text);
        QTest::keyClick(p.AdvEdit1, Qt::Key_Return);
    }
    // answers the line dialog: checks what it proposes, types the quantity, saves
    static void answerLine(const QString &price, const QString &label, const QString &qty, bool auxUnit = false)
    {
        TestSupport::answerNextDialogOf<TF_sl>([=](TF_sl *d) {
            EXPECT_EQ(d->AdvEdit2->text(), price);
            EXPECT_EQ(d->PriceLabel->text(), label);
            if (auxUnit) {
                d->ColumnComboBox1->setFocus();
                QTest::keyClick(d->ColumnComboBox1, Qt::Key_Down);
            }
            d->AdvEdit3->setText(qty);
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
    }
};
}

TEST_F(PickersUiTest, SalesPickerSearchPicksStagesAndSaves)
{
    TF_SelectSPck p;
    p.SheetId = kDoc;
    p.WareName = QStringLiteral("主仓");
    p.DiscountRate = Currency::fromString(u"0.9");
    p.show();
    p.SpeedButton6Click();
    EXPECT_EQ(p.DBGridEh1->rowCount(), 3);

    // nothing found: the text is selected for retyping, no dialog
    search(p, QStringLiteral("咖啡"));
    EXPECT_EQ(p.AdvEdit1->selectedText(), QStringLiteral("咖啡"));
    // many: the list gets the focus
    search(p, QStringLiteral("雪"));
    EXPECT_EQ(p.focusWidget(), p.DBGridEh1->view());
    // one: the line dialog opens at once with the retail price and the customer's rate
    answerLine(QStringLiteral("10.00"), QStringLiteral("销售价格："), QStringLiteral("2"));
    search(p, QStringLiteral("可乐"));
    // the auxiliary unit stages its name, its barcode and its price
    answerLine(QStringLiteral("10.00"), QStringLiteral("销售价格："), QStringLiteral("1"), true);
    search(p, QStringLiteral("00002"));
    EXPECT_EQ(p.DBGridEh3->rowCount(), 2);
    EXPECT_EQ(rows(QStringLiteral("select P_ID, sl, dj, dzl, T_P_Unit, T_P_Tm from T_Table1 where id = :v0 order by Auto_ID"), {kDoc},
                   {QStringLiteral("P_ID"), QStringLiteral("sl"), QStringLiteral("dj"), QStringLiteral("dzl"),
                    QStringLiteral("T_P_Unit"), QStringLiteral("T_P_Tm")}),
              (QList<QStringList>{{"00001", "2", "10", "0.9", "个", "690001"}, {"00002", "1", "96", "0.9", "箱", "16900002"}}));

    QTest::keyClick(&p, Qt::Key_F5);
    EXPECT_EQ(p.result(), QDialog::Accepted);
    EXPECT_EQ(rows(QStringLiteral("select P_ID, SL, dzl, Replace_ZT from T_Table where id = :v0 order by Auto_ID"), {kDoc},
                   {QStringLiteral("P_ID"), QStringLiteral("SL"), QStringLiteral("dzl"), QStringLiteral("Replace_ZT")}),
              (QList<QStringList>{{"00001", "2", "0.9", "1"}, {"00002", "1", "0.9", "1"}}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table1")), QStringLiteral("0"));
}

TEST_F(PickersUiTest, ExitAsksAndRemovesStagedGoodsSaveRefusesNothing)
{
    TF_SelectSPck p;
    p.SheetId = kDoc;
    p.WareName = QStringLiteral("主仓");
    p.show();
    QTest::keyClick(&p, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("还没有选择商品，请先选择商品再保存！")));
    EXPECT_TRUE(p.isVisible());

    answerLine(QStringLiteral("10.00"), QStringLiteral("销售价格："), QStringLiteral("1"));
    search(p, QStringLiteral("可乐"));
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("已经选择了商品，是否要退出?"));
    QTest::keyClick(&p, Qt::Key_Escape);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table1")), QStringLiteral("1"));
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("已经选择了商品，是否要退出?"));
    QTest::mouseClick(p.SpeedButton3, Qt::LeftButton);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.result(), QDialog::Rejected);
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table1")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table")), QStringLiteral("0"));
}

TEST_F(PickersUiTest, PurchasePickerAsksShelfLifeAndReturnedLegIsNegated)
{
    exec(QStringLiteral("update PartBasic set P_Useful_Life = 30 where P_ID = '00001'"));
    {
        TF_SelectSP p;
        p.SheetId = kDoc;
        p.show();
        p.SpeedButton6Click();
        answerLine(QStringLiteral("6.00"), QStringLiteral("进价："), QStringLiteral("3"));
        TestSupport::answerNextDialogOf<TF_Yxq>([](TF_Yxq *) { return int(QDialog::Rejected); });
        search(p, QStringLiteral("可乐"));
        EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table1")), QStringLiteral("0")); // cancelled: nothing staged
        answerLine(QStringLiteral("6.00"), QStringLiteral("进价："), QStringLiteral("3"));
        TestSupport::answerNextDialogOf<TF_Yxq>([](TF_Yxq *y) { return int(QDialog::Accepted); });
        search(p, QStringLiteral("可乐"));
        EXPECT_NE(value(QStringLiteral("select Useful_Life from T_Table1")), QString());
        QTest::keyClick(&p, Qt::Key_F5);
        EXPECT_EQ(rows(QStringLiteral("select P_ID, SL, dzl from T_Table"), {}, {QStringLiteral("P_ID"), QStringLiteral("SL"), QStringLiteral("dzl")}),
                  (QList<QStringList>{{"00001", "3", "1"}}));
    }
    exec(QStringLiteral("delete from T_Table"));
    TF_SelectSPck p;
    p.SheetId = kDoc;
    p.Tag = 10; // the returned leg of an exchange: no warehouse
    p.show();
    p.SpeedButton6Click();
    EXPECT_FALSE(p.CheckBox1->isVisible()); // no warehouse: no zero-stock box
    answerLine(QStringLiteral("10.00"), QStringLiteral("退货价格："), QStringLiteral("2"));
    search(p, QStringLiteral("可乐"));
    QTest::keyClick(&p, Qt::Key_F5);
    EXPECT_EQ(value(QStringLiteral("select SL from T_Table")), QStringLiteral("-2"));
}

namespace {
QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}
QStringList codes(const TKvGrid *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << g->model()->value(g->sourceRow(r), QStringLiteral("P_ID")).toString();
    return out;
}
}

TEST_F(PickersUiTest, ClassPanelFiltersByAClassAndItsSubClasses)
{
    exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', '00000001', '所有类型')"));
    exec(QStringLiteral("update Part_Class set Father_Num = '00000001' where Child_Num = '00000002'"));
    exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('00000002', '00000003', '碳酸'),"
                        " ('00000001', '00000004', '酒类')"));
    exec(QStringLiteral("update PartBasic set P_Specifications = '00000003' where P_ID = '00002'"));
    exec(QStringLiteral("update PartBasic set P_Specifications = '00000004' where P_ID = '00003'"));
    TF_SelectSP1 p;
    p.SheetId = kDoc;
    p.WareName = QStringLiteral("主仓");
    p.show();
    p.SpeedButton6Click();
    EXPECT_EQ(p.AdvEditBtn1->text(), QStringLiteral("所有类型"));
    ASSERT_EQ(codes(p.DBGridEh1).size(), 3);

    QTest::mouseClick(p.AdvEditBtn1Button, Qt::LeftButton);
    EXPECT_TRUE(p.Panel2->isVisible());
    EXPECT_EQ(p.focusWidget(), p.RzTreeView1);
    // a class lists its goods and those of its sub-classes
    p.RzTreeView1->setCurrentItem(node(p.RzTreeView1, QStringLiteral("饮料")));
    QTest::mouseClick(p.SpeedButton4, Qt::LeftButton);
    EXPECT_FALSE(p.Panel2->isVisible());
    EXPECT_EQ(p.AdvEditBtn1->text(), QStringLiteral("饮料"));
    EXPECT_EQ(codes(p.DBGridEh1), (QStringList{QStringLiteral("00001"), QStringLiteral("00002")}));
    EXPECT_EQ(p.focusWidget(), p.AdvEdit1);
    // the search keeps the class
    search(p, QStringLiteral("啤酒"));
    EXPECT_TRUE(codes(p.DBGridEh1).isEmpty());
    p.AdvEdit1->clear();
    // "取消" only hides the panel
    QTest::mouseClick(p.AdvEditBtn1Button, Qt::LeftButton);
    p.RzTreeView1->setCurrentItem(node(p.RzTreeView1, QStringLiteral("酒类")));
    QTest::mouseClick(p.SpeedButton5, Qt::LeftButton);
    EXPECT_FALSE(p.Panel2->isVisible());
    EXPECT_EQ(p.AdvEditBtn1->text(), QStringLiteral("饮料"));
    // a double click on "所有类型" clears the filter
    QTest::mouseClick(p.AdvEditBtn1Button, Qt::LeftButton);
    emit p.RzTreeView1->itemDoubleClicked(node(p.RzTreeView1, QStringLiteral("所有类型")), 0);
    EXPECT_TRUE(p.ClassFilter.isEmpty());
    EXPECT_EQ(codes(p.DBGridEh1).size(), 3);
    QTest::keyClick(&p, Qt::Key_Escape);
}

TEST_F(PickersUiTest, StagedCellsThePriceEllipsisAndTheGuard)
{
    exec(QStringLiteral("update PartBasic set P_PurchasePrice1 = 5.1, P_PurchasePrice2 = 5.2, P_PurchasePrice3 = 5.3"));
    TF_SelectSP p;
    p.SheetId = kDoc;
    p.show();
    p.SpeedButton6Click();
    answerLine(QStringLiteral("6.00"), QStringLiteral("进价："), QStringLiteral("3"));
    search(p, QStringLiteral("可乐"));
    ASSERT_EQ(p.DBGridEh3->rowCount(), 1);
    QTableView *v = p.DBGridEh3->view();
    auto cell = [&](const char *field) { return v->model()->index(0, p.DBGridEh3->model()->columnOf(QString::fromLatin1(field))); };

    // a typed quantity is stored at once
    v->setFocus();
    v->setCurrentIndex(cell("sl"));
    v->edit(cell("sl"));
    auto *editor = v->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("4"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(value(QStringLiteral("select sl from T_Table1")), QStringLiteral("4"));

    // the price cell's ellipsis opens the side's price list; the chosen price is stored
    v->setCurrentIndex(cell("dj"));
    v->edit(cell("dj"));
    auto *ellipsis = v->findChild<QToolButton *>(QStringLiteral("EllipsisButton"));
    ASSERT_NE(ellipsis, nullptr);
    TestSupport::answerNextDialogOf<TF_SelectPrice>([](TF_SelectPrice *d) {
        EXPECT_EQ(d->AdvStringGrid1->rowCount(), 4); // planned prices 1 to 3 and the last purchase price
        d->AdvStringGrid1->setCurrentCell(2, 0);
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        return d->result();
    });
    QTest::mouseClick(ellipsis, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(value(QStringLiteral("select dj from T_Table1")), QStringLiteral("5.3"));
    EXPECT_EQ(p.DBGridEh3->model()->value(0, QStringLiteral("zje")).value<Currency>(), Currency::fromString(u"21.2"));

    // a caller guarding prices: no editor for the price cell
    p.PriceReadOnly = true;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
    v->setCurrentIndex(cell("dj"));
    v->edit(cell("dj"));
    EXPECT_EQ(v->findChild<QToolButton *>(QStringLiteral("EllipsisButton")), nullptr);
    QTest::keyClick(&p, Qt::Key_F5);
}

TEST_F(PickersUiTest, ColumnChooserAndLayoutsKeptInGridIni)
{
    const int hiddenBefore = [] {
        TF_SelectSPck p;
        p.show();
        return int(p.DBGridEh1->visibleColumnsInOrder().size());
    }();
    {
        TF_SelectSPck p;
        p.SheetId = kDoc;
        p.show();
        QAction *choose = nullptr;
        for (QAction *a : p.DBGridEh1->view()->actions())
            if (a->text() == QStringLiteral("设置显示列")) choose = a;
        ASSERT_NE(choose, nullptr);
        TestSupport::answerNextDialogOf<TF_SeTtitle>([](TF_SeTtitle *d) {
            for (int i = 0; i < d->CheckListBox1->count(); ++i)
                if (d->CheckListBox1->item(i)->text() == QStringLiteral("条码")) d->CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
            return int(QDialog::Accepted);
        });
        choose->trigger();
        EXPECT_FALSE(p.DBGridEh1->isColumnVisible(p.DBGridEh1->model()->columnOf(QStringLiteral("P_Tm"))));
        QTest::keyClick(&p, Qt::Key_Escape);
    }
    // the next picker of that side opens with the layout saved
    TF_SelectSPck again;
    again.show();
    EXPECT_FALSE(again.DBGridEh1->isColumnVisible(again.DBGridEh1->model()->columnOf(QStringLiteral("P_Tm"))));
    EXPECT_EQ(int(again.DBGridEh1->visibleColumnsInOrder().size()), hiddenBefore - 1);
    // the staged grid offers the chooser and the delete item
    QStringList staged;
    for (QAction *a : again.DBGridEh3->view()->actions()) staged << a->text();
    EXPECT_EQ(staged, (QStringList{QStringLiteral("设置显示列"), QStringLiteral("删除该商品")}));
}
