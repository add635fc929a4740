// The line chooser of an opened held document against the database: ticks and typed
// quantities are stored as they are made, and the take-over uses them.
#include "backoffice/documents/engine/pickerlists.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_opentempsp.h"
#include "tests/support/pickerfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace {
class KitDialogsTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', '00000002', '饮料')"));
        goods(QStringLiteral("00001"), QStringLiteral("可乐"));
        goods(QStringLiteral("00002"), QStringLiteral("雪碧"));
        goods(QStringLiteral("00003"), QStringLiteral("芬达"), QStringLiteral("99999999")); // class gone
    }
};
}

TEST_F(KitDialogsTest, LineChooserStoresTicksAndQuantitiesForTheTakeOver)
{
    exec(QStringLiteral("insert into TempSheet (id, P_ID, sl, dj, dzl, zt, SaveZT) values"
                        " ('T-1', '00001', 10, 2, 1, 4, 0), ('T-1', '00002', 4, 3, 0.5, 4, 0)"));
    WorkTables::prepareOpen(WorkTables::Source::Held, QStringLiteral("T-1"), QStringLiteral("admin"));
    TF_OpenTempSP d(QStringLiteral("T-1"), QStringLiteral("admin"));
    d.show();
    ASSERT_EQ(d.DBGridEh7->rowCount(), 2);
    EXPECT_EQ(d.Footer->text(), QStringLiteral("记录数：2    数量：14.000    总金额：26.00"));
    d.DBGridEh7->item(0, TF_OpenTempSP::Quantity)->setText(QStringLiteral("12"));
    QCoreApplication::processEvents();
    EXPECT_EQ(value(QStringLiteral("select t_sl from T_OpenTempSP where P_ID = '00001'")), QStringLiteral("12"));
    d.DBGridEh7->item(1, TF_OpenTempSP::Quantity)->setText(QStringLiteral("1"));
    QCoreApplication::processEvents();
    d.DBGridEh7->item(1, TF_OpenTempSP::Tick)->setCheckState(Qt::Unchecked);
    QCoreApplication::processEvents();
    // cleared: not chosen, quantity back to the full one
    EXPECT_EQ(rows(QStringLiteral("select Select_zt, t_sl from T_OpenTempSP where P_ID = '00002'"), {},
                   {QStringLiteral("Select_zt"), QStringLiteral("t_sl")}), (QList<QStringList>{{"0", "4"}}));
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    WorkTables::takeOverHeld(QStringLiteral("admin"), QStringLiteral("D1"), QStringLiteral("T-1"));
    EXPECT_EQ(rows(QStringLiteral("select P_ID, SL from T_Table where id = 'D1'"), {}, {QStringLiteral("P_ID"), QStringLiteral("SL")}),
              (QList<QStringList>{{"00001", "12"}}));

    // "全部选中" cleared and ticked again
    TF_OpenTempSP again(QStringLiteral("T-1"), QStringLiteral("admin"));
    again.show();
    QTest::mouseClick(again.CheckBox1, Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("select sum(Select_zt) from T_OpenTempSP")), QStringLiteral("0"));
    QTest::mouseClick(again.CheckBox1, Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("select sum(Select_zt) from T_OpenTempSP")), QStringLiteral("2"));
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(again.result(), QDialog::Rejected);
}

TEST_F(KitDialogsTest, PartnerAndHistoryPages)
{
    exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, dzl, DW_ID, DW_Name, Date_Time) values"
                        " ('a', 4, '00001', 3, 1, 1, 'K1', '李', '2025-01-01 10:00:00'),"
                        " ('b', 4, '00001', 3, 2, 0.5, 'K1', '李', '2025-02-01 10:00:00'),"
                        " ('c', 4, '00002', 3, 1, 1, 'K2', '王', '2025-03-01 10:00:00'),"
                        " ('d', 2, '00002', 3, 1, 1, 'K1', '李', '2025-03-01 10:00:00'),"
                        " ('e', 4, '00003', 3, 1, 1, 'K1', '李', '2025-03-01 10:00:00')"));
    auto page = [](const QString &partner, int kind, const QString &text) {
        TMyADOQuery q;
        PickerLists::openPartnerPage(q, partner, kind, text, {}, QVariant(), 10);
        QStringList out;
        for (; !q.Eof(); q.Next()) out << q.FieldByName(QStringLiteral("P_ID")).AsString() + u' ' + q.FieldByName(QStringLiteral("rq")).AsString();
        return out;
    };
    EXPECT_EQ(page(QStringLiteral("K1"), 4, {}), QStringList{"00001 2025-02-01 10:00:00"}); // 00003: class gone
    EXPECT_EQ(page(QStringLiteral("K1"), 2, {}), QStringList{"00002 2025-03-01 10:00:00"});
    EXPECT_EQ(page(QStringLiteral("K1"), 4, QStringLiteral("雪")), QStringList{});
    // the partner page searches the same goods text as every picker: model and brand too
    exec(QStringLiteral("update PartBasic set P_Type='330ml罐装', P_Brand='百事' where P_ID='00001'"));
    EXPECT_EQ(page(QStringLiteral("K1"), 4, QStringLiteral("ML罐")), QStringList{"00001 2025-02-01 10:00:00"});
    EXPECT_EQ(page(QStringLiteral("K1"), 4, QStringLiteral("百事")), QStringList{"00001 2025-02-01 10:00:00"});
    TMyADOQuery q;
    PickerLists::openGoodsHistory(q, QStringLiteral("00001"), {4, 5}, 10);
    QStringList ids;
    for (; !q.Eof(); q.Next()) ids << q.FieldByName(QStringLiteral("id")).AsString() + u' ' + text(q.FieldByName(QStringLiteral("zje")));
    EXPECT_EQ(ids, (QStringList{"b 3", "a 3"})); // newest first, amount with its rate
}
