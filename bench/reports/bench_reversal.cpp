// Taking posted documents out of the books.
//  - Reversals per second on one connection: red strike, un-settling and deleting of a
//    5-line sale (2 first in, first out) and of a 10-line purchase receipt holding 2
//    first-in first-out goods whose layers a purchase return partly took (so closing
//    them moves those takings onto the goods' other open layers), against pgbench's
//    tpcb-like rate on the same private cluster (goal: at least 0.5 of it). Each
//    document is posted untimed just before its reversal.
//  - On the shared data set, inside a transaction rolled back: the red strike's
//    read-only stock check of a purchase receipt (goal: under 5 ms) and the plans of
//    the layer look-ups a reversal makes.
#include "backoffice/reports/engine/reversal.h"
#include "bench/benchdataset.h"
#include "bench/benchsupport.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/posting/documentposting.h"
#include "tests/support/postingfixture.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace PostingFixture;
using Reversal::Mode;

namespace {
std::map<std::string, double> g_results;
std::map<std::string, std::string> g_plans;
const QString kDb = QStringLiteral("bench_reversal");
const QString kData = QStringLiteral("bench-reversal-data");

void exec(const QString &conn, const QString &sql)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.ExecQuery();
}

void prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    auto &c = BenchCluster::instance();
    c.createDatabase(kDb, true);
    DbConnection::open(kDb, c.settings(), kDb);
    SchemaUpgrade::Upgrade(kDb);
    ensureSchema(kDb);
    addSettlement(QStringLiteral("现金"), Currency(1000), kDb);
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"), kDb);
    addCustomer(QStringLiteral("C1"), QStringLiteral("客户"), kDb);
    Posting::Document d;
    d.partnerId = QStringLiteral("S1");
    d.partnerName = QStringLiteral("供应商");
    for (int g = 0; g < 10; ++g) {
        const QString id = QStringLiteral("G%1").arg(g);
        addGoods({id, id, g < 2 ? Fifo : Average}, kDb);
        d.lines << Posting::Line{id, Currency(10000000), Currency(3)};
    }
    Posting::postPurchase(d, kDb);
}

QString post(bool receipt, Posting::Session &s)
{
    Posting::Document d;
    d.date = QDate::currentDate().addDays(-1);
    if (!receipt) {
        d.partnerId = QStringLiteral("C1");
        d.partnerName = QStringLiteral("客户");
        for (int g = 0; g < 5; ++g) d.lines << Posting::Line{QStringLiteral("G%1").arg(g), Currency(2), Currency(5)};
        d.due = 50;
        d.paid = 20;
        return s.postSale(d);
    }
    d.partnerId = QStringLiteral("S1");
    d.partnerName = QStringLiteral("供应商");
    for (int g = 0; g < 10; ++g) d.lines << Posting::Line{QStringLiteral("G%1").arg(g), Currency(10), Currency(4)};
    d.due = 400;
    d.paid = 100;
    const QString rk = s.postPurchase(d);
    // a return out of this receipt takes part of its first-in first-out layers
    Posting::Document r;
    r.date = d.date;
    r.partnerId = d.partnerId;
    r.partnerName = d.partnerName;
    r.sourceId = rk;
    r.lines = {{QStringLiteral("G0"), Currency(4), Currency(4)}, {QStringLiteral("G1"), Currency(3), Currency(4)}};
    r.due = 28;
    s.postPurchaseReturn(r);
    return rk;
}

// Reversals per second of reversal time; `count` gets how many ran.
double rate(Mode mode, bool receipt, double seconds, long &count)
{
    Posting::Session s(kDb);
    QElapsedTimer wall, t;
    wall.start();
    qint64 ns = 0;
    long n = 0;
    while (wall.elapsed() < seconds * 1000) {
        const QString id = post(receipt, s);
        t.start();
        const auto o = Reversal::Run(mode, id, receipt ? 2 : 4, true, QStringLiteral("admin"),
                                     Reversal::LogText(mode, id, Currency(50), QStringLiteral("bench")), QDateTime::currentDateTime(), kDb);
        ns += t.nsecsElapsed();
        ++n;
        if (!o.heldId.isEmpty()) exec(kDb, QStringLiteral("delete from TempSheet where id = '%1'").arg(o.heldId));
    }
    count = n;
    return ns > 0 ? double(n) / (double(ns) / 1e9) : 0;
}

// Server time (ms) of one statement, from EXPLAIN ANALYZE, its plan kept for the end.
double serverMs(const QString &key, const QString &sql)
{
    TMyADOQuery e(kData);
    DMx::OpenSQL(e, QStringLiteral("explain (analyze, buffers) ") + sql);
    QString out;
    double ms = 0;
    for (; !e.Eof(); e.Next()) {
        const QString line = e.Fields(0).AsString();
        out += line + u'\n';
        if (line.startsWith(QLatin1String("Execution Time:"))) ms = line.section(u':', 1).trimmed().section(u' ', 0, 0).toDouble();
    }
    g_plans[key.toStdString()] = out.toStdString();
    return ms;
}

QString scalarText(const QString &conn, const QString &sql)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, sql);
    return q.Eof() ? QString() : q.Fields(0).AsString();
}
} // namespace

static void BM_Pgbench(benchmark::State &state) { runPgbench(state, g_results); }
BENCHMARK(BM_Pgbench)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

static void BM_Reversal(benchmark::State &state)
{
    prepare();
    const Mode mode = Mode(state.range(0));
    const bool receipt = state.range(1) != 0;
    double r = 0;
    long n = 0;
    BenchCluster::instance().resetStatementStats(kDb);
    for (auto _ : state) r = rate(mode, receipt, 4.0, n);
    static const char *modes[] = {"", "strike", "unsettle", "delete"};
    const std::string key = std::string(modes[int(mode)]) + (receipt ? "_receipt10_1" : "_sale5_1");
    // with KORVEX_BENCH_STATEMENTS=1: the server's time by statement per document, its
    // untimed posting included
    if (BenchCluster::statementStatsWanted())
        std::printf("-- server time by statement, %s:\n%s\n", key.c_str(),
                    BenchCluster::instance().statementStats(kDb, double(n), 15).c_str());
    const double ref = g_results["pgbench_1"];
    state.counters["per_s"] = r;
    state.counters["ratio_to_pgbench"] = ref > 0 ? r / ref : 0;
    g_results[key] = r;
}
BENCHMARK(BM_Reversal)
    ->Args({1, 0})->Args({2, 0})->Args({3, 0})->Args({1, 1})->Args({2, 1})->Args({3, 1})
    ->Iterations(1)->Unit(benchmark::kSecond);

// The stock check and the layer look-ups on the shared data set.
static void BM_DataSet(benchmark::State &state)
{
    BenchDataSet::open(kData);
    const QString rk = scalarText(kData, QStringLiteral("select id from PJ_RK where Dj_zt = 1 order by Date_Time desc limit 1"));
    const QString layer = scalarText(kData, QStringLiteral("select Auto_ID::text || ',' || P_ID || ',' || W_Name from StockChange"
                                                           " where id = '%1' and Zt = 2 limit 1").arg(rk));
    const QString xs = scalarText(kData, QStringLiteral("select id from PJ_CK where Dj_zt = 1 order by Date_Time desc limit 1"));
    double check = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const int n = 50;
        for (int i = 0; i < n; ++i) Reversal::ShortageList(rk, 2, kData);
        check = double(t.nsecsElapsed()) / 1e6 / n;
    }
    serverMs(QStringLiteral("stock check of a receipt"),
             QStringLiteral("select * from kv_ReverseShortage('%1', array[2, 3])").arg(rk));
    serverMs(QStringLiteral("takings of a sale"),
             QStringLiteral("select Layer_ID, sum(SL) from StockLayerUse where id = '%1' group by Layer_ID").arg(xs));
    const QStringList l = layer.split(u',');
    if (l.size() == 3) {
        serverMs(QStringLiteral("other open layers of a goods item"),
                 QStringLiteral("select Auto_ID, t_sl from StockChange where P_ID = '%1' and W_Name = '%2' and id <> '%3' and t_sl > 0"
                                " and (Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0)) order by Auto_ID")
                     .arg(l[1], l[2], rk));
        serverMs(QStringLiteral("takings recorded against a layer"),
                 QStringLiteral("select Auto_ID, id, SL from StockLayerUse where Layer_ID = %1 and coalesce(Restored, 0) = 0 order by Auto_ID")
                     .arg(l[0]));
    }
    state.counters["stock_check_ms"] = check;
    g_results["stock_check_ms"] = check;
}
BENCHMARK(BM_DataSet)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary("Summary (reversals per second on one connection; stock_check_ms: the red strike's check on the data set):",
                 g_results);
    for (const auto &[k, p] : g_plans) std::printf("\n-- plan: %s\n%s", k.c_str(), p.c_str());
    return 0;
}
