// The benchmark data set's repair orders, made on a small account the way the
// addition makes them (scaled from 100,000 orders to 200): stock equals the
// movements, the layers stay within what came in, the per-day summary matches the
// journal, and every order is posted with its parts, items and head.
#include "backoffice/service/engine/repairorder.h"
#include "core/db/exesql.h"
#include "core/db/rmohelper.h"
#include "core/posting/documentposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <QFile>

using namespace PostingFixture;

namespace {
class RepairDataSet : public PostingFixture::BooksChecked<TestSupport::DbTest> {};

TEST_F(RepairDataSet, OrdersKeepStockLayersAndSummary)
{
    ensureSchema();
    addSettlement(QStringLiteral("现金"), Currency());
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"));
    for (int c = 1; c <= 20; ++c) addCustomer(QStringLiteral("C%1").arg(c, 5, 10, QLatin1Char('0')), QStringLiteral("客户%1").arg(c));
    QList<Posting::Line> lines;
    for (int g = 1; g <= 6; ++g) {
        const QString id = QStringLiteral("G%1").arg(g, 6, 10, QLatin1Char('0'));
        addGoods({id, QStringLiteral("商品%1").arg(g), g <= 2 ? Fifo : Average});
        DMx::ExeSQL(QStringLiteral("update PartBasic set P_RetailPrice = :v0 where P_ID = :v1"), {10 + g, id});
        lines << Posting::Line{id, Currency(100), Currency(5 + g)};
    }
    for (int w = 1; w <= 10; ++w) {
        Posting::Document d;
        d.warehouse = w == 1 ? QStringLiteral("主仓库") : QStringLiteral("仓库%1").arg(w, 2, 10, QLatin1Char('0'));
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商");
        d.lines = lines;
        Posting::postPurchase(d);
    }
    QFile f(QStringLiteral(KORVEX_TEST_ADDONS_DIR "/10_repair.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString script = QString::fromUtf8(f.readAll());
    // (the addition writes each count of the full data set as ${N:count})
    script.replace(QStringLiteral("${N:100000}"), QStringLiteral("200"));
    // as the data set applies it: batch by batch, each order committed; a first run
    // is stopped after some orders, a second one goes on without posting any twice
    script.replace(QStringLiteral("i % a_workers <> a_worker"), QStringLiteral("i % a_workers <> a_worker or i >= kvr_limit()"));
    DMx::ExeSQL(QStringLiteral("create function kvr_limit() returns int language sql as 'select 70'"));
    for (const QString &batch : TRmoHelper::SplitScript(script)) DMx::ExeSQL(batch, {});
    DMx::ExeSQL(QStringLiteral("create or replace function kvr_limit() returns int language sql as 'select 1000000'"));
    for (const QString &batch : TRmoHelper::SplitScript(script)) DMx::ExeSQL(batch, {});

    EXPECT_EQ(scalar("select count(*) from PJ_CK where Dj_zt = 4"), Currency(200));
    EXPECT_EQ(scalar("select count(*) from StockChange where Zt = 6 and wx_zt = 0"), Currency(600));
    EXPECT_EQ(scalar("select count(*) from StockChange where Zt = 6 and wx_zt = 1"), Currency(400));
    EXPECT_EQ(scalar("select count(*) from PJ_CK where Dj_zt = 4 and YS_je - SS_je > 0"), Currency(50)); // every fourth on credit
    EXPECT_EQ(scalar("select count(*) from T_Table"), Currency(0));
    for (int w = 1; w <= 10; ++w)
        for (int g = 1; g <= 6; ++g) {
            const QString warehouse = w == 1 ? QStringLiteral("主仓库") : QStringLiteral("仓库%1").arg(w, 2, 10, QLatin1Char('0'));
            const QString id = QStringLiteral("G%1").arg(g, 6, 10, QLatin1Char('0'));
            EXPECT_EQ(stockOf(id, warehouse), movementSum(id, warehouse)) << id.toStdString() << warehouse.toStdString();
            if (g <= 2) EXPECT_EQ(openLayers(id, warehouse), stockOf(id, warehouse)) << id.toStdString() << warehouse.toStdString();
        }
    EXPECT_EQ(badLayers(), 0);
    EXPECT_EQ(summaryDifferences(), 0);
    EXPECT_EQ(scalar("select sum(C_Money) from CustomerBasic"),
              scalar("select sum(YS_je - SS_je) from PJ_CK where Dj_zt = 4 and C_id in (select C_ID from CustomerBasic)"));
}
} // namespace
