// The summaries of benchmark runs. A program's own: a rate taken with N connections is
// shown against pgbench's rate with N clients of the same run; ratios and pgbench itself
// are not. A whole run's one table: a row for every figure, each goal with its verdict.
#include "bench/benchsupport.h"
#include "bench/summarytable.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// the summary's line of `key`
std::string lineOf(const std::string &text, const std::string &key)
{
    const size_t at = text.find("  " + key + " ");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

TEST(BenchSummary, OnlyRatesGetTheirRatioToPgbench)
{
    const std::map<std::string, double> results{
        {"pgbench_1", 1000}, {"pgbench_8", 4000}, {"sale5_1", 500}, {"sale5_8", 1000},
        {"sale5_kept_totals_ratio_8", 0.97}, {"bo_return5_8_to_sale", 0.9}, {"sale5_worktable_scans_per_doc_8c", 3}};
    const std::string text = summaryText("t", results);
    struct Case { const char *key; const char *ratio; };
    const Case cases[] = {{"sale5_1", "0.50x pgbench"}, {"sale5_8", "0.25x pgbench"}, {"sale5_kept_totals_ratio_8", nullptr},
                          {"bo_return5_8_to_sale", nullptr}, {"sale5_worktable_scans_per_doc_8c", nullptr},
                          {"pgbench_8", nullptr}};
    for (const Case &c : cases) {
        const std::string line = lineOf(text, c.key);
        ASSERT_FALSE(line.empty()) << c.key;
        if (c.ratio) EXPECT_NE(line.find(c.ratio), std::string::npos) << line;
        else EXPECT_EQ(line.find("x pgbench"), std::string::npos) << line;
    }
}
} // namespace

// The one table of a whole run, read from a results folder as make bench leaves it.
namespace {
void write(const QDir &dir, const QString &name, const QByteArray &text)
{
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Google Benchmark's file: its context, then each benchmark as it ends, then the list closed
QByteArray benchmarkJson(const QList<QByteArray> &runs, bool finished = true)
{
    QByteArray out = "{\n  \"context\": {\n    \"date\": \"2026-12-25T01:00:00+00:00\",\n    \"num_cpus\": 15\n  },\n  \"benchmarks\": [\n";
    for (qsizetype i = 0; i < runs.size(); ++i) out += (i ? ",\n    {\n" : "    {\n") + runs[i] + "\n    }";
    if (finished) out += "\n  ]\n}\n";
    return out;
}

QByteArray run(const char *name, double realTime, const char *unit, const char *extra = "")
{
    return QByteArray("      \"name\": \"") + name + "\",\n      \"run_type\": \"iteration\",\n      \"iterations\": 1,\n"
           "      \"real_time\": " + QByteArray::number(realTime) + ",\n      \"cpu_time\": 1.0,\n      \"time_unit\": \"" + unit + "\"" + extra;
}

// the table's row of `program` and `figure`, in columns
QStringList rowOf(const QString &table, const QString &program, const QString &figure)
{
    static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
    for (const QString &line : table.split(u'\n')) {
        const QStringList cols = line.split(gap);
        if (cols.size() >= 2 && cols[0] == program && cols[1] == figure) return cols;
    }
    return {};
}

TEST(BenchRunTable, EveryFigureOfEveryProgramHasARow)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // a program's own summary: pgbench, rates with 1 and 8 connections, ratios
    write(dir, "bench_posting.log", "");
    write(dir, "bench_posting.tsv", "pgbench_1\t200\npgbench_8\t800\nsale5_1\t100\nsale5_own_account_8\t480\n"
                                    "sale5_kept_totals_ratio_8\t0.97\nbo_return5_8_to_sale\t0.9\ntransfer10_8\t200\n");
    // Google Benchmark's figures in seconds and ms, with a label, a counter and an error
    write(dir, "bench_reports.log", "");
    write(dir, "bench_reports.json",
          benchmarkJson({run("BM_SeqScanStockChange/iterations:1/real_time", 1.5, "s"),
                         run("BM_FirstScreen/0/iterations:1/real_time", 2500, "ms", ",\n      \"rows\": 500,\n      \"label\": \"sales_year\""),
                         run("BM_FirstScreen/1/iterations:1/real_time", 0.8, "s"),
                         run("BM_FirstScreen/2/iterations:1/real_time", 0, "ms",
                             ",\n      \"error_occurred\": true,\n      \"error_message\": \"no such table\"")}));
    // a program stopped half-way: the figures it gave before
    write(dir, "bench_stockviews.log", "");
    write(dir, "bench_stockviews.failed", "");
    write(dir, "bench_stockviews.json", benchmarkJson({run("BM_StockView/0", 120, "ms"), run("BM_StockView/1", 3000, "ms")}, false));
    // a program that ran and whose figures are renamed, one without goals, one that failed early
    write(dir, "bench_money.log", "");
    write(dir, "bench_goods.log", "");
    write(dir, "bench_goods.json", benchmarkJson({run("BM_GoodsListOpen/real_time", 2.5, "ms"), run("BM_Pinyin/7", 409.7, "ns")}));
    write(dir, "bench_service.log", "");
    write(dir, "bench_service.failed", "");
    const QString goals = QStringLiteral(
        "# comment\n"
        "bench_posting\tsale5_1\t>= 0.5x\tpgbench_N\n"
        "bench_posting\tsale5_own_account_8\t>= 0.5x\tpgbench_N\n"
        "bench_posting\t(sale5|purchase10)_.*_ratio_\\d+\t>= 0.95\n"
        "bench_reports\tBM_FirstScreen/.*\t< 2000\tBM_SeqScanStockChange.*\n"
        "bench_stockviews\tBM_(?!SeqScan).*\t< 2000\n"
        "bench_money\t(expense|deposit)_1\t>= 0.5x\tpgbench_N\n"
        "bench_service\tserver_ms_.*\t< 5\n"
        "bench_pickers\tBM_PickerFirstPage/.*\t< 50\n");
    const BenchSummary::Table t = BenchSummary::make(dir, goals);

    struct Case { const char *program, *figure, *goal, *measured, *reference, *result; };
    const Case cases[] = {
        {"bench_posting", "sale5_1", ">= 0.5x", "100.0 (0.500x)", "pgbench_1 200.0", "ok"},
        {"bench_posting", "sale5_own_account_8", ">= 0.5x", "480.0 (0.600x)", "pgbench_8 800.0", "ok"},
        {"bench_posting", "sale5_kept_totals_ratio_8", ">= 0.95", "0.970", "", "ok"},
        // without a goal: the figure; a rate with its ratio to pgbench of as many clients,
        // a ratio and pgbench itself without one
        {"bench_posting", "transfer10_8", "-", "200.0 (0.250x)", "pgbench_8 800.0", ""},
        {"bench_posting", "bo_return5_8_to_sale", "-", "0.900", "", ""},
        {"bench_posting", "pgbench_8", "-", "800.0", "", ""},
        {"bench_reports", "BM_FirstScreen/0/iterations:1/real_time (sales_year)", "< 2000", "2500.0",
         "BM_SeqScanStockChange/iterations:1/real_time 1500.0", "MISSED"},
        {"bench_reports", "BM_FirstScreen/1/iterations:1/real_time", "< 2000", "800.0", "BM_SeqScanStockChange/iterations:1/real_time 1500.0", "ok"},
        {"bench_reports", "BM_FirstScreen/0/iterations:1/real_time#rows (sales_year)", "-", "500.0", "", ""},
        {"bench_reports", "BM_FirstScreen/2/iterations:1/real_time", "-", "-", "", "ERROR: no such table"},
        {"bench_stockviews", "BM_StockView/0", "< 2000", "120.0", "", "ok"},
        {"bench_stockviews", "BM_StockView/1", "< 2000", "3000.0", "", "MISSED"},
        {"bench_money", "(expense|deposit)_1", ">= 0.5x", "-", "", "NO SUCH FIGURE"},
        {"bench_goods", "BM_GoodsListOpen/real_time", "-", "2.50", "", ""},
        {"bench_goods", "BM_Pinyin/7", "-", "0.000410", "", ""},
        {"bench_service", "server_ms_.*", "< 5", "-", "", "FAILED RUN"},
        {"bench_pickers", "BM_PickerFirstPage/.*", "< 50", "-", "", "not measured"},
    };
    for (const Case &c : cases) {
        QStringList want{QString::fromUtf8(c.program), QString::fromUtf8(c.figure), QString::fromUtf8(c.goal), QString::fromUtf8(c.measured)};
        if (*c.reference) want << QString::fromUtf8(c.reference);
        if (*c.result) want << QString::fromUtf8(c.result);
        EXPECT_EQ(rowOf(t.text, want[0], want[1]), want) << c.figure << "\n" << t.text.toStdString();
    }
    EXPECT_EQ(t.met, 5);
    EXPECT_EQ(t.missed, 4); // two over their goal, a missing figure, an error
    EXPECT_EQ(t.notMeasured, 1);
    EXPECT_EQ(t.failedRuns, 1);
    EXPECT_NE(t.text.indexOf(QStringLiteral("did not finish: bench_service, bench_stockviews")), -1) << t.text.toStdString();
}
} // namespace
