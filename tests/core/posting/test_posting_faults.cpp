// Faults of the posting found in use: deadlocks between documents with the same goods
// in different order, held sheets with a fractional remainder, the one-call counter
// posting leaving its work lines behind, undo refilling the wrong layers.
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockcosting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <QThread>
#include <functional>

using namespace PostingFixture;
using namespace Posting;

namespace {
const QString W = QStringLiteral("主仓库");

class PostingFaults : public PostingFixture::BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        addGoods({QStringLiteral("A1"), QStringLiteral("平均商品"), Average});
        addGoods({QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo});
        addGoods({QStringLiteral("F2"), QStringLiteral("先进二"), Fifo});
        addGoods({QStringLiteral("B1"), QStringLiteral("整箱商品"), Average, QStringLiteral("个"), QStringLiteral("箱"), 12});
    }
    void exec(const QString &sql, const QVariantList &params = {})
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        for (int i = 0; i < params.size(); ++i) q.setParam(i, params[i]);
        q.ExecQuery();
    }
    QString receive(const QList<Line> &lines, const QString &held = {})
    {
        Document d = supplierDocument();
        d.lines = lines;
        d.heldId = held;
        return postPurchase(d);
    }
    QString sell(const QList<Line> &lines, const QString &conn = DbConnection::mainConnectionName(),
                 const QString &operatorCode = QStringLiteral("01"))
    {
        Document d;
        // operators of their own: one operator's postings wait for each other on the number
        d.operatorName = QStringLiteral("操作员") + operatorCode;
        d.operatorCode = operatorCode;
        d.partnerId = QStringLiteral("C1");
        d.partnerName = QStringLiteral("客户一");
        d.lines = lines;
        return postSale(d, conn);
    }
    // The open remainders of the goods' layers in order of receipt, e.g. "5/3/8".
    QString layers(const QString &goods)
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select string_agg(t_sl::numeric(19,0)::text, '/' order by Auto_ID) from StockChange"
                                 " where P_ID=:v0 and Zt=2"));
        q.setParam(0, goods);
        q.OpenQuery();
        return q.Fields(0).AsString();
    }
    int waitingOnLocks()
    {
        // pg_locks is read live, also inside a transaction (the activity view is not).
        // It shows the whole cluster: only the waiters of this test's database count,
        // not those of the tests that run beside it (a waiter holds a lock on a table
        // or object of its database; a wait on a transaction names no database).
        return int(scalar(QStringLiteral(
                              "select count(distinct w.pid) from pg_locks w where not w.granted and exists (select 1 from"
                              " pg_locks d where d.pid = w.pid and d.database = (select oid from pg_database"
                              " where datname = current_database()))"))
                       .toDouble());
    }
    bool waitForWaiters(int n)
    {
        for (int i = 0; i < 400; ++i) {
            if (waitingOnLocks() >= n) return true;
            QThread::msleep(25);
        }
        return false;
    }
    // Starts `first`, which stops on a lock `hold` keeps, then `second` once the first
    // waits; when both wait (or, where `secondWaits` is false, once the second has
    // posted while the first still waits), `hold` lets go. Both must then post.
    void runHeldUp(TRmoHelper &hold, QThread *first, QThread *second, const QString (&errors)[2],
                   bool secondWaits = true)
    {
        first->start();
        EXPECT_TRUE(waitForWaiters(1));
        second->start();
        if (secondWaits) {
            EXPECT_TRUE(waitForWaiters(2));
        } else {
            EXPECT_TRUE(second->wait(QDeadlineTimer(20000)));
            EXPECT_EQ(waitingOnLocks(), 1);
        }
        hold.RollbackTrans();
        for (QThread *t : {first, second}) {
            t->wait();
            delete t;
        }
        EXPECT_TRUE(errors[0].isEmpty()) << qPrintable(errors[0]);
        EXPECT_TRUE(errors[1].isEmpty()) << qPrintable(errors[1]);
    }
    // A workstation of its own: `post` runs on connection `name`; what it throws is
    // kept in `error`.
    QThread *workstation(const QString &name, std::function<void(const QString &)> post, QString &error)
    {
        return QThread::create([this, name, post, &error] {
            {
                QSqlDatabase db = openSecondConnection(name);
                Q_UNUSED(db);
                try {
                    post(name);
                } catch (const std::exception &e) {
                    error = QString::fromUtf8(e.what());
                }
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
};
}

// Two sales of the same two goods in opposite line order, the first held up inside its
// posting after it touched its first goods: both must post, neither may deadlock.
TEST_F(PostingFaults, OppositeLineOrdersDoNotDeadlock)
{
    receive({{QStringLiteral("F1"), 10, 5}, {QStringLiteral("F2"), 10, 5}});
    QString errors[2];
    auto post = [&](int i, const QList<Line> &lines) {
        return workstation(QStringLiteral("order%1").arg(i),
                           [this, i, lines](const QString &conn) { sell(lines, conn, QStringLiteral("1%1").arg(i)); },
                           errors[i]);
    };
    // hold F2's layers, so the sale that starts with F2 stops in the middle of its lines
    TRmoHelper h;
    h.BeginTrans();
    exec(QStringLiteral("select 1 from StockChange where P_ID='F2' for update"));
    runHeldUp(h, post(0, {{QStringLiteral("F2"), 1, 9}, {QStringLiteral("F1"), 1, 9}}),
              post(1, {{QStringLiteral("F1"), 1, 9}, {QStringLiteral("F2"), 1, 9}}), errors);
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W), Currency(8));
    EXPECT_EQ(openLayers(QStringLiteral("F2"), W), Currency(8));
    EXPECT_EQ(badLayers(), 0);
}

// An exchange in one warehouse and a sale in another fall on the same rows of the sales
// summaries (kept per goods and per customer, not per warehouse), which the Stock row
// locks do not keep apart. The exchange takes back F2 and gives out F1, held up between
// the two: the sale of F1 and F2 comes in then and posts without waiting for it
// (postings only queue their rows for the summaries). Both must post, and the
// summaries hold exactly what the journal does.
TEST_F(PostingFaults, ExchangeAndSaleInOtherWarehousesDoNotWaitForEachOther)
{
    const QString W2 = QStringLiteral("分仓库");
    receive({{QStringLiteral("F1"), 10, 5}, {QStringLiteral("F2"), 10, 5}});
    {
        Document d;
        d.warehouse = W2;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商一");
        d.lines = {{QStringLiteral("F1"), 10, 5}};
        postPurchase(d);
    }
    QString errors[2];
    // hold F1's layers in W2, so the exchange stops after its goods taken back
    TRmoHelper h;
    h.BeginTrans();
    exec(QStringLiteral("select 1 from StockChange where P_ID='F1' and W_Name='分仓库' for update"));
    QThread *exchange = workstation(QStringLiteral("exchange"), [W2](const QString &conn) {
        Document d;
        d.warehouse = W2;
        d.returnWarehouse = W2;
        d.operatorName = QStringLiteral("操作员21");
        d.operatorCode = QStringLiteral("21");
        d.partnerId = QStringLiteral("C1");
        d.partnerName = QStringLiteral("客户一");
        d.lines = {{QStringLiteral("F2"), -1, 9}, {QStringLiteral("F1"), 1, 9}};
        postExchange(d, conn);
    }, errors[0]);
    QThread *sale = workstation(QStringLiteral("sale"), [this](const QString &conn) {
        sell({{QStringLiteral("F1"), 1, 9}, {QStringLiteral("F2"), 1, 9}}, conn, QStringLiteral("22"));
    }, errors[1]);
    runHeldUp(h, exchange, sale, errors, false);
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W2), Currency(9));
    EXPECT_EQ(openLayers(QStringLiteral("F2"), W2), Currency(1));
    EXPECT_EQ(stockOf(QStringLiteral("F2"), W), Currency(9));
    EXPECT_EQ(badLayers(), 0);
    EXPECT_EQ(summaryDifferences(), 0);
    // the goods' monthly sales summary against the journal, key by key
    EXPECT_EQ(scalar(QStringLiteral(
                  "select count(*) from (select left(Date_Time, 7) as Mon, P_ID, Zt, count(*) as n, sum(Unit_SL) as uq"
                  " from StockChange where Zt in (4, 5) group by 1, 2, 3) j"
                  " full join (select Mon, P_ID, Zt, sum(n) as n, sum(uq) as uq from kv_GoodsUnitMonth where Zt in (4, 5)"
                  " group by 1, 2, 3) m using (Mon, P_ID, Zt)"
                  " where j.n is distinct from m.n or j.uq is distinct from m.uq")),
              Currency());
    // and the per-day partner summary (sales and purchases)
    EXPECT_EQ(scalar(QStringLiteral(
                  "select count(*) from (select left(Date_Time, 10) as Day, coalesce(DW_ID, '') as Code, Zt, count(*) as n"
                  " from StockChange where Zt in (2, 3, 4, 5) group by 1, 2, 3) j"
                  " full join (select Day, Code, Zt, sum(n) as n from kv_SalePartyDay where Dim = 'C' group by 1, 2, 3) m"
                  " using (Day, Code, Zt) where j.n is distinct from m.n")),
              Currency());
}

// Held sheets and orders lose what the posted document takes, summed per goods in base
// units; a sheet is taken over only when nothing is left of it (below 0.0001 in base
// units), a fraction keeps it open; a sheet taken over refuses a second take-over.
TEST_F(PostingFaults, HeldSheetReduction)
{
    struct Step {
        QList<Line> lines;
        QString remaining; // the held lines' sl in their order
        int takenOver;
    };
    struct Case {
        const char *name;
        QString held;      // values of the held lines: (P_ID, sl, T_P_Unit)
        QList<Step> steps;
    } cases[] = {
        {"fractional remainder stays open", QStringLiteral("('A1', 2.5, '个')"),
         {{{{QStringLiteral("A1"), 2, 5}}, QStringLiteral("0.5000"), 0},
          {{{QStringLiteral("A1"), Currency::fromString(u"0.5"), 5}}, QStringLiteral("0.0000"), 1}}},
        {"0.75 receiving 0.25, then the last 0.5", QStringLiteral("('A1', 0.75, '个')"),
         {{{{QStringLiteral("A1"), Currency::fromString(u"0.25"), 5}}, QStringLiteral("0.5000"), 0},
          {{{QStringLiteral("A1"), Currency::fromString(u"0.5"), 5}}, QStringLiteral("0.0000"), 1}}},
        {"2 cartons receiving 18 pieces", QStringLiteral("('B1', 2, '箱')"),
         {{{{QStringLiteral("B1"), 18, 10}}, QStringLiteral("0.5000"), 0},
          {{{QStringLiteral("B1"), 6, 10}}, QStringLiteral("0.0000"), 1}}},
        {"a carton in sevenths of pieces", QStringLiteral("('B1', 1, '箱')"),
         {{{{QStringLiteral("B1"), 5, 10}}, QStringLiteral("0.5833"), 0},
          {{{QStringLiteral("B1"), 7, 10}}, QStringLiteral("0.0000"), 1}}},
        {"two lines of one goods count together", QStringLiteral("('A1', 5, '个'), ('A1', 5, '个')"),
         {{{{QStringLiteral("A1"), 3, 5}, {QStringLiteral("A1"), 4, 5}}, QStringLiteral("0.0000 3.0000"), 0},
          {{{QStringLiteral("A1"), 3, 5}}, QStringLiteral("0.0000 0.0000"), 1}}},
        {"cartons against pieces", QStringLiteral("('B1', 2, '箱')"),
         {{{{QStringLiteral("B1"), 12, 10}}, QStringLiteral("1.0000"), 0},
          {{{QStringLiteral("B1"), 1, 120, Currency(1), true}}, QStringLiteral("0.0000"), 1}}},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString id = QStringLiteral("CD%1").arg(++n);
        exec(QStringLiteral("insert into TempSheet (id, P_ID, sl, T_P_Unit, zt, SaveZT) select '%1', v.p, v.s, v.u, 22, 0"
                            " from (values %2) as v(p, s, u)").arg(id, c.held));
        for (const Step &s : c.steps) {
            receive(s.lines, id);
            TMyADOQuery q;
            q.SQL.Add(QStringLiteral("select string_agg(sl::text, ' ' order by ctid), min(SaveZT) from TempSheet where id=:v0"));
            q.setParam(0, id);
            q.OpenQuery();
            EXPECT_EQ(q.Fields(0).AsString(), s.remaining) << c.name;
            EXPECT_EQ(q.Fields(1).AsInteger(), s.takenOver) << c.name;
        }
        try {
            receive({{QStringLiteral("A1"), 1, 5}}, id);
            ADD_FAILURE() << c.name << ": taken over twice";
        } catch (const Refusal &r) {
            EXPECT_EQ(r.code(), EngineError::Code::HeldTakenOver) << c.name;
        }
    }
}

// A failed one-call counter posting removes its work lines with it and says why: the
// next sale under that number posts only its own lines.
TEST_F(PostingFaults, FailedOneCallCounterPostingLeavesNoWorkLines)
{
    receive({{QStringLiteral("A1"), 50, 4}});
    const QString call = QStringLiteral("select Result, State, Reason from p_SaveDJ('主仓库','','LS7','2024-03-05 10:00:00','admin',"
                                        "'','','',8,8,0,8,'',0,8,0,0,0,0,0,0,0,'')");
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS7','A1',1,8,1,'个')"));
    // the number is taken by a head already: the posting fails
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name) values ('LS7', '2024-03-05 09:00:00', 1, 'admin')"));
    {
        TMyADOQuery q;
        q.SQL.Add(call);
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsInteger(), -1);
        EXPECT_EQ(q.Fields(1).AsString(), QStringLiteral("23505"));
        EXPECT_FALSE(q.Fields(2).AsString().isEmpty());
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table where id='LS7'")), Currency());
    exec(QStringLiteral("delete from PJ_CK where id='LS7'"));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS7','A1',1,8,1,'个')"));
    TMyADOQuery q;
    q.SQL.Add(call);
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsInteger(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where id='LS7'")), Currency(1));
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(49));
}

// A one-call counter posting with no work lines under its number, with a line of goods
// that do not exist, or with a line whose quantity, price or rate would corrupt stock
// or costs (as p_PostLines refuses it), is refused with the engine's code for it and
// writes nothing: no head, no journal row, no money into the account, no layer taken
// (a line of unknown goods is never dropped from a sale whose head counts its amount).
TEST_F(PostingFaults, OneCallCounterPostingWithoutLinesOrWithUnknownGoodsIsRefused)
{
    receive({{QStringLiteral("A1"), 50, 4}, {QStringLiteral("F1"), 5, 3}});
    // lines of another number do not count
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS8','A1',1,8,1,'个')"));
    const Currency balance = StockCosting::Getdqje(QStringLiteral("现金"));
    const Currency layers = openLayers(QStringLiteral("F1"), W);
    const struct {
        const char *name;
        QStringList lines;   // work lines of LS7: goods, quantity, price, rate
        EngineError::Code code;
        QString reason;
    } cases[] = {
        {"no lines", {}, EngineError::Code::NoLines, {}},
        {"unknown goods beside known", {QStringLiteral("A1,1,4,1"), QStringLiteral("ZZ,1,4,1")}, EngineError::Code::UnknownGoods,
         QStringLiteral("ZZ")},
        {"quantity 0 beside a first-in first-out line", {QStringLiteral("F1,1,4,1"), QStringLiteral("A1,0,4,1")},
         EngineError::Code::QuantityNotPositive, QStringLiteral("平均商品")},
        {"quantity below 0 (goods taken back post through p_PostLines)", {QStringLiteral("A1,-1,4,1")},
         EngineError::Code::QuantityNotPositive, QStringLiteral("平均商品")},
        {"price below 0", {QStringLiteral("F1,1,-4,1")}, EngineError::Code::NegativePrice, QStringLiteral("先进商品")},
        {"rate below 0", {QStringLiteral("A1,1,4,1"), QStringLiteral("A1,1,4,-0.5")}, EngineError::Code::NegativeRate,
         QStringLiteral("平均商品")},
    };
    for (const auto &c : cases) {
        for (const QString &line : c.lines) {
            const QStringList f = line.split(u',');
            exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS7',:v0,cast(:v1 as numeric),"
                                "cast(:v2 as numeric),cast(:v3 as numeric),'个')"),
                 {f[0], f[1], f[2], f[3]});
        }
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select Result, State, Reason from p_SaveDJ('主仓库','','LS7','2024-03-05 10:00:00','admin',"
                                 "'','','',8,8,0,8,'',0,8,0,0,0,0,0,0,0,'')"));
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsInteger(), -1) << c.name;
        EXPECT_EQ(EngineError::fromSqlState(q.Fields(1).AsString()), c.code) << c.name;
        if (!c.reason.isEmpty()) EXPECT_EQ(q.Fields(2).AsString(), c.reason) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id='LS7'")), Currency()) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where id='LS7'")), Currency()) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table where id='LS7'")), Currency()) << c.name;
        EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("现金")), balance) << c.name;
        EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(50)) << c.name;
        EXPECT_EQ(stockOf(QStringLiteral("F1"), W), Currency(5)) << c.name;
        EXPECT_EQ(openLayers(QStringLiteral("F1"), W), layers) << c.name;
    }
    EXPECT_EQ(EngineError::text(EngineError::Code::NoLines), QStringLiteral("没有商品信息，不能保存！"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table where id='LS8'")), Currency(1));
}

// A document of any kind posted by the engine with no lines (neither its own nor work
// lines kept under its number) is refused as a document without lines and writes
// nothing: no head, no journal row, no money into the account, no log row.
TEST_F(PostingFaults, EnginePostingWithoutLinesIsRefused)
{
    receive({{QStringLiteral("A1"), 50, 4}});
    // work lines of another number do not count
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('OTHER','A1',1,8,1,'个')"));
    const Currency balance = StockCosting::Getdqje(QStringLiteral("现金"));
    const Currency journal = scalar(QStringLiteral("select count(*) from StockChange"));
    const Currency logRows = scalar(QStringLiteral("select count(*) from UseLog"));
    const struct {
        const char *kind;
        QString (*post)(Document, const QString &);
        bool supplier;
    } kinds[] = {
        {"purchase", &Posting::postPurchase, true},     {"purchase return", &Posting::postPurchaseReturn, true},
        {"sale", &Posting::postSale, false},            {"sales return", &Posting::postSalesReturn, false},
        {"exchange", &Posting::postExchange, false},    {"counter sale", &Posting::postCounterSale, false},
    };
    for (const auto &k : kinds) {
        Document d = k.supplier ? supplierDocument() : customerDocument();
        d.returnWarehouse = W;
        d.due = d.paid = 8;
        try {
            const QString n = k.post(d, DbConnection::mainConnectionName());
            ADD_FAILURE() << k.kind << " posted as " << n.toStdString();
        } catch (const Refusal &r) {
            EXPECT_EQ(r.code(), EngineError::Code::NoLines) << k.kind << ": " << r.message().toStdString();
            EXPECT_EQ(r.message(), QStringLiteral("没有商品信息，不能保存！")) << k.kind;
        }
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_RK")), Currency(1)) << k.kind;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK")), Currency()) << k.kind;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange")), journal) << k.kind;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from UseLog")), logRows) << k.kind;
        EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("现金")), balance) << k.kind;
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table where id='OTHER'")), Currency(1));
    EXPECT_TRUE(booksFaults().isEmpty());
}

// A counter sale keeps the member's latest prices; a sale to the walk-in customer (no
// member) keeps none, so counters never share price rows under an empty customer.
TEST_F(PostingFaults, CounterSaleKeepsLatestPricesOnlyForAMember)
{
    receive({{QStringLiteral("A1"), 50, 4}, {QStringLiteral("F1"), 50, 4}});
    exec(QStringLiteral("insert into Member (M_ID, M_Name, M_Type, M_Integral, M_Money, M_Consume, M_State, zdsj)"
                        " values ('M1','会员一','普通',0,0,0,0,1)"));
    const auto oneCall = [&](const QString &member, int n) {
        const QString no = QStringLiteral("LS9%1").arg(n);
        exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('%1','A1',1,8,1,'个'),"
                            " ('%1','F1',1,9,1,'个')").arg(no));
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select Result, Reason from p_SaveDJ('主仓库','',:v0,'2024-03-05 10:00:00','admin',"
                                 ":v1,:v1,'',17,17,0,17,'',0,17,0,0,0,0,0,0,0,'')"));
        q.setParams(no, member);
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsInteger(), 0) << q.Fields(1).AsString().toStdString();
    };
    const auto session = [&](const QString &member, int) {
        Document d;
        d.partnerId = member;
        d.partnerName = member.isEmpty() ? QString() : QStringLiteral("会员一");
        d.lines = {{QStringLiteral("A1"), 1, 8}, {QStringLiteral("F1"), 1, 9}};
        d.due = 17;
        d.paid = 17;
        postCounterSale(d);
    };
    struct Case {
        const char *name;
        std::function<void(const QString &, int)> post;
        const char *member;
        int rows; // price rows under the member's id after the sale
    };
    const Case cases[] = {
        {"one call, walk-in", oneCall, "", 0},
        {"one call, member", oneCall, "M1", 2},
        {"counter session, walk-in", session, "", 0},
        {"counter session, member", session, "M1", 2},
    };
    // a sale's head and journal rows, without what differs from sale to sale (number,
    // member, points, stock left, running balance); with the business history's count
    // of its lines, which the walk-in head brings and a member's head is counted for
    const auto written = [&](const QString &no) {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral(
            "select concat_ws('|', h.W_Name, h.InvoiceNO, h.YS_je, h.SS_je, h.YH_je, h.Personnel_Name, h.bz, h.Dj_zt,"
            " h.Settlement, h.SS, h.sm, h.YH, h.FK_Xj, h.FK_Czk, h.FK_Xyk, h.FK_Djq, h.U_Name, h.XS_CB, h.FK_JF,"
            " h.XF_JF, h.Date_Time, 'rows', h.kv_rows, h.kv_zt),"
            " (select string_agg(concat_ws('|', j.Zt, j.Ztsm, j.P_ID, j.Dj, j.Sl, j.Cb, j.CB_JE, j.W_Name, j.bz, j.Settlement,"
            "   j.Personnel_Name, j.InvoiceNO, j.T_P_Unit, j.T_P_Tm, j.Useful_Life, j.t_sl, j.Unit_SL, j.Chain_ID, j.tcje, j.dzl,"
            "   j.Layer_JE, j.Date_Time, j.U_Name), ' ' order by j.Auto_ID) from StockChange j where j.id = h.id)"
            " from PJ_CK h where h.id = :v0"));
        q.setParams(no);
        q.OpenQuery();
        return std::make_pair(q.Fields(0).AsString().toStdString(), q.Fields(1).AsString().toStdString());
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from khxsje"));
        const QString member = QString::fromUtf8(c.member);
        c.post(member, ++n);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from khxsje where C_id='%1'").arg(member)), Currency(c.rows));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from khxsje where C_id=''")), Currency());
    }
    // the one call writes a walk-in sale's head and lines as it writes a member's
    const auto walkIn = written(QStringLiteral("LS91"));
    EXPECT_EQ(walkIn, written(QStringLiteral("LS92")));
    EXPECT_NE(walkIn.first.find("|POS销售|1|现金|17.0000|"), std::string::npos) << walkIn.first;
    EXPECT_NE(walkIn.second.find("4|POS销售|A1|"), std::string::npos) << walkIn.second;
    EXPECT_NE(walkIn.second.find("4|POS销售|F1|"), std::string::npos) << walkIn.second;
    EXPECT_NE(walkIn.first.find("|rows|1|4"), std::string::npos) << walkIn.first;
    // a head that brought its count still counts again when its date moves off its lines'
    exec(QStringLiteral("update PJ_CK set Date_Time='2024-03-06 10:00:00' where id='LS91'"));
    EXPECT_EQ(scalar(QStringLiteral("select kv_rows from PJ_CK where id='LS91'")), Currency(-1));
    exec(QStringLiteral("update PJ_CK set Date_Time='2024-03-05 10:00:00' where id='LS91'"));
    EXPECT_EQ(written(QStringLiteral("LS91")), walkIn);
}

// Undo gives back exactly what the document took, to the layers it took it from, even
// when later documents consumed those layers again.
TEST_F(PostingFaults, UndoRefillsTheLayersTheDocumentConsumed)
{
    checkBooks = false; // takes from layers or writes stock outside a posting, or changes a cost by hand
    receive({{QStringLiteral("F1"), 5, 10}});
    receive({{QStringLiteral("F1"), 10, 12}});
    const QString first = sell({{QStringLiteral("F1"), 8, 20}});   // 5 of the first layer, 3 of the second
    receive({{QStringLiteral("F1"), 10, 15}});
    const QString second = sell({{QStringLiteral("F1"), 9, 20}});  // 7 of the second, 2 of the third
    EXPECT_EQ(layers(QStringLiteral("F1")), QStringLiteral("0/0/8"));
    StockCosting::UpateStockChange(first);
    EXPECT_EQ(layers(QStringLiteral("F1")), QStringLiteral("5/3/8"));
    EXPECT_EQ(scalar(QStringLiteral("select sum(t_sl * Dj) from StockChange where P_ID='F1' and Zt=2")), Currency(206));
    // a second undo of the same document gives nothing more
    StockCosting::UpateStockChange(first);
    EXPECT_EQ(layers(QStringLiteral("F1")), QStringLiteral("5/3/8"));
    StockCosting::UpateStockChange(second);
    EXPECT_EQ(layers(QStringLiteral("F1")), QStringLiteral("5/10/10"));
    EXPECT_EQ(badLayers(), 0);
}

// An exchange that gives goods out needs the warehouse they leave; one that only takes
// goods back does not. Refused, it leaves no journal row, head or work line behind.
TEST_F(PostingFaults, ExchangeGivingOutWithoutWarehouseIsRefused)
{
    receive({{QStringLiteral("A1"), 10, 4}});
    struct Case {
        QList<Line> lines;
        QString warehouse;
        bool refused;
    };
    const Case cases[] = {
        {{{QStringLiteral("A1"), -1, 9}, {QStringLiteral("A1"), 1, 9}}, QString(), true},
        {{{QStringLiteral("A1"), -1, 9}, {QStringLiteral("A1"), 1, 9}}, W, false},
    };
    int posted = 0;
    for (const Case &c : cases) {
        Document d;
        d.warehouse = c.warehouse;
        d.returnWarehouse = W;
        d.partnerId = QStringLiteral("C1");
        d.partnerName = QStringLiteral("客户一");
        d.lines = c.lines;
        try {
            postExchange(d);
            EXPECT_FALSE(c.refused) << "posted";
            ++posted;
        } catch (const Refusal &r) {
            EXPECT_TRUE(c.refused) << r.message().toStdString();
            EXPECT_EQ(r.code(), EngineError::Code::NoOutWarehouse);
        }
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK")), Currency(posted));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where Zt<>2")), Currency(2 * posted));
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency());
    }
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(10));
    EXPECT_EQ(summaryDifferences(), 0);
}
