// The document queries' first screens on the shared data set, through the engine calls
// their forms make: each tab of the sales and the purchase query for a day, a month, a
// year and 所有, and with a class holding 1,000 classes below it and with one partner;
// the counter receipt query's three pages for a month, a year and one cashier; the
// shift summary of an 8-hour shift and of a month. Each case is timed to its first
// screen (first page and footers, or the whole grouped result of the class tab), its plans written to
// bench_docqueries_plans.txt, its time set against one sequential scan of StockChange
// timed in the same run. The data set is only read.
#include "backoffice/reports/engine/docquery.h"
#include "backoffice/reports/engine/posreceipts.h"
#include "backoffice/reports/engine/shiftsummary.h"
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
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>

namespace {
const QString kConn = QStringLiteral("bench-docqueries");
std::map<std::string, double> g_ms;
std::map<std::string, long> g_rows;
std::map<std::string, QString> g_plans;
double g_seqScanMs = 0;
QDate g_last;



QString explain(TMyADOQuery &prepared) { return BenchPlans::explainUncompiled(kConn, prepared); }

QStringList classCodes()
{
    TMyADOQuery q(kConn);
    q.SQL.Add(QStringLiteral("select Child_Num from Part_Class where Father_Num = '45' order by Child_Num"));
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out << QStringLiteral("45");
}

enum Range { Day, Month, Year, All };
enum Extra { None, Class, Partner };
DocQuery::Filter filterOf(DocQuery::Side side, Range r, Extra x)
{
    DocQuery::Filter f;
    f.to = g_last;
    f.from = r == Day ? g_last : r == Month ? g_last.addDays(-29) : r == Year ? g_last.addDays(-364) : QDate(2000, 1, 1);
    if (x == Class) f.classes = classCodes();
    if (x == Partner) f.partner = side == DocQuery::Side::Sales ? QStringLiteral("客户17") : QStringLiteral("供货商17");
    return f;
}

const char *RangeNames[] = {"day", "month", "year", "all"};
const char *TabNames[] = {"documents", "summary", "lines", "classes"};

struct DocCase {
    std::string name;
    DocQuery::Side side;
    int tab;
    Range range;
    Extra extra;
};
std::vector<DocCase> docCases()
{
    std::vector<DocCase> out;
    for (auto side : {DocQuery::Side::Sales, DocQuery::Side::Purchase})
        for (int tab = 0; tab < 4; ++tab) {
            const std::string prefix = std::string(side == DocQuery::Side::Sales ? "sales_" : "purchase_") + TabNames[tab] + "_";
            for (int r = 0; r < 4; ++r) out.push_back({prefix + RangeNames[r], side, tab, Range(r), None});
            if (tab > 0) out.push_back({prefix + "all_class1000", side, tab, All, Class});
            out.push_back({prefix + "all_partner", side, tab, All, Partner});
        }
    return out;
}

void record(const std::string &name, double ms, long rows, const QString &plans)
{
    g_ms[name] = ms;
    g_rows[name] = rows;
    g_plans[name] = plans;
}
} // namespace

static void BM_DocQuery(benchmark::State &state)
{
    static const std::vector<DocCase> cases = docCases();
    const DocCase &c = cases[size_t(state.range(0))];
    state.SetLabel(c.name);
    const DocQuery::Filter f = filterOf(c.side, c.range, c.extra);
    long rows = 0;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TMyADOQuery q(kConn);
        switch (c.tab) {
        case 0: {
            DocQuery::OpenDocuments(q, c.side, f, QVariant(), 500);
            rows = q.RecordCount();
            benchmark::DoNotOptimize(DocQuery::DocumentTotals(c.side, f, kConn).count);
            break;
        }
        case 1:
            DocQuery::OpenSummaryPage(q, c.side, f, QVariant(), 500);
            rows = q.RecordCount();
            benchmark::DoNotOptimize(DocQuery::SummaryTotals(c.side, f, kConn).count);
            break;
        case 2:
            DocQuery::OpenLines(q, c.side, f, QVariant(), 500);
            rows = q.RecordCount();
            benchmark::DoNotOptimize(DocQuery::LineTotals(c.side, f, kConn).count);
            break;
        default:
            rows = DocQuery::Classes(c.side, f, kConn).size();
            break;
        }
        ms = double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["rows"] = double(rows);
    QString plans;
    TMyADOQuery a(kConn), b(kConn);
    switch (c.tab) {
    case 0: DocQuery::PrepareDocuments(a, c.side, f, QVariant(), 500); DocQuery::PrepareDocumentTotals(b, c.side, f); break;
    case 1: DocQuery::PrepareSummaryPage(a, c.side, f, QVariant(), 500); DocQuery::PrepareSummaryTotals(b, c.side, f); break;
    case 2: DocQuery::PrepareLines(a, c.side, f, QVariant(), 500); DocQuery::PrepareLineTotals(b, c.side, f); break;
    default: DocQuery::PrepareClasses(a, c.side, f); break;
    }
    // (the class tab's one statement is explained under its own settings below)
    if (c.tab != 3) plans = QStringLiteral("-- first screen\n") + explain(a);
    if (c.tab == 1) {
        // the summary's footers run under the settings SummaryTotals takes
        const SessionSettings settings(SessionSettings::WideGroups(), kConn);
        plans += QStringLiteral("-- footers\n") + explain(b);
    } else if (c.tab == 2) {
        // the line footers' settings (LineTotals: whole sets where they read kept sums)
        const SessionSettings settings(c.extra == Partner ? SessionSettings::CachedPages() : SessionSettings::WholeSets(), kConn);
        plans += QStringLiteral("-- footers\n") + explain(b);
    } else if (c.tab == 0) {
        plans += QStringLiteral("-- footers\n") + explain(b);
    } else {
        // the class tab's settings (Classes: whole sets where they read kept sums)
        const SessionSettings settings(c.extra == Partner ? SessionSettings::CachedPages() : SessionSettings::WholeSets(), kConn);
        plans = QStringLiteral("-- first screen\n") + explain(a);
    }
    record(c.name, ms, rows, plans);
}
BENCHMARK(BM_DocQuery)->DenseRange(0, 45)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_CounterPages(benchmark::State &state)
{
    static const char *names[] = {"pos_receipts_month", "pos_receipts_year", "pos_receipts_cashier_year", "pos_flow_month", "pos_flow_year",
                                  "pos_flow_cashier_year", "pos_cashiers_month", "pos_cashiers_year", "pos_cashiers_cashier_year"};
    const int i = int(state.range(0));
    state.SetLabel(names[i]);
    PosReceipts::Filter f;
    f.to = g_last;
    f.from = i % 3 == 0 ? g_last.addDays(-29) : g_last.addDays(-364);
    if (i % 3 == 2) f.cashier = QStringLiteral("操作员02");
    const int page = i / 3;
    long rows = 0;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TMyADOQuery q(kConn);
        if (page == 0) {
            PosReceipts::OpenReceipts(q, f, QVariant(), 500);
            benchmark::DoNotOptimize(PosReceipts::ReceiptTotals(f, kConn).count);
        } else if (page == 1) {
            PosReceipts::OpenFlow(q, f, QVariant(), 500);
            benchmark::DoNotOptimize(PosReceipts::FlowTotals(f, kConn).count);
        } else {
            PosReceipts::OpenCashiers(q, f);
        }
        rows = q.RecordCount();
        ms = double(t.nsecsElapsed()) / 1e6;
    }
    TMyADOQuery a(kConn), b(kConn);
    if (page == 0) {
        PosReceipts::PrepareReceipts(a, f, QVariant(), 500);
        PosReceipts::PrepareReceiptTotals(b, f);
    } else if (page == 1) {
        PosReceipts::PrepareFlow(a, f, QVariant(), 500);
        PosReceipts::PrepareFlowTotals(b, f);
    } else {
        PosReceipts::PrepareCashiers(a, f);
    }
    QString plans = QStringLiteral("-- first screen\n") + explain(a);
    if (page == 0) plans += QStringLiteral("-- footers\n") + explain(b);
    if (page == 1) {
        // the flow footers' settings (FlowTotals)
        const SessionSettings settings(SessionSettings::CachedPages(), kConn);
        plans += QStringLiteral("-- footers\n") + explain(b);
    }
    record(names[i], ms, rows, plans);
}
BENCHMARK(BM_CounterPages)->DenseRange(0, 8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ShiftSummary(benchmark::State &state)
{
    const bool month = state.range(0) == 1;
    const char *name = month ? "shift_month_all_operators" : "shift_8h_admin";
    state.SetLabel(name);
    ShiftSummary::Period p;
    p.to = QDateTime(g_last, QTime(17, 0));
    p.from = month ? QDateTime(g_last.addDays(-29), QTime(0, 0)) : QDateTime(g_last, QTime(9, 0));
    if (!month) p.operatorName = QStringLiteral("admin");
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(ShiftSummary::Compute(p, kConn).size());
        ms = double(t.nsecsElapsed()) / 1e6;
    }
    QString plans;
    for (int s = 0; s < 3; ++s) {
        TMyADOQuery q(kConn);
        ShiftSummary::Prepare(q, s, p);
        // statement 0 runs under the settings Compute takes for it
        const SessionSettings settings(s == 0 ? SessionSettings::CachedPages() : SessionSettings::NoCompile(), kConn);
        plans += QStringLiteral("-- statement %1\n").arg(s) + explain(q);
    }
    record(name, ms, 1, plans);
}
BENCHMARK(BM_ShiftSummary)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_SeqScanStockChange(benchmark::State &state)
{
    for (auto _ : state) g_seqScanMs = BenchPlans::seqScanStockChangeMs(kConn);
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
    g_last = QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd"));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-36s %10s %8s %10s\n", "case (first screen)", "ms", "rows", "x seqscan");
    for (const auto &[name, ms] : g_ms)
        std::printf("%-36s %10.1f %8ld %10.3f\n", name.c_str(), ms, g_rows[name], g_seqScanMs > 0 ? ms / g_seqScanMs : 0.0);
    std::printf("%-36s %10.1f\n", "seqscan StockChange", g_seqScanMs);
    QFile out(QStringLiteral("bench_docqueries_plans.txt"));
    if (!g_plans.empty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream s(&out);
        for (const auto &[name, p] : g_plans) s << "== " << QString::fromStdString(name) << "\n" << p << "\n";
        std::printf("plans: %s\n", qPrintable(QFileInfo(out).absoluteFilePath()));
    }
    DbConnection::close(kConn);
    return 0;
}
