// One rule for stock value on every posting path: first in, first out goods are worth
// their open layers, average and manual goods quantity × unit cost (a loss or an
// overflow keeps the unit cost); a line costs exactly what it takes from the stock; no
// posting creates or loses value; the counter's takings reach its account. Every case
// ends with the books' invariants (booksFaults).
#include "core/db/myadoquery.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockcosting.h"
#include "core/posting/stockposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"

using namespace PostingFixture;
using namespace Posting;

namespace {
const QString W = QStringLiteral("主仓库");
const QString W2 = QStringLiteral("二号库");
Currency c(const char16_t *t) { return Currency::fromString(t); }

class StockCore : public PostingFixture::BooksTest {
protected:
    StockCore() : BooksTest(Currency(500)) {}
    QString receive(const QList<Line> &lines)
    {
        Document d = supplierDocument();
        d.lines = lines;
        return postPurchase(d);
    }
    QString sell(const QList<Line> &lines, const QString &handler = {})
    {
        Document d = customerDocument();
        d.handler = handler;
        d.lines = lines;
        return postSale(d);
    }
    QString stockDoc(StockDocKind kind, const QList<Line> &lines, const QString &from = W, const QString &to = W2)
    {
        StockDocument d;
        d.kind = kind;
        d.warehouse = from;
        d.toWarehouse = to;
        d.handler = QStringLiteral("张三");
        d.lines = lines;
        return postStockDocument(d);
    }
    Currency value(const QString &goods, const QString &ware = W)
    {
        return scalar(QStringLiteral("select kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)"
                                     " from Stock s join PartBasic p on p.P_ID = s.P_ID"
                                     " where s.P_ID = '%1' and s.W_Name = '%2'").arg(goods, ware));
    }
    Currency unitCost(const QString &goods, const QString &ware = W)
    {
        return scalar(QStringLiteral("select Part_CB from Stock where P_ID = '%1' and W_Name = '%2'").arg(goods, ware));
    }
    // the open layers' value of goods in a warehouse
    Currency layersValue(const QString &goods, const QString &ware = W)
    {
        return scalar(QStringLiteral("select coalesce(sum(kv_LayerValue(kv_LayerFullValue(Zt, Dj, Sl, dzl, Cb, CB_JE, Layer_JE),"
                                     " abs(Unit_SL), t_sl)), 0) from StockChange where P_ID = '%1' and W_Name = '%2'"
                                     " and t_sl > 0 and (Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0))")
                          .arg(goods, ware));
    }
    Currency journal(const QString &column, const QString &id, const QString &goods)
    {
        return scalar(QStringLiteral("select %1 from StockChange where id = '%2' and P_ID = '%3' order by Auto_ID limit 1")
                          .arg(column, id, goods));
    }
};
}

// Receipts, losses and overflows in any order: the shown value follows the one rule,
// and selling all that is left costs exactly that value.
TEST_F(StockCore, ValueFollowsTheOneRuleAndSellingOutCostsIt)
{
    enum Kind { Receive, Overflow, Loss };
    struct Op {
        Kind kind;
        Currency sl, dj, dzl = 1;
    };
    struct Case {
        const char *what;
        QString costing;
        QList<Op> ops;
        Currency value, unitCost;
    };
    const QList<Case> cases = {
        {"first in first out, overflow at price 0", Fifo, {{Receive, 10, 5}, {Overflow, 2, 0}}, 50, {}},
        {"first in first out, receipt at price 0", Fifo, {{Receive, 10, 8}, {Receive, 2, 0}}, 80, {}},
        {"first in first out, transfer-free overflow then loss", Fifo, {{Receive, 10, 5}, {Overflow, 2, 0}, {Loss, 10, 1}}, 0, {}},
        {"average, loss then overflow keep the unit cost", Average,
         {{Receive, 10, 5}, {Receive, 10, 7}, {Loss, 3, 1}, {Overflow, 4, 8}}, 126, 6},
        {"average, overflow between receipts", Average, {{Receive, 10, 5}, {Overflow, 10, 15}, {Receive, 10, 5}}, 150, 5},
        {"average, discounted receipt", Average, {{Receive, 10, 6, c(u"0.9")}}, 54, c(u"5.4")},
        {"first in first out, discounted receipt", Fifo, {{Receive, 10, 6, c(u"0.9")}}, 54, {}},
        {"manual, overflow keeps the unit cost", Manual, {{Overflow, 10, 5}, {Overflow, 5, 9}}, 75, 5},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString g = QStringLiteral("G%1").arg(++n);
        addGoods({g, g, k.costing});
        Currency left;
        for (const Op &o : k.ops) {
            Line l{g, o.sl, o.dj, o.dzl};
            if (k.costing == Manual) l.cost = o.dj;
            if (o.kind == Receive) receive({l});
            else if (o.kind == Overflow) {
                StockDocument d;
                d.kind = StockDocKind::Overflow;
                d.warehouse = W;
                d.handler = QStringLiteral("张三");
                d.lines = {l};
                d.typedCosts[g] = o.dj;
                postStockDocument(d);
            } else stockDoc(StockDocKind::Loss, {l});
            left += o.kind == Loss ? Currency() - o.sl : o.sl;
        }
        EXPECT_EQ(value(g), k.value);
        if (k.costing == Fifo) EXPECT_EQ(layersValue(g), k.value);
        else EXPECT_EQ(unitCost(g), k.unitCost);
        if (left > Currency()) {
            const QString sale = sell({{g, left, 20}});
            EXPECT_EQ(scalar(QStringLiteral("select XS_CB from PJ_CK where id = '%1'").arg(sale)), k.value);
            EXPECT_EQ(value(g), Currency());
        }
        EXPECT_TRUE(booksFaults().isEmpty()) << booksFaults().join(u'\n').toStdString();
    }
}

// A discounted receipt line: its journal row keeps the rate, and its unit cost and
// value are the discounted price's.
TEST_F(StockCore, DiscountedReceiptLineIsCostedAtItsNetPrice)
{
    addGoods({QStringLiteral("A"), QStringLiteral("A"), Average});
    const QString rk = receive({{QStringLiteral("A"), 10, 6, c(u"0.9")}});
    EXPECT_EQ(journal(QStringLiteral("dzl"), rk, QStringLiteral("A")), c(u"0.9"));
    EXPECT_EQ(journal(QStringLiteral("Cb"), rk, QStringLiteral("A")), c(u"5.4"));
    EXPECT_EQ(journal(QStringLiteral("CB_JE"), rk, QStringLiteral("A")), Currency(54));
}

// A first-in first-out line over several layers costs exactly what the layers give
// up, on the back office's and the counter's posting alike.
TEST_F(StockCore, FifoLineCostsWhatItsLayersGiveUp)
{
    for (const bool counter : {false, true}) {
        SCOPED_TRACE(counter ? "counter" : "back office");
        const QString g = counter ? QStringLiteral("K2") : QStringLiteral("K1");
        addGoods({g, g, Fifo, QStringLiteral("千克")});
        receive({{g, c(u"0.1"), c(u"12.34")}});
        receive({{g, c(u"0.1"), c(u"13.57")}});
        receive({{g, c(u"0.3"), c(u"14.99")}});
        const Currency before = layersValue(g);
        Document d;
        d.lines = {{g, c(u"0.355"), 30}};
        QString no;
        if (counter) {
            d.due = d.paid = c(u"10.65");
            no = postCounterSale(d);
        } else {
            d.partnerId = QStringLiteral("C1");
            d.partnerName = QStringLiteral("客户一");
            no = postSale(d);
        }
        const Currency givenUp = before - layersValue(g);
        EXPECT_EQ(givenUp, c(u"4.9144"));
        EXPECT_EQ(journal(QStringLiteral("CB_JE"), no, g), givenUp);
        EXPECT_EQ(scalar(QStringLiteral("select XS_CB from PJ_CK where id = '%1'").arg(no)), givenUp);
        EXPECT_EQ(value(g), layersValue(g));
    }
}

// A line in the auxiliary unit: its unit cost is its cost ÷ its quantity, rounded once.
TEST_F(StockCore, AuxiliaryUnitLineCbIsItsCostPerLineUnit)
{
    for (const bool counter : {false, true}) {
        SCOPED_TRACE(counter ? "counter" : "back office");
        const QString g = counter ? QStringLiteral("B2") : QStringLiteral("B1");
        addGoods({g, g, Average, QStringLiteral("个"), QStringLiteral("箱"), 24});
        receive({{g, 10, 4}, {g, 24, c(u"4.375")}}); // 34 pieces worth 145
        EXPECT_EQ(unitCost(g), c(u"4.2647"));
        Document d;
        d.lines = {{g, 1, 150, 1, true}};
        QString no;
        if (counter) {
            d.due = d.paid = 150;
            no = postCounterSale(d);
        } else {
            d.partnerId = QStringLiteral("C1");
            d.partnerName = QStringLiteral("客户一");
            no = postSale(d);
        }
        EXPECT_EQ(journal(QStringLiteral("CB_JE"), no, g), c(u"102.3529"));
        EXPECT_EQ(journal(QStringLiteral("Cb"), no, g), c(u"102.3529"));
    }
}

// Goods red-struck after they were sold leave first-in first-out stock below 0; a
// receipt first fills what is owed, and only what goes above 0 opens a layer.
TEST_F(StockCore, ReceiptOntoNegativeFifoStockFillsWhatIsOwedFirst)
{
    addGoods({QStringLiteral("N"), QStringLiteral("N"), Fifo});
    const QString rk = receive({{QStringLiteral("N"), 30, 3}});
    sell({{QStringLiteral("N"), 30, 5}});
    TMyADOQuery r;
    r.SQL.Add(QStringLiteral("select p_ReverseDocument(1, :v0, 2, true, '2026-01-01 10:00:00', 'admin')"));
    r.setParam(0, rk);
    r.OpenQuery();
    EXPECT_EQ(stockOf(QStringLiteral("N"), W), Currency(-30));
    EXPECT_EQ(value(QStringLiteral("N")), Currency(-90));
    receive({{QStringLiteral("N"), 10, 7}});
    EXPECT_EQ(stockOf(QStringLiteral("N"), W), Currency(-20));
    EXPECT_EQ(openLayers(QStringLiteral("N"), W), Currency());
    EXPECT_TRUE(booksFaults().isEmpty()) << booksFaults().join(u'\n').toStdString();
    receive({{QStringLiteral("N"), 40, 7}});
    EXPECT_EQ(stockOf(QStringLiteral("N"), W), Currency(20));
    EXPECT_EQ(openLayers(QStringLiteral("N"), W), Currency(20));
    EXPECT_EQ(value(QStringLiteral("N")), Currency(140));
}

// Both halves of a first-in first-out transfer are in the line's unit and carry the
// value that moved; the receiving warehouse sells it on at that value.
TEST_F(StockCore, FifoTransferHalvesAgree)
{
    addGoods({QStringLiteral("T"), QStringLiteral("T"), Fifo, QStringLiteral("个"), QStringLiteral("箱"), 12});
    receive({{QStringLiteral("T"), 6, 7}});
    receive({{QStringLiteral("T"), 6, c(u"7.5")}});
    const QString db = stockDoc(StockDocKind::Transfer, {{QStringLiteral("T"), 1, 96, 1, true}});
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select Zt, T_P_Unit, Sl, Dj, Cb, CB_JE from StockChange where id = :v0 order by Auto_ID"));
    q.setParam(0, db);
    q.OpenQuery();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.Fields(0).AsInteger(), 7);
    EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("箱"));
    EXPECT_EQ(q.Fields(2).AsCurrency(), Currency(-1));
    const Currency dj = q.Fields(3).AsCurrency(), cb = q.Fields(4).AsCurrency();
    EXPECT_EQ(q.Fields(5).AsCurrency(), Currency(-87));
    q.Next();
    EXPECT_EQ(q.Fields(0).AsInteger(), 8);
    EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("箱"));
    EXPECT_EQ(q.Fields(2).AsCurrency(), Currency(1));
    EXPECT_EQ(q.Fields(3).AsCurrency(), dj);
    EXPECT_EQ(q.Fields(4).AsCurrency(), cb);
    EXPECT_EQ(q.Fields(5).AsCurrency(), Currency(87));
    EXPECT_EQ(cb, Currency(87));
    EXPECT_EQ(value(QStringLiteral("T"), W2), Currency(87));
    Document d;
    d.warehouse = W2;
    d.partnerId = QStringLiteral("C1");
    d.partnerName = QStringLiteral("客户一");
    d.lines = {{QStringLiteral("T"), 12, 10}};
    const QString sale = postSale(d);
    EXPECT_EQ(scalar(QStringLiteral("select XS_CB from PJ_CK where id = '%1'").arg(sale)), Currency(87));
}

// Commission per quantity counts base units at the counter (the back office's sales
// count the line's unit); on gross profit, the line's own cost.
TEST_F(StockCore, CommissionCountsBaseUnitsAndTheLinesCost)
{
    addGoods({QStringLiteral("P1"), QStringLiteral("P1"), Average, QStringLiteral("个"), QStringLiteral("箱"), 12, 0, 1, 1});
    addGoods({QStringLiteral("P3"), QStringLiteral("P3"), Average, QStringLiteral("个"), QStringLiteral("箱"), 12, 0, 3, 10});
    receive({{QStringLiteral("P1"), 24, c(u"2.5")}, {QStringLiteral("P3"), 24, c(u"2.5")}});
    const QString ck = sell({{QStringLiteral("P1"), 1, 36, 1, true}, {QStringLiteral("P3"), 1, 36, 1, true}},
                            QStringLiteral("张三"));
    // (the back office's sales count the line's unit)
    EXPECT_EQ(journal(QStringLiteral("tcje"), ck, QStringLiteral("P1")), Currency(1));
    EXPECT_EQ(journal(QStringLiteral("tcje"), ck, QStringLiteral("P3")), c(u"0.6"));
    Document d;
    d.handler = QStringLiteral("张三");
    d.lines = {{QStringLiteral("P1"), 1, 36, 1, true}, {QStringLiteral("P3"), 1, 36, 1, true}};
    d.due = d.paid = 72;
    const QString ls = postCounterSale(d);
    EXPECT_EQ(journal(QStringLiteral("tcje"), ls, QStringLiteral("P1")), Currency(12));
    EXPECT_EQ(journal(QStringLiteral("tcje"), ls, QStringLiteral("P3")), c(u"0.6"));
}

// A counter receipt moves its account by the money the customer paid: cash and bank
// card; the stamped balance and the kept balance agree with the movements.
TEST_F(StockCore, CounterTakingsByCardReachTheAccount)
{
    addGoods({QStringLiteral("C"), QStringLiteral("C"), Average});
    receive({{QStringLiteral("C"), 100, 1}});
    struct Pay {
        const char *what;
        Currency due, paid, credit, moves;
    };
    const QList<Pay> pays = {
        {"bank card only", 16, 16, 16, 16},
        {"cash and card", 30, 30, 10, 30},
        {"cash only", 8, 8, 0, 8},
    };
    Currency balance = scalar(QStringLiteral("select Balance from Settlement_Balance where Settlement = '现金'"));
    for (const Pay &p : pays) {
        SCOPED_TRACE(p.what);
        Document d;
        d.lines = {{QStringLiteral("C"), p.due, 1}};
        d.due = p.due;
        d.paid = p.paid;
        d.creditPaid = p.credit;
        const QString no = postCounterSale(d);
        balance += p.moves;
        EXPECT_EQ(scalar(QStringLiteral("select Balance from Settlement_Balance where Settlement = '现金'")), balance);
        EXPECT_EQ(scalar(QStringLiteral("select dqje from PJ_CK where id = '%1'").arg(no)), balance);
    }
}

// The commission and line cost rules of the server's postings (SQL) and of the
// counter's offline file (C++) give the same figures for the same cases.
TEST_F(StockCore, CommissionAndLineCostRulesAgreeOnBothSides)
{
    struct Case {
        int kind;
        Currency rate, amount, base, cost, commission;
    };
    const QList<Case> cases = {
        {1, 1, 36, 12, 30, 12},                         // per base unit: a box of 12
        {1, c(u"0.35"), 10, c(u"0.355"), 4, c(u"0.1243")}, // weighed goods
        {2, 10, c(u"36.55"), 12, 30, c(u"3.655")},
        {3, 10, 36, 12, 30, c(u"0.6")},                 // on gross profit over the line's cost
        {3, c(u"12.5"), c(u"10.01"), 3, c(u"10.3333"), c(u"-0.0404")},
        {0, 10, 36, 12, 30, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.kind);
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select kv_LineCommission(:v0, cast(:v1 as numeric), cast(:v2 as numeric),"
                                 " cast(:v3 as numeric), cast(:v4 as numeric))"));
        q.setParams(k.kind, k.rate.toSqlText(), k.amount.toSqlText(), k.base.toSqlText(), k.cost.toSqlText());
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsCurrency(), k.commission);
        EXPECT_EQ(StockCosting::LineCommission(k.kind, k.rate, k.amount, k.base, k.cost), k.commission);
    }
    for (const auto &[cost, sl, cb] : {std::tuple{c(u"102.3529"), Currency(1), c(u"102.3529")},
                                       std::tuple{c(u"4.9144"), c(u"0.355"), c(u"13.8434")}, std::tuple{Currency(5), Currency(), Currency()}}) {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select kv_LineCb(cast(:v0 as numeric), cast(:v1 as numeric))"));
        q.setParams(cost.toSqlText(), sl.toSqlText());
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsCurrency(), cb);
        EXPECT_EQ(StockCosting::LineUnitCost(cost, sl), cb);
    }
}

namespace {
// Goods sold beyond what first-in first-out layers held: received, sold and the receipt
// red-struck, so the warehouse owes `qty` worth qty × price.
void owe(const QString &goods, const QString &ware, Currency qty, Currency price)
{
    Document r;
    r.warehouse = ware;
    r.partnerId = QStringLiteral("S1");
    r.partnerName = QStringLiteral("供应商一");
    r.lines = {{goods, qty, price}};
    const QString rk = postPurchase(r);
    Document s;
    s.warehouse = ware;
    s.partnerId = QStringLiteral("C1");
    s.partnerName = QStringLiteral("客户一");
    s.lines = {{goods, qty, price * 2}};
    postSale(s);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select p_ReverseDocument(1, :v0, 2, true, '2026-01-01 10:00:00', 'admin')"));
    q.setParam(0, rk);
    q.OpenQuery();
}

void strike(const QString &id, int kind)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select p_ReverseDocument(1, :v0, :v1, true, '2026-01-01 11:00:00', 'admin')"));
    q.setParams(id, kind);
    q.OpenQuery();
}
}

// Goods coming into first-in first-out stock below 0 first fill what is owed, and only
// what goes above 0 opens a layer, whether they come by receipt, by transfer or back
// from a customer; red striking such a document brings the debt back as it stood, even
// after later sales took from the layer it opened. Layers hold the stock and the value
// after each step.
TEST_F(StockCore, StockOwedIsFilledFirstAndStruckBackExactly)
{
    enum By { Receipt, Transfer, Return };
    struct Case {
        const char *what;
        By by;
        Currency owed, owedPrice, in, inPrice, soldAfter;
        Currency stock, value;             // in the receiving warehouse after the document
        Currency stockStruck, valueStruck; // and after its red strike
    };
    const QList<Case> cases = {
        {"receipt fills the debt and opens a layer", Receipt, 30, 3, 40, 7, 0, 10, 70, -30, -90},
        {"receipt fills the debt, a sale takes from its layer", Receipt, 30, 3, 40, 7, 4, 6, 42, -34, -118},
        {"receipt smaller than the debt", Receipt, 30, 3, 10, 7, 0, -20, -20, -30, -90},
        {"transfer fills the debt and opens a layer", Transfer, 5, 3, 10, 5, 0, 5, 25, -5, -15},
        {"transfer fills the debt, a sale takes from its layer", Transfer, 5, 3, 10, 5, 2, 3, 15, -7, -25},
        {"transfer smaller than the debt", Transfer, 5, 3, 3, 5, 0, -2, 0, -5, -15},
        {"sales return fills the debt and opens a layer", Return, 5, 3, 10, 3, 0, 5, 15, -5, -15},
        {"sales return, a sale takes from its layer", Return, 5, 3, 10, 3, 2, 3, 9, -7, -21},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString g = QStringLiteral("O%1").arg(++n);
        addGoods({g, g, Fifo});
        owe(g, W2, k.owed, k.owedPrice);
        QString doc;
        if (k.by == Receipt) {
            Document r;
            r.warehouse = W2;
            r.partnerId = QStringLiteral("S1");
            r.partnerName = QStringLiteral("供应商一");
            r.lines = {{g, k.in, k.inPrice}};
            doc = postPurchase(r);
        } else if (k.by == Transfer) {
            receive({{g, k.in, k.inPrice}});
            doc = stockDoc(StockDocKind::Transfer, {{g, k.in, k.inPrice}});
        } else {
            // (goods coming back come in at the warehouse's unit cost, here 3)
            Document r;
            r.warehouse = W2;
            r.partnerId = QStringLiteral("C1");
            r.partnerName = QStringLiteral("客户一");
            r.lines = {{g, k.in, 20}};
            doc = postSalesReturn(r);
        }
        if (k.soldAfter > Currency()) {
            Document s;
            s.warehouse = W2;
            s.partnerId = QStringLiteral("C1");
            s.partnerName = QStringLiteral("客户一");
            s.lines = {{g, k.soldAfter, 20}};
            postSale(s);
        }
        EXPECT_EQ(stockOf(g, W2), k.stock);
        EXPECT_EQ(value(g, W2), k.value);
        EXPECT_EQ(layersValue(g, W2), k.stock > Currency() ? k.value : Currency());
        EXPECT_TRUE(booksFaults().isEmpty()) << booksFaults().join(u'\n').toStdString();
        strike(doc, k.by == Receipt ? 2 : k.by == Transfer ? 7 : 5);
        EXPECT_EQ(stockOf(g, W2), k.stockStruck);
        EXPECT_EQ(value(g, W2), k.valueStruck);
        EXPECT_EQ(openLayers(g, W2), Currency());
        if (k.by == Transfer) {
            EXPECT_EQ(stockOf(g, W), k.in);
            EXPECT_EQ(value(g, W), k.in * k.inPrice);
        }
        EXPECT_TRUE(booksFaults().isEmpty()) << booksFaults().join(u'\n').toStdString();
    }
}

// Manual-cost goods come into a warehouse at that warehouse's own unit cost (a new row
// there: the line's price), so their value stays quantity × unit cost on both sides;
// the in row shows the cost it came in at, and a red strike takes out exactly what
// each half moved.
TEST_F(StockCore, ManualCostGoodsMovedBetweenWarehousesOfDifferentCosts)
{
    struct Case {
        const char *what;
        bool receivingRow;        // the receiving warehouse holds the goods already, at 8
        Currency price;           // the transfer line's price
        Currency inCb, inValue, value2;
    };
    const QList<Case> cases = {
        {"receiving warehouse at a higher cost", true, 5, 8, 32, 48},
        {"receiving warehouse new to the goods", false, 6, 6, 24, 24},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const QString g = QStringLiteral("M%1").arg(++n);
        addGoods({g, g, Manual});
        QList<std::tuple<QString, int, int>> overflows = {{W, 10, 5}};
        if (k.receivingRow) overflows << std::tuple{W2, 2, 8};
        for (const auto &[w, sl, cost] : overflows) {
            StockDocument d;
            d.kind = StockDocKind::Overflow;
            d.warehouse = w;
            d.handler = QStringLiteral("张三");
            d.lines = {{g, Currency(sl), Currency(cost)}};
            d.typedCosts[g] = Currency(cost);
            postStockDocument(d);
        }
        const Currency before2 = k.receivingRow ? Currency(16) : Currency();
        const QString db = stockDoc(StockDocKind::Transfer, {{g, 4, k.price}});
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select Cb, CB_JE from StockChange where id = :v0 and P_ID = :v1 and Zt = 8"));
        q.setParams(db, g);
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsCurrency(), k.inCb);
        EXPECT_EQ(q.Fields(1).AsCurrency(), k.inValue);
        EXPECT_EQ(journal(QStringLiteral("CB_JE"), db, g), Currency(-20));
        EXPECT_EQ(value(g, W), Currency(30));
        EXPECT_EQ(value(g, W2), k.value2);
        EXPECT_EQ(value(g, W2) - before2, k.inValue);
        EXPECT_TRUE(booksFaults().isEmpty()) << booksFaults().join(u'\n').toStdString();
        strike(db, 7);
        EXPECT_EQ(value(g, W), Currency(50));
        EXPECT_EQ(value(g, W2), before2);
        EXPECT_TRUE(booksFaults().isEmpty()) << booksFaults().join(u'\n').toStdString();
    }
}
