// The stock engine against the real database: split and bundle postings (stock,
// layers on both sides, refusals under the lock, typed costs, recipes, numbers), the
// exact values the stock documents keep, and the stock value every view shows.
#include "backoffice/stock/engine/splitbundle.h"
#include "backoffice/stock/engine/stockviews.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <QFile>
#include <functional>

using namespace PostingFixture;
using EngineError::Code;

namespace {
const QString W1 = QStringLiteral("主仓库");
const QString W2 = QStringLiteral("二号库");
const QString Today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

class StockEngine : public PostingFixture::BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        for (const auto &g : {Goods{QStringLiteral("A1"), QStringLiteral("平均商品"), Average},
                              Goods{QStringLiteral("A2"), QStringLiteral("平均二"), Average},
                              Goods{QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo},
                              Goods{QStringLiteral("F2"), QStringLiteral("先进二"), Fifo},
                              Goods{QStringLiteral("K1"), QStringLiteral("礼盒"), Fifo}})
            addGoods(g);
        DMx::ExeSQL(QStringLiteral("update PartBasic set P_Specifications = '00000001', P_RetailPrice = 20"));
        DMx::ExeSQL(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) select '', '00000001', '所有类型'"
                                   " where not exists (select 1 from Part_Class where Child_Num = '00000001')"));
        DMx::ExeSQL(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', :v0), ('2', :v1)"), {W1, W2});
    }
    void receive(const QString &goods, int sl, int dj, const QString &w = W1)
    {
        Posting::Document d;
        d.warehouse = w;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商一");
        d.lines = {{goods, Currency(sl), Currency(dj), Currency(1), false}};
        d.due = Currency(sl * dj);
        Posting::postPurchase(d);
    }
    QString sell(const QString &goods, int sl, int dj)
    {
        Posting::Document d;
        d.warehouse = W1;
        d.partnerId = QStringLiteral("C1");
        d.partnerName = QStringLiteral("客户一");
        d.lines = {{goods, Currency(sl), Currency(dj), Currency(1), false}};
        d.due = Currency(sl * dj);
        return Posting::postSale(d);
    }
    // A document with its work lines (goods, coefficient).
    SplitBundle::Document doc(SplitBundle::Kind k, const QString &goods, Currency qty,
                              const QList<QPair<QString, Currency>> &lines, bool negative = false)
    {
        SplitBundle::Document d;
        d.kind = k;
        d.number = SplitBundle::NextNumber(k, d.date, QStringLiteral("admin"), QStringLiteral("01"));
        d.outWarehouse = W1;
        d.inWarehouse = k == SplitBundle::Kind::Split ? W2 : W1;
        d.goods = goods;
        d.quantity = qty;
        d.allowNegative = negative;
        SplitBundle::DeleteLines(d.number);
        for (const auto &l : lines) SplitBundle::AddLine(d.number, l.first, l.second, Currency(), QStringLiteral("admin"));
        return d;
    }
    static Currency value(const QString &goods, const QString &w)
    {
        return StockViews::StockValues({{goods, w}}).value({goods, w}).value;
    }
    // What the open layers of goods in a warehouse hold, read from the journal.
    static Currency layerValue(const QString &goods, const QString &w)
    {
        return scalar(QStringLiteral(
            "select coalesce(sum(kv_LayerValue(kv_LayerFullValue(Zt, Dj, Sl, dzl, Cb, CB_JE, Layer_JE),"
            " abs(Unit_SL), t_sl)), 0) from StockChange"
            " where P_ID = '%1' and W_Name = '%2' and t_sl > 0 and (Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0))")
                          .arg(goods, w));
    }
    static Currency cell(const QString &sql) { return scalar(sql); }
    void expectConsistent(const QStringList &goods)
    {
        for (const QString &g : goods)
            for (const QString &w : {W1, W2}) {
                EXPECT_EQ(stockOf(g, w), movementSum(g, w)) << qPrintable(g + w);
                if (Costing(g) == Fifo && stockOf(g, w) >= Currency()) {
                    EXPECT_EQ(openLayers(g, w), stockOf(g, w)) << qPrintable(g + w);
                    EXPECT_EQ(value(g, w), layerValue(g, w)) << qPrintable(g + w);
                }
            }
        EXPECT_EQ(badLayers(), 0);
        EXPECT_EQ(summaryDifferences(), 0);
    }
    static QString Costing(const QString &g) { return StockViews::Costing(g); }
};
} // namespace

TEST_F(StockEngine, SplitPostsEachRowAtItsOwnCostAndConsumesLayers)
{
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("F1"), 10, 12);
    receive(QStringLiteral("A1"), 4, 3, W2);
    SplitBundle::Document d = doc(SplitBundle::Kind::Split, QStringLiteral("F1"), Currency(2),
                                  {{QStringLiteral("A1"), Currency(3)}, {QStringLiteral("F2"), Currency::fromString(u"0.5")}});
    d.typedCosts.insert(QStringLiteral("F2"), Currency(7)); // F2 is new to the second warehouse
    d.saveRecipe = true;
    const QString no = SplitBundle::post(d);
    EXPECT_EQ(no, d.number);
    EXPECT_TRUE(no.startsWith(QStringLiteral("CF")));
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select Zt, Ztsm, P_ID, W_Name, Sl, Cb, CB_JE, KC_sl, bz from StockChange where id = :v0 order by Auto_ID"),
                 {no});
    struct Row { int zt; const char16_t *ztsm; const char *goods; QString w; int sl; int cb; int cbje; int kc; };
    const Row want[] = {
        {11, u"拆分减少", "F1", W1, 2, 10, 20, 13}, // out at its layers: 2 × 10, Cb 10 a unit
        {12, u"拆分增加", "A1", W2, 6, 3, 18, 10},  // 6 at A1's own cost 3
        {12, u"拆分增加", "F2", W2, 1, 7, 7, 1},    // 1 at the typed cost 7
    };
    ASSERT_EQ(q.RecordCount(), 3);
    for (const Row &r : want) {
        EXPECT_EQ(q.Fields(0).AsInteger(), r.zt);
        EXPECT_EQ(q.Fields(1).AsString(), QString::fromUtf16(r.ztsm));
        EXPECT_EQ(q.Fields(2).AsString(), QLatin1String(r.goods));
        EXPECT_EQ(q.Fields(3).AsString(), r.w);
        EXPECT_EQ(q.Fields(4).AsCurrency(), Currency(r.sl));
        EXPECT_EQ(q.Fields(5).AsCurrency(), Currency(r.cb));
        EXPECT_EQ(q.Fields(6).AsCurrency(), Currency(r.cbje));
        EXPECT_EQ(q.Fields(7).AsCurrency(), Currency(r.kc));
        q.Next();
    }
    // unit costs stay; the recipe is the lines just posted; the lines are gone
    EXPECT_EQ(cell(QStringLiteral("select Part_CB from Stock where P_ID='A1' and W_Name='二号库'")), Currency(3));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from CfKb where P_ID_1='F1' and ZT=1")), Currency(2));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from T_Table where id='%1'").arg(no)), Currency());
    // the next split of the day counts on
    const SplitBundle::Document d2 = doc(SplitBundle::Kind::Split, QStringLiteral("F1"), Currency(1), {{QStringLiteral("A1"), Currency(1)}});
    EXPECT_TRUE(d2.number.endsWith(QStringLiteral("-0002")));
    SplitBundle::post(d2);
    EXPECT_EQ(cell(QStringLiteral("select count(*) from CfKb where P_ID_1='F1' and ZT=1")), Currency(2)); // unticked: kept
    expectConsistent({QStringLiteral("F1"), QStringLiteral("A1"), QStringLiteral("F2")});
}

TEST_F(StockEngine, BundleConsumesComponentLayersAndOpensOne)
{
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("F1"), 10, 12);
    receive(QStringLiteral("A1"), 10, 3);
    receive(QStringLiteral("K1"), 1, 50);
    SplitBundle::Document d = doc(SplitBundle::Kind::Bundle, QStringLiteral("K1"), Currency(3),
                                  {{QStringLiteral("F1"), Currency(2)}, {QStringLiteral("A1"), Currency(1)}});
    SplitBundle::post(d);
    EXPECT_EQ(stockOf(QStringLiteral("K1"), W1), Currency(4));
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W1), Currency(9)); // 6 taken from the oldest layers
    EXPECT_EQ(value(QStringLiteral("F1"), W1), Currency(108));    // 9 @ 12 left of 5 @ 10 and 10 @ 12
    // the bundle row is a layer: selling the bundles takes it after the first one
    sell(QStringLiteral("K1"), 2, 80);
    EXPECT_EQ(value(QStringLiteral("K1"), W1), Currency(100));
    expectConsistent({QStringLiteral("F1"), QStringLiteral("A1"), QStringLiteral("K1")});
}

// Goods coming in and going out of a split or a bundle move value by the rules every
// posting follows: out at what the row gives up (its layers, or its share), the row's
// Cb that value per unit; in at the row's own unit value (average: as an overflow),
// first-in first-out goods filling what is owed before a layer opens. The books'
// check after the test proves stock, layers and value agree.
TEST_F(StockEngine, SplitAndBundleMoveValueByTheRulesOfEveryPosting)
{
    addGoods({QStringLiteral("B1"), QStringLiteral("平均箱装"), Average, QStringLiteral("个"), QStringLiteral("箱"), 24});
    // B1: 10 个 @ 5 and 1 箱 @ 95 (24 个): 34 个 worth 145, shown at 4.2647
    Posting::Document r;
    r.warehouse = W1;
    r.partnerId = QStringLiteral("S1");
    r.partnerName = QStringLiteral("供应商一");
    r.lines = {{QStringLiteral("B1"), Currency(10), Currency(5), Currency(1), false},
               {QStringLiteral("B1"), Currency(1), Currency(95), Currency(1), true}};
    r.due = Currency(145);
    Posting::postPurchase(r);
    receive(QStringLiteral("A1"), 10, 3);
    receive(QStringLiteral("F2"), 2, 7, W2);
    // a bundle in the second warehouse takes 4 of F2's 2 (negative stock allowed): F2
    // is owed 2 there, its one layer (14) and 2 at its cost 7 taken
    SplitBundle::Document b = doc(SplitBundle::Kind::Bundle, QStringLiteral("K1"), Currency(2),
                                  {{QStringLiteral("F2"), Currency(2)}}, true);
    b.outWarehouse = b.inWarehouse = W2;
    b.typedCosts.insert(QStringLiteral("K1"), Currency(9));
    SplitBundle::post(b);
    // a split of 1 A1 into 5 F2 in the second warehouse fills the 2 owed first: 3 left
    // in one layer of 3 @ 7, worth 21
    SplitBundle::Document s = doc(SplitBundle::Kind::Split, QStringLiteral("A1"), Currency(1), {{QStringLiteral("F2"), Currency(5)}});
    SplitBundle::post(s);
    // a split of 1 A1 into 24 B1 in the first warehouse: in at B1's own unit value
    // there (145 for 34), as an overflow would come in: 58 worth 247.3529
    SplitBundle::Document s2 = doc(SplitBundle::Kind::Split, QStringLiteral("A1"), Currency(1), {{QStringLiteral("B1"), Currency(24)}});
    s2.inWarehouse = W1;
    SplitBundle::post(s2);
    // a bundle of 1 K1 from all 58 B1: out at all they are worth
    SplitBundle::Document b2 = doc(SplitBundle::Kind::Bundle, QStringLiteral("K1"), Currency(1), {{QStringLiteral("B1"), Currency(58)}});
    b2.typedCosts.insert(QStringLiteral("K1"), Currency(9));
    SplitBundle::post(b2);
    // F1 owed in each warehouse at a value other than its unit cost: 30 @ 3 received,
    // sold and the receipt struck out (−30 worth −90), then 10 @ 7 received: −20 worth
    // −20 at a unit cost of 7
    for (const QString &w : {W1, W2}) {
        Posting::Document in;
        in.warehouse = w;
        in.partnerId = QStringLiteral("S1");
        in.partnerName = QStringLiteral("供应商一");
        in.lines = {{QStringLiteral("F1"), Currency(30), Currency(3), Currency(1), false}};
        const QString rk = Posting::postPurchase(in);
        Posting::Document out = in;
        out.partnerId = QStringLiteral("C1");
        out.partnerName = QStringLiteral("客户一");
        out.lines = {{QStringLiteral("F1"), Currency(30), Currency(5), Currency(1), false}};
        Posting::postSale(out);
        DMx::ExeSQL(QStringLiteral("select p_ReverseDocument(1, :v0, 2, true, '2026-01-01 10:00:00', 'admin')"), {rk});
        receive(QStringLiteral("F1"), 10, 7, w);
    }
    // a split of 1 A1 into 25 F1 in the second warehouse and a bundle of 25 F1 from 5 A1
    // in the first come in at F1's unit cost 7, fill the 20 owed first and open a layer
    // of 5 worth 35: each row moved the value from −20 to 35
    SplitBundle::Document s3 = doc(SplitBundle::Kind::Split, QStringLiteral("A1"), Currency(1), {{QStringLiteral("F1"), Currency(25)}});
    SplitBundle::post(s3);
    SplitBundle::Document b3 = doc(SplitBundle::Kind::Bundle, QStringLiteral("F1"), Currency(25),
                                   {{QStringLiteral("A1"), Currency::fromString(u"0.2")}});
    SplitBundle::post(b3);
    struct Case { const char *what; QString sql; Currency want; };
    const Case cases[] = {
        {"F2 stock in the second warehouse", QStringLiteral("select Part_SL from Stock where P_ID='F2' and W_Name='二号库'"), Currency(3)},
        {"F2 open layers there", QStringLiteral("select sum(t_sl) from StockChange where P_ID='F2' and W_Name='二号库' and t_sl > 0 and Zt in (2, 12, 13)"), Currency(3)},
        {"F2 value there", QStringLiteral("select Part_ZJE from Stock where P_ID='F2' and W_Name='二号库'"), Currency(21)},
        {"F2 split row: what it moved", QStringLiteral("select CB_JE from StockChange where id='%1' and P_ID='F2'").arg(s.number), Currency(35)},
        {"B1 split in: its share of 145 for 34", QStringLiteral("select CB_JE from StockChange where id='%1' and P_ID='B1'").arg(s2.number),
         Currency::fromString(u"102.3529")},
        {"B1 bundled: all it was worth", QStringLiteral("select CB_JE from StockChange where id='%1' and P_ID='B1'").arg(b2.number),
         Currency::fromString(u"247.3529")},
        {"B1 bundled: its Cb that value per 个", QStringLiteral("select Cb from StockChange where id='%1' and P_ID='B1'").arg(b2.number),
         Currency::fromString(u"4.2647")},
        {"B1 left in the first warehouse", QStringLiteral("select Part_ZJE from Stock where P_ID='B1' and W_Name='主仓库'"), Currency()},
    };
    struct Filled { const char *what; const SplitBundle::Document &d; QString w; };
    const Filled filled[] = {{"split into F1 owed", s3, W2}, {"bundle of F1 owed", b3, W1}};
    for (const Filled &f : filled) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(stockOf(QStringLiteral("F1"), f.w), Currency(5));
        EXPECT_EQ(openLayers(QStringLiteral("F1"), f.w), Currency(5));
        EXPECT_EQ(value(QStringLiteral("F1"), f.w), Currency(35));
        EXPECT_EQ(layerValue(QStringLiteral("F1"), f.w), Currency(35));
        EXPECT_EQ(cell(QStringLiteral("select CB_JE from StockChange where id='%1' and P_ID='F1'").arg(f.d.number)), Currency(55));
    }
    EXPECT_TRUE(booksFaults().isEmpty()) << booksFaults().join(u'\n').toStdString();
    for (const Case &c : cases) EXPECT_EQ(cell(c.sql), c.want) << c.what;
}

TEST_F(StockEngine, RefusalsLeaveNothingBehind)
{
    receive(QStringLiteral("A1"), 4, 3);
    receive(QStringLiteral("F1"), 2, 10);
    struct Case {
        const char *name;
        SplitBundle::Kind kind;
        const char *goods;
        int qty;
        QList<QPair<QString, Currency>> lines;
        bool negative;
        Code code;
        QString argument;
    };
    using K = SplitBundle::Kind;
    const Case cases[] = {
        {"split beyond stock", K::Split, "A1", 5, {{QStringLiteral("A2"), Currency(1)}}, false, Code::SplitShortage, QStringLiteral("4")},
        {"split of goods without stock", K::Split, "A2", 1, {{QStringLiteral("A1"), Currency(1)}}, false, Code::SplitShortage, QStringLiteral("0")},
        {"split quantity 0", K::Split, "A1", 0, {{QStringLiteral("A2"), Currency(1)}}, true, Code::QuantityNotPositive, {}},
        {"negative coefficient", K::Split, "A1", 1, {{QStringLiteral("A2"), Currency(-1)}}, true, Code::SplitCoefficient, QStringLiteral("平均二")},
        {"bundle coefficient 0", K::Bundle, "K1", 1, {{QStringLiteral("A1"), Currency()}}, true, Code::BundleCoefficient, QStringLiteral("平均商品")},
        {"new goods without a cost", K::Split, "A1", 1, {{QStringLiteral("A2"), Currency(1)}}, false, Code::CostNeeded, QStringLiteral("平均二")},
        {"bundle short, missing row counts 0", K::Bundle, "K1", 2,
         {{QStringLiteral("A1"), Currency(3)}, {QStringLiteral("F2"), Currency(1)}}, false, Code::BundleShortageList,
         QStringLiteral("商品编码：A1  库存数量：4  所需数量：6\r商品编码：F2  库存数量：0  所需数量：2\r")},
    };
    for (const Case &c : cases) {
        SplitBundle::Document d = doc(c.kind, QLatin1String(c.goods), Currency(c.qty), c.lines, c.negative);
        if (c.code != Code::CostNeeded)
            d.typedCosts = {{QStringLiteral("A1"), Currency(1)}, {QStringLiteral("A2"), Currency(1)}, {QStringLiteral("K1"), Currency(1)}};
        if (c.code == Code::BundleShortageList)
            EXPECT_EQ(SplitBundle::BundleShortage(d.number, W1, d.quantity), c.argument);
        try {
            SplitBundle::post(d);
            ADD_FAILURE() << c.name;
        } catch (const Refusal &r) {
            EXPECT_EQ(r.code(), c.code) << c.name;
            if (!c.argument.isEmpty()) EXPECT_EQ(r.argument(), c.argument) << c.name;
        }
        EXPECT_EQ(cell(QStringLiteral("select count(*) from StockChange where Zt > 10")), Currency()) << c.name;
        EXPECT_EQ(cell(QStringLiteral("select count(*) from Stock where P_ID in ('A2', 'K1', 'F2')")), Currency()) << c.name;
        EXPECT_EQ(cell(QStringLiteral("select count(*) from T_Table where id = '%1'").arg(d.number)), Currency(c.lines.size())) << c.name;
        SplitBundle::DeleteLines(d.number);
    }
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W1), Currency(4));
}

TEST_F(StockEngine, NegativeStockAllowedMakesMissingRowsBelowZeroAtCostZero)
{
    // with negative stock allowed a component and a split goods without a row go below 0
    receive(QStringLiteral("A1"), 4, 3);
    SplitBundle::Document b = doc(SplitBundle::Kind::Bundle, QStringLiteral("K1"), Currency(2),
                                  {{QStringLiteral("A2"), Currency(1)}}, true);
    b.typedCosts.insert(QStringLiteral("K1"), Currency(9));
    SplitBundle::post(b);
    EXPECT_EQ(stockOf(QStringLiteral("A2"), W1), Currency(-2));
    EXPECT_EQ(cell(QStringLiteral("select Part_CB from Stock where P_ID='A2' and W_Name='主仓库'")), Currency());
    EXPECT_EQ(cell(QStringLiteral("select Part_CB from Stock where P_ID='K1' and W_Name='主仓库'")), Currency(9));
    SplitBundle::Document s = doc(SplitBundle::Kind::Split, QStringLiteral("F2"), Currency(1), {{QStringLiteral("A1"), Currency(2)}}, true);
    s.typedCosts.insert(QStringLiteral("A1"), Currency(5));
    SplitBundle::post(s);
    EXPECT_EQ(stockOf(QStringLiteral("F2"), W1), Currency(-1));
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W2), Currency(2));
    EXPECT_EQ(movementSum(QStringLiteral("A2"), W1), Currency(-2));
    EXPECT_EQ(movementSum(QStringLiteral("F2"), W1), Currency(-1));
}

TEST_F(StockEngine, StockDocumentsKeepExactValues)
{
    // 3 @ 10 and 3 @ 11: average goods worth 63 at a shown cost of 10.5; first-in
    // first-out goods worth their layers in both warehouses through every document
    receive(QStringLiteral("A1"), 3, 10);
    receive(QStringLiteral("A1"), 3, 11);
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("F1"), 10, 12);
    using Posting::StockDocKind;
    auto post = [](StockDocKind k, const QString &goods, int sl, int dj) {
        Posting::StockDocument d;
        d.kind = k;
        d.warehouse = W1;
        d.toWarehouse = W2;
        d.handler = QStringLiteral("张三");
        d.lines = {Posting::Line{goods, Currency(sl), Currency(dj)}};
        return Posting::postStockDocument(d);
    };
    const Currency a0 = cell(QStringLiteral("select Part_ZJE from Stock where P_ID='A1' and W_Name='主仓库'"));
    const QString loss = post(StockDocKind::Loss, QStringLiteral("A1"), 2, 1);
    EXPECT_EQ(cell(QStringLiteral("select CB_JE from StockChange where id='%1'").arg(loss)),
              -(a0 - cell(QStringLiteral("select Part_ZJE from Stock where P_ID='A1' and W_Name='主仓库'"))));
    EXPECT_EQ(cell(QStringLiteral("select Part_ZJE from Stock where P_ID='A1' and W_Name='主仓库'")), Currency(42));
    post(StockDocKind::Transfer, QStringLiteral("F1"), 7, 1);   // 5 @ 10 and 2 @ 12 go across
    post(StockDocKind::Loss, QStringLiteral("F1"), 1, 1);       // 1 @ 12
    post(StockDocKind::Overflow, QStringLiteral("F1"), 2, 13);  // a layer of 2 @ 13
    post(StockDocKind::Transfer, QStringLiteral("F1"), 1, 99);  // back to the oldest: 1 @ 12
    EXPECT_EQ(value(QStringLiteral("F1"), W1), Currency(6 * 12 + 26));
    EXPECT_EQ(value(QStringLiteral("F1"), W2), Currency(86));
    EXPECT_EQ(cell(QStringLiteral("select sum(CB_JE) from StockChange where P_ID='F1'")), Currency(5 * 10 + 10 * 12 - 12 + 26));
    expectConsistent({QStringLiteral("F1")});
}

TEST_F(StockEngine, FifoGoodsAreWorthTheirLayersInEveryView)
{
    // receive 5 @ 10 and 10 @ 12, sell 3: the layers hold 2 @ 10 and 10 @ 12 = 140, not
    // 12 × 12 = 144 as quantity × last receipt price would say
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("F1"), 10, 12);
    sell(QStringLiteral("F1"), 3, 20);
    const Currency v(140), q(12), cb = Currency::fromString(u"11.6667");
    EXPECT_EQ(cell(QStringLiteral("select Part_SL * Part_CB from Stock where P_ID='F1'")), Currency(144));
    TMyADOQuery t;
    StockViews::StockList(t, false, {}, QStringLiteral("F1"), {});
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("zje")).AsCurrency(), v);
    EXPECT_EQ(t.FieldByName(QStringLiteral("cb")).AsCurrency(), cb);
    StockViews::Distribution(t, StockViews::Warehouses({W1, W2}), QStringLiteral("F1"));
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("F_1_cbzj")).AsCurrency(), v);
    EXPECT_EQ(t.FieldByName(QStringLiteral("F_1_cb")).AsCurrency(), cb);
    EXPECT_EQ(t.FieldByName(QStringLiteral("F_2_sl")).AsCurrency(), Currency());
    EXPECT_EQ(t.FieldByName(QStringLiteral("cbzj")).AsCurrency(), v);
    EXPECT_EQ(t.FieldByName(QStringLiteral("xszj")).AsCurrency(), Currency(240));
    StockViews::Movements(t, {}, QStringLiteral("F1"), QDate::currentDate(), QDate::currentDate(), QDate::currentDate());
    EXPECT_EQ(t.FieldByName(QStringLiteral("qmje")).AsCurrency(), v);
    EXPECT_EQ(t.FieldByName(QStringLiteral("qcje")).AsCurrency(), Currency()); // nothing before today
    StockViews::WarehouseSummary(t, {W1, W2});
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("zcb")).AsCurrency(), v);
    StockViews::ClassSummary(t, {});
    EXPECT_EQ(t.FieldByName(QStringLiteral("zcb")).AsCurrency(), v);
    StockViews::GoodsStock(t, QStringLiteral("F1"), {W1, W2});
    EXPECT_EQ(t.FieldByName(QStringLiteral("zje")).AsCurrency(), v);
    EXPECT_EQ(t.FieldByName(QStringLiteral("Part_CB")).AsCurrency(), cb);
    EXPECT_EQ(StockViews::StockValues({{QStringLiteral("F1"), W1}}).value({QStringLiteral("F1"), W1}).quantity, q);
    // the detail's balance stays as each row recorded it
    StockViews::DetailFilter f;
    f.from = f.to = QDate::currentDate();
    f.goods = QStringLiteral("F1");
    StockViews::Detail(t, f);
    ASSERT_EQ(t.RecordCount(), 3);
    t.Last();
    EXPECT_EQ(t.FieldByName(QStringLiteral("cbzje")).AsCurrency(), Currency(120)); // 12 at the sale's cost 10
    // sales figures: 3 sold at 20, cost 30
    const StockViews::SalesFigures s = StockViews::Sales(QStringLiteral("F1"), {}, QDate::currentDate());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.quantity[i], Currency(3));
        EXPECT_EQ(s.amount[i], Currency(60));
        EXPECT_EQ(s.profit[i], Currency(30));
    }
}

TEST_F(StockEngine, AverageCostChangeLogsAndRefusesFifoGoods)
{
    receive(QStringLiteral("A1"), 4, 3);
    receive(QStringLiteral("F1"), 4, 3);
    StockViews::ChangeAverageCost({QStringLiteral("A1"), W1, Currency(5), QStringLiteral("5"), QStringLiteral("admin")});
    EXPECT_EQ(cell(QStringLiteral("select Part_CB from Stock where P_ID='A1'")), Currency(5));
    EXPECT_EQ(value(QStringLiteral("A1"), W1), Currency(20));
    EXPECT_EQ(cell(QStringLiteral("select Y_CB from CB_Change where P_ID='A1'")), Currency(3));
    EXPECT_EQ(cell(QStringLiteral("select SL from CB_Change where P_ID='A1'")), Currency(4));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from UseLog where Content = '[调整均价]商品编码：A1 由3元调整至5元'")), Currency(1));
    try {
        StockViews::ChangeAverageCost({QStringLiteral("F1"), W1, Currency(5), QStringLiteral("5"), QStringLiteral("admin")});
        ADD_FAILURE();
    } catch (const Refusal &r) {
        EXPECT_EQ(r.message(), QStringLiteral("该商品采用先进先出法，不能调整均价！"));
    }
    EXPECT_EQ(cell(QStringLiteral("select count(*) from CB_Change")), Currency(1));
}

// An average-cost change moves the value without a journal row: it keeps the exact
// amount it moved the value by, so the books (what came in less what went out, plus
// the changes) still give the value kept, and selling all that is left costs the value
// shown at the new cost.
TEST_F(StockEngine, AverageCostChangeKeepsWhatItMovedTheValueBy)
{
    struct Case {
        const char *what;
        QList<QPair<int, int>> receipts; // quantity, price
        Currency newCost, oldCost, moved, value;
    };
    const QList<Case> cases = {
        {"raised, a unit cost of four decimals", {{2, 3}, {1, 4}}, 5, Currency::fromString(u"3.3333"), 5, 15},
        {"lowered", {{4, 3}}, 2, 3, -4, 8},
        {"to what it was", {{4, 3}}, 3, 3, 0, 12},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString g = QStringLiteral("V%1").arg(++n);
        addGoods({g, g, Average});
        int sl = 0;
        for (const auto &[q, dj] : k.receipts) {
            receive(g, q, dj);
            sl += q;
        }
        StockViews::ChangeAverageCost({g, W1, k.newCost, k.newCost.toSqlText(), QStringLiteral("admin")});
        EXPECT_EQ(cell(QStringLiteral("select y_cb from CB_Change where P_ID='%1'").arg(g)), k.oldCost);
        EXPECT_EQ(cell(QStringLiteral("select CB_JE from CB_Change where P_ID='%1'").arg(g)), k.moved);
        EXPECT_EQ(value(g, W1), k.value);
        EXPECT_TRUE(PostingFixture::booksFaults().isEmpty()) << PostingFixture::booksFaults().join(u'\n').toStdString();
        const QString no = sell(g, sl, 20);
        EXPECT_EQ(cell(QStringLiteral("select XS_CB from PJ_CK where id='%1'").arg(no)), k.value);
    }
}

TEST_F(StockEngine, DetailKindsTextAndBatches)
{
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("F2"), 1, 10);
    sell(QStringLiteral("F1"), 2, 20);
    StockViews::DetailFilter f;
    f.from = f.to = QDate::currentDate();
    TMyADOQuery t;
    struct Case { int position; const char *goods; const char *text; int rows; };
    const Case cases[] = {{0, "", "", 3}, {2, "", "", 2}, {4, "", "", 1}, {9, "", "", 0},
                          {0, "", "F", 3}, {0, "F1", "F", 2}, {0, "", "先进二", 1}};
    for (const Case &c : cases) {
        f.kindPosition = c.position;
        f.goods = QLatin1String(c.goods);
        f.text = QString::fromUtf8(c.text);
        StockViews::Detail(t, f);
        EXPECT_EQ(t.RecordCount(), c.rows) << c.position << c.goods << c.text;
    }
    f.goods = QStringLiteral("F1");
    f.text.clear();
    f.kindPosition = 4;
    StockViews::Detail(t, f);
    EXPECT_EQ(t.FieldByName(QStringLiteral("csl")).AsCurrency(), Currency(2));
    EXPECT_EQ(t.FieldByName(QStringLiteral("czje")).AsCurrency(), Currency(40));
    StockViews::Batches(t, QStringLiteral("F1"), {});
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName(QStringLiteral("t_sl")).AsCurrency(), Currency(3));
    sell(QStringLiteral("F1"), 3, 20);
    StockViews::Batches(t, QStringLiteral("F1"), W1);
    ASSERT_EQ(t.RecordCount(), 1); // used up, still listed
    EXPECT_EQ(t.FieldByName(QStringLiteral("t_sl")).AsCurrency(), Currency());
}

namespace {
// Every page of `size` rows read in turn, each row as "key=figure".
QStringList pagesOf(const std::function<void(TMyADOQuery &, const QVariant &, int)> &read, const char *key,
                    const char *figure, int size)
{
    return TestSupport::readPages(
        read, size,
        [key, figure](TMyADOQuery &q) {
            return q.FieldByName(QLatin1String(key)).AsString() + u'=' + q.FieldByName(QLatin1String(figure)).AsCurrency().format(4);
        },
        QLatin1String(key));
}

// The row count and the sums of `fields` over every row of an open query.
StockViews::Totals added(TMyADOQuery &q, const QStringList &fields)
{
    StockViews::Totals t;
    for (const QString &f : fields) t.sums.insert(f, Currency());
    for (; !q.Eof(); q.Next(), ++t.count)
        for (const QString &f : fields) t.sums[f] = t.sums[f] + q.FieldByName(f).AsCurrency();
    return t;
}
} // namespace

TEST_F(StockEngine, StockListPagesAndFootersAddUpTheWholeList)
{
    receive(QStringLiteral("A1"), 10, 3);
    receive(QStringLiteral("A2"), 4, 2, W2);
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("F1"), 10, 12, W2);
    receive(QStringLiteral("F2"), 1, 7);
    sell(QStringLiteral("F2"), 1, 9); // a row at 0
    // a fraction in two warehouses at a price of four decimals: the list rounds the
    // goods item's retail value once (5.5 × 3.3333 = 18.33315 gives 18.3332), not its rows
    {
        Posting::Document d = supplierDocument();
        d.lines = {{QStringLiteral("A2"), Currency::fromString(u"1.5"), Currency(2), Currency(1), false}};
        d.due = Currency(3);
        Posting::postPurchase(d);
    }
    DMx::ExeSQL(QStringLiteral("update PartBasic set P_RetailPrice = 3.3333 where P_ID = 'A2'"));
    // goods of a class that does not exist are not listed
    DMx::ExeSQL(QStringLiteral("update PartBasic set P_Specifications = '00000009' where P_ID = 'K1'"));
    receive(QStringLiteral("K1"), 2, 5);
    const QStringList fields = {QStringLiteral("zsl"), QStringLiteral("zje"), QStringLiteral("xsze")};
    const QStringList root{QStringLiteral("00000001")}, none{QStringLiteral("00000002")};
    const struct { bool hideZero; QString ware, text; QStringList classes; } cases[] = {
        {false, {}, {}, {}}, {true, {}, {}, {}}, {false, W1, {}, {}}, {true, W2, {}, {}}, {false, {}, QStringLiteral("先进"), {}},
        {false, W1, QStringLiteral("F"), {}}, {false, {}, {}, root}, {true, W1, {}, root}, {false, {}, {}, none}};
    for (const auto &c : cases) {
        const QString name = QStringLiteral("%1 %2 %3 %4").arg(c.hideZero).arg(c.ware, c.text, c.classes.join(u','));
        TMyADOQuery whole;
        StockViews::StockList(whole, c.hideZero, c.ware, c.text, c.classes);
        const StockViews::Totals rows = added(whole, fields);
        const StockViews::Totals footer = StockViews::StockListTotals(c.hideZero, c.ware, c.text, c.classes);
        EXPECT_EQ(footer.count, rows.count) << qPrintable(name);
        for (const QString &f : fields) EXPECT_EQ(footer.sums.value(f), rows.sums.value(f)) << qPrintable(name + u' ' + f);
        auto read = [&](TMyADOQuery &q, const QVariant &a, int n) { StockViews::StockList(q, c.hideZero, c.ware, c.text, c.classes, a, n); };
        const QStringList all = pagesOf(read, "P_ID", "zje", 100);
        EXPECT_EQ(all.size(), rows.count) << qPrintable(name);
        EXPECT_EQ(pagesOf(read, "P_ID", "zje", 2), all) << qPrintable(name);
    }
    EXPECT_EQ(StockViews::StockListTotals(false, {}, {}, {}).count, 4);
    EXPECT_EQ(StockViews::StockListTotals(true, {}, {}, {}).count, 3); // F2 holds nothing
    EXPECT_EQ(StockViews::StockListTotals(false, {}, {}, none).count, 0);
    // A1 10 × 20, A2 5.5 × 3.3333 rounded once, F1 15 × 20
    EXPECT_EQ(StockViews::StockListTotals(false, {}, {}, {}).sums.value(QStringLiteral("xsze")), Currency::fromString(u"518.3332"));
}

TEST_F(StockEngine, MovementFootersAddUpTheRowsOfAnyPeriod)
{
    checkBooks = false; // takes from layers or writes stock outside a posting, or changes a cost by hand
    receive(QStringLiteral("A1"), 10, 3);
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("F1"), 4, 11, W2);
    sell(QStringLiteral("A1"), 2, 5);
    sell(QStringLiteral("F1"), 3, 20);
    receive(QStringLiteral("A1"), 1, 4);
    // the rows spread over days around month ends (a journal row that moves in time
    // leaves its old day and month), today's last
    const char *days[] = {"2024-01-31", "2024-02-01", "2024-02-15", "2024-02-29", "2024-03-31"};
    for (int i = 0; i < 5; ++i)
        DMx::ExeSQL(QStringLiteral("update StockChange set Date_Time = :v0 || substr(Date_Time, 11)"
                                   " where Auto_ID = (select Auto_ID from StockChange order by Auto_ID offset :v1 limit 1)"),
                    {QLatin1String(days[i]), i});
    // goods without a Stock row (kept without stock) move too, but list no row
    DMx::ExeSQL(QStringLiteral("insert into StockChange (id, Zt, P_ID, Sl, Unit_SL, Dj, Cb, Date_Time, W_Name)"
                               " values ('X1', 4, 'A2', 1, 1, 5, 2, '2024-02-15 10:00:00', :v0)"),
                {W1});
    // a row taken away again leaves nothing behind
    DMx::ExeSQL(QStringLiteral("insert into StockChange (id, Zt, P_ID, Sl, Unit_SL, Dj, Cb, Date_Time, W_Name)"
                               " values ('X2', 9, 'A1', -1, -1, 3, 3, '2024-02-20 10:00:00', :v0)"),
                {W1});
    DMx::ExeSQL(QStringLiteral("delete from StockChange where id = 'X2'"));
    EXPECT_EQ(summaryDifferences(), 0);
    const QDate today = QDate::currentDate();
    const QStringList fields = StockViews::MovementSumFields();
    const struct { QDate from, to; } periods[] = {
        {today, today},
        {QDate(2024, 2, 1), QDate(2024, 2, 29)},   // a whole month
        {QDate(2024, 1, 15), QDate(2024, 3, 31)},  // days, a whole month, a whole month
        {QDate(2024, 1, 31), QDate(2024, 2, 1)},   // two days across a month's end
        {QDate(2024, 2, 15), QDate(2024, 2, 15)},
        {QDate(2024, 2, 2), QDate(2024, 3, 30)},   // no whole month
        {QDate(2000, 1, 1), today},
        {QDate(2000, 1, 1), QDate(2024, 2, 14)},
    };
    for (const auto &p : periods)
        for (const QString &ware : {QString(), W1, W2})
            for (const QString &text : {QString(), QStringLiteral("F")}) {
                const QString name = p.from.toString(Qt::ISODate) + u' ' + p.to.toString(Qt::ISODate) + u' ' + ware + u' ' + text;
                StockViews::MovementFilter f;
                f.warehouse = ware;
                f.text = text;
                f.from = p.from;
                f.to = p.to;
                f.today = today;
                TMyADOQuery whole;
                StockViews::Movements(whole, ware, text, p.from, p.to, today);
                const StockViews::Totals rows = added(whole, fields);
                const StockViews::Totals footer = StockViews::MovementTotals(f);
                EXPECT_EQ(footer.count, rows.count) << qPrintable(name);
                for (const QString &c : fields) EXPECT_EQ(footer.sums.value(c), rows.sums.value(c)) << qPrintable(name + u' ' + c);
            }
    // made anew on this journal (an account set that lacks them), they hold the same
    QFile file(QStringLiteral(":/sql/objects/kv_StockPeriodSumSql.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    DMx::ExeSQL(QStringLiteral("comment on table StockPeriodSum is null"));
    TRmoHelper().RunScript(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(cell(QStringLiteral("select count(distinct Slot) from StockPeriodSum")), Currency(1));
    EXPECT_EQ(summaryDifferences(), 0);
    // the kept totals did see A2's sale (and the footer took it out again)
    EXPECT_EQ(cell(QStringLiteral("select sum(q) from StockPeriodSum where Lvl = 1 and Day = '2024-02' and Zt = 4")),
              cell(QStringLiteral("select sum(q) from StockDaySum where left(Day, 7) = '2024-02' and Zt = 4")));
}

TEST_F(StockEngine, PostingsAtTheSameTimeDoNotWaitOnTheTotals)
{
    checkBooks = false; // takes from layers or writes stock outside a posting, or changes a cost by hand
    // two open transactions journal a loss of other goods in the same warehouse and
    // day: the second does not wait for the first (it would fail after the lock
    // time-out), and the totals, folded in when read, add up to the journal
    const QString other = QStringLiteral("second");
    QSqlDatabase db = openSecondConnection(other);
    auto run = [](const QString &conn, const QString &sql) {
        TMyADOQuery q(conn);
        q.SQL.Add(sql);
        q.ExecQuery();
    };
    const QString sale = QStringLiteral("insert into StockChange (id, Zt, P_ID, Sl, Unit_SL, Dj, Cb, Date_Time, W_Name)"
                                        " values ('%1', 9, '%2', -1, -1, 5, 2, '2024-02-15 10:00:00', '主仓库')");
    const QString main = DbConnection::mainConnectionName();
    TRmoHelper first(main), second(other);
    first.BeginTrans();
    run(main, sale.arg(QStringLiteral("X1"), QStringLiteral("A1")));
    run(other, QStringLiteral("set lock_timeout = '3s'"));
    second.BeginTrans();
    run(other, sale.arg(QStringLiteral("X2"), QStringLiteral("A2")));
    second.CommitTrans();
    run(main, sale.arg(QStringLiteral("X3"), QStringLiteral("A1")));
    first.CommitTrans();
    EXPECT_EQ(cell(QStringLiteral("select sum(q) from StockPeriodSum where Lvl = 1 and Day = '2024-02' and Zt = 9")), Currency(3));
    EXPECT_EQ(summaryDifferences(), 0);
    db = QSqlDatabase();
    DbConnection::close(other);
}

TEST_F(StockEngine, DistributionFootersAddUpTheWholeList)
{
    receive(QStringLiteral("A1"), 10, 3);
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("F1"), 10, 12, W2);
    sell(QStringLiteral("F1"), 3, 20);
    const QStringList fields = {QStringLiteral("sl"), QStringLiteral("cbzj"), QStringLiteral("xszj")};
    const struct { QStringList wares; QString text; } cases[] = {
        {{W1, W2}, {}}, {{W2}, {}}, {{}, {}}, {{W1, W2}, QStringLiteral("先进")}, {{W1}, QStringLiteral("A")}};
    for (const auto &c : cases) {
        const QString name = c.wares.join(u',') + u' ' + c.text;
        const QList<StockViews::Warehouse> shown = StockViews::Warehouses(c.wares);
        TMyADOQuery whole;
        StockViews::Distribution(whole, shown, c.text);
        const StockViews::Totals rows = added(whole, fields);
        const StockViews::DistributionSums footer = StockViews::DistributionTotals(shown, c.text);
        EXPECT_EQ(footer.count, rows.count) << qPrintable(name);
        EXPECT_EQ(footer.quantity, rows.sums.value(QStringLiteral("sl"))) << qPrintable(name);
        EXPECT_EQ(footer.cost, rows.sums.value(QStringLiteral("cbzj"))) << qPrintable(name);
        EXPECT_EQ(footer.retail, rows.sums.value(QStringLiteral("xszj"))) << qPrintable(name);
    }
}
