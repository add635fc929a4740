// The member reports on the shared data set (20,000,000 movements, 2,000,000 heads,
// 200,000 members, 100,000 goods), every row read as the forms read them:
//  - the business report of the last year, daily and monthly (goal < 2 s each), and
//    the breakdown of one day (goal < 100 ms);
//  - the member consumption detail and summary of the last month (goal < 2 s);
//  - the reminders' opening queries together: repayments due today, every stock
//    alarm, the expiry list and today's birthdays (goal < 1 s).
// The plan of the daily report is printed after the figures.
#include "backoffice/members/engine/businessreport.h"
#include "backoffice/members/engine/memberreports.h"
#include "backoffice/members/engine/reminders.h"
#include "backoffice/stock/engine/expiry.h"
#include "backoffice/stock/engine/stockalarm.h"
#include "bench/benchdataset.h"
#include "core/db/myadoquery.h"
#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
const QString kConn = QStringLiteral("bench-memberreports");
std::string g_plan;

QDate lastDay() { return QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd")); }

long readAll(TMyADOQuery &q)
{
    q.OpenQuery();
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
}
BENCHMARK(BM_MemberConsumptionMonth)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_RemindersOpening(benchmark::State &state)
{
    const QDate today = lastDay();
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        TMyADOQuery a(kConn), b(kConn), c(kConn), d(kConn);
        Reminders::Repayments(a, Reminders::Due::Today, 0, today);
        rows += readAll(a);
        StockAlarm::Prepare(b, StockAlarm::All, QString());
        rows += readAll(b);
        Expiry::Filter e;
        e.today = today;
        e.byBranch = false;
        Expiry::Prepare(c, e);
        rows += readAll(c);
        Reminders::Birthdays(d, today, 0);
        rows += readAll(d);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RemindersOpening)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchDataSet::open(kConn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    {
        TMyADOQuery q(kConn);
        const BusinessReport::Period p = year(false);
        BusinessReport::Rows(q, p);
        QString sql = q.SQL.Text();
        sql.replace(QStringLiteral(":v0"), u'\'' + p.from + u'\'').replace(QStringLiteral(":v1"), u'\'' + p.to + u'\'');
        TMyADOQuery e(kConn);
        e.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + sql);
        e.OpenQuery();
        for (; !e.Eof(); e.Next()) g_plan += e.Fields(0).AsString().toStdString() + '\n';
    }
    std::printf("\nPlan of the daily business report of a year:\n%s", g_plan.c_str());
    DbConnection::close(kConn);
}
