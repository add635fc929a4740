// Document lines in the work tables: picker staging, moving, listing, holding,
// reopening held documents and split/bundle recipes.
#include "tests/support/pickerfixture.h"

class WorkTableTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        goods(QStringLiteral("00001"), QStringLiteral("可乐"));
        goods(QStringLiteral("00002"), QStringLiteral("雪碧"));
        goods(QStringLiteral("00003"), QStringLiteral("芬达"));
    }
    static void line(const QString &doc, const QString &pid, const QString &sl, const QString &dj, const QString &dzl,
                     const QString &user = QStringLiteral("admin"))
    {
        exec(QStringLiteral("select p_Insert_Table(:v0, :v1, :v2::numeric, :v3::numeric, :v4, '备注', '个', '', '', :v5::numeric)"),
             {doc, pid, sl, dj, user, dzl});
    }
};

TEST_F(WorkTableTest, PickerStagingMovesToTheDocumentWithRateOne)
{
    const QString doc = QStringLiteral("XS20240501-01-0001");
    exec(QStringLiteral("insert into T_Table1 (id, P_ID, dj, sl, dzl, U_Name, bz, T_P_Unit) values"
                        " (:v0, '00002', 3, 2, 0.5, 'admin', 'b', '个'), (:v0, '00001', 2.5, 4, 0.8, 'admin', 'a', '个'),"
                        " ('other', '00003', 1, 1, 1, 'admin', '', '个')"),
         {doc});
    EXPECT_EQ(rows(QStringLiteral("select * from p_SelectSP(:v0)"), {doc}, {QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("zje")}),
              (QList<QStringList>{{QStringLiteral("00002"), QStringLiteral("雪碧"), QStringLiteral("3")},
                                  {QStringLiteral("00001"), QStringLiteral("可乐"), QStringLiteral("8")}}));
    exec(QStringLiteral("select p_S_Table(:v0)"), {doc});
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table1 where id = :v0"), {doc}), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table1")), QStringLiteral("1"));
    // the discount rate is not carried: the lines take the column default, no discount
    EXPECT_EQ(rows(QStringLiteral("select * from p_OpenSpxx(:v0)"), {doc},
                   {QStringLiteral("P_ID"), QStringLiteral("sl"), QStringLiteral("dzl"), QStringLiteral("zje"), QStringLiteral("zhj")}),
              (QList<QStringList>{{QStringLiteral("00002"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("3")},
                                  {QStringLiteral("00001"), QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2.5")}}));
}

TEST_F(WorkTableTest, LinesListInEntryOrderWithoutVanishedGoods)
{
    const QString doc = QStringLiteral("CK20240501-01-0001");
    line(doc, QStringLiteral("00003"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0.9"));
    line(doc, QStringLiteral("00001"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"));
    line(doc, QStringLiteral("99999"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"));
    line(QStringLiteral("CK20240501-02-0001"), QStringLiteral("00002"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(column(QStringLiteral("select * from p_OpenSpxx(:v0)"), {doc}, QStringLiteral("P_ID")),
              (QStringList{QStringLiteral("00003"), QStringLiteral("00001")}));
    // a line written without a discount rate counts whole
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, U_Name) values (:v0, '00002', 2, 5, 'admin')"), {doc});
    EXPECT_EQ(value(QStringLiteral("select zje from p_OpenSpxx(:v0) where P_ID = '00002'"), {doc}), QStringLiteral("10"));
    exec(QStringLiteral("select p_Delete_T_Table(:v0)"), {doc});
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table")), QStringLiteral("1"));
}

TEST_F(WorkTableTest, HoldingReplacesTheHeldDocumentAndReopeningSkipsEmptyLines)
{
    const QString doc = QStringLiteral("XS20240501-01-0001");
    const QString held = QStringLiteral("T-20240501101500");
    const QString hold = QStringLiteral("select p_SaveTemp(:v0, '主仓', 'K01', :v1, '2024-05-01 10:15:00', '', '张三', 4, '', '', 0, '现金', :v2, '备注')");
    line(doc, QStringLiteral("00001"), QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("1"));
    line(doc, QStringLiteral("00002"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("0.5"));
    exec(hold, {doc, QStringLiteral("O'Neil 商行"), held});
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table where id = :v0"), {doc}), QStringLiteral("0"));
    // held again under the same number: replaced, not doubled
    line(doc, QStringLiteral("00003"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("1"));
    exec(hold, {doc, QStringLiteral("O'Neil 商行"), held});
    EXPECT_EQ(column(QStringLiteral("select P_ID from TempSheet where id = :v0 order by P_ID"), {held}, QStringLiteral("P_ID")),
              QStringList{QStringLiteral("00003")});
    // a new number makes a second held document
    line(doc, QStringLiteral("00001"), QStringLiteral("-2"), QStringLiteral("3"), QStringLiteral("1"));
    exec(hold, {doc, QStringLiteral("另一家"), QStringLiteral("T-20240502090000")});
    exec(QStringLiteral("update TempSheet set Date_Time = '2024-05-02 09:00:00' where id = 'T-20240502090000'"));

    const QString list = QStringLiteral("select * from p_OpenTemp(4, :v0, :v1, '', :v2, '2024-05-01', '2024-05-01', :v3, '')");
    EXPECT_EQ(rows(list, {QString(), QString(), 0, 0}, {QStringLiteral("id"), QStringLiteral("zje"), QStringLiteral("zsl")}),
              (QList<QStringList>{{QStringLiteral("T-20240502090000"), QStringLiteral("6"), QStringLiteral("2")},
                                  {held, QStringLiteral("5"), QStringLiteral("5")}}));
    EXPECT_EQ(column(list, {QString(), QStringLiteral("o'neil"), 0, 0}, QStringLiteral("id")), QStringList{held});
    EXPECT_EQ(column(list, {QStringLiteral("%"), QString(), 0, 0}, QStringLiteral("id")), QStringList{});
    EXPECT_EQ(column(list, {QString(), QString(), 1, 0}, QStringLiteral("id")), QStringList{held});
    exec(QStringLiteral("update TempSheet set SaveZT = 1 where id = :v0"), {held});
    EXPECT_EQ(column(list, {QString(), QString(), 1, 0}, QStringLiteral("id")), QStringList{});
    EXPECT_EQ(column(list, {QString(), QString(), 1, 1}, QStringLiteral("id")), QStringList{held});

    // reopening: only chosen lines with something left come back, for this operator
    exec(QStringLiteral("insert into T_OpenTempSP (id, P_ID, SL, DJ, dzl, t_sl, Select_zt, U_Name, bz, T_P_Unit) values"
                        " (:v0, '00001', 10, 2, 1, 4, 1, 'admin', '', '个'), (:v0, '00002', 3, 4, 0.5, 0, 1, 'admin', '', '个'),"
                        " (:v0, '00003', 5, 1, 1, 5, 0, 'admin', '', '个'), (:v0, '00003', 5, 1, 1, 5, 1, '李四', '', '个')"),
         {held});
    line(doc, QStringLiteral("00002"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    exec(QStringLiteral("select p_S_OpenTemp('admin', :v0, :v1)"), {doc, held});
    EXPECT_EQ(rows(QStringLiteral("select * from p_OpenSpxx(:v0)"), {doc}, {QStringLiteral("P_ID"), QStringLiteral("sl")}),
              (QList<QStringList>{{QStringLiteral("00001"), QStringLiteral("4")}}));
}

TEST_F(WorkTableTest, PostedDocumentsToReturnFrom)
{
    exec(QStringLiteral("insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, YF_je, SF_je, YH_je, Dj_zt, Chain_ID, TH_Zt) values"
                        " ('RK2', '2024-05-02 08:00:00', 'G1', '甲_供应', 100, 30, 5, 1, '', 0),"
                        " ('RK1', '2024-05-01 08:00:00', 'G1', '甲x供应', 50, 50, 0, 1, '', 1),"
                        " ('FK1', '2024-05-01 09:00:00', 'G1', '甲_供应', 50, 50, 0, 3, '', 0)"));
    const QString sql = QStringLiteral("select * from p_OpenTemp2('', :v0, '', :v1, '2024-05-02', '2024-05-31', '')");
    EXPECT_EQ(rows(sql, {QString(), 0}, {QStringLiteral("id"), QStringLiteral("qk"), QStringLiteral("th_zt")}),
              (QList<QStringList>{{QStringLiteral("RK1"), QStringLiteral("0"), QStringLiteral("1")},
                                  {QStringLiteral("RK2"), QStringLiteral("65"), QStringLiteral("0")}}));
    EXPECT_EQ(column(sql, {QStringLiteral("甲_"), 0}, QStringLiteral("id")), QStringList{QStringLiteral("RK2")});
    EXPECT_EQ(column(sql, {QString(), 1}, QStringLiteral("id")), QStringList{QStringLiteral("RK2")});

    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, YS_je, SS_je, YH_je, Dj_zt, Chain_ID) values"
                        " ('XS1', '2024-05-01 08:00:00', 'K1', '李四', 80, 20, 10, 1, ''), ('XS2', '2024-05-01 09:00:00', 'K1', '李四', 1, 1, 0, 1, '02')"));
    EXPECT_EQ(rows(QStringLiteral("select * from p_OpenTemp3('', '李', '', 0, '', '', '')"), {}, {QStringLiteral("id"), QStringLiteral("qk")}),
              (QList<QStringList>{{QStringLiteral("XS1"), QStringLiteral("50")}}));
}

TEST_F(WorkTableTest, PartnerHistoriesNewestFirst)
{
    exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, dzl, Date_Time, DW_Name, bz) values"
                        " ('RK1', 2, '00001', 2, 10, 1, '2024-05-01 08:00:00', '甲', ''),"
                        " ('CT1', 3, '00001', 2, 3, 1, '2024-05-02 08:00:00', '甲', ''),"
                        " ('XS1', 4, '00002', 5, 2, 0.8, '2024-05-03 08:00:00', '甲', ''),"
                        " ('RK2', 2, '00003', 1, 1, 1, '2024-05-03 08:00:00', '乙', '')"));
    EXPECT_EQ(rows(QStringLiteral("select * from p_S_GHSSP('甲', 2)"), {}, {QStringLiteral("P_ID"), QStringLiteral("zje")}),
              (QList<QStringList>{{QStringLiteral("00001"), QStringLiteral("6")}, {QStringLiteral("00001"), QStringLiteral("20")}}));
    EXPECT_EQ(rows(QStringLiteral("select * from p_S_KHSP('甲', 4)"), {}, {QStringLiteral("P_Name"), QStringLiteral("dj"), QStringLiteral("zje")}),
              (QList<QStringList>{{QStringLiteral("雪碧"), QStringLiteral("4"), QStringLiteral("8")}}));
}

TEST_F(WorkTableTest, SplitAndBundleRecipesRoundTrip)
{
    const QString doc = QStringLiteral("CF20240501-01-0001");
    line(doc, QStringLiteral("00002"), QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("1"));
    line(doc, QStringLiteral("00003"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("select * from p_OpenCFsp(:v0, 3)"), {doc}, {QStringLiteral("P_ID"), QStringLiteral("zsl")}),
              (QList<QStringList>{{QStringLiteral("00002"), QStringLiteral("18")}, {QStringLiteral("00003"), QStringLiteral("6")}}));
    exec(QStringLiteral("select p_SaveCfKb('00001', 1, :v0)"), {doc});
    exec(QStringLiteral("insert into CfKb (P_ID_1, P_ID_2, sl, ZT) values ('00001', '00003', 9, 2)"));
    exec(QStringLiteral("select p_SaveCfKb('00001', 1, :v0)"), {doc});   // saving again replaces
    EXPECT_EQ(value(QStringLiteral("select count(*) from CfKb")), QStringLiteral("3"));
    exec(QStringLiteral("select p_OpenCfKb('00001', 'CF-new', 'admin', 1)"));
    EXPECT_EQ(rows(QStringLiteral("select P_ID, SL, DJ from T_Table where id = 'CF-new' order by Auto_ID"), {},
                   {QStringLiteral("P_ID"), QStringLiteral("SL"), QStringLiteral("DJ")}),
              (QList<QStringList>{{QStringLiteral("00002"), QStringLiteral("6"), QStringLiteral("0")},
                                  {QStringLiteral("00003"), QStringLiteral("2"), QStringLiteral("0")}}));
}
