// The member reports on the shared data set (20,000,000 movements, 2,000,000 heads,
// 200,000 members, 100,000 goods), every row read as the forms read them:
//  - the business report of the last year, daily and monthly (goal < 2 s each), and
//    the breakdown of one day (goal < 100 ms);
//  - the member consumption detail and summary of the last month (goal < 2 s);
//  - the reminders' opening queries together as the form runs them: repayments due
//    today, the stock alarms' first screen with the count of all, the expiry list and
//    today's birthdays (goal < 1 s), and each alone; the whole alarm list alone;
//  - one sequential scan of StockChange in the same run, the machine's reference.
// The plans of every measured query are printed after the figures.
#include "backoffice/members/engine/businessreport.h"
#include "backoffice/members/engine/memberreports.h"
#include "backoffice/members/engine/reminders.h"
#include "backoffice/stock/engine/expiry.h"
#include "backoffice/stock/engine/stockalarm.h"
#include "bench/benchdataset.h"
#include "bench/reports/benchplans.h"
#include "core/db/myadoquery.h"
#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <cstdio>
#include <map>

namespace {
const QString kConn = QStringLiteral("bench-memberreports");
std::map<std::string, std::string> g_plans;
double g_scanMs = 0;
constexpr int kFirstScreen = 200; // the grid's page (TKvGridModel::DefaultPageSize)

// The plan of a prepared query with its own bound values written in, as it runs.
void keepPlan(const std::string &name, TMyADOQuery &q)
{
    if (g_plans.count(name)) return;
    g_plans[name] = BenchPlans::explain(kConn, q).toStdString();
}

QDate lastDay() { return QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd")); }

long readAll(TMyADOQuery &q)
{
    if (!q.Active()) q.OpenQuery();
    long rows = 0;
    for (; !q.Eof(); q.Next()) ++rows;
    return rows;
}

BusinessReport::Period year(bool monthly)
{
    const QDate to = lastDay(), from = to.addYears(-1).addDays(1);
    const QString fmt = monthly ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd");
    return {monthly, from.toString(fmt), to.toString(fmt), QString()};
}
} // namespace

static void BM_BusinessReportYear(benchmark::State &state)
{
    long rows = 0;
    for (auto _ : state) {
        TMyADOQuery q(kConn);
        BusinessReport::Rows(q, year(state.range(0) != 0));
        rows = readAll(q);
    }
    state.counters["rows"] = double(rows);
    TMyADOQuery q(kConn);
    BusinessReport::Rows(q, year(state.range(0) != 0));
    keepPlan(state.range(0) != 0 ? "business report, a year monthly" : "business report, a year daily", q);
}
BENCHMARK(BM_BusinessReportYear)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_BusinessReportDayDetail(benchmark::State &state)
{
    const QString day = lastDay().toString(QStringLiteral("yyyy-MM-dd"));
    for (auto _ : state) benchmark::DoNotOptimize(BusinessReport::DetailOf(day, QString(), kConn).yyze);
}
BENCHMARK(BM_BusinessReportDayDetail)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_MemberConsumptionMonth(benchmark::State &state)
{
    const QDate to = lastDay();
    const MemberReports::SalesFilter f{QDate(to.year(), to.month(), 1), to, QString(), QString()};
    long rows = 0;
    for (auto _ : state) {
        TMyADOQuery q(kConn);
        if (state.range(0) == 0) MemberReports::ConsumptionDetail(q, f);
        else MemberReports::ConsumptionSummary(q, f);
        rows = readAll(q);
    }
    state.counters["rows"] = double(rows);
    TMyADOQuery q(kConn);
    if (state.range(0) == 0) MemberReports::ConsumptionDetail(q, f);
    else MemberReports::ConsumptionSummary(q, f);
    keepPlan(state.range(0) == 0 ? "consumption detail, a month" : "consumption summary, a month", q);
}
BENCHMARK(BM_MemberConsumptionMonth)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reminders' opening queries as the form runs them (0 repayments due today, 1 the
// stock alarm page's first screen and the count of every alarm, 2 the expiry list,
// 3 today's birthdays), each read to its last row; 4 is the whole alarm list (the
// stock count's alarm form, the held documents made from it).
const char *const kReminderNames[] = {"reminders: repayments due today", "reminders: stock alarms' first screen",
                                      "reminders: expiry list", "reminders: today's birthdays",
                                      "every stock alarm"};
void prepareReminder(int which, TMyADOQuery &q)
{
    const QDate today = lastDay();
    switch (which) {
    case 0: Reminders::Repayments(q, Reminders::Due::Today, 0, today); break;
    case 1: StockAlarm::OpenPage(q, StockAlarm::All, QString(), QVariant(), kFirstScreen); break;
    case 2: {
        Expiry::Filter e;
        e.today = today;
        e.byBranch = false;
        Expiry::Prepare(q, e);
        break;
    }
    case 3: Reminders::Birthdays(q, today, 0); break;
    default: StockAlarm::Prepare(q, StockAlarm::All, QString()); break;
    }
}

long runReminder(int which)
{
    TMyADOQuery q(kConn);
    prepareReminder(which, q);
    const long rows = readAll(q);
    if (which == 1) StockAlarm::Count(StockAlarm::All, QString(), kConn); // the footer's count
    return rows;
}

static void BM_RemindersOpening(benchmark::State &state)
{
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int which = 0; which < 4; ++which) rows += runReminder(which);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RemindersOpening)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ReminderQuery(benchmark::State &state)
{
    const int which = int(state.range(0));
    long rows = 0;
    for (auto _ : state) rows = runReminder(which);
    state.counters["rows"] = double(rows);
    TMyADOQuery q(kConn);
    prepareReminder(which, q);
    keepPlan(kReminderNames[which], q);
    if (which == 1) {
        TMyADOQuery c(kConn);
        StockAlarm::PrepareCount(c, StockAlarm::All, QString());
        keepPlan("reminders: stock alarms' count", c);
    }
}
BENCHMARK(BM_ReminderQuery)->DenseRange(0, 4)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_SeqScanReference(benchmark::State &state)
{
    for (auto _ : state) g_scanMs = BenchPlans::seqScanStockChangeMs(kConn);
}
BENCHMARK(BM_SeqScanReference)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    std::printf("\nOne sequential scan of StockChange in this run: %.0f ms\n", g_scanMs);
    for (const auto &[name, plan] : g_plans) std::printf("\nPlan of %s:\n%s", name.c_str(), plan.c_str());
    DbConnection::close(kConn);
}
