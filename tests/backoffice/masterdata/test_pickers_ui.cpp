// The goods pickers driven by keys: the search box's none/one/many rule, picking
// through the line dialog, saving per side, exiting with staged goods, the shelf-life
// step of the purchase side and the auxiliary unit's barcode.
#include "backoffice/masterdata/p_selectsp.h"
#include "backoffice/masterdata/p_selectspck.h"
#include "backoffice/masterdata/p_sl.h"
#include "backoffice/masterdata/p_yxq.h"
#include "core/base/globals.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "tests/core/pickers/pickerfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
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
