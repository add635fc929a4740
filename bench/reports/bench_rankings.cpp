// The partner follow-up, commission, employee, ranking and supplier goods reports on
// the shared data set: per case the engine calls its form makes for the first screen
// (first page or whole ranking, and the footers), timed, the plans of its statements
// written to bench_rankings_plans.txt, and the ratio to one sequential scan of
// StockChange timed in the same run. Goal: under 2 s each. The data set is only read.
#include "backoffice/reports/engine/commissions.h"
#include "backoffice/reports/engine/partnertracking.h"
#include "backoffice/reports/engine/salelines.h"
#include "backoffice/reports/engine/salerankings.h"
#include "backoffice/reports/engine/suppliergoods.h"
#include "bench/benchdataset.h"
#include "bench/reports/benchplans.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>

namespace {
const QString kConn = QStringLiteral("bench-rankings");
std::map<std::string, double> g_ms;
std::map<std::string, long> g_rows;
std::map<std::string, QString> g_plans;
double g_seqScanMs = 0;

QString explain(TMyADOQuery &statement) { return BenchPlans::explain(statement, kConn); }

enum Span { Month, Year, All };
struct Period {
    QDate from, to;
};
Period periodOf(Span s)
{
    const QDate last = QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd"));
    switch (s) {
    case Month: return {last.addDays(-29), last};
    case Year: return {last.addDays(-364), last};
    default: return {QDate(2000, 1, 1), last};
    }
}

// A case runs the form's engine calls into the queries it leaves open (explained
// afterwards) and returns the number of rows of its first screen.
using Run = std::function<long(const Period &, QList<TMyADOQuery *> &)>;
// Plans of statements a case runs under session settings of their own (explained
// after the timing, under the same settings).
using Plan = std::function<QString(const Period &)>;
struct Case {
    std::string name;
    Span span;
    Run run;
    Plan plan;
    QStringList settings; // the session settings the engine opens the case's statements under
};

long rowsOf(TMyADOQuery &q) { return long(q.RecordCount()); }

std::vector<Case> &cases()
{
    static std::vector<Case> all;
    if (!all.empty()) return all;
    const char *spans[] = {"month", "year", "all"};
    auto add = [&](const std::string &name, std::initializer_list<Span> list, Run run, Plan plan = {}, const QStringList &settings = {}) {
        for (Span s : list) all.push_back({name + "_" + spans[s], s, run, plan, settings});
    };
    // the supplier goods footer, explained under the settings ReadTotals runs it with
    auto supplierTotalsPlan = [](const QString &supplier) {
        return [supplier](const Period &p) {
            TMyADOQuery t(kConn);
            const SupplierGoods::Filter f{p.from, p.to, supplier};
            SupplierGoods::PrepareTotals(t, f);
            const SessionSettings settings(SupplierGoods::TotalsSettings(f), kConn);
            return explain(t);
        };
    };
    using Q = QList<TMyADOQuery *>;
    for (const auto side : {EventTracking::Side::Supplier, EventTracking::Side::Customer})
        add(side == EventTracking::Side::Supplier ? "events_supplier" : "events_customer", {Month, All}, [side](const Period &p, Q &qs) {
            EventTracking::Filter f{p.from, p.to};
            auto *q = new TMyADOQuery(kConn);
            qs << q;
            EventTracking::OpenPage(*q, side, f, QVariant(), 500);
            benchmark::DoNotOptimize(EventTracking::ReadTotals(side, f, kConn).count);
            return rowsOf(*q);
        });
    add("customer_tracking_load", {All}, [](const Period &, Q &) { return long(CustomerTracking::Load(kConn).size()); });
    add("goods_tracking_first", {All}, [](const Period &, Q &qs) {
        auto *q = new TMyADOQuery(kConn);
        qs << q;
        GoodsTracking::OpenPage(*q, false, 30, QVariant(), 500);
        return rowsOf(*q);
    });
    add("commissions", {Month, Year}, [](const Period &p, Q &) {
        return long(Commission::Compute(p.from, p.to, {}, Commission::Variant::Statistics, kConn).rows.size());
    });
    add("staff_summary", {Month, Year, All}, [](const Period &p, Q &qs) {
        auto *q = new TMyADOQuery(kConn);
        qs << q;
        SaleRank::OpenStaffSummary(*q, SaleRank::StaffFilter{p.from, p.to});
        return rowsOf(*q);
    });
    add("staff_lines", {Month, Year, All}, [](const Period &p, Q &qs) {
        SaleLines::Filter f;
        f.from = p.from;
        f.to = p.to;
        auto *q = new TMyADOQuery(kConn);
        qs << q;
        SaleLines::OpenPage(*q, f, QVariant(), 500);
        benchmark::DoNotOptimize(SaleLines::ReadTotals(f, kConn).count);
        return rowsOf(*q);
    });
    add("staff_commissions", {Month, Year, All}, [](const Period &p, Q &) {
        return long(Commission::Compute(p.from, p.to, {}, Commission::Variant::Analysis, kConn).rows.size());
    });
    add("rank_goods", {Month, Year, All}, [](const Period &p, Q &qs) {
        SaleRank::GoodsFilter f{p.from, p.to};
        auto *q = new TMyADOQuery(kConn);
        qs << q;
        SaleRank::OpenGoods(*q, f);
        benchmark::DoNotOptimize(SaleRank::ClassRows(*q).size());
        return rowsOf(*q);
    }, {}, SessionSettings::WholeSets());
    add("rank_customers", {Month, Year, All}, [](const Period &p, Q &qs) {
        SaleRank::CustomerFilter f{p.from, p.to};
        auto *q = new TMyADOQuery(kConn), *t = new TMyADOQuery(kConn);
        qs << q << t;
        SaleRank::OpenCustomers(*q, f);
        SaleRank::OpenCustomerTypes(*t, f);
        return rowsOf(*q);
    });
    add("rank_handlers", {Month, Year, All}, [](const Period &p, Q &qs) {
        auto *q = new TMyADOQuery(kConn);
        qs << q;
        SaleRank::OpenHandlers(*q, SaleRank::HandlerFilter{p.from, p.to});
        return rowsOf(*q);
    });
    add("spend_customers", {Month, Year, All}, [](const Period &p, Q &qs) {
        auto *q = new TMyADOQuery(kConn);
        qs << q;
        SaleRank::OpenSpendByCustomer(*q, SaleRank::SpendFilter{p.from, p.to});
        return rowsOf(*q);
    });
    add("spend_types", {Month, Year, All}, [](const Period &p, Q &qs) {
        auto *q = new TMyADOQuery(kConn);
        qs << q;
        SaleRank::OpenSpendByType(*q, SaleRank::SpendFilter{p.from, p.to});
        return rowsOf(*q);
    });
    add("spend_lines", {Month, Year, All}, [](const Period &p, Q &qs) {
        SaleLines::Filter f;
        f.from = p.from;
        f.to = p.to;
        f.customersOnly = true;
        auto *q = new TMyADOQuery(kConn);
        qs << q;
        SaleLines::OpenPage(*q, f, QVariant(), 500);
        benchmark::DoNotOptimize(SaleLines::ReadTotals(f, kConn).count);
        return rowsOf(*q);
    });
    auto supplierGoods = [](const QString &supplier) {
        return [supplier](const Period &p, Q &qs) {
            auto *q = new TMyADOQuery(kConn);
            qs << q;
            const SupplierGoods::Filter f{p.from, p.to, supplier};
            SupplierGoods::OpenPage(*q, f, QVariant(), 500);
            benchmark::DoNotOptimize(SupplierGoods::ReadTotals(f, kConn).count);
            return rowsOf(*q);
        };
    };
    add("supplier_goods", {Month}, supplierGoods(QString()), supplierTotalsPlan(QString()));
    add("supplier_goods_one_supplier", {Month}, supplierGoods(QStringLiteral("供货商7")), supplierTotalsPlan(QStringLiteral("供货商7")));
    // the same when the server has no parallel worker free: the footer's parts one
    // after another in the one process
    add("supplier_goods_no_workers", {Month}, [supplierGoods](const Period &p, Q &qs) {
        const SessionSettings none({QStringLiteral("max_parallel_workers = 0")}, kConn);
        return supplierGoods(QString())(p, qs);
    });
    return all;
}
} // namespace

static void BM_FirstScreen(benchmark::State &state)
{
    const Case &c = cases()[size_t(state.range(0))];
    const Period p = periodOf(c.span);
    long rows = 0;
    double ms = 0;
    QList<TMyADOQuery *> queries;
    for (auto _ : state) {
        qDeleteAll(queries);
        queries.clear();
        QElapsedTimer t;
        t.start();
        rows = c.run(p, queries);
        ms = double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["rows"] = double(rows);
    g_ms[c.name] = ms;
    g_rows[c.name] = rows;
    QString plans;
    {
        const SessionSettings settings(c.settings, kConn);
        for (TMyADOQuery *q : queries) plans += explain(*q);
    }
    if (c.plan) plans += QStringLiteral("-- footer\n") + c.plan(p);
    g_plans[c.name] = plans.isEmpty() ? QStringLiteral("(several statements of the engine; time only)\n") : plans;
    qDeleteAll(queries);
}
BENCHMARK(BM_FirstScreen)->DenseRange(0, int(cases().size()) - 1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One sequential scan of the journal, the yardstick of the ratios.
static void BM_SeqScanStockChange(benchmark::State &state)
{
    for (auto _ : state) g_seqScanMs = BenchPlans::seqScanMs(kConn);
}
BENCHMARK(BM_SeqScanStockChange)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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

    std::printf("\n%-36s %12s %8s %10s\n", "case (first screen)", "ms", "rows", "x seqscan");
    for (const Case &c : cases()) {
        if (!g_ms.count(c.name)) continue;
        const double ms = g_ms[c.name];
        std::printf("%-36s %12.1f %8ld %10.3f\n", c.name.c_str(), ms, g_rows[c.name], g_seqScanMs > 0 ? ms / g_seqScanMs : 0.0);
    }
    std::printf("%-36s %12.1f\n", "seqscan StockChange", g_seqScanMs);
    QFile out(QStringLiteral("bench_rankings_plans.txt"));
    if (!g_plans.empty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream s(&out);
        for (const Case &c : cases())
            if (g_plans.count(c.name)) s << "== " << QString::fromStdString(c.name) << "\n" << g_plans[c.name] << "\n";
        std::printf("plans: %s\n", qPrintable(QFileInfo(out).absoluteFilePath()));
    }
    DbConnection::close(kConn);
    return 0;
}
