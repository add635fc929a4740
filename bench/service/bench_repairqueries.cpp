// Repair queries and quotations.
//  - On the shared data set (with its 100,000 repair orders and 100,000 quotations):
//    the first screen of each repair-query page and of the quotation list (the first
//    page of rows and the footer totals, through the engine calls the forms make) for
//    the data set's last month and for 所有, "显示所有欠款单据", and the goods lines
//    page also for its last year (goal: each under 2 s), each beside one sequential
//    scan of StockChange; their plans are printed after the figures.
//  - On a private cluster: the save of a 20-line quotation (15 parts, 5 repair items)
//    per second against pgbench's single-client rate (goal: at least 0.5 of it).
#include "backoffice/service/engine/quotation.h"
#include "backoffice/service/engine/repairqueries.h"
#include "bench/benchdataset.h"
#include "bench/reports/benchplans.h"
#include "bench/benchsupport.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "tests/support/postingfixture.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>

namespace {
std::map<std::string, double> g_results;
std::map<std::string, std::string> g_plans;
const QString kData = QStringLiteral("bench-repairqueries-data");

void exec(const QString &conn, const QString &sql)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.ExecQuery();
}

// The plan of the statement a query object holds, its values as bound.
void keepPlan(const std::string &key, TMyADOQuery &q)
{
    // EXPLAIN takes no bound values: they are written into the statement
    TMyADOQuery e(kData);
    e.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + BenchPlans::literal(q));
    e.OpenQuery();
    std::string out;
    for (; !e.Eof(); e.Next()) out += e.Fields(0).AsString().toStdString() + "\n";
    g_plans[key] = out;
}

double seconds(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

double g_scan = 0;

void report(benchmark::State &state, const std::string &key, double s)
{
    state.counters["seconds"] = s;
    state.counters["ratio_to_scan"] = g_scan > 0 ? s / g_scan : 0;
    g_results["first_screen_s_" + key] = s;
    if (g_scan > 0) g_results["first_screen_s_" + key + "_to_scan"] = s / g_scan;
}
} // namespace

// One sequential scan of the journal, the yardstick of the first screens.
static void BM_JournalScan(benchmark::State &state)
{
    BenchDataSet::open(kData);
    for (auto _ : state) {
        TRmoHelper h(kData);
        h.BeginTrans();
        for (const char *s : {"set local enable_indexscan = off", "set local enable_indexonlyscan = off",
                              "set local enable_bitmapscan = off", "set local max_parallel_workers_per_gather = 0"})
            exec(kData, QLatin1String(s));
        g_scan = seconds([] {
            TMyADOQuery q(kData);
            q.SQL.Add(QStringLiteral("select count(*) from StockChange"));
            q.OpenQuery();
        });
        h.RollbackTrans();
    }
    state.counters["seconds"] = g_scan;
    g_results["seq_scan_stockchange_s"] = g_scan;
}
BENCHMARK(BM_JournalScan)->Iterations(1)->Unit(benchmark::kSecond);

// Range 0: last month, 1: 所有, 2: owing (orders) or last year (goods lines).
static void BM_Orders(benchmark::State &state)
{
    const BenchDataSet::Days days = BenchDataSet::days(kData);
    RepairQueries::OrderFilter f;
    f.to = days.last;
    f.from = state.range(0) == 0 ? QDate::fromString(days.last, Qt::ISODate).addDays(-30).toString(Qt::ISODate)
                                 : QStringLiteral("2000-01-01");
    f.owing = state.range(0) == 2;
    const std::string key = std::string("orders_") + (state.range(0) == 0 ? "month" : state.range(0) == 1 ? "all" : "owing");
    double s = 0;
    for (auto _ : state) {
        TMyADOQuery q(kData);
        s = seconds([&] {
            RepairQueries::openOrders(q, f, QVariant(), 200);
            RepairQueries::orderTotals(f, kData);
        });
        keepPlan(key + " page", q);
    }
    report(state, key, s);
}
BENCHMARK(BM_Orders)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_Items(benchmark::State &state)
{
    const BenchDataSet::Days days = BenchDataSet::days(kData);
    RepairQueries::ItemFilter f;
    f.to = days.last;
    f.from = state.range(0) == 0 ? QDate::fromString(days.last, Qt::ISODate).addDays(-30).toString(Qt::ISODate)
                                 : QStringLiteral("2000-01-01");
    const std::string key = std::string("items_") + (state.range(0) == 0 ? "month" : "all");
    double s = 0;
    for (auto _ : state) {
        TMyADOQuery q(kData);
        s = seconds([&] {
            RepairQueries::openItems(q, f, QVariant(), 200);
            RepairQueries::itemTotals(f, kData);
        });
        keepPlan(key + " page", q);
    }
    report(state, key, s);
}
BENCHMARK(BM_Items)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_Parts(benchmark::State &state)
{
    const BenchDataSet::Days days = BenchDataSet::days(kData);
    const QDate last = QDate::fromString(days.last, Qt::ISODate);
    RepairQueries::PartFilter f;
    f.to = days.last;
    f.from = state.range(0) == 0 ? last.addDays(-30).toString(Qt::ISODate)
           : state.range(0) == 2 ? last.addYears(-1).addDays(1).toString(Qt::ISODate)
                                 : QStringLiteral("2000-01-01");
    const std::string key = std::string("parts_") + (state.range(0) == 0 ? "month" : state.range(0) == 1 ? "all" : "year");
    double s = 0;
    for (auto _ : state) {
        TMyADOQuery q(kData);
        s = seconds([&] {
            RepairQueries::openParts(q, f, QVariant(), 200);
            RepairQueries::partTotals(f, kData);
        });
        keepPlan(key + " page", q);
    }
    report(state, key, s);
}
BENCHMARK(BM_Parts)->Arg(0)->Arg(2)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_Staff(benchmark::State &state)
{
    const BenchDataSet::Days days = BenchDataSet::days(kData);
    const QString from = state.range(0) == 0
        ? QDate::fromString(days.last, Qt::ISODate).addDays(-30).toString(Qt::ISODate) : QStringLiteral("2000-01-01");
    const std::string key = std::string("staff_") + (state.range(0) == 0 ? "month" : "all");
    double s = 0;
    for (auto _ : state) {
        TMyADOQuery q(kData);
        s = seconds([&] { RepairQueries::openStaff(q, from, days.last, QString()); });
        keepPlan(key, q);
    }
    report(state, key, s);
}
BENCHMARK(BM_Staff)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_QuotationList(benchmark::State &state)
{
    const BenchDataSet::Days days = BenchDataSet::days(kData);
    Quotation::Filter f;
    f.to = days.last;
    f.from = state.range(0) == 0 ? QDate::fromString(days.last, Qt::ISODate).addDays(-30).toString(Qt::ISODate)
                                 : QStringLiteral("2000-01-01");
    const std::string key = std::string("quotations_") + (state.range(0) == 0 ? "month" : "all");
    double s = 0;
    for (auto _ : state) {
        TMyADOQuery q(kData);
        s = seconds([&] {
            Quotation::openPage(q, f, QVariant(), 200);
            Quotation::totals(f, kData);
        });
        keepPlan(key + " page", q);
    }
    report(state, key, s);
}
BENCHMARK(BM_QuotationList)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_Pgbench(benchmark::State &state) { runPgbench(state, g_results); }
BENCHMARK(BM_Pgbench)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Quotation saves per second: 20 work lines staged in one statement (outside the
// time), then the save's transaction timed.
static void BM_QuotationSave(benchmark::State &state)
{
    auto &c = BenchCluster::instance();
    const QString db = QStringLiteral("bench_quotation");
    c.createDatabase(db, true);
    DbConnection::open(db, c.settings(), db);
    SchemaUpgrade::Upgrade(db);
    PostingFixture::ensureSchema(db);
    PostingFixture::addCustomer(QStringLiteral("C1"), QStringLiteral("客户"), db);
    for (int g = 0; g < 15; ++g)
        PostingFixture::addGoods({QStringLiteral("G%1").arg(g), QStringLiteral("配件%1").arg(g)}, db);
    exec(db, QStringLiteral("insert into RepairBasic (R_ID, R_Name, Man_Haur, R_Expense, R_FetchMoney)"
                            " select 'R' || r, '项目' || r, 1, 40, 5 from generate_series(1, 5) r"));
    TMyADOQuery lines(db);
    lines.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, ze, wx_zt, Replace_ZT, U_Name)"
                                 " select :v0, 'G' || g, 1, 12.5, null, 0, 1, 'admin' from generate_series(0, 14) g"
                                 " union all select :v0, 'R' || r, 2, 40, 80, 1, 1, 'admin' from generate_series(1, 5) r"));
    TMyADOQuery clear(db);
    clear.SQL.Add(QStringLiteral("delete from T_Table where id = :v0"));
    double rate = 0;
    for (auto _ : state) {
        double spent = 0;
        long saves = 0;
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < 5000) {
            Quotation::Head h;
            h.number = Quotation::NextNumber(QDate::currentDate(), QDateTime::currentDateTime(), db);
            h.customerId = QStringLiteral("C1");
            h.customerName = QStringLiteral("客户");
            h.handler = QStringLiteral("张三");
            lines.setParams(h.number);
            lines.ExecQuery();
            QString saved;
            spent += seconds([&] { saved = Quotation::save(h, db); });
            clear.setParams(saved);
            clear.ExecQuery();
            ++saves;
        }
        rate = double(saves) / spent;
    }
    const double ref = g_results["pgbench_1"];
    state.counters["saves_per_s"] = rate;
    state.counters["ratio_to_pgbench"] = ref > 0 ? rate / ref : 0;
    g_results["quotation_save20_1"] = rate;
}
BENCHMARK(BM_QuotationSave)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary("Summary (first_screen_s_*: first page and footers in seconds, *_to_scan: relative to one sequential"
                 " scan of StockChange; quotation_save20_1: saves per second):",
                 g_results);
    for (const auto &[k, p] : g_plans) std::printf("\n-- plan: %s\n%s", k.c_str(), p.c_str());
    return 0;
}
