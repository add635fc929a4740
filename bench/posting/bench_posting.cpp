// Documents per second through the posting procedures, compared in the same run with
// pgbench's tpcb-like transactions per second on the same private cluster:
//  - a purchase receipt of 10 lines and a counter sale of 5 lines, 1 and 8 connections;
//    the counter sale at 8 connections also into each counter's own cash account
//    (goal: at least 0.5 of pgbench with 8 clients);
//  - with each rate of documents, the scans of the work table T_Table per document;
//  - the counter sale and the back-office sale on a small shop's account set (80 goods,
//    no history), 1 connection;
//  - first-in first-out consumption behind 10 open layers, fresh and with 100,000
//    consumed layers before them;
//  - the same counter sale through the one-call posting p_SaveDJ, inside BEGIN ... COMMIT
//    and as one autocommit statement that writes the work lines itself, alternated;
//  - with KORVEX_BENCH_STATEMENTS=1, the server's time, calls and plans made by statement
//    per document, and the statements planned again on most calls;
//  - the counter sale on an account with 1,000 and 1,000,000 document heads (with
//    KORVEX_BENCH_NO_REPORT_INDEXES set: without the reports' journal indexes);
//  - the back office's sale, sales return and exchange of 5 lines each, 1 and 8
//    connections, the return and the exchange also as a rate relative to the sale's
//    in the same run (goal: at least 0.8);
//  - a warehouse transfer, a loss and an overflow of 10 lines each, 1 and 8
//    connections, as a rate of documents relative to the back-office sale's and as a
//    rate of lines relative to the sale's lines (*_lines_to_sale: the cost of a line
//    against a sale line's; goal: at least 0.8);
//  - the counter sale with the upkeep of the kept period totals, of the per-goods
//    stock totals and of the sums over all history per goods item and warehouse,
//    each relative to the same sale without it, rounds alternating in the same
//    minutes (goal: at least 0.95); the same with and without the profit statement's
//    partial indexes; the purchase receipt with and without the goods-month upkeep;
//    and the same alternation with nothing switched (sale5_unchanged_ratio_N: the
//    spread those ratios have by chance in the run);
//  - the WAL of one one-call sale at 1 connection (records, full-page images, bytes),
//    steady and right after a checkpoint, with the server's own log settings and with
//    those the program gives a new cluster.
#include "bench/benchsupport.h"
#include "bench/reports/reportindexes.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockcosting.h"
#include "core/posting/stockposting.h"
#include "core/platform/dataserver.h"
#include "tests/support/postingfixture.h"
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QTime>
#include <QPair>
#include <QThread>
#include <array>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>

using namespace PostingFixture;
using namespace Posting;

namespace {
std::map<std::string, double> g_results;
std::map<std::string, std::string> g_serverStats; // per-statement server times (KORVEX_BENCH_STATEMENTS=1)
long g_lastCount = 0;                             // documents posted by the last concurrentRate
double g_lastCpuMsPerDoc = 0;                     // and the server's CPU time per document in it (0: not read)

// The CPU time (ns) the server process `pid` has run so far, from /proc/<pid>/schedstat
// (the benchmark's cluster runs on this machine), or -1 when it cannot be read.
double serverCpuNs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly)) return -1;
    bool ok = false;
    const double ns = QString::fromLatin1(f.readAll()).section(u' ', 0, 0).toDouble(&ok);
    return ok ? ns : -1;
}

void exec(const QString &conn, const QString &sql)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.ExecQuery();
}

// An upgraded account set with goods for `sellers` counters and plenty of stock, and
// other documents' work lines held, as a shop's stand (leaveShopWorkLines); with
// `shop` false only those goods (10 a counter) and no history, its statistics taken,
// as a small shop's account set stands.
void prepare(const QString &db, int sellers, bool shop = true)
{
    auto &c = BenchCluster::instance();
    c.createDatabase(db, true);
    DbConnection::open(db, c.settings(), db);
    SchemaUpgrade::Upgrade(db);
    ensureSchema(db);
    addSettlement(QStringLiteral("现金"), Currency(1000), db);
    for (int s = 1; s < sellers; ++s) addSettlement(QStringLiteral("现金%1").arg(s), Currency(1000), db);
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"), db);
    addCustomer(QStringLiteral("C1"), QStringLiteral("客户"), db);
    for (int s = 0; s < sellers; ++s)
        for (int g = 0; g < 10; ++g) {
            const QString id = QStringLiteral("G%1_%2").arg(s).arg(g);
            addGoods({id, id, g < 2 ? Fifo : Average}, db);
        }
    for (int s = 0; s < sellers; ++s) {
        Document d;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商");
        for (int g = 0; g < 10; ++g) d.lines << Line{QStringLiteral("G%1_%2").arg(s).arg(g), Currency(10000000), Currency(3)};
        postPurchase(d, db);
    }
    if (shop) leaveShopWorkLines(db);
    else exec(db, QStringLiteral("analyze"));
}

// The scans of the work table T_Table so far (sequential and by index), with what the
// closed connections of a run counted (a backend reports its figures at most once a
// second and when it ends, so the figure is read again until it settles).
double workLineScans(const QString &db)
{
    TMyADOQuery q(db);
    q.SQL.Add(QStringLiteral("select pg_stat_clear_snapshot(), coalesce(seq_scan, 0) + coalesce(idx_scan, 0)"
                             " from pg_stat_user_tables where relname = 't_table'"));
    double last = -1;
    for (int i = 0; i < 20; ++i) {
        q.OpenQuery();
        const double now = q.Fields(1).AsFloat();
        if (now == last) break;
        last = now;
        QThread::msleep(300);
    }
    return last;
}

// The days a run posts on. An operator's counter sales get 4,999 online numbers a day
// and its back-office documents of a kind 9,999, so at a thousand documents a second
// one connection would use up a day in seconds: every round of postings, and every
// 4,000 documents within one, takes a day no earlier round of the run took, the days
// after today in order (no document of a connection lands before one it posted). The
// connections of one round (RoundDays) post on the same days, as the counters of a shop
// sell on the same day: each operator numbers its own documents, and the journal's and
// the heads' indexes by date take every connection's rows at the same place (on days of
// their own, each connection wrote its own pages of them, and a row of a day that every
// posting writes would not show as the wait it is).
std::atomic<int> g_daysTaken{0};
struct RoundDays {
    const int first = g_daysTaken.load(); // the days before the round's
    std::atomic<int> used{0};             // the round's days some connection has reached
    // after the round: its days are taken
    ~RoundDays() { g_daysTaken += used.load(); }
};
struct RunDays {
    RunDays() = default;
    explicit RunDays(RoundDays &r) : round(&r) {}
    QDate day;
    int serial = 4000;
    int block = 0;                        // the round's days this connection has taken
    RoundDays *round = nullptr;
    // the day of the next document and its place in the day (1 to 4,000)
    QDate next()
    {
        if (++serial > 4000) {
            if (round) {
                const int n = ++block;
                for (int u = round->used.load(); u < n && !round->used.compare_exchange_weak(u, n);) {}
                day = QDate::currentDate().addDays(round->first + n);
            } else {
                day = QDate::currentDate().addDays(++g_daysTaken);
            }
            serial = 1;
        }
        return day;
    }
};

Document counterSale(int seller)
{
    Document d;
    d.operatorName = QStringLiteral("收银%1").arg(seller);
    d.operatorCode = QStringLiteral("%1").arg(seller + 10);
    for (int g = 0; g < 5; ++g) d.lines << Line{QStringLiteral("G%1_%2").arg(seller).arg(g), Currency(1), Currency(5)};
    d.due = 25;
    d.paid = 25;
    return d;
}

// The document paid into an account of `seller`'s own ("现金N"; the first seller's is
// 现金): every counter of a shop its own cash drawer, so no running balance of one
// account orders the counters' postings one after another.
Document ownAccount(Document d, int seller)
{
    if (seller > 0) d.settlement = QStringLiteral("现金%1").arg(seller);
    return d;
}

Document purchase(int seller)
{
    Document d;
    d.operatorName = QStringLiteral("采购%1").arg(seller);
    d.operatorCode = QStringLiteral("%1").arg(seller + 40);
    d.partnerId = QStringLiteral("S1");
    d.partnerName = QStringLiteral("供应商");
    for (int g = 0; g < 10; ++g) d.lines << Line{QStringLiteral("G%1_%2").arg(seller).arg(g), Currency(2), Currency(3)};
    d.due = 60;
    return d;
}

// The back office's sales documents of `seller`, 5 lines each (2 of them first in, first
// out): a sale, a return of the same goods, and an exchange taking 2 lines back and
// giving 3 out.
Document salesDocument(int seller, int kind)
{
    Document d;
    d.operatorName = QStringLiteral("销售%1").arg(seller);
    d.operatorCode = QStringLiteral("%1").arg(seller + 20);
    d.partnerId = QStringLiteral("C1");
    d.partnerName = QStringLiteral("客户");
    d.handler = QStringLiteral("张三");
    for (int g = 0; g < 5; ++g) {
        const bool back = kind == 5 && g >= 3;
        d.lines << Line{QStringLiteral("G%1_%2").arg(seller).arg(g), Currency(back ? -1 : 1), Currency(5)};
    }
    if (kind == 5) d.returnWarehouse = d.warehouse;
    // kind 10: the sale paid into an account of the clerk's own (one account's running
    // balance orders every posting into it, so this shows what that order costs)
    if (kind == 10) d = ownAccount(d, seller);
    d.due = kind == 5 ? 5 : 25;
    d.paid = d.due;
    return d;
}

// The stock document of `seller` over its 10 goods, 1 unit a line: kind 6 transfer
// (主仓库 to 二号库), 7 loss, 8 overflow.
StockDocument stockDocument(int seller, int kind)
{
    StockDocument d;
    d.kind = kind == 6 ? StockDocKind::Transfer : kind == 7 ? StockDocKind::Loss : StockDocKind::Overflow;
    d.operatorName = QStringLiteral("库存%1").arg(seller);
    d.operatorCode = QStringLiteral("%1").arg(seller + 50);
    d.warehouse = QStringLiteral("主仓库");
    d.toWarehouse = QStringLiteral("二号库");
    d.handler = QStringLiteral("张三");
    for (int g = 0; g < 10; ++g) d.lines << Line{QStringLiteral("G%1_%2").arg(seller).arg(g), Currency(1), Currency(3)};
    return d;
}

// The counter sale through the one-call posting p_SaveDJ on one connection: its work
// lines, then one call that posts lines, points and head. With `single` both are one
// statement in autocommit (the lines' insert runs first: the call reads its count),
// which is atomic on its own; otherwise two statements inside BEGIN ... COMMIT.
struct OneCallPoster {
    explicit OneCallPoster(const QString &conn, RunDays d = {}) : h(conn), lines(conn), post(conn), both(conn), days(d)
    {
        const QString insert = QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit)"
                                              " select :v0, p, 1, 5, 1, '个' from unnest(cast(:v1 as varchar[])) p");
        const QString call = QStringLiteral("p_SaveDJ('主仓库', '', %1, :v2, :v3, '', '', '', 25, 25, 0, 25, '', 0, 25,"
                                            " 0, 0, 0, 0, 0, 0, 0, '')");
        lines.SQL.Add(insert);
        post.SQL.Add(QStringLiteral("select Result, Reason from ") + call.arg(QStringLiteral(":v0")));
        both.SQL.Add(QStringLiteral("with w as (") + insert + QStringLiteral(" returning 1)"
                     " select r.Result, r.Reason from (select count(*) as n from w) c cross join lateral ")
                     + call.arg(QStringLiteral("case when c.n >= 0 then cast(:v0 as varchar) end")) + QStringLiteral(" r"));
    }
    // one sale of `seller`'s first 5 goods under the next number of its day
    void sale(int seller, bool single)
    {
        const QDate day = days.next();
        const QString no = QStringLiteral("LS%1%2-%3").arg(day.toString(QStringLiteral("yyyyMMdd")))
                               .arg(seller + 70).arg(days.serial, 4, 10, QLatin1Char('0'));
        QStringList goods;
        for (int g = 0; g < 5; ++g) goods << QStringLiteral("\"G%1_%2\"").arg(seller).arg(g);
        const QString goodsArray = QStringLiteral("{") + goods.join(u',') + QStringLiteral("}");
        const QString at = QDateTime(day, QTime::currentTime()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString cashier = QStringLiteral("收银%1").arg(seller + 70);
        const auto bind = [&](TMyADOQuery &q, bool withLines) {
            q.setParam(QStringLiteral("v0"), no);
            if (withLines) q.setParam(QStringLiteral("v1"), goodsArray);
            q.setParam(QStringLiteral("v2"), at);
            q.setParam(QStringLiteral("v3"), cashier);
        };
        if (single) {
            bind(both, true);
            both.OpenQuery();
            check(both);
            return;
        }
        TransactionGuard tx(h);
        lines.setParams(no, goodsArray);  // :v0, :v1
        lines.ExecQuery();
        bind(post, false);
        post.OpenQuery();
        check(post);
        tx.commit();
    }
    static void check(TMyADOQuery &q)
    {
        if (q.Fields(0).AsInteger() != 0) throw DbError(QStringLiteral("p_SaveDJ failed: ") + q.Fields(1).AsString());
    }
    TRmoHelper h;
    TMyADOQuery lines, post, both;
    RunDays days;
};

// Documents per second posted by `clients` connections for `seconds`; kind 0 purchase
// receipt, 1 counter sale, 2 counter sale through p_SaveDJ, 3 back-office sale, 4 sales
// return, 5 exchange, 6 transfer, 7 loss, 8 overflow, 9 counter sale through p_SaveDJ in
// one autocommit statement, 10 back-office sale into the clerk's own account, 11 counter
// sale into the counter's own account.
double concurrentRate(const QString &db, int clients, int kind, double seconds)
{
    auto &c = BenchCluster::instance();
    RoundDays round;
    std::atomic<long> done{0};
    std::atomic<bool> stop{false};
    QMutex failedLock;
    QString failed;
    // the server's CPU time of the connections' documents after each one's first (which
    // prepares its statements and compiles the functions it runs)
    double cpuNs = 0;
    long cpuDocs = 0;
    bool cpuRead = true;
    QList<QThread *> ts;
    for (int t = 0; t < clients; ++t) {
        ts << QThread::create([&, t] {
            const QString conn = QStringLiteral("%1_w%2").arg(db).arg(t);
            try {
                DbConnection::open(conn, c.settings(), db);
                qint64 pid = 0;
                {
                    TMyADOQuery q(conn);
                    q.SQL.Add(QStringLiteral("select pg_backend_pid()"));
                    q.OpenQuery();
                    pid = q.Fields(0).AsLargeInt();
                }
                Session session(conn);
                StockSession stock(conn);
                OneCallPoster oneCall(conn, RunDays(round));
                RunDays days(round);
                const auto dated = [&](auto d) { d.date = days.next(); return d; };
                double cpuFrom = -1;
                long docs = 0;
                while (!stop.load()) {
                    if (docs++ == 1) cpuFrom = serverCpuNs(pid);
                    if (kind == 1) session.postCounterSale(dated(counterSale(t)));
                    else if (kind == 11) session.postCounterSale(dated(ownAccount(counterSale(t), t)));
                    else if (kind == 0) session.postPurchase(dated(purchase(t)));
                    else if (kind == 2 || kind == 9) oneCall.sale(t, kind == 9);
                    else if (kind == 3 || kind == 10) session.postSale(dated(salesDocument(t, kind)));
                    else if (kind == 4) session.postSalesReturn(dated(salesDocument(t, kind)));
                    else if (kind == 5) session.postExchange(dated(salesDocument(t, kind)));
                    else stock.post(dated(stockDocument(t, kind)));
                    ++done;
                }
                const double cpuTo = serverCpuNs(pid);
                QMutexLocker l(&failedLock);
                if (cpuFrom >= 0 && cpuTo >= cpuFrom) {
                    cpuNs += cpuTo - cpuFrom;
                    cpuDocs += docs - 1;
                } else {
                    cpuRead = false;
                }
            } catch (const std::exception &e) {
                // the run stops and says why; the summary of what ran is still printed
                QMutexLocker l(&failedLock);
                if (failed.isEmpty()) failed = QString::fromUtf8(e.what());
                stop = true;
            }
            DbConnection::close(conn);
            QSqlDatabase::removeDatabase(conn);
        });
        ts.last()->start();
    }
    QElapsedTimer timer;
    timer.start();
    for (int waited = 0; waited < int(seconds * 1000) && !stop.load(); waited += 10) QThread::msleep(10);
    stop = true;
    for (QThread *t : ts) { t->wait(); delete t; }
    g_lastCount = done.load();
    g_lastCpuMsPerDoc = cpuRead && cpuDocs > 0 ? cpuNs / 1e6 / double(cpuDocs) : 0;
    if (!failed.isEmpty()) throw DbError(failed);
    return double(done.load()) / (double(timer.elapsed()) / 1000.0);
}
} // namespace

// Runs `work` as a benchmark's measured body: an error ends that benchmark with its
// message, and the run goes on to the next one and its summary.
template <class F> bool guarded(benchmark::State &state, F work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return false;
    }
}

static void BM_Pgbench(benchmark::State &state) { runPgbench(state, g_results); }
BENCHMARK(BM_Pgbench)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

// The name a kind's figures are kept under (kinds as concurrentRate numbers them).
static std::string kindName(int kind)
{
    static const char *names[] = {"purchase10_", "sale5_", "sale5_onecall_", "bo_sale5_", "bo_return5_", "bo_exchange5_",
                                  "transfer10_", "loss10_", "overflow10_", "sale5_onecall_autocommit_",
                                  "bo_sale5_own_account_", "sale5_own_account_"};
    return names[kind];
}

// Milliseconds per document that folding the run's queued rows into the kept figures
// takes afterwards (what the first report read after the run pays; postings only queue).
double foldMsPerDocument(const QString &db, long documents)
{
    TMyADOQuery q(db);
    q.SQL.Add(QStringLiteral("select kv_SumFold()"));
    QElapsedTimer t;
    t.start();
    q.OpenQuery();
    return documents > 0 ? double(t.nsecsElapsed()) / 1e6 / double(documents) : 0;
}

// One run of `kind` at `clients` connections on the account set `db`, its rate kept as
// `prefix` + the kind's name + the connections, with the scans of the work table per
// document. A kind measured against the back-office sale (the return, the exchange and
// the stock documents) then runs in rounds alternating with the sale, and keeps the
// median of its rate and of its ratio to the sale's rate of the same round: one sample
// of a few seconds swings with the machine's load far more than the ratio asked.
constexpr int kRoundsAgainstSale = 7;
constexpr double kRoundSeconds = 2.0;

static void documentsRun(benchmark::State &state, const QString &db, const std::string &prefix)
{
    const int clients = int(state.range(0));
    const int kind = int(state.range(1));
    const bool againstSale = kind >= 4 && kind != 9 && kind != 10 && kind != 11;
    double rate = 0, toSale = 0;
    BenchCluster::instance().resetStatementStats(db);
    const double scansBefore = workLineScans(db);
    for (auto _ : state)
        if (!guarded(state, [&] { rate = concurrentRate(db, clients, kind, againstSale ? kRoundSeconds : 5.0); })) return;
    const long count = g_lastCount;
    const double cpuMs = g_lastCpuMsPerDoc;
    const double scans = count > 0 ? (workLineScans(db) - scansBefore) / double(count) : 0;
    const double fold = foldMsPerDocument(db, count);
    const std::string key = prefix + kindName(kind) + std::to_string(clients);
    if (BenchCluster::statementStatsWanted())
        g_serverStats[key] = BenchCluster::instance().statementStats(db, double(count), 60);
    if (againstSale) {
        AlternatedRates a;
        std::vector<double> cpu[2]; // the server's CPU time per document, sale and kind
        const auto arm = [&](int which) {
            const double r = concurrentRate(db, clients, which == 0 ? 3 : kind, kRoundSeconds);
            cpu[which].push_back(g_lastCpuMsPerDoc);
            return r;
        };
        if (!guarded(state, [&] { a = alternateArms(kRoundsAgainstSale, {[&] { return arm(0); }, [&] { return arm(1); }}); }))
            return;
        rate = a.rates[1];
        toSale = a.ratios[1];
        state.counters["sale_docs_per_s"] = a.rates[0];
        state.counters["cpu_ms_per_doc"] = medianOf(cpu[1]);
        state.counters["sale_cpu_ms_per_doc"] = medianOf(cpu[0]);
    }
    const double ref = g_results["pgbench_" + std::to_string(clients)];
    state.counters["docs_per_s"] = rate;
    state.counters["ratio_to_pgbench"] = ref > 0 ? rate / ref : 0;
    state.counters["worktable_scans_per_doc"] = scans;
    if (!againstSale) state.counters["cpu_ms_per_doc"] = cpuMs;
    state.counters["fold_ms_per_doc"] = fold;
    g_results[key] = rate;
    g_results[prefix + kindName(kind) + "worktable_scans_per_doc_" + std::to_string(clients) + "c"] = scans;
    g_results[prefix + kindName(kind) + "fold_ms_per_doc_" + std::to_string(clients) + "c"] = fold;
    if (againstSale) {
        state.counters["ratio_to_sale"] = toSale;
        g_results[key + "_to_sale"] = toSale;
        // the stock documents have 10 lines to the sale's 5: their lines per second
        // against the sale's
        if (kind >= 6) g_results[key + "_lines_to_sale"] = toSale * 10 / 5;
    }
}

static void BM_Documents(benchmark::State &state)
{
    static bool prepared = false;
    const QString db = QStringLiteral("bench_posting");
    if (!prepared) { prepare(db, 8); prepared = true; }
    documentsRun(state, db, "");
}
BENCHMARK(BM_Documents)->Args({1, 1})->Args({8, 1})->Args({1, 0})->Args({8, 0})->Args({1, 2})->Args({8, 2})
    ->Args({1, 9})->Args({8, 9})->Args({1, 2})->Args({1, 9})
    ->Args({1, 3})->Args({1, 4})->Args({1, 5})->Args({8, 3})->Args({8, 4})->Args({8, 5})->Args({8, 10})
    ->Args({1, 6})->Args({1, 7})->Args({1, 8})->Args({8, 6})->Args({8, 7})->Args({8, 8})->Args({8, 11})
    ->Iterations(1)->Unit(benchmark::kSecond);

// Kinds 9 (the one-call counter sale) and 3 (the back-office sale) at 1 connection
// against pgbench in alternating rounds of 2 s (eight each, same minutes): the median
// ratio of a round's rate to pgbench's.
static void BM_DocumentsPaired(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString db = QStringLiteral("bench_posting_paired");
    static bool prepared = false;
    if (!prepared) { prepare(db, 8); prepared = true; }
    PairedRates paired;
    for (auto _ : state)
        if (!guarded(state, [&] {
                paired = pgbenchAlternating(8, 2, [&] { return std::vector<double>{concurrentRate(db, 1, kind, 2.0)}; });
            }))
            return;
    const std::string name = kind == 9 ? "sale5_onecall_autocommit" : "bo_sale5";
    state.counters["ratio_to_pgbench"] = paired.ratios.at(0);
    // (keys without a connection count at the end: these are ratios and rates of their own)
    g_results["paired_1c_" + name + "_ratio"] = paired.ratios.at(0);
    g_results["paired_1c_" + name + "_pgbench_tps"] = paired.pgbenchTps;
}
BENCHMARK(BM_DocumentsPaired)->Arg(9)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

// The counter sale and the back-office sale on a small shop's account set: its 80 goods
// and no history (prepare with `shop` false), statistics taken on it; the postings' plans
// must not depend on the catalogue's size.
static void BM_DocumentsSmallCatalogue(benchmark::State &state)
{
    static bool prepared = false;
    const QString db = QStringLiteral("bench_posting_small");
    if (!prepared) { prepare(db, 8, false); prepared = true; }
    documentsRun(state, db, "small_");
}
BENCHMARK(BM_DocumentsSmallCatalogue)->Args({1, 1})->Args({1, 3})->Iterations(1)->Unit(benchmark::kSecond);

namespace {
// Documents of `kind` (as concurrentRate numbers them; 1 the counter sale) with some
// upkeep on and off (`upkeep` switches it), in rounds of one sample each way
// (alternateArms: the order turned every other round), same database, same minutes.
// The ratio kept is the cost ratio by the server's CPU time per document (without over
// with: the rate the upkeep leaves where the server's work is the limit), the median
// of the rounds' ratios: CPU time moves little with the machine's load, where wall-clock
// rates of a few seconds swing by a tenth on a shared machine (the same alternation
// with nothing switched, sale5_unchanged_ratio_N, shows what is left of the swing). The
// wall-clock rates with and without are kept beside it (medians).
constexpr int kUpkeepRounds = 12;
constexpr double kUpkeepSeconds = 1.5;
struct UpkeepRates {
    double with = 0, without = 0, ratio = 0, rateRatio = 0, cpuMsWith = 0, cpuMsWithout = 0;
};
UpkeepRates alternatedRates(const QString &db, int clients, const std::function<void(bool)> &upkeep, int kind = 1)
{
    std::vector<double> wall[2], cpu[2];
    const auto arm = [&](bool on) {
        upkeep(on);
        const double rate = concurrentRate(db, clients, kind, kUpkeepSeconds);
        wall[on].push_back(rate);
        cpu[on].push_back(g_lastCpuMsPerDoc);
        // documents per second of the server's CPU time (the wall-clock rate when it
        // could not be read)
        return g_lastCpuMsPerDoc > 0 ? 1000.0 / g_lastCpuMsPerDoc : rate;
    };
    const AlternatedRates a = alternateArms(kUpkeepRounds, {[&] { return arm(false); }, [&] { return arm(true); }});
    upkeep(true);
    std::vector<double> wallRatios;
    for (size_t i = 0; i < wall[0].size(); ++i) wallRatios.push_back(wall[0][i] > 0 ? wall[1][i] / wall[0][i] : 0);
    return {medianOf(wall[1]), medianOf(wall[0]), a.ratios[1], medianOf(wallRatios), medianOf(cpu[1]), medianOf(cpu[0])};
}

void keepRatio(benchmark::State &state, const std::string &key, const UpkeepRates &rates)
{
    state.counters["with_per_s"] = rates.with;
    state.counters["without_per_s"] = rates.without;
    state.counters["rate_ratio"] = rates.rateRatio;
    state.counters["cpu_ms_with"] = rates.cpuMsWith;
    state.counters["cpu_ms_without"] = rates.cpuMsWithout;
    state.counters["ratio"] = rates.ratio;
    g_results[key] = rates.ratio;
}
} // namespace

// The counter sale (or the purchase receipt, `kind` 0) with and without the upkeep of
// a kept summary (the triggers `prefix`delete and update on each of `tables` switched
// off and on between rounds of 1.5 s, eight rounds each, same database, same minutes,
// and its inserts: the trigger `prefix`insert, or where the summary is one `figure` of
// the tables' one insert trigger, that trigger's function written without it), 1 and
// 8 connections: the rate with the upkeep relative to the rate without it (goal: at
// least 0.95). Each run has its own account, as a counter's online numbers of a day
// run out at 5,000.
static void upkeepRatio(benchmark::State &state, const QString &name, const QStringList &tables, const QString &prefix, int kind = 1,
                        const QString &figure = QString())
{
    const int clients = int(state.range(0));
    const QString db = QStringLiteral("bench_%1_%2").arg(name).arg(clients);
    prepare(db, 8);
    auto upkeep = [&](bool on) {
        for (const QString &table : tables)
            for (const char *t : {"insert", "delete", "update"}) {
                if (!figure.isEmpty() && QLatin1String(t) == QLatin1String("insert") &&
                    (table == QLatin1String("StockChange") || table == QLatin1String("PJ_CK")))
                    continue;
                exec(db, QStringLiteral("alter table %1 %2 trigger %3%4")
                             .arg(table, on ? QStringLiteral("enable") : QStringLiteral("disable"), prefix, QLatin1String(t)));
            }
        if (!figure.isEmpty())
            exec(db, on ? QStringLiteral("select kv_SummaryTriggersMake()")
                        : QStringLiteral("select kv_SummaryTriggersMake(array['%1'])").arg(figure));
    };
    UpkeepRates rates;
    bool ran = true;
    for (auto _ : state) ran = guarded(state, [&] { rates = alternatedRates(db, clients, upkeep, kind); });
    DbConnection::close(db);
    if (!ran) return;
    keepRatio(state, (kind == 0 ? "purchase10_" : "sale5_") + name.toStdString() + "_ratio_" + std::to_string(clients), rates);
}

// the kept period totals (StockPeriodSum, triggers on StockChange; second argument 0)
// and the per-goods stock totals of the alarms (StockGoodsSum, triggers on Stock; 1)
static void BM_CounterSaleKeptTotals(benchmark::State &state)
{
    if (state.range(1) == 1)
        upkeepRatio(state, QStringLiteral("goods_totals"), {QStringLiteral("Stock")}, QStringLiteral("kv_stockgoodssum_"));
    else
        upkeepRatio(state, QStringLiteral("kept_totals"), {QStringLiteral("StockChange")}, QStringLiteral("kv_stockperiodsum_"), 1,
                    QStringLiteral("stockperiodsum"));
}
BENCHMARK(BM_CounterSaleKeptTotals)->Args({1, 0})->Args({8, 0})->Args({1, 1})->Args({8, 1})->Iterations(1)->Unit(benchmark::kSecond);

// The same with and without the profit statement's partial indexes (dropped, then
// made again by their script), 1 and 8 connections (goal: at least 0.95).
static void BM_CounterSaleMoneyIndexes(benchmark::State &state)
{
    const int clients = int(state.range(0));
    const QString db = QStringLiteral("bench_money_indexes_%1").arg(clients);
    prepare(db, 8);
    QFile f(QStringLiteral(":/sql/objects/ix_money.sql"));
    f.open(QIODevice::ReadOnly);
    const QString script = QString::fromUtf8(f.readAll());
    auto upkeep = [&](bool on) {
        if (on) TRmoHelper(db).RunScript(script);
        else
            for (const QString &n : ReportIndexes::moneyNames()) exec(db, QStringLiteral("drop index if exists ") + n);
    };
    UpkeepRates rates;
    bool ran = true;
    for (auto _ : state) ran = guarded(state, [&] { rates = alternatedRates(db, clients, upkeep); });
    DbConnection::close(db);
    if (!ran) return;
    keepRatio(state, "sale5_money_indexes_ratio_" + std::to_string(clients), rates);
}
BENCHMARK(BM_CounterSaleMoneyIndexes)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

// The same alternation with nothing switched (both arms the same counter sale), 1 and
// 8 connections: how far a ratio above moves by chance on this machine in this run.
static void BM_CounterSaleUnchanged(benchmark::State &state)
{
    const int clients = int(state.range(0));
    const QString db = QStringLiteral("bench_unchanged_%1").arg(clients);
    prepare(db, 8);
    UpkeepRates rates;
    bool ran = true;
    for (auto _ : state) ran = guarded(state, [&] { rates = alternatedRates(db, clients, [](bool) {}); });
    DbConnection::close(db);
    if (!ran) return;
    keepRatio(state, "sale5_unchanged_ratio_" + std::to_string(clients), rates);
}
BENCHMARK(BM_CounterSaleUnchanged)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

// the sums over all history per goods item and warehouse (StockLifeSum)
static void BM_CounterSaleLifeSums(benchmark::State &state)
{
    upkeepRatio(state, QStringLiteral("life_sums"), {QStringLiteral("StockChange")}, QStringLiteral("kv_stocklifesum_"), 1,
                QStringLiteral("stocklifesum"));
}
BENCHMARK(BM_CounterSaleLifeSums)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

// the purchases and sales per month, goods item, line unit and kind (kv_GoodsUnitMonth)
static void BM_CounterSaleGoodsMonth(benchmark::State &state)
{
    upkeepRatio(state, QStringLiteral("goods_month"), {QStringLiteral("StockChange")}, QStringLiteral("kv_unitmonth_"), 1,
                QStringLiteral("goodsmonth"));
}
BENCHMARK(BM_CounterSaleGoodsMonth)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

// the same summary's upkeep under purchase receipts of 10 lines
static void BM_PurchaseGoodsMonth(benchmark::State &state)
{
    upkeepRatio(state, QStringLiteral("goods_month_purchase"), {QStringLiteral("StockChange")}, QStringLiteral("kv_unitmonth_"), 0,
                QStringLiteral("goodsmonth"));
}
BENCHMARK(BM_PurchaseGoodsMonth)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

// the same sums per year, goods item, line unit and kind (kv_GoodsUnitYear)
static void BM_CounterSaleGoodsUnitYear(benchmark::State &state)
{
    upkeepRatio(state, QStringLiteral("goods_unit_year"), {QStringLiteral("StockChange")}, QStringLiteral("kv_unitsyear_"), 1,
                QStringLiteral("goodsunityear"));
}
BENCHMARK(BM_CounterSaleGoodsUnitYear)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

// the goods and repair item lines of sales-side documents per day (SalesLineDaySum,
// triggers on the journal, the heads, the goods and the repair items)
static void BM_CounterSaleSalesLineSums(benchmark::State &state)
{
    upkeepRatio(state, QStringLiteral("sales_lines"),
                {QStringLiteral("StockChange"), QStringLiteral("PJ_CK"), QStringLiteral("PartBasic"), QStringLiteral("RepairBasic")},
                QStringLiteral("kv_saleslinedaysum_"), 1, QStringLiteral("saleslinedaysum"));
}
BENCHMARK(BM_CounterSaleSalesLineSums)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

namespace {
// The cluster's WAL written so far: records, full-page images, bytes (pg_stat_wal),
// with what this connection wrote counted in (a backend reports its figures at most
// once a second unless asked to at the end of a statement).
std::array<double, 3> walSoFar(const QString &conn)
{
    exec(conn, QStringLiteral("select pg_stat_force_next_flush()"));
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select wal_records, wal_fpi, wal_bytes from pg_stat_wal"));
    q.OpenQuery();
    return {q.Fields(0).AsFloat(), q.Fields(1).AsFloat(), q.Fields(2).AsFloat()};
}
} // namespace

// The WAL one 5-line one-call sale writes at 1 connection: records, full-page images
// and bytes per sale, in a steady run of 500 sales and in the 100 sales right after a
// checkpoint (each page a sale touches then is written whole once), with the time per
// sale there; argument 0 with the server's own log settings, 1 with those the program
// gives a new cluster (full-page images compressed, checkpoints spaced).
static void BM_SaleWal(benchmark::State &state)
{
    auto &c = BenchCluster::instance();
    const bool shop = state.range(0) == 1;
    const QString db = QStringLiteral("bench_wal_%1").arg(state.range(0));
    DataServer server(c.sqlDataDir());
    server.superuserSql(c.settings().port, shop ? QStringLiteral("alter system set wal_compression = 'lz4';\n"
                                                                 "alter system set checkpoint_timeout = '15min';\n"
                                                                 "alter system set max_wal_size = '2GB';\nselect pg_reload_conf();\n")
                                                : QStringLiteral("alter system reset wal_compression;\n"
                                                                 "alter system reset checkpoint_timeout;\n"
                                                                 "alter system reset max_wal_size;\nselect pg_reload_conf();\n"));
    prepare(db, 1);
    std::map<std::string, double> per;
    for (auto _ : state) {
        OneCallPoster poster(db);
        for (int i = 0; i < 100; ++i) poster.sale(0, false);
        auto measure = [&](const std::string &key, int sales) {
            const auto before = walSoFar(db);
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < sales; ++i) poster.sale(0, false);
            per[key + "ms"] = double(t.nsecsElapsed()) / 1e6 / sales;
            const auto after = walSoFar(db);
            for (int k = 0; k < 3; ++k) per[key + (k == 0 ? "records" : k == 1 ? "fpi" : "bytes")] = (after[k] - before[k]) / sales;
        };
        measure("steady_", 500);
        server.superuserSql(c.settings().port, QStringLiteral("checkpoint"));
        measure("after_checkpoint_", 100);
    }
    DbConnection::close(db);
    const std::string prefix = shop ? "wal_shop_" : "wal_default_";
    for (const auto &[k, v] : per) {
        state.counters[k] = v;
        g_results["sale5_onecall_" + prefix + k] = v;
    }
}
BENCHMARK(BM_SaleWal)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// One consumption of a unit behind 10 open layers, rolled back so every iteration
// sees the same layers; `consumed` used-up layers lie before the open ones.
static void BM_FifoConsume(benchmark::State &state)
{
    const int consumed = int(state.range(0));
    const QString db = QStringLiteral("bench_fifo_%1").arg(consumed);
    auto &c = BenchCluster::instance();
    c.createDatabase(db, true);
    DbConnection::open(db, c.settings(), db);
    SchemaUpgrade::Upgrade(db);
    ensureSchema(db);
    addGoods({QStringLiteral("F"), QStringLiteral("F"), Fifo}, db);
    exec(db, QStringLiteral("insert into StockChange (id, Zt, P_ID, W_Name, Dj, Sl, Unit_SL, t_sl)"
                            " select 'RK' || g, 2, 'F', '主仓库', 3, 5, 5, 0 from generate_series(1, %1) g").arg(consumed));
    exec(db, QStringLiteral("insert into StockChange (id, Zt, P_ID, W_Name, Dj, Sl, Unit_SL, t_sl)"
                            " select 'RK-open' || g, 2, 'F', '主仓库', 3, 5, 5, 5 from generate_series(1, 10) g"));
    exec(db, QStringLiteral("analyze StockChange"));
    TRmoHelper h(db);
    for (auto _ : state) {
        h.BeginTrans();
        benchmark::DoNotOptimize(StockCosting::UpdataStock(QStringLiteral("F"), QStringLiteral("主仓库"), Currency(7), 0, db));
        h.RollbackTrans();
    }
    state.counters["per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DbConnection::close(db);
}
BENCHMARK(BM_FifoConsume)->Arg(0)->Arg(100000)->MinTime(2.0)->UseRealTime();

// The 5-line counter sale on an account that already holds `heads` heads.
static void BM_SaleOnLargeAccount(benchmark::State &state)
{
    const long heads = long(state.range(0));
    const QString db = QStringLiteral("bench_heads_%1").arg(heads);
    prepare(db, 1);
    exec(db, QStringLiteral("alter table PJ_CK disable trigger user"));
    exec(db, QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, Dj_zt, Settlement, SS, U_Name, XS_CB)"
                            " select 'LS' || to_char(date '2015-01-01' + (g / 500), 'YYYYMMDD') || '10-' || lpad((g % 500 + 1)::text, 4, '0'),"
                            " to_char(date '2015-01-01' + (g / 500), 'YYYY-MM-DD') || ' 10:00:00', '', '', '主仓库', 25, 25, 0, 1, '现金', 25,"
                            " '收银0', 10 from generate_series(0, %1 - 1) g").arg(heads));
    exec(db, QStringLiteral("alter table PJ_CK enable trigger user"));
    exec(db, QStringLiteral("select p_Settlement_Balance_Rebuild()"));
    // the same sale without the indexes the reports add to the journal (bench_reports)
    if (ReportIndexes::dropRequested()) ReportIndexes::drop(db);
    exec(db, QStringLiteral("analyze"));
    {
        Session session(db);
        RunDays days;
        for (auto _ : state) {
            Document d = counterSale(0);
            d.date = days.next();
            session.postCounterSale(d);
        }
    }
    state.counters["docs_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DbConnection::close(db);
}
BENCHMARK(BM_SaleOnLargeAccount)->Arg(1000)->Arg(1000000)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary("Summary (documents per second; *_to_sale: the rate relative to the back-office sale's, same run;"
                 " *_lines_to_sale: lines per second relative to the sale's):",
                 g_results);
    for (const auto &[k, text] : g_serverStats) std::printf("\n-- server time by statement: %s\n%s", k.c_str(), text.c_str());
    return 0;
}
