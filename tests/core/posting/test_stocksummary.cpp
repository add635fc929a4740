// The period stock summary over the movements a shop makes: every kind posted the way
// its document posts it, then opening + in - out = closing per goods, in quantity and
// value, amounts at four decimals; and the day summary it reads stays equal to the
// journal whatever writes, corrects or removes journal rows.
#include "core/db/exesql.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/posting/documentposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <QSqlQuery>
#include <functional>

using namespace PostingFixture;
using namespace Posting;

namespace {
const QString W = QStringLiteral("主仓库");
const QString Before = QStringLiteral("2024-04-01");
const QString During = QStringLiteral("2024-05-10");
const QString After = QStringLiteral("2024-06-02");

void exec(const QString &sql, const QVariantList &params = {}) { DMx::ExeSQL(sql, params); }

class StockSummary : public PostingFixture::BooksTest {
protected:
    StockSummary() : BooksTest(Currency(500)) {}
    // A journal row and its stock change, as the stock documents (transfers, losses,
    // overflows, splits, bundles, repair, opening stock) write them: `sl` in the
    // line's unit, signed as the document stores it.
    static void journal(const QString &goods, int zt, Currency sl, Currency dj, Currency cb, const QString &day, int wx = 0)
    {
        static const QList<int> in{1, 2, 5, 8, 10, 12, 13};
        const bool inbound = in.contains(zt);
        const Currency base = sl < Currency() ? -sl : sl;
        exec(QStringLiteral("select p_Insert_StockSP('J' || :v0, :v1, '', :v0, :v2, :v3, :v4, :v5 || ' 09:00:00', 'admin', :v6, '', '', '',"
                            " '', '', 0, '', '', '', '', :v7, :v3, '', :v2, 0, 1)"),
             {goods, zt, dj.toVariant(), sl.toVariant(), cb.toVariant(), day, W, (inbound ? base : Currency()).toVariant()});
        if (wx == 1) {
            exec(QStringLiteral("update StockChange set wx_zt = 1 where Auto_ID = (select max(Auto_ID) from StockChange)"));
            return;
        }
        exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values (:v0, :v1, 0, :v2)"
                            " on conflict do nothing"),
             {W, goods, cb.toVariant()});
        exec(QStringLiteral("select p_Update_Stock(:v0::varchar, :v1::varchar, :v2::numeric, (select Part_CB from Stock where P_ID = :v1 and W_Name = :v0))"),
             {W, goods, (inbound ? base : -base).toVariant()});
    }
    static Document doc(const QString &day, const QString &goods, Currency sl, Currency dj, Currency dzl = 1, bool aux = false)
    {
        Document d;
        d.date = QDate::fromString(day, Qt::ISODate);
        d.lines = {{goods, sl, dj, dzl, aux}};
        d.due = (sl * dj * dzl).rounded(4);
        return d;
    }
    static Document bought(Document d)
    {
        const Document s = supplierDocument();
        d.partnerId = s.partnerId;
        d.partnerName = s.partnerName;
        return d;
    }
    static Document sold(Document d)
    {
        const Document c = customerDocument();
        d.partnerId = c.partnerId;
        d.partnerName = c.partnerName;
        return d;
    }
    static QString summary(const QString &goods, const QString &cols, const QString &from = QStringLiteral("2024-05-01"),
                           const QString &to = QStringLiteral("2024-05-31"))
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select concat_ws(' ', %1) from p_S_Stock3('', '', :v0, :v1, '2024-06-30', '') where p_id = :v2").arg(cols),
                     {from, to, goods});
        return q.Eof() ? QStringLiteral("<no row>") : q.Fields(0).AsString();
    }
    static int summaryDifferences() { return PostingFixture::summaryDifferences(); }
};
}

// Every kind that moves stock shows in one in or out column, the in and out totals are
// the sums of their columns as shown (a sale at its sales amount, a purchase return at
// its price), and the opening is the closing less every movement of the period at the
// value it moved the stock by (out at cost): the quantities add up (opening + in - out
// = closing) and goods without earlier stock open at nothing.
TEST_F(StockSummary, OpeningPlusInMinusOutIsClosingForEveryKind)
{
    struct Case {
        const char *what;
        std::function<void(const QString &)> post;
        QString expected; // qcsl qcje rksl rkje cksl ckje qmsl qmje
    };
    const QList<Case> cases{
        {"no movement", [](const QString &) {}, "100.0000 200.0000 0.0000 0.0000 0.0000 0.0000 100.0000 200.0000"},
        {"purchase receipt", [](const QString &g) { postPurchase(bought(doc(During, g, 10, 2))); },
         "100.0000 200.0000 10.0000 20.0000 0.0000 0.0000 110.0000 220.0000"},
        // a return shows at its price and leaves the stock at its cost
        {"purchase return", [](const QString &g) { postPurchaseReturn(bought(doc(During, g, 4, Currency::fromString(u"2.75")))); },
         "100.0000 200.0000 0.0000 0.0000 4.0000 11.0000 96.0000 192.0000"},
        // a sale shows at its sales amount (3 x 4.5 x 0.9) and leaves the stock at its cost
        {"sale", [](const QString &g) { postSale(sold(doc(During, g, 3, Currency::fromString(u"4.5"), Currency::fromString(u"0.9")))); },
         "100.0000 200.0000 0.0000 0.0000 3.0000 12.1500 97.0000 194.0000"},
        {"sale in boxes", [](const QString &g) { postSale(sold(doc(During, g, 1, 50, 1, true))); },
         "100.0000 200.0000 0.0000 0.0000 12.0000 50.0000 88.0000 176.0000"},
        {"counter sale", [](const QString &g) { postCounterSale(sold(doc(During, g, 2, 5))); },
         "100.0000 200.0000 0.0000 0.0000 2.0000 10.0000 98.0000 196.0000"},
        // returns come back at their price, in the in total as in the opening
        {"sales return", [](const QString &g) { journal(g, 5, -2, Currency::fromString(u"4.5"), 2, During); },
         "100.0000 195.0000 2.0000 9.0000 0.0000 0.0000 102.0000 204.0000"},
        {"transfer out", [](const QString &g) { journal(g, 7, -6, 2, 2, During); },
         "100.0000 200.0000 0.0000 0.0000 6.0000 12.0000 94.0000 188.0000"},
        {"transfer in", [](const QString &g) { journal(g, 8, 8, 2, 2, During); },
         "100.0000 200.0000 8.0000 16.0000 0.0000 0.0000 108.0000 216.0000"},
        {"loss", [](const QString &g) { journal(g, 9, -1, 2, 2, During); },
         "100.0000 200.0000 0.0000 0.0000 1.0000 2.0000 99.0000 198.0000"},
        {"overflow", [](const QString &g) { journal(g, 10, Currency::fromString(u"0.355"), 2, 2, During); },
         "100.0000 200.0000 0.3550 0.7100 0.0000 0.0000 100.3550 200.7100"},
        {"split", [](const QString &g) { journal(g, 11, 3, 2, 2, During); journal(g, 12, 9, 2, 2, During); },
         "100.0000 200.0000 9.0000 18.0000 3.0000 6.0000 106.0000 212.0000"},
        {"bundle", [](const QString &g) { journal(g, 14, 5, 2, 2, During); journal(g, 13, 1, 2, 2, During); },
         "100.0000 200.0000 1.0000 2.0000 5.0000 10.0000 96.0000 192.0000"},
        // opening stock entered in the period comes in with the purchases
        {"opening entry in the period", [](const QString &g) { journal(g, 1, 5, 2, 2, During); },
         "100.0000 200.0000 5.0000 10.0000 0.0000 0.0000 105.0000 210.0000"},
        // repair parts leave with the losses, at their cost; repair labour moves nothing
        {"repair use", [](const QString &g) { journal(g, 6, -4, 3, 2, During); journal(g, 6, -1, 50, 0, During, 1); },
         "100.0000 200.0000 0.0000 0.0000 4.0000 8.0000 96.0000 192.0000"},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const QString g = QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'));
        addGoods({g, QString::fromUtf8(cases[i].what), Average, QStringLiteral("个"), QStringLiteral("箱"), 12});
        journal(g, 1, 100, 2, 2, Before);                          // opening stock before the period
        cases[i].post(g);
        postPurchase(bought(doc(After, g, 5, 2)));                  // after the period: taken back for the closing
    }
    const QString cols = QStringLiteral("qcsl, qcje, rksl, rkje, cksl, ckje, qmsl, qmje");
    const QString adds = QStringLiteral("qcsl + rksl - cksl = qmsl,"
                                        " rksl = cg_sl + xt_sl + by_sl + dr_sl + cf_slr + kb_slr,"
                                        " cksl = xs_sl + ct_sl + bs_sl + dc_sl + cf_slc + kb_slc,"
                                        " ckje = xs_je + ct_je + bs_je + dc_je + cf_cbc + kb_cbc");
    for (int i = 0; i < cases.size(); ++i) {
        const QString g = QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(summary(g, cols).toStdString(), cases[i].expected.toStdString());
        EXPECT_EQ(summary(g, adds).toStdString(), "t t t t");
    }
    // the kinds' own columns, and every figure at four decimals
    EXPECT_EQ(summary(QStringLiteral("G02"), QStringLiteral("ct_sl, ct_je")).toStdString(), "4.0000 11.0000");
    EXPECT_EQ(summary(QStringLiteral("G03"), QStringLiteral("xs_sl, xs_je, xs_cb")).toStdString(), "3.0000 12.1500 6.0000");
    EXPECT_EQ(summary(QStringLiteral("G11"), QStringLiteral("cf_slc, cf_cbc, cf_slr, cf_cbr")).toStdString(), "3.0000 6.0000 9.0000 18.0000");
    EXPECT_EQ(summary(QStringLiteral("G13"), QStringLiteral("cg_sl, cg_je")).toStdString(), "5.0000 10.0000");
    EXPECT_EQ(summary(QStringLiteral("G14"), QStringLiteral("bs_sl, bs_je")).toStdString(), "4.0000 8.0000");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from p_S_Stock3('', '', '2024-05-01', '2024-05-31', '2024-06-30', '') s,"
                                    " lateral (select unnest(array[s.cg_sl, s.cg_je, s.ct_je, s.xs_je, s.xs_cb, s.xt_je, s.by_je,"
                                    " s.qmsl, s.qmje, s.qcsl, s.qcje, s.rksl, s.rkje, s.cksl, s.ckje]) x) u where scale(u.x) <> 4")),
              Currency());
    // the same movements over other periods: the quantities add up for each
    for (const auto &[from, to] : QList<std::pair<QString, QString>>{{Before, During}, {During, After}, {After, After}, {After, Before}}) {
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from p_S_Stock3('', '', '%1', '%2', '2024-06-30', '')"
                                        " where qcsl + rksl - cksl <> qmsl").arg(from, to)),
                  Currency())
            << qPrintable(from) << ".." << qPrintable(to);
    }
    EXPECT_EQ(summaryDifferences(), 0);
}

// An average-cost change moves the value without moving goods: one within the period
// stands between the opening and the closing, one after it is no part of the closing;
// the footer over every goods item says the same.
TEST_F(StockSummary, AnAverageCostChangeMovesTheValueAndNoGoods)
{
    struct Case {
        const char *goods, *day;
        const char *expected; // qcsl qcje rksl cksl qmsl qmje
    };
    const QList<Case> cases = {
        {"A1", "", "100.0000 200.0000 0.0000 0.0000 100.0000 200.0000"},
        {"A2", "2024-05-10", "100.0000 200.0000 0.0000 0.0000 100.0000 300.0000"},
        {"A3", "2024-06-02", "100.0000 200.0000 0.0000 0.0000 100.0000 200.0000"},
        {"A4", "2024-04-20", "100.0000 300.0000 0.0000 0.0000 100.0000 300.0000"},
    };
    for (const Case &k : cases) {
        const QString g = QString::fromLatin1(k.goods);
        addGoods({g, g, Average});
        journal(g, 1, 100, 2, 2, QStringLiteral("2024-04-10"));
        if (*k.day) {
            // as the stock overview's change writes it: the cost, the value and the change kept
            exec(QStringLiteral("update Stock set Part_CB = 3, Part_ZJE = 300 where P_ID = :v0"), {g});
            exec(QStringLiteral("insert into CB_Change (Date_Time, P_ID, W_Name, y_cb, H_CB, SL, U_Name, CB_JE)"
                                " values (:v0 || ' 10:00:00', :v1, :v2, 2, 3, 100, 'admin', 100)"),
                 {QString::fromLatin1(k.day), g, W});
        }
    }
    for (const Case &k : cases) {
        SCOPED_TRACE(k.goods);
        EXPECT_EQ(summary(QString::fromLatin1(k.goods), QStringLiteral("qcsl, qcje, rksl, cksl, qmsl, qmje")).toStdString(), k.expected);
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kv_S_Stock3Totals('', '2024-05-01', '2024-05-31', '2024-06-30', '') f,"
                                    " (select sum(qcje) as qcje, sum(qmje) as qmje from p_S_Stock3('', '', '2024-05-01', '2024-05-31',"
                                    " '2024-06-30', '')) r where f.qcje = r.qcje and f.qmje = r.qmje and f.qcje = 900 and f.qmje = 1000")),
              Currency(1));
}

// Goods whose every movement lies in the period open at nothing, whatever kinds moved
// them; the out total, recomputed from the journal's lines, is the out columns' sum.
TEST_F(StockSummary, GoodsFirstMovedInThePeriodOpenAtNothing)
{
    const QString g = QStringLiteral("N1");
    addGoods({g, QStringLiteral("新商品"), Average});
    journal(g, 1, 2, 3, 3, During); // opening entry, in the period
    postPurchase(bought(doc(During, g, 5, 3)));
    postSale(sold(doc(During, g, 1, 9)));
    journal(g, 6, -1, 12, 3, During);    // a repair order's part
    journal(g, 6, -1, 30, 0, During, 1); // and its labour
    journal(g, 9, -1, 3, 3, During);
    EXPECT_EQ(summary(g, QStringLiteral("qcsl, qcje, rksl, cksl, qmsl, qmje")).toStdString(),
              "0.0000 0.0000 7.0000 3.0000 4.0000 12.0000");
    // the sale at its amount, the part and the loss at their cost, summed from the lines
    const Currency lines = scalar(QStringLiteral(
        "select sum(case when Zt = 4 then round(Dj * Sl * coalesce(dzl, 1), 4) when Zt = 6 then coalesce(abs(CB_JE), round(Cb * abs(Sl), 4))"
        " else round(Dj * abs(Sl), 4) end) from StockChange where P_ID = 'N1' and Zt in (3, 4, 6, 7, 9, 11, 14)"
        " and coalesce(wx_zt, 0) <> 1"));
    EXPECT_EQ(lines, Currency(15));
    EXPECT_EQ(summary(g, QStringLiteral("ckje")), lines.format(4));
}

TEST_F(StockSummary, DaySummaryFollowsEveryChangeOfTheJournal)
{
    checkBooks = false; // changes the journal by hand: renames, corrections, removals
    addGoods({QStringLiteral("A1"), QStringLiteral("平均商品")});
    addGoods({QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo});
    postPurchase(bought(doc(Before, QStringLiteral("A1"), 10, 2)));
    postPurchase(bought(doc(Before, QStringLiteral("F1"), 10, 3)));
    const QString sale = postSale(sold(doc(During, QStringLiteral("F1"), 4, 5)));   // consumes a layer (t_sl update)
    postSale(sold(doc(During, QStringLiteral("A1"), 1, 5)));
    journal(QStringLiteral("A1"), 6, -1, 5, 0, During, 1);                          // labour: never summed
    journal(QStringLiteral("F1"), 1, 2, 3, 3, Before);                               // opening stock
    EXPECT_EQ(summaryDifferences(), 0);
    const Currency days = scalar(QStringLiteral("select count(*) from StockDaySum"));
    EXPECT_EQ(days, Currency(5));

    struct Change { const char *what; QString sql; };
    const QList<Change> changes{
        {"a document reversed", QStringLiteral("delete from StockChange where id = '%1'").arg(sale)},
        {"a goods code renamed", QStringLiteral("update StockChange set P_ID = 'A2' where P_ID = 'A1'")},
        {"a warehouse renamed", QStringLiteral("update StockChange set W_Name = '新仓' where W_Name = '主仓库'")},
        {"a line corrected", QStringLiteral("update StockChange set Sl = Sl + 1, Unit_SL = Unit_SL + 1, Date_Time = '2024-05-11 08:00:00'"
                                            " where Zt = 4")},
        {"an opening entry corrected", QStringLiteral("update StockChange set Sl = 5, Unit_SL = 5, Dj = 4, Cb = 4 where Zt = 1")},
        {"a layer's remainder used", QStringLiteral("update StockChange set t_sl = 0")},
        {"the journal emptied", QStringLiteral("delete from StockChange")},
    };
    for (const Change &c : changes) {
        exec(c.sql);
        EXPECT_EQ(summaryDifferences(), 0) << c.what;
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockDaySum")), Currency());
}

// A day summary made before its business report columns existed, and a period summary
// made before it kept the lines' quantities, get them once, summed anew from the
// journal, and their triggers keep them from then on.
TEST_F(StockSummary, ASummaryWithoutTheNewerColumnsIsSummedAnewOnce)
{
    addGoods({QStringLiteral("A1"), QStringLiteral("平均商品")});
    postPurchase(bought(doc(Before, QStringLiteral("A1"), 10, 2)));
    postSale(sold(doc(During, QStringLiteral("A1"), 3, 5)));
    journal(QStringLiteral("A1"), 9, -1, 4, 2, During);
    exec(QStringLiteral("alter table StockDaySum drop column sa, drop column sd, drop column sw"));
    exec(QStringLiteral("alter table StockPeriodSum drop column sl"));
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    EXPECT_EQ(summaryDifferences(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select sum(sa) from StockDaySum where Zt = 9")), Currency(-4));
    EXPECT_EQ(scalar(QStringLiteral("select sum(sd) from StockDaySum where Zt = 9")), Currency(4));
    EXPECT_EQ(scalar(QStringLiteral("select sum(sl) from StockPeriodSum where Zt = 2 and Lvl = 1")), Currency(10));
    postSale(sold(doc(During, QStringLiteral("A1"), 1, 5)));
    postPurchase(bought(doc(During, QStringLiteral("A1"), 7, 2)));
    EXPECT_EQ(summaryDifferences(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select sum(sl) from StockPeriodSum where Zt = 2 and Lvl = 1")), Currency(17));
}

// An account set from before the goods-month summary: its monthly sale summary per goods
// item goes, the goods-month summary is summed from the journal once, and postings keep
// it from then on.
TEST_F(StockSummary, AnEarlierMonthlySaleSummaryGivesWayToTheGoodsMonthSummary)
{
    addGoods({QStringLiteral("A1"), QStringLiteral("平均商品")});
    postPurchase(bought(doc(Before, QStringLiteral("A1"), 10, 2)));
    postSale(sold(doc(During, QStringLiteral("A1"), 3, 5)));
    exec(QStringLiteral("drop table kv_GoodsUnitMonth"));
    exec(QStringLiteral("create table kv_SaleGoodsMonth (Mon varchar(7), P_ID varchar(50), Zt int, n integer,"
                        " primary key (Mon, P_ID, Zt))"));
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pg_class where relname = 'kv_salegoodsmonth'")), Currency());
    EXPECT_EQ(scalar(QStringLiteral("select sum(n) from kv_GoodsUnitMonth")), Currency(2));
    EXPECT_EQ(summaryDifferences(), 0);
    postSale(sold(doc(During, QStringLiteral("A1"), 1, 5)));
    EXPECT_EQ(summaryDifferences(), 0);
}

// A goods-month summary made before it held opening stock: the opening entries are
// summed into it from the journal once, and postings and corrections keep them.
TEST_F(StockSummary, AGoodsMonthSummaryWithoutOpeningStockGetsItOnce)
{
    checkBooks = false; // corrects a journal row by hand
    addGoods({QStringLiteral("A1"), QStringLiteral("平均商品")});
    journal(QStringLiteral("A1"), 1, 4, 6, 6, Before);
    postPurchase(bought(doc(During, QStringLiteral("A1"), 10, 2)));
    // as an earlier build left it: no opening rows, no mark of the kinds it holds
    exec(QStringLiteral("delete from kv_GoodsUnitMonth where Zt = 1"));
    exec(QStringLiteral("comment on column kv_GoodsUnitMonth.Zt is null"));
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    EXPECT_EQ(scalar(QStringLiteral("select sum(v) from kv_GoodsUnitMonth where Zt = 1")), Currency(24));
    EXPECT_EQ(summaryDifferences(), 0);
    // once marked, a second pass leaves it as it is
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    EXPECT_EQ(summaryDifferences(), 0);
    journal(QStringLiteral("A1"), 1, 2, 5, 5, During);
    exec(QStringLiteral("update StockChange set Sl = 3, Unit_SL = 3 where Zt = 1 and Dj = 6"));
    EXPECT_EQ(scalar(QStringLiteral("select sum(uq) from kv_GoodsUnitMonth where Zt = 1")), Currency(5));
    EXPECT_EQ(summaryDifferences(), 0);
    exec(QStringLiteral("delete from StockChange where Zt = 1"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kv_GoodsUnitMonth where Zt = 1")), Currency());
    EXPECT_EQ(summaryDifferences(), 0);
}

// The journal and the sales heads each have one insert trigger, adding to every kept
// figure (the receivables' kept totals among them); an account set that still has one
// insert trigger per figure keeps its figures exact until the upgrade puts the one
// trigger in their place, and after it. Statements of many rows on the same keys add as the rows one by one would.
TEST_F(StockSummary, OneInsertTriggerPerTableTakesThePlaceOfOnePerFigure)
{
    checkBooks = false; // copies the journal by hand
    const auto afterInsert = [](const QString &table) {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select string_agg(tgname || ':' || tgfoid::regproc::text, ',' order by tgname) from pg_trigger"
                                       " where tgrelid = :v0::regclass and not tgisinternal and tgtype & 66 = 0 and tgtype & 4 <> 0"),
                     {table});
        return q.Fields(0).AsString().toStdString();
    };
    const std::string journalOne = "kv_stockdaysum_insert:kv_stockchange_inserted";
    const std::string headsOne = "kv_takingsdaysum_insert:kv_pj_ck_inserted";
    EXPECT_EQ(afterInsert(QStringLiteral("StockChange")), journalOne);
    EXPECT_EQ(afterInsert(QStringLiteral("PJ_CK")), headsOne);

    // the single triggers as an earlier build made them
    const QString each = QStringLiteral("create or replace trigger %1 after insert on %2 referencing new table as %3"
                                        " for each statement execute function %4()");
    for (const auto &[trigger, function] : QList<std::pair<QString, QString>>{
             {"kv_stockdaysum_insert", "kv_StockDaySum_statement"}, {"kv_stockperiodsum_insert", "kv_StockPeriodSum_statement"},
             {"kv_stocklifesum_insert", "kv_StockLifeSum_statement"}, {"kv_unitmonth_insert", "kv_GoodsMonth_statement"},
             {"kv_salesum_insert", "kv_SaleSum_statement"}, {"kv_saleslinedaysum_insert", "kv_SalesLineDaySum_statement"}})
        exec(each.arg(trigger, QStringLiteral("StockChange"), QStringLiteral("kv_new_rows"), function));
    exec(each.arg(QStringLiteral("kv_historyrows_insert"), QStringLiteral("StockChange"), QStringLiteral("kv_history_new"),
                  QStringLiteral("kv_HistoryRows_lines")));
    exec(each.arg(QStringLiteral("kv_saleslinedaysum_insert"), QStringLiteral("PJ_CK"), QStringLiteral("kv_new_rows"),
                  QStringLiteral("kv_SalesLineDaySum_statement")));
    exec(QStringLiteral("create or replace trigger kv_customerspend_insert after insert on PJ_CK for each row"
                        " when (coalesce(new.bz, '') <> 'POS销售') execute function kv_CustomerSpend_row()"));
    exec(QStringLiteral("create or replace trigger kv_takingsdaysum_insert after insert on PJ_CK for each row"
                        " execute function kv_TakingsDaySum_head()"));
    // (and no goods-year, goods unit year, supplier goods figure or receivables' totals,
    // which came later)
    exec(QStringLiteral("drop table kv_GoodsYearSum, kv_GoodsUnitYear, kv_SupplierGoodsDay, kv_CustomerLedger"));
    for (const char *t : {"kv_customerledger_delete", "kv_customerledger_update", "kv_customerledger_truncate"})
        exec(QStringLiteral("drop trigger %1 on PJ_CK").arg(QLatin1String(t)));
    for (const char *t : {"kv_unityear_delete", "kv_unityear_truncate", "kv_unityear_update", "kv_unitsyear_delete",
                          "kv_unitsyear_truncate", "kv_unitsyear_update", "kv_unityz_supplier_delete",
                          "kv_unityz_supplier_truncate", "kv_unityz_supplier_update"})
        exec(QStringLiteral("drop trigger %1 on StockChange").arg(QLatin1String(t)));
    ASSERT_NE(afterInsert(QStringLiteral("StockChange")), journalOne);

    addGoods({QStringLiteral("A1"), QStringLiteral("平均商品")});
    addGoods({QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo});
    const auto postSome = [] {
        postPurchase(bought(doc(Before, QStringLiteral("A1"), 10, 2)));
        postPurchase(bought(doc(Before, QStringLiteral("F1"), 10, 3)));
        postSale(sold(doc(During, QStringLiteral("F1"), 4, 5)));
        postCounterSale(sold(doc(During, QStringLiteral("A1"), 2, 5)));
    };
    postSome();
    const auto historyRows = [] { return scalar(QStringLiteral("select coalesce(sum(kv_rows), 0) from PJ_CK")); };
    const Currency rowsBefore = historyRows();
    EXPECT_EQ(summaryDifferences(), 0) << "single triggers";

    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    EXPECT_EQ(afterInsert(QStringLiteral("StockChange")), journalOne);
    EXPECT_EQ(afterInsert(QStringLiteral("PJ_CK")), headsOne);
    EXPECT_GT(scalar(QStringLiteral("select count(*) from kv_GoodsYearSum")), Currency()) << "the goods years made";
    EXPECT_GT(scalar(QStringLiteral("select count(*) from kv_GoodsUnitYear")), Currency()) << "the goods unit years made";
    EXPECT_GT(scalar(QStringLiteral("select count(*) from kv_SupplierGoodsDay")), Currency()) << "the supplier goods made";
    EXPECT_EQ(summaryDifferences(), 0) << "after the upgrade";
    postSome();
    EXPECT_EQ(summaryDifferences(), 0) << "posted after the upgrade";
    EXPECT_EQ(historyRows(), rowsBefore + rowsBefore);

    // every head and every line again, each set in one statement: heads before their lines
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, U_Name, YS_je, SS_je, YH_je, XS_CB, FK_Xj, bz,"
                        " Settlement, SS, Dj_zt) select 'M' || id, Date_Time, C_id, C_Name, W_Name, U_Name, YS_je, SS_je, YH_je,"
                        " XS_CB, FK_Xj, bz, Settlement, SS, Dj_zt from PJ_CK"));
    EXPECT_EQ(summaryDifferences(), 0) << "heads in one statement";
    exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Unit_SL, Cb, CB_JE, dzl, T_P_Unit, Date_Time, U_Name,"
                        " W_Name, DW_ID, DW_Name, Personnel_Name, Settlement, tcje) select 'M' || id, Zt, Ztsm, P_ID, Dj, Sl,"
                        " Unit_SL, Cb, CB_JE, dzl, T_P_Unit, Date_Time, U_Name, W_Name, DW_ID, DW_Name, Personnel_Name,"
                        " Settlement, tcje from StockChange"));
    EXPECT_EQ(summaryDifferences(), 0) << "lines in one statement";
    EXPECT_EQ(historyRows(), rowsBefore + rowsBefore + rowsBefore + rowsBefore);
    // and a second pass of the upgrade leaves the triggers as they are
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    EXPECT_EQ(afterInsert(QStringLiteral("StockChange")), journalOne);
    EXPECT_EQ(afterInsert(QStringLiteral("PJ_CK")), headsOne);
}

// Postings queue their rows for the kept figures; whatever reads a figure folds the
// queue in first, and whatever changes queued rows, or changes or removes the codes
// they join, folds them in before it does. Journal rows and heads removed fold nothing:
// what still waits is never added, what was folded is taken away, and a head's number
// given again is added once. Each case changes the journal without a read in between;
// the figures then equal the journal summed anew.
TEST_F(StockSummary, QueuedRowsAreFoldedInExactlyOnce)
{
    checkBooks = false; // writes, corrects and removes journal rows by hand
    addGoods({QStringLiteral("A1"), QStringLiteral("平均商品")});
    addGoods({QStringLiteral("F1"), QStringLiteral("先进商品"), Fifo});
    postPurchase(bought(doc(Before, QStringLiteral("A1"), 50, 2)));
    postPurchase(bought(doc(Before, QStringLiteral("F1"), 50, 3)));
    EXPECT_EQ(summaryDifferences(), 0);

    // a head of sales lines as the back office writes one
    const auto head = [](const QString &id) {
        exec(QStringLiteral("insert into PJ_CK (id, Dj_zt, Date_Time, C_id, C_Name, W_Name, U_Name, YS_je, SS_je, FK_Xj, bz)"
                            " values (:v0, 1, '2024-05-10 10:00:00', 'C1', '客户一', '主仓库', 'admin', 9, 9, 9, '')"),
             {id});
    };
    const auto line = [](const QString &id, const QString &goods) {
        exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Unit_SL, Cb, CB_JE, dzl, T_P_Unit, Date_Time,"
                            " U_Name, W_Name, DW_ID, DW_Name, Personnel_Name, tcje)"
                            " values (:v0, 4, '销售', :v1, 3, 3, 3, 2, 6, 1, '个', '2024-05-10 10:00:00', 'admin', '主仓库',"
                            " 'C1', '客户一', '', 0)"),
             {id, goods});
    };
    // a purchase receipt (kind 2) or return (kind 3) line of supplier `supplier`
    const auto purchaseLine = [](const QString &id, const QString &goods, const QString &supplier, int kind) {
        exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Unit_SL, Cb, dzl, T_P_Unit, Date_Time, U_Name,"
                            " W_Name, DW_ID, DW_Name) values (:v0, :v1, '', :v2, 4, :v3, :v3, 4, 1, '个', '2024-05-10 10:00:00',"
                            " 'admin', '主仓库', :v4, :v5)"),
             {id, kind, goods, kind == 3 ? -2 : 2, supplier, QStringLiteral("供货商") + supplier});
    };
    const auto queued = [] {
        QSqlQuery q(QSqlDatabase::database(DbConnection::mainConnectionName()));
        q.exec(QStringLiteral("select count(*) from kv_SumQueue"));
        return q.next() ? q.value(0).toInt() : -1;
    };
    struct Case {
        const char *name;
        std::function<void()> change;
        bool leftQueued = true; // false: the change itself folded the queue in
    };
    const QList<Case> cases = {
        {"a sale posted", [] { postSale(sold(doc(During, QStringLiteral("F1"), 2, 5))); }},
        {"a counter sale posted", [] { postCounterSale(sold(doc(During, QStringLiteral("A1"), 1, 5))); }},
        {"lines folded, their head later", [&] {
             line(QStringLiteral("QS1"), QStringLiteral("A1"));
             exec(QStringLiteral("select kv_SumFold()"));
             head(QStringLiteral("QS1"));
         }},
        {"a head, its lines later", [&] {
             head(QStringLiteral("QS2"));
             line(QStringLiteral("QS2"), QStringLiteral("A1"));
         }},
        {"a line corrected while queued", [&] {
             line(QStringLiteral("QS3"), QStringLiteral("A1"));
             head(QStringLiteral("QS3"));
             exec(QStringLiteral("update StockChange set Dj = 4, Sl = 2, Unit_SL = 2 where id = 'QS3'"));
         }, false},
        {"a head paid and renumbered while queued", [&] {
             line(QStringLiteral("QS4"), QStringLiteral("A1"));
             head(QStringLiteral("QS4"));
             exec(QStringLiteral("update PJ_CK set SS_je = 5, id = 'QS4b' where id = 'QS4'"));
         }, false},
        {"a sale removed while queued", [&] {
             line(QStringLiteral("QS5"), QStringLiteral("F1"));
             head(QStringLiteral("QS5"));
             exec(QStringLiteral("delete from StockChange where id = 'QS5'"));
             exec(QStringLiteral("delete from PJ_CK where id = 'QS5'"));
         }},
        {"a sale removed while queued, its number posted again", [&] {
             line(QStringLiteral("QS9"), QStringLiteral("F1"));
             head(QStringLiteral("QS9"));
             exec(QStringLiteral("delete from StockChange where id = 'QS9'"));
             exec(QStringLiteral("delete from PJ_CK where id = 'QS9'"));
             line(QStringLiteral("QS9"), QStringLiteral("A1"));
             head(QStringLiteral("QS9"));
         }},
        {"a folded sale removed while another is queued", [&] {
             line(QStringLiteral("QS10"), QStringLiteral("A1"));
             head(QStringLiteral("QS10"));
             exec(QStringLiteral("select kv_SumFold()"));
             line(QStringLiteral("QS11"), QStringLiteral("A1"));
             head(QStringLiteral("QS11"));
             exec(QStringLiteral("delete from StockChange where id = 'QS10'"));
             exec(QStringLiteral("delete from PJ_CK where id = 'QS10'"));
         }},
        {"folded lines removed while their head is queued, then the head", [&] {
             line(QStringLiteral("QS12"), QStringLiteral("A1"));
             exec(QStringLiteral("select kv_SumFold()"));
             head(QStringLiteral("QS12"));
             exec(QStringLiteral("delete from StockChange where id = 'QS12'"));
             exec(QStringLiteral("delete from PJ_CK where id = 'QS12'"));
         }, false},
        {"a queued head removed before its lines, one of two lines removed", [&] {
             line(QStringLiteral("QS13"), QStringLiteral("A1"));
             line(QStringLiteral("QS13"), QStringLiteral("F1"));
             head(QStringLiteral("QS13"));
             exec(QStringLiteral("delete from PJ_CK where id = 'QS13'"));
             exec(QStringLiteral("delete from StockChange where id = 'QS13' and P_ID = 'F1'"));
         }},
        // one statement removes a folded line and a queued one: the folded one is
        // taken away, the queued one never added
        {"a folded and a queued line of one sale removed together, then its head", [&] {
             line(QStringLiteral("QS15"), QStringLiteral("A1"));
             head(QStringLiteral("QS15"));
             exec(QStringLiteral("select kv_SumFold()"));
             line(QStringLiteral("QS15"), QStringLiteral("F1"));
             exec(QStringLiteral("delete from StockChange where id = 'QS15'"));
             exec(QStringLiteral("delete from PJ_CK where id = 'QS15'"));
         }},
        {"a folded head removed while its later line is queued", [&] {
             line(QStringLiteral("QS14"), QStringLiteral("A1"));
             head(QStringLiteral("QS14"));
             exec(QStringLiteral("select kv_SumFold()"));
             line(QStringLiteral("QS14"), QStringLiteral("F1"));
             exec(QStringLiteral("delete from PJ_CK where id = 'QS14'"));
         }},
        {"a goods code renamed while its lines are queued", [&] {
             line(QStringLiteral("QS6"), QStringLiteral("A1"));
             head(QStringLiteral("QS6"));
             exec(QStringLiteral("update PartBasic set P_ID = 'A1x' where P_ID = 'A1'"));
             exec(QStringLiteral("update PartBasic set P_ID = 'A1' where P_ID = 'A1x'"));
         }, false},
        // more statements than one pass of the fold takes: a line in the first pass,
        // its head in the second
        {"a line and its head in two passes of the fold", [&] {
             line(QStringLiteral("QS7"), QStringLiteral("A1"));
             exec(QStringLiteral("do $$ begin for i in 1 .. 2001 loop"
                                 " insert into StockChange (id, Zt, P_ID, Sl, Unit_SL, Dj, Cb, Date_Time, W_Name)"
                                 " values ('QF' || i, 9, 'A1', -1, -1, 2, 2, '2024-05-11 10:00:00', '主仓库');"
                                 " end loop; end $$"));
             head(QStringLiteral("QS7"));
         }},
        // purchase lines, which the figures keep per supplier too
        {"purchase lines corrected while queued", [&] {
             purchaseLine(QStringLiteral("QP1"), QStringLiteral("A1"), QStringLiteral("S1"), 2);
             purchaseLine(QStringLiteral("QP1"), QStringLiteral("F1"), QStringLiteral("S1"), 2);
             exec(QStringLiteral("update StockChange set DW_ID = 'S2', DW_Name = '供货商S2', Date_Time = '2024-06-01 09:00:00'"
                                 " where id = 'QP1' and P_ID = 'A1'"));
             exec(QStringLiteral("update StockChange set Zt = 3, Sl = -1, Unit_SL = -1, P_ID = 'A1' where id = 'QP1' and P_ID = 'F1'"));
         }, false},
        {"a folded purchase line removed while one of the same key is queued", [&] {
             purchaseLine(QStringLiteral("QP2"), QStringLiteral("A1"), QStringLiteral("S1"), 2);
             exec(QStringLiteral("select kv_SumFold()"));
             purchaseLine(QStringLiteral("QP3"), QStringLiteral("A1"), QStringLiteral("S1"), 3);
             exec(QStringLiteral("delete from StockChange where id = 'QP2'"));
         }},
        {"a supplier's only line removed while queued", [&] {
             purchaseLine(QStringLiteral("QP4"), QStringLiteral("F1"), QStringLiteral("S7"), 2);
             exec(QStringLiteral("delete from StockChange where id = 'QP4'"));
         }},
        // a fold over more month, goods and kind keys than a transaction may hold locks
        {"a day of many goods", [] {
             exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Sl, Unit_SL, Dj, Cb, Date_Time, W_Name, T_P_Unit)"
                                 " select 'QG' || i, 2, 'QG' || i, 1, 1, 2, 2, '2024-05-12 10:00:00', '主仓库', '个'"
                                 " from generate_series(1, 12000) i"));
         }},
        // the journal emptied takes its queued rows with it; the head's stay queued
        {"the journal emptied while its rows are queued", [&] {
             line(QStringLiteral("QS8"), QStringLiteral("A1"));
             head(QStringLiteral("QS8"));
             exec(QStringLiteral("truncate StockChange"));
         }},
    };
    for (const Case &c : cases) {
        c.change();
        EXPECT_EQ(queued() > 0, c.leftQueued) << c.name;
        EXPECT_EQ(summaryDifferences(), 0) << c.name;
        EXPECT_EQ(queued(), 0) << c.name;
    }
}
