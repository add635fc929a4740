// The statements of the purchase and sales summaries, the price analysis, the daily
// and monthly sales reports and the monthly analyses over the March 2024 fixture:
// every tab's rows as tables, the tabs of one summary totalling the same, details,
// the per-day summary's signed columns kept exact by the journal's triggers, and the
// tabs read from kept summaries equal to the same tabs summed from the lines.
#include "backoffice/reports/engine/docquery.h"
#include "backoffice/reports/engine/periodreports.h"
#include "backoffice/reports/engine/reversal.h"
#include "backoffice/reports/engine/summaries.h"
#include "bench/reports/benchplans.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/sessionsettings.h"
#include "tests/backoffice/reports/tradefixture.h"
#include "tests/support/testsupport.h"
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {
using Summaries::Side;
using Summaries::Tab;

// A number text with its trailing zeros dropped ("15.0000" -> "15", "7.4667").
QString trimmed(QString s)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+\\.\\d+$"));
    if (!number.match(s).hasMatch()) return s;
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}

// The current row of an open query as the "a|b|c" text of the given fields.
QString rowText(TMyADOQuery &q, const QStringList &fields)
{
    QStringList cells;
    for (const QString &f : fields) {
        const QVariant v = q.FieldByName(f).Value();
        cells << trimmed(v.metaType().id() == QMetaType::QString ? v.toString() : Currency::fromVariant(v).format(4));
    }
    return cells.join(u'|');
}

// The rows of an open query as "a|b|c" texts of the given fields.
QStringList rowsOf(TMyADOQuery &q, const QStringList &fields)
{
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << rowText(q, fields);
    return out;
}

QStringList rowsOf(const KeyedTotals &t, const QStringList &fields)
{
    QStringList out;
    for (int i = 0; i < t.rowCount(); ++i) {
        QStringList cells;
        for (const QString &f : fields) cells << (f == QLatin1String("rq") ? t.row(i).text(f) : trimmed(t.row(i).number(f).format(4)));
        out << cells.join(u'|');
    }
    return out;
}

class SummariesTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        TradeFixture::build();
    }
    Summaries::Filter march(Side side) const
    {
        Summaries::Filter f;
        f.side = side;
        f.from = QDate(2024, 3, 1);
        f.to = QDate(2024, 3, 31);
        return f;
    }
    QStringList totals(const Summaries::Filter &f, Tab tab, const QStringList &fields)
    {
        TMyADOQuery q;
        Summaries::OpenTotals(q, f, tab);
        return rowsOf(q, fields);
    }
};

TEST_F(SummariesTest, PurchaseTabsInBaseUnitsWithDiscountsAndTheSameTotals)
{
    const Summaries::Filter f = march(Side::Purchase);
    // A1: 1 箱 (12) + 3 received, 2 returned; 120 + 30 − 20. B1: 5 @8 and 10 @8 at 90 %.
    EXPECT_EQ(totals(f, Tab::Goods, {"spid", "spmc", "dw", "gg", "splx", "jhsl", "thsl", "zsl", "dj", "zje"}),
              (QStringList{"A1|可乐|个|A1规格|碳酸饮料|15|2|13|10|130", "B1|毛巾|个|B1规格|日用品|15|0|15|7.4667|112"}));
    EXPECT_EQ(totals(f, Tab::Class, {"lxid", "splx", "jhsl", "jhje", "thsl", "thje", "zsl", "zje"}),
              (QStringList{"0101|碳酸饮料|15|150|2|20|13|130", "02|日用品|15|112|0|0|15|112"}));
    // the supplier tab also counts C1, which has no class row
    EXPECT_EQ(totals(f, Tab::Partner, {"ghsid", "ghsmc", "jhsl", "jhje", "thsl", "thje", "zsl", "zje"}),
              (QStringList{"S1|宏达|22|200|2|20|20|180", "S2|远方|10|72|0|0|10|72"}));

    // returns only: nothing received, negative nets
    Summaries::Filter r = f;
    r.kind = 2;
    EXPECT_EQ(totals(r, Tab::Goods, {"spid", "jhsl", "thsl", "zsl", "dj", "zje"}), QStringList{"A1|0|2|-2|10|-20"});

    // a handler or a partner switches the goods tab to the journal: same figures
    Summaries::Filter h = f;
    h.handler = QStringLiteral("张三");
    EXPECT_EQ(totals(h, Tab::Goods, {"spid", "jhsl", "thsl", "zje"}), (QStringList{"A1|15|2|130", "B1|5|0|40"}));
    Summaries::Filter p = f;
    p.partner = QStringLiteral(" 远方 ");
    EXPECT_EQ(totals(p, Tab::Class, {"lxid", "jhsl", "zje"}), QStringList{"02|10|72"});
    EXPECT_EQ(totals(p, Tab::Partner, {"ghsid", "zje"}), QStringList{"S2|72"});

    // warehouse, search text (code, name, short name, barcode) and a class with its sub-classes
    Summaries::Filter w = f;
    w.warehouse = QStringLiteral("二号库");
    EXPECT_EQ(totals(w, Tab::Goods, {"spid", "zsl", "zje"}), QStringList{"B1|10|72"});
    for (const char *text : {"a1", "可", "690A", " a1 "}) {
        Summaries::Filter s = f;
        s.search = QString::fromUtf8(text);
        EXPECT_EQ(totals(s, Tab::Goods, {"spid"}), QStringList{"A1"}) << text;
    }
    Summaries::Filter c = f;
    c.classes = {QStringLiteral("0101"), QStringLiteral("01")};
    EXPECT_EQ(totals(c, Tab::Class, {"lxid"}), QStringList{"0101"});
    c.search = QStringLiteral("   ");
    EXPECT_EQ(totals(c, Tab::Partner, {"ghsid", "zje"}), QStringList{"S1|130"});
}

// Goods whose class has no row (C1, class 99) are left out of every class tab alike:
// the document queries' class tabs and the summaries' class tabs name the same classes
// and total the same amounts, the lines of classed goods summed from the journal.
TEST_F(SummariesTest, ClassTabsLeaveOutGoodsWithoutAClassRow)
{
    for (const Side side : {Side::Purchase, Side::Sales}) {
        const bool sales = side == Side::Sales;
        SCOPED_TRACE(sales ? "sales" : "purchase");
        DocQuery::Filter d;
        d.from = QDate(2024, 3, 1);
        d.to = QDate(2024, 3, 31);
        const DocQuery::Side dside = sales ? DocQuery::Side::Sales : DocQuery::Side::Purchase;
        for (const auto from : {ReportSql::ReadFrom::Best, ReportSql::ReadFrom::Lines}) {
            QStringList names;
            Currency net;
            for (const QVector<QVariant> &r : DocQuery::Classes(dside, d, {}, from)) {
                names << r.value(0).toString();
                net += Currency::fromVariant(r.value(6));
            }
            EXPECT_EQ(names, (QStringList{QStringLiteral("日用品"), QStringLiteral("碳酸饮料")}));
            const Currency lines = PostingFixture::scalar(
                QStringLiteral("select sum(round(c.Dj * c.Sl * coalesce(c.dzl, 1), 4)) from StockChange c"
                               " join PartBasic p on p.P_ID = c.P_ID join Part_Class k on k.Child_Num = p.P_Specifications"
                               " where c.Zt in %1 and c.Date_Time >= '2024-03-01' and c.Date_Time < '2024-04-01'")
                    .arg(QLatin1String(sales ? "(4, 5)" : "(2, 3)")));
            EXPECT_EQ(net, lines);
            TMyADOQuery q;
            Summaries::OpenTotals(q, march(side), Tab::Class);
            QStringList summaryNames;
            Currency summaryNet;
            for (q.First(); !q.Eof(); q.Next()) {
                summaryNames << q.FieldByName(QStringLiteral("splx")).AsString();
                summaryNet += q.FieldByName(QStringLiteral("zje")).AsCurrency();
            }
            summaryNames.sort();
            EXPECT_EQ(summaryNames, names);
            EXPECT_EQ(summaryNet, net);
        }
    }
}

// A report's first screen costs the round trips of its statements, not of settings
// set and reset one by one around them: the document query's summary page and footer,
// the sales summary's goods tab.
TEST_F(SummariesTest, FirstScreensInFewRoundTrips)
{
    DocQuery::Filter d;
    d.from = QDate(2024, 2, 20);
    d.to = QDate(2024, 3, 31);
    for (const auto side : {DocQuery::Side::Sales, DocQuery::Side::Purchase}) {
        quint64 before = DMx::StatementsSent();
        TMyADOQuery q;
        DocQuery::OpenSummaryPage(q, side, d, QVariant(), 100);
        const quint64 page = DMx::StatementsSent() - before;
        EXPECT_FALSE(q.Eof());
        before = DMx::StatementsSent();
        DocQuery::SummaryTotals(side, d);
        const quint64 footer = DMx::StatementsSent() - before;
        EXPECT_LE(page, 3u) << "(folding the queued figures, preparing, executing)";
        EXPECT_LE(footer, 5u) << "(the settings in one call each way)";
    }
    quint64 before = DMx::StatementsSent();
    TMyADOQuery q;
    Summaries::OpenTotals(q, march(Side::Sales), Tab::Goods);
    const quint64 goods = DMx::StatementsSent() - before;
    EXPECT_LE(goods, 3u);
}

TEST_F(SummariesTest, SalesTabsWithCostProfitAndRowsWithoutPartnerOrHandler)
{
    const Summaries::Filter f = march(Side::Sales);
    // A1: 1 箱 at 80 % (120, cost 110) + 2 × 15 (30, cost 20), 1 returned (−15, cost −10); the repair part never counts
    EXPECT_EQ(totals(f, Tab::Goods, {"spid", "dw", "xssl", "thsl", "zsl", "dj", "zje", "cb", "lr"}),
              (QStringList{"A1|个|14|1|13|10.3846|135|120|15", "B1|个|3|0|3|10|30|24|6"}));
    const QStringList figures{"xssl", "xsje", "thsl", "thje", "zsl", "zje", "cb", "lr"};
    EXPECT_EQ(totals(f, Tab::Class, QStringList{"lxid", "splx"} + figures),
              (QStringList{"0101|碳酸饮料|14|150|1|15|13|135|120|15", "02|日用品|3|30|0|0|3|30|24|6"}));
    EXPECT_EQ(totals(f, Tab::Partner, QStringList{"khid", "khmc"} + figures),
              (QStringList{"K1|客户甲|14|150|1|15|13|135|120|15", "|无卡会员|3|30|0|0|3|30|24|6"}));
    EXPECT_EQ(totals(f, Tab::Employee, QStringList{"ygmc"} + figures),
              (QStringList{"张三|14|150|1|15|13|135|120|15", "无经办人|3|30|0|0|3|30|24|6"}));

    Summaries::Filter r = f;
    r.kind = 2;
    EXPECT_EQ(totals(r, Tab::Employee, QStringList{"ygmc"} + figures), QStringList{"张三|0|0|1|15|-1|-15|-10|-5"});

    // details: dj × sl without the discount, the employee's ignore the handler list
    TMyADOQuery q;
    Summaries::OpenDetails(q, f, Tab::Goods, QStringLiteral("A1"));
    EXPECT_EQ(rowsOf(q, {"id", "T_P_Unit", "dj", "sl", "zje"}),
              (QStringList{"XS1|箱|150|1|150", "XS1|个|15|2|30", "XT1|个|15|-1|-15"}));
    Summaries::Filter h = f;
    h.handler = QStringLiteral("张三");
    Summaries::OpenDetails(q, h, Tab::Employee, Summaries::NoHandler);
    EXPECT_EQ(rowsOf(q, {"id", "P_ID"}), QStringList{"LS1|B1"});
    Summaries::OpenDetails(q, h, Tab::Partner, QString());
    EXPECT_EQ(rowsOf(q, {"id"}), QStringList{}); // the handler still restricts the customer details
    Summaries::Filter p = f;
    p.partner = QStringLiteral("宏达");
    Summaries::OpenDetails(q, p, Tab::Partner, QStringLiteral("K1"));
    EXPECT_EQ(rowsOf(q, {"id"}), (QStringList{"XS1", "XS1", "XT1"})); // the partner box does not
    Summaries::OpenDetails(q, f, Tab::Class, QStringLiteral("02"));
    EXPECT_EQ(rowsOf(q, {"id", "DW_Name"}), QStringList{"LS1|"});
}

TEST_F(SummariesTest, PriceLinesOldestFirstPagedWithTotals)
{
    Summaries::PriceFilter f;
    f.from = QDate(2024, 3, 1);
    f.to = QDate(2024, 3, 31);
    TMyADOQuery q;
    Summaries::OpenPriceLines(q, f, {}, 3);
    EXPECT_EQ(rowsOf(q, {"id", "P_ID", "dj", "sl", "zje"}), (QStringList{"RK1|A1|120|1|120", "RK1|A1|10|3|30", "RK1|B1|8|5|40"}));
    q.Last();
    const QVariant after = q.FieldByName(QStringLiteral("kv_key")).Value();
    Summaries::OpenPriceLines(q, f, after, 3);
    EXPECT_EQ(rowsOf(q, {"id", "P_ID", "zje"}), (QStringList{"RK1|C1|10", "RK2|B1|80"})); // no discount, no return
    const Summaries::Totals t = Summaries::ReadPriceTotals(f);
    EXPECT_EQ(t.count, 5);
    EXPECT_EQ(t.sums.value("zje"), Currency::fromString(u"280"));
    f.goods = QStringLiteral("B1");
    Summaries::OpenPriceLines(q, f, {}, 10);
    EXPECT_EQ(rowsOf(q, {"id", "dj"}), (QStringList{"RK1|8", "RK2|8"}));
    f.goods.clear();
    f.search = QStringLiteral("rk2");
    Summaries::OpenPriceLines(q, f, {}, 10);
    EXPECT_EQ(rowsOf(q, {"id"}), QStringList{"RK2"});
}

// The price analysis footers of a period without a search read the kept period totals:
// they equal the lines summed anew (the goods on file only) over a range that cuts
// months, a single day, one across years and all time, whatever plan reads them,
// before and after lines are changed in quantity, price, day, goods or kind, goods are
// removed from file, lines arrive without a goods code, of goods not on file or marked
// as repair labour, and lines are struck or removed.
TEST_F(SummariesTest, PriceTotalsFromKeptSumsEqualTheLines)
{
    const QPair<QDate, QDate> ranges[] = {{QDate(2024, 2, 15), QDate(2024, 4, 2)},
                                          {QDate(2024, 3, 3), QDate(2024, 3, 3)},
                                          {QDate(2023, 12, 20), QDate(2025, 1, 10)},
                                          {QDate(2000, 1, 1), QDate(2026, 12, 31)}};
    const QStringList plans[] = {{},
                                 {QStringLiteral("enable_hashjoin = off")},
                                 {QStringLiteral("enable_indexscan = off"), QStringLiteral("enable_bitmapscan = off")},
                                 {QStringLiteral("enable_seqscan = off")}};
    const auto footers = [](const Summaries::Totals &t) {
        return QStringLiteral("%1|%2|%3").arg(t.count).arg(trimmed(t.sums.value(QStringLiteral("sl")).format(4)),
                                                             trimmed(t.sums.value(QStringLiteral("zje")).format(4)));
    };
    const auto totals = [&](const QDate &from, const QDate &to, ReportSql::ReadFrom read = ReportSql::ReadFrom::Best) {
        Summaries::PriceFilter f;
        f.from = from;
        f.to = to;
        return footers(Summaries::ReadPriceTotals(f, {}, read));
    };
    const auto compare = [&](const char *stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0);
        for (const auto &[from, to] : ranges) {
            const QString fresh = totals(from, to, ReportSql::ReadFrom::Lines);
            for (const QStringList &plan : plans) {
                const SessionSettings forced(plan, DbConnection::mainConnectionName());
                EXPECT_EQ(totals(from, to), fresh) << from.toString(Qt::ISODate).toStdString() << ".."
                                                   << to.toString(Qt::ISODate).toStdString() << " " << plan.join(u',').toStdString();
            }
        }
    };
    const QDate march1(2024, 3, 1), march31(2024, 3, 31);
    ASSERT_EQ(totals(march1, march31), QStringLiteral("5|21|280"));
    compare("posted");
    TradeFixture::exec(QStringLiteral("update StockChange set Sl = 4, Unit_SL = 4, Dj = 9.5 where id = 'RK2'"));
    TradeFixture::exec(QStringLiteral("update StockChange set Date_Time = '2024-04-01 08:00:00' where id = 'RK1' and P_ID = 'C1'"));
    TradeFixture::exec(QStringLiteral("update StockChange set Date_Time = '2023-12-31 18:00:00' where id = 'RK1' and T_P_Unit = '箱'"));
    TradeFixture::exec(QStringLiteral("update StockChange set P_ID = 'C1' where id = 'RK1' and P_ID = 'B1'"));
    TradeFixture::exec(QStringLiteral("update StockChange set Zt = 2 where id = 'CT1'")); // a return filed as a receipt
    TradeFixture::line("RK3", 2, "2024-03-06 09:00:00", "Z9", "个", 7, 3, 1, 1, 0, "S1", "宏达", "张三", "admin"); // not on file
    TradeFixture::line("RK3", 2, "2024-03-06 09:00:00", "A1", "个", 6, 2, 1, 1, 0, "S1", "宏达", "张三", "admin");
    TradeFixture::exec(QStringLiteral("update StockChange set P_ID = null where id = 'RK3' and P_ID = 'A1'"));
    TradeFixture::line("RK4", 2, "2024-03-07 09:00:00", "B1", "个", 11, 1, 1, 1, 0, "S2", "远方", "李四", "admin");
    TradeFixture::exec(QStringLiteral("update StockChange set wx_zt = 1 where id = 'RK4'")); // marked as labour
    compare("changed");
    ASSERT_EQ(totals(march1, march31), QStringLiteral("5|11|99"));
    TradeFixture::exec(QStringLiteral("delete from PartBasic where P_ID = 'C1'"));
    compare("goods removed from file");
    ASSERT_EQ(totals(march1, march31), QStringLiteral("4|6|59"));
    // a receipt struck (its lines leave the journal), a line removed
    TradeFixture::exec(QStringLiteral("delete from StockChange where id = 'RK2'"));
    TradeFixture::exec(QStringLiteral("delete from StockChange where id = 'CT1'"));
    compare("struck and removed");
    ASSERT_EQ(totals(march1, march31), QStringLiteral("2|4|41"));
    // and the first screen's footers do come from the kept totals
    TRmoHelper tx(DbConnection::mainConnectionName());
    tx.BeginTrans();
    TradeFixture::exec(QStringLiteral("insert into StockPeriodSum (Lvl, Day, W_Name, Zt, Slot, n) values (1, '2024-03', '主仓库', 2, 99, 1)"));
    EXPECT_EQ(totals(march1, march31), QStringLiteral("3|4|41"));
    tx.RollbackTrans();
}

TEST_F(SummariesTest, DailyAndMonthlyRowsForEveryPeriod)
{
    EXPECT_EQ(PeriodReports::PeriodKeys(PeriodReports::Period::Day, QDate(2024, 2, 27), QDate(2024, 3, 2)),
              (QStringList{"2024-02-27", "2024-02-28", "2024-02-29", "2024-03-01", "2024-03-02"}));
    EXPECT_EQ(PeriodReports::PeriodKeys(PeriodReports::Period::Month, QDate(2025, 1, 31), QDate(2025, 3, 1)),
              (QStringList{"2025-01", "2025-02", "2025-03"}));
    EXPECT_TRUE(PeriodReports::PeriodKeys(PeriodReports::Period::Day, QDate(2024, 3, 2), QDate(2024, 3, 1)).isEmpty());

    PeriodReports::SalesFilter f;
    f.from = QDate(2024, 3, 3);
    f.to = QDate(2024, 3, 6);
    const QStringList fields = PeriodReports::SalesFields();
    // 03-05: a return of 1 个 of A1 and the counter's 3 B1 (23:59:59); repair bill and receipt change nothing
    EXPECT_EQ(rowsOf(PeriodReports::SalesReport(f), fields),
              (QStringList{"2024-03-03|0|0|0|0|0|0|0|0|0|0|0|0|0|0", "2024-03-04|14|150|20|130|150|140|5|0|5|100|40|0|0|0",
                           "2024-03-05|2|15|1|14|15|15|0|0|0|-5|20|0|0|0", "2024-03-06|0|0|0|0|0|0|0|0|0|0|0|0|0|0"}));
    f.operatorName = QStringLiteral("pos1");
    EXPECT_EQ(rowsOf(PeriodReports::SalesReport(f), {"rq", "xssl", "xsje", "xscb", "ysje", "xj", "czk"}),
              (QStringList{"2024-03-03|0|0|0|0|0|0", "2024-03-04|0|0|0|0|0|0", "2024-03-05|3|30|24|30|10|20", "2024-03-06|0|0|0|0|0|0"}));

    PeriodReports::SalesFilter m;
    m.period = PeriodReports::Period::Month;
    m.from = QDate(2024, 2, 29);
    m.to = QDate(2024, 3, 1);
    EXPECT_EQ(rowsOf(PeriodReports::SalesReport(m), {"rq", "xssl", "xsje", "xslr", "ysje", "ssje"}),
              (QStringList{"2024-02|1|20|12|20|20", "2024-03|16|165|21|165|155"}));

    // the lines of a period: every operator, with the discount
    TMyADOQuery q;
    PeriodReports::OpenPeriodLines(q, QStringLiteral("2024-03-05"));
    EXPECT_EQ(rowsOf(q, {"id", "U_Name", "zje"}), (QStringList{"XT1|admin|-15", "LS1|pos1|30"}));
    PeriodReports::OpenPeriodLines(q, QStringLiteral("2024-03"));
    EXPECT_EQ(rowsOf(q, {"id", "zje"}), (QStringList{"XS1|120", "XS1|30", "XT1|-15", "LS1|30"}));
}

// The daily and monthly sales reports read the heads' money from their kept day sums:
// every figure equals the heads (and lines) summed anew, by day and by month, for every
// operator and one, over a range that cuts months and over all time, whatever plan
// reads the sums, before and after heads are struck, removed, changed in amount, day,
// operator or kind, and added with nothing but a number.
TEST_F(SummariesTest, SalesReportMoneyFromKeptSumsEqualsTheHeads)
{
    struct Range {
        PeriodReports::Period period;
        QDate from, to;
    };
    const Range ranges[] = {{PeriodReports::Period::Day, QDate(2024, 2, 28), QDate(2024, 3, 6)},
                            {PeriodReports::Period::Day, QDate(2024, 3, 5), QDate(2024, 3, 5)},
                            {PeriodReports::Period::Month, QDate(2024, 2, 15), QDate(2024, 4, 2)},
                            {PeriodReports::Period::Month, QDate(2000, 1, 1), QDate(2026, 12, 31)}};
    const char *operators[] = {"", "admin", "pos1"};
    const QStringList plans[] = {{}, {QStringLiteral("enable_seqscan = off")}, {QStringLiteral("enable_indexscan = off"),
                                                                                 QStringLiteral("enable_bitmapscan = off")}};
    const QStringList fields = PeriodReports::SalesFields();
    const auto compare = [&](const char *stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0);
        for (const Range &r : ranges)
            for (const char *op : operators)
                for (const QStringList &plan : plans) {
                    PeriodReports::SalesFilter f;
                    f.period = r.period;
                    f.from = r.from;
                    f.to = r.to;
                    f.operatorName = QLatin1String(op);
                    const KeyedTotals fresh = PeriodReports::SalesReport(f, {}, ReportSql::ReadFrom::Lines);
                    const SessionSettings forced(plan, DbConnection::mainConnectionName());
                    EXPECT_EQ(rowsOf(PeriodReports::SalesReport(f), fields), rowsOf(fresh, fields))
                        << r.from.toString(Qt::ISODate).toStdString() << ".." << r.to.toString(Qt::ISODate).toStdString()
                        << " operator '" << op << "' " << plan.join(u',').toStdString();
                }
    };
    // the figures are there to compare: the sales heads count, the repair bill and the
    // receipt of the same day do not
    PeriodReports::SalesFilter day;
    day.from = day.to = QDate(2024, 3, 5);
    ASSERT_EQ(rowsOf(PeriodReports::SalesReport(day), {"rq", "ysje", "ssje", "xj"}), QStringList{"2024-03-05|15|15|-5"});
    compare("posted");
    TradeFixture::exec(QStringLiteral("update PJ_CK set yfk_je = 7, SS_je = 130, FK_Xyk = 3, FK_Djq = 2, FK_JF = 1 where id = 'XS1'"));
    TradeFixture::exec(QStringLiteral("update PJ_CK set Date_Time = '2024-04-01 08:00:00', U_Name = 'admin' where id = 'LS1'"));
    TradeFixture::exec(QStringLiteral("update PJ_CK set Dj_zt = 3 where id = 'XS2'")); // filed as a receipt
    TradeFixture::exec(QStringLiteral("update PJ_CK set Dj_zt = 1 where id = 'SK1'"));
    TradeFixture::head("XS9", 1, "2024-03-05 09:00:00", 40, 25, 1, 25, 0, "pos1");
    TradeFixture::exec(QStringLiteral("insert into PJ_CK (id, Dj_zt) values ('XS10', 2)")); // nothing but its number
    compare("changed");
    // a sale struck out (its head goes with its lines), a return removed
    TradeFixture::exec(QStringLiteral("delete from StockChange where id = 'XS1'"));
    TradeFixture::exec(QStringLiteral("delete from PJ_CK where id in ('XS1', 'XT1')"));
    compare("struck and removed");
    ASSERT_EQ(rowsOf(PeriodReports::SalesReport(day), {"rq", "ysje", "ssje", "yhje", "qkje", "xj"}),
              QStringList{"2024-03-05|40|105|1|-66|105"});
}

TEST_F(SummariesTest, MonthAnalysesOfTheYear)
{
    PeriodReports::MonthFilter f;
    f.year = 2024;
    TMyADOQuery q;
    PeriodReports::OpenMonthAnalysis(q, f);
    // opening stock counts at quantity × price; the return lowers March
    EXPECT_EQ(rowsOf(q, {"spid", "dw", "zsl", "zje", "sl2", "sl3", "je3", "sl4"}),
              (QStringList{"A1|个|13|130|0|13|130|0", "B1|个|19|136|0|19|136|0", "C1|个|2|10|0|2|10|0"}));
    f.side = Summaries::Side::Sales;
    PeriodReports::OpenMonthAnalysis(q, f);
    EXPECT_EQ(rowsOf(q, {"spid", "zsl", "zje", "sl2", "je2", "sl3", "je3"}),
              (QStringList{"A1|13|135|0|0|13|135", "B1|4|50|1|20|3|30"}));
    f.partner = QStringLiteral("客户甲");
    PeriodReports::OpenMonthAnalysis(q, f);
    EXPECT_EQ(rowsOf(q, {"spid", "zsl", "zje"}), (QStringList{"A1|13|135", "B1|1|20"}));
    f.partner = QStringLiteral("客户");
    PeriodReports::OpenMonthAnalysis(q, f);
    EXPECT_TRUE(rowsOf(q, {"spid"}).isEmpty());
    f.partner.clear();
    f.search = QStringLiteral("690B");
    f.warehouse = QStringLiteral("主仓库");
    PeriodReports::OpenMonthAnalysis(q, f);
    EXPECT_EQ(rowsOf(q, {"spid", "zsl"}), QStringList{"B1|4"});
    f.year = 2023;
    PeriodReports::OpenMonthAnalysis(q, f);
    EXPECT_TRUE(rowsOf(q, {"spid"}).isEmpty());
}

// The paged analyses: pages of one goods item each give the whole list's rows in order,
// and the footers are the whole list's sums, on both sides, with and without a partner,
// a warehouse, a class or goods text.
TEST_F(SummariesTest, MonthAnalysisPagesAndFootersGiveTheWholeList)
{
    const QStringList fields = PeriodReports::MonthFields();
    struct Case {
        const char *name;
        Summaries::Side side;
        const char *partner, *warehouse;
        const char *search = "";
        const char *goodsClass = "";
    };
    const Case cases[] = {{"purchases", Summaries::Side::Purchase, "", ""},
                          {"purchases of a supplier", Summaries::Side::Purchase, "宏达", ""},
                          {"purchases of a warehouse", Summaries::Side::Purchase, "", "主仓库"},
                          {"purchases of a class", Summaries::Side::Purchase, "", "", "", "02"},
                          {"sales", Summaries::Side::Sales, "", ""},
                          {"sales of a partner", Summaries::Side::Sales, "客户甲", ""},
                          {"sales of a warehouse", Summaries::Side::Sales, "", "主仓库"},
                          {"sales of goods as typed", Summaries::Side::Sales, "", "", "a"}};
    // the footers' plans: as the planner chooses, the goods joined by hashing, and each
    // goods item looked up in its index one by one
    const QStringList plans[] = {{}, {QStringLiteral("enable_nestloop = off")},
                                 {QStringLiteral("enable_hashjoin = off"), QStringLiteral("enable_mergejoin = off")}};
    const auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        // the kept figures the lists and footers read, against the journal summed anew
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            PeriodReports::MonthFilter f;
            f.year = 2024;
            f.side = c.side;
            f.partner = QString::fromUtf8(c.partner);
            f.warehouse = QString::fromUtf8(c.warehouse);
            f.search = QString::fromUtf8(c.search);
            if (*c.goodsClass) f.classes = QStringList{QString::fromUtf8(c.goodsClass)};
            TMyADOQuery whole;
            PeriodReports::OpenMonthAnalysis(whole, f);
            const QStringList expected = rowsOf(whole, fields);
            ASSERT_FALSE(expected.isEmpty());
            QStringList paged;
            QVariant after;
            for (int guard = 0; guard < 10; ++guard) {
                TMyADOQuery page;
                PeriodReports::OpenMonthAnalysisPage(page, f, after, 1);
                const QStringList rows = rowsOf(page, fields);
                if (rows.isEmpty()) break;
                ASSERT_EQ(rows.size(), 1);
                paged << rows;
                page.First();
                after = page.FieldByName(QStringLiteral("kv_key")).AsString();
            }
            EXPECT_EQ(paged, expected);
            for (const QStringList &plan : plans) {
                const SessionSettings forced(plan, DbConnection::mainConnectionName());
                const DocQuery::Totals t = PeriodReports::MonthAnalysisTotals(f);
                EXPECT_EQ(t.count, expected.size()) << qPrintable(plan.join(u','));
                for (const QString &sum : PeriodReports::MonthSumFields()) {
                    Currency total;
                    whole.First();
                    for (; !whole.Eof(); whole.Next()) total += whole.FieldByName(sum).AsCurrency();
                    EXPECT_EQ(t.sums.value(sum), total) << qPrintable(sum) << " " << qPrintable(plan.join(u','));
                }
            }
        }
    };
    check("as posted");
    // lines moved to another warehouse and month, into the next year and out of it,
    // one removed, and a goods item's code no longer in the goods list
    TradeFixture::exec(QStringLiteral("update StockChange set W_Name = '二号库', Date_Time = '2024-07-01 09:00:00'"
                                      " where id = 'RK1' and P_ID = 'B1'"));
    TradeFixture::exec(QStringLiteral("update StockChange set Date_Time = '2025-01-02 10:00:00' where id = 'XT1'"));
    TradeFixture::exec(QStringLiteral("update StockChange set Date_Time = '2024-11-30 10:00:00', Sl = 2, Unit_SL = 2 where id = 'XS2'"));
    TradeFixture::exec(QStringLiteral("delete from StockChange where id = 'CT1'"));
    TradeFixture::exec(QStringLiteral("update PartBasic set P_ID = 'C9' where P_ID = 'C1'"));
    check("after changes");
    // a sale red-struck: its lines leave the journal
    const Reversal::Outcome struck = Reversal::Run(Reversal::Mode::RedStrike, QStringLiteral("XS2"), 4, true, QStringLiteral("admin"),
                                                   Reversal::LogText(Reversal::Mode::RedStrike, QStringLiteral("XS2"), Currency(20)),
                                                   QDateTime(QDate(2024, 12, 1), QTime(9, 0)));
    EXPECT_TRUE(struck.found);
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select count(*) from StockChange where id = 'XS2'")), Currency());
    check("after a red strike");
}

// Every grouped tab that reads kept summaries, over ranges within a month, across
// months, of whole months with days on both sides, of years read whole or less the
// months and days outside (a month less its first and last day, a year less its
// first months and days, a year less its last days from the year before's last days)
// and of all time, with and without conditions: the same rows as the lines give,
// before and after lines are struck, removed, moved (into another year too) and
// given another cost.
TEST_F(SummariesTest, KeptSummariesGiveTheLinesFigures)
{
    struct Range {
        QDate from, to;
    };
    const Range ranges[] = {{QDate(2024, 3, 4), QDate(2024, 3, 5)},
                            {QDate(2024, 2, 10), QDate(2024, 3, 4)},
                            {QDate(2024, 2, 5), QDate(2024, 4, 10)},
                            {QDate(2024, 3, 1), QDate(2024, 3, 31)},
                            {QDate(2024, 3, 2), QDate(2024, 3, 30)},
                            {QDate(2024, 3, 4), QDate(2024, 12, 31)},
                            {QDate(2023, 12, 24), QDate(2024, 12, 23)},
                            {QDate(2024, 1, 1), QDate(2024, 12, 31)},
                            {QDate(2023, 6, 1), QDate(2025, 3, 31)},
                            {QDate(2000, 1, 1), QDate(2026, 12, 31)}};
    struct Condition {
        const char *name;
        std::function<void(Summaries::Filter &)> apply;
    };
    const Condition conditions[] = {{"none", [](Summaries::Filter &) {}},
                                    {"receipts", [](Summaries::Filter &f) { f.kind = 1; }},
                                    {"returns", [](Summaries::Filter &f) { f.kind = 2; }},
                                    {"goods text", [](Summaries::Filter &f) { f.search = QStringLiteral("a1"); }},
                                    {"classes", [](Summaries::Filter &f) { f.classes = {QStringLiteral("0101")}; }},
                                    {"partner", [](Summaries::Filter &f) { f.partner = QStringLiteral("客户甲"); }},
                                    {"handler", [](Summaries::Filter &f) { f.handler = QStringLiteral("张三"); }}};
    const QStringList fields{"xssl", "xsje", "thsl", "thje", "zsl", "zje", "cb", "lr"};
    const QStringList classFields = DocQuery::ClassFields(DocQuery::Side::Sales);
    auto rowsOfTable = [](const QVector<QVector<QVariant>> &rows) {
        QStringList out;
        for (const auto &r : rows) {
            QStringList cells;
            for (const QVariant &v : r) cells << (v.metaType().id() == QMetaType::QString ? v.toString() : Currency::fromVariant(v).format(4));
            out << cells.join(u'|');
        }
        return out;
    };
    auto compareAll = [&](const char *stage) {
        for (const Range &r : ranges)
            for (const Condition &c : conditions) {
                Summaries::Filter f = march(Side::Sales);
                f.from = r.from;
                f.to = r.to;
                c.apply(f);
                const std::string at = std::string(stage) + ' ' + r.from.toString(Qt::ISODate).toStdString() + ".." +
                                       r.to.toString(Qt::ISODate).toStdString() + ' ' + c.name;
                for (Tab tab : {Tab::Goods, Tab::Class, Tab::Partner, Tab::Employee}) {
                    const QStringList keyed = QStringList{Summaries::KeyField(f.side, tab)} +
                                              (tab == Tab::Goods ? QStringList{"xssl", "thsl", "zsl", "dj", "zje", "cb", "lr"} : fields);
                    TMyADOQuery best, lines;
                    Summaries::OpenTotals(best, f, tab);
                    Summaries::OpenTotals(lines, f, tab, ReportSql::ReadFrom::Lines);
                    EXPECT_EQ(rowsOf(best, keyed), rowsOf(lines, keyed)) << at << " tab " << int(tab);
                }
                Summaries::Filter pf = f;
                pf.side = Side::Purchase;
                pf.handler.clear();
                const QStringList supplier{"ghsid", "ghsmc", "jhsl", "jhje", "thsl", "thje", "zsl", "zje"};
                TMyADOQuery best, lines;
                Summaries::OpenTotals(best, pf, Tab::Partner);
                Summaries::OpenTotals(lines, pf, Tab::Partner, ReportSql::ReadFrom::Lines);
                EXPECT_EQ(rowsOf(best, supplier), rowsOf(lines, supplier)) << at << " supplier tab";
                DocQuery::Filter d;
                d.from = f.from;
                d.to = f.to;
                d.type = f.kind;
                d.search = f.search;
                d.classes = f.classes;
                d.partner = f.partner;
                d.handler = f.handler;
                for (auto side : {DocQuery::Side::Sales, DocQuery::Side::Purchase}) {
                    const std::string sideAt = at + (side == DocQuery::Side::Sales ? " sales" : " purchase");
                    EXPECT_EQ(rowsOfTable(DocQuery::Classes(side, d)), rowsOfTable(DocQuery::Classes(side, d, {}, ReportSql::ReadFrom::Lines)))
                        << sideAt << " document query classes";
                    const QStringList summary = side == DocQuery::Side::Sales
                                                    ? QStringList{"P_ID", "T_P_Unit", "NoteName", "xssl", "xscb", "xsje", "lr"}
                                                    : QStringList{"P_ID", "T_P_Unit", "NoteName", "rksl", "rkje", "zje"};
                    TMyADOQuery best, lines;
                    DocQuery::OpenSummary(best, side, d);
                    DocQuery::OpenSummary(lines, side, d, ReportSql::ReadFrom::Lines);
                    EXPECT_EQ(rowsOf(best, summary), rowsOf(lines, summary)) << sideAt << " document query summary";
                    // a page at a time (walking the goods where it can): the pages joined
                    // are the whole list; the footers its row count and column sums
                    const QStringList whole = rowsOf(lines, summary);
                    for (int size : {1, 2, 3, 500})
                        EXPECT_EQ(TestSupport::readPages([&](TMyADOQuery &q, const QVariant &after,
                                                             int n) { DocQuery::OpenSummaryPage(q, side, d, after, n); },
                                                         size, [&](TMyADOQuery &q) { return rowText(q, summary); }),
                                  whole)
                            << sideAt << " summary pages of " << size;
                    const QStringList sums = side == DocQuery::Side::Sales ? QStringList{"xssl", "xscb", "xsje", "lr"}
                                                                           : QStringList{"rksl", "zje"};
                    QHash<QString, Currency> expectedSums;
                    for (const QString &sum : sums) expectedSums.insert(sum, Currency());
                    for (lines.First(); !lines.Eof(); lines.Next())
                        for (const QString &sum : sums) expectedSums[sum] += lines.FieldByName(sum).AsCurrency();
                    const DocQuery::Totals footer = DocQuery::SummaryTotals(side, d);
                    EXPECT_EQ(footer.count, whole.size()) << sideAt << " summary count";
                    EXPECT_EQ(footer.sums, expectedSums) << sideAt << " summary footers";
                    const DocQuery::Totals fromLines = DocQuery::SummaryTotals(side, d, {}, ReportSql::ReadFrom::Lines);
                    EXPECT_EQ(fromLines.count, whole.size()) << sideAt << " summary count from the lines";
                    EXPECT_EQ(fromLines.sums, expectedSums) << sideAt << " summary footers from the lines";
                    const DocQuery::Totals kept = DocQuery::LineTotals(side, d), fresh = DocQuery::LineTotals(side, d, {}, ReportSql::ReadFrom::Lines);
                    EXPECT_EQ(kept.count, fresh.count) << sideAt << " line count";
                    EXPECT_EQ(kept.sums, fresh.sums) << sideAt << " line footers";
                }
            }
    };
    // the figures are there to compare
    TMyADOQuery q;
    Summaries::OpenTotals(q, march(Side::Sales), Tab::Partner);
    ASSERT_EQ(rowsOf(q, {"khid", "zje"}), (QStringList{"K1|135", "|30"}));
    compareAll("posted");
    Summaries::Filter s = march(Side::Purchase);
    Summaries::OpenTotals(q, s, Tab::Partner);
    ASSERT_EQ(rowsOf(q, {"ghsid", "zje"}), (QStringList{"S1|180", "S2|72"}));
    // a sale struck out by its negative copy, a return removed, a receipt moved to
    // April; a purchase struck out, another's supplier renamed
    TradeFixture::line("XS1", 4, "2024-03-20 10:00:00", "A1", "个", 15, -2, 1, 1, 10, "K1", "客户甲", "张三", "admin");
    TradeFixture::exec(QStringLiteral("delete from StockChange where id = 'XT1'"));
    TradeFixture::exec(QStringLiteral("update StockChange set Date_Time = '2024-04-02 08:00:00' where id = 'LS1'"));
    TradeFixture::line("RK2", 2, "2024-03-21 11:00:00", "B1", "个", 8, -10, 1, 0.9, 0, "S2", "远方", "李四", "admin", "二号库");
    TradeFixture::exec(QStringLiteral("update StockChange set DW_Name = '宏达一' where id = 'CT1'"));
    Summaries::OpenTotals(q, s, Tab::Partner);
    EXPECT_EQ(rowsOf(q, {"ghsid", "ghsmc", "zje"}), (QStringList{"S1|宏达一|180", "S2|远方|0"}));
    Summaries::OpenTotals(q, march(Side::Sales), Tab::Employee);
    EXPECT_EQ(rowsOf(q, {"ygmc", "zje"}), QStringList{"张三|120"});
    // a sale line without a unit
    TradeFixture::line("XS3", 4, "2024-03-21 12:00:00", "B1", "个", 20, 1, 1, 1, 8, "K1", "客户甲", "张三", "admin");
    TradeFixture::exec(QStringLiteral("update StockChange set T_P_Unit = null where id = 'XS3'"));
    compareAll("changed");
    // a receipt moved into the year before, a sale line given another cost
    TradeFixture::exec(QStringLiteral("update StockChange set Date_Time = '2023-12-28 10:00:00' where id = 'RK2'"));
    TradeFixture::exec(QStringLiteral("update StockChange set Cb = 11 where id = 'XS1' and T_P_Unit = '个'"));
    EXPECT_EQ(PostingFixture::summaryDifferences(), 0);
    compareAll("moved and costed");
}

// The partner tabs over a period that holds every day of the partner sums read the
// partners' totals over all days; a period one day shorter at either end reads the day
// rows. A total set off on purpose shows which one a period read, at the exact first
// and last day. As lines are renamed on one line of a partner, moved off the first day,
// struck, given another cost and removed down to the last line of a partner, the
// totals stay the day rows summed, and every period's partner tabs (both sides, every
// kind) give the lines' figures, with the planner's usual plans and with hashing and
// index scans off.
TEST_F(SummariesTest, PartnerTabsOverEveryDayReadThePartnersTotals)
{
    const QStringList sales{"khid", "khmc", "xssl", "xsje", "thsl", "thje", "zsl", "zje", "cb", "lr"};
    const QStringList purchases{"ghsid", "ghsmc", "jhsl", "jhje", "thsl", "thje", "zsl", "zje"};
    const auto partnerTab = [&](Side side, QDate from, QDate to, int kind, ReportSql::ReadFrom read) {
        Summaries::Filter f = march(side);
        f.from = from;
        f.to = to;
        f.kind = kind;
        TMyADOQuery q;
        Summaries::OpenTotals(q, f, Tab::Partner, read);
        return rowsOf(q, side == Side::Sales ? sales : purchases);
    };
    const auto day = [](const char *sql) {
        TMyADOQuery q;
        q.SQL.Add(QString::fromLatin1(sql));
        q.OpenQuery();
        return QDate::fromString(q.Fields(0).AsString(), Qt::ISODate);
    };
    const auto edges = [&] {
        return std::pair{day("select min(left(Date_Time, 10)) from StockChange where Zt in (2, 3, 4, 5)"),
                         day("select max(left(Date_Time, 10)) from StockChange where Zt in (2, 3, 4, 5)")};
    };
    {
        const auto [first, last] = edges();
        ASSERT_EQ(first, QDate(2024, 2, 10));
        ASSERT_EQ(last, QDate(2024, 3, 5));
        // folded, then K1's sales over all days set off by 1000
        partnerTab(Side::Sales, first, last, 0, ReportSql::ReadFrom::Best);
        TradeFixture::exec(QStringLiteral("update kv_SalePartyAll set v = v + 1000 where Code = 'K1' and Zt = 4"));
        const struct {
            QDate from, to;
            bool allDays;
        } periods[] = {{first, last, true},
                       {QDate(2000, 1, 1), QDate(2026, 12, 31), true},
                       {first.addDays(1), last, false},
                       {first, last.addDays(-1), false},
                       {first.addDays(-1), last.addDays(1), true}};
        for (const auto &p : periods) {
            const QStringList kept = partnerTab(Side::Sales, p.from, p.to, 0, ReportSql::ReadFrom::Best);
            QStringList lines = partnerTab(Side::Sales, p.from, p.to, 0, ReportSql::ReadFrom::Lines);
            if (p.allDays) {
                // K1's first row: its sales amount, net amount and profit 1000 more
                ASSERT_TRUE(!lines.isEmpty() && lines[0].startsWith(QStringLiteral("K1|")));
                QStringList cells = lines[0].split(u'|');
                for (int i : {3, 7, 9}) cells[i] = trimmed((Currency::fromString(cells[i]) + Currency::fromString(u"1000")).format(4));
                lines[0] = cells.join(u'|');
            }
            EXPECT_EQ(kept, lines) << p.from.toString(Qt::ISODate).toStdString() << ".." << p.to.toString(Qt::ISODate).toStdString();
        }
        TradeFixture::exec(QStringLiteral("update kv_SalePartyAll set v = v - 1000 where Code = 'K1' and Zt = 4"));
    }

    const char *changes[] = {
        "",
        // one of K1's lines under another name: the tab shows the greatest of the names
        "update StockChange set DW_Name = '客户甲乙' where id = 'XS2'",
        // the first day's only line moved to a later day
        "update StockChange set Date_Time = '2024-03-06 09:00:00' where id = 'XS2'",
        "insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Unit_SL, Cb, CB_JE, dzl, Date_Time, U_Name, W_Name, DW_ID, DW_Name,"
        " Personnel_Name, T_P_Unit, wx_zt, Chain_ID) select id, Zt, Ztsm, P_ID, Dj, -Sl, -Unit_SL, Cb, -CB_JE, dzl, Date_Time, U_Name,"
        " W_Name, DW_ID, DW_Name, Personnel_Name, T_P_Unit, wx_zt, Chain_ID from StockChange where id = 'XS1'",
        "update StockChange set Cb = 11, CB_JE = 11 where id = 'XT1'",
        // S2's only receipt and the return of the last day gone: their keys leave
        "delete from StockChange where id in ('RK2', 'LS1')",
    };
    const QStringList plans[] = {{}, {"enable_hashagg", "enable_indexscan", "enable_indexonlyscan", "enable_bitmapscan"}};
    for (const char *change : changes) {
        SCOPED_TRACE(change);
        if (*change) TradeFixture::exec(QString::fromUtf8(change));
        const auto [first, last] = edges();
        const std::pair<QDate, QDate> periods[] = {{first, last}, {first.addDays(1), last}, {first, last.addDays(-1)},
                                                   {QDate(2000, 1, 1), QDate(2026, 12, 31)}};
        for (const QStringList &off : plans) {
            for (const QString &s : off) TradeFixture::exec(QStringLiteral("set %1 = off").arg(s));
            for (const auto &[from, to] : periods)
                for (const Side side : {Side::Sales, Side::Purchase})
                    for (int kind : {0, 1, 2})
                        EXPECT_EQ(partnerTab(side, from, to, kind, ReportSql::ReadFrom::Best),
                                  partnerTab(side, from, to, kind, ReportSql::ReadFrom::Lines))
                            << from.toString(Qt::ISODate).toStdString() << ".." << to.toString(Qt::ISODate).toStdString()
                            << (side == Side::Sales ? " sales" : " purchases") << " kind " << kind << " plans " << off.join(u',').toStdString();
            for (const QString &s : off) TradeFixture::exec(QStringLiteral("reset %1").arg(s));
        }
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0);
    }
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select count(*) from kv_SalePartyAll where Code = 'S2'")), Currency());
}

TEST_F(SummariesTest, DaySummarySignedColumnsFollowEveryJournalChange)
{
    EXPECT_EQ(PostingFixture::summaryDifferences(), 0);
    TradeFixture::exec(QStringLiteral("update StockChange set dzl = 0.5 where id = 'XT1'"));
    TradeFixture::exec(QStringLiteral("update StockChange set Date_Time = '2024-03-06 08:00:00' where id = 'LS1'"));
    TradeFixture::exec(QStringLiteral("delete from StockChange where id = 'RK2'"));
    EXPECT_EQ(PostingFixture::summaryDifferences(), 0);
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select sv from StockDaySum where Day = '2024-03-05' and P_ID = 'A1' and Zt = 5")),
              Currency::fromString(u"-7.5"));
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select count(*) from StockDaySum where Day = '2024-03-03'")), Currency());
}
}

// The summary's pages walk the goods and read each one's days before and after the
// whole months from the journal. Those reads take the goods index whatever the planner
// believes about the days: here the statistics were taken before the days at the edges
// held any line (both ends of each edge fall in one histogram bucket of a few rows),
// and lines were posted there afterwards. Each page, the footers and the class tab are
// as the lines give them.
TEST_F(SummariesTest, SummaryPagesReadTheEdgeDaysByGoodsWhateverTheDayEstimate)
{
    TradeFixture::exec(QStringLiteral("alter table StockChange set (autovacuum_enabled = false)"));
    TradeFixture::exec(QStringLiteral("alter table StockChange alter column Date_Time set statistics 10000"));
    TradeFixture::exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Unit, P_Specifications, P_Costing)"
                                      " select 'E' || lpad(g::text, 3, '0'), '商品' || g, '个', '02', '加权平均法' from generate_series(1, 100) g"));
    // a line per goods item and day through 2024, none from 05-20 to 06-12; analyzed
    const QString lines = QStringLiteral(
        "insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Unit_SL, Cb, CB_JE, dzl, Date_Time, U_Name, W_Name, DW_ID, DW_Name,"
        " Personnel_Name, T_P_Unit, wx_zt, Chain_ID)"
        " select 'XE' || to_char(d, 'YYYYMMDD') || '-' || g || '-' || k, 4, '', 'E' || lpad(g::text, 3, '0'), 10, 1, 1, 6, 6, 1,"
        " to_char(d, 'YYYY-MM-DD') || ' ' || lpad((8 + k)::text, 2, '0') || ':00:00', 'admin', '主仓库', 'K1', '客户甲', '张三', '个', 0, ''"
        " from generate_series(date '%1', date '%2', interval '1 day') d, generate_series(1, 100) g, generate_series(1, %3) k");
    TradeFixture::exec(lines.arg(QStringLiteral("2024-01-01"), QStringLiteral("2024-05-19")).arg(1));
    TradeFixture::exec(lines.arg(QStringLiteral("2024-06-13"), QStringLiteral("2024-12-31")).arg(1));
    TradeFixture::exec(QStringLiteral("analyze StockChange"));
    TradeFixture::exec(lines.arg(QStringLiteral("2024-05-20"), QStringLiteral("2024-06-12")).arg(8));
    const struct {
        const char *name;
        QDate from, to;
    } cases[] = {{"days before the whole months", QDate(2024, 5, 21), QDate(2024, 7, 31)},
                 {"days after the whole months", QDate(2024, 4, 1), QDate(2024, 6, 10)},
                 {"both", QDate(2024, 5, 22), QDate(2024, 6, 11)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DocQuery::Filter d;
        d.from = c.from;
        d.to = c.to;
        TMyADOQuery page;
        DocQuery::PrepareSummaryPage(page, DocQuery::Side::Sales, d, QVariant(), 500);
        TMyADOQuery plan;
        // with the values in place: a prepared statement cannot be explained
        plan.SQL.Add(QStringLiteral("explain ") + BenchPlans::literal(page));
        plan.OpenQuery();
        QString text;
        for (; !plan.Eof(); plan.Next()) text += plan.Fields(0).AsString() + u'\n';
        EXPECT_FALSE(text.contains(QStringLiteral("stockchange_date"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ix_pk_stockchange_goods"))) << text.toStdString();
        const QStringList fields{"P_ID", "T_P_Unit", "xssl", "xscb", "xsje", "lr"};
        TMyADOQuery whole;
        DocQuery::OpenSummary(whole, DocQuery::Side::Sales, d, ReportSql::ReadFrom::Lines);
        ASSERT_EQ(whole.RecordCount(), 100);
        EXPECT_EQ(TestSupport::readPages([&](TMyADOQuery &q, const QVariant &after,
                                             int n) { DocQuery::OpenSummaryPage(q, DocQuery::Side::Sales, d, after, n); },
                                         500, [&](TMyADOQuery &q) { return rowText(q, fields); }),
                  rowsOf(whole, fields));
        // the footers and the class tab from the kept sums and those days, as the lines give them
        const DocQuery::Totals footer = DocQuery::SummaryTotals(DocQuery::Side::Sales, d);
        EXPECT_EQ(footer.count, 100);
        for (const QString &sum : {QStringLiteral("xssl"), QStringLiteral("xscb"), QStringLiteral("xsje"), QStringLiteral("lr")}) {
            Currency total;
            for (whole.First(); !whole.Eof(); whole.Next()) total += whole.FieldByName(sum).AsCurrency();
            EXPECT_EQ(footer.sums.value(sum), total) << qPrintable(sum);
        }
        const DocQuery::Totals kept = DocQuery::LineTotals(DocQuery::Side::Sales, d),
                               fresh = DocQuery::LineTotals(DocQuery::Side::Sales, d, {}, ReportSql::ReadFrom::Lines);
        EXPECT_EQ(kept.count, fresh.count);
        EXPECT_EQ(kept.sums, fresh.sums);
        EXPECT_EQ(DocQuery::Classes(DocQuery::Side::Sales, d), DocQuery::Classes(DocQuery::Side::Sales, d, {}, ReportSql::ReadFrom::Lines));
    }
}
