// Costs that must add up: the cost of sales of stock sold out equals what its receipts
// cost, returns to a supplier leave the layers of the receipt they name, goods without
// a Stock row are costed at what they were bought at, an exchange's goods taken back
// stand behind its given-out goods, goods kept without stock never go back to a
// supplier.
#include "core/db/myadoquery.h"
#include "core/posting/documentposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"

using namespace PostingFixture;
using namespace Posting;

namespace {
const QString W = QStringLiteral("主仓库");
Currency c(const char16_t *t) { return Currency::fromString(t); }

class Costing : public PostingFixture::BooksTest {
protected:
    QString receive(const QList<Line> &lines)
    {
        Document d = supplierDocument();
        d.lines = lines;
        return postPurchase(d);
    }
    QString sell(const QList<Line> &lines, bool allowNegative = false)
    {
        Document d = customerDocument();
        d.lines = lines;
        d.allowNegative = allowNegative;
        return postSale(d);
    }
    QString returnToSupplier(const QList<Line> &lines, const QString &receipt = {}, bool allowNegative = false)
    {
        Document d = supplierDocument();
        d.lines = lines;
        d.sourceId = receipt;
        d.allowNegative = allowNegative;
        return postPurchaseReturn(d);
    }
    // what document `no` took from the receipt layers of `goods`, "layer:quantity" in
    // layer order (layers numbered 1, 2, ... in posting order), and the layers spent
    QString takings(const QString &goods, const QString &no)
    {
        return text(QStringLiteral("select coalesce(string_agg(l.n || ':' || trim_scale(u.SL), ',' order by l.n), '')"
                                   " from StockLayerUse u join %1 l on l.Auto_ID = u.Layer_ID where u.id = :v1"),
                    goods, no);
    }
    QString spentLayers(const QString &goods)
    {
        return text(QStringLiteral("select coalesce(string_agg(l.n::text, ',' order by l.n), '') from %1 l where l.Layer_Spent"),
                    goods);
    }
    QString text(const QString &sql, const QString &goods, const QString &no = {})
    {
        TMyADOQuery q;
        q.SQL.Add(sql.arg(QStringLiteral("(select Auto_ID, row_number() over (order by Auto_ID) as n, Layer_Spent"
                                         " from StockChange where P_ID = :v0 and Zt = 2)")));
        q.setParam(0, goods);
        if (!no.isEmpty()) q.setParam(1, no);
        q.OpenQuery();
        return q.Fields(0).AsString();
    }
    // `layers` open receipt layers of 2 of F1 after those posted, and `others` sales rows
    // of other goods: a journal grown by history
    void addHistory(int layers, int others)
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral(
            "insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, Unit_SL, t_sl)"
            " select 'RK20260101-' || lpad(g::text, 4, '0'), 2, '商品进货', 'F1', 3, 2, 3, '2026-01-01 09:00:00', '历史', :v0, 2, 2"
            " from generate_series(1, cast(:v1 as int)) g"
            " union all select 'CK20260102-' || lpad((g % 9999 + 1)::text, 4, '0'), 4, '商品销售', 'A' || (g % 500), 5, 1, 3,"
            " '2026-01-02 09:00:00', '历史', :v0, 1, 1 from generate_series(1, cast(:v2 as int)) g"));
        q.setParams(W, layers, others);
        q.ExecQuery();
    }
    Currency value(const QString &sql, const QString &arg = {})
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        if (sql.contains(QLatin1String(":v0"))) q.setParam(0, arg);
        q.OpenQuery();
        return q.IsEmpty() ? Currency() : q.Fields(0).AsCurrency();
    }
};
}

// Stock sold out, in one sale or several, costs exactly what its receipts cost: each
// line costs its share of the row's (or layer's) exact value, rounded once, and the
// line that empties the row or layer takes what is left. The unit cost shown stays
// four decimals.
TEST_F(Costing, SoldOutStockCostsWhatItsReceiptsCost)
{
    struct Case {
        const char *what;
        QString costing;
        QList<Line> receipts;   // goods G, in pieces unless aux (箱 of 24)
        QList<Line> sales;
        Currency firstSaleCost;
        Currency shownUnitCost; // Part_CB after the receipts
    };
    const QList<Case> cases = {
        {"2@1.00 + 1@1.01, sold at once", Average, {{"G", 2, 1}, {"G", 1, c(u"1.01")}}, {{"G", 3, 2}}, c(u"3.01"),
         c(u"1.0033")},
        {"1000@0.0012 + 1000@0.0013, sold at once", Average, {{"G", 1000, c(u"0.0012")}, {"G", 1000, c(u"0.0013")}},
         {{"G", 2000, 1}}, c(u"2.5"), c(u"0.0013")},
        {"1000@0.0012 + 1000@0.0013, sold in halves", Average, {{"G", 1000, c(u"0.0012")}, {"G", 1000, c(u"0.0013")}},
         {{"G", 1000, 1}, {"G", 1000, 1}}, c(u"1.25"), c(u"0.0013")},
        {"5 pieces of a 24-piece carton at 100", Average, {{"G", 1, 100, 1, true}}, {{"G", 5, 9}, {"G", 19, 9}},
         c(u"20.8333"), c(u"4.1667")},
        {"5 pieces of a 24-piece carton at 100, first in first out", Fifo, {{"G", 1, 100, 1, true}},
         {{"G", 5, 9}, {"G", 19, 9}}, c(u"20.8333"), c(u"4.1667")},
        {"a carton at 1.00 in thirds", Average, {{"G", 1, 1, 1, true}}, {{"G", 8, 2}, {"G", 8, 2}, {"G", 8, 2}},
         c(u"0.3333"), c(u"0.0417")},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString g = QStringLiteral("G%1").arg(++n);
        addGoods({g, g, k.costing, QStringLiteral("个"), QStringLiteral("箱"), 24});
        Currency bought;
        QList<Line> receipts = k.receipts;
        for (Line &l : receipts) {
            l.goods = g;
            bought += l.sl * l.dj;
        }
        for (const Line &l : receipts) receive({l});
        EXPECT_EQ(value(QStringLiteral("select Part_CB from Stock where P_ID=:v0"), g), k.shownUnitCost);
        QStringList sales;
        for (Line l : k.sales) {
            l.goods = g;
            sales << sell({l});
        }
        EXPECT_EQ(value(QStringLiteral("select XS_CB from PJ_CK where id=:v0"), sales.first()), k.firstSaleCost);
        EXPECT_EQ(value(QStringLiteral("select sum(h.XS_CB) from PJ_CK h where h.id in (select id from StockChange where P_ID=:v0)"), g),
                  bought);
        EXPECT_EQ(value(QStringLiteral("select sum(w) from StockDaySum where P_ID=:v0"), g), bought);
        EXPECT_EQ(value(QStringLiteral("select Part_SL from Stock where P_ID=:v0"), g), Currency());
        EXPECT_EQ(value(QStringLiteral("select Part_ZJE from Stock where P_ID=:v0"), g), Currency());
    }
}

// A first-in first-out return to the supplier copied from a receipt leaves that
// receipt's layer, at its cost; without a receipt, the oldest layer.
TEST_F(Costing, ReturnToSupplierLeavesTheReceiptItNames)
{
    struct Case {
        const char *what;
        bool fromSecond;
        Currency returnCost;
        Currency layersLeft; // value of the open layers
    };
    const QList<Case> cases = {
        {"copied from the second receipt", true, 100, 200},
        {"without a receipt", false, 50, 250},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString g = QStringLiteral("F%1").arg(++n);
        addGoods({g, g, Fifo});
        receive({{g, 10, 10}});
        const QString second = receive({{g, 10, 20}});
        const QString ret = returnToSupplier({{g, 5, 20}}, k.fromSecond ? second : QString());
        EXPECT_EQ(value(QStringLiteral("select -sum(CB_JE) from StockChange where id=:v0"), ret), k.returnCost);
        EXPECT_EQ(value(QStringLiteral("select sum(kv_LayerValue(kv_LineAmount(Dj, abs(Sl)), abs(Unit_SL), t_sl))"
                                       " from StockChange where P_ID=:v0 and Zt=2"), g),
                  k.layersLeft);
        EXPECT_EQ(value(QStringLiteral("select Part_ZJE from Stock where P_ID=:v0"), g), k.layersLeft);
        EXPECT_EQ(openLayers(g, W), stockOf(g, W));
    }
}

// A first-in first-out taking out of the oldest layer alone, emptying it exactly, or
// running on into the next layers, by a sale (a taking the oldest layer covers is
// made in one statement) and by a return to the supplier that names the oldest
// receipt (the layers walked one by one): either way each layer gives up its share of
// its value, rounded once, what each layer gave is recorded once for the document, an
// emptied layer is marked spent and leaves the open layers, and striking the document
// gives exactly that back (every layer full again, each taking given back once).
TEST_F(Costing, FifoTakingsAreRecordedLayerByLayer)
{
    struct Case {
        const char *what;
        Currency qty;
        Currency cost;
        const char *takings; // layer number: quantity taken, in layer order
        const char *spent;   // layers marked spent
    };
    // layers: 3 at 0.3333 (0.9999), 3 at 1.10 (3.30), 4 at 1.25 (5.00)
    const Currency full = c(u"9.2999");
    const QList<Case> cases = {
        {"one unit of the oldest layer (its share rounded)", 1, c(u"0.3333"), "1:1", ""},
        {"part of the oldest layer", 2, c(u"0.6666"), "1:2", ""},
        {"exactly the oldest layer", 3, c(u"0.9999"), "1:3", "1"},
        {"the oldest and part of the next", 4, c(u"2.0999"), "1:3,2:1", "1"},
        {"two layers exactly", 6, c(u"4.2999"), "1:3,2:3", "1,2"},
        {"every layer", 10, full, "1:3,2:3,3:4", "1,2,3"},
    };
    int n = 0;
    for (const Case &k : cases) {
        for (const bool walked : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (walked ? ", returned naming the oldest receipt" : ", sold"));
            const QString g = QStringLiteral("L%1").arg(++n);
            addGoods({g, g, Fifo});
            const QString oldest = receive({{g, 3, c(u"0.3333")}});
            receive({{g, 3, c(u"1.1")}});
            receive({{g, 4, c(u"1.25")}});
            const QString no = walked ? returnToSupplier({{g, k.qty, 2}}, oldest) : sell({{g, k.qty, 2}});
            EXPECT_EQ(value(QStringLiteral("select abs(sum(CB_JE)) from StockChange where id=:v0"), no), k.cost);
            EXPECT_EQ(takings(g, no), QString::fromLatin1(k.takings));
            EXPECT_EQ(spentLayers(g), QString::fromLatin1(k.spent));
            EXPECT_EQ(value(QStringLiteral("select Part_ZJE from Stock where P_ID=:v0"), g), full - k.cost);
            EXPECT_EQ(openLayers(g, W), stockOf(g, W));

            TMyADOQuery r;
            r.SQL.Add(QStringLiteral("select p_ReverseDocument(1, :v0, :v1, true, '2026-01-01 10:00:00', 'admin')"));
            r.setParams(no, walked ? 3 : 4);
            r.OpenQuery();
            EXPECT_EQ(spentLayers(g), QString());
            EXPECT_EQ(value(QStringLiteral("select count(*) from StockChange where P_ID=:v0 and Zt=2 and t_sl <> Unit_SL"), g),
                      Currency());
            EXPECT_EQ(value(QStringLiteral("select count(*) from StockLayerUse where id=:v0 and Restored <> 1"), no), Currency());
            EXPECT_EQ(value(QStringLiteral("select Part_ZJE from Stock where P_ID=:v0"), g), full);
        }
    }
}

// A sale's first-in first-out lines, on the counter and in the back office, each take
// their own layers as if posted one after another: two goods each covered by its
// oldest layer, one walking two layers, one goods item on two lines (the second takes
// what the first left), between lines of average goods; and a replayed counter
// receipt with goods taken back, whose line goes beyond the layers (the rest at the
// warehouse cost). Exact journal costs, takings by layer and stock values.
TEST_F(Costing, ASalesFifoLinesTakeTheirLayersAsIfOneByOne)
{
    const auto journalOf = [](const QString &no) {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select string_agg(substr(P_ID, 2) || ':' || trim_scale(CB_JE) || ':' || trim_scale(Cb), ','"
                                 " order by Auto_ID) from StockChange where id = :v0"));
        q.setParam(0, no);
        q.OpenQuery();
        return q.Fields(0).AsString();
    };
    struct Want {
        char goods;
        const char *takings;  // layer: quantity, by taking
        const char *value;    // Part_ZJE after the sale
    };
    const QList<Want> wants = {
        {'A', "1:2", "5.3333"}, {'B', "1:5", "7"}, {'C', "1:1,2:1", "4"}, {'D', "1:1,1:1,2:1", "5"},
    };
    for (const bool counter : {true, false}) {
        SCOPED_TRACE(counter ? "counter" : "back office");
        const QString side = QString::fromLatin1(counter ? "K" : "B");
        const auto g = [&](char goods) { return side + QLatin1Char(goods); };
        for (const char f : {'A', 'B', 'C', 'D'}) addGoods({g(f), g(f), Fifo});
        addGoods({g('V'), g('V'), Average});
        receive({{g('A'), 3, c(u"0.3333")}, {g('B'), 5, 2}, {g('C'), 1, 3}, {g('D'), 2, 1}, {g('V'), 10, 2}});
        receive({{g('A'), 4, c(u"1.25")}, {g('B'), 1, 7}, {g('C'), 2, 4}, {g('D'), 2, 5}});
        Document d = counter ? Document() : customerDocument();
        d.lines = {{g('A'), 2, 10}, {g('V'), 3, 10}, {g('C'), 2, 10}, {g('D'), 1, 10}, {g('B'), 5, 10}, {g('D'), 2, 10}};
        QString no;
        if (counter) {
            d.due = d.paid = 150;
            no = postCounterSale(d);
        } else {
            no = postSale(d);
        }
        EXPECT_EQ(journalOf(no), QStringLiteral("A:0.6666:0.3333,V:6:2,C:7:3.5,D:1:1,B:10:2,D:6:3"));
        for (const Want &w : wants) {
            SCOPED_TRACE(w.goods);
            EXPECT_EQ(takings(g(w.goods), no), QString::fromLatin1(w.takings));
            EXPECT_EQ(value(QStringLiteral("select Part_ZJE from Stock where P_ID = :v0"), g(w.goods)),
                      Currency::fromString(QString::fromLatin1(w.value)));
        }
        EXPECT_EQ(spentLayers(g('B')), QStringLiteral("1"));

        if (!counter) continue;
        // the replay: 3 of E out of its one layer of 2 at 3, the third at the warehouse cost
        addGoods({g('E'), g('E'), Fifo});
        receive({{g('E'), 2, 3}});
        const QString replayed =
            postCounterReceipt(cashReceipt(1, QStringLiteral("2026-01-01"), 20, {{g('E'), 3, 10}, {g('V'), -1, 10}})).number;
        EXPECT_EQ(journalOf(replayed), QStringLiteral("E:9:3,V:-2:2"));
        EXPECT_EQ(takings(g('E'), replayed), QStringLiteral("1:2"));
        EXPECT_EQ(stockOf(g('E'), W), Currency(-1));
    }
}

// Weighted-average goods sold out of a warehouse that holds no row of them are costed
// at their last purchase price, else their planned purchase price 1, whatever they
// sell for.
TEST_F(Costing, GoodsWithoutStockRowCostWhatTheyWereBoughtAt)
{
    struct Case {
        const char *what;
        Currency lately, plan1, price;
        Currency cost; // of 2 sold
    };
    const QList<Case> cases = {
        {"last purchase price", 4, 3, 5, 8},
        {"last purchase price, sold at 0", 4, 3, 0, 8},
        {"no last purchase price: planned price", 0, 3, 5, 6},
        {"neither", 0, 0, 5, 0},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString g = QStringLiteral("N%1").arg(++n);
        addGoods({g, g, Average});
        TMyADOQuery u;
        u.SQL.Add(QStringLiteral("update PartBasic set Lately_PurchasePrice=:v0, P_PurchasePrice1=:v1 where P_ID=:v2"));
        u.setParams(k.lately, k.plan1, g);
        u.ExecQuery();
        const QString no = sell({{g, 2, k.price}}, true);
        EXPECT_EQ(value(QStringLiteral("select XS_CB from PJ_CK where id=:v0"), no), k.cost);
        EXPECT_EQ(value(QStringLiteral("select Part_ZJE from Stock where P_ID=:v0"), g), -k.cost);
    }
}

// An exchange's goods taken back are in stock, as a layer, before its given-out lines
// run: after every exchange the open layers equal the stock.
TEST_F(Costing, ExchangeTakeBackStandsBehindItsGivenOutGoods)
{
    struct Case {
        const char *what;
        Currency before, back, out;
    };
    const QList<Case> cases = {
        {"stock 0: take back 1, give out 1", 0, 1, 1},
        {"stock 2: take back 1, give out 3", 2, 1, 3},
        {"stock 2: take back 2, give out 1", 2, 2, 1},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString g = QStringLiteral("X%1").arg(++n);
        addGoods({g, g, Fifo});
        if (k.before > Currency()) receive({{g, k.before, 4}});
        Document d = customerDocument();
        d.returnWarehouse = W;
        d.lines = {{g, -k.back, 5}, {g, k.out, 5}};
        postExchange(d);
        EXPECT_EQ(stockOf(g, W), k.before + k.back - k.out);
        EXPECT_EQ(openLayers(g, W), stockOf(g, W));
        EXPECT_EQ(badLayers(), 0);
    }
}

// Goods kept without stock are refused on a return to the supplier, negative stock
// allowed or not, and nothing is written.
TEST_F(Costing, GoodsWithoutStockNeverGoBackToTheSupplier)
{
    addGoods({QStringLiteral("S"), QStringLiteral("服务"), Average, QStringLiteral("次"), {}, 0, 1});
    addGoods({QStringLiteral("A"), QStringLiteral("平均商品"), Average});
    receive({{QStringLiteral("A"), 5, 2}});
    for (bool negative : {false, true}) {
        try {
            returnToSupplier({{QStringLiteral("A"), 1, 2}, {QStringLiteral("S"), 2, 3}}, {}, negative);
            ADD_FAILURE() << "posted";
        } catch (const Refusal &r) {
            EXPECT_EQ(r.code(), EngineError::Code::NotStockGoods);
            EXPECT_EQ(r.message(), QStringLiteral("商品不存在，请重新输入！"));
        }
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from Stock where P_ID='S'")), Currency());
    EXPECT_EQ(stockOf(QStringLiteral("A"), W), Currency(5));
}

// A first-in first-out goods item with thousands of open layers, statistics taken on
// them: taking from its oldest layer reads that layer down the index of open layers
// (in their order, no sort of them all), so a sale costs the same however many
// receipts stand open.
TEST_F(Costing, TakingFromTheOldestLayerReadsNoOtherLayers)
{
    checkBooks = false; // takes from layers or writes stock outside a posting, or changes a cost by hand
    addGoods({QStringLiteral("F1"), QStringLiteral("先进先出商品"), Fifo});
    receive({{QStringLiteral("F1"), 1000, 3}});
    // 3,000 open layers of 2 after the first one, among the other goods' history
    addHistory(3000, 30000);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("analyze StockChange"));
    q.ExecQuery();
    const QString call = QStringLiteral("p_FifoConsume('F1', '%1', 1, false, 'XS1', 0)").arg(W);
    const int pages = pagesRead(call);
    EXPECT_GE(pages, 0);
    EXPECT_LT(pages, 60);
    // the two calls took one unit each from the oldest layer, at its cost
    EXPECT_EQ(value(QStringLiteral("select sum(SL) from StockLayerUse where id = 'XS1'")), Currency(2));
    EXPECT_EQ(value(QStringLiteral("select count(distinct Layer_ID) from StockLayerUse where id = 'XS1'")), Currency(1));
}

// The taking's plan is kept for the session: made on a new account set's small journal
// with no statistics, it still finds the layer by its index, so once the journal has
// grown (and is not yet analysed) a taking reads a few pages, not the whole journal.
TEST_F(Costing, ATakingPlannedOnASmallJournalStaysAnIndexProbe)
{
    checkBooks = false; // takes from layers outside a posting
    addGoods({QStringLiteral("F1"), QStringLiteral("先进先出商品"), Fifo});
    receive({{QStringLiteral("F1"), 1000, 3}});
    const QString call = QStringLiteral("p_FifoConsume('F1', '%1', 1, false, 'XS1', 0)").arg(W);
    EXPECT_GE(pagesRead(call), 0);
    addHistory(0, 30000);
    const int pages = pagesRead(call);
    EXPECT_GE(pages, 0);
    EXPECT_LT(pages, 60);
    EXPECT_EQ(value(QStringLiteral("select count(distinct Layer_ID) from StockLayerUse where id = 'XS1'")), Currency(1));
}
