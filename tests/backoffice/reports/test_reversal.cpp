// Taking posted documents out of the books: every kind posted through the engine and
// reversed gives back the stock, layers, values and balances it found; the copies,
// held documents and log rows each operation leaves; layers of a partly consumed
// receipt; the stock check; later payments; failures and two workstations at once.
#include "backoffice/reports/engine/history.h"
#include "backoffice/reports/engine/reversal.h"
#include "backoffice/reports/p_zhcx.h"
#include "backoffice/reports/postedactions.h"
#include "backoffice/reports/reversaldialogs.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockcosting.h"
#include "core/posting/stockposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include "tests/support/testsupport_ui.h"
#include <QDateEdit>
#include <QKeyEvent>
#include <QTabWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <functional>

using namespace PostingFixture;
using namespace Posting;
using Reversal::Mode;

namespace {
const QString W1 = QStringLiteral("主仓库");
const QString W2 = QStringLiteral("二仓库");
const QDateTime Now(QDate(2026, 12, 18), QTime(9, 30, 1));

QString text(const QString &sql)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql);
    return q.Eof() ? QString() : q.Fields(0).AsString();
}
void exec(const QString &sql) { DMx::ExeSQL(sql); }

class ReversalTest : public PostingFixture::BooksTest {
protected:
    ReversalTest() : BooksTest(Currency(500)) {}
    void SetUp() override
    {
        BooksTest::SetUp();
        addSettlement(QStringLiteral("银行"), Currency(800));
        addGoods({QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo});
        addGoods({QStringLiteral("A1"), QStringLiteral("平均商品"), Average, QStringLiteral("个"), QStringLiteral("箱"), 10});
        Goods k{QStringLiteral("K1"), QStringLiteral("服务商品"), Average};
        k.kcSp = 1;
        addGoods(k);
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::SysFkc = false;
        Globals::SysCK_TS = false;
    }
    void TearDown() override
    {
        Modal::setHandler({});
        Msg::setBackend({});
        BooksTest::TearDown();
    }
    Document head(const QString &partnerId, const QString &partnerName, QList<Line> lines, Currency due, Currency paid,
                  const QString &warehouse = W1)
    {
        Document d;
        d.partnerId = partnerId;
        d.partnerName = partnerName;
        d.warehouse = warehouse;
        d.lines = std::move(lines);
        d.due = due;
        d.paid = paid;
        d.settlement = QStringLiteral("银行");
        return d;
    }
    QString receive(QList<Line> lines, Currency due, Currency paid = {}, const QString &w = W1)
    {
        return postPurchase(head(QStringLiteral("S1"), QStringLiteral("供应商一"), std::move(lines), due, paid, w));
    }
    QString sell(QList<Line> lines, Currency due, Currency paid = {})
    {
        return postSale(head(QStringLiteral("C1"), QStringLiteral("客户一"), std::move(lines), due, paid));
    }
    QString stockDoc(StockDocKind kind, QList<Line> lines, const QString &to = {})
    {
        StockDocument d;
        d.kind = kind;
        d.warehouse = W1;
        d.toWarehouse = to;
        d.lines = std::move(lines);
        return postStockDocument(d);
    }
    // Stock (quantity and value), open layers, partner and account balances: what a
    // reversal must give back. Part_CB is left out: it is never given back.
    QString state()
    {
        return text(QStringLiteral(
                   "select (select string_agg(P_ID || '/' || W_Name || ':' || trim_scale(Part_SL) || '@' || trim_scale(coalesce(Part_ZJE, 0)), ' '"
                   "                          order by P_ID, W_Name) from Stock)"
                   " || ' | ' || (select coalesce(string_agg(Auto_ID || ':' || trim_scale(t_sl), ' ' order by Auto_ID), '') from StockChange"
                   "              where Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0))"
                   " || ' | ' || (select trim_scale(C_Money) from CustomerBasic where C_ID = 'C1')"
                   " || ' ' || (select trim_scale(Provide_Money) from ProvideBasic where Provide_id = 'S1')"
                   " || ' ' || (select trim_scale(je) from p_Getdqje('现金')) || ' ' || (select trim_scale(je) from p_Getdqje('银行'))"));
    }
    Currency count(const QString &sql) { return scalar(sql); }
    // Open layers' value of a goods item and warehouse, to compare with Part_ZJE.
    Currency layerValue(const QString &goods, const QString &w)
    {
        return scalar(QStringLiteral("select coalesce(sum(kv_LayerValue(kv_LayerFullValue(Zt, Dj, Sl, dzl, Cb, CB_JE, Layer_JE),"
                                     " abs(Unit_SL), t_sl)), 0) from StockChange"
                                     " where P_ID = '%1' and W_Name = '%2' and t_sl > 0"
                                     " and (Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0))")
                          .arg(goods, w));
    }
    void expectBooksAgree()
    {
        for (const QString &g : {QStringLiteral("F1"), QStringLiteral("A1")})
            for (const QString &w : {W1, W2}) EXPECT_EQ(stockOf(g, w), movementSum(g, w)) << qPrintable(g + w);
        for (const QString &w : {W1, W2}) {
            EXPECT_EQ(openLayers(QStringLiteral("F1"), w), stockOf(QStringLiteral("F1"), w)) << qPrintable(w);
            EXPECT_EQ(layerValue(QStringLiteral("F1"), w),
                      scalar(QStringLiteral("select coalesce(sum(Part_ZJE), 0) from Stock where P_ID = 'F1' and W_Name = '%1'").arg(w)))
                << qPrintable(w);
        }
        EXPECT_EQ(badLayers(), 0);
        EXPECT_EQ(summaryDifferences(), 0);
        expectHistoryFootersAgree();
    }
    // The business history's footers over all days, summed from the heads (their kept
    // row counts) and from the lines.
    void expectHistoryFootersAgree()
    {
        History::Filter f;
        f.from = QDate(2000, 1, 1);
        f.to = QDate(2099, 12, 31);
        const History::Totals heads = History::ReadTotals(History::Book::Posted, f);
        const History::Totals lines = History::ReadTotals(History::Book::Posted, f, {}, History::TotalsFrom::Lines);
        EXPECT_EQ(heads.count, lines.count);
        for (const char *field : {"ys", "ss", "yh_je", "qkje"})
            EXPECT_EQ(heads.sums.value(QLatin1String(field)), lines.sums.value(QLatin1String(field))) << field;
    }
    void openingStock()
    {
        receive({{QStringLiteral("F1"), 20, 10}, {QStringLiteral("A1"), 20, 5}, {QStringLiteral("K1"), 5, 3}}, 315, 315);
        receive({{QStringLiteral("F1"), 10, 11}, {QStringLiteral("A1"), 5, 6}}, 140, 140, W2);
    }
};

// Every kind, posted through the engine and taken out again by each operation its
// side offers, leaves stock, values, layers and balances as they were; each operation
// leaves its own trace and nothing else.
TEST_F(ReversalTest, EveryKindGivesBackWhatItFound)
{
    openingStock();
    struct Case {
        const char *name;
        std::function<QString()> post;
        int kind;
        QList<Mode> modes;
    };
    const QList<Mode> all{Mode::RedStrike, Mode::Unsettle, Mode::Delete};
    const QList<Case> cases{
        {"purchase receipt", [&] { return receive({{QStringLiteral("F1"), 3, 12}, {QStringLiteral("A1"), 2, 6}, {QStringLiteral("K1"), 1, 3}}, 51, 20); }, 2, all},
        {"purchase return", [&] {
             return postPurchaseReturn(head(QStringLiteral("S1"), QStringLiteral("供应商一"),
                                            {{QStringLiteral("F1"), 2, 10}, {QStringLiteral("A1"), 1, 5}}, 25, 5));
         }, 3, all},
        {"sale", [&] { return sell({{QStringLiteral("F1"), 4, 20}, {QStringLiteral("A1"), 3, 9, 1, false}, {QStringLiteral("K1"), 1, 8}}, 115, 30); }, 4, all},
        {"sale in cartons", [&] { return sell({{QStringLiteral("A1"), 1, 80, 1, true}}, 80, 80); }, 4, {Mode::RedStrike}},
        {"sales return", [&] {
             return postSalesReturn(head(QStringLiteral("C1"), QStringLiteral("客户一"),
                                         {{QStringLiteral("F1"), 2, 20}, {QStringLiteral("A1"), 1, 9}, {QStringLiteral("K1"), 1, 8}}, 57, 57));
         }, 5, all},
        {"exchange", [&] {
             Document d = head(QStringLiteral("C1"), QStringLiteral("客户一"), {{QStringLiteral("F1"), -1, 20}, {QStringLiteral("A1"), 2, 9}}, -2, 0);
             d.returnWarehouse = W2;
             return postExchange(d);
         }, 4, all},
        {"transfer", [&] { return stockDoc(StockDocKind::Transfer, {{QStringLiteral("F1"), 3, 0}, {QStringLiteral("A1"), 2, 0}}, W2); }, 7, {Mode::RedStrike}},
        {"loss", [&] { return stockDoc(StockDocKind::Loss, {{QStringLiteral("F1"), 2, 0}, {QStringLiteral("A1"), 1, 0}}); }, 9, {Mode::RedStrike}},
        {"overflow", [&] { return stockDoc(StockDocKind::Overflow, {{QStringLiteral("F1"), 2, 10}, {QStringLiteral("A1"), 1, 5}}); }, 10, {Mode::RedStrike}},
    };
    for (const Case &c : cases) {
        for (const Mode mode : c.modes) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(int(mode)));
            const QString before = state();
            const Currency cbBefore = scalar(QStringLiteral("select sum(Part_CB) from Stock"));
            const QString id = c.post();
            ASSERT_NE(state(), before);
            // a posted head counts the rows of its lines (an exchange: taken back and given out)
            if (c.kind <= 6)
                EXPECT_EQ(count(QStringLiteral("select coalesce(sum(kv_rows), 0) from (select kv_rows from PJ_CK where id = '%1'"
                                               " union all select kv_rows from PJ_RK where id = '%1') h").arg(id)),
                          Currency(std::string(c.name) == "exchange" ? 2 : 1));
            expectHistoryFootersAgree();
            // the unit cost of first-in first-out and manual goods stays; weighted-average
            // goods take value ÷ quantity (the books' check at the end)
            const QString keptCost = QStringLiteral("select sum(s.Part_CB) from Stock s join PartBasic p on p.P_ID = s.P_ID"
                                                    " where p.P_Costing <> '加权平均法'");
            const Currency cbPosted = scalar(keptCost);
            const int lines = int(count(QStringLiteral("select count(*) from StockChange where id = '%1'").arg(id)).toDouble());
            const Currency logs = count(QStringLiteral("select count(*) from UseLog"));
            const Currency held = count(QStringLiteral("select count(*) from TempSheet"));
            // (a number struck earlier may come back on a later document)
            const Currency copiesBefore = count(QStringLiteral("select count(*) from Del_StockChange where id = '%1'").arg(id));
            const Currency headsBefore = count(QStringLiteral("select count(*) from Del_pj where id = '%1'").arg(id));
            const Reversal::Outcome o = Reversal::Run(mode, id, c.kind, false, QStringLiteral("admin"),
                                                      Reversal::LogText(mode, id, Currency(15), QStringLiteral("错单\r\n重开")), Now);
            EXPECT_TRUE(o.found);
            EXPECT_EQ(state(), before);
            EXPECT_EQ(scalar(keptCost), cbPosted);
            Q_UNUSED(cbBefore);
            EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange where id = '%1'").arg(id)), Currency());
            EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK where id = '%1'").arg(id)) +
                          count(QStringLiteral("select count(*) from PJ_RK where id = '%1'").arg(id)),
                      Currency());
            EXPECT_EQ(count(QStringLiteral("select count(*) from KhFk where Fk_ID = '%1'").arg(id)) +
                          count(QStringLiteral("select count(*) from GhsFk where Fk_ID = '%1'").arg(id)),
                      Currency());
            const Currency copies = count(QStringLiteral("select count(*) from Del_StockChange where id = '%1'").arg(id)) - copiesBefore;
            const Currency heads = count(QStringLiteral("select count(*) from Del_pj where id = '%1'").arg(id)) - headsBefore;
            switch (mode) {
            case Mode::RedStrike:
                EXPECT_EQ(copies, Currency(lines));
                EXPECT_EQ(heads, Currency(c.kind <= 6 ? 1 : 0));
                EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog")), logs);
                EXPECT_TRUE(o.heldId.isEmpty());
                break;
            case Mode::Unsettle:
                EXPECT_EQ(copies + heads, Currency());
                EXPECT_EQ(o.heldId, QStringLiteral("T-20261218093001"));
                EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = '%1' and SaveZT = 0 and dj_bz = '反结帐单据:%2'")
                                    .arg(o.heldId, id)),
                          Currency(lines));
                EXPECT_EQ(text(QStringLiteral("select Content from UseLog order by ctid desc limit 1")),
                          QStringLiteral("反结账：单号[%1],单据总额15元").arg(id));
                exec(QStringLiteral("delete from TempSheet where id = '%1'").arg(o.heldId));
                break;
            case Mode::Delete:
                EXPECT_EQ(copies + heads, Currency());
                EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet")), held);
                EXPECT_EQ(text(QStringLiteral("select Content from UseLog order by ctid desc limit 1")),
                          QStringLiteral("删除单据：单号[%1],单据总额15元,删除原因：错单\r\n重开").arg(id));
                break;
            }
            expectBooksAgree();
        }
    }
}

// The copies of a red strike keep the document's own date and the head's amounts under
// the struck table's names; the held document of an un-settled return and exchange.
TEST_F(ReversalTest, CopiesAndHeldDocumentsKeepTheDocument)
{
    openingStock();
    const QString rk = receive({{QStringLiteral("F1"), 3, 12}}, 36, 10);
    Reversal::Run(Mode::RedStrike, rk, 2, false, QStringLiteral("admin"));
    EXPECT_EQ(text(QStringLiteral("select dw_id || ' ' || dw_Name || ' ' || trim_scale(YS_je) || ' ' || trim_scale(SS_je) || ' ' || left(Date_Time, 10)"
                                  " from Del_pj where id = '%1'").arg(rk)),
              QStringLiteral("S1 供应商一 36 10 ") + QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(text(QStringLiteral("select Zt || ' ' || P_ID || ' ' || trim_scale(Sl) || ' ' || T_P_Unit from Del_StockChange where id = '%1'").arg(rk)),
              QStringLiteral("2 F1 3 个"));

    Document r = head(QStringLiteral("C1"), QStringLiteral("客户一"), {{QStringLiteral("F1"), 2, 20}}, 40, 0);
    const QString th = postSalesReturn(r);
    Document x = head(QStringLiteral("C1"), QStringLiteral("客户一"), {{QStringLiteral("F1"), -1, 20}, {QStringLiteral("A1"), 2, 9}}, -2, 0);
    x.returnWarehouse = W1;
    const QString hh = postExchange(x);
    const auto a = Reversal::Run(Mode::Unsettle, th, 4, true, QStringLiteral("admin"), QStringLiteral("x"), Now);
    const auto b = Reversal::Run(Mode::Unsettle, hh, 4, true, QStringLiteral("admin"), QStringLiteral("x"), Now);
    // two un-settlings in one second: the second takes the next free second
    EXPECT_EQ(a.heldId, QStringLiteral("T-20261218093001"));
    EXPECT_EQ(b.heldId, QStringLiteral("T-20261218093002"));
    EXPECT_EQ(text(QStringLiteral("select string_agg(zt || ':' || P_ID || ':' || trim_scale(sl), ' ' order by P_ID) from TempSheet where id = '%1'").arg(a.heldId)),
              QStringLiteral("5:F1:-2"));
    EXPECT_EQ(text(QStringLiteral("select string_agg(zt || ':' || P_ID || ':' || trim_scale(sl), ' ' order by P_ID) from TempSheet where id = '%1'").arg(b.heldId)),
              QStringLiteral("4:A1:2 4:F1:-1"));
    // a second operation on a document already gone finds nothing and changes nothing
    const QString before = state();
    EXPECT_FALSE(Reversal::Run(Mode::Delete, th, 4, true, QStringLiteral("admin"), QStringLiteral("y"), Now).found);
    EXPECT_EQ(state(), before);
    expectBooksAgree();
}

// A receipt whose layers later documents took from: what they took moves to the other
// open layers with their records, so striking one of them afterwards still gives back
// exactly; with no other layer the stock goes below its layers (negative stock allowed).
TEST_F(ReversalTest, PartlyConsumedReceiptMovesItsTakings)
{
    receive({{QStringLiteral("F1"), 10, 10}}, 100);
    sell({{QStringLiteral("F1"), 10, 20}}, 200);
    const QString r2 = receive({{QStringLiteral("F1"), 10, 12}}, 120);
    const QString s2 = sell({{QStringLiteral("F1"), 4, 20}}, 80);
    receive({{QStringLiteral("F1"), 10, 15}}, 150);
    Globals::SysFkc = true;
    Reversal::Run(Mode::RedStrike, r2, 2, true, QStringLiteral("admin"));
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W1), Currency(6));
    expectBooksAgree();
    EXPECT_EQ(scalar(QStringLiteral("select Part_ZJE from Stock where P_ID = 'F1'")), Currency(90));
    Reversal::Run(Mode::Delete, s2, 4, true, QStringLiteral("admin"), QStringLiteral("x"));
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W1), Currency(10));
    EXPECT_EQ(scalar(QStringLiteral("select Part_ZJE from Stock where P_ID = 'F1'")), Currency(150));
    expectBooksAgree();

    // nothing else open: the taken part stays out of stock, valued at the layer's cost
    const QString r4 = receive({{QStringLiteral("F1"), 5, 8}}, 40);
    sell({{QStringLiteral("F1"), 13, 20}}, 260);
    Reversal::Run(Mode::Unsettle, r4, 2, true, QStringLiteral("admin"), QStringLiteral("x"));
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W1), Currency(-3));
    EXPECT_EQ(openLayers(QStringLiteral("F1"), W1), Currency());
    EXPECT_EQ(scalar(QStringLiteral("select Part_ZJE from Stock where P_ID = 'F1'")), Currency(-24));
    EXPECT_EQ(badLayers(), 0);
}

// The red strike's stock check over the kinds that brought goods in: refused with the
// list in base units when negative stock is not allowed (goods kept without stock never
// listed), through with it allowed.
TEST_F(ReversalTest, StockCheckListsGoodsBelowWhatCameIn)
{
    checkBooks = false; // lowers stock by hand to make the shortage
    openingStock();
    struct Case {
        const char *name;
        std::function<QString()> post;
        int kind;
        QString list;
    };
    const QList<Case> cases{
        {"receipt", [&] { return receive({{QStringLiteral("A1"), 1, 50, 1, true}, {QStringLiteral("K1"), 1, 3}}, 53); }, 2,
         QStringLiteral("商品编码：A1  库存数量：5  进货数量：10\r")},
        {"sales return", [&] {
             return postSalesReturn(head(QStringLiteral("C1"), QStringLiteral("客户一"), {{QStringLiteral("A1"), 10, 9}, {QStringLiteral("K1"), 9, 8}}, 162, 0));
         }, 5, QStringLiteral("商品编码：A1  库存数量：5  退货数量：10\r")},
        {"transfer", [&] { return stockDoc(StockDocKind::Transfer, {{QStringLiteral("A1"), 10, 0}}, W2); }, 7,
         QStringLiteral("商品编码：A1  库存数量：5  调入数量：10\r")},
        {"overflow", [&] { return stockDoc(StockDocKind::Overflow, {{QStringLiteral("A1"), 10, 5}}); }, 10,
         QStringLiteral("商品编码：A1  库存数量：5  报溢数量：10\r")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = c.post();
        // most of it leaves the receiving warehouse again
        const QString w = c.kind == 7 ? W2 : W1;
        const Currency drop = stockOf(QStringLiteral("A1"), w) - Currency(5);
        exec(QStringLiteral("update Stock set Part_SL = Part_SL - %1 where P_ID = 'A1' and W_Name = '%2'").arg(drop.toSqlText(), w));
        EXPECT_EQ(Reversal::ShortageList(id, c.kind), c.list);
        const QString before = state();
        try {
            Reversal::Run(Mode::RedStrike, id, c.kind, false, QStringLiteral("admin"));
            ADD_FAILURE() << "not refused";
        } catch (const Reversal::Shortage &s) {
            EXPECT_EQ(s.list(), c.list);
            EXPECT_TRUE(s.message().startsWith(Reversal::ShortageRefusal(c.kind)));
        }
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(Reversal::Run(Mode::RedStrike, id, c.kind, true, QStringLiteral("admin")).found);
        EXPECT_EQ(stockOf(QStringLiteral("A1"), w), Currency(-5));
        exec(QStringLiteral("update Stock set Part_SL = Part_SL + %1 where P_ID = 'A1' and W_Name = '%2'").arg(drop.toSqlText(), w));
    }
}

// Payments: the partner's balance falls by the open amount read at that moment (later
// receipts counted, a prepayment not given back); the document's own payment row goes,
// a later receipt's stays; the account loses what the document took in.
TEST_F(ReversalTest, BalanceFallsByWhatIsStillOpen)
{
    openingStock();
    const Currency customerBefore = scalar(QStringLiteral("select C_Money from CustomerBasic where C_ID = 'C1'"));
    const Currency bankBefore = StockCosting::Getdqje(QStringLiteral("银行"));
    const QString xs = sell({{QStringLiteral("A1"), 10, 10}}, 100, 30);
    // a later receipt of 20 against the sale
    exec(QStringLiteral("update PJ_CK set SS_je = SS_je + 20 where id = '%1'").arg(xs));
    exec(QStringLiteral("update CustomerBasic set C_Money = C_Money - 20 where C_ID = 'C1'"));
    exec(QStringLiteral("insert into KhFk (Fk_ID, FkTo_ID, Fk_je, C_id) values ('SK1', '%1', 20, 'C1')").arg(xs));
    Reversal::Run(Mode::Unsettle, xs, 4, true, QStringLiteral("admin"), QStringLiteral("x"));
    // 100 due, 30 paid with it, 20 by the receipt: 50 open, the balance before the sale
    EXPECT_EQ(scalar(QStringLiteral("select C_Money from CustomerBasic where C_ID = 'C1'")), customerBefore);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KhFk where Fk_ID = 'SK1'")), Currency(1));
    EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("银行")), bankBefore);
}

// A failure on the last write leaves everything as it was; the forms show its text
// under their captions.
TEST_F(ReversalTest, FailureLeavesEverythingAsItWas)
{
    openingStock();
    const QString xs = sell({{QStringLiteral("F1"), 2, 20}}, 40, 10);
    exec(QStringLiteral("create function t_fail() returns trigger language plpgsql as $$ begin raise exception '磁盘已满'; end $$"));
    exec(QStringLiteral("create trigger t_fail before delete on PJ_CK for each row execute function t_fail()"));
    const QString before = state();
    const Currency logs = count(QStringLiteral("select count(*) from UseLog"));
    QStringList shown;
    Msg::setBackend([&](const Msg::Request &r) {
        shown << r.caption + u':' + r.text.section(u'\n', 0, 0);
        return int(Msg::Ok);
    });
    Modal::setHandler([](QDialog *d) {
        if (auto *del = qobject_cast<TF_Delete_dj *>(d)) del->Memo1->setPlainText(QStringLiteral("录错"));
        return int(QDialog::Accepted);
    });
    const ReversalUi::Row row{xs, QStringLiteral("2026-12-18"), QStringLiteral("客户一"), QStringLiteral("销售单"), W1, 4, Currency(40)};
    EXPECT_TRUE(ReversalUi::RedStrike(nullptr, &row));
    EXPECT_FALSE(ReversalUi::Unsettle(nullptr, Reversal::Side::Sales, &row));
    EXPECT_FALSE(ReversalUi::Delete(nullptr, Reversal::Side::Sales, &row));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("保存失败:"))) << qPrintable(shown[0]);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("磁盘已满")));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("反结账失败:")));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("删除单据失败:")));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog")), logs);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Del_pj")), Currency());
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet")), Currency());
}

// Refusals write nothing: rights, an empty list, counter receipts, a cancelled dialog,
// a blank reason (the dialog stays open).
TEST_F(ReversalTest, RefusalsWriteNothing)
{
    openingStock();
    const QString xs = sell({{QStringLiteral("A1"), 1, 10}}, 10, 10);
    const QString before = state();
    const Currency logs = count(QStringLiteral("select count(*) from UseLog"));
    QStringList shown, dialogs;
    Msg::setBackend([&](const Msg::Request &r) {
        shown << r.text;
        return int(Msg::Ok);
    });
    Modal::setHandler([&](QDialog *d) {
        dialogs << d->objectName();
        if (qobject_cast<TF_Popedom *>(d)) return int(QDialog::Accepted);
        if (auto *del = qobject_cast<TF_Delete_dj *>(d)) {
            del->Memo1->setPlainText(QStringLiteral("  \n "));
            del->Button1->click(); // blank: stays open
            EXPECT_FALSE(del->result() == QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    const ReversalUi::Row row{xs, QStringLiteral("2026-12-18"), QStringLiteral("客户一"), QStringLiteral("销售单"), W1, 4, Currency(10)};
    const ReversalUi::Row ls{QStringLiteral("LS202612180001"), {}, {}, {}, W1, 4, Currency(10)};
    // an operator without the rights (a string too short to reach a position refuses too)
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[Rights::Other] = QStringLiteral("1");
    Globals::UserRights[Rights::Sale] = QString(21, u'1').replace(18, 1, u'0');
    Globals::UserRights[Rights::Purchase] = QString(16, u'1');
    EXPECT_FALSE(ReversalUi::RedStrike(nullptr, &row));
    EXPECT_FALSE(ReversalUi::Unsettle(nullptr, Reversal::Side::Sales, &row));
    EXPECT_FALSE(ReversalUi::Delete(nullptr, Reversal::Side::Purchase, &row));
    EXPECT_EQ(dialogs, (QStringList{"F_Popedom", "F_Popedom", "F_Popedom"}));
    dialogs.clear();
    Globals::CurrentUserName = QStringLiteral("admin");
    // empty list, counter receipt, cancelled dialogs, blank reason
    EXPECT_FALSE(ReversalUi::Unsettle(nullptr, Reversal::Side::Sales, nullptr));
    EXPECT_FALSE(ReversalUi::RedStrike(nullptr, &ls));
    EXPECT_FALSE(ReversalUi::Unsettle(nullptr, Reversal::Side::Sales, &ls));
    EXPECT_FALSE(ReversalUi::Delete(nullptr, Reversal::Side::Sales, &ls));
    EXPECT_FALSE(ReversalUi::RedStrike(nullptr, &row));
    EXPECT_FALSE(ReversalUi::Unsettle(nullptr, Reversal::Side::Sales, &row));
    EXPECT_FALSE(ReversalUi::Delete(nullptr, Reversal::Side::Sales, &row));
    EXPECT_EQ(dialogs, (QStringList{"Fzhcx_hcdj", "F_wx_fjz", "F_Delete_dj"}));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("前台单据不能红冲，请在前台端直接退货！"), QStringLiteral("前台单据不能反结账，请在前台端直接退货！"),
                                  QStringLiteral("前台单据不能删除，请在前台端直接退货！"), QStringLiteral("请输入删除原因！")}));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog")), logs);
    // the engine refuses a counter receipt too
    EXPECT_THROW(Reversal::Run(Mode::Delete, ls.id, 4, true, QStringLiteral("admin"), QStringLiteral("x")), DbError);
}

// By keys from the business history: F5 on a posted sale, confirmed, takes it off the
// first page onto the second; refused for stock, the history is read again and the
// document stays.
TEST_F(ReversalTest, RedStrikeByKeysFromTheHistory)
{
    openingStock();
    const QString before = state();
    const QString xs = sell({{QStringLiteral("F1"), 3, 20}, {QStringLiteral("A1"), 2, 9}}, 78, 20);
    const QString th = postSalesReturn(head(QStringLiteral("C1"), QStringLiteral("客户一"), {{QStringLiteral("A1"), 30, 9}}, 270, 0));
    const QString xs2 = sell({{QStringLiteral("A1"), 47, 9}}, 423, 423);
    QTabWidget pages;
    pages.addTab(new QWidget, QStringLiteral("首页"));
    FormHost host(&pages);
    auto *f = qobject_cast<TFzhcx *>(host.OpenInTab(QStringLiteral("Fzhcx"), [] { return FunctionRegistry::create(QStringLiteral("TFzhcx")); }));
    ASSERT_TRUE(f);
    pages.resize(1366, 700);
    pages.show();
    f->DateTimePicker1->setDate(QDate::currentDate().addDays(-1));
    f->DateTimePicker2->setDate(QDate::currentDate());
    f->BitBtn1->click();
    auto press = [f] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        f->FormKeyDown(&e);
    };
    QStringList shown;
    Msg::setBackend([&](const Msg::Request &r) {
        shown << r.text;
        return int(Msg::Ok);
    });
    // the return: refused for stock after the confirmation, the list read again
    ASSERT_TRUE(f->grid()->locate(QStringLiteral("id"), th));
    TestSupport::answerNextDialogOf<TFzhcx_hcdj>([](TFzhcx_hcdj *) { return int(QDialog::Accepted); });
    press();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("下列商品库存数量小于退货数量。不能红冲该退货单\r商品编码：A1  库存数量：1  退货数量：30\r"));
    EXPECT_TRUE(f->grid()->locate(QStringLiteral("id"), th));
    // the sales: struck
    ASSERT_TRUE(f->grid()->locate(QStringLiteral("id"), xs2));
    TestSupport::answerNextDialogOf<TFzhcx_hcdj>([](TFzhcx_hcdj *) { return int(QDialog::Accepted); });
    press();
    ASSERT_TRUE(f->grid()->locate(QStringLiteral("id"), xs));
    TestSupport::answerNextDialogOf<TFzhcx_hcdj>([](TFzhcx_hcdj *) { return int(QDialog::Accepted); });
    press();
    EXPECT_FALSE(f->grid()->locate(QStringLiteral("id"), xs));
    EXPECT_TRUE(f->DBGridEh2->locate(QStringLiteral("id"), xs));
    EXPECT_EQ(shown.size(), 1);
    ASSERT_TRUE(f->grid()->locate(QStringLiteral("id"), th));
    TestSupport::answerNextDialogOf<TFzhcx_hcdj>([](TFzhcx_hcdj *) { return int(QDialog::Accepted); });
    press();
    EXPECT_FALSE(f->grid()->locate(QStringLiteral("id"), th));
    EXPECT_EQ(state(), before);
}

// Two workstations on one document at once: one takes it out, the other finds nothing;
// stock and balance move once.
TEST_F(ReversalTest, TwoWorkstationsAtOnceMoveTheBooksOnce)
{
    openingStock();
    const QString before = state();
    const QString xs = sell({{QStringLiteral("F1"), 5, 20}, {QStringLiteral("A1"), 2, 9}}, 118, 18);
    std::atomic<int> found{0}, failures{0};
    QList<QThread *> workers;
    for (int t = 0; t < 2; ++t) {
        workers << QThread::create([&, t] {
            const QString conn = QStringLiteral("station%1").arg(t);
            {
                QSqlDatabase db = openSecondConnection(conn);
                Q_UNUSED(db);
                try {
                    const Mode m = t == 0 ? Mode::RedStrike : Mode::Delete;
                    if (Reversal::Run(m, xs, 4, true, QStringLiteral("admin"), QStringLiteral("x"), QDateTime::currentDateTime(), conn).found)
                        ++found;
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
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(found.load(), 1);
    EXPECT_EQ(state(), before);
    expectBooksAgree();
}
} // namespace
