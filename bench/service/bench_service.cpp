// Repair orders.
//  - Orders per second: a repair order of 5 parts (2 first in, first out) and 3 repair
//    items, and the back office's 5-line sale, on 1 and 8 connections, against
//    pgbench's tpcb-like rate on the same private cluster (goal: at least 0.5 of it)
//    and the repair order as a rate relative to the sale's (goal: at least 0.8); for
//    the repair order both the whole order as the dialog sends it (the number, the work
//    lines, the posting) and the posting call alone (orders per second of time in it).
//  - With KORVEX_BENCH_STATEMENTS=1: the server's time by statement and function per
//    order, after the plans.
//  - On the shared data set, inside a transaction rolled back (10,000 repair items,
//    a car for every customer, the customers' car numbers): the server time of the
//    next order number, the car look-up, the customer picker's first page for a car
//    number (goal: each under 5 ms) and the item picker's first page (goal: 50 ms).
//    Their plans are printed after the figures, beside one sequential scan of the
//    shared set's journal as the same run's yardstick.
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/service/engine/repairitems.h"
#include "backoffice/service/engine/repairorder.h"
#include "bench/benchdataset.h"
#include "bench/benchsupport.h"
#include "bench/reports/benchplans.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/posting/documentposting.h"
#include "tests/support/postingfixture.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace PostingFixture;

namespace {
std::map<std::string, double> g_results;
std::map<std::string, std::string> g_plans;
const QString kData = QStringLiteral("bench-service-data");

void exec(const QString &conn, const QString &sql)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.ExecQuery();
}

// An upgraded account set with 10 goods per seller (2 first in, first out), plenty of
// stock, a customer and three repair items, and other documents' work lines held, as a
// shop's stand (leaveShopWorkLines).
void prepare(const QString &db, int sellers)
{
    auto &c = BenchCluster::instance();
    c.createDatabase(db, true);
    DbConnection::open(db, c.settings(), db);
    SchemaUpgrade::Upgrade(db);
    ensureSchema(db);
    addSettlement(QStringLiteral("现金"), Currency(1000), db);
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"), db);
    addCustomer(QStringLiteral("C1"), QStringLiteral("客户"), db);
    exec(db, QStringLiteral("insert into RepairBasic (R_ID, R_Name, Man_Haur, R_Expense, R_FetchMoney)"
                            " values ('R1', '保养', 1, 45, 5), ('R2', '换油', 1, 30, 3), ('R3', '检查', 2, 20, 2)"));
    for (int s = 0; s < sellers; ++s)
        for (int g = 0; g < 10; ++g) {
            const QString id = QStringLiteral("G%1_%2").arg(s).arg(g);
            addGoods({id, id, g < 2 ? Fifo : Average}, db);
        }
    for (int s = 0; s < sellers; ++s) {
        Posting::Document d;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商");
        for (int g = 0; g < 10; ++g)
            d.lines << Posting::Line{QStringLiteral("G%1_%2").arg(s).arg(g), Currency(10000000), Currency(3)};
        Posting::postPurchase(d, db);
    }
    leaveShopWorkLines(db);
}

// Orders per second by `clients` connections for `seconds`: kind 0 the back-office
// sale of 5 lines, 1 the repair order as the dialog makes it (the number drawn when the
// order starts; the work lines committed before the posting, as the pickers' saves
// leave them, here in one statement; then, without negative stock, the one posting
// call, which refuses a shortage itself), 2 the same with every connection on a day of
// its own. The connections of kind 1 draw one day's serials in a tight loop and so
// meet on serials all the time: a posting skips a serial another has claimed.
double concurrentRate(const QString &db, int clients, int kind, double seconds, long *count = nullptr,
                      double *postingRate = nullptr)
{
    auto &c = BenchCluster::instance();
    std::atomic<long> done{0};
    std::vector<double> posting(size_t(clients), 0); // seconds in the posting call, per connection
    std::vector<long> posted(size_t(clients), 0);
    std::atomic<bool> stop{false};
    QList<QThread *> ts;
    for (int t = 0; t < clients; ++t) {
        ts << QThread::create([&, t] {
            const QString conn = QStringLiteral("%1_w%2").arg(db).arg(t);
            DbConnection::open(conn, c.settings(), db);
            {
                Posting::Session session(conn);
                RepairOrder::Session repair(conn);
                TMyADOQuery lines(conn);
                lines.SQL.Add(QStringLiteral(
                    "insert into T_Table (id, P_ID, SL, DJ, ze, wx_zt, U_Name)"
                    " select :v0, p, 1, 5, null, 0, 'admin' from unnest(cast(:v1 as varchar[])) p"
                    " union all select :v0, r, 1, 30, 30, 1, 'admin' from unnest(array['R1', 'R2', 'R3']) r"));
                QStringList goods;
                for (int g = 0; g < 5; ++g) goods << QStringLiteral("\"G%1_%2\"").arg(t).arg(g);
                const QString goodsArray = QStringLiteral("{") + goods.join(u',') + u'}';
                while (!stop.load()) {
                    if (kind == 0) {
                        Posting::Document d;
                        d.operatorName = QStringLiteral("销售%1").arg(t);
                        d.operatorCode = QStringLiteral("%1").arg(t + 20);
                        d.partnerId = QStringLiteral("C1");
                        d.partnerName = QStringLiteral("客户");
                        d.handler = QStringLiteral("张三");
                        for (int g = 0; g < 5; ++g)
                            d.lines << Posting::Line{QStringLiteral("G%1_%2").arg(t).arg(g), Currency(1), Currency(5)};
                        d.due = 25;
                        d.paid = 25;
                        session.postSale(d);
                    } else {
                        RepairOrder::Order o;
                        // each connection draws at its own second, as workstations do; kind 2
                        // posts each connection's orders on a day of its own, so no two
                        // connections ever meet on a serial
                        o.date = kind == 2 ? QDate::currentDate().addDays(-t) : QDate::currentDate();
                        o.number = repair.nextOrderNumber(o.date, QTime(0, 0, t));
                        o.warehouse = QStringLiteral("主仓库");
                        o.customerId = QStringLiteral("C1");
                        o.customerName = QStringLiteral("客户");
                        o.settlement = QStringLiteral("现金");
                        o.handler = QStringLiteral("张三");
                        o.paid = 120; // the total: no debt, as the sale leaves none
                        o.other = 5;
                        lines.setParams(o.number, goodsArray);
                        lines.ExecQuery();
                        QElapsedTimer clock;
                        clock.start();
                        repair.post(o);
                        posting[size_t(t)] += double(clock.nsecsElapsed()) / 1e9;
                        ++posted[size_t(t)];
                    }
                    ++done;
                }
            }
            DbConnection::close(conn);
            QSqlDatabase::removeDatabase(conn);
        });
        ts.last()->start();
    }
    QElapsedTimer timer;
    timer.start();
    QThread::msleep(ulong(seconds * 1000));
    stop = true;
    for (QThread *t : ts) { t->wait(); delete t; }
    if (count) *count = done.load();
    if (postingRate) {
        // orders per second of posting time, summed over the connections
        *postingRate = 0;
        for (int i = 0; i < clients; ++i)
            if (posting[size_t(i)] > 0) *postingRate += double(posted[size_t(i)]) / posting[size_t(i)];
    }
    return double(done.load()) / (double(timer.elapsed()) / 1000.0);
}

// Server time (ms) of one statement, from EXPLAIN ANALYZE, its plan kept for the end.
double serverMs(const QString &key, const QString &sql, const QVariantList &params)
{
    // a plan is not prepared: the values go in as literals
    QString text = sql;
    for (int i = int(params.size()) - 1; i >= 0; --i) {
        const QVariant &v = params.at(i);
        text.replace(QStringLiteral(":v%1").arg(i),
                     v.isNull() ? QStringLiteral("NULL") : u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'');
    }
    TMyADOQuery e(kData);
    DMx::OpenSQL(e, QStringLiteral("explain (analyze, buffers) ") + text);
    QString out;
    double ms = 0;
    for (; !e.Eof(); e.Next()) {
        const QString line = e.Fields(0).AsString();
        out += line + u'\n';
        if (line.startsWith(QLatin1String("Execution Time:")))
            ms = line.section(u':', 1).trimmed().section(u' ', 0, 0).toDouble();
    }
    g_plans[key.toStdString()] = out.toStdString();
    return ms;
}
} // namespace

static void BM_Pgbench(benchmark::State &state) { runPgbench(state, g_results); }
BENCHMARK(BM_Pgbench)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

// The account set the orders run on, made once per run for every benchmark that posts
// orders: making it again would drop the database under the connections of the one
// before.
static QString ordersDb()
{
    static const QString db = [] {
        const QString name = QStringLiteral("bench_service");
        prepare(name, 8);
        return name;
    }();
    return db;
}

static void BM_Orders(benchmark::State &state)
{
    const int clients = int(state.range(0));
    const int kind = int(state.range(1));
    const QString db = ordersDb();
    double rate = 0, postingRate = 0;
    long count = 0;
    BenchCluster::instance().resetStatementStats(db);
    for (auto _ : state) rate = concurrentRate(db, clients, kind, 5.0, &count, &postingRate);
    if (BenchCluster::statementStatsWanted())
        g_plans["statements " + std::to_string(clients) + "/" + std::to_string(kind)] =
            BenchCluster::instance().statementStats(db, double(count));
    const double ref = g_results["pgbench_" + std::to_string(clients)];
    state.counters["docs_per_s"] = rate;
    state.counters["ratio_to_pgbench"] = ref > 0 ? rate / ref : 0;
    static const char *names[] = {"bo_sale5_", "repair5p3l_", "repair5p3l_ownday_"};
    g_results[names[kind] + std::to_string(clients)] = rate;
    if (kind >= 1) {
        const double sale = g_results["bo_sale5_" + std::to_string(clients)];
        state.counters["ratio_to_sale"] = sale > 0 ? rate / sale : 0;
        g_results[names[kind] + std::to_string(clients) + "_to_sale"] = sale > 0 ? rate / sale : 0;
        // the posting call alone (the number drawn and the lines written beforehand, as
        // the dialog does them while the order is entered)
        state.counters["posting_per_s"] = postingRate;
        g_results[names[kind] + std::string("posting_") + std::to_string(clients)] = postingRate;
        g_results[names[kind] + std::string("posting_") + std::to_string(clients) + "_to_sale"] = sale > 0 ? postingRate / sale : 0;
    }
}
BENCHMARK(BM_Orders)->Args({1, 0})->Args({1, 1})->Args({8, 0})->Args({8, 1})->Args({8, 2})->Iterations(1)->Unit(benchmark::kSecond);

// The repair order at 1 connection against pgbench in alternating rounds of 2 s (eight
// each, same minutes): the posting call's rate and the whole order's rate, each the
// median ratio of a round's rate to pgbench's.
static void BM_OrdersPaired(benchmark::State &state)
{
    const QString db = ordersDb();
    PairedRates paired;
    for (auto _ : state)
        paired = pgbenchAlternating(8, 2, [&] {
            double postingRate = 0;
            const double orders = concurrentRate(db, 1, 1, 2.0, nullptr, &postingRate);
            return std::vector<double>{postingRate, orders};
        });
    state.counters["posting_ratio_to_pgbench"] = paired.ratios.at(0);
    state.counters["order_ratio_to_pgbench"] = paired.ratios.at(1);
    // (keys without a connection count at the end: these are ratios and rates of their own)
    g_results["paired_1c_pgbench_tps"] = paired.pgbenchTps;
    g_results["paired_1c_repair5p3l_posting_ratio"] = paired.ratios.at(0);
    g_results["paired_1c_repair5p3l_order_ratio"] = paired.ratios.at(1);
}
BENCHMARK(BM_OrdersPaired)->Iterations(1)->Unit(benchmark::kSecond);

// The look-ups on the shared data set, inside one transaction that is rolled back.
static void BM_LookUps(benchmark::State &state)
{
    BenchDataSet::open(kData);
    TRmoHelper h(kData);
    h.BeginTrans();
    exec(kData, QStringLiteral("insert into RepairBasic (R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ)"
                               " select 'R' || lpad(g::text, 5, '0'), '维修项目' || g, 'WXXM' || g, 1 + g % 3, 30 + g % 50, g % 10, ''"
                               " from generate_series(1, 10000) g"));
    exec(kData, QStringLiteral("insert into C_CarBasic (C_ID, C_CarNO, CarType)"
                               " select C_ID, '粤A' || lpad(row_number() over (order by C_ID)::text, 5, '0'), '车型'"
                               " from CustomerBasic"));
    exec(kData, QStringLiteral("update CustomerBasic c set CarNO = k.C_CarNO from C_CarBasic k where k.C_ID = c.C_ID"));
    exec(kData, QStringLiteral("analyze RepairBasic"));
    exec(kData, QStringLiteral("analyze C_CarBasic"));
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    double number = 0, car = 0, customers = 0, items = 0;
    for (auto _ : state) {
        number = serverMs(QStringLiteral("NextOrderNumber"), QStringLiteral("select p_RepairSerial(:v0)"), {day});
        car = serverMs(QStringLiteral("car by number"),
                       QStringLiteral("select C_ID, C_CarNO, CarType from C_CarBasic where C_CarNO = :v0 order by ctid limit 1"),
                       {QStringLiteral("粤A01234")});
        {
            TMyADOQuery q(kData);
            PartnerStore::customers().OpenPage(q, QStringLiteral("粤A01234"), false, {}, QVariant(), 200, true);
            // the statement with the values the picker bound written in
            customers = serverMs(QStringLiteral("customer picker by car number"), BenchPlans::literal(q), {});
        }
        {
            TMyADOQuery q(kData);
            RepairItems::searchPage(q, QString(), QVariant(), 200);
            items = serverMs(QStringLiteral("item picker first page"), q.SQL.Text(),
                             {QString(), QStringLiteral("%%"), QVariant(QMetaType(QMetaType::QString))});
        }
    }
    h.RollbackTrans();
    // the same run's yardstick on the shared cluster: one sequential scan of the journal
    g_results["seqscan_stockchange_ms"] = BenchPlans::seqScanStockChangeMs(kData);
    state.counters["number_ms"] = number;
    state.counters["car_ms"] = car;
    state.counters["customer_page_ms"] = customers;
    state.counters["item_page_ms"] = items;
    g_results["server_ms_next_order_number"] = number;
    g_results["server_ms_car_lookup"] = car;
    g_results["server_ms_customer_page_by_car"] = customers;
    g_results["server_ms_item_picker_page"] = items;
}
BENCHMARK(BM_LookUps)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary("Summary (orders per second; repair5p3l_*: the whole order as the dialog sends it, number, lines and"
                 " posting; *_posting_*: orders per second of time in the posting call alone; *_to_sale: the repair"
                 " order's rate relative to the sale's, same run;"
                 " server_ms_*: server time of the look-ups; seqscan_stockchange_ms: one sequential scan of the"
                 " shared set's journal, same run):",
                 g_results);
    for (const auto &[k, p] : g_plans) std::printf("\n-- plan: %s\n%s", k.c_str(), p.c_str());
    return 0;
}
