// Stock counts, openings and stock alarms against the real database: the counting
// scenarios with exact stock, journal rows and layers; posting refusals and numbers;
// sheets filled from stock, from the picker and from a workbook; the opening entry
// replacing in place; the alarms' held documents.
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/masterdata/engine/openingstock.h"
#include "backoffice/stock/engine/openingentry.h"
#include "backoffice/stock/engine/stockalarm.h"
#include "backoffice/stock/engine/stockcount.h"
#include "backoffice/stock/engine/stockviews.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/refusal.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/sheetfixture.h"
#include "tests/support/testsupport.h"
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>

void PrintTo(const QStringList &l, std::ostream *os) { *os << l.join(QStringLiteral(", ")).toStdString(); }

using namespace PostingFixture;
using EngineError::Code;

namespace {
const QString W1 = QStringLiteral("主仓库");
const QString W2 = QStringLiteral("二号库");
const QString Today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

class StockCountTest : public PostingFixture::BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentChainId = QString();
        Goods a{QStringLiteral("A1"), QStringLiteral("平均商品"), Average};
        a.auxUnit = QStringLiteral("箱");
        a.unitConnec = 12;
        Goods f{QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo};
        f.auxUnit = QStringLiteral("箱");
        f.unitConnec = 12;
        for (const Goods &g : {a, f, Goods{QStringLiteral("B1"), QStringLiteral("旁边商品"), Fifo}}) addGoods(g);
        exec("update PartBasic set P_Tm = P_ID || '-tm', P_Tm1 = P_ID || '-box', P_Specifications = '00000002'");
        exec("update PartBasic set P_Specifications = '00000003' where P_ID = 'B1'");
        exec("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('', '00000001', '所有类型'),"
             " ('00000001', '00000002', '饮料'), ('00000001', '00000003', '零食')");
        DMx::ExeSQL(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', :v0), ('2', :v1)"), {W1, W2});
    }
    static void exec(const char *sql, const QVariantList &p = {}) { DMx::ExeSQL(QString::fromUtf8(sql), p); }
    static Currency value(const char *sql, const QVariantList &p = {})
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, QString::fromUtf8(sql), p);
        return q.Fields(0).AsCurrency();
    }
    void receive(const QString &goods, int sl, Currency dj, const QString &w = W1)
    {
        Posting::Document d;
        d.warehouse = w;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商一");
        d.lines = {{goods, Currency(sl), dj, Currency(1), false}};
        d.due = dj * int64_t(sl);
        Posting::postPurchase(d);
    }
    static Posting::Document sale(const QStringList &goods, int sl)
    {
        Posting::Document d;
        d.warehouse = W1;
        d.partnerId = QStringLiteral("C1");
        d.partnerName = QStringLiteral("客户一");
        for (const QString &g : goods) d.lines.push_back({g, Currency(sl), Currency(20), Currency(1), false});
        d.due = Currency(sl * 20 * int(goods.size()));
        return d;
    }
    void sell(const QString &goods, int sl, bool belowZero = false)
    {
        Posting::Document d = sale({goods}, sl);
        d.allowNegative = belowZero;
        Posting::postSale(d);
    }
    // A1 10 at 5; F1 6 at 4, then 4 at 6; B1 5 at 3.
    void receiveThree()
    {
        receive(QStringLiteral("A1"), 10, Currency(5));
        receive(QStringLiteral("F1"), 6, Currency(4));
        receive(QStringLiteral("F1"), 4, Currency(6));
        receive(QStringLiteral("B1"), 5, Currency(3));
    }
    // A second line of goods on the sheet, counted `counted`, as a sheet's lines stand
    // after an import (the book quantity and cost of its first line).
    static void countAgain(const char *goods, int counted)
    {
        exec("insert into StockPD (pd_id, W_Name, Date_Time, P_ID, P_Name, P_Unit, P_Costing, Part_SL, Part_CB, PD_SL, PDZT,"
             " T_P_Unit) select pd_id, W_Name, Date_Time, P_ID, P_Name, P_Unit, P_Costing, Part_SL, Part_CB, :v1, 0, T_P_Unit"
             " from StockPD where P_ID = :v0",
             {QString::fromLatin1(goods), counted});
    }
    // The sheet's lines in line order: "goods PDZT difference amount" ("-": none).
    static QStringList postedLines()
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select P_ID, PDZT, PD_JE from StockPD order by id"));
        QStringList lines;
        for (q.First(); !q.Eof(); q.Next())
            lines << q.Fields(0).AsString() + u' ' + q.Fields(1).AsString() + u' '
                         + (q.Fields(2).IsNull() ? QStringLiteral("-") : q.Fields(2).AsCurrency().format(2));
        return lines;
    }
    // The Stock row of goods in W1: "quantity value".
    static QString stockRow(const QString &goods)
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select Part_SL, Part_ZJE from Stock where P_ID = :v0 and W_Name = :v1"), {goods, W1});
        return q.Eof() ? QStringLiteral("-") : q.Fields(0).AsCurrency().format(0) + u' ' + q.Fields(1).AsCurrency().format(2);
    }
    static StockCount::Sheet sheet(const QString &number = QStringLiteral("PD20240101000001"), const QString &w = W1)
    {
        StockCount::Sheet s;
        s.warehouse = w;
        s.date = Today;
        s.number = number;
        s.scope = StockCount::AllTypesText;
        s.handler = QStringLiteral("张三");
        s.operatorName = QStringLiteral("admin");
        s.chainId = QStringLiteral("");
        return s;
    }
    // The journal rows of the count: "kind Sl Unit_SL KC_sl t_sl unit".
    static QStringList rows(const QString &goods)
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select Zt, Sl, Unit_SL, KC_sl, coalesce(t_sl, -1), T_P_Unit from StockChange"
                                       " where P_ID = :v0 and Zt in (9, 10) order by Auto_ID"),
                     {goods});
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(q.Fields(0).AsInteger())
                       .arg(q.Fields(1).AsCurrency().format(0), q.Fields(2).AsCurrency().format(0),
                            q.Fields(3).AsCurrency().format(0), q.Fields(4).AsCurrency().format(0), q.Fields(5).AsString());
        return out;
    }
    // The value a first-in first-out row holds against what its open layers hold.
    static Currency fifoValueGap(const QString &goods, const QString &w = W1)
    {
        return value("select coalesce((select Part_ZJE from Stock where P_ID = :v0 and W_Name = :v1), 0)"
                     " - coalesce((select sum(kv_LayerValue(kv_LayerFullValue(Zt, Dj, Sl, dzl, Cb, CB_JE, Layer_JE), abs(Unit_SL), t_sl))"
                     "   from StockChange where P_ID = :v0 and W_Name = :v1 and t_sl > 0 and Zt in (1, 2, 8, 10)), 0)",
                     {goods, w});
    }
    void expectWhole()
    {
        for (const char *g : {"A1", "F1", "B1"})
            for (const QString &w : {W1, W2})
                EXPECT_EQ(stockOf(QString::fromLatin1(g), w), movementSum(QString::fromLatin1(g), w)) << g;
        EXPECT_EQ(badLayers(), 0);
        EXPECT_EQ(summaryDifferences(), 0);
    }
};
} // namespace

TEST_F(StockCountTest, CountingScenariosSetStockAndWriteOnlyTheDifference)
{
    struct Case {
        const char *name;
        const char *goods;
        bool aux;
        int counted;      // in the line's unit
        int soldMeanwhile; // sold between adding the line and posting
        int stock;        // expected
        QStringList rows;
    };
    const Case cases[] = {
        {"fifo gain", "F1", false, 13, 0, 13, {"10 3 3 13 3 个"}},
        {"fifo loss", "F1", false, 7, 0, 7, {"9 -3 -3 7 -1 个"}},
        {"fifo equal", "F1", false, 10, 0, 10, {}},
        {"average gain", "A1", false, 12, 0, 12, {"10 2 2 12 2 个"}},
        {"average loss", "A1", false, 0, 0, 0, {"9 -10 -10 0 -1 个"}},
        {"average equal", "A1", false, 10, 0, 10, {}},
        {"cartons against pieces", "A1", true, 1, 0, 12, {"10 2 2 12 2 个"}},
        {"fifo cartons loss", "F1", true, 0, 0, 0, {"9 -10 -10 0 -1 个"}},
        {"moved meanwhile", "A1", false, 8, 4, 8, {"10 2 2 8 2 个"}},
        {"fifo moved meanwhile, now equal", "F1", false, 6, 4, 6, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("delete from StockChange");
        exec("delete from Stock");
        exec("delete from StockPD");
        exec("delete from StockLayerUse");
        const QString g = QString::fromLatin1(c.goods);
        receive(g, 6, Currency(4));
        receive(g, 4, Currency(6));
        receive(QStringLiteral("B1"), 5, Currency(3));
        const StockCount::Sheet s = sheet();
        if (c.aux) {
            // the picker's line in the auxiliary unit, as the picker stages it
            WorkTables::stage(WorkTables::Side::Stock, s.number, s.operatorName,
                              {g, Currency(60), Currency(c.counted), Currency(1), {}, QStringLiteral("箱"), g + QStringLiteral("-box"), {}, Currency(10)});
            WorkTables::savePicker(WorkTables::Side::Stock, s.number);
            StockCount::TakePicked(s, StockCount::Merge::Overwrite);
        } else {
            StockCount::Count(s, g, Currency(c.counted), StockCount::Merge::Overwrite);
        }
        if (c.soldMeanwhile) sell(g, c.soldMeanwhile);
        const Currency otherBefore = stockOf(QStringLiteral("B1"), W1);
        StockCount::Post(s);
        EXPECT_EQ(stockOf(g, W1), Currency(c.stock));
        EXPECT_EQ(rows(g), c.rows);
        EXPECT_EQ(stockOf(QStringLiteral("B1"), W1), otherBefore);
        EXPECT_EQ(openLayers(QStringLiteral("B1"), W1), Currency(5));
        if (g == QStringLiteral("F1")) {
            EXPECT_EQ(openLayers(g, W1), Currency(c.stock));
            EXPECT_EQ(fifoValueGap(g), Currency());
        }
        EXPECT_EQ(value("select count(*) from StockPD where PDZT = 1 and Personnel_Name = '张三' and PD_FW = '所有类型'"),
                  Currency(1));
        expectWhole();
    }
}

TEST_F(StockCountTest, FifoLinesTakeTheLayersValueAndLossesGiveUpTheOldestLayers)
{
    receive(QStringLiteral("F1"), 6, Currency(4));
    receive(QStringLiteral("F1"), 4, Currency(6));
    const StockCount::Sheet s = sheet();
    StockCount::Count(s, QStringLiteral("F1"), Currency(3), StockCount::Merge::Overwrite);
    // 6 × 4 + 4 × 6 = 48 over 10
    EXPECT_EQ(value("select Part_CB from StockPD"), Currency::fromString(u"4.8"));
    // the sheet's difference amount is what the loss will take from the oldest layers,
    // before posting and after
    const auto sheetAmount = [&] {
        TMyADOQuery q;
        StockCount::OpenLines(q, W1, s.number);
        Currency sum;
        for (q.First(); !q.Eof(); q.Next()) sum += q.FieldByName(QStringLiteral("yk_je")).AsCurrency();
        return sum;
    };
    EXPECT_EQ(sheetAmount(), Currency(-30));
    const StockCount::Posted p = StockCount::Post(s);
    EXPECT_EQ(sheetAmount(), Currency(-30));
    EXPECT_EQ(value("select Cb from StockChange where Zt = 9"), Currency::fromString(u"4.2857"));
    EXPECT_EQ(p.losses, 1);
    // 7 taken: the 6 at 4, then 1 at 6
    EXPECT_EQ(value("select -CB_JE from StockChange where Zt = 9"), Currency(30));
    EXPECT_EQ(value("select Part_ZJE from Stock where P_ID = 'F1'"), Currency(18));
    EXPECT_EQ(value("select sum(SL) from StockLayerUse where id = :v0", {p.loss}), Currency(7));
}

// Lines posted before their difference amount was kept carry none; such a line shows
// its difference at its own cost, and later stock movements leave it as it is (it is
// not what a loss would take from the layers open today).
TEST_F(StockCountTest, APostedLineWithoutItsAmountKeepsItsOwnCost)
{
    receive(QStringLiteral("F1"), 6, Currency(4));
    receive(QStringLiteral("F1"), 4, Currency(6));
    const StockCount::Sheet s = sheet();
    StockCount::Count(s, QStringLiteral("F1"), Currency(3), StockCount::Merge::Overwrite);
    StockCount::Post(s);
    exec("update StockPD set PD_JE = null");
    const auto historyAmount = [] {
        TMyADOQuery q;
        StockCount::ListFilter f;
        f.from = QDate::currentDate().addDays(-1);
        f.to = QDate::currentDate().addDays(1);
        StockCount::History(q, f);
        EXPECT_EQ(q.RecordCount(), 1);
        return q.FieldByName(QStringLiteral("yk_je")).AsCurrency();
    };
    // 7 short at the line's 4.8
    EXPECT_EQ(historyAmount(), Currency::fromString(u"-33.6"));
    receive(QStringLiteral("F1"), 20, Currency(10));
    EXPECT_EQ(historyAmount(), Currency::fromString(u"-33.6"));
    expectWhole();
}

TEST_F(StockCountTest, EveryLineKeepsWhatItMovedAndAGoodsItemOnTwoLinesMovesTwice)
{
    receiveThree();
    const StockCount::Sheet s = sheet();
    StockCount::Count(s, QStringLiteral("A1"), Currency(12), StockCount::Merge::Overwrite); // gain 2 at 5
    StockCount::Count(s, QStringLiteral("F1"), Currency(7), StockCount::Merge::Overwrite);  // loss 3 at the oldest 4
    StockCount::Count(s, QStringLiteral("B1"), Currency(5), StockCount::Merge::Overwrite);  // equal
    // a second line of A1 (as a sheet's lines stand after an import): counted against
    // what the first line left, 12 worth 60
    countAgain("A1", 9);
    const StockCount::Posted p = StockCount::Post(s);
    EXPECT_EQ(p.losses, 2);
    EXPECT_EQ(p.gains, 1);
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W1), Currency(9));
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W1), Currency(7));
    EXPECT_EQ(stockOf(QStringLiteral("B1"), W1), Currency(5));
    EXPECT_EQ(rows(QStringLiteral("A1")), (QStringList{QStringLiteral("10 2 2 12 2 个"), QStringLiteral("9 -3 -3 9 -1 个")}));
    // each line's difference amount is what its journal row moved; the equal line none
    EXPECT_EQ(postedLines(), (QStringList{QStringLiteral("A1 1 10.00"), QStringLiteral("F1 1 -12.00"), QStringLiteral("B1 1 -"),
                                  QStringLiteral("A1 1 -15.00")}));
    EXPECT_EQ(value("select sum(PD_JE) from StockPD"), value("select sum(CB_JE) from StockChange where Zt in (9, 10)"));
    EXPECT_EQ(fifoValueGap(QStringLiteral("F1")), Currency());
    expectWhole();
}

// One sheet of both costing kinds, each kind of line on it: gains and losses of
// average goods (one from stock at 0 at its kept unit cost, one from stock below 0),
// first-in first-out gains (one onto stock below 0, filling what is owed first), a
// loss its oldest layer covers and one that takes two layers, a goods item on two
// lines and a line counted equal. Each line is costed as it would be alone, the
// journal follows the sheet's line order and each line keeps what it moved.
TEST_F(StockCountTest, ASheetOfEveryKindOfLineMovesEachAsAlone)
{
    for (const Goods &g : {Goods{QStringLiteral("A2"), QStringLiteral("平均二"), Average},
                           Goods{QStringLiteral("A3"), QStringLiteral("平均三"), Average},
                           Goods{QStringLiteral("E1"), QStringLiteral("平均不变"), Average},
                           Goods{QStringLiteral("F2"), QStringLiteral("先进二"), Fifo},
                           Goods{QStringLiteral("F3"), QStringLiteral("先进三"), Fifo},
                           Goods{QStringLiteral("F4"), QStringLiteral("先进四"), Fifo}})
        addGoods(g);
    receive(QStringLiteral("A1"), 10, Currency(5));
    receive(QStringLiteral("A2"), 10, Currency(3));
    sell(QStringLiteral("A2"), 10);       // at 0, its unit cost 3 kept
    receive(QStringLiteral("A3"), 2, Currency(7));
    sell(QStringLiteral("A3"), 5, true);  // -3 worth -21
    receive(QStringLiteral("E1"), 4, Currency(2));
    receive(QStringLiteral("F1"), 6, Currency(4));
    receive(QStringLiteral("F1"), 4, Currency(6));
    receive(QStringLiteral("B1"), 5, Currency(3));
    receive(QStringLiteral("B1"), 2, Currency(9));
    receive(QStringLiteral("F2"), 3, Currency(2));
    receive(QStringLiteral("F3"), 10, Currency(1));
    receive(QStringLiteral("F4"), 2, Currency(5));
    // below 0 as a counter receipt replayed from an offline file leaves it: -3 worth -15
    exec("set kv.replay = 'on'");
    sell(QStringLiteral("F4"), 5, true);
    exec("reset kv.replay");
    const StockCount::Sheet s = sheet();
    const struct {
        const char *goods;
        int counted;
    } counts[] = {{"A1", 12}, {"A2", 2}, {"A3", 1}, {"F1", 7}, {"B1", 1}, {"F2", 8}, {"F3", 4}, {"F4", 2}, {"E1", 4}};
    for (const auto &c : counts) StockCount::Count(s, QString::fromLatin1(c.goods), Currency(c.counted), StockCount::Merge::Overwrite);
    // F3 once more, last: counted against the 4 its first line leaves
    countAgain("F3", 6);
    const StockCount::Posted p = StockCount::Post(s);
    EXPECT_EQ(p.losses, 3);
    EXPECT_EQ(p.gains, 6);
    // the journal in line order: goods, kind, difference, amount, layer, cost per unit
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select P_ID, Zt, Sl, CB_JE, t_sl, Cb, id from StockChange where Zt in (9, 10) order by Auto_ID"));
    QStringList journal;
    for (q.First(); !q.Eof(); q.Next()) {
        journal << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(q.Fields(0).AsString())
                       .arg(q.Fields(1).AsInteger())
                       .arg(q.Fields(2).AsCurrency().format(0), q.Fields(3).AsCurrency().format(2),
                            q.Fields(4).IsNull() ? QStringLiteral("-") : q.Fields(4).AsCurrency().format(0),
                            q.Fields(5).AsCurrency().format(2));
        EXPECT_EQ(q.Fields(6).AsString(), q.Fields(1).AsInteger() == 9 ? p.loss : p.gain);
    }
    EXPECT_EQ(journal, (QStringList{
                           QStringLiteral("A1 10 2 10.00 2 5.00"),   // at the row's unit value 50 / 10
                           QStringLiteral("A2 10 2 6.00 2 3.00"),    // from 0 at the kept unit cost
                           QStringLiteral("A3 10 4 28.00 4 7.00"),   // from -3 at the unit cost
                           QStringLiteral("F1 9 -3 -12.00 - 4.00"),  // out of the oldest layer (6 at 4)
                           QStringLiteral("B1 9 -6 -24.00 - 4.00"),  // 5 at 3 and 1 at 9
                           QStringLiteral("F2 10 5 10.00 5 2.00"),   // a layer at the line's cost
                           QStringLiteral("F3 9 -6 -6.00 - 1.00"),
                           QStringLiteral("F4 10 5 25.00 2 5.00"),   // fills the 3 owed, a layer of 2
                           QStringLiteral("F3 10 2 2.00 2 1.00"),
                       }));
    EXPECT_EQ(stockRow(QStringLiteral("A1")), QStringLiteral("12 60.00"));
    EXPECT_EQ(stockRow(QStringLiteral("A2")), QStringLiteral("2 6.00"));
    EXPECT_EQ(stockRow(QStringLiteral("A3")), QStringLiteral("1 7.00"));
    EXPECT_EQ(stockRow(QStringLiteral("E1")), QStringLiteral("4 8.00"));
    EXPECT_EQ(stockRow(QStringLiteral("F1")), QStringLiteral("7 36.00"));
    EXPECT_EQ(stockRow(QStringLiteral("B1")), QStringLiteral("1 9.00"));
    EXPECT_EQ(stockRow(QStringLiteral("F2")), QStringLiteral("8 16.00"));
    EXPECT_EQ(stockRow(QStringLiteral("F3")), QStringLiteral("6 6.00"));
    EXPECT_EQ(stockRow(QStringLiteral("F4")), QStringLiteral("2 10.00"));
    // what the losses took from each goods item's layers, recorded under the loss number
    DMx::OpenSQL(q, QStringLiteral("select c.P_ID, sum(u.SL) from StockLayerUse u join StockChange c on c.Auto_ID = u.Layer_ID"
                                   " where u.id = :v0 group by c.P_ID order by 1"),
                 {p.loss});
    QStringList taken;
    for (q.First(); !q.Eof(); q.Next()) taken << q.Fields(0).AsString() + u' ' + q.Fields(1).AsCurrency().format(0);
    EXPECT_EQ(taken, (QStringList{QStringLiteral("B1 6"), QStringLiteral("F1 3"), QStringLiteral("F3 6")}));
    // every line posted with what it moved; the equal line nothing
    EXPECT_EQ(postedLines(), (QStringList{QStringLiteral("A1 1 10.00"), QStringLiteral("A2 1 6.00"), QStringLiteral("A3 1 28.00"),
                                  QStringLiteral("F1 1 -12.00"), QStringLiteral("B1 1 -24.00"), QStringLiteral("F2 1 10.00"),
                                  QStringLiteral("F3 1 -6.00"), QStringLiteral("F4 1 25.00"), QStringLiteral("E1 1 -"),
                                  QStringLiteral("F3 1 2.00")}));
    for (const char *g : {"F1", "B1", "F2", "F3", "F4"}) {
        EXPECT_EQ(openLayers(QString::fromLatin1(g), W1), stockOf(QString::fromLatin1(g), W1)) << g;
        EXPECT_EQ(fifoValueGap(QString::fromLatin1(g)), Currency()) << g;
    }
    expectWhole();
}

// A sale of the sheet's goods, its lines in another order, posted while the count is
// being posted: it waits for the count's Stock rows (no deadlock), then sells out of
// what the count left.
TEST_F(StockCountTest, ASaleDuringThePostingWaitsAndSellsWhatTheCountLeft)
{
    receiveThree();
    const StockCount::Sheet s = sheet();
    StockCount::Count(s, QStringLiteral("A1"), Currency(12), StockCount::Merge::Overwrite);
    StockCount::Count(s, QStringLiteral("F1"), Currency(3), StockCount::Merge::Overwrite); // 7 from 6 at 4 and 4 at 6
    StockCount::Count(s, QStringLiteral("B1"), Currency(8), StockCount::Merge::Overwrite);
    const QString main = DbConnection::mainConnectionName();
    TRmoHelper h(main);
    h.BeginTrans();
    StockCount::PostIn(s, QDateTime::currentDateTime(), main);
    std::atomic<bool> done{false};
    QString failure;
    QThread *seller = QThread::create([&] {
        {
            const QString conn = QStringLiteral("seller");
            QSqlDatabase db = openSecondConnection(conn);
            Q_UNUSED(db);
            try {
                Posting::postSale(sale({QStringLiteral("B1"), QStringLiteral("F1"), QStringLiteral("A1")}, 2), conn);
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("seller"));
        done = true;
    });
    seller->start();
    // the sale waits for a row lock the count holds
    bool waiting = false;
    for (int i = 0; i < 500 && !waiting && !done; ++i) {
        QThread::msleep(20);
        waiting = value("select count(*) from pg_locks l where not l.granted and pg_backend_pid() = any(pg_blocking_pids(l.pid))") > Currency();
    }
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(done);
    h.CommitTrans();
    seller->wait();
    delete seller;
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(stockRow(QStringLiteral("A1")), QStringLiteral("10 50.00"));
    EXPECT_EQ(stockRow(QStringLiteral("B1")), QStringLiteral("6 18.00"));
    // the count took the 6 at 4 and 1 at 6; the sale 2 more at 6
    EXPECT_EQ(stockRow(QStringLiteral("F1")), QStringLiteral("1 6.00"));
    EXPECT_EQ(value("select -sum(CB_JE) from StockChange where Zt = 9"), Currency(30));
    expectWhole();
}

TEST_F(StockCountTest, PostingRefusesTwiceAndNegativeCountsWritingNothing)
{
    receive(QStringLiteral("A1"), 10, Currency(5));
    const StockCount::Sheet s = sheet();
    StockCount::Count(s, QStringLiteral("A1"), Currency(4), StockCount::Merge::Overwrite);
    EXPECT_THROW(StockCount::Count(s, QStringLiteral("A1"), Currency(-1), StockCount::Merge::Overwrite), Refusal);
    TMyADOQuery line;
    DMx::OpenSQL(line, QStringLiteral("select id from StockPD"));
    EXPECT_THROW(StockCount::SetCounted(line.Fields(0).AsInteger(), Currency(-1)), Refusal);
    exec("update StockPD set PD_SL = -1");
    try {
        StockCount::Post(s);
        ADD_FAILURE() << "a negative count posted";
    } catch (const Refusal &e) {
        EXPECT_EQ(e.code(), Code::NegativeCount);
        EXPECT_EQ(e.message(), QStringLiteral("盘点数量不能小于0！"));
    }
    exec("update StockPD set PD_SL = 4");
    StockCount::Post(s);
    const Currency journal = value("select count(*) from StockChange");
    try {
        StockCount::Post(s); // the second workstation
        ADD_FAILURE() << "posted twice";
    } catch (const Refusal &e) {
        EXPECT_EQ(e.code(), Code::CountPosted);
    }
    EXPECT_EQ(value("select count(*) from StockChange"), journal);
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W1), Currency(4));
    try {
        StockCount::Post(sheet(QStringLiteral("PD-none")));
        ADD_FAILURE() << "an empty sheet posted";
    } catch (const Refusal &e) {
        EXPECT_EQ(e.code(), Code::CountEmpty);
    }
    expectWhole();
}

TEST_F(StockCountTest, PostingsInOneSecondTakeTheirOwnNumbers)
{
    receive(QStringLiteral("A1"), 10, Currency(5));
    receive(QStringLiteral("F1"), 10, Currency(5));
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 0, 0));
    StockCount::Sheet s1 = sheet(QStringLiteral("PD1"));
    StockCount::Sheet s2 = sheet(QStringLiteral("PD2"));
    StockCount::Count(s1, QStringLiteral("A1"), Currency(8), StockCount::Merge::Overwrite);
    StockCount::Count(s1, QStringLiteral("F1"), Currency(12), StockCount::Merge::Overwrite);
    StockCount::Count(s2, QStringLiteral("A1"), Currency(9), StockCount::Merge::Overwrite);
    const StockCount::Posted p1 = StockCount::Post(s1, now);
    const StockCount::Posted p2 = StockCount::Post(s2, now);
    EXPECT_EQ(p1.loss, QStringLiteral("BS20240305100000"));
    EXPECT_EQ(p1.gain, QStringLiteral("BY20240305100000"));
    EXPECT_EQ(p2.loss, QStringLiteral("BS20240305100001"));
    EXPECT_EQ(value("select count(distinct id) from StockChange where Zt in (9, 10)"), Currency(3));
    expectWhole();
}

TEST_F(StockCountTest, LinesMergeBySwitchAndCleanUpsSparePostedLines)
{
    receive(QStringLiteral("A1"), 10, Currency(5));
    const StockCount::Sheet s = sheet();
    EXPECT_EQ(StockCount::FindByBarcode(W1, QStringLiteral("A1-tm"))->quantity, Currency(10));
    EXPECT_FALSE(StockCount::FindByBarcode(W1, QStringLiteral("A1-box"))); // main barcode only
    EXPECT_FALSE(StockCount::FindByBarcode(W2, QStringLiteral("A1-tm")));  // no stock row there
    const int id = StockCount::Count(s, QStringLiteral("A1"), Currency(3), StockCount::Merge::Overwrite);
    EXPECT_EQ(StockCount::Count(s, QStringLiteral("A1"), Currency(5), StockCount::Merge::Overwrite), id);
    EXPECT_EQ(value("select PD_SL from StockPD"), Currency(5));
    StockCount::Count(s, QStringLiteral("A1"), Currency(2), StockCount::Merge::Add);
    EXPECT_EQ(value("select PD_SL from StockPD"), Currency(7));
    EXPECT_EQ(value("select count(*) from StockPD"), Currency(1));

    // posted without saving: the handler stays empty only if none was chosen
    StockCount::Sheet unsaved = s;
    unsaved.handler.clear();
    StockCount::Post(unsaved);
    StockCount::Count(sheet(QStringLiteral("PD2")), QStringLiteral("A1"), Currency(1), StockCount::Merge::Overwrite);
    StockCount::DropOperatorUnsaved(QStringLiteral("admin"));
    exec("select p_LoginClear('admin', '2000-01-01')");
    EXPECT_EQ(value("select count(*) from StockPD where PDZT = 1"), Currency(1));
    EXPECT_EQ(value("select count(*) from StockPD where PDZT = 0"), Currency(0));
}

TEST_F(StockCountTest, PreFilledSheetsFollowTheFilterAndPostNothingWhenUnchanged)
{
    receive(QStringLiteral("A1"), 10, Currency(5));
    receive(QStringLiteral("F1"), 3, Currency(8));
    receive(QStringLiteral("B1"), 20, Currency(2));
    struct Case {
        const char *name;
        StockCount::Filter f;
        QStringList goods;
    };
    auto qty = [](const char *op, int v) {
        StockCount::Filter f;
        f.byQuantity = true;
        f.quantityOp = QString::fromLatin1(op);
        f.quantity = Currency(v);
        return f;
    };
    StockCount::Filter drinks;
    drinks.classCode = QStringLiteral("00000002");
    StockCount::Filter root;
    root.classCode = StockCount::RootClass;
    StockCount::Filter text;
    text.text = QStringLiteral("先进");
    StockCount::Filter cost;
    cost.byCost = true;
    cost.costOp = QStringLiteral(">=");
    cost.cost = Currency(5);
    const Case cases[] = {{"every class", root, {"A1", "B1", "F1"}},
                          {"one class", drinks, {"A1", "F1"}},
                          {"text", text, {"F1"}},
                          {"quantity above", qty(">", 5), {"A1", "B1"}},
                          {"quantity not equal", qty("<>", 10), {"B1", "F1"}},
                          {"cost", cost, {"A1", "F1"}}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StockCount::Sheet s = sheet(QStringLiteral("PDF%1").arg(++n));
        EXPECT_EQ(StockCount::PreFill(s, c.f), c.goods.size());
        TMyADOQuery q;
        StockCount::OpenLines(q, W1, s.number);
        QStringList got;
        for (q.First(); !q.Eof(); q.Next()) {
            got << q.FieldByName(QStringLiteral("P_ID")).AsString();
            EXPECT_EQ(q.FieldByName(QStringLiteral("PD_SL")).AsCurrency(), q.FieldByName(QStringLiteral("Part_SL")).AsCurrency());
        }
        EXPECT_EQ(got, c.goods);
    }
    StockCount::Filter bad = qty("; drop table Stock", 1);
    EXPECT_THROW(StockCount::PreFill(sheet(QStringLiteral("PDX")), bad), Refusal);
    const StockCount::Posted p = StockCount::Post(sheet(QStringLiteral("PDF1")));
    EXPECT_EQ(p.losses + p.gains, 0);
    EXPECT_EQ(value("select count(*) from StockChange where Zt in (9, 10)"), Currency(0));
    EXPECT_EQ(StockCount::ScopeText(qty(">", 5)), QStringLiteral("商品类型：库存数量>5.00"));
}

TEST_F(StockCountTest, ImportedRowsNameTheirFailures)
{
    receive(QStringLiteral("A1"), 10, Currency(5));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pd.xlsx"));
    SheetFixture::writeWorkbook(path, {{"商品编码", "数量"},
                                       {"A1", 7.0},
                                       {"A1-tm", SheetFixture::Cell()},
                                       {"ZZ9", 1.0},
                                       {"F1", 2.0},
                                       {"A1", "许多"},
                                       {"A1", -2.0},
                                       {SheetFixture::Cell(), 3.0},
                                       {"A1", 9.0}});
    const SheetData data = SheetReader::read(path, SheetImport::MaxColumns);
    QStringList log;
    const StockCount::Sheet s = sheet();
    const SheetImport::Outcome o = StockCount::Import(s, data, {0, 1}, [&](const QString &l) { log << l; }, [](int, int) {});
    EXPECT_EQ(o.ok, 2);
    EXPECT_EQ(o.failed, 4);
    EXPECT_EQ(value("select count(*) from StockPD where P_ID = 'A1'"), Currency(2)); // not merged
    EXPECT_EQ(value("select sum(PD_SL) from StockPD"), Currency(7));
    const QString all = log.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("第4行：商品编码ZZ9，没有该商品"))) << qPrintable(all);
    EXPECT_TRUE(all.contains(QStringLiteral("该商品在仓库[主仓库]中没有库存记录"))) << qPrintable(all);
    EXPECT_TRUE(all.contains(QStringLiteral("第6行：商品编码A1，数量不是数字"))) << qPrintable(all);
    EXPECT_TRUE(all.contains(QStringLiteral("盘点数量不能小于0！"))) << qPrintable(all);
    EXPECT_TRUE(log.constLast().contains(QStringLiteral("导入商品完成；导入成功2个，导入失败4个")));
}

// Opening stock comes in as a receipt does: first-in first-out goods as a layer later
// sales take from (a case of 12 of a goods item kept in pieces too), average goods as
// the value later receipts average with; the opening list shows each goods item's
// stock at the one stock value every view shows. The books' check follows.
TEST_F(StockCountTest, OpeningsAreValuedAsReceiptsAndListedAtTheStockValue)
{
    auto goods = [](const char *code) { return *OpeningEntry::Find(QString::fromLatin1(code)); };
    OpeningEntry::Enter(W1, goods("F1"), Currency(24), Currency::fromString(u"2.5"), QStringLiteral("2030-01-01"));
    OpeningEntry::Enter(W1, goods("A1"), Currency(10), Currency::fromString(u"3.3333"), QString());
    OpeningEntry::Enter(W1, goods("B1"), Currency(5), Currency(10), QString());
    OpeningEntry::Enter(W2, goods("B1"), Currency::fromString(u"0.5"), Currency::fromString(u"3.3333"), QString());
    receive(QStringLiteral("A1"), 5, Currency(4));
    receive(QStringLiteral("B1"), 10, Currency(12));
    sell(QStringLiteral("B1"), 3); // 3 of the opening's 5 @ 10
    Posting::Document d;
    d.warehouse = W1;
    d.partnerId = QStringLiteral("C1");
    d.partnerName = QStringLiteral("客户一");
    d.lines = {{QStringLiteral("F1"), Currency(1), Currency(40), Currency(1), true}}; // 1 箱 = 12 个 of the opening
    d.due = Currency(40);
    const QString sold = Posting::postSale(d);
    struct Case { const char *goods; QString ware; Currency want; };
    const Case cases[] = {
        {"F1", W1, Currency(30)},                        // 12 left @ 2.5
        {"B1", W1, Currency(2 * 10 + 10 * 12)},          // the layers, not 12 × 12
        {"B1", W2, Currency::fromString(u"1.6667")},     // 0.5 @ 3.3333
        {"A1", W1, StockViews::StockValues({{QStringLiteral("A1"), W1}}).value({QStringLiteral("A1"), W1}).value},
    };
    for (const Case &c : cases) {
        const QString g = QLatin1String(c.goods);
        EXPECT_EQ(StockViews::StockValues({{g, c.ware}}).value({g, c.ware}).value, c.want) << c.goods << qPrintable(c.ware);
        TMyADOQuery q;
        OpeningEntry::List(q, c.ware, g);
        ASSERT_FALSE(q.IsEmpty()) << c.goods;
        EXPECT_EQ(q.FieldByName(QStringLiteral("zje")).AsCurrency(), c.want) << c.goods << qPrintable(c.ware);
    }
    // the sale of the case cost what the opening layer gave up
    EXPECT_EQ(value("select CB_JE from StockChange where id = :v0 and P_ID = 'F1'", {sold}), Currency(30));
}

TEST_F(StockCountTest, OpeningsReplaceInPlaceAndRefuseGoodsWithBusiness)
{
    auto goods = [](const char *code) { return *OpeningEntry::Find(QString::fromLatin1(code)); };
    OpeningEntry::Enter(W1, goods("F1"), Currency(10), Currency(3), QStringLiteral("2030-01-01"));
    OpeningEntry::Enter(W1, goods("F1"), Currency(4), Currency(5), QString());
    EXPECT_EQ(value("select count(*) from StockChange where P_ID = 'F1'"), Currency(1));
    EXPECT_EQ(value("select t_sl * 100 + Dj from StockChange where P_ID = 'F1'"), Currency(405));
    EXPECT_EQ(value("select Part_SL * 100 + Begin_SL * 10 + Part_CB from Stock where P_ID = 'F1'"), Currency(445));
    EXPECT_EQ(fifoValueGap(QStringLiteral("F1")), Currency());
    EXPECT_THROW(OpeningEntry::Enter(W1, goods("F1"), Currency(-1), Currency(1), {}), Refusal);
    OpeningEntry::Enter(W1, goods("F1"), Currency(), Currency(1), {}); // 0 is an opening
    receive(QStringLiteral("A1"), 1, Currency(1));
    EXPECT_TRUE(OpeningEntry::HasBusiness(QStringLiteral("A1"), W1));
    EXPECT_THROW(OpeningEntry::Enter(W1, goods("A1"), Currency(5), Currency(1), {}), Refusal);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qc.xlsx"));
    SheetFixture::writeWorkbook(path, {{"商品编码或条码", "期初数量", "期初成本"},
                                       {"B1-tm", 6.0, 2.0},
                                       {"B1", 8.0, SheetFixture::Cell()},
                                       {"A1", 5.0, 1.0},
                                       {"NEW1", 1.0, 1.0},
                                       {"F1", -3.0, 1.0}});
    const SheetData data = SheetReader::read(path, SheetImport::MaxColumns);
    QStringList log;
    const SheetImport::Outcome o = OpeningEntry::Import(W1, data, {0, 1, 2}, [&](const QString &l) { log << l; }, [](int, int) {});
    EXPECT_EQ(o.ok, 2);
    EXPECT_EQ(o.failed, 3);
    EXPECT_EQ(value("select count(*) from StockChange where P_ID = 'B1'"), Currency(1));
    EXPECT_EQ(value("select Unit_SL * 100 + KC_sl * 10 + Cb from StockChange where P_ID = 'B1'"), Currency(880));
    EXPECT_EQ(value("select count(*) from Stock where P_ID = 'NEW1'"), Currency());
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("该商品已经发生过业务，不能期初建账！")));
    EXPECT_EQ(OpeningEntry::CostOf(Currency(25), Currency::fromString(u"2.5"), 2), Currency(10));
    expectWhole();
}

TEST_F(StockCountTest, AlarmsTurnIntoTwoHeldDocumentsWithTheirOwnNumbers)
{
    receive(QStringLiteral("A1"), 5, Currency(4));
    receive(QStringLiteral("A1"), 10, Currency(4), W2);
    receive(QStringLiteral("F1"), 30, Currency(2));
    exec("update PartBasic set P_StockDown = 20 where P_ID = 'A1'");
    exec("update PartBasic set P_StockUp = 25 where P_ID = 'F1'");
    exec("update PartBasic set P_StockDown = 50, P_StockUp = 0 where P_ID = 'B1'"); // no Stock row: never listed
    TMyADOQuery q;
    StockAlarm::Prepare(q, StockAlarm::All, {});
    q.OpenQuery();
    ASSERT_EQ(q.RecordCount(), 2);
    const QDateTime now(QDate::currentDate(), QTime(9, 30, 7));
    // the rows as listed
    auto listed = [](StockAlarm::Kind kind) {
        TMyADOQuery l;
        StockAlarm::Prepare(l, kind, {});
        l.OpenQuery();
        QList<StockAlarm::Alarm> rows;
        for (; !l.Eof(); l.Next())
            rows << StockAlarm::Alarm{l.FieldByName(QStringLiteral("p_id")).AsString(),
                                      l.FieldByName(QStringLiteral("lx")).AsString() == StockAlarm::UpperText,
                                      l.FieldByName(QStringLiteral("sl")).AsCurrency(), l.FieldByName(QStringLiteral("P_StockUp")).AsCurrency(),
                                      l.FieldByName(QStringLiteral("P_StockDown")).AsCurrency(),
                                      l.FieldByName(QStringLiteral("Lately_PurchasePrice")).AsCurrency()};
        return rows;
    };
    const StockAlarm::Generated g = StockAlarm::Generate(listed(StockAlarm::All), QStringLiteral("admin"), {}, now);
    const QString day = now.toString(QStringLiteral("yyyyMMdd"));
    // one above the day's purchase receipts (three) and held receipts
    EXPECT_EQ(g.receipt, QStringLiteral("RK") + day + QStringLiteral("07-0004"));
    EXPECT_EQ(g.giveBack, QStringLiteral("CT") + day + QStringLiteral("07-0001"));
    EXPECT_EQ(value("select sl from TempSheet where zt = 2 and P_ID = 'A1'"), Currency(5));
    EXPECT_EQ(value("select sl from TempSheet where zt = 3 and P_ID = 'F1'"), Currency(5));
    const StockAlarm::Generated again = StockAlarm::Generate(listed(StockAlarm::Lower), QStringLiteral("admin"), {}, now);
    EXPECT_EQ(again.receipt, QStringLiteral("RK") + day + QStringLiteral("07-0005"));
    EXPECT_EQ(again.giveBackLines, 0);
    StockAlarm::SetLimit(QStringLiteral("A1"), false, 10);
    StockAlarm::Prepare(q, StockAlarm::Lower, {});
    q.OpenQuery();
    EXPECT_EQ(q.RecordCount(), 0);
}

// The per-goods stock summary the alarms and reports read (rows, quantity, and the
// value both ways of costing) equals Stock summed anew after every kind of write:
// postings, direct inserts, quantity, cost, exact value and goods changes, deletes, a
// fold writing the second slot, a rebuild and a truncation with changes still queued
// (each read folds the changes Stock's statements queued first).
TEST_F(StockCountTest, GoodsStockSummaryFollowsStock)
{
    checkBooks = false; // takes from layers or writes stock outside a posting, or changes a cost by hand
    const auto differences = [] {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral(
            "with kept as (select P_ID, sum(n) as n, sum(sl) as sl, sum(fv) as fv, sum(av) as av from StockGoodsSum group by P_ID"
            "  having sum(n) <> 0 or sum(sl) <> 0 or sum(fv) <> 0 or sum(av) <> 0),"
            " anew as (select coalesce(P_ID, '') as P_ID, count(*) as n, sum(coalesce(Part_SL, 0)) as sl,"
            "  sum(case when Part_ZJE is not null then Part_ZJE else round(coalesce(Part_SL, 0) * coalesce(Part_CB, 0), 4) end) as fv,"
            "  sum(round(coalesce(Part_SL, 0) * coalesce(Part_CB, 0), 4)) as av from Stock group by 1)"
            " select (select count(*) from ((select * from kept except select * from anew)"
            "  union all (select * from anew except select * from kept)) x), (select count(*) from anew)"));
        q.OpenQuery();
        return QStringLiteral("%1 differ, %2 goods").arg(q.Fields(0).AsInteger()).arg(q.Fields(1).AsInteger()).toStdString();
    };
    struct Step {
        const char *what;
        std::function<void()> run;
        const char *expected;
    };
    const Step steps[] = {
        {"postings", [this] { receive(QStringLiteral("A1"), 5, Currency(4)); receive(QStringLiteral("A1"), 7, Currency(4), W2);
                              sell(QStringLiteral("A1"), 2); }, "0 differ, 1 goods"},
        {"rows inserted", [] { exec("insert into Stock (W_Name, P_ID, Part_SL) values ('主仓库', 'F1', 3.5), ('二号库', 'F1', null),"
                                    " ('主仓库', 'B1', -2)"); }, "0 differ, 3 goods"},
        {"quantities", [] { exec("update Stock set Part_SL = coalesce(Part_SL, 0) + 1.25 where P_ID in ('F1', 'B1')"); },
         "0 differ, 3 goods"},
        {"cost only", [] { exec("update Stock set Part_CB = 9"); }, "0 differ, 3 goods"},
        {"exact value only", [] { exec("update Stock set Part_ZJE = 12.5 where P_ID = 'A1' or (P_ID = 'F1' and W_Name = '主仓库')"); },
         "0 differ, 3 goods"},
        {"exact value gone", [] { exec("update Stock set Part_ZJE = null where P_ID = 'A1' and W_Name = '主仓库'"); },
         "0 differ, 3 goods"},
        {"goods renamed", [] { exec("update Stock set P_ID = 'F2' where P_ID = 'F1' and W_Name = '二号库'"); }, "0 differ, 4 goods"},
        {"second slot", [this] {
             QSqlDatabase other = openSecondConnection(QStringLiteral("slot-holder"));
             {
                 QSqlQuery hold(other);
                 hold.exec(QStringLiteral("begin"));
                 hold.exec(QStringLiteral("select kv_StockPeriodSlot()"));
                 exec("update Stock set Part_SL = Part_SL - 1 where P_ID = 'A1'");
                 EXPECT_EQ(value("select count(distinct Slot) from StockGoodsSum where P_ID = 'A1'"), Currency(2));
                 hold.exec(QStringLiteral("rollback"));
             }
             other.close();
         }, "0 differ, 4 goods"},
        {"deleted", [] { exec("delete from Stock where P_ID = 'B1'"); }, "0 differ, 3 goods"},
        {"rebuilt", [] {
             exec("update Stock set Part_SL = Part_SL + 2 where P_ID = 'A1'");
             // (straight on the connection: a statement naming the summary folds first)
             QSqlQuery(QSqlDatabase::database(DbConnection::mainConnectionName()))
                 .exec(QStringLiteral("comment on table StockGoodsSum is 'older'"));
             QFile f(QStringLiteral(":/sql/objects/kv_StockGoodsSum.sql"));
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             TRmoHelper(DbConnection::mainConnectionName()).RunScript(QString::fromUtf8(f.readAll()));
         }, "0 differ, 3 goods"},
        {"truncated", [] { exec("update Stock set Part_SL = Part_SL + 1"); exec("truncate Stock"); }, "0 differ, 0 goods"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(differences(), s.expected);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("slot-holder"));
}

// The alarm list's pages, read one after another at any page size, give the whole
// list in its order (upper alarms, then lower ones), and the count is its length: by
// kind, with a goods text, and with goods in both lists (an upper limit below the lower).
TEST_F(StockCountTest, AlarmPagesMakeTheWholeList)
{
    checkBooks = false; // takes from layers or writes stock outside a posting, or changes a cost by hand
    for (int i = 1; i <= 7; ++i)
        addGoods(Goods{QStringLiteral("G%1").arg(i), QStringLiteral("报警商品%1").arg(i), Average});
    // G1 .. G3 above 10, G4 and G5 below 5, G6 both (limits 3 and 8 around 6), G7 within
    exec("update PartBasic set P_StockUp = 10, P_StockDown = 5 where P_ID like 'G%'");
    exec("update PartBasic set P_StockUp = 3, P_StockDown = 8 where P_ID = 'G6'");
    exec("insert into Stock (W_Name, P_ID, Part_SL) values ('主仓库', 'G1', 11), ('主仓库', 'G2', 6), ('二号库', 'G2', 6),"
         " ('主仓库', 'G3', 20), ('主仓库', 'G4', 1), ('主仓库', 'G5', 2), ('二号库', 'G5', -1), ('主仓库', 'G6', 6),"
         " ('主仓库', 'G7', 7)");
    const auto whole = [](StockAlarm::Kind kind, const QString &text) {
        TMyADOQuery q;
        StockAlarm::Prepare(q, kind, text);
        q.OpenQuery();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("p_id")).AsString() + u'|' + q.FieldByName(QStringLiteral("sl")).AsCurrency().format(0) +
                       u'|' + q.FieldByName(QStringLiteral("lx")).AsString();
        return out;
    };
    const auto paged = [](StockAlarm::Kind kind, const QString &text, int size) {
        QStringList out;
        QVariant after;
        for (int pages = 0; pages < 20; ++pages) {
            TMyADOQuery q;
            StockAlarm::OpenPage(q, kind, text, after, size);
            int n = 0;
            for (; !q.Eof(); q.Next(), ++n) {
                out << q.FieldByName(QStringLiteral("p_id")).AsString() + u'|' +
                           q.FieldByName(QStringLiteral("sl")).AsCurrency().format(0) + u'|' + q.FieldByName(QStringLiteral("lx")).AsString();
                after = q.FieldByName(QStringLiteral("kv_key")).AsString();
            }
            if (n < size) break;
        }
        return out;
    };
    struct Case {
        StockAlarm::Kind kind;
        const char *text;
        QStringList list;
    };
    const Case cases[] = {
        {StockAlarm::All, "", {"G1|11|超出上限", "G2|12|超出上限", "G3|20|超出上限", "G6|6|超出上限", "G4|1|超出下限", "G5|1|超出下限",
                               "G6|6|超出下限"}},
        {StockAlarm::Upper, "", {"G1|11|超出上限", "G2|12|超出上限", "G3|20|超出上限", "G6|6|超出上限"}},
        {StockAlarm::Lower, "", {"G4|1|超出下限", "G5|1|超出下限", "G6|6|超出下限"}},
        {StockAlarm::All, " 商品6 ", {"G6|6|超出上限", "G6|6|超出下限"}},
        {StockAlarm::Lower, "g5", {"G5|1|超出下限"}},
        {StockAlarm::Upper, "无此商品", {}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(std::to_string(int(c.kind)) + " " + c.text);
        EXPECT_EQ(whole(c.kind, text), c.list);
        EXPECT_EQ(StockAlarm::Count(c.kind, text), c.list.size());
        for (int size : {1, 2, 3, 4, 200}) EXPECT_EQ(paged(c.kind, text, size), c.list) << "page size " << size;
    }
}
