// Money.
//  - Saves per second on one connection: an expense, a deposit and a transfer, each
//    one engine call in its own transaction, against pgbench's tpcb-like rate with one
//    client on the same private cluster (goal: at least 0.5 of it each).
//  - On the shared data set with 200,000 expense and income records and 100,000
//    journal rows over 20 accounts (addon 51_money): what the cash and bank form shows
//    first (the account summary, the statement's first page and its footers) for the
//    range 所有 over every account, for the last month of one account and for 所有 of
//    the account every sales head names; the profit
//    statement's opening (both columns) and a month query. Goal: each under 2 s, shown
//    beside one sequential scan of StockChange. Plans are printed after the figures.
#include "backoffice/service/engine/moneyjournal.h"
#include "backoffice/service/engine/moneyrecords.h"
#include "backoffice/service/engine/profitstatement.h"
#include "bench/benchdataset.h"
#include "bench/benchsupport.h"
#include "bench/reports/benchplans.h"
#include "core/base/datetext.h"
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
#include <map>

namespace {
std::map<std::string, double> g_results;
std::map<std::string, std::string> g_plans;
const QString kData = QStringLiteral("bench-money-data");
const QString kDb = QStringLiteral("bench_money");

bool g_dataOpened = false;
void openData()
{
    if (!g_dataOpened) BenchDataSet::open(kData);
    g_dataOpened = true;
}

QDate lastDay() { return QDate::fromString(BenchDataSet::days(kData).last, QStringLiteral("yyyy-MM-dd")); }

void prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    auto &c = BenchCluster::instance();
    c.createDatabase(kDb, true);
    DbConnection::open(kDb, c.settings(), kDb);
    SchemaUpgrade::Upgrade(kDb);
    PostingFixture::ensureSchema(kDb);
    PostingFixture::addSettlement(QStringLiteral("现金"), Currency(1000), kDb);
    PostingFixture::addSettlement(QStringLiteral("银行"), Currency(1000), kDb);
}

// Saves of one kind for `seconds`: saves per second.
double saveRate(int kind, double seconds)
{
    QElapsedTimer t;
    t.start();
    long n = 0;
    QDateTime now = QDateTime::currentDateTime();
    while (t.elapsed() < seconds * 1000) {
        if (kind == 0) {
            MoneyRecords::Record r;
            r.item = QStringLiteral("房租");
            r.amount = Currency(12);
            r.day = now.date();
            r.handler = QStringLiteral("员工01");
            r.account = QStringLiteral("现金");
            MoneyRecords::saveRecord(0, r, QStringLiteral("admin"), now, kDb);
        } else if (kind == 1) {
            MoneyJournal::Movement m;
            m.kind = MoneyJournal::Kind::Deposit;
            m.account = QStringLiteral("银行");
            m.amount = Currency(5);
            m.handler = QStringLiteral("员工01");
            m.when = now;
            MoneyJournal::saveMovement(m, QStringLiteral("admin"), now, kDb);
        } else {
            MoneyJournal::Transfer tr;
            tr.from = QStringLiteral("现金");
            tr.to = QStringLiteral("银行");
            tr.amount = Currency(3);
            tr.handler = QStringLiteral("员工01");
            tr.day = now.date();
            MoneyJournal::saveTransfer(tr, QStringLiteral("admin"), now, kDb);
        }
        ++n;
    }
    return double(n) / (double(t.elapsed()) / 1000.0);
}

long readAll(TMyADOQuery &q)
{
    long rows = 0;
    for (q.First(); !q.Eof(); q.Next()) ++rows;
    return rows;
}

// What the cash and bank form shows first: summary, first statement page, footers.
double firstScreenMs(const MoneyJournal::Filter &f, long *rows)
{
    QElapsedTimer t;
    t.start();
    const MoneyJournal::Summary sum = MoneyJournal::readSummary(f, kData);
    *rows = sum.accounts.size();
    TMyADOQuery b(kData);
    MoneyJournal::openStatementPage(b, f, QVariant(), 500);
    *rows += readAll(b);
    benchmark::DoNotOptimize(sum.totals.count);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

static void BM_Pgbench(benchmark::State &state) { runPgbench(state, g_results); }
BENCHMARK(BM_Pgbench)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

static void BM_Saves(benchmark::State &state)
{
    prepare();
    const int kind = int(state.range(0));
    double rate = 0;
    BenchCluster::instance().resetStatementStats(kDb);
    for (auto _ : state) rate = saveRate(kind, 4.0);
    // with KORVEX_BENCH_STATEMENTS=1: the server's time by statement per save
    if (BenchCluster::statementStatsWanted())
        std::printf("-- server time by statement, kind %d:\n%s\n", kind, BenchCluster::instance().statementStats(kDb, rate * 4.0, 12).c_str());
    static const char *names[] = {"expense_1", "deposit_1", "transfer_1"};
    const double ref = g_results["pgbench_1"];
    state.counters["saves_per_s"] = rate;
    state.counters["ratio_to_pgbench"] = ref > 0 ? rate / ref : 0;
    g_results[names[kind]] = rate;
}
BENCHMARK(BM_Saves)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

static void BM_SeqScanStockChange(benchmark::State &state)
{
    openData();
    double ms = 0;
    for (auto _ : state) {
        TRmoHelper h(kData);
        h.BeginTrans();
        DMx::ExeSQL(QStringLiteral("set local enable_indexscan = off"), {}, kData);
        DMx::ExeSQL(QStringLiteral("set local enable_indexonlyscan = off"), {}, kData);
        DMx::ExeSQL(QStringLiteral("set local enable_bitmapscan = off"), {}, kData);
        QElapsedTimer t;
        t.start();
        TMyADOQuery q(kData);
        DMx::OpenSQL(q, QStringLiteral("select count(*) from StockChange"));
        ms = double(t.nsecsElapsed()) / 1e6;
        q.CloseQuery();
        h.RollbackTrans();
    }
    g_results["ms_seqscan_stockchange"] = ms;
}
BENCHMARK(BM_SeqScanStockChange)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CashBankFirstScreen(benchmark::State &state)
{
    openData();
    const QDate last = lastDay();
    // 0: 所有 over every account; 1: the last month of one account; 2: 所有 of the
    // account every sales head names
    const int which = int(state.range(0));
    const MoneyJournal::Filter f = which == 1 ? MoneyJournal::Filter{QDate(last.year(), last.month(), 1), last, QStringLiteral("现金")}
                                 : MoneyJournal::Filter{QDate(2000, 1, 1), last, which == 2 ? QStringLiteral("现金") : QString()};
    double ms = 0;
    long rows = 0;
    for (auto _ : state) ms = firstScreenMs(f, &rows);
    state.counters["rows"] = double(rows);
    const double scan = g_results["ms_seqscan_stockchange"];
    static const char *keys[] = {"ms_cashbank_all_all", "ms_cashbank_month_one_account", "ms_cashbank_all_one_account"};
    const std::string key = keys[which];
    g_results[key] = ms;
    if (scan > 0) g_results[key + "_to_seqscan"] = ms / scan;
}
BENCHMARK(BM_CashBankFirstScreen)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ProfitStatement(benchmark::State &state)
{
    openData();
    const QString month = DateText::month(lastDay());
    const bool opening = state.range(0) == 0;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (opening) benchmark::DoNotOptimize(ProfitStatement::compute({}, kData));
        benchmark::DoNotOptimize(ProfitStatement::compute(month, kData));
        ms = double(t.nsecsElapsed()) / 1e6;
    }
    const double scan = g_results["ms_seqscan_stockchange"];
    const std::string key = opening ? "ms_profit_opening" : "ms_profit_month";
    g_results[key] = ms;
    if (scan > 0) g_results[key + "_to_seqscan"] = ms / scan;
}
BENCHMARK(BM_ProfitStatement)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char *k : {"expense_1", "deposit_1", "transfer_1"})
        if (g_results["pgbench_1"] > 0) g_results[std::string(k) + "_to_pgbench"] = g_results[k] / g_results["pgbench_1"];
    // plans of what the first screen over everything runs: the statement's first
    // page and the summary's two statements
    if (g_dataOpened) {
        const MoneyJournal::Filter all{QDate(2000, 1, 1), lastDay(), QString()};
        TMyADOQuery q(kData);
        MoneyJournal::prepareStatementPage(q, all, QVariant(), 500);
        g_plans["1 statement first page, all accounts, 所有"] = BenchPlans::explain(kData, q).toStdString();
        TMyADOQuery c(kData);
        MoneyJournal::prepareRowCounts(c, all);
        g_plans["2 summary row counts, all accounts, 所有"] = BenchPlans::explain(kData, c).toStdString();
        TMyADOQuery b(kData);
        MoneyJournal::prepareBalanceAmounts(b, all);
        g_plans["3 summary amounts from the balances, all accounts, 所有"] = BenchPlans::explain(kData, b).toStdString();
        TMyADOQuery p(kData);
        ProfitStatement::prepare(p, QString());
        g_plans["4 profit statement, every month"] = BenchPlans::explain(kData, p).toStdString();
        ProfitStatement::prepare(p, DateText::month(lastDay()));
        g_plans["5 profit statement, the last month"] = BenchPlans::explain(kData, p).toStdString();
    }
    printSummary("Summary (saves per second, *_to_pgbench their ratio to pgbench with one client; ms_*: first screen or"
                 " statement times, *_to_seqscan their ratio to one sequential scan of StockChange):",
                 g_results);
    for (const auto &[k, p] : g_plans) std::printf("\n-- plan: %s\n%s", k.c_str(), p.c_str());
    if (g_dataOpened) DbConnection::close(kData);
    return 0;
}
