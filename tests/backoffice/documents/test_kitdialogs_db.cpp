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

// The journal's partner index holds only rows that name a partner (the counter's
// walk-in sales, most of the journal, carry an empty code): the partner page still
// plans on it, and an account set whose index still holds every row gets it made anew.
TEST_F(KitDialogsTest, PartnerPagePlansOnTheIndexOfRowsThatNameAPartner)
{
    exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, dzl, DW_ID, DW_Name, Date_Time) values"
                        " ('a', 4, '00001', 3, 1, 1, 'K1', '李', '2025-01-01 10:00:00'),"
                        " ('LS1', 4, '00002', 3, 1, 1, '', '', '2025-01-02 10:00:00')"));
    // its generic plan, the one a prepared statement settles on: the partner's code is
    // not known there, so only the statement's own `DW_ID <> ''` opens the index
    const auto plan = [&] {
        TMyADOQuery q;
        PickerLists::openPartnerPage(q, QStringLiteral("K1"), 4, {}, {}, QVariant(), 10);
        QString sql = q.SQL.Text();
        QStringList values;
        for (int i = q.ParamCount() - 1; i >= 0; --i) // ":v10" before ":v1"
            sql.replace(u':' + q.Parameters(i).Name, u'$' + QString::number(i + 1));
        for (int i = 0; i < q.ParamCount(); ++i) {
            const QVariant v = q.Parameters(i).Value;
            values << (v.isNull() ? QStringLiteral("null")
                                  : u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'');
        }
        exec(QStringLiteral("prepare kv_partner_page as ") + sql);
        exec(QStringLiteral("set plan_cache_mode = force_generic_plan"));
        exec(QStringLiteral("set enable_seqscan = off"));
        const QString text = column(QStringLiteral("explain execute kv_partner_page(") + values.join(u',') + u')', {},
                                    QStringLiteral("QUERY PLAN")).join(u'\n');
        exec(QStringLiteral("reset enable_seqscan"));
        exec(QStringLiteral("reset plan_cache_mode"));
        exec(QStringLiteral("deallocate kv_partner_page"));
        return text;
    };
    // an earlier build's index of every row, then the index files' pass of the upgrade
    exec(QStringLiteral("drop index ix_pk_stockchange_partner"));
    exec(QStringLiteral("create index ix_pk_stockchange_partner on StockChange (DW_ID, Zt, P_ID, Date_Time)"));
    exec(QStringLiteral("select ix_pickers()"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from pg_indexes where indexname = 'ix_pk_stockchange_partner'"
                                   " and indexdef ilike '% where %'")),
              QStringLiteral("1"));
    const QString p = plan();
    EXPECT_TRUE(p.contains(QLatin1String("ix_pk_stockchange_partner"))) << qPrintable(p);
    TMyADOQuery q;
    PickerLists::openPartnerPage(q, QStringLiteral("K1"), 4, {}, {}, QVariant(), 10);
    QStringList ids;
    for (; !q.Eof(); q.Next()) ids << q.FieldByName(QStringLiteral("P_ID")).AsString();
    EXPECT_EQ(ids, QStringList{"00001"});
}
