// The posting procedures one by one: checks, held documents and orders, members, the
// one-call counter posting and the weighted-average cost of receipts.
#include "core/db/myadoquery.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockcosting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"

using namespace PostingFixture;
using namespace Posting;

namespace {
const QString W = QStringLiteral("主仓库");

class Procedures : public PostingFixture::BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        addGoods({QStringLiteral("A1"), QStringLiteral("平均商品"), Average});
        addGoods({QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo});
    }
    void exec(const QString &sql)
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.ExecQuery();
    }
    int count(const QString &sql) { return int(scalar(sql).toDouble()); }
    Document receipt(const QList<Line> &lines)
    {
        Document d = supplierDocument();
        d.lines = lines;
        return d;
    }
};
}

TEST_F(Procedures, WeightedAverageReceiptAndNegativeStockSale)
{
    postPurchase(receipt({{QStringLiteral("A1"), 10, 5}}));
    postPurchase(receipt({{QStringLiteral("A1"), 10, 6}}));
    EXPECT_EQ(scalar(QStringLiteral("select Part_CB from Stock where P_ID='A1'")), Currency::fromString(u"5.5"));
    EXPECT_EQ(scalar(QStringLiteral("select Lately_PurchasePrice from PartBasic where P_ID='A1'")), Currency(6));
    // the same goods on two lines: the second journal row's stock includes the first
    const QString no = postPurchase(receipt({{QStringLiteral("A1"), 1, 6}, {QStringLiteral("A1"), 2, 6}}));
    EXPECT_EQ(scalar(QStringLiteral("select max(KC_sl) from StockChange where id='%1'").arg(no)), Currency(23));
    // a sale from a warehouse without a Stock row, negative stock allowed
    Document d;
    d.warehouse = QStringLiteral("二号仓");
    d.allowNegative = true;
    d.partnerId = QStringLiteral("C1");
    d.lines = {{QStringLiteral("A1"), 4, 9}};
    d.due = 36;
    postSale(d);
    EXPECT_EQ(stockOf(QStringLiteral("A1"), QStringLiteral("二号仓")), Currency(-4));
    // costed at the last purchase price, not at what it sold for
    EXPECT_EQ(scalar(QStringLiteral("select Part_CB from Stock where W_Name='二号仓'")), Currency(6));
    EXPECT_EQ(scalar(QStringLiteral("select C_Money from CustomerBasic where C_ID='C1'")), Currency(36));
}

TEST_F(Procedures, PaymentsPrepaymentsAndHeldOrders)
{
    // an order with two lines of the same goods, 5 each
    exec(QStringLiteral("insert into TempSheet (id, P_ID, sl, zt, SaveZT) values ('CD1','A1',5,22,0), ('CD1','A1',5,22,0)"));
    exec(QStringLiteral("update ProvideBasic set Provide_Money=-100 where Provide_id='S1'"));
    Document d = receipt({{QStringLiteral("A1"), 5, 16}});
    d.due = 80;
    d.prepay = 80;
    d.number = QStringLiteral("RK2024030501-0001");
    const QString no = postPurchase(d);
    EXPECT_EQ(scalar(QStringLiteral("select Provide_Money from ProvideBasic where Provide_id='S1'")), Currency(-20));
    EXPECT_EQ(count(QStringLiteral("select count(*) from GhsFk")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select YFK_JE from PJ_RK where id='%1'").arg(no)), Currency(80));
    // take the order over directly through the head procedure
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, T_P_Unit) values ('RK2', 'A1', 4, '个'), ('RK2', 'A1', 6, '个')"));
    exec(QStringLiteral("select p_SaveRK('RK2','2024-03-05 10:00:00','S1','供应商一','主仓库','',100,30,10,'','',1,'现金',30,'',10,'admin','','',0,'','CD1')"));
    EXPECT_EQ(scalar(QStringLiteral("select sum(sl) from TempSheet where id='CD1'")), Currency(0));
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id='CD1' and SaveZT=1")), 2);
    EXPECT_EQ(scalar(QStringLiteral("select Provide_Money from ProvideBasic where Provide_id='S1'")), Currency(40));
    EXPECT_EQ(scalar(QStringLiteral("select Yh_je from GhsFk where Fk_ID='RK2'")), Currency(10));
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table")), 0);
}

TEST_F(Procedures, PriceChecksAndBundleShortage)
{
    exec(QStringLiteral("update PartBasic set P_MinimumPrice=10, Lately_PurchasePrice=10"));
    exec(QStringLiteral("update PartBasic set Lately_PurchasePrice=0 where P_ID='F1'"));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ) values ('D1','A1',1,9.99), ('D1','A1',-1,5), ('D1','F1',1,50),"
                        " ('D2','A1',1,12.01), ('D2','A1',1,12.00)"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from p_S_MinimumPrice('D1')")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from p_PurchasePrice('D2', 2)")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select dj from p_PurchasePrice('D2', 2)")), Currency::fromString(u"12.01"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from p_PurchasePrice('D1', 2)")), 0);
    // a carton line is compared by its price per piece: 120 a carton of 12 is 10 a piece
    exec(QStringLiteral("update PartBasic set P_Unit='个', P_A_Unit='箱', Unit_Connec=12 where P_ID='A1'"));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, T_P_Unit) values ('D3','A1',1,120,'箱'), ('D3','A1',1,150,'箱'),"
                        " ('D3','A1',1,11,'个')"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from p_PurchasePrice('D3', 2)")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select dj from p_PurchasePrice('D3', 2)")), Currency::fromString(u"12.5"));
    exec(QStringLiteral("update PartBasic set P_A_Unit='', Unit_Connec=0 where P_ID='A1'"));
    postPurchase(receipt({{QStringLiteral("A1"), 5, 10}}));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL) values ('KB1','A1',2)"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from p_S_StockKbSL('KB1','主仓库',2)")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select tsl from p_S_StockKbSL('KB1','主仓库',3)")), Currency(6));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from p_Getid('2000-01-01', 2, 'admin') where T_Str1=''")), Currency(1));
}

TEST_F(Procedures, CounterPostingUpdatesTheMember)
{
    exec(QStringLiteral("insert into Member (M_ID, M_Name, M_Type, M_Integral, M_Money, M_Consume, M_State, zdsj)"
                        " values ('M1','会员一','普通',100,50,90,0,1)"));
    exec(QStringLiteral("insert into Member_Type (M_T_Name, sx, xx) values ('银卡',100,200), ('金卡',110,300)"));
    // spending reaches exactly 100: no type has 100 strictly inside its range
    exec(QStringLiteral("select p_SavePOSCK('LS1','2024-03-05 10:00:00','M1','会员一','主仓库','',10,10,0,'','POS销售',1,'现金',10,'',"
                        "'',0,0,10,0,0,'admin',0,'','',5,0,3,'')"));
    EXPECT_EQ(scalar(QStringLiteral("select M_Integral from Member")), Currency(102));
    EXPECT_EQ(scalar(QStringLiteral("select M_Money from Member")), Currency(40));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Member where M_Type='普通'")), 1);
    // 120 lies inside both ranges: the type with the highest id
    exec(QStringLiteral("select p_SavePOSCK('LS2','2024-03-05 10:00:00','M1','会员一','主仓库','',20,20,0,'','POS销售',1,'现金',20,'',"
                        "'',0,20,0,0,0,'admin',0,'','',0,0,0,'')"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Member where M_Type='金卡' and End_Rq='2024-03-05 10:00:00'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KhFk")), 0);
}

// Goods on several lines of one counter sale: each later line is costed from what the
// earlier one left of the Stock row and its layers; goods new to the warehouse are
// costed at their last purchase price, on every line.
TEST_F(Procedures, OneCallCounterPostingOfGoodsOnSeveralLines)
{
    addGoods({QStringLiteral("N1"), QStringLiteral("新商品"), Average});
    exec(QStringLiteral("update PartBasic set Lately_PurchasePrice = 7 where P_ID = 'N1'"));
    postPurchase(receipt({{QStringLiteral("F1"), 2, 10}, {QStringLiteral("A1"), 3, 4}}));
    postPurchase(receipt({{QStringLiteral("F1"), 3, 12}}));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS9','F1',1,15,1,'个'), ('LS9','A1',1,15,1,'个'),"
                        " ('LS9','F1',2,15,1,'个'), ('LS9','A1',1,15,1,'个'), ('LS9','N1',1,15,1,'个'), ('LS9','N1',1,15,1,'个')"));
    EXPECT_EQ(scalar(QStringLiteral("select Result from p_SaveDJ('主仓库','','LS9','2024-03-05 10:00:00','admin','','','',90,90,0,90,'',0,90,0,0,0,0,0,0,0,'')")),
              Currency());
    // per line: exact cost / stock left
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select string_agg(CB_JE::numeric(19,2) || '/' || KC_sl::numeric(19,2), ' ' order by Auto_ID) from StockChange where id='LS9'"));
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("10.00/4.00 4.00/2.00 22.00/2.00 4.00/1.00 7.00/-1.00 7.00/-2.00"));
    const struct { const char *goods; int qty; int value; } rows[] = {{"F1", 2, 24}, {"A1", 1, 4}, {"N1", -2, -14}};
    for (const auto &r : rows) {
        const QString g = QString::fromLatin1(r.goods);
        EXPECT_EQ(stockOf(g, W), Currency(r.qty)) << r.goods;
        EXPECT_EQ(scalar(QStringLiteral("select Part_ZJE from Stock where P_ID='%1'").arg(g)), Currency(r.value)) << r.goods;
    }
    EXPECT_EQ(scalar(QStringLiteral("select Part_CB from Stock where P_ID='N1'")), Currency(7));
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W), Currency(2));
    EXPECT_EQ(scalar(QStringLiteral("select XS_CB from PJ_CK where id='LS9'")), Currency(54));
}

// The first-in first-out lines of a counter sale, each goods item on one line: a
// line its oldest open layer covers (also in the goods' second unit, 1 box = 6) is
// taken from that layer, a line beyond it walks on into the next layer; each line
// costs what it took, the takings are recorded per layer for the undo, and the head
// holds the sum of the lines' costs.
TEST_F(Procedures, OneCallCounterPostingTakesEachLineFromItsLayers)
{
    addGoods({QStringLiteral("F2"), QStringLiteral("先进商品二"), Fifo});
    addGoods({QStringLiteral("F3"), QStringLiteral("先进箱装"), Fifo, QStringLiteral("个"), QStringLiteral("箱"), 6});
    postPurchase(receipt({{QStringLiteral("F1"), 2, 10}, {QStringLiteral("F2"), 4, 3}, {QStringLiteral("F3"), 12, 2}}));
    postPurchase(receipt({{QStringLiteral("F1"), 3, 12}, {QStringLiteral("F2"), 10, 5}}));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS9','F1',1,15,1,'个'),"
                        " ('LS9','F2',6,15,1,'个'), ('LS9','F3',1,30,1,'箱')"));
    EXPECT_EQ(scalar(QStringLiteral("select Result from p_SaveDJ('主仓库','','LS9','2024-03-05 10:00:00','admin','','','',135,135,0,135,'',0,135,0,0,0,0,0,0,0,'')")),
              Currency());
    const struct { const char *goods; int cost; const char *takings; int open; } lines[] = {
        {"F1", 10, "1", 4},      // 1 of the first layer's 2 at 10
        {"F2", 22, "4 2", 8},    // the first layer's 4 at 3, then 2 of 10 at 5
        {"F3", 12, "6", 6},      // 1 box: 6 of 12 at 2
    };
    for (const auto &l : lines) {
        const QString g = QString::fromLatin1(l.goods);
        EXPECT_EQ(scalar(QStringLiteral("select CB_JE from StockChange where id='LS9' and P_ID='%1'").arg(g)), Currency(l.cost)) << l.goods;
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select string_agg(u.SL::numeric(19,0)::text, ' ' order by u.Layer_ID) from StockLayerUse u"
                                 " join StockChange c on c.Auto_ID = u.Layer_ID where u.id='LS9' and c.P_ID=:v0"));
        q.setParam(0, g);
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsString(), QString::fromLatin1(l.takings)) << l.goods;
        EXPECT_EQ(openLayers(g, W), Currency(l.open)) << l.goods;
    }
    EXPECT_EQ(scalar(QStringLiteral("select XS_CB from PJ_CK where id='LS9'")), Currency(44));
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id='LS9'")), 0);
}

// Goods on several lines of a receipt, a sale and an exchange (the same goods taken
// back and given out of one warehouse): each later line starts from what the earlier
// one left of the Stock row.
TEST_F(Procedures, LinePostingOfGoodsOnSeveralLines)
{
    addGoods({QStringLiteral("N1"), QStringLiteral("新商品"), Average});
    exec(QStringLiteral("update PartBasic set Lately_PurchasePrice = 7 where P_ID = 'N1'"));
    const struct { const char *id; const char *lines; const char *call; const char *journal; } docs[] = {
        {"JH1", "('F1',2,10), ('A1',3,4), ('F1',3,12), ('A1',1,8)",
         "'JH1', 2, '采购入库', '2024-03-01 10:00:00', 'admin', '主仓库', '供应商一', '现金', 'S1', '', false, false",
         "F1 2.00 20.00 2.00 | A1 3.00 12.00 3.00 | F1 3.00 36.00 5.00 | A1 1.00 8.00 4.00"},
        {"XS1", "('F1',1,15), ('A1',1,15), ('F1',2,15), ('A1',1,15), ('N1',1,15), ('N1',1,15)",
         "'XS1', 4, '销售出库', '2024-03-02 10:00:00', 'admin', '主仓库', '客户一', '现金', 'C1', '', true, false",
         "F1 1.00 10.00 4.00 | A1 1.00 5.00 3.00 | F1 2.00 22.00 2.00 | A1 1.00 5.00 2.00 | N1 1.00 7.00 -1.00 | N1 1.00 7.00 -2.00"},
        {"HH1", "('A1',-1,15), ('F1',-1,15), ('A1',2,15), ('F1',1,15)",
         "'HH1', 4, '销售换货', '2024-03-03 10:00:00', 'admin', '主仓库', '客户一', '现金', 'C1', '', true, false, '', null, '', '主仓库'",
         "A1 -1.00 -5.00 3.00 | F1 -1.00 -12.00 3.00 | A1 2.00 10.00 1.00 | F1 1.00 12.00 2.00"},
    };
    for (const auto &d : docs) {
        exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) select '%1', p, q, dj, 1, '个'"
                            " from (values %2) v(p, q, dj)").arg(QLatin1String(d.id), QString::fromUtf8(d.lines)));
        exec(QStringLiteral("select p_PostLines(%1)").arg(QString::fromUtf8(d.call)));
        // per line: goods, quantity, exact cost, stock left
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select string_agg(P_ID || ' ' || Sl::numeric(19,2) || ' ' || CB_JE::numeric(19,2) || ' '"
                                 " || KC_sl::numeric(19,2), ' | ' order by Auto_ID) from StockChange where id=:v0"));
        q.setParam(0, QString::fromLatin1(d.id));
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsString(), QString::fromUtf8(d.journal)) << d.id;
    }
    const struct { const char *goods; int qty; int cost; int value; } rows[] = {{"F1", 2, 12, 24}, {"A1", 1, 5, 5}, {"N1", -2, 7, -14}};
    for (const auto &r : rows) {
        const QString g = QString::fromLatin1(r.goods);
        EXPECT_EQ(stockOf(g, W), Currency(r.qty)) << r.goods;
        EXPECT_EQ(scalar(QStringLiteral("select Part_CB from Stock where P_ID='%1'").arg(g)), Currency(r.cost)) << r.goods;
        EXPECT_EQ(scalar(QStringLiteral("select Part_ZJE from Stock where P_ID='%1'").arg(g)), Currency(r.value)) << r.goods;
    }
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W), Currency(2));
}

TEST_F(Procedures, OneCallCounterPostingIsAllOrNothing)
{
    postPurchase(receipt({{QStringLiteral("F1"), 5, 10}, {QStringLiteral("A1"), 5, 4}}));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS9','F1',2,15,1,'个'), ('LS9','A1',1,8,1,'个')"));
    EXPECT_EQ(scalar(QStringLiteral("select Result from p_SaveDJ('主仓库','','LS9','2024-03-05 10:00:00','admin','','','',38,38,0,38,'',0,38,0,0,0,0,0,0,0,'')")),
              Currency());
    EXPECT_EQ(scalar(QStringLiteral("select XS_CB from PJ_CK where id='LS9'")), Currency(24));
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W), Currency(3));
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(4));
    // a second posting of the same lines fails on the unique number and leaves nothing behind
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS9','F1',1,15,1,'个')"));
    EXPECT_EQ(scalar(QStringLiteral("select Result from p_SaveDJ('主仓库','','LS9','2024-03-05 10:00:00','admin','','','',15,15,0,15,'',0,15,0,0,0,0,0,0,0,'')")),
              Currency(-1));
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W), Currency(3));
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange where id='LS9'")), 2);
}
