// Stock counts, alarms and expiry on the shared data set (20,000,000 movements, the
// count sheets of addition 30): the expiry list (30 days ahead, and expired), the
// alarm list, the count history of the last month and of all days, the open-sheet
// list, pre-filling a sheet of about 10,000 lines and posting it. Pre-filling and
// posting run inside a transaction that is rolled back. Goal: under 2 s each, the
// posting in one round trip. The plans of the queries are printed after the figures.
#include "backoffice/stock/engine/expiry.h"
#include "backoffice/stock/engine/stockalarm.h"
#include "backoffice/stock/engine/stockcount.h"
#include "bench/benchdataset.h"
#include "bench/reports/benchplans.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {
const QString kConn = QStringLiteral("bench-stockcount");
std::map<std::string, std::string> g_plans;

QDate lastDay() { return QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd")); }

// Runs `prepare` on a fresh query, reads every row; returns the rows.
long readAll(const std::function<void(TMyADOQuery &)> &prepare)
{
    TMyADOQuery q(kConn);
    prepare(q);
    if (!q.Active()) q.OpenQuery();
    long rows = 0;
    for (; !q.Eof(); q.Next()) ++rows;
    return rows;
}

std::string plan(const std::function<void(TMyADOQuery &)> &prepare)
{
    TMyADOQuery q(kConn);
    prepare(q);
    q.CloseQuery();
    try {
        return BenchPlans::explain(kConn, q).toStdString();
    } catch (...) {
        return "(no plan)\n";
    }
}

std::function<void(TMyADOQuery &)> query(int which)
{
    switch (which) {
    case 0: return [](TMyADOQuery &q) {
        Expiry::Filter f;
        f.today = lastDay();
        f.days = 30;
        Expiry::Prepare(q, f);
    };
    case 1: return [](TMyADOQuery &q) {
        Expiry::Filter f;
        f.today = lastDay();
        f.expired = true;
        Expiry::Prepare(q, f);
    };
    case 2: return [](TMyADOQuery &q) { StockAlarm::Prepare(q, StockAlarm::All, QString()); };
    case 3: return [](TMyADOQuery &q) {
        StockCount::ListFilter f;
        f.to = lastDay();
        f.from = f.to.addMonths(-1);
        StockCount::History(q, f);
    };
    case 4: return [](TMyADOQuery &q) {
        StockCount::ListFilter f;
        f.from = QDate(2000, 1, 1);
        f.to = lastDay();
        StockCount::History(q, f);
    };
    default: return [](TMyADOQuery &q) { StockCount::OpenSheets(q, StockCount::ListFilter{}); };
    }
}
const char *kNames[] = {"expiry_30_days", "expiry_expired", "alarm_list", "count_history_month", "count_history_all",
                        "open_sheets"};

StockCount::Sheet benchSheet()
{
    StockCount::Sheet s;
    s.warehouse = QStringLiteral("主仓库");
    s.date = lastDay().toString(QStringLiteral("yyyy-MM-dd"));
    s.number = QStringLiteral("PD-bench");
    s.scope = StockCount::AllTypesText;
    s.handler = QStringLiteral("员工01");
    s.operatorName = QStringLiteral("admin");
    s.chainId = QStringLiteral("");
    return s;
}
StockCount::Filter benchFilter()
{
    StockCount::Filter f;
    f.text = QStringLiteral("商品1"); // about a ninth of the goods
    return f;
}
} // namespace

static void BM_List(benchmark::State &state)
{
    const int which = int(state.range(0));
    long rows = 0;
    for (auto _ : state) rows = readAll(query(which));
    state.counters["rows"] = double(rows);
    state.SetLabel(kNames[which]);
    g_plans[kNames[which]] = plan(query(which));
}
BENCHMARK(BM_List)->DenseRange(0, 5)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PreFill(benchmark::State &state)
{
    int lines = 0;
    for (auto _ : state) {
        TRmoHelper h(kConn);
        h.BeginTrans();
        lines = StockCount::PreFillIn(benchSheet(), benchFilter(), kConn);
        state.PauseTiming();
        h.RollbackTrans();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_PreFill)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Post(benchmark::State &state)
{
    StockCount::Posted p;
    for (auto _ : state) {
        state.PauseTiming();
        TRmoHelper h(kConn);
        h.BeginTrans();
        const int lines = StockCount::PreFillIn(benchSheet(), benchFilter(), kConn);
        state.counters["lines"] = lines;
        // one line in seven counted one more, one in eleven one less
        DMx::ExeSQL(QStringLiteral("update StockPD set PD_SL = PD_SL + case when id % 7 = 0 then 1 when id % 11 = 0 then -1"
                                   " else 0 end where pd_id = 'PD-bench'"),
                    {}, kConn);
        state.ResumeTiming();
        p = StockCount::PostIn(benchSheet(), QDateTime::currentDateTime(), kConn);
        state.PauseTiming();
        h.RollbackTrans();
        state.ResumeTiming();
    }
    state.counters["losses"] = p.losses;
    state.counters["gains"] = p.gains;
}
BENCHMARK(BM_Post)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    for (const auto &[name, p] : g_plans) std::printf("\nPlan of %s:\n%s", name.c_str(), p.c_str());
    DbConnection::close(kConn);
    BenchDataSet::stop();
    return 0;
}
