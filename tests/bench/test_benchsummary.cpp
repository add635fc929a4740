// The summary a benchmark run prints: a rate taken with N connections is shown against
// pgbench's rate with N clients of the same run; ratios and pgbench itself are not.
#include "bench/benchsupport.h"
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
