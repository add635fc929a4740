// The counter price writers against the real database: one-item save, class-wide
// discount, member-type discounts, batch save, and rollback on a failing statement.
#include "backoffice/sales/engine/promotionsave.h"
#include "core/base/globals.h"
#include "tests/support/adminfixture.h"

using namespace AdminFixture;
using namespace PromotionSave;

TEST(PromotionSaveRules, DiscountText)
{
    struct Case { const char *text; std::optional<Currency> want; };
    const Case cases[] = {
        {"", Currency(1)}, {"  ", Currency(1)}, {"1.2", Currency(1)}, {"0.85", Currency::fromRaw(8500)},
        {"1", Currency(1)}, {"0", Currency(0)}, {"-0.1", std::nullopt}, {"abc", std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(NormalizeDiscount(QString::fromUtf8(c.text)), c.want) << c.text;
}

TEST(PromotionSaveRules, PeriodChecksAndColumns)
{
    const QDate d1(2025, 5, 1), d2(2025, 5, 31);
    struct Case { bool special; int kind; QDate from, to; QString mask; bool requireDay; QString want; };
    const Case cases[] = {
        {true, 1, d1, d1, {}, true, {}},
        {true, 1, d2, d1, {}, true, BadDateRangeText},
        {false, 1, d2, d1, {}, true, {}},
        {true, 2, d1, d1, QStringLiteral("0000000"), true, NoWeekdayText},
        {true, 2, d1, d1, QStringLiteral("0000000"), false, {}},   // the batch stores it
        {true, 2, d1, d1, QStringLiteral("0100010"), true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckPeriod(c.special, c.kind, c.from, c.to, c.mask, c.requireDay), c.want) << c.kind << c.mask.toStdString();

    const bool monFri[7] = {false, true, false, false, false, true, false};
    EXPECT_EQ(WeekdayMask(monFri), QStringLiteral("0100010"));
    const Period range = MakePeriod(1, d1, d2, QStringLiteral("1111111"));
    EXPECT_EQ(range.rqZt, 1);
    EXPECT_EQ(range.rq1, QStringLiteral("2025-05-01"));
    EXPECT_EQ(range.rq2, QStringLiteral("2025-05-31"));
    EXPECT_TRUE(range.rq3.isEmpty());
    const Period week = MakePeriod(2, d1, d2, {});  // special off: no mask built
    EXPECT_EQ(week.rqZt, 2);
    EXPECT_TRUE(week.rq1.isEmpty() && week.rq3.isEmpty());
}

namespace {
class PromotionSaveTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // class 0001 with a sub-class 00010001; A2 is stopped but still belongs to the class
        for (auto [code, cls, stop, price] : {std::tuple{"A1", "0001", 0, "10"}, std::tuple{"A2", "0001", 1, "25"},
                                              std::tuple{"A3", "0001", 0, "5"}, std::tuple{"B1", "00010001", 0, "8"}})
            exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Specifications,P_StopUse,P_RetailPrice,P_Member_Price) "
                                "values(:v0,:v0,:v1,:v2,:v3,:v3)"),
                 {code, cls, stop, price});
        exec(QStringLiteral("insert into Member_Type(M_T_Name,Dzl) values('金卡',0.9),('银卡',0.95)"));
        Globals::CurrentUserName = QStringLiteral("admin");
    }
    static ItemSave a1()
    {
        ItemSave s;
        s.code = QStringLiteral("A1");
        s.classCode = QStringLiteral("0001");
        s.retailPrice = Currency::fromString(u"12.5");
        s.memberPrice = Currency(11);
        s.dzl = Currency::fromString(u"0.95");
        s.special = true;
        s.tjje = Currency(10);
        s.hytjje = Currency::fromString(u"9.5");
        s.period = MakePeriod(2, {}, {}, QStringLiteral("0100010"));
        s.zszZt = 1;
        return s;
    }
    static QString row(const QString &code)
    {
        return value(QStringLiteral("select concat_ws('|',dzl::numeric(9,3),sptj,tjje::numeric(9,2),hytjje::numeric(9,2),"
                                    "rq_zt,coalesce(rq1,''),coalesce(rq2,''),coalesce(rq3,''),zsz_zt) from Part_Money where P_ID=:v0"),
                     {code})
            .toString();
    }
    static QString typeRates()
    {
        return value(QStringLiteral("select string_agg(P_ID||':'||hylx||':'||dzl::numeric(9,2), ',' order by P_ID,hylx) from Member_dzl"))
            .toString();
    }
};
}

TEST_F(PromotionSaveTest, FirstSaveInsertsLaterSavesUpdateTheOneRow)
{
    SaveItem(a1());
    EXPECT_EQ(row("A1"), QStringLiteral("0.950|1|10.00|9.50|2|||0100010|1"));
    EXPECT_EQ(value("select P_RetailPrice::numeric(9,2)||'/'||P_Member_Price::numeric(9,2) from PartBasic where P_ID='A1'").toString(),
              QStringLiteral("12.50/11.00"));
    EXPECT_EQ(value("select bz from Part_Money_mx where p_id='A1'").toString(),
              QStringLiteral("[零售价格:12.50];[会员售价:11.00];[零售折扣:0.950];启用特价.[普通特价:10.00];[会员特价:9.50]"));

    ItemSave off = a1();
    off.special = false;
    off.period = MakePeriod(2, {}, {}, {});  // weekday kind still selected, no mask
    off.zszZt = 0;
    SaveItem(off);
    EXPECT_EQ(count("select count(*) from Part_Money where P_ID='A1'"), 1);
    EXPECT_EQ(row("A1"), QStringLiteral("0.950|0|10.00|9.50|2||||0"));
    EXPECT_EQ(value("select bz from Part_Money_mx where p_id='A1' order by id desc limit 1").toString(),
              QStringLiteral("[零售价格:12.50];[会员售价:11.00];[零售折扣:0.950];未启用特价."));
    // the database refuses a second row for the item, whoever writes it
    EXPECT_ANY_THROW(exec("insert into Part_Money(P_ID) values('A1')"));
}

TEST_F(PromotionSaveTest, RetailDiscountForTheWholeClass)
{
    exec("insert into Part_Money(P_ID,dzl,sptj,tjje,zsz_zt) values('A2',0.5,1,20,1)");
    ItemSave s = a1();
    s.dzl = Currency::fromString(u"0.8");
    s.discountToClass = true;
    SaveItem(s);
    EXPECT_EQ(row("A1"), QStringLiteral("0.800|1|10.00|9.50|2|||0100010|1"));
    EXPECT_EQ(row("A2"), QStringLiteral("0.800|1|20.00|0.00|0||||1"));  // only the discount changes
    EXPECT_EQ(row("A3"), QStringLiteral("0.800|0|0.00|0.00|0||||0"));   // new row with the defaults
    EXPECT_EQ(count("select count(*) from Part_Money where P_ID='B1'"), 0);  // sub-class untouched
    EXPECT_EQ(count("select count(*) from Part_Money_mx"), 1);
}

TEST_F(PromotionSaveTest, MemberTypeDiscountsBySchemeAndClassBoxes)
{
    struct Case { bool scheme, toClass; const char *want; };
    const Case cases[] = {
        {true, true, "A1:金卡:0.80,A1:银卡:0.70,A2:金卡:0.80,A2:银卡:0.70,A3:金卡:0.80,A3:银卡:0.70,B1:金卡:0.50"},
        {true, false, "A1:金卡:0.80,A1:银卡:0.70,A2:金卡:0.50,B1:金卡:0.50"},
        {false, true, "B1:金卡:0.50"},
        {false, false, "A2:金卡:0.50,B1:金卡:0.50"},
    };
    for (const Case &c : cases) {
        exec("delete from Member_dzl");
        exec("insert into Member_dzl(hylx,P_ID,dzl) values('金卡','A1',0.5),('金卡','A2',0.5),('金卡','B1',0.5)");
        ItemSave s = a1();
        s.typeScheme = c.scheme;
        s.typesToClass = c.toClass;
        s.typeRates = {{QStringLiteral("金卡"), Currency::fromString(u"0.8")}, {QStringLiteral("银卡"), Currency::fromString(u"0.7")}};
        SaveItem(s);
        EXPECT_EQ(typeRates(), QString::fromUtf8(c.want)) << c.scheme << c.toClass;
    }
}

TEST_F(PromotionSaveTest, BatchWritesFactorsOfRetailPriceAndKeepsTheMode)
{
    exec("insert into Part_Money(P_ID,dzl,zsz_zt) values('A2',1,1)");
    BatchSave b;
    b.dzl = Currency::fromString(u"0.9");
    b.special = true;
    b.normalFactor = Currency::fromString(u"0.8");
    b.memberFactor = Currency::fromString(u"0.7");
    b.period = MakePeriod(2, {}, {}, QStringLiteral("0000000"));
    SaveBatch(b, {{QStringLiteral("A1"), Currency(10)}, {QStringLiteral("A2"), Currency(25)}});
    EXPECT_EQ(row("A1"), QStringLiteral("0.900|1|8.00|7.00|2|||0000000|0"));
    EXPECT_EQ(row("A2"), QStringLiteral("0.900|1|20.00|17.50|2|||0000000|1"));
    EXPECT_EQ(value("select string_agg(p_id||'='||bz, ';' order by id) from Part_Money_mx").toString(),
              QStringLiteral("A1=批量调价,[零售折扣:0.900];启用特价,[普通折扣:0.800],[会员折扣:0.700];"
                             "A2=批量调价,[零售折扣:0.900];启用特价,[普通折扣:0.800],[会员折扣:0.700]"));

    BatchSave off;  // factors 1: special prices equal the retail price
    SaveBatch(off, {{QStringLiteral("A1"), Currency(10)}});
    EXPECT_EQ(row("A1"), QStringLiteral("1.000|0|10.00|10.00|0||||0"));
    EXPECT_EQ(value("select bz from Part_Money_mx order by id desc limit 1").toString(),
              QStringLiteral("批量调价,[零售折扣:1.000];未启用特价."));
    EXPECT_EQ(count("select count(*) from PartBasic where P_RetailPrice<>P_Member_Price"), 0);  // prices untouched
}

TEST_F(PromotionSaveTest, FailingStatementWritesNothing)
{
    exec("insert into Member_dzl(hylx,P_ID,dzl) values('金卡','A1',0.5)");
    failOn(QStringLiteral("Part_Money_mx"));
    ItemSave s = a1();
    s.discountToClass = true;
    s.typeScheme = true;
    s.typesToClass = true;
    s.typeRates = {{QStringLiteral("金卡"), Currency::fromString(u"0.8")}};
    EXPECT_ANY_THROW(SaveItem(s));
    BatchSave b;
    EXPECT_ANY_THROW(SaveBatch(b, {{QStringLiteral("A1"), Currency(10)}, {QStringLiteral("A3"), Currency(5)}}));
    EXPECT_EQ(count("select count(*) from Part_Money"), 0);
    EXPECT_EQ(typeRates(), QStringLiteral("A1:金卡:0.50"));
    EXPECT_EQ(value("select P_RetailPrice::numeric(9,2) from PartBasic where P_ID='A1'").toString(), QStringLiteral("10.00"));
}

TEST_F(PromotionSaveTest, RepeatedRowsOfOlderVersionsAreReducedToTheLatest)
{
    exec("drop index ix_part_money_pid");
    exec("drop index ix_member_dzl_pid_type");
    exec("insert into Part_Money(P_ID,dzl) values('A1',0.5),('A1',0.6)");
    exec("insert into Member_dzl(hylx,P_ID,dzl) values('金卡','A1',0.5),('金卡','A1',0.6)");
    exec("select ix_promotions()");
    EXPECT_EQ(row("A1"), QStringLiteral("0.600|0|0.00|0.00|0||||0"));
    EXPECT_EQ(typeRates(), QStringLiteral("A1:金卡:0.60"));
}
