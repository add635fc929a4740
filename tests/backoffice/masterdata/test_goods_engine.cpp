// The goods record, its writers and the price changes, against the real database.
#include "backoffice/masterdata/engine/goods.h"
#include "backoffice/masterdata/engine/goodslabels.h"
#include "backoffice/masterdata/engine/goodsprices.h"
#include "backoffice/masterdata/engine/lookuplists.h"
#include "backoffice/masterdata/engine/openingstock.h"
#include "core/admin/sysparams.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/admin/dmservices.h"
#include "tests/support/adminfixture.h"

using namespace AdminFixture;
using Goods::GoodsRecord;

namespace {
class GoodsEngineTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        exec(QStringLiteral("insert into WareBasic(id,W_Name) values('1','主仓')"));
    }
};

GoodsRecord item(const QString &code, const QString &cls = QStringLiteral("00000002"))
{
    GoodsRecord r;
    r.P_ID = code;
    r.P_Name = QStringLiteral("可乐") + code;
    r.P_Specifications = cls;
    r.P_Unit = QStringLiteral("瓶");
    r.P_RetailPrice = Currency(3);
    return r;
}

void addItem(const GoodsRecord &r)
{
    Goods::SaveRequest req;
    req.record = r;
    Goods::Save(req);
}
OpeningStock::Entry opening(const QString &code, Currency qty)
{
    OpeningStock::Entry e;
    e.code = code;
    e.ware = QStringLiteral("主仓");
    e.quantity = qty;
    e.cost = Currency(2);
    return e;
}
QString text(const QString &sql, const QVariantList &p = {}) { return value(sql, p).toString(); }
}

TEST(GoodsRecordTest, DerivedColumns)
{
    struct Case { QString unit, aux; int connec; QString tm1; int lifeUnit, lifeNumber; QString bz, tm1Stored, life; int days; };
    const Case cases[] = {
        {"盒", "条", 10, "69001", 0, 0, "1条=10盒", "69001", "无", 0},
        {"盒", "", 10, "69001", 1, 7, "", "", "7天", 7},
        {"盒", "条", 0, "", 2, 6, "", "", "6月", 180},
        {"", "条", 10, "", 3, 2, "", "", "2年", 730},
    };
    for (const Case &c : cases) {
        GoodsRecord r;
        r.P_Unit = c.unit;
        r.P_A_Unit = c.aux;
        r.Unit_Connec = c.connec;
        r.P_Tm1 = c.tm1;
        r.lifeUnit = c.lifeUnit;
        r.lifeNumber = c.lifeNumber;
        EXPECT_EQ(r.unitConnecText(), c.bz) << c.unit.toStdString() << c.aux.toStdString();
        EXPECT_EQ(r.storedAuxBarcode(), c.tm1Stored);
        EXPECT_EQ(r.usefulLifeText(), c.life);
        EXPECT_EQ(r.usefulLifeDays(), c.days);
    }
    EXPECT_EQ(Goods::costingPos(QStringLiteral("先进先出法")), 1);
    EXPECT_EQ(Goods::costingText(2), QStringLiteral("手工指定法"));
    EXPECT_EQ(OpeningStock::ExpiryText(QDate(2024, 1, 31), 30), QStringLiteral("2024-03-01"));
    EXPECT_EQ(OpeningStock::ExpiryText(QDate(2024, 2, 28), 2), QStringLiteral("2024-03-01"));
}

TEST_F(GoodsEngineTest, ProposedCode)
{
    struct Case { QStringList codes; bool on; QString expected; };
    const Case cases[] = {
        {{}, true, "00001"},
        {{"00007", "00012"}, true, "00013"},
        {{"00007", "A100"}, true, ""},
        {{"99999"}, true, "100000"},
        {{"00041"}, false, ""},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from PartBasic"));
        for (const QString &code : c.codes) putRow(QStringLiteral("PartBasic"), QStringLiteral("P_ID"), code);
        EXPECT_EQ(Goods::NextCode(c.on), c.expected) << c.codes.join(u',').toStdString();
    }
}

TEST_F(GoodsEngineTest, AddStoresEveryColumnAndOpeningStock)
{
    GoodsRecord r = item(QStringLiteral(" 00001 "));
    r.P_A_Unit = QStringLiteral("箱");
    r.Unit_Connec = 12;
    r.P_Tm1 = QStringLiteral("69002");
    r.lifeUnit = 3;
    r.lifeNumber = 2;
    r.costing = 1;
    r.P_Member_Price = Currency::fromString(u"2.5");
    Goods::SaveRequest req;
    req.record = r;
    req.extraBarcodes = {QStringLiteral("  690123  "), QString(), QStringLiteral("690124")};
    req.opening = OpeningStock::Entry{QStringLiteral("00001"), QStringLiteral("主仓"), Currency::fromString(u"0.5"),
                                      Currency(2), 1, QStringLiteral("瓶"), QStringLiteral("690"), QStringLiteral("2026-01-08")};
    Goods::Save(req);
    EXPECT_EQ(text("select P_ID||'|'||Unit_Connec_BZ||'|'||P_Tm1||'|'||P_Useful_Life||'|'||P_Useful_Life_zt||'|'||P_Useful_Life_bz"
                   "||'|'||P_Costing||'|'||P_Member_Price||'|'||Lately_PurchasePrice from PartBasic"),
              QStringLiteral("00001|1箱=12瓶|69002|730|3|2年|先进先出法|2.5000|0.0000"));
    EXPECT_EQ(text("select string_agg(P_TM, ',' order by id) from SP_TM where P_id='00001'"), QStringLiteral("690123,690124"));
    EXPECT_EQ(text("select W_Name||'|'||Part_SL||'|'||Part_CB||'|'||Begin_SL||'|'||Part_Costing from Stock"),
              QStringLiteral("主仓|0.5000|2.0000|0.5000|1"));
    EXPECT_EQ(text("select Zt||'|'||Ztsm||'|'||t_sl||'|'||KC_sl||'|'||Unit_SL||'|'||Useful_Life||'|'||U_Name||'|'||T_P_Tm "
                   "from StockChange"),
              QStringLiteral("1|期初建账|0.5000|0.5000|0.5000|2026-01-08|admin|690"));

    // the same code again, typed in another case and with blanks, is refused
    GoodsRecord again = item(QStringLiteral("00001 "));
    Goods::SaveRequest dup;
    dup.record = again;
    try {
        Goods::Save(dup);
        FAIL() << "duplicate code saved";
    } catch (const Refusal &e) {
        EXPECT_EQ(e.message(), Goods::CodeTakenText);
    }
}

TEST_F(GoodsEngineTest, NonStockItemAndNegativeOpeningWriteNoStock)
{
    Goods::SaveRequest req;
    req.record = item(QStringLiteral("00001"));
    req.record.Kc_SP = 1;
    req.opening = opening(QStringLiteral("00001"), Currency(10));
    Goods::Save(req);
    EXPECT_EQ(count("select count(*) from Stock"), 0);

    req.record = item(QStringLiteral("00002"));
    req.opening->code = QStringLiteral("00002");
    req.opening->quantity = Currency(-1);
    EXPECT_THROW(Goods::Save(req), Refusal);
    req.opening->quantity = Currency(1);
    req.opening->ware.clear();
    EXPECT_THROW(Goods::Save(req), Refusal);
    EXPECT_EQ(count("select count(*) from PartBasic where P_ID='00002'"), 0);
}

TEST_F(GoodsEngineTest, FailureInsideTheSaveLeavesNothing)
{
    failOn(QStringLiteral("StockChange"));
    Goods::SaveRequest req;
    req.record = item(QStringLiteral("00001"));
    req.extraBarcodes = {QStringLiteral("690123")};
    req.opening = opening(QStringLiteral("00001"), Currency(5));
    EXPECT_THROW(Goods::Save(req), DbError);
    EXPECT_EQ(count("select count(*) from PartBasic"), 0);
    EXPECT_EQ(count("select count(*) from SP_TM"), 0);
    EXPECT_EQ(count("select count(*) from Stock"), 0);
}

TEST_F(GoodsEngineTest, UniqueIndexGuardsTwoWorkstations)
{
    // a row inserted by another program after this one's existence test
    putRow(QStringLiteral("PartBasic"), QStringLiteral("P_ID"), QStringLiteral("a1"));
    EXPECT_THROW(exec(QStringLiteral("insert into PartBasic(P_ID) values(' A1')")), DbError);
}

TEST_F(GoodsEngineTest, EditKeepsCodeAndLatestPriceAndAppliesClassCommission)
{
    addItem(item(QStringLiteral("00001")));
    addItem(item(QStringLiteral("00002")));
    addItem(item(QStringLiteral("00003"), QStringLiteral("00000003")));
    exec(QStringLiteral("update PartBasic set Lately_PurchasePrice=7 where P_ID='00001'"));
    Goods::SaveRequest req;
    req.adding = false;
    req.record = item(QStringLiteral("00001"));
    req.record.P_Name = QStringLiteral("雪碧");
    req.record.tc = 2;
    req.record.Tc_Money = Currency(5);
    req.classCommission = true;
    Goods::Save(req);
    EXPECT_EQ(text("select P_Name||'|'||Lately_PurchasePrice from PartBasic where P_ID='00001'"), QStringLiteral("雪碧|7.0000"));
    EXPECT_EQ(text("select string_agg(P_ID||':'||tc||':'||Tc_Money, ',' order by P_ID) from PartBasic"),
              QStringLiteral("00001:2:5.0000,00002:2:5.0000,00003:0:0.0000"));
}

TEST_F(GoodsEngineTest, BarcodeTest)
{
    GoodsRecord a = item(QStringLiteral("00001"));
    a.P_Tm = QStringLiteral("690");
    addItem(a);
    EXPECT_TRUE(Goods::BarcodeTaken(QStringLiteral("690")));
    EXPECT_FALSE(Goods::BarcodeTaken(QStringLiteral("690"), QStringLiteral("00001")));
    EXPECT_FALSE(Goods::BarcodeTaken(QString()));
}

TEST_F(GoodsEngineTest, DeleteTakesOpeningRowsBarcodesAndCounterPrices)
{
    Goods::SaveRequest req;
    req.record = item(QStringLiteral("00001"));
    req.extraBarcodes = {QStringLiteral("690123")};
    req.opening = opening(QStringLiteral("00001"), Currency(5));
    Goods::Save(req);
    exec(QStringLiteral("insert into Part_Money(P_ID) values('00001')"));
    exec(QStringLiteral("insert into Part_Money_mx(p_id) values('00001')"));
    exec(QStringLiteral("insert into Member_dzl(P_ID) values('00001')"));
    addItem(item(QStringLiteral("00002")));
    exec(QStringLiteral("insert into StockChange(Zt,P_ID,Sl) values(4,'00002',1)"));

    EXPECT_THROW(Goods::CheckDeletable(QStringLiteral("00002")), Refusal);
    EXPECT_THROW(Goods::Delete(QStringLiteral("00002")), Refusal);
    Goods::Delete(QStringLiteral("00001"));
    for (const char *t : {"PartBasic", "StockChange", "Stock", "SP_TM", "Part_Money", "Part_Money_mx", "Member_dzl"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where P_ID='00001'").arg(QLatin1String(t))), 0) << t;

    exec(QStringLiteral("insert into Member_dzl(P_ID) values('00002')"));
    exec(QStringLiteral("insert into CfKb(P_ID_1,P_ID_2) values('00009','00002')"));
    Goods::ForceDelete(QStringLiteral("00002"));
    EXPECT_EQ(count("select count(*) from PartBasic"), 0);
    EXPECT_EQ(count("select count(*) from StockChange"), 0);
    EXPECT_EQ(count("select count(*) from Member_dzl"), 0);
    EXPECT_EQ(count("select count(*) from CfKb"), 0);
    EXPECT_EQ(count("select count(*) from UseLog where Content='强制删除商品：[00002]'"), 1);
}

TEST_F(GoodsEngineTest, ForceDeleteFailureKeepsEverything)
{
    addItem(item(QStringLiteral("00001")));
    exec(QStringLiteral("insert into StockPD(P_ID) values('00001')"));
    failOn(QStringLiteral("StockPD"));
    EXPECT_THROW(Goods::ForceDelete(QStringLiteral("00001")), DbError);
    EXPECT_EQ(count("select count(*) from PartBasic"), 1);
    EXPECT_EQ(count("select count(*) from UseLog where Content like '强制删除%'"), 0);
}

TEST_F(GoodsEngineTest, StopToggle)
{
    addItem(item(QStringLiteral("00001")));
    EXPECT_TRUE(Goods::ToggleStop(QStringLiteral("00001")));
    EXPECT_FALSE(Goods::ToggleStop(QStringLiteral("00001")));
}

TEST_F(GoodsEngineTest, BatchPriceRulesSeeEarlierLines)
{
    addItem(item(QStringLiteral("00001")));
    addItem(item(QStringLiteral("00002")));
    exec(QStringLiteral("update PartBasic set P_PurchasePrice1=10, P_TradePrice1=10, P_RetailPrice=3"));
    std::array<GoodsPrices::Rule, 9> rules{};
    rules[0] = {1, 110};   // 计划进价1 = 计划进价1 X 110%
    rules[6] = {1, 150};   // 零售价格 = 计划进价1 X 150%
    rules[7] = {4, 0};     // 最低售价 = 批发价格1 X 0%
    GoodsPrices::ApplyRules({QStringLiteral("00001")}, rules);
    EXPECT_EQ(text("select P_PurchasePrice1||'|'||P_RetailPrice||'|'||P_MinimumPrice from PartBasic where P_ID='00001'"),
              QStringLiteral("11.0000|16.5000|0.0000"));
    EXPECT_EQ(text("select P_RetailPrice from PartBasic where P_ID='00002'"), QStringLiteral("3.0000"));
    EXPECT_EQ(count("select count(*) from UseLog where Content like '批量调价：%'"), 3);
    EXPECT_EQ(count("select count(*) from UseLog where Content='批量调价：商品编码：[00001]零售价格=计划进价1X150%'"), 1);

    failOn(QStringLiteral("PartBasic"));
    EXPECT_THROW(GoodsPrices::ApplyRules({QStringLiteral("00001")}, rules), DbError);
}

TEST_F(GoodsEngineTest, BulkPriceTableWritesOnlyEditedRows)
{
    Globals::CurrentUserName = QStringLiteral("o'brien%");
    addItem(item(QStringLiteral("00001")));
    addItem(item(QStringLiteral("00002")));
    GoodsRecord stopped = item(QStringLiteral("00003"));
    stopped.P_StopUse = true;
    addItem(stopped);
    const QString t = GoodsPrices::SptjTable(Globals::CurrentUserName);
    GoodsPrices::BuildSptj(t);
    GoodsPrices::BuildSptj(t); // a second opening rebuilds it
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t)), 2);

    TMyADOQuery q;
    q.SQL.Add(GoodsPrices::SptjSelect(t, false));
    q.setParams(QStringLiteral("%"), QStringLiteral("%\\%%"));
    q.OpenQuery();
    EXPECT_EQ(q.RecordCount(), 0); // a typed % matches itself only

    std::array<Currency, 9> prices{};
    prices[6] = Currency(9);
    GoodsPrices::WriteSptjRow(t, QStringLiteral("00001"), prices);
    exec(QStringLiteral("update PartBasic set P_RetailPrice=4 where P_ID='00002'")); // another operator
    EXPECT_EQ(GoodsPrices::SaveSptj(t, {QStringLiteral("00001")}), 1);
    EXPECT_EQ(text("select string_agg(P_RetailPrice::text, ',' order by P_ID) from PartBasic"), QStringLiteral("9.0000,4.0000,3.0000"));
}

TEST_F(GoodsEngineTest, LabelRecords)
{
    GoodsLabels::Item it{QStringLiteral("00001"), QStringLiteral("可乐"), QString(), Currency(3), Currency::fromString(u"2.5"),
                         QStringLiteral("瓶"), QStringLiteral("500ml"), QStringLiteral("A"), QStringLiteral("广州"), QStringLiteral("饮料")};
    struct Case { int mode; QString barcode; int filled; QString text; };
    const Case cases[] = {{0, "", 0, ""}, {0, "690", 3, "690"}, {1, "690", 3, "00001"}, {2, "", 3, "00001"}, {2, "690", 3, "690"}};
    for (const Case &c : cases) {
        it.barcode = c.barcode;
        EXPECT_EQ(GoodsLabels::Fill(it, 3, c.mode), c.filled) << c.mode;
        if (c.filled == 0) continue;
        EXPECT_EQ(DmServices::LabelRecords()[1][2], c.text);
        EXPECT_TRUE(DmServices::LabelRecords()[4][0].isEmpty());
    }
    EXPECT_EQ(DmServices::LabelRecords()[3][3], QStringLiteral("3.00"));
    EXPECT_EQ(DmServices::LabelRecords()[3][4], QStringLiteral("2.50"));
    EXPECT_EQ(DmServices::LabelRecords()[3][9], QStringLiteral("饮料"));
    QString why;
    EXPECT_EQ(GoodsLabels::Fill(it, 1001, 2, &why), -1); // over the buffer's capacity
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(GoodsEngineTest, LookupListRename)
{
    exec(QStringLiteral("delete from P_Unit"));
    EXPECT_TRUE(LookupLists::Add(LookupLists::Units, QStringLiteral(" 盒")));
    EXPECT_TRUE(LookupLists::Add(LookupLists::Units, QStringLiteral("瓶")));
    addItem(item(QStringLiteral("00001")));
    EXPECT_TRUE(LookupLists::Rename(LookupLists::Units, QStringLiteral("瓶"), QStringLiteral("支")));
    EXPECT_EQ(LookupLists::Texts(LookupLists::Units), (QStringList{QStringLiteral(" 盒"), QStringLiteral("支")}));
    EXPECT_EQ(text("select P_Unit from PartBasic"), QStringLiteral("瓶"));
    LookupLists::Remove(LookupLists::Units, QStringLiteral(" 盒"));
    EXPECT_EQ(LookupLists::Texts(LookupLists::Units), QStringList{QStringLiteral("支")});
}
