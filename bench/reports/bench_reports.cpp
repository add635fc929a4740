// The reports' first screens on the shared data set (20,000,000 movements over three
// years): per case the engine calls its form makes for the first screen (the first
// page of rows and the footers over the whole result), timed, with the plans written
// to bench_reports_plans.txt beside the results and the ratio to one sequential scan
// of StockChange timed in the same run. Goal: under 2 s each.
//   - business history, posted documents: a day, a month, a year, 所有;
//   - business history, red-struck documents, all days, with 10,000 documents copied
//     into Del_pj and Del_StockChange inside a transaction that is rolled back.
// The data set is only read (the copies are rolled back); it is never stopped here.
#include "backoffice/reports/engine/history.h"
#include "bench/benchdataset.h"
#include "bench/reports/benchplans.h"
#include "core/db/myadoquery.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {
const QString kConn = QStringLiteral("bench-reports");
std::map<std::string, double> g_ms;   // case -> milliseconds of the first screen (last iteration)
std::map<std::string, long> g_rows;   // case -> rows of the first page
std::map<std::string, QString> g_plans;
double g_seqScanMs = 0;

void exec(const QString &sql)
{
    TMyADOQuery q(kConn);
    q.SQL.Add(sql);
    q.ExecQuery();
}

struct Case {
    const char *name;
    History::Book book;
    int days; // 0: all (from 2000-01-01)
};
const Case kCases[] = {
    {"history_day", History::Book::Posted, 1},
    {"history_month", History::Book::Posted, 30},
    {"history_year", History::Book::Posted, 365},
    {"history_all", History::Book::Posted, 0},
    {"history_struck_all_10000", History::Book::Struck, 0},
};

History::Filter filterOf(const Case &c)
{
    const QDate last = QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd"));
    History::Filter f;
    f.to = last;
    f.from = c.days == 0 ? QDate(2000, 1, 1) : last.addDays(1 - c.days);
    return f;
}

QString explain(TMyADOQuery &prepared) { return BenchPlans::explain(kConn, prepared); }
} // namespace

// 10,000 documents spread over the three years, red-struck inside the transaction
// `state` runs in (rolled back after it, so the shared data set stays as it was).
void strikeTenThousand()
{
    exec(QStringLiteral("insert into Del_pj (id, Date_Time, dw_id, dw_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz, dj_zt, Settlement, U_Name)"
                        " select id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt, Settlement, U_Name"
                        " from PJ_CK where Dj_zt = 1 and abs(hashtext(id)) % 100 = 7 limit 10000"));
    exec(QStringLiteral("insert into Del_StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,"
                        " Personnel_Name, KC_sl, wx_zt, InvoiceNO, dzl) select c.id, c.Zt, c.Ztsm, c.P_ID, c.Dj, c.Sl, c.Cb, c.Date_Time, c.U_Name,"
                        " c.W_Name, c.DW_Name, c.bz, c.Settlement, c.DW_ID, c.Personnel_Name, c.KC_sl, c.wx_zt, c.InvoiceNO, c.dzl"
                        " from StockChange c join Del_pj d on d.id = c.id"));
}

static void BM_FirstScreen(benchmark::State &state)
{
    const Case &c = kCases[state.range(0)];
    const History::Filter f = filterOf(c);
    const bool struck = c.book == History::Book::Struck;
    if (struck) {
        exec(QStringLiteral("begin"));
        strikeTenThousand();
    }
    long rows = 0;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        TMyADOQuery q(kConn);
        History::OpenPage(q, c.book, f, QVariant(), 500);
        rows = q.RecordCount();
        const History::Totals totals = History::ReadTotals(c.book, f, kConn);
        benchmark::DoNotOptimize(totals.count);
        ms = double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["rows"] = double(rows);
    g_ms[c.name] = ms;
    g_rows[c.name] = rows;
    TMyADOQuery page(kConn), totals(kConn);
    History::PreparePage(page, c.book, f, QVariant(), 500);
    History::PrepareTotals(totals, c.book, f);
    const QString pagePlan = explain(page);
    const QStringList settings = History::ShortRangeSettings(f); // as History::ReadTotals runs it
    for (const QString &s : settings) exec(QStringLiteral("set ") + s);
    const QString totalsPlan = explain(totals);
    for (const QString &s : settings) exec(QStringLiteral("reset ") + s.section(u' ', 0, 0));
    g_plans[c.name] = QStringLiteral("-- first page\n") + pagePlan + QStringLiteral("-- footers\n") + totalsPlan;
    if (struck) exec(QStringLiteral("rollback"));
}
BENCHMARK(BM_FirstScreen)->DenseRange(0, int(std::size(kCases)) - 1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One sequential scan of the journal, the yardstick of the ratios.
static void BM_SeqScanStockChange(benchmark::State &state)
{
    for (auto _ : state) g_seqScanMs = BenchPlans::seqScanStockChangeMs(kConn);
}
BENCHMARK(BM_SeqScanStockChange)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchDataSet::open(kConn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%-28s %12s %8s %10s\n", "case (first screen)", "ms", "rows", "x seqscan");
    for (const auto &[name, ms] : g_ms)
        std::printf("%-28s %12.1f %8ld %10.3f\n", name.c_str(), ms, g_rows[name], g_seqScanMs > 0 ? ms / g_seqScanMs : 0.0);
    std::printf("%-28s %12.1f\n", "seqscan StockChange", g_seqScanMs);
    QFile out(QStringLiteral("bench_reports_plans.txt"));
    if (!g_plans.empty() && out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream s(&out);
        for (const auto &[name, p] : g_plans) s << "== " << QString::fromStdString(name) << "\n" << p << "\n";
        std::printf("plans: %s\n", qPrintable(QFileInfo(out).absoluteFilePath()));
    }
    DbConnection::close(kConn);
    return 0;
}
