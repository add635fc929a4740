// The reports' first screens on the shared data set (20,000,000 movements over three
// years): per case the engine calls its form makes for the first screen (the first
// page of rows and the footers over the whole result), timed, with the plans written
// to bench_reports_plans.txt beside the results and the ratio to one sequential scan
// of StockChange timed in the same run. Goal: under 2 s each.
//   - business history, posted documents: a day, a month, a year, 所有, and the
//     sales (document type "销售单") of a year;
//   - business history, red-struck documents, all days, with 10,000 documents copied
//     into Del_pj and Del_StockChange inside a transaction that is rolled back.
//   - purchase and sales summaries, every tab, for a month, a year and 所有, and with
//     a class of 1,000 codes (a year); the price analysis for a month and a year and
//     the trend of its busiest goods; the daily report for a year and the monthly
//     report for 所有; both monthly analyses with and without a partner, and of one
//     warehouse.
// The data set is only read (the copies are rolled back); it is never stopped here.
#include "backoffice/reports/engine/history.h"
#include "backoffice/reports/engine/periodreports.h"
#include "backoffice/reports/engine/summaries.h"
#include "bench/benchdataset.h"
#include "bench/reports/benchplans.h"
#include "core/db/myadoquery.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

namespace {
const QString kConn = QStringLiteral("bench-reports");
std::map<std::string, double> g_ms;   // case -> milliseconds of the first screen (last iteration)
std::map<std::string, long> g_rows;   // case -> rows of the first page
std::map<std::string, QString> g_plans;
double g_seqScanMs = 0;

void exec(const QString &sql)
{
    TMyADOQuery q(kConn);
    q.SQL.Add(sql);
    q.ExecQuery();
}

struct Case {
    const char *name;
    History::Book book;
    int days;     // 0: all (from 2000-01-01)
    int type = 0; // entry of the document-type list
};
const Case kCases[] = {
    {"history_day", History::Book::Posted, 1},
    {"history_month", History::Book::Posted, 30},
    {"history_year", History::Book::Posted, 365},
    {"history_all", History::Book::Posted, 0},
    {"history_year_sales", History::Book::Posted, 365, 3},
    {"history_struck_all_10000", History::Book::Struck, 0},
};

History::Filter filterOf(const Case &c)
{
    const QDate last = QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd"));
    History::Filter f;
    f.to = last;
    f.from = c.days == 0 ? QDate(2000, 1, 1) : last.addDays(1 - c.days);
    f.type = c.type;
    return f;
}

QString explain(TMyADOQuery &prepared) { return BenchPlans::explain(kConn, prepared); }
} // namespace

// 10,000 documents spread over the three years, red-struck inside the transaction
// `state` runs in (rolled back after it, so the shared data set stays as it was).
void strikeTenThousand()
{
    exec(QStringLiteral("insert into Del_pj (id, Date_Time, dw_id, dw_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz, dj_zt, Settlement, U_Name)"
                        " select id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt, Settlement, U_Name"
                        " from PJ_CK where Dj_zt = 1 and abs(hashtext(id)) % 100 = 7 limit 10000"));
    exec(QStringLiteral("insert into Del_StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,"
                        " Personnel_Name, KC_sl, wx_zt, InvoiceNO, dzl) select c.id, c.Zt, c.Ztsm, c.P_ID, c.Dj, c.Sl, c.Cb, c.Date_Time, c.U_Name,"
                        " c.W_Name, c.DW_Name, c.bz, c.Settlement, c.DW_ID, c.Personnel_Name, c.KC_sl, c.wx_zt, c.InvoiceNO, c.dzl"
                        " from StockChange c join Del_pj d on d.id = c.id"));
}

static void BM_FirstScreen(benchmark::State &state)
{
    const Case &c = kCases[state.range(0)];
    const History::Filter f = filterOf(c);
    const bool struck = c.book == History::Book::Struck;
    if (struck) {
        exec(QStringLiteral("begin"));
        strikeTenThousand();
    }
    long rows = 0;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TMyADOQuery q(kConn);
        History::OpenPage(q, c.book, f, QVariant(), 500);
        rows = q.RecordCount();
        const History::Totals totals = History::ReadTotals(c.book, f, kConn);
        benchmark::DoNotOptimize(totals.count);
        ms = double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["rows"] = double(rows);
    g_ms[c.name] = ms;
    g_rows[c.name] = rows;
    TMyADOQuery page(kConn), totals(kConn);
    History::PreparePage(page, c.book, f, QVariant(), 500);
    History::PrepareTotals(totals, c.book, f);
    const QString pagePlan = explain(page);
    const QStringList settings = History::ShortRangeSettings(c.book, f); // as History::ReadTotals runs it
    for (const QString &s : settings) exec(QStringLiteral("set ") + s);
    const QString totalsPlan = explain(totals);
    for (const QString &s : settings) exec(QStringLiteral("reset ") + s.section(u' ', 0, 0));
    g_plans[c.name] = QStringLiteral("-- first page\n") + pagePlan + QStringLiteral("-- footers\n") + totalsPlan;
    if (struck) exec(QStringLiteral("rollback"));
}
BENCHMARK(BM_FirstScreen)->DenseRange(0, int(std::size(kCases)) - 1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {
// The purchase and sales reports' cases: what each first screen reads.
enum class Report { Summary, Price, Trend, Daily, Monthly, MonthAnalysis };
struct TradeCase {
    std::string name;
    Report report;
    Summaries::Side side = Summaries::Side::Purchase;
    int tab = 0;
    int days = 0; // 0: all (from 2000-01-01)
    bool classes = false;
    bool partner = false;
    bool warehouse = false; // the monthly analyses of the busiest warehouse
};

std::vector<TradeCase> tradeCases()
{
    std::vector<TradeCase> out;
    const struct {
        const char *name;
        Summaries::Side side;
        int tabs;
    } sides[] = {{"cghz", Summaries::Side::Purchase, 3}, {"xshz", Summaries::Side::Sales, 4}};
    const char *tabNames[] = {"goods", "class", "partner", "employee"};
    const struct {
        const char *name;
        int days;
    } periods[] = {{"month", 30}, {"year", 365}, {"all", 0}};
    // the day and month figures first, then the summaries from the shortest period
    out.push_back({"xsrb_year", Report::Daily, Summaries::Side::Sales, 0, 365});
    out.push_back({"xsyb_all", Report::Monthly, Summaries::Side::Sales, 0, 0});
    out.push_back({"jhyfx", Report::MonthAnalysis, Summaries::Side::Purchase});
    out.push_back({"jhyfx_partner", Report::MonthAnalysis, Summaries::Side::Purchase, 0, 0, false, true});
    out.push_back({"xsyfx", Report::MonthAnalysis, Summaries::Side::Sales});
    out.push_back({"xsyfx_partner", Report::MonthAnalysis, Summaries::Side::Sales, 0, 0, false, true});
    out.push_back({"jjfx_month", Report::Price, Summaries::Side::Purchase, 0, 30});
    out.push_back({"jjfx_year", Report::Price, Summaries::Side::Purchase, 0, 365});
    out.push_back({"jjfx_year_trend_busiest", Report::Trend, Summaries::Side::Purchase, 0, 365});
    for (const auto &p : periods)
        for (const auto &s : sides)
            for (int t = 0; t < s.tabs; ++t)
                out.push_back({std::string(s.name) + '_' + tabNames[t] + '_' + p.name, Report::Summary, s.side, t, p.days});
    for (const auto &s : sides)
        for (int t = 0; t < s.tabs; ++t)
            out.push_back({std::string(s.name) + '_' + tabNames[t] + "_year_1000classes", Report::Summary, s.side, t, 365, true});
    out.push_back({"jhyfx_warehouse", Report::MonthAnalysis, Summaries::Side::Purchase, 0, 0, false, false, true});
    out.push_back({"xsyfx_warehouse", Report::MonthAnalysis, Summaries::Side::Sales, 0, 0, false, false, true});
    return out;
}
const std::vector<TradeCase> kTradeCases = tradeCases();

QString scalarText(const QString &sql)
{
    TMyADOQuery q(kConn);
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.Eof() ? QString() : q.Fields(0).AsString();
}

QStringList thousandClasses()
{
    TMyADOQuery q(kConn);
    q.SQL.Add(QStringLiteral("select distinct P_Specifications from PartBasic where coalesce(P_Specifications, '') <> ''"
                             " order by 1 limit 1000"));
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}
} // namespace

// The purchase and sales reports' first screens: the engine calls their forms make
// (totals with every row, the grid's footers summing them locally; a page and the
// footers of the price list).
static void BM_TradeReports(benchmark::State &state)
{
    const TradeCase &c = kTradeCases[size_t(state.range(0))];
    const QDate last = QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd"));
    const QDate first = c.days == 0 ? QDate(2000, 1, 1) : last.addDays(1 - c.days);
    Summaries::Filter sf;
    sf.side = c.side;
    sf.from = first;
    sf.to = last;
    if (c.classes) sf.classes = thousandClasses();
    Summaries::PriceFilter pf;
    pf.from = first;
    pf.to = last;
    if (c.report == Report::Trend)
        pf.goods = scalarText(QStringLiteral("select P_ID from StockDaySum where Zt = 2 and Day >= '%1' group by P_ID order by sum(n) desc limit 1")
                                  .arg(first.toString(QStringLiteral("yyyy-MM-dd"))));
    PeriodReports::MonthFilter mf;
    mf.side = c.side;
    mf.year = last.year();
    if (c.partner)
        mf.partner = scalarText((c.side == Summaries::Side::Purchase
                                     ? QStringLiteral("select DW_Name from StockChange where Zt = 2 and Date_Time >= '%1' limit 1")
                                     : QStringLiteral("select DW_Name from StockChange where Zt = 4 and coalesce(DW_Name, '') <> '' and Date_Time >= '%1' limit 1"))
                                    .arg(QString::number(mf.year)));
    if (c.warehouse)
        mf.warehouse = scalarText(QStringLiteral("select W_Name from StockDaySum where Zt in (2, 4) and Day >= '%1' group by W_Name"
                                                 " order by count(*) desc, W_Name limit 1")
                                      .arg(QString::number(mf.year)));
    long rows = 0;
    double ms = 0;
    QString plan;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TMyADOQuery q(kConn);
        switch (c.report) {
        case Report::Summary:
            Summaries::OpenTotals(q, sf, Summaries::Tab(c.tab));
            rows = q.RecordCount();
            break;
        case Report::Price:
        case Report::Trend: {
            Summaries::OpenPriceLines(q, pf, QVariant(), c.report == Report::Trend ? std::numeric_limits<int>::max() : 500);
            rows = q.RecordCount();
            if (c.report == Report::Price) benchmark::DoNotOptimize(Summaries::ReadPriceTotals(pf, kConn).count);
            break;
        }
        case Report::Daily:
        case Report::Monthly: {
            PeriodReports::SalesFilter f;
            f.period = c.report == Report::Daily ? PeriodReports::Period::Day : PeriodReports::Period::Month;
            f.from = first;
            f.to = last;
            rows = PeriodReports::SalesReport(f, kConn).rowCount();
            break;
        }
        case Report::MonthAnalysis:
            // the form's first page of goods and the footers over all of them
            PeriodReports::OpenMonthAnalysisPage(q, mf, QVariant(), 500);
            rows = q.RecordCount();
            benchmark::DoNotOptimize(PeriodReports::MonthAnalysisTotals(mf, kConn).count);
            break;
        }
        ms = double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["rows"] = double(rows);
    g_ms[c.name] = ms;
    g_rows[c.name] = rows;
    TMyADOQuery p(kConn), totals(kConn);
    // the plans of a first page and of the footers over the whole list
    const auto pageAndFooters = [&] {
        return QStringLiteral("-- first page\n") + BenchPlans::explainUncompiled(kConn, p) + QStringLiteral("-- footers\n") +
               BenchPlans::explainUncompiled(kConn, totals);
    };
    if (c.report == Report::Summary) {
        Summaries::PrepareTotals(p, sf, Summaries::Tab(c.tab));
        plan = BenchPlans::explainUncompiled(kConn, p);
    } else if (c.report == Report::Price) {
        Summaries::PreparePriceLines(p, pf, QVariant(), 500);
        Summaries::PreparePriceTotals(totals, pf);
        plan = pageAndFooters();
    } else if (c.report == Report::MonthAnalysis) {
        PeriodReports::PrepareMonthAnalysisPage(p, mf, QVariant(), 500);
        PeriodReports::PrepareMonthAnalysisTotals(totals, mf);
        plan = pageAndFooters();
    }
    if (!plan.isEmpty()) g_plans[c.name] = plan;
}
BENCHMARK(BM_TradeReports)->DenseRange(0, int(kTradeCases.size()) - 1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One sequential scan of the journal, the yardstick of the ratios.
static void BM_SeqScanStockChange(benchmark::State &state)
{
    for (auto _ : state) g_seqScanMs = BenchPlans::seqScanStockChangeMs(kConn);
}
BENCHMARK(BM_SeqScanStockChange)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!BenchDataSet::initialize(&argc, argv)) { // the list of the benchmarks only: no data set
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    BenchDataSet::open(kConn);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-34s %12s %8s %10s\n", "case (first screen)", "ms", "rows", "x seqscan");
    for (const auto &[name, ms] : g_ms)
        std::printf("%-34s %12.1f %8ld %10.3f\n", name.c_str(), ms, g_rows[name], g_seqScanMs > 0 ? ms / g_seqScanMs : 0.0);
    std::printf("%-34s %12.1f\n", "seqscan StockChange", g_seqScanMs);
    QFile out(QStringLiteral("bench_reports_plans.txt"));
    if (!g_plans.empty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream s(&out);
        for (const auto &[name, p] : g_plans) s << "== " << QString::fromStdString(name) << "\n" << p << "\n";
        std::printf("plans: %s\n", qPrintable(QFileInfo(out).absoluteFilePath()));
    }
    DbConnection::close(kConn);
    return 0;
}
