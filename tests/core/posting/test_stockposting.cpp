// Posting of transfers, losses and overflows: stock in base units, refusals under the
// row lock leaving nothing behind, layers carried across by a first-in first-out
// transfer, and the invariants every posting keeps.
#include "core/db/myadoquery.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"

using namespace PostingFixture;
using namespace Posting;

namespace {
const QString W1 = QStringLiteral("主仓库");
const QString W2 = QStringLiteral("二号库");

Line line(const char *goods, int sl, int dj, bool aux = false)
{
    Line l;
    l.goods = QString::fromLatin1(goods);
    l.sl = sl;
    l.dj = dj;
    l.auxUnit = aux;
    return l;
}

class StockPosting : public PostingFixture::BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        addGoods({QStringLiteral("A1"), QStringLiteral("平均商品"), Average});
        addGoods({QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo});
        addGoods({QStringLiteral("M1"), QStringLiteral("手工商品"), Manual});
        addGoods({QStringLiteral("B1"), QStringLiteral("整箱商品"), Average, QStringLiteral("个"), QStringLiteral("箱"), 12});
    }
    void receive(const QList<Line> &lines, const QString &w = W1)
    {
        Document d;
        d.warehouse = w;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商一");
        d.lines = lines;
        postPurchase(d);
    }
    QString post(StockDocKind kind, const QList<Line> &lines, bool allowNegative = false,
                 QMap<QString, Currency> costs = {})
    {
        StockDocument d;
        d.kind = kind;
        d.warehouse = W1;
        d.toWarehouse = W2;
        d.handler = QStringLiteral("张三");
        d.remark = QStringLiteral("  备注 ");
        d.chainId = QStringLiteral("01");
        d.allowNegative = allowNegative;
        d.lines = lines;
        d.typedCosts = costs;
        return postStockDocument(d);
    }
    // Stock equals the movements, layers within bounds, the day summary exact.
    void expectConsistent()
    {
        for (const char *g : {"A1", "F1", "M1", "B1"})
            for (const QString &w : {W1, W2}) {
                EXPECT_EQ(stockOf(QString::fromLatin1(g), w), movementSum(QString::fromLatin1(g), w)) << g << " " << qPrintable(w);
            }
        EXPECT_EQ(badLayers(), 0);
        EXPECT_EQ(summaryDifferences(), 0);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency());
    }
    Currency rows(const QString &where) { return scalar(QStringLiteral("select count(*) from StockChange where ") + where); }
};
}

// The refusals: each leaves the database exactly as it was and names its reason.
TEST_F(StockPosting, RefusalsLeaveNothingBehind)
{
    receive({line("A1", 10, 5), line("F1", 4, 10), line("B1", 1, 60)}); // B1: 1 piece
    struct Case {
        const char *what;
        StockDocKind kind;
        QList<Line> lines;
        bool allowNegative;
        EngineError::Code code;
    } cases[] = {
        {"a carton against 1 piece", StockDocKind::Transfer, {line("B1", 1, 60, true)}, false,
         EngineError::Code::TransferShortageList},
        {"two lines summed", StockDocKind::Transfer, {line("A1", 6, 5), line("A1", 6, 5)}, false,
         EngineError::Code::TransferShortageList},
        {"no Stock row is stock 0", StockDocKind::Transfer, {line("M1", 1, 5)}, false,
         EngineError::Code::TransferShortageList},
        {"loss beyond stock", StockDocKind::Loss, {line("A1", 11, 5)}, false, EngineError::Code::LossShortage},
        {"loss without a row", StockDocKind::Loss, {line("M1", 1, 5)}, false, EngineError::Code::LossShortage},
        {"first-in first-out loss beyond stock, negative allowed", StockDocKind::Loss, {line("F1", 5, 10)}, true,
         EngineError::Code::LossFifoShortage},
        {"quantity 0", StockDocKind::Loss, {line("A1", 0, 5)}, true, EngineError::Code::QuantityNotPositive},
        {"negative quantity", StockDocKind::Overflow, {line("A1", -2, 5)}, true, EngineError::Code::QuantityNotPositive},
        {"negative price", StockDocKind::Transfer, {line("A1", 1, -5)}, true, EngineError::Code::NegativePrice},
        {"manual goods new to the warehouse without a cost", StockDocKind::Overflow, {line("M1", 1, 5)}, false,
         EngineError::Code::CostNeeded},
    };
    const Currency before = scalar(QStringLiteral("select count(*) from StockChange"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            post(c.kind, c.lines, c.allowNegative);
            ADD_FAILURE() << "posted";
        } catch (const Refusal &r) {
            EXPECT_EQ(r.code(), c.code) << qPrintable(r.message());
        }
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange")), before);
        EXPECT_EQ(stockOf(QStringLiteral("A1"), W1), Currency(10));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from Stock where P_ID = 'M1'")), Currency());
    }
    expectConsistent();
}

TEST_F(StockPosting, TransferMovesBaseUnitsAndKeepsTheTotal)
{
    receive({line("A1", 10, 5), line("B1", 30, 6)});
    const QString no = post(StockDocKind::Transfer, {line("B1", 2, 70, true), line("A1", 4, 5)});
    EXPECT_TRUE(no.startsWith(QStringLiteral("DB") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("01-")));
    EXPECT_EQ(stockOf(QStringLiteral("B1"), W1), Currency(6));
    EXPECT_EQ(stockOf(QStringLiteral("B1"), W2), Currency(24));
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W2), Currency(4));
    // out then in per line, in line order; the remark trimmed, the new row at the base price
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select string_agg(Zt || ':' || W_Name || ':' || trim_scale(Sl) || ':' || trim_scale(Unit_SL)"
                             " || ':' || coalesce(trim_scale(t_sl)::text, '-') || ':' || InvoiceNO || ':' || Chain_ID, ' ' order by Auto_ID)"
                             " from StockChange where id = :v0"));
    q.setParam(0, no);
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsString(),
              QStringLiteral("7:主仓库:-2:-24:-:备注:01 8:二号库:2:24:24:备注:01 7:主仓库:-4:-4:-:备注:01 8:二号库:4:4:4:备注:01"));
    // the new row takes the value that moved: the sending warehouse's cost, not the typed price
    EXPECT_EQ(scalar(QStringLiteral("select Part_CB from Stock where P_ID='B1' and W_Name='二号库'")), Currency(6));
    expectConsistent();
}

// A first-in first-out transfer opens, in the receiving warehouse, one layer of what it
// took, worth exactly that; what both warehouses hold is worth what it was.
// Numbers drawn inside the posting: each kind counts its own serials per operator and
// day, and a number given that another document holds gives way to the next free one.
TEST_F(StockPosting, NumbersFollowEachKindsSeries)
{
    receive({line("A1", 50, 5)});
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString t1 = post(StockDocKind::Transfer, {line("A1", 1, 5)});
    const QString t2 = post(StockDocKind::Transfer, {line("A1", 1, 5)});
    const QString l1 = post(StockDocKind::Loss, {line("A1", 1, 5)});
    const QString base = t1.left(t1.size() - 4);
    EXPECT_TRUE(t1.startsWith(QStringLiteral("DB") + day)) << qPrintable(t1);
    EXPECT_EQ(t2, base + QString::number(t1.right(4).toInt() + 1).rightJustified(4, u'0'));
    EXPECT_TRUE(l1.startsWith(QStringLiteral("BS") + day)) << qPrintable(l1);
    EXPECT_EQ(l1.right(4), t1.right(4));
    StockDocument d;
    d.kind = StockDocKind::Transfer;
    d.number = t2;
    d.warehouse = W1;
    d.toWarehouse = W2;
    d.lines = {line("A1", 1, 5)};
    const QString t3 = postStockDocument(d);
    EXPECT_EQ(t3, base + QString::number(t2.right(4).toInt() + 1).rightJustified(4, u'0'));
    EXPECT_EQ(rows(QStringLiteral("id like 'DB%'")), Currency(6));
    expectConsistent();
}

TEST_F(StockPosting, FifoTransferCarriesLayerCosts)
{
    receive({line("F1", 5, 10)});
    receive({line("F1", 5, 20)});
    const auto value = [] {
        return scalar(QStringLiteral("select sum(kv_LayerValue(kv_LayerFullValue(Zt, Dj, Sl, dzl, Cb, CB_JE, Layer_JE), abs(Unit_SL), t_sl))"
                                     " from StockChange where P_ID='F1' and t_sl > 0 and Zt in (1, 2, 8)"));
    };
    const Currency before = value();
    const QString no = post(StockDocKind::Transfer, {line("F1", 8, 99)});
    EXPECT_EQ(value(), before);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select string_agg(trim_scale(t_sl) || '@' || trim_scale(Cb), ' ' order by Auto_ID)"
                             " from StockChange where id = :v0 and Zt = 8"));
    q.setParam(0, no);
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("8@13.75"));
    EXPECT_EQ(scalar(QStringLiteral("select Cb from StockChange where Zt = 7")), Currency::fromString(QStringLiteral("13.75")));
    // a sale from the receiving warehouse draws on the carried layers, oldest first
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W2), Currency(8));
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W1), Currency(2));
    expectConsistent();
}

TEST_F(StockPosting, LossAndOverflowFollowTheirRules)
{
    receive({line("A1", 10, 5), line("F1", 4, 10)});
    // negative stock allowed: an average item may go below 0, a missing row is created negative
    post(StockDocKind::Loss, {line("A1", 12, 8), line("M1", 2, 3)}, true);
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W1), Currency(-2));
    EXPECT_EQ(stockOf(QStringLiteral("M1"), W1), Currency(-2));
    EXPECT_EQ(scalar(QStringLiteral("select Cb from StockChange where Zt = 9 and P_ID = 'A1'")), Currency(8));
    post(StockDocKind::Loss, {line("F1", 3, 12)});
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W1), Currency(1));
    // overflow: an existing row keeps its cost; manual goods new to W2... typed cost once, second line adds
    const Currency cost = scalar(QStringLiteral("select Part_CB from Stock where P_ID='A1' and W_Name='主仓库'"));
    StockDocument d;
    d.kind = StockDocKind::Overflow;
    d.warehouse = W2;
    d.handler = QStringLiteral("张三");
    d.lines = {line("M1", 2, 7), line("M1", 3, 7)};
    d.typedCosts[QStringLiteral("M1")] = Currency::fromString(QStringLiteral("6.5"));
    postStockDocument(d);
    EXPECT_EQ(stockOf(QStringLiteral("M1"), W2), Currency(5));
    EXPECT_EQ(scalar(QStringLiteral("select Part_CB from Stock where P_ID='M1' and W_Name='二号库'")), Currency::fromString(QStringLiteral("6.5")));
    post(StockDocKind::Overflow, {line("A1", 4, 9)});
    EXPECT_EQ(scalar(QStringLiteral("select Part_CB from Stock where P_ID='A1' and W_Name='主仓库'")), cost);
    EXPECT_EQ(rows(QStringLiteral("Zt = 10 and t_sl = Unit_SL and Useful_Life = '' and Cb = Dj")), Currency(3));
    expectConsistent();
}

// A goods item on two lines of one document moves twice, the later line from what the
// earlier left: each journal row's stock after it, and each Stock row's quantity and
// exact value at the end (first in, first out: the second line takes the next layers).
// Each case has goods of its own: "A" an average item, "F" a first-in first-out one,
// each received as 10 at 5 (A) and 5 at 10 then 5 at 20 (F) in 主仓库.
TEST_F(StockPosting, GoodsOnTwoLinesMoveTwice)
{
    struct Case {
        const char *what;
        StockDocKind kind;
        const char *lines;           // goods:quantity:price ...
        const char *stockAfterRows;  // KC_sl of the document's journal rows, in order
        const char *rowsAtEnd;       // goods:warehouse:quantity:value of the goods' rows
    } cases[] = {
        {"transfer", StockDocKind::Transfer, "A:3:5 F:4:10 A:2:5 F:3:10", "7 3 6 4 5 5 3 7",
         "A:主仓库:5:25 A:二号库:5:25 F:主仓库:3:60 F:二号库:7:90"},
        {"loss", StockDocKind::Loss, "A:3:5 F:4:10 A:2:5 F:3:10", "7 6 5 3", "A:主仓库:5:25 F:主仓库:3:60"},
        {"overflow", StockDocKind::Overflow, "A:3:9 A:2:9", "13 15", "A:主仓库:15:75 F:主仓库:10:150"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // the case's own goods: A_<n>, F_<n>
        const QString suffix = QStringLiteral("_%1").arg(++n);
        const auto goods = [&](const QString &g) { return g + suffix; };
        addGoods({goods(QStringLiteral("A")), goods(QStringLiteral("A")), Average});
        addGoods({goods(QStringLiteral("F")), goods(QStringLiteral("F")), Fifo});
        const auto ofCase = [&](const char *goodsCode, int sl, int dj) {
            Line l = line(goodsCode, sl, dj);
            l.goods = goods(l.goods);
            return l;
        };
        receive({ofCase("A", 10, 5), ofCase("F", 5, 10)});
        receive({ofCase("F", 5, 20)});
        QList<Line> lines;
        for (const QString &part : QString::fromLatin1(c.lines).split(u' ')) {
            const QStringList f = part.split(u':');
            lines << ofCase(f[0].toLatin1().constData(), f[1].toInt(), f[2].toInt());
        }
        const QString no = post(c.kind, lines);
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select string_agg(trim_scale(KC_sl)::text, ' ' order by Auto_ID) from StockChange where id = :v0"));
        q.setParam(0, no);
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsString(), QLatin1String(c.stockAfterRows));
        TMyADOQuery r;
        r.SQL.Add(QStringLiteral("select string_agg(left(P_ID, 1) || ':' || W_Name || ':' || trim_scale(Part_SL) || ':'"
                                 " || trim_scale(Part_ZJE), ' ' order by P_ID, W_Name) from Stock where P_ID in (:v0, :v1)"));
        r.setParams(goods(QStringLiteral("A")), goods(QStringLiteral("F")));
        r.OpenQuery();
        EXPECT_EQ(r.Fields(0).AsString(), QString::fromUtf8(c.rowsAtEnd));
    }
    expectConsistent();
}

// The shortage list the form shows before posting: base units, missing rows as 0.
TEST_F(StockPosting, ShortageListComparesBaseUnits)
{
    receive({line("B1", 10, 6)});
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, T_P_Unit, U_Name) values"
                             " ('DB-T', 'B1', 1, 60, '箱', 'admin'), ('DB-T', 'M1', 1, 5, '个', 'admin')"));
    q.ExecQuery();
    EXPECT_EQ(ShortageList(QStringLiteral("DB-T"), W1, QStringLiteral("调出数量：")),
              QStringLiteral("商品编码：B1  库存数量：10  调出数量：12\r商品编码：M1  库存数量：0  调出数量：1\r"));
}
