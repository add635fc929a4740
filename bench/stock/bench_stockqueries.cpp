// The transfer query and the loss/overflow query on the shared data set (20,000,000
// movements over three years): the last month and all days (所有, from 2000-01-01),
// every row read as the form reads it. Goal: under 2 s each. The plans are printed
// after the figures.
#include "backoffice/stock/engine/stockqueries.h"
#include "bench/benchdataset.h"
#include "core/db/myadoquery.h"
#include <QCoreApplication>
#include <QDate>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {
const QString kConn = QStringLiteral("bench-stockqueries");
std::map<std::string, std::string> g_plans;

StockQueries::Filter filter(bool all)
{
    const BenchDataSet::Days d = BenchDataSet::days(kConn);
    StockQueries::Filter f;
    f.to = QDate::fromString(d.last, QStringLiteral("yyyy-MM-dd"));
    f.from = all ? QDate(2000, 1, 1) : QDate(f.to.year(), f.to.month(), 1);
    return f;
}

void prepare(TMyADOQuery &q, int which, bool all)
{
    if (which == 0) StockQueries::Transfers(q, filter(all));
    else StockQueries::LossesAndOverflows(q, filter(all));
}

std::string plan(int which, bool all)
{
    TMyADOQuery q(kConn);
    prepare(q, which, all);
    // a plan is not prepared: the values (dates of this program, the empty branch) go in as literals
    const StockQueries::Filter f = filter(all);
    QString sql = q.SQL.Text();
    sql.replace(QStringLiteral(":v0"), u'\'' + f.from.toString(QStringLiteral("yyyy-MM-dd")) + u'\'')
        .replace(QStringLiteral(":v1"), u'\'' + f.to.toString(QStringLiteral("yyyy-MM-dd")) + u'\'')
        .replace(QStringLiteral(":v2"), QStringLiteral("''"));
    TMyADOQuery e(kConn);
    e.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + sql);
    e.OpenQuery();
    QString out;
    for (; !e.Eof(); e.Next()) out += e.Fields(0).AsString() + u'\n';
    return out.toStdString();
}
} // namespace

static void BM_StockQuery(benchmark::State &state)
{
    const int which = int(state.range(0));
    const bool all = state.range(1) != 0;
    long rows = 0;
    for (auto _ : state) {
        TMyADOQuery q(kConn);
        prepare(q, which, all);
        q.OpenQuery();
        rows = 0;
        for (; !q.Eof(); q.Next()) ++rows;
    }
    state.counters["rows"] = double(rows);
    const std::string name = std::string(which == 0 ? "transfers" : "losses_overflows") + (all ? "_all" : "_month");
    g_plans[name] = plan(which, all);
}
BENCHMARK(BM_StockQuery)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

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
