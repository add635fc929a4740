// The sale screen on an account set of 300,000 goods: a scan up to the re-read of a
// 20-line sale (goal: under 2 ms, exact codes and search by part of the text), and
// a 5-line sale through SaveSale and through what the sale screen does from "=" to
// the next sale, compared in the same run with pgbench's tpcb-like transactions per
// second with one client (goal: at least 0.5).
#include "bench/benchsupport.h"
#include "core/db/dbconnection.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/posting/documentposting.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/possale.h"
#include "tests/support/postingfixture.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {
std::map<std::string, double> g_results;
std::string g_statements; // with KORVEX_BENCH_STATEMENTS=1: the server's statements per sale of BM_SaveSale
constexpr int kGoods = 300000;

void exec(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}

Pos::Sale &sale()
{
    static Pos::Sale *s = [] {
        auto &c = BenchCluster::instance();
        const QString db = QStringLiteral("pos_sale");
        c.createDatabase(db, true);
        DbConnection::open(DbConnection::mainConnectionName(), c.settings(), db);
        RmoHelper().bind(DbConnection::mainConnectionName());
        SchemaUpgrade::Upgrade();
        PostingFixture::ensureSchema();
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());
        exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Tm, P_RetailPrice, P_Member_Price,"
                            " P_Costing, Kc_SP, P_StopUse, P_Specifications)"
                            " select 'G' || lpad(i::text, 6, '0'), '商品' || i, 'SP' || i, '个', '69' || lpad(i::text, 11, '0'),"
                            " 10, 9, '加权平均法', 0, 0, '00000001' from generate_series(1, %1) i")
                 .arg(kGoods));
        exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) select '主仓库', P_ID, 100000000, 4 from PartBasic"));
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', '主仓库')"));
        exec(QStringLiteral("update Sys_Setup set Fkc = 0, SelectMH = 0, POSws = 2, POSws_zt = 0"));
        exec(QStringLiteral("analyze"));
        auto *s = new Pos::Sale;
        s->settings = Pos::SaleSettings::Load();
        s->operatorName = QStringLiteral("admin");
        s->operatorCode = QStringLiteral("01");
        s->warehouse = QStringLiteral("主仓库");
        s->NextSheet();
        return s;
    }();
    return *s;
}

QString barcode(int i) { return QStringLiteral("69%1").arg(i % kGoods + 1, 11, 10, QLatin1Char('0')); }

void scan(benchmark::State &state, bool contains)
{
    Pos::Sale &s = sale();
    s.settings.selectMH = contains;
    s.DeleteAll();
    int i = 7919;
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        if (n % 20 == 0) {
            state.PauseTiming();
            s.DeleteAll();
            state.ResumeTiming();
        }
        QElapsedTimer t;
        t.start();
        const Pos::Sale::Entry e = s.Enter(barcode(i));
        const auto lines = s.lines();
        total += t.nsecsElapsed() / 1e6;
        ++n;
        i += 104729;
        if (e.kind != Pos::Sale::Entry::Added) state.SkipWithError("scan did not add a line");
        benchmark::DoNotOptimize(lines);
    }
    s.DeleteAll();
    state.counters["ms_per_scan"] = n ? total / n : 0;
    g_results[contains ? "scan_ms_selectmh_on" : "scan_ms_selectmh_off"] = n ? total / n : 0;
}

// The parts of a scan on their own: the search, the price, the line written, the
// 20-line sale read back.
void BM_ScanParts(benchmark::State &state)
{
    Pos::Sale &s = sale();
    s.settings.selectMH = state.range(0) != 0;
    s.DeleteAll();
    for (int l = 0; l < 20; ++l) s.Enter(barcode(l * 1009));
    double search = 0, price = 0, lines = 0;
    int i = 17, n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto hits = s.SearchGoods(barcode(i += 104729));
        search += t.nsecsElapsed() / 1e6;
        t.restart();
        if (!hits.isEmpty()) benchmark::DoNotOptimize(s.GetPrice(hits[0].id, hits[0].member, hits[0].retail));
        price += t.nsecsElapsed() / 1e6;
        t.restart();
        benchmark::DoNotOptimize(s.lines());
        lines += t.nsecsElapsed() / 1e6;
        ++n;
    }
    s.DeleteAll();
    state.counters["search_ms"] = search / n;
    state.counters["price_ms"] = price / n;
    state.counters["lines20_ms"] = lines / n;
}
BENCHMARK(BM_ScanParts)->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond);

// Searching by part of a name (SelectMH), for the figure beside the scans.
void BM_SearchByName(benchmark::State &state)
{
    Pos::Sale &s = sale();
    s.settings.selectMH = true;
    int i = 3;
    for (auto _ : state) benchmark::DoNotOptimize(s.SearchGoods(QStringLiteral("商品%1").arg((i += 7919) % kGoods + 1)));
}
BENCHMARK(BM_SearchByName)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_ScanExact(benchmark::State &state) { scan(state, false); }
BENCHMARK(BM_ScanExact)->Iterations(400)->Unit(benchmark::kMillisecond);
void BM_ScanContains(benchmark::State &state) { scan(state, true); }
BENCHMARK(BM_ScanContains)->Iterations(400)->Unit(benchmark::kMillisecond);

void BM_Pgbench(benchmark::State &state)
{
    double tps = 0;
    for (auto _ : state) tps = BenchCluster::instance().pgbenchTps(1, 5);
    state.counters["tps"] = tps;
    g_results["pgbench_1"] = tps;
}
BENCHMARK(BM_Pgbench)->Iterations(1)->Unit(benchmark::kSecond);

// Rounds of 40 sales, each round after a round of pgbench on the same cluster (so a
// busy spell of the machine falls on both): SaveSale alone, what the sale screen does
// from "=" to the next sale, the checkout dialog aside (the lines read for the key, the
// checks, the save, the next sheet and its list), and as the same round's yardstick the
// engine's one call for a counter sale of 5 lines of its own (Posting::Session, the
// number drawn in the call), alternately before and after the screen's sales.
void BM_SaveSale(benchmark::State &state)
{
    Pos::Sale &s = sale();
    s.settings.selectMH = false;
    int i = 1, round = 0;
    PairedRates paired;
    Posting::Session engine(DbConnection::mainConnectionName());
    const auto engineSales = [&](int sales) {
        qint64 ns = 0;
        for (int n = 0; n < sales; ++n) {
            Posting::Document d;
            d.operatorName = QStringLiteral("收银02");
            d.operatorCode = QStringLiteral("02");
            d.warehouse = s.warehouse;
            for (int l = 0; l < 5; ++l)
                d.lines << Posting::Line{QStringLiteral("G%1").arg((i += 7) % kGoods + 1, 6, 10, QLatin1Char('0')), Currency(1),
                                         Currency(10)};
            d.due = 50;
            d.paid = 50;
            QElapsedTimer t;
            t.start();
            engine.postCounterSale(d);
            ns += t.nsecsElapsed();
        }
        return sales / (ns / 1e9);
    };
    BenchCluster::instance().resetStatementStats(QStringLiteral("pos_sale"));
    for (auto _ : state) {
        paired = pgbenchAlternating(8, 2, [&] {
            qint64 saving = 0, screen = 0;
            const int sales = 40;
            const bool engineFirst = round++ % 2 == 1;
            const double engineRate = engineFirst ? engineSales(sales) : 0;
            for (int n = 0; n < sales; ++n) {
                for (int l = 0; l < 5; ++l) s.Enter(barcode(i += 7));
                QElapsedTimer all;
                all.start();
                const QList<Pos::SaleLine> lines = s.lines(); // the key's
                const Currency total = Pos::Sale::totals(lines).amount;
                s.CheckSave(lines);
                const qint64 before = all.nsecsElapsed();
                s.SaveSale(Pos::Payment::FromCheckout(total, total, {}, total, {}, {}, {}, {}, false), lines);
                const qint64 saved = all.nsecsElapsed();
                benchmark::DoNotOptimize(s.NextSheet());
                screen += all.nsecsElapsed();
                saving += saved - before;
            }
            return std::vector<double>{sales / (saving / 1e9), sales / (screen / 1e9),
                                       engineFirst ? engineRate : engineSales(sales)};
        });
    }
    state.counters["pgbench_tps"] = paired.pgbenchTps;
    state.counters["sales_per_s"] = paired.rates[0];
    state.counters["screen_sales_per_s"] = paired.rates[1];
    state.counters["engine_sales_per_s"] = paired.rates[2];
    state.counters["ratio_to_pgbench"] = paired.ratios[0];
    state.counters["screen_ratio_to_pgbench"] = paired.ratios[1];
    state.counters["engine_ratio_to_pgbench"] = paired.ratios[2];
    if (BenchCluster::statementStatsWanted())
        g_statements = BenchCluster::instance().statementStats(QStringLiteral("pos_sale"), 8 * 40);
    g_results["save_sale_ratio_paired"] = paired.ratios[0];
    g_results["screen_save_ratio_paired"] = paired.ratios[1];
    g_results["engine_sale_ratio_paired"] = paired.ratios[2];
}
BENCHMARK(BM_SaveSale)->Iterations(1)->Unit(benchmark::kSecond);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("KORVEX_HOME", home.path().toLocal8Bit());
    Pos::TDM dm;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary("counter sale", g_results);
    if (!g_statements.empty()) std::printf("\n-- statements per sale of the screen's save (BM_SaveSale)\n%s", g_statements.c_str());
    return 0;
}
