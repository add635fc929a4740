// Posting through the stock and document procedures: stock, layers, costs, heads,
// partner and account balances, all-or-nothing saves and concurrent postings.
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/documentposting.h"
#include "core/posting/numbering.h"
#include "core/posting/stockcosting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <QThread>
#include <atomic>
#include <functional>

using namespace PostingFixture;
using namespace Posting;

namespace {
const QString W = QStringLiteral("主仓库");

class DocumentPosting : public PostingFixture::BooksTest {
protected:
    DocumentPosting() : BooksTest(Currency(500)) {}
    void SetUp() override
    {
        BooksTest::SetUp();
        addGoods({QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo});
        addGoods({QStringLiteral("F2"), QStringLiteral("整箱商品"), Fifo, QStringLiteral("个"), QStringLiteral("箱"), 12});
        addGoods({QStringLiteral("A1"), QStringLiteral("平均商品"), Average});
    }
    QString receive(const QString &goods, Currency sl, Currency dj, bool aux = false, Currency paid = {})
    {
        Document d = supplierDocument();
        d.lines = {{goods, sl, dj, Currency(1), aux}};
        d.due = sl * dj;
        d.paid = paid;
        return postPurchase(d);
    }
    QString sell(const QString &goods, Currency sl, Currency dj, bool aux = false, Currency paid = {})
    {
        Document d = customerDocument();
        d.lines = {{goods, sl, dj, Currency(1), aux}};
        d.due = sl * dj;
        d.paid = paid;
        return postSale(d);
    }
    void expectInvariants(const QStringList &goods)
    {
        for (const QString &g : goods) {
            EXPECT_EQ(stockOf(g, W), movementSum(g, W)) << qPrintable(g);
        }
        EXPECT_EQ(badLayers(), 0);
        // supplier and customer balances: due - paid - discount over their heads
        EXPECT_EQ(scalar(QStringLiteral("select Provide_Money from ProvideBasic where Provide_id='S1'")),
                  scalar(QStringLiteral("select coalesce(sum(YF_je-SF_je-YH_je),0) from PJ_RK where Provide_id='S1'")));
        EXPECT_EQ(scalar(QStringLiteral("select C_Money from CustomerBasic where C_ID='C1'")),
                  scalar(QStringLiteral("select coalesce(sum(YS_je-SS_je-YH_je),0) from PJ_CK where C_id='C1'")));
    }
};
}

TEST_F(DocumentPosting, FifoConsumesOldestLayersFirst)
{
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("F1"), 10, 12);
    const QString no = sell(QStringLiteral("F1"), 8, 20);
    EXPECT_EQ(scalar(QStringLiteral("select XS_CB from PJ_CK where id='%1'").arg(no)), Currency(86));
    EXPECT_EQ(scalar(QStringLiteral("select Cb from StockChange where id='%1'").arg(no)), Currency::fromString(u"10.75"));
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W), Currency(7));
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W), Currency(7));
    // the next consumption takes exactly the rest of the second layer
    sell(QStringLiteral("F1"), 7, 20);
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W), Currency());
    expectInvariants({QStringLiteral("F1")});
}

TEST_F(DocumentPosting, LayerIsCostedByItsOwnUnit)
{
    checkBooks = false; // takes from layers or writes stock outside a posting, or changes a cost by hand
    // one carton of 12 at 120: the layer costs 10 per piece, whatever unit the issue uses
    receive(QStringLiteral("F2"), 1, 120, true);
    EXPECT_EQ(StockCosting::UpdataStock(QStringLiteral("F2"), W, Currency(3), 12), Currency(30));
    EXPECT_EQ(StockCosting::UpdataStock(QStringLiteral("F2"), W, Currency(3), 0), Currency(30));
    EXPECT_EQ(StockCosting::UpdataStock(QStringLiteral("F2"), QStringLiteral("别的仓库"), Currency(3)), Currency());
    EXPECT_EQ(StockCosting::UpdataStock(QStringLiteral("F2"), W, Currency(100)), Currency(60));
    EXPECT_EQ(StockCosting::UpdataStock(QStringLiteral("F2"), W, Currency(1)), Currency());
}

TEST_F(DocumentPosting, ShortageChecksCountBaseUnits)
{
    receive(QStringLiteral("F2"), 1, 120, true); // 12 pieces
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('X1','F2',2,200,1,'箱')"));
    q.ExecQuery();
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select P_ID, Part_SL, tsl from p_S_StockSL('X1', :v0)"));
    q.setParam(0, W);
    q.OpenQuery();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("tsl")).AsCurrency(), Currency(24));
}

// Goods taken back (a counter sale's negative line) are never short, even onto stock
// below 0; goods given out on balance still are.
TEST_F(DocumentPosting, GoodsBroughtBackAreNeverShort)
{
    receive(QStringLiteral("A1"), 2, 10);
    Document d = customerDocument();
    d.allowNegative = true;
    d.lines = {{QStringLiteral("A1"), 4, 20}};
    postSale(d); // A1 stands at -2
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values"
                             " ('X2','A1',-1,20,1,'个'), ('X3','A1',-1,20,1,'个'), ('X3','A1',2,20,1,'个')"));
    q.ExecQuery();
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select string_agg(P_ID || ' ' || trim_scale(Part_SL) || ' ' || trim_scale(tsl), ';')"
                             " from p_S_StockSL(:v0, :v1)"));
    const auto shortOf = [&](const char *id) {
        q.setParam(0, QString::fromLatin1(id));
        q.setParam(1, W);
        q.OpenQuery();
        const QString got = q.Fields(0).AsString();
        q.CloseQuery();
        return got;
    };
    EXPECT_EQ(shortOf("X3"), QStringLiteral("A1 -2 1"));
    EXPECT_EQ(shortOf("X2"), QString());
}

TEST_F(DocumentPosting, FailedLineLeavesEverythingAsBefore)
{
    receive(QStringLiteral("F1"), 5, 10);
    receive(QStringLiteral("A1"), 5, 10);
    const Currency balance = StockCosting::Getdqje(QStringLiteral("现金"));
    Document d = customerDocument();
    d.allowNegative = true; // passes the checks; the first-in first-out line fails inside
    d.lines = {{QStringLiteral("A1"), 2, 20}, {QStringLiteral("F1"), 6, 20}};
    d.due = 160;
    d.paid = 160;
    try {
        postSale(d);
        ADD_FAILURE() << "posted";
    } catch (const Refusal &r) {
        EXPECT_EQ(r.code(), EngineError::Code::FifoShortage);
        EXPECT_EQ(r.message(), QStringLiteral("[先进商品]使用的是先进先出法，库存数量小于销售数量不能继续操作。"));
        EXPECT_EQ(r.field(), EngineError::fieldName(EngineError::Field::Quantity));
    }
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(5));
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W), Currency(5));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK")), Currency());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where Zt=4")), Currency());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency());
    EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("现金")), balance);
    expectInvariants({QStringLiteral("A1"), QStringLiteral("F1")});
}

TEST_F(DocumentPosting, HeadsCarryTheRunningAccountBalance)
{
    EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("现金"), Currency(20)), Currency(520));
    EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("无此账户")), Currency());
    const QString rk = receive(QStringLiteral("A1"), 10, 5, false, Currency(30)); // pays 30 out
    const QString ck = sell(QStringLiteral("A1"), 4, 25, false, Currency(100));     // receives 100
    EXPECT_EQ(scalar(QStringLiteral("select dqje from PJ_RK where id='%1'").arg(rk)), Currency(470));
    EXPECT_EQ(scalar(QStringLiteral("select dqje from PJ_CK where id='%1'").arg(ck)), Currency(570));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into Xj_Yh_jl (mc, je) values ('现金', 30);"
                             "insert into Fy_Sr_jl (Settlement, je, zt) values ('现金', 10, 0);"
                             "insert into Fy_Sr_jl (Settlement, je, zt) values ('现金', 4, 1);"
                             "insert into M_Money (Settlement, M_M_Money) values ('现金', 6);"
                             "update PJ_CK set SS = 50 where id = '%1'").arg(ck));
    q.ExecQuery();
    const Currency expected = Currency(500) - Currency(30) + Currency(50) + Currency(30) - Currency(10) + Currency(4) + Currency(6);
    EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("现金")), expected);
    EXPECT_EQ(scalar(QStringLiteral("select dqje from PJ_CK where id='%1'").arg(ck)), expected);
    expectInvariants({QStringLiteral("A1")});
    // deleting a head (a reversal) takes its money back out
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("delete from PJ_RK where id='%1'").arg(rk));
    q.ExecQuery();
    EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("现金")), expected + Currency(30));
    // the customer's last price
    EXPECT_EQ(StockCosting::Get_khxsje(QStringLiteral("C1"), QStringLiteral("A1")), Currency(25));
    EXPECT_EQ(StockCosting::Get_khxsje(QStringLiteral("C1"), QStringLiteral("F1")), Currency());
}

TEST_F(DocumentPosting, UndoRestoresBaseUnitsIntoTheSameLayers)
{
    checkBooks = false; // takes from layers or writes stock outside a posting, or changes a cost by hand
    receive(QStringLiteral("F2"), 1, 120, true); // 12 pieces in
    receive(QStringLiteral("F2"), 6, 11);        // 6 pieces in
    const QString no = sell(QStringLiteral("F2"), 1, 200, true); // one carton = 12 pieces
    EXPECT_EQ(openLayers(QStringLiteral("F2"), W), Currency(6));
    StockCosting::UpateStockChange(no);
    EXPECT_EQ(openLayers(QStringLiteral("F2"), W), Currency(18));
    EXPECT_EQ(badLayers(), 0);
    // a second undo cannot push any layer above what came in
    StockCosting::UpateStockChange(no);
    EXPECT_EQ(openLayers(QStringLiteral("F2"), W), Currency(18));
    EXPECT_EQ(badLayers(), 0);
}

TEST_F(DocumentPosting, CounterSaleAndManyLinesAddUp)
{
    receive(QStringLiteral("F1"), 50, 10);
    receive(QStringLiteral("A1"), 50, 4);
    Document d;
    d.lines = {{QStringLiteral("F1"), 3, 15}, {QStringLiteral("A1"), 2, 8}, {QStringLiteral("F1"), 1, 15}};
    d.due = 76;
    d.paid = 76;
    const QString no = postCounterSale(d);
    EXPECT_TRUE(no.startsWith(QStringLiteral("LS")));
    EXPECT_TRUE(no.endsWith(QStringLiteral("-0001")));
    EXPECT_EQ(scalar(QStringLiteral("select XS_CB from PJ_CK where id='%1'").arg(no)), Currency(48));
    EXPECT_EQ(scalar(QStringLiteral("select dqje from PJ_CK where id='%1'").arg(no)), Currency(576));
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W), Currency(46));
    expectInvariants({QStringLiteral("F1"), QStringLiteral("A1")});
}

// A counter sale pays into the account it is given (现金 unless told otherwise): the
// account's balance moves, the head's stamp is that account's balance after it, and
// the head and its journal lines name it; no other account moves.
TEST_F(DocumentPosting, CounterSalePaysIntoTheAccountItIsGiven)
{
    addSettlement(QStringLiteral("现金2"), Currency(300));
    receive(QStringLiteral("A1"), 50, 4);
    struct Case {
        const char *account; // empty: the document's default
        const char *paidInto;
        Currency cash, other; // balances after: the account paid into, the other one
    };
    const Case cases[] = {
        {"", "现金", Currency(520), Currency(300)},
        {"现金2", "现金2", Currency(320), Currency(520)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paidInto);
        Document d;
        if (*c.account) d.settlement = QString::fromUtf8(c.account);
        d.lines = {{QStringLiteral("A1"), 2, 10}};
        d.due = 20;
        d.paid = 20;
        const QString no = postCounterSale(d);
        const QString into = QString::fromUtf8(c.paidInto);
        const QString other = into == QStringLiteral("现金") ? QStringLiteral("现金2") : QStringLiteral("现金");
        EXPECT_EQ(StockCosting::Getdqje(into), c.cash);
        EXPECT_EQ(StockCosting::Getdqje(other), c.other);
        EXPECT_EQ(scalar(QStringLiteral("select dqje from PJ_CK where id='%1'").arg(no)), c.cash);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id='%1' and Settlement='%2'").arg(no, into)), Currency(1));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where id='%1' and Settlement is distinct from '%2'").arg(no, into)),
                  Currency(0));
    }
    expectInvariants({QStringLiteral("A1")});
}

// Goods on several lines of one document: the journal keeps line order with the stock
// after each line, and the latest purchase and customer prices are the last line's.
TEST_F(DocumentPosting, RepeatedGoodsKeepLineOrderAndLastPrice)
{
    Document in;
    in.partnerId = QStringLiteral("S1");
    in.partnerName = QStringLiteral("供应商一");
    in.lines = {{QStringLiteral("A1"), 10, 4}, {QStringLiteral("F1"), 5, 3}, {QStringLiteral("A1"), 6, 7}};
    in.due = 97;
    const QString rk = postPurchase(in);
    Document out;
    out.partnerId = QStringLiteral("C1");
    out.partnerName = QStringLiteral("客户一");
    out.lines = {{QStringLiteral("A1"), 2, 30}, {QStringLiteral("F1"), 1, 9}, {QStringLiteral("A1"), 3, 20}};
    out.due = 129;
    const QString ck = postSale(out);
    auto journal = [&](const QString &no) {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select string_agg(P_ID || ':' || Sl::numeric(19,0) || ':' || KC_sl::numeric(19,0), ' '"
                                 " order by Auto_ID) from StockChange where id=:v0"));
        q.setParam(0, no);
        q.OpenQuery();
        return q.Fields(0).AsString();
    };
    EXPECT_EQ(journal(rk), QStringLiteral("A1:10:10 F1:5:5 A1:6:16"));
    EXPECT_EQ(journal(ck), QStringLiteral("A1:2:14 F1:1:4 A1:3:11"));
    EXPECT_EQ(scalar(QStringLiteral("select Lately_PurchasePrice from PartBasic where P_ID='A1'")), Currency(7));
    EXPECT_EQ(StockCosting::Get_khxsje(QStringLiteral("C1"), QStringLiteral("A1")), Currency(20));
    EXPECT_EQ(StockCosting::Get_khxsje(QStringLiteral("C1"), QStringLiteral("F1")), Currency(9));
    expectInvariants({QStringLiteral("F1"), QStringLiteral("A1")});
}

// The customer's last price keeps the unit of the line it came from, also where the
// same price was given in the other unit on an earlier line of the document.
TEST_F(DocumentPosting, CustomerPriceKeepsItsLineUnit)
{
    receive(QStringLiteral("F2"), 100, 1);
    const auto unitOf = [&] { return scalar(QStringLiteral("select count(*) from khxsje where C_id='C1' and P_id='F2' and T_P_Unit='箱'")); };
    const struct { Line first, last; Currency price; bool carton; } cases[] = {
        {{QStringLiteral("F2"), 1, 2}, {QStringLiteral("F2"), 1, 24, Currency(1), true}, 24, true},
        {{QStringLiteral("F2"), 1, 24, Currency(1), true}, {QStringLiteral("F2"), 1, 24}, 24, false},
    };
    for (const auto &c : cases) {
        Document d = customerDocument();
        d.lines = {c.first, c.last};
        postSale(d);
        EXPECT_EQ(StockCosting::Get_khxsje(QStringLiteral("C1"), QStringLiteral("F2")), c.price);
        EXPECT_EQ(unitOf(), Currency(c.carton ? 1 : 0));
    }
}

// Eight connections posting at once lose no update and share no number: back-office
// sales of one operator into one account, and counter sales of eight counters, each
// paying into its own drawer's account.
TEST_F(DocumentPosting, EightConnectionsLoseNoUpdate)
{
    receive(QStringLiteral("F1"), 800, 10);
    receive(QStringLiteral("F1"), 800, 12);
    receive(QStringLiteral("A1"), 1600, 5);
    const int threads = 8, perThread = 10;
    for (int t = 1; t < threads; ++t) addSettlement(QStringLiteral("现金%1").arg(t), Currency(100));
    const auto account = [](bool counter, int t) { return counter && t > 0 ? QStringLiteral("现金%1").arg(t) : QStringLiteral("现金"); };
    int posted = 0;
    for (const bool counter : {false, true}) {
        SCOPED_TRACE(counter ? "counter sales, own accounts" : "back-office sales, one account");
        QMap<QString, Currency> before;
        for (int t = 0; t < threads; ++t) before[account(counter, t)] = StockCosting::Getdqje(account(counter, t));
        std::atomic<int> failures{0};
        QList<QThread *> workers;
        QStringList numbers[8];
        for (int t = 0; t < threads; ++t) {
            workers << QThread::create([&, t] {
                const QString conn = QStringLiteral("worker%1").arg(t);
                {
                    QSqlDatabase db = openSecondConnection(conn);
                    Q_UNUSED(db);
                    try {
                        for (int i = 0; i < perThread; ++i) {
                            Document d = customerDocument();
                            d.lines = {{QStringLiteral("F1"), 3, 20}, {QStringLiteral("A1"), 2, 9}};
                            d.due = 78;
                            d.paid = 78;
                            if (counter) {
                                // each counter its own cashier and drawer
                                d.operatorName = QStringLiteral("收银%1").arg(t);
                                d.operatorCode = QStringLiteral("%1").arg(t + 10);
                                d.settlement = account(counter, t);
                                numbers[t] << postCounterSale(d, conn);
                            } else {
                                // all of them under one operator: the numbers must still differ
                                numbers[t] << postSale(d, conn);
                            }
                        }
                    } catch (const std::exception &e) {
                        ADD_FAILURE() << e.what();
                        ++failures;
                    }
                }
                QSqlDatabase::removeDatabase(conn);
            });
            workers.last()->start();
        }
        for (QThread *w : workers) {
            w->wait();
            delete w;
        }
        ASSERT_EQ(failures.load(), 0);
        posted += threads * perThread;
        QSet<QString> all;
        for (const auto &n : numbers) for (const QString &x : n) all.insert(x);
        EXPECT_EQ(all.size(), threads * perThread);
        EXPECT_EQ(stockOf(QStringLiteral("F1"), W), Currency(1600 - 3 * posted));
        EXPECT_EQ(openLayers(QStringLiteral("F1"), W), Currency(1600 - 3 * posted));
        EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(1600 - 2 * posted));
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const int into = counter ? perThread : threads * perThread;
            EXPECT_EQ(StockCosting::Getdqje(it.key()), it.value() + Currency(78 * into)) << qPrintable(it.key());
            // every head's stamp is the balance of its account after it: all different
            EXPECT_EQ(scalar(QStringLiteral("select count(distinct dqje) from PJ_CK where Settlement = '%1' and (id like 'LS%') = %2")
                                 .arg(it.key(), QString::fromLatin1(counter ? "true" : "false"))),
                      Currency(into)) << qPrintable(it.key());
        }
    }
    expectInvariants({QStringLiteral("F1"), QStringLiteral("A1")});
}

TEST_F(DocumentPosting, DoublePointsIncludeTheWholeLastDay)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from Member_JF;"
                             "insert into Member_JF (jf_zt, jf_je, jf_jf, jf_Double, jf_Double_zt, rq1, rq2, rq3, jf_Double_sr, jf_Double_sl, jfxf, jf_tjsp)"
                             " values (0, 10, 1, 1, 1, to_char(current_date - 3, 'YYYY-MM-DD'), to_char(current_date, 'YYYY-MM-DD'), '', 0, 2, 0, 0)"));
    q.ExecQuery();
    EXPECT_EQ(scalar(QStringLiteral("select jf_out from p_GetBcjf('X', 0, 0, 105, 0, 0, 0)")), Currency(20));
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("update Member_JF set rq2 = to_char(current_date - 1, 'YYYY-MM-DD')"));
    q.ExecQuery();
    EXPECT_EQ(scalar(QStringLiteral("select jf_out from p_GetBcjf('X', 0, 0, 105, 0, 0, 0)")), Currency(10));
}

// Refusals reach the caller as the engine's code with the text shown for it; nothing
// of the refused document stays behind.
TEST_F(DocumentPosting, RefusalsCarryCodeAndText)
{
    receive(QStringLiteral("A1"), 5, 10);
    Document d;
    d.lines = {{QStringLiteral("A1"), 7, 20}, {QStringLiteral("F1"), 1, 20}};
    try {
        postSale(d);
        ADD_FAILURE() << "posted";
    } catch (const Refusal &r) {
        EXPECT_EQ(r.code(), EngineError::Code::ShortageList);
        EXPECT_TRUE(r.message().startsWith(QStringLiteral("下列商品库存数量小于销售数量。\r商品编码：A1  库存数量：5")))
            << qPrintable(r.message());
    }
    d.lines = {{QStringLiteral("无此商品"), 1, 20}};
    try {
        postSale(d);
        ADD_FAILURE() << "posted";
    } catch (const Refusal &r) {
        EXPECT_EQ(r.code(), EngineError::Code::UnknownGoods);
        EXPECT_EQ(r.message(), QStringLiteral("商品不存在：无此商品"));
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK")), Currency());
}

// The checks before anything is written take the document's lines in this order: goods
// that do not exist (on any line), then the first line with a refused quantity or
// price, then (a purchase return) goods kept without stock, then the shortage list,
// which counts a goods item's lines together.
TEST_F(DocumentPosting, RefusalsComeInTheirOrder)
{
    addGoods({QStringLiteral("K1"), QStringLiteral("服务商品"), Average, QStringLiteral("个"), {}, 0, 1});
    receive(QStringLiteral("A1"), 5, 10);
    receive(QStringLiteral("F1"), 5, 10);
    const struct {
        const char *what;
        bool purchaseReturn;
        QList<Line> lines;
        EngineError::Code code;
        QString message;
    } cases[] = {
        {"unknown goods after a good line", false, {{QStringLiteral("A1"), 1, 20}, {QStringLiteral("无此商品"), 1, 20}},
         EngineError::Code::UnknownGoods, QStringLiteral("商品不存在：无此商品")},
        {"unknown goods before a zero quantity", false, {{QStringLiteral("A1"), 0, 20}, {QStringLiteral("无此商品"), 1, 20}},
         EngineError::Code::UnknownGoods, QStringLiteral("商品不存在：无此商品")},
        {"the first refused line counts", false, {{QStringLiteral("A1"), 1, -1}, {QStringLiteral("F1"), 0, 20}},
         EngineError::Code::NegativePrice, QStringLiteral("单价不能小于0！")},
        {"kept without stock after a good line", true, {{QStringLiteral("A1"), 1, 10}, {QStringLiteral("K1"), 1, 10}},
         EngineError::Code::NotStockGoods, QStringLiteral("商品不存在，请重新输入！")},
        {"a zero quantity before kept without stock", true, {{QStringLiteral("K1"), 1, 10}, {QStringLiteral("A1"), 0, 10}},
         EngineError::Code::QuantityNotPositive, QStringLiteral("数量必须大于0！")},
        {"one goods item on two lines", false, {{QStringLiteral("A1"), 3, 20}, {QStringLiteral("F1"), 1, 20}, {QStringLiteral("A1"), 3, 20}},
         EngineError::Code::ShortageList, QStringLiteral("下列商品库存数量小于销售数量。\r商品编码：A1  库存数量：5.0000  销售数量：6.0000\r")},
    };
    for (const auto &c : cases) {
        Document d;
        d.partnerId = c.purchaseReturn ? QStringLiteral("S1") : QStringLiteral("C1");
        d.partnerName = c.purchaseReturn ? QStringLiteral("供应商一") : QStringLiteral("客户一");
        d.lines = c.lines;
        try {
            if (c.purchaseReturn) postPurchaseReturn(d);
            else postSale(d);
            ADD_FAILURE() << c.what << ": posted";
        } catch (const Refusal &r) {
            EXPECT_EQ(r.code(), c.code) << c.what;
            EXPECT_EQ(r.message(), c.message) << c.what << ": " << qPrintable(r.message());
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK")), Currency());
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(5));
    expectInvariants({QStringLiteral("F1"), QStringLiteral("A1")});
}

// An exchange's goods taken back into the warehouse it gives out from count against
// what it gives out: 6 given and 2 taken back of a stock of 5 post, 7 and 1 are short.
TEST_F(DocumentPosting, ExchangeShortageCountsTheGoodsTakenBack)
{
    receive(QStringLiteral("A1"), 5, 10);
    Document d = customerDocument();
    d.returnWarehouse = d.warehouse;
    d.lines = {{QStringLiteral("A1"), 7, 20}, {QStringLiteral("A1"), -1, 20}};
    try {
        postExchange(d);
        ADD_FAILURE() << "posted";
    } catch (const Refusal &r) {
        EXPECT_EQ(r.code(), EngineError::Code::ShortageList);
        EXPECT_EQ(r.message(), QStringLiteral("下列商品库存数量小于销售数量。\r商品编码：A1  库存数量：5.0000  销售数量：6.0000\r"));
    }
    d.lines = {{QStringLiteral("A1"), 6, 20}, {QStringLiteral("A1"), -2, 20}};
    EXPECT_FALSE(postExchange(d).isEmpty());
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(1));
    expectInvariants({QStringLiteral("A1")});
}

// A number whose work lines another open form holds is not taken by a posting that
// writes its own lines; a form that keeps its work lines gets them moved with its
// number when another save took that number.
TEST_F(DocumentPosting, NumberClaimRespectsWaitingWorkLines)
{
    const QString first = receive(QStringLiteral("A1"), 5, 10);
    const QString base = first.left(first.size() - 4);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values (:v0, 'A1', 2, 10, 1, '个')"));
    q.setParam(0, base + QStringLiteral("0002"));
    q.ExecQuery();
    Document own;
    own.number = base + QStringLiteral("0002");
    own.partnerId = QStringLiteral("S1");
    own.lines = {{QStringLiteral("A1"), 1, 10}};
    EXPECT_EQ(postPurchase(own), base + QStringLiteral("0003"));
    // the form with the waiting lines posts them under its number ...
    Document kept;
    kept.number = base + QStringLiteral("0002");
    kept.partnerId = QStringLiteral("S1");
    EXPECT_EQ(postPurchase(kept), base + QStringLiteral("0002"));
    // ... and when its number was taken, they move to the next free one
    q.setParam(0, base + QStringLiteral("0001"));
    q.ExecQuery();
    kept.number = base + QStringLiteral("0001");
    EXPECT_EQ(postPurchase(kept), base + QStringLiteral("0004"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where id='%1'").arg(base + QStringLiteral("0004"))),
              Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_RK where id='%1'").arg(base + QStringLiteral("0004"))), Currency(1));
    // the log row names the number it was posted under, once
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UseLog where Content like '%单据号:%1;%'").arg(base + QStringLiteral("0004"))),
              Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UseLog where Content like '%单据号:%1;%'").arg(base + QStringLiteral("0001"))),
              Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency());
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(10));
    expectInvariants({QStringLiteral("A1")});
}

// A counter sale posts its own lines in its call, never through the work table: under
// the number given, or the next free one when a head or another form's waiting work
// lines hold it; each line keeps its unit (an auxiliary unit counts its base units),
// and the other form's lines are left as they wait.
TEST_F(DocumentPosting, CounterSaleUnderAGivenNumber)
{
    receive(QStringLiteral("F2"), 5, 100, true);
    receive(QStringLiteral("A1"), 50, 4);
    const QString base = QStringLiteral("LS2024060102-");
    struct Case {
        const char *name;
        const char *heldBy; // "", "PJ_CK" or "T_Table": what holds the number given
        const char *serial; // given
        const char *posted;
    };
    const Case cases[] = {
        {"number free", "", "0001", "0001"},
        {"number taken by a head", "PJ_CK", "0002", "0003"},
        {"number held by another form's work lines", "T_Table", "0004", "0005"},
    };
    Currency boxes = 5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString given = base + QString::fromUtf8(c.serial);
        if (*c.heldBy) {
            TMyADOQuery hold;
            hold.SQL.Add(qstrcmp(c.heldBy, "PJ_CK") == 0
                             ? QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, Settlement, SS)"
                                              " values (:v0, '2024-06-01 09:00:00', 1, '李四', '现金', 0)")
                             : QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit, U_Name)"
                                              " values (:v0, 'A1', 1, 8, 1, '个', '李四')"));
            hold.setParam(QStringLiteral("v0"), given);
            hold.ExecQuery();
        }
        Document d;
        d.number = given;
        d.date = QDate(2024, 6, 1);
        d.lines = {{QStringLiteral("F2"), 1, 150, Currency(1), true}, {QStringLiteral("A1"), 2, 8}};
        d.due = d.paid = 166;
        const QString no = postCounterSale(d);
        EXPECT_EQ(no, base + QString::fromUtf8(c.posted));
        boxes = boxes - Currency(1);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where id='%1' and P_ID='F2' and T_P_Unit='箱'"
                                        " and Sl=1 and Unit_SL=12").arg(no)), Currency(1));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where id='%1' and P_ID='A1' and T_P_Unit='个'"
                                        " and Sl=2 and Unit_SL=2").arg(no)), Currency(1));
        EXPECT_EQ(stockOf(QStringLiteral("F2"), W), boxes * 12);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table where U_Name is distinct from '李四'")), Currency());
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table where id='%1'").arg(base + QStringLiteral("0004"))), Currency(1));
    expectInvariants({QStringLiteral("F2"), QStringLiteral("A1")});
}

// Postings without a number draw it inside the posting statement: the same number as
// the look-up of the highest serial before the posting followed by the claim inside it,
// and the same refusals when the day's serials are used up.
namespace {
enum class Doc { Purchase, Sale, Counter, Exchange };

struct Case {
    const char *name;
    Doc doc;
    QDate day;
    // rows already there: table, number, Dj_zt, operator; those marked `other` are
    // written by a second connection (another workstation) just before the posting
    struct Row { const char *table; const char *id; int zt; const char *op; bool other = false; };
    QList<Row> rows;
    QString expected; // the number, or the text of the refusal
};

class DrawnNumbers : public DocumentPosting {
protected:
    static void write(const Case::Row &r, const QString &day, const QString &conn)
    {
        TMyADOQuery q(conn);
        const bool work = qstrcmp(r.table, "T_Table") == 0;
        const bool rk = qstrcmp(r.table, "PJ_RK") == 0;
        // a journal row without a head (a kind written straight to the journal): zt is its kind
        const bool journal = qstrcmp(r.table, "StockChange") == 0;
        q.SQL.Add(work ? QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, U_Name, T_P_Unit)"
                                        " values (:v0, 'A1', 1, 5, 1, :v3, '个')")
                  : rk ? QStringLiteral("insert into PJ_RK (id, Date_Time, Dj_zt, U_Name, Settlement, SF)"
                                        " values (:v0, :v1, :v2, :v3, '现金', 0)")
                  : journal ? QStringLiteral("insert into StockChange (id, Date_Time, Zt, U_Name) values (:v0, :v1, :v2, :v3)")
                       : QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, Settlement, SS)"
                                        " values (:v0, :v1, :v2, :v3, '现金', 0)"));
        q.setParam(QStringLiteral("v0"), QString::fromUtf8(r.id));
        if (!work) q.setParam(QStringLiteral("v1"), day + QStringLiteral(" 09:00:00"));
        if (!work) q.setParam(QStringLiteral("v2"), r.zt);
        q.setParam(QStringLiteral("v3"), QString::fromUtf8(r.op));
        q.ExecQuery();
    }
    // The number as it was taken before the posting drew it: the look-up of the day's
    // highest serial, then the claim inside the posting's transaction (here rolled back).
    static QString lookedUp(const Document &d, Doc doc)
    {
        try {
            QString n;
            switch (doc) {
            case Doc::Purchase: n = Numbering::NextSequenceNumber(QStringLiteral("RK"), 2, d.date, d.operatorName, d.operatorCode); break;
            case Doc::Sale: n = Numbering::NextSequenceNumber(QStringLiteral("CK"), 4, d.date, d.operatorName, d.operatorCode); break;
            case Doc::Counter: n = Numbering::NextCounterSheetNo(d.date, d.operatorName, d.operatorCode); break;
            case Doc::Exchange: n = Numbering::NextSalesHeadNumber(QStringLiteral("HH"), d.date, d.operatorName, d.operatorCode); break;
            }
            TRmoHelper h(DbConnection::mainConnectionName());
            h.BeginTrans();
            TMyADOQuery q;
            q.SQL.Add(QStringLiteral("select p_ClaimNumber(:v0, true)"));
            q.setParam(0, n);
            q.OpenQuery();
            n = q.Fields(0).AsString();
            q.CloseQuery();
            h.RollbackTrans();
            if (n.isEmpty()) return Refusal(EngineError::Code::NumbersUsedUp).message();
            if (doc == Doc::Counter && n.right(4) >= QLatin1String("5000"))
                return Refusal(EngineError::Code::CounterNumbersUsedUp).message();
            return n;
        } catch (const DbError &e) {
            return e.message();
        } catch (const Refusal &r) {
            return r.message();
        }
    }
    static QString posted(Document d, Doc doc)
    {
        try {
            switch (doc) {
            case Doc::Purchase: d.partnerId = QStringLiteral("S1"); return postPurchase(d);
            case Doc::Sale: d.partnerId = QStringLiteral("C1"); return postSale(d);
            case Doc::Counter: return postCounterSale(d);
            case Doc::Exchange: d.partnerId = QStringLiteral("C1"); d.returnWarehouse = d.warehouse; return postExchange(d);
            }
        } catch (const Refusal &r) {
            return r.message();
        }
        return {};
    }
};
}

TEST_F(DrawnNumbers, SameNumbersAsTheLookUpBeforeThePosting)
{
    const QString usedUp = Refusal(EngineError::Code::NumbersUsedUp).message();
    const QString onlineUsedUp = Refusal(EngineError::Code::CounterNumbersUsedUp).message();
    const QList<Case> cases = {
        {"first of the day", Doc::Sale, QDate(2024, 3, 1), {}, QStringLiteral("CK2024030102-0001")},
        {"after existing heads", Doc::Sale, QDate(2024, 3, 2),
         {{"PJ_CK", "CK2024030202-0001", 1, "张三"}, {"PJ_CK", "CK2024030202-0002", 1, "张三"},
          {"PJ_CK", "LS2024030202-0007", 1, "张三"}, {"PJ_CK", "XT2024030202-0009", 2, "张三"}},
         QStringLiteral("CK2024030202-0003")},
        {"another operator's heads", Doc::Purchase, QDate(2024, 3, 3),
         {{"PJ_RK", "RK2024030303-0005", 1, "李四"}}, QStringLiteral("RK2024030302-0001")},
        {"purchase after its own heads", Doc::Purchase, QDate(2024, 3, 4),
         {{"PJ_RK", "RK2024030402-0041", 1, "张三"}, {"PJ_RK", "CT2024030402-0050", 2, "张三"}},
         QStringLiteral("RK2024030402-0042")},
        {"counter near the end of the online serials", Doc::Counter, QDate(2024, 3, 5),
         {{"PJ_CK", "LS2024030502-4998", 1, "张三"}, {"PJ_CK", "LS2024030502-5003", 1, "张三"}},
         QStringLiteral("LS2024030502-4999")},
        {"counter online serials used up", Doc::Counter, QDate(2024, 3, 6),
         {{"PJ_CK", "LS2024030602-4999", 1, "张三"}}, onlineUsedUp},
        {"counter with offline sheets only", Doc::Counter, QDate(2024, 3, 7),
         {{"PJ_CK", "LS2024030702-5001", 1, "张三"}}, QStringLiteral("LS2024030702-0001")},
        {"9999 used up", Doc::Sale, QDate(2024, 3, 8), {{"PJ_CK", "CK2024030802-9999", 1, "张三"}}, usedUp},
        {"next number held by another form's work lines", Doc::Sale, QDate(2024, 3, 9),
         {{"PJ_CK", "CK2024030902-0001", 1, "张三"}, {"T_Table", "CK2024030902-0002", 0, "李四", true}},
         QStringLiteral("CK2024030902-0003")},
        {"counter's next number held by another form's work lines", Doc::Counter, QDate(2024, 3, 13),
         {{"PJ_CK", "LS2024031302-0001", 1, "张三"}, {"T_Table", "LS2024031302-0002", 0, "李四", true}},
         QStringLiteral("LS2024031302-0003")},
        {"next number taken by another workstation", Doc::Purchase, QDate(2024, 3, 10),
         {{"PJ_RK", "RK2024031002-0001", 1, "王五", true}}, QStringLiteral("RK2024031002-0002")},
        {"taken number next to the 9999th", Doc::Sale, QDate(2024, 3, 11),
         {{"PJ_CK", "CK2024031102-9998", 1, "张三"}, {"PJ_CK", "CK2024031102-9999", 5, "李四", true}}, usedUp},
        {"exchange after its heads", Doc::Exchange, QDate(2024, 3, 12),
         {{"PJ_CK", "HH2024031202-0004", 1, "张三"}, {"PJ_CK", "CK2024031202-0008", 1, "张三"}},
         QStringLiteral("HH2024031202-0005")},
        // numbers under the prefix that the operator's day does not show: typed by hand
        // on another kind of document or by another operator, or in the journal only
        {"next number typed on a purchase", Doc::Sale, QDate(2024, 3, 14),
         {{"PJ_CK", "CK2024031402-0001", 1, "张三"}, {"PJ_RK", "CK2024031402-0002", 1, "王五", true}},
         QStringLiteral("CK2024031402-0003")},
        {"next number typed by another operator", Doc::Sale, QDate(2024, 3, 15),
         {{"PJ_CK", "CK2024031502-0001", 1, "李四"}}, QStringLiteral("CK2024031502-0002")},
        {"next number in the journal only", Doc::Purchase, QDate(2024, 3, 16),
         {{"StockChange", "RK2024031602-0001", 6, "王五"}}, QStringLiteral("RK2024031602-0002")},
        {"counter's next number in the journal only", Doc::Counter, QDate(2024, 3, 17),
         {{"PJ_CK", "LS2024031702-0001", 1, "张三"}, {"StockChange", "LS2024031702-0002", 6, "李四"}},
         QStringLiteral("LS2024031702-0003")},
        {"counter's last online number typed on a purchase", Doc::Counter, QDate(2024, 3, 18),
         {{"PJ_CK", "LS2024031802-4998", 1, "张三"}, {"PJ_RK", "LS2024031802-4999", 1, "王五"}}, onlineUsedUp},
        {"exchange's next number held by another form's work lines", Doc::Exchange, QDate(2024, 3, 19),
         {{"T_Table", "HH2024031902-0001", 0, "李四", true}}, QStringLiteral("HH2024031902-0002")},
        {"9999th number in the journal only", Doc::Sale, QDate(2024, 3, 20),
         {{"PJ_CK", "CK2024032002-9998", 1, "张三"}, {"StockChange", "CK2024032002-9999", 6, "李四"}}, usedUp},
    };
    receive(QStringLiteral("A1"), 1000, 5);
    const QString second = QStringLiteral("another-workstation");
    openSecondConnection(second);
    for (const Case &c : cases) {
        const QString day = c.day.toString(QStringLiteral("yyyy-MM-dd"));
        for (const Case::Row &r : c.rows) write(r, day, r.other ? second : DbConnection::mainConnectionName());
        Document d;
        d.date = c.day;
        d.operatorName = QStringLiteral("张三");
        d.operatorCode = QStringLiteral("02");
        d.lines = {{QStringLiteral("A1"), 1, 9}};
        d.due = d.paid = 9;
        EXPECT_EQ(lookedUp(d, c.doc).toStdString(), c.expected.toStdString()) << c.name;
        const QString n = posted(d, c.doc);
        EXPECT_EQ(n.toStdString(), c.expected.toStdString()) << c.name;
        const bool refused = !n.contains(u'-');
        const char *head = c.doc == Doc::Purchase ? "PJ_RK" : "PJ_CK";
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where id = '%2' and U_Name = '张三'").arg(QLatin1String(head), n)),
                  Currency(refused ? 0 : 1)) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where id = '%1'").arg(n)), Currency(refused ? 0 : 1))
            << c.name;
        if (c.doc == Doc::Sale || c.doc == Doc::Purchase)
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from UseLog where Content like '%单据号:%1;商品数:1%'").arg(n)),
                      Currency(refused ? 0 : 1)) << c.name;
        // only the other form's waiting lines are left
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table where U_Name = '张三'")), Currency()) << c.name;
    }
    EXPECT_EQ(summaryDifferences(), 0);
}

// A number given (typed, shown on the counter's screen, an offline receipt's own) is
// claimed as it is when nothing uses it, else as the next serial after the highest one
// any head, journal row or (when the caller writes the lines) work line has under its
// prefix; '' when that would pass 9999. A key without a serial is kept as it is.
TEST_F(DrawnNumbers, GivenNumbersAreClaimedOrTheNextFreeOne)
{
    struct Given {
        const char *name;
        QList<Case::Row> rows;
        const char *number;
        bool ownLines;
        const char *expected;
    };
    const Given cases[] = {
        {"free", {}, "CK2024040102-0005", true, "CK2024040102-0005"},
        {"typed on a purchase", {{"PJ_RK", "CK2024040202-0003", 1, "王五"}}, "CK2024040202-0003", true, "CK2024040202-0004"},
        {"in the journal only", {{"StockChange", "DB2024040302-0002", 6, "王五"}}, "DB2024040302-0002", false,
         "DB2024040302-0003"},
        {"work lines waiting, the caller writes its own", {{"T_Table", "CK2024040402-0001", 0, "李四"}}, "CK2024040402-0001",
         true, "CK2024040402-0002"},
        {"work lines waiting, the caller's own", {{"T_Table", "CK2024040502-0001", 0, "李四"}}, "CK2024040502-0001", false,
         "CK2024040502-0001"},
        {"past the highest of every table",
         {{"PJ_CK", "CK2024040602-0001", 1, "张三"}, {"StockChange", "CK2024040602-0007", 6, "李四"},
          {"PJ_RK", "CK2024040602-0004", 1, "王五"}, {"T_Table", "CK2024040602-0009", 0, "李四"}},
         "CK2024040602-0001", false, "CK2024040602-0008"},
        {"a key without a serial", {{"PJ_CK", "SK20240407120000", 3, "张三"}}, "SK20240407120000", true, "SK20240407120000"},
        {"9999 taken", {{"PJ_CK", "CK2024040802-9999", 1, "张三"}}, "CK2024040802-9999", true, ""},
        {"an offline receipt's number taken", {{"PJ_CK", "LS2024040902-5001", 1, "张三"}}, "LS2024040902-5001", true,
         "LS2024040902-5002"},
    };
    for (const Given &c : cases) {
        const QString day = QStringLiteral("2024-04-%1").arg(int(&c - cases) + 1, 2, 10, QLatin1Char('0'));
        for (const Case::Row &r : c.rows) write(r, day, DbConnection::mainConnectionName());
        TRmoHelper h(DbConnection::mainConnectionName());
        h.BeginTrans();
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select p_ClaimNumber(:v0, cast(:v1 as boolean))"));
        q.setParams(QString::fromUtf8(c.number), QString::fromLatin1(c.ownLines ? "true" : "false"));
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsString().toStdString(), c.expected) << c.name;
        q.CloseQuery();
        h.RollbackTrans();
    }
}

// Every statement a session sends keeps one plan on its connection: after the server's
// first five custom plans of a prepared statement, none is planned for its values again.
TEST_F(DocumentPosting, EveryPostingStatementKeepsOnePlan)
{
    addGoods({QStringLiteral("A2"), QStringLiteral("平均商品二"), Average});
    // a shop's catalogue with its statistics taken: costed for the values at hand, a
    // statement over a few lines of it looks cheaper than its one plan for any lines
    TMyADOQuery shop;
    shop.SQL.Add(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Unit, P_Costing)"
                                " select 'H' || g, '商品' || g, '个', '加权平均法' from generate_series(1, 10000) g"));
    shop.ExecQuery();
    shop.CloseQuery();
    shop.SQL.Clear();
    shop.SQL.Add(QStringLiteral("analyze PartBasic"));
    shop.ExecQuery();
    receive(QStringLiteral("F1"), 1000, 10);
    receive(QStringLiteral("A1"), 1000, 5);
    Session s;
    const auto doc = [](const QString &partner, const QString &name) {
        Document d;
        d.partnerId = partner;
        d.partnerName = name;
        d.lines = {{QStringLiteral("F1"), 1, 20}, {QStringLiteral("A1"), 2, 8}};
        d.due = 36;
        d.paid = 10;
        return d;
    };
    int given = 0;
    const QList<std::pair<const char *, std::function<QString()>>> kinds = {
        {"counter sale", [&] { return s.postCounterSale(doc(QString(), QString())); }},
        {"sale", [&] { return s.postSale(doc(QStringLiteral("C1"), QStringLiteral("客户一"))); }},
        {"sale under a given number", [&] {
             Document d = doc(QStringLiteral("C1"), QStringLiteral("客户一"));
             d.number = QStringLiteral("CK2024050101-%1").arg(++given, 4, 10, QLatin1Char('0'));
             return s.postSale(d);
         }},
        {"sale of a form's work lines", [&] {
             Document d = doc(QStringLiteral("C1"), QStringLiteral("客户一"));
             d.number = QStringLiteral("CK2024050202-%1").arg(++given, 4, 10, QLatin1Char('0'));
             TMyADOQuery w;
             w.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit)"
                                      " values (:v0, 'F1', 1, 20, 1, '个'), (:v0, 'A1', 2, 8, 1, '个')"));
             w.setParam(QStringLiteral("v0"), d.number);
             w.ExecQuery();
             d.lines.clear();
             d.typedCosts.insert(QStringLiteral("A1"), Currency(4));
             return s.postSale(d);
         }},
        {"sales return", [&] { return s.postSalesReturn(doc(QStringLiteral("C1"), QStringLiteral("客户一"))); }},
        {"exchange", [&] {
             Document d = doc(QStringLiteral("C1"), QStringLiteral("客户一"));
             d.lines << Line{QStringLiteral("A2"), -1, 4};
             d.returnWarehouse = d.warehouse;
             return s.postExchange(d);
         }},
        {"purchase", [&] { return s.postPurchase(doc(QStringLiteral("S1"), QStringLiteral("供应商一"))); }},
        {"purchase return", [&] { return s.postPurchaseReturn(doc(QStringLiteral("S1"), QStringLiteral("供应商一"))); }},
        {"counter receipt", [&] {
             return s.postCounterReceipt(cashReceipt(++given, QStringLiteral("2024-05-01"), 36, doc(QString(), QString()).lines))
                 .number;
         }},
    };
    for (const auto &[name, post] : kinds)
        for (int i = 0; i < 8; ++i) ASSERT_FALSE(post().isEmpty()) << name;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select coalesce(string_agg(left(statement, 120), ' | '), '') from pg_prepared_statements"
                             " where custom_plans > 5"));
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsString().toStdString(), std::string());
    expectInvariants({QStringLiteral("F1"), QStringLiteral("A1"), QStringLiteral("A2")});
}

// A posting with a condition to go ahead on (a form's questions) posts only when it
// holds; otherwise it writes nothing, whichever way the posting takes its number, and
// the form's work lines wait as they were.
TEST_F(DocumentPosting, AConditionToGoAheadOnPostsOnlyWhenItHolds)
{
    receive(QStringLiteral("A1"), 100, 5);
    const QString taken = sell(QStringLiteral("A1"), 1, 9);
    const QString base = taken.left(taken.size() - 4);
    struct Case {
        const char *name;
        const char *number; // serial of the number given; "" draws one
        bool workLines;     // the form's lines wait in T_Table under the number
        bool holds;
    };
    const Case cases[] = {
        {"form lines, number free, holds", "0002", true, true},
        {"form lines, number free, does not hold", "0003", true, false},
        {"form lines, number taken meanwhile, does not hold", "0001", true, false},
        {"form lines, number taken meanwhile, holds", "0001", true, true},
        {"own lines, number given, does not hold", "0005", false, false},
        {"own lines, number drawn, does not hold", "", false, false},
        {"own lines, number drawn, holds", "", false, true},
    };
    for (const Case &c : cases) {
        const QString number = *c.number ? base + QString::fromLatin1(c.number) : QString();
        TMyADOQuery clear;
        clear.SQL.Add(QStringLiteral("delete from T_Table"));
        clear.ExecQuery();
        if (c.workLines) {
            TMyADOQuery w;
            w.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values (:v0, 'A1', 2, 9, 1, '个')"));
            w.setParam(0, number);
            w.ExecQuery();
        }
        const Currency heads = scalar(QStringLiteral("select count(*) from PJ_CK"));
        const Currency stock = stockOf(QStringLiteral("A1"), W);
        Document d;
        d.number = number;
        d.partnerId = QStringLiteral("C1");
        d.partnerName = QStringLiteral("客户一");
        if (!c.workLines) d.lines = {{QStringLiteral("A1"), 2, 9}};
        d.due = 18;
        // the condition as a form's question reads make it: no row in a read
        d.goAheadIf = {QStringLiteral("not exists (select 1 from Stock where P_ID = :v0 and Part_SL > cast(:v1 as numeric))"),
                       {QStringLiteral("A1"), c.holds ? QStringLiteral("100000") : QStringLiteral("1")}};
        const QString posted = postSale(d);
        if (c.holds) {
            EXPECT_FALSE(posted.isEmpty()) << c.name;
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK")), heads + 1) << c.name;
            EXPECT_EQ(stockOf(QStringLiteral("A1"), W), stock - 2) << c.name;
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency()) << c.name;
            continue;
        }
        EXPECT_EQ(posted, QString()) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK")), heads) << c.name;
        EXPECT_EQ(stockOf(QStringLiteral("A1"), W), stock) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table where id = '%1'").arg(number)),
                  Currency(c.workLines ? 1 : 0)) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency(c.workLines ? 1 : 0)) << c.name;
    }
    expectInvariants({QStringLiteral("A1")});
}
