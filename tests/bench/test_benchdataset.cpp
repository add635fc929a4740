// The benchmarks' shared data set, built at a hundredth of its size on a fresh account
// set: every batch of the generator and every addition runs against the schema as it
// stands, and what it leaves agrees with itself as posted data does (stock and layers
// with the journal, every kept figure with a fresh sum, the heads' history row numbers
// counted). A schema change that breaks the data set fails here, not an hour into a
// benchmark machine's first build.
#include "bench/benchdataset.h"
#include "core/db/myadoquery.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <QDir>

using namespace PostingFixture;

namespace {
class BenchDataSetTest : public TestSupport::DbTest {};

TEST_F(BenchDataSetTest, SmallSetBuildsWithEveryAdditionAndAgreesWithItself)
{
    ensureSchema();
    ASSERT_NO_THROW(BenchDataSet::fill(DbConnection::mainConnectionName(), 0.01));

    // every addition applied once
    QDir addons(QStringLiteral(KORVEX_BENCH_ADDONS_DIR));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kv_bench_addons")).toDouble(),
              double(addons.entryList({QStringLiteral("*.sql")}, QDir::Files).size()));

    // a hundredth of each kind, the additions' postings among them
    struct Count { const char *what; const char *sql; double atLeast; };
    const Count counts[] = {
        {"goods", "select count(*) from PartBasic where P_ID like 'G%'", 1000},
        {"counter receipts", "select count(*) from PJ_CK where id like 'LS%'", 10000},
        {"repair orders", "select count(*) from PJ_CK where id like 'WX%'", 1000},
        {"journal rows", "select count(*) from StockChange", 200000},
        // kept figures the load left empty, made anew
        {"sale rankings", "select count(*) from kv_SalePartyDay", 1},
        {"partner totals over all days", "select count(*) from kv_SalePartyAll", 1},
        {"customer totals", "select count(*) from kv_CustomerSpend", 1},
        {"sales lines per day", "select count(*) from SalesLineDaySum", 1},
        {"life sums", "select count(*) from StockLifeSum", 1},
        {"period sums", "select count(*) from StockPeriodSum", 1},
        {"goods months", "select count(*) from kv_GoodsUnitMonth", 1},
        {"goods unit years", "select count(*) from kv_GoodsUnitYear", 1},
        {"goods years", "select count(*) from kv_GoodsYearSum", 1},
        {"supplier goods", "select count(*) from kv_SupplierGoodsDay", 1},
        {"takings", "select count(*) from TakingsDaySum", 1},
        {"supplier totals", "select count(*) from kv_SupplierLedger", 1},
        {"customer totals", "select count(*) from kv_CustomerLedger", 1},
    };
    for (const Count &c : counts)
        EXPECT_GE(scalar(QString::fromLatin1(c.sql)).toDouble(), c.atLeast) << c.what;

    EXPECT_EQ(summaryDifferences(), 0);
    EXPECT_EQ(badLayers(), 0);
    // (the document queries' goods of addition 45 have movements without stock rows)
    EXPECT_EQ(scalar(QStringLiteral(
                  "select count(*) from (select P_ID, W_Name, sum(Part_SL) q from Stock group by 1, 2) s"
                  " full join (select P_ID, W_Name, sum(dsl) q from StockDaySum group by 1, 2) d using (P_ID, W_Name)"
                  " where P_ID like 'G%' and coalesce(s.q, 0) <> coalesce(d.q, 0)")),
              Currency());
    // each head with lines counts the rows the business history shows for it
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK k where kv_rows = 0"
                                    " and exists (select 1 from StockChange c where c.id = k.id)")),
              Currency());
}
} // namespace
