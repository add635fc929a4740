// The stock reports' first screens on the shared data set (100,000 goods, 10
// warehouses, 20,000,000 movements over three years), each through the engine calls
// its form makes: the first page of rows (500) and the footers over the whole result.
//   库存分布情况 tab 1 (the operator's ten warehouses; one warehouse);
//   库存分布情况 tab 2 (所有仓库 and one warehouse, with and without a text);
//   进销存变动情况 (a day, a month, a year and 所有; all warehouses and one);
//   滞销商品查询 (所有仓库, one warehouse, a text).
// Goal: under 2 s each. One sequential scan of StockChange in the same run gives the
// ratio; the plans go to bench_stockreports_plans.txt. The summary procedure as this
// build defines it is installed inside a transaction rolled back at the end, so the
// shared data set keeps what it had.
#include "backoffice/reports/engine/stockreports.h"
#include "bench/benchdataset.h"
#include "bench/reports/benchplans.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>

namespace {
// The engine reads on the program's main connection, so the bench opens that one.
const QString kConn = DbConnection::mainConnectionName();
const QString kText = QStringLiteral("G0012"); // 100 goods codes
constexpr int kPage = 500;

struct Case {
    std::string name;
    // opens the first page on q (kept for its plan) and reads the footers
    std::function<void(TMyADOQuery &q)> firstScreen;
};
std::vector<Case> g_cases;
std::map<std::string, double> g_ms;
std::map<std::string, long> g_rows;
std::map<std::string, QString> g_plans;
double g_seqScanMs = 0;

QStringList warehouses()
{
    QStringList out;
    for (const StockViews::Warehouse &w : StockReports::AllWarehouses()) out << w.name;
    return out;
}
} // namespace

static void BM_FirstScreen(benchmark::State &state)
{
    const Case &c = g_cases.at(size_t(state.range(0)));
    long rows = 0;
    double ms = 0;
    QString sql;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TMyADOQuery q(kConn);
        c.firstScreen(q);
        rows = 0;
        for (; !q.Eof(); q.Next()) ++rows;
        ms = double(t.nsecsElapsed()) / 1e6;
        sql = BenchPlans::literal(q);
    }
    state.SetLabel(c.name);
    state.counters["rows"] = double(rows);
    g_ms[c.name] = ms;
    g_rows[c.name] = rows;
    g_plans[c.name] = QStringLiteral("-- first page\n") + BenchPlans::explain(kConn, sql);
}

static void BM_SeqScanStockChange(benchmark::State &state)
{
    for (auto _ : state) g_seqScanMs = BenchPlans::seqScanStockChange(kConn);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // (a run that only lists the benchmarks registers the same names on no data)
    const bool run = BenchDataSet::initialize(&argc, argv);
    if (run) BenchDataSet::open(kConn);
    const QDate last = run ? QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd")) : QDate::currentDate();
    TRmoHelper tx(kConn);
    if (run) {
        tx.BeginTrans();
        for (const QString &name : {QStringLiteral("kv_GoodsText"), QStringLiteral("p_S_Stock3")}) {
            QFile f(QStringLiteral(":/sql/objects/%1.sql").arg(name));
            if (f.open(QIODevice::ReadOnly)) tx.RunScript(QString::fromUtf8(f.readAll()));
        }
    }
    const QStringList wares = run ? warehouses() : QStringList();
    const QString one = wares.value(1);
    const QList<StockViews::Warehouse> all = run ? StockReports::AllWarehouses() : QList<StockViews::Warehouse>();
    const QList<StockViews::Warehouse> oneWare = all.mid(1, 1);

    // 库存分布情况, tab 1: one grouped statement over the stock
    g_cases.push_back({"distribution_sums_all", [wares](TMyADOQuery &q) { StockViews::WarehouseSummary(q, wares); }});
    g_cases.push_back({"distribution_sums_one", [one](TMyADOQuery &q) { StockViews::WarehouseSummary(q, {one}); }});
    // tab 2: a page and the footers
    for (const auto &[label, shown] : {std::pair{"all", all}, std::pair{"one", oneWare}})
        for (const QString &text : {QString(), kText})
            g_cases.push_back({std::string("distribution_list_") + label + (text.isEmpty() ? "" : "_text"),
                               [shown, text](TMyADOQuery &q) {
                                   StockViews::Distribution(q, shown, text, {}, kPage);
                                   benchmark::DoNotOptimize(StockViews::DistributionTotals(shown, text).count);
                               }});
    // 进销存变动情况
    const std::pair<const char *, QDate> periods[] = {
        {"day", last}, {"month", last.addDays(-29)}, {"year", last.addDays(-364)}, {"all", QDate(2000, 1, 1)}};
    for (const auto &[label, from] : periods)
        for (const QString &w : {QString(), one}) {
            StockReports::MovementFilter f;
            f.warehouse = w;
            f.from = from;
            f.to = last;
            f.today = last;
            g_cases.push_back({std::string("movements_") + label + (w.isEmpty() ? "_all" : "_one"), [f](TMyADOQuery &q) {
                                   StockReports::MovementPage(q, f, {}, kPage);
                                   benchmark::DoNotOptimize(StockReports::MovementTotals(f).count);
                               }});
        }
    // 滞销商品查询
    const std::pair<const char *, StockReports::SlowFilter> slow[] = {
        {"all", {}}, {"one", {one, {}}}, {"text", {{}, kText}}};
    for (const auto &[label, f] : slow)
        g_cases.push_back({std::string("slow_moving_") + label, [f](TMyADOQuery &q) {
                               StockReports::SlowMovingPage(q, f, {}, kPage);
                               benchmark::DoNotOptimize(StockReports::SlowMovingTotals(f).count);
                           }});

    for (size_t i = 0; i < g_cases.size(); ++i)
        benchmark::RegisterBenchmark(g_cases[i].name.c_str(), BM_FirstScreen)->Arg(long(i))->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("seqscan_stockchange", BM_SeqScanStockChange)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!run) return 0;

    std::printf("\n%-32s %10s %8s %10s\n", "case (first screen)", "ms", "rows", "x seqscan");
    for (const auto &[name, ms] : g_ms)
        std::printf("%-32s %10.1f %8ld %10.3f\n", name.c_str(), ms, g_rows[name], g_seqScanMs > 0 ? ms / g_seqScanMs : 0.0);
    std::printf("%-32s %10.1f\n", "seqscan StockChange", g_seqScanMs);
    QFile out(QStringLiteral("bench_stockreports_plans.txt"));
    if (!g_plans.empty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream s(&out);
        for (const auto &[name, p] : g_plans) s << "== " << QString::fromStdString(name) << "\n" << p << "\n";
        std::printf("plans: %s\n", qPrintable(QFileInfo(out).absoluteFilePath()));
    }
    tx.RollbackTrans();
    DbConnection::close(kConn);
    return 0;
}
