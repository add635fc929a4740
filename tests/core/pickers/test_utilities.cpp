// Login clean-up, lookup lists, branch prices, the distribution work table, the
// stock queries and the counter routines.
#include "tests/support/pickerfixture.h"

TEST_F(PickerTest, LoginClearTouchesOnlyTheOperatorsWork)
{
    exec(QStringLiteral("insert into T_Table (id, P_ID, U_Name) values ('a', '1', 'admin'), ('b', '1', '李四')"));
    exec(QStringLiteral("insert into T_Table1 (id, P_ID, U_Name) values ('a', '1', 'admin'), ('b', '1', '李四')"));
    exec(QStringLiteral("insert into StockPD (pd_id, P_ID, Personnel_Name, U_Name) values"
                        " ('PD1', '1', '', 'admin'), ('PD2', '1', null, 'admin'), ('PD3', '1', '', '李四'), ('PD4', '1', '王五', 'admin')"));
    exec(QStringLiteral("insert into Often (Form, Sender, zt, Caption) select 'Form1', 'B' || g, case when g % 6 = 0 then 1 else 2 end, 'c'"
                        " from generate_series(1, 30) g"));   // 25 recent entries, 5 favourites
    exec(QStringLiteral("insert into Member (M_ID, M_State, End_Data) values ('M1', 0, '2024-05-01'), ('M2', 0, '2024-05-02'),"
                        " ('M3', 0, ''), ('M4', 0, null), ('M5', 0, '2024-04-30')"));
    exec(QStringLiteral("select p_LoginClear(:v0, :v1)"), {QStringLiteral("admin"), QStringLiteral("2024-05-01")});
    EXPECT_EQ(column(QStringLiteral("select U_Name from T_Table union all select U_Name from T_Table1"), {}, QStringLiteral("U_Name")),
              (QStringList{QStringLiteral("李四"), QStringLiteral("李四")}));
    EXPECT_EQ(column(QStringLiteral("select pd_id from StockPD order by pd_id"), {}, QStringLiteral("pd_id")),
              (QStringList{QStringLiteral("PD3"), QStringLiteral("PD4")}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Often where zt = 1")), QStringLiteral("5"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Often where zt = 2")), QStringLiteral("20"));
    EXPECT_EQ(value(QStringLiteral("select min(id) from Often where zt = 2")), QStringLiteral("7"));   // the 5 oldest of kind 2 left
    EXPECT_EQ(column(QStringLiteral("select M_ID from Member where M_State = 1 order by M_ID"), {}, QStringLiteral("M_ID")),
              (QStringList{QStringLiteral("M1"), QStringLiteral("M5")}));
}

TEST_F(PickerTest, LookupListsAndBranchPrices)
{
    for (int i = 0; i < 2; ++i) {
        exec(QStringLiteral("select p_UpdateBasic(:v0, :v1, :v2)"), {QStringLiteral("瓶"), QString(), QStringLiteral("O'K")});
    }
    EXPECT_EQ(value(QStringLiteral("select string_agg(P_Unit, ',') from P_Unit")), QStringLiteral("瓶"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from P_Type where P_Type = ''")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("select string_agg(P_Brand, ',') from P_Brand")), QStringLiteral("O'K"));

    const QString price = QStringLiteral("select p_ChainPrice(:v0, '00001', 1, 2, 3, :v1::numeric, 5, 6)");
    exec(price, {QStringLiteral("01"), QStringLiteral("4")});
    exec(price, {QString(), QStringLiteral("4")});
    EXPECT_EQ(value(QStringLiteral("select count(*) from ChainPrice")), QStringLiteral("0"));
    exec(price, {QStringLiteral("02"), QStringLiteral("4")});
    exec(price, {QStringLiteral("02"), QStringLiteral("4.5")});
    EXPECT_EQ(rows(QStringLiteral("select Chain_ID, P_RetailPrice from ChainPrice"), {}, {QStringLiteral("Chain_ID"), QStringLiteral("P_RetailPrice")}),
              (QList<QStringList>{{QStringLiteral("02"), QStringLiteral("4.5")}}));
}

TEST_F(PickerTest, DistributionTableNamesAreQuotedAndBounded)
{
    goods(QStringLiteral("00001"), QStringLiteral("可乐"));
    goods(QStringLiteral("00002"), QStringLiteral("雪碧"), QStringLiteral("00000099"));
    const QString name = QStringLiteral("T_O'Neil \"x\"; drop table PartBasic; --KC");
    exec(QStringLiteral("select p_CreateTempTable(:v0, :v1::text[])"), {name, DMx::TextArray({QStringLiteral("20240101120000")})});
    exec(QStringLiteral("select p_CreateTempTable(:v0, :v1::text[])"), {name, DMx::TextArray({QStringLiteral("20240101120000")})});
    const QString table = DMx::WorkTableName(name);
    EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(table)), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("select \"F_20240101120000_xszj\" from %1 where P_ID = '00001'").arg(table)), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select NoteName from %1 where P_ID = '00002'").arg(table)), QString());
    EXPECT_EQ(value(QStringLiteral("select count(*) from PartBasic")), QStringLiteral("2"));

    // 22 Chinese characters are 66 bytes: refused, never cut to a name another operator may have
    const QString tooLong = QStringLiteral("T_") + QString(20, QChar(0x5F20)) + QStringLiteral("KC");
    EXPECT_THROW(exec(QStringLiteral("select p_CreateTempTable(:v0, '{}')"), {tooLong}), DbError);
    EXPECT_THROW(DMx::WorkTableName(tooLong), DbError);
    EXPECT_EQ(DMx::WorkTableName(QStringLiteral("T_a\"bKC")), QStringLiteral("\"T_a\"\"bKC\""));
}

TEST_F(PickerTest, ExeSqlHelpersKeepValuesOutOfTheStatement)
{
    const QStringList items{QStringLiteral("a'b"), QStringLiteral("c\"d"), QStringLiteral("e\\f,{g}"), QStringLiteral("类")};
    EXPECT_EQ(value(QStringLiteral("select array_to_string(:v0::text[], '|')"), {DMx::TextArray(items)}), items.join(u'|'));
    EXPECT_EQ(value(QStringLiteral("select cardinality(:v0::text[])"), {DMx::TextArray({})}), QStringLiteral("0"));
    EXPECT_EQ(DMx::ContainsPattern(QStringLiteral("5%_\\")), QStringLiteral("%5\\%\\_\\\\%"));
    EXPECT_EQ(value(QStringLiteral("select (:v0 ilike :v1)::int"), {QStringLiteral("ab5%_\\CD"), DMx::ContainsPattern(QStringLiteral("5%_\\c"))}),
              QStringLiteral("1"));
    EXPECT_THROW(DMx::ExeSQL(QStringLiteral("select no_such_column from PartBasic")), DbError);
}

class StockQueryTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', '00000002', '饮料')"));
        goods(QStringLiteral("00001"), QStringLiteral("可乐"), QStringLiteral("00000002"), {}, 0, 0, 12);
        goods(QStringLiteral("00002"), QStringLiteral("雪碧"));
        goods(QStringLiteral("00003"), QStringLiteral("无类商品"), QStringLiteral("00000077"));
    }
    static void move(int zt, const QString &pid, const QString &day, const QString &sl, const QString &dj, const QString &cb,
                     const QString &ware = QStringLiteral("主仓"), int wx = 0)
    {
        exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, Unit_SL, Cb, dzl, Date_Time, W_Name, wx_zt, Chain_ID)"
                            " values ('D', :v0, :v1, :v4::numeric, :v3::numeric, :v3::numeric, :v5::numeric, 1, :v2 || ' 10:00:00', :v6, :v7, '')"),
             {zt, pid, day, sl, dj, cb, ware, wx});
    }
};

TEST_F(StockQueryTest, OverviewPerGoodsWithAuxiliaryUnits)
{
    stock(QStringLiteral("主仓"), QStringLiteral("00001"), QStringLiteral("20"), QStringLiteral("2"));
    stock(QStringLiteral("分仓"), QStringLiteral("00001"), QStringLiteral("5.5"), QStringLiteral("3"));
    stock(QStringLiteral("主仓"), QStringLiteral("00002"), QStringLiteral("0"), QStringLiteral("1"));
    stock(QStringLiteral("主仓"), QStringLiteral("00003"), QStringLiteral("7"), QStringLiteral("1"));  // class missing: left out
    const QString sql = QStringLiteral("select * from p_S_Stock1(:v0, :v1, :v2, :v3::text[], '')");
    const QStringList cols{QStringLiteral("P_ID"), QStringLiteral("zsl"), QStringLiteral("zje"), QStringLiteral("cb"), QStringLiteral("Unit_SL"), QStringLiteral("NoteName")};
    EXPECT_EQ(rows(sql, {0, QString(), QString(), DMx::TextArray({})}, cols),
              (QList<QStringList>{{QStringLiteral("00001"), QStringLiteral("25.5"), QStringLiteral("56.5"), QStringLiteral("2.2157"), QStringLiteral("2箱1个"), QStringLiteral("饮料")},
                                  {QStringLiteral("00002"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0个"), QStringLiteral("饮料")}}));
    EXPECT_EQ(column(sql, {1, QStringLiteral("主仓"), QString(), DMx::TextArray({})}, QStringLiteral("Unit_SL")), QStringList{QStringLiteral("1箱8个")});
    EXPECT_EQ(column(sql, {0, QString(), QStringLiteral("雪"), DMx::TextArray({QStringLiteral("00000002")})}, QStringLiteral("P_ID")),
              QStringList{QStringLiteral("00002")});
}

TEST_F(StockQueryTest, PeriodSummaryOpeningAgreesWithTheStock)
{
    // 00002 has stock and no movement at all: opening = closing, all period sums 0
    stock(QStringLiteral("主仓"), QStringLiteral("00002"), QStringLiteral("7"), QStringLiteral("3"));
    // 00001: every kind of movement in the period, more after it
    stock(QStringLiteral("主仓"), QStringLiteral("00001"), QStringLiteral("100"), QStringLiteral("2"));
    const QString d = QStringLiteral("2024-05-10");
    move(1, QStringLiteral("00001"), d, QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("0"));
    move(2, QStringLiteral("00001"), d, QStringLiteral("40"), QStringLiteral("2"), QStringLiteral("0"));
    move(3, QStringLiteral("00001"), d, QStringLiteral("-3"), QStringLiteral("2"), QStringLiteral("2"));
    move(4, QStringLiteral("00001"), d, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("2"));
    move(5, QStringLiteral("00001"), d, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("2"));
    move(6, QStringLiteral("00001"), d, QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("2"));
    move(6, QStringLiteral("00001"), d, QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("主仓"), 1); // labour: left out
    move(7, QStringLiteral("00001"), d, QStringLiteral("-6"), QStringLiteral("2"), QStringLiteral("2"));
    move(8, QStringLiteral("00001"), d, QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("2"));
    move(9, QStringLiteral("00001"), d, QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("2"));
    move(10, QStringLiteral("00001"), d, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"));
    move(11, QStringLiteral("00001"), d, QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("2"));
    move(12, QStringLiteral("00001"), d, QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("2"));
    move(13, QStringLiteral("00001"), d, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"));
    move(14, QStringLiteral("00001"), d, QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("2"));
    move(2, QStringLiteral("00001"), QStringLiteral("2024-04-30"), QStringLiteral("1000"), QStringLiteral("2"), QStringLiteral("0")); // before
    move(2, QStringLiteral("00001"), QStringLiteral("2024-06-02"), QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("0"));   // after
    move(6, QStringLiteral("00001"), QStringLiteral("2024-06-03"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("2"));
    move(11, QStringLiteral("00001"), QStringLiteral("2024-06-03"), QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("2"));
    move(2, QStringLiteral("00001"), d, QStringLiteral("500"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("分仓")); // other warehouse

    const QString sql = QStringLiteral("select * from p_S_Stock3(:v0, '', '2024-05-01', '2024-05-31', '2024-06-05', '')");
    const QStringList cols{QStringLiteral("p_id"), QStringLiteral("qcsl"), QStringLiteral("rksl"), QStringLiteral("cksl"), QStringLiteral("qmsl"),
                           QStringLiteral("cg_sl"), QStringLiteral("xs_sl"), QStringLiteral("cf_slc"), QStringLiteral("kb_slr")};
    const auto r = rows(QStringLiteral("select p_id, qcsl, rksl, cksl, qmsl, cg_sl,"
                                       " xs_sl, cf_slc, kb_slr from (%1) s").arg(sql),
                        {QStringLiteral("主仓")}, cols);
    ASSERT_EQ(r.size(), 2);
    // closing = 100 - 30 (in after) + 4 + 6 (out after) = 80
    // in during the period: 5+40+2+8+2+9+1 = 67 (the opening entry with the purchases);
    // out: 3+10+4+6+1+3+5 = 32 (the repair use with the losses); opening = 80 - 67 + 32 = 45
    EXPECT_EQ(r[0], (QStringList{QStringLiteral("00001"), QStringLiteral("45"), QStringLiteral("67"), QStringLiteral("32"), QStringLiteral("80"),
                                 QStringLiteral("45"), QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(r[1], (QStringList{QStringLiteral("00002"), QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("7"),
                                 QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    // values: no movement means opening value = closing value = stock value
    EXPECT_EQ(value(QStringLiteral("select (qcje = qmje and qmje = 21)::int from (%1) s where p_id = '00002'").arg(sql), {QStringLiteral("主仓")}),
              QStringLiteral("1"));
    // every warehouse
    EXPECT_EQ(value(QStringLiteral("select cg_sl from (%1) s where p_id = '00001'").arg(sql), {QString()}), QStringLiteral("545"));
    // other periods of the same movements: a one-day period right after May opens with
    // May's closing; an empty (inverted) period opens and closes on the same figure
    struct Period { QString from, to; QStringList expected; };
    const QList<Period> periods{
        {QStringLiteral("2024-06-02"), QStringLiteral("2024-06-02"), {QStringLiteral("80"), QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("110")}},
        {QStringLiteral("2024-06-03"), QStringLiteral("2024-06-05"), {QStringLiteral("110"), QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("100")}},
        {QStringLiteral("2024-06-03"), QStringLiteral("2024-06-02"), {QStringLiteral("110"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("110")}},
    };
    for (const Period &p : periods)
        EXPECT_EQ(rows(QStringLiteral("select qcsl, rksl, cksl, qmsl from p_S_Stock3('主仓', '', :v0, :v1, '2024-06-05', '')"
                                      " where p_id = '00001'"),
                       {p.from, p.to}, {QStringLiteral("qcsl"), QStringLiteral("rksl"), QStringLiteral("cksl"), QStringLiteral("qmsl")}),
                  QList<QStringList>{p.expected})
            << p.from.toStdString() << ".." << p.to.toStdString();
    // the movement detail of the goods in the period
    EXPECT_EQ(column(QStringLiteral("select zt from p_S_KcMx('主仓', '00001', '2024-05-01', '2024-05-31', 9, '')"), {}, QStringLiteral("zt")),
              (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from p_S_KcMx('', '00001', '2024-05-01', '2024-05-31', 0, '')")), QStringLiteral("16"));
    EXPECT_EQ(rows(QStringLiteral("select rsl, csl from p_S_KcMx('主仓', '00001', '2024-05-01', '2024-05-31', 4, '')"), {},
                   {QStringLiteral("rsl"), QStringLiteral("csl")}),
              (QList<QStringList>{{QStringLiteral("0"), QStringLiteral("10")}}));
}

TEST_F(PickerTest, CounterMemberAndMemberPrices)
{
    exec(QStringLiteral("insert into Member_Type (M_T_Name, Dzl, M_T_Jf) values ('金卡', 0.9, 10)"));
    exec(QStringLiteral("insert into Member (M_ID, M_Name, M_Type, M_State) values ('M1', '张三', '金卡', 0), ('M2', '李四', '金卡', 1),"
                        " ('M3', '王五', '无此类型', 0)"));
    EXPECT_EQ(rows(QStringLiteral("select * from p_OpenMember(:v0)"), {QStringLiteral("M1")}, {QStringLiteral("M_Name"), QStringLiteral("dzl")}),
              (QList<QStringList>{{QStringLiteral("张三"), QStringLiteral("0.9")}}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from p_OpenMember('M2')")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from p_OpenMember('M3')")), QStringLiteral("0"));

    goods(QStringLiteral("00001"), QStringLiteral("可乐"));                        // retail 10, member 8
    goods(QStringLiteral("00002"), QStringLiteral("雪碧"));
    exec(QStringLiteral("update PartBasic set P_Member_Price = 10 where P_ID = '00002'"));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl) values ('LS1', '00001', 1, 10, 0.5), ('LS1', '00002', 1, 7, 1), ('LS2', '00002', 1, 7, 1)"));
    exec(QStringLiteral("select p_POSMemberSp('LS1', 0.95)"));
    EXPECT_EQ(rows(QStringLiteral("select DJ, dzl from T_Table order by Auto_ID"), {}, {QStringLiteral("DJ"), QStringLiteral("dzl")}),
              (QList<QStringList>{{QStringLiteral("8"), QStringLiteral("1")}, {QStringLiteral("10"), QStringLiteral("0.95")},
                                  {QStringLiteral("7"), QStringLiteral("1")}}));
}
