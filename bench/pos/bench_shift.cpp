// The counter's shift lists on the shared data set (20,000,000 movements, 1,000,000
// counter receipts): for one cashier's shift (his last day of sales) the held-sale
// list, the reprint list, the three shift-record lists and the handover's three
// queries, each as the dialog runs it. Goal: under 2 s each. The plans of the
// statements follow the figures.
#include "bench/benchdataset.h"
#include "core/db/myadoquery.h"
#include "pos/engine/posshift.h"
#include "pos/engine/possql.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {
struct Shift {
    QString cashier;
    Pos::Shift::Window window;
};
Shift g_shift;
std::map<std::string, std::string> g_plans;

const char *const kNames[] = {"held sales", "reprint list", "records: receipts", "records: goods", "records: lines",
                              "handover: totals", "handover: goods", "handover: lines"};

int run(int which)
{
    using namespace Pos::Shift;
    const QString &u = g_shift.cashier;
    const Window &w = g_shift.window;
    switch (which) {
    case 0: return HeldList(u, {{QStringLiteral("2000-01-01 00:01:01"), w.to}, {}, {}}).size();
    case 1: return ReprintList(u, {{w.from.left(10) + QStringLiteral(" 00:01:01"), w.to}, {}, {}}).size();
    case 2: return RecordDocuments(u, {w, {}, {}}).size();
    case 3: return RecordSummary(u, {w, {}, {}}).size();
    case 4: return RecordLines(u, {w, {}, {}}).size();
    case 5: ShiftTotals(u, w); return 1;
    case 6: return ShiftSummary(u, w).size();
    default: return ShiftLines(u, w).size();
    }
}

std::string plans(int which)
{
    QList<std::pair<QString, QVariantList>> statements;
    Pos::PosSql::setStatementTrace([&](const QString &sql, const QVariantList &v) { statements << std::pair{sql, v}; });
    run(which);
    Pos::PosSql::setStatementTrace({});
    std::string out;
    for (const auto &[sql, values] : statements) {
        // EXPLAIN takes no bound values: the values are written in, longest name first
        QString text = sql;
        for (int i = int(values.size()) - 1; i >= 0; --i) {
            QString v = values[i].toString();
            v.replace(u'\'', QStringLiteral("''"));
            text.replace(QStringLiteral(":v%1").arg(i), u'\'' + v + u'\'');
        }
        QSqlQuery e(QSqlDatabase::database(DbConnection::mainConnectionName(), false));
        e.exec(QStringLiteral("explain (analyze, buffers) ") + text);
        while (e.next()) out += e.value(0).toString().toStdString() + '\n';
    }
    return out;
}
} // namespace

static void BM_ShiftList(benchmark::State &state)
{
    const int which = int(state.range(0));
    state.SetLabel(kNames[which]);
    long rows = 0;
    for (auto _ : state) rows = run(which);
    state.counters["rows"] = double(rows);
    g_plans[kNames[which]] = plans(which);
}
BENCHMARK(BM_ShiftList)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!BenchDataSet::initialize(&argc, argv)) { // the list of the benchmarks only: no data set
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }
    BenchDataSet::open(DbConnection::mainConnectionName());
    {
        // the cashier of the newest receipt, over that whole day
        TMyADOQuery q(DbConnection::mainConnectionName());
        q.SQL.Add(QStringLiteral("select U_Name, left(Date_Time, 10) from PJ_CK where id like 'LS%' order by Date_Time desc limit 1"));
        q.OpenQuery();
        g_shift.cashier = q.Fields(0).AsString();
        const QString day = q.Fields(1).AsString();
        g_shift.window = {day + QStringLiteral(" 00:00:00"), day + QStringLiteral(" 23:59:59")};
        std::printf("cashier %s, shift %s to %s\n", qPrintable(g_shift.cashier), qPrintable(g_shift.window.from),
                    qPrintable(g_shift.window.to));
    }
    benchmark::RunSpecifiedBenchmarks();
    for (const auto &[name, plan] : g_plans) std::printf("\n== %s\n%s", name.c_str(), plan.c_str());
    return 0;
}
