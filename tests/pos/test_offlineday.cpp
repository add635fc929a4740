// An offline day at one counter in one process: the sale screen's sale on the file,
// uploads between the sales, a refresh, a renumbered receipt beside the number the
// screen holds, and the server going away in the middle of an upload.
#include "core/base/datetext.h"
#include "core/base/inifile.h"
#include "core/db/dbconnection.h"
#include "core/db/myadoquery.h"
#include "pos/engine/localfile.h"
#include "pos/engine/localrefresh.h"
#include "pos/engine/localupload.h"
#include "pos/engine/possale.h"
#include "tests/pos/posfixture.h"
#include "tests/support/postingfixture.h"
#include <QSqlDatabase>
#include <QSqlQuery>

using Pos::Payment;
using Pos::Sale;

namespace {
const QString W = QStringLiteral("主仓库");
const QString kCheck = QStringLiteral("server-check");

using PosTest::NoLog;

class OfflineDay : public PosTest::CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        exec(QStringLiteral("update PartBasic set P_RetailPrice = 10, P_Member_Price = 9 where P_ID = 'A1'"));
        stockUp({{QStringLiteral("A1"), 100, 4}});
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', '主仓库')"));
        exec(QStringLiteral("update Sys_Setup set Fkc = 0, SelectMH = 0, POSws = 2, POSws_zt = 0, P_MinimumPrice_TS = 0, set_xscb = 0"));
        nameServerInSettings();
        refresh();
        pos->OpenLocal();
        DbConnection::open(kCheck, TestSupport::cluster(), dbName);
        sale = std::make_unique<Sale>();
        setUp(*sale);
    }
    void TearDown() override
    {
        sale.reset();
        DbConnection::close(kCheck);
        CounterTest::TearDown();
    }
    void refresh()
    {
        NoLog log;
        ASSERT_TRUE(Pos::UpdateLocalData(TestSupport::cluster(), dbName, Pos::RefreshChoice{}, log));
    }
    static void setUp(Sale &s)
    {
        s.settings = Pos::SaleSettings::Load();
        s.operatorName = QStringLiteral("收银三");
        s.operatorCode = QStringLiteral("03");
        s.chainId = QStringLiteral("02");
        s.warehouse = W;
        s.NextSheet();
    }
    // Scans `count` times A1 and pays cash, as the screen does; the next sheet follows.
    QString sell(Sale &s, int count = 1)
    {
        for (int i = 0; i < count; ++i) EXPECT_EQ(s.Enter(QStringLiteral("A1")).kind, Sale::Entry::Added);
        const Currency total = Sale::totals(s.lines()).amount;
        const QString number = s.SaveSale(Payment::FromCheckout(total, total, {}, total, {}, {}, {}, {}, false)).number;
        s.NextSheet();
        return number;
    }
    Currency onServer(const QString &sql) { return PostingFixture::scalar(sql, kCheck); }
    int pending()
    {
        QSqlQuery q(QSqlDatabase::database(DbConnection::mainConnectionName(), false));
        q.exec(QStringLiteral("select count(*) from PJ_CK where POSXS_ZT = 0"));
        return q.next() ? q.value(0).toInt() : -1;
    }
    std::unique_ptr<Sale> sale;
};
} // namespace

// Selling, uploading and refreshing take turns on the one file without waiting for
// one another: every sale after an upload saves, and every upload takes what is new.
TEST_F(OfflineDay, SellingGoesOnBetweenUploadsAndRefreshes)
{
    const QString first = sell(*sale);
    Pos::UploadResult up = Pos::UploadLocalData(first);
    ASSERT_TRUE(up.ok) << up.message.toStdString();
    EXPECT_EQ(up.uploaded, 1);
    // the scan after the upload, on the same sale and on a new one
    const QString second = sell(*sale, 2);
    Sale other;
    setUp(other);
    EXPECT_EQ(other.sheetNo.right(4), QStringLiteral("5003"));
    up = Pos::UploadLocalData({});
    EXPECT_EQ(up.uploaded, 1);
    EXPECT_EQ(up.failed, 0);
    refresh();
    const QString third = sell(*sale);
    up = Pos::UploadLocalData({});
    EXPECT_EQ(up.uploaded, 1);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(QStringList({first.right(4), second.right(4), third.right(4)}), QStringList({"5001", "5002", "5003"}));
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from StockChange where Zt = 4")), Currency(4));
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A1"), W, kCheck), Currency(96));
}

// Another counter of the same operator uploaded its 5001 first: the receipt moves to a
// number that neither the screen's sheet nor its next one can take, so the sale the
// screen then saves keeps its own lines and each goes up once.
TEST_F(OfflineDay, ARenumberedReceiptLeavesTheScreensNumbersAlone)
{
    const QString first = sell(*sale);
    const QString shown = sale->sheetNo;
    TMyADOQuery other(kCheck);
    other.SQL.Add(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, POS_Key) values (:v0, :v1, 1, '收银三', 'other')"));
    other.setParams(first, DateText::now());
    other.ExecQuery();
    const Pos::UploadResult up = Pos::UploadLocalData({});
    EXPECT_EQ(up.uploaded, 1);
    EXPECT_EQ(up.renumbered, 1);
    QSqlQuery q(QSqlDatabase::database(DbConnection::mainConnectionName(), false));
    q.exec(QStringLiteral("select id from PJ_CK"));
    ASSERT_TRUE(q.next());
    const QString moved = q.value(0).toString();
    q.finish();
    EXPECT_NE(moved, first);
    EXPECT_NE(moved, shown);
    // the screen sells under the number it showed, then under the next free one
    EXPECT_EQ(sell(*sale), shown);
    EXPECT_NE(sale->sheetNo, moved);
    const QString after = sell(*sale);
    EXPECT_NE(after, moved);
    EXPECT_EQ(Pos::UploadLocalData({}).uploaded, 2);
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from StockChange where Zt = 4")), Currency(3));
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A1"), W, kCheck), Currency(97));
    EXPECT_EQ(pending(), 0);
}

// The server goes away before the first receipt, in the middle, and after the last one
// (before the counter has its confirmation): the upload stops there and says so once;
// every receipt stays pending, and the next upload finds the ones that did arrive by
// their key and posts the others, each once.
TEST_F(OfflineDay, AServerGoneMidUploadLeavesEveryReceiptUploadedOrPending)
{
    constexpr int kSold = 6;
    int journal = 0;
    for (int cutAfter : {0, 3, kSold}) {
        SCOPED_TRACE(cutAfter);
        IniFile log = IniFile::inHome(Pos::UploadLogFile());
        log.EraseSection(DateText::today());
        for (int i = 0; i < kSold; ++i) sell(*sale);
        // the progress after the connections and the reading (0, 10, 20, 30), then one a receipt
        int calls = 0;
        const Pos::UploadResult cut = Pos::UploadLocalData({}, [&](int) {
            if (++calls != 4 + cutAfter) return;
            TestSupport::endServerSession(QStringLiteral("ADOC_Server"), kCheck);
        });
        EXPECT_TRUE(cut.connectionLost);
        EXPECT_EQ(cut.uploaded + cut.marked, 0);
        EXPECT_EQ(cut.failed, 0);
        EXPECT_EQ(cut.left, kSold);
        EXPECT_FALSE(cut.message.isEmpty());
        EXPECT_TRUE(Pos::UploadSummary(cut).contains(QStringLiteral("与服务器的连接已断开")));
        // said once: at most the receipt that was cut off is in the log
        EXPECT_LE(log.ReadSection(DateText::today()).size(), 1);
        for (const QString &key : log.ReadSection(DateText::today()))
            EXPECT_FALSE(log.ReadString(DateText::today(), key).contains(QStringLiteral("数据库连接未打开")));
        EXPECT_EQ(pending(), kSold);

        const Pos::UploadResult next = Pos::UploadLocalData({});
        EXPECT_FALSE(next.connectionLost);
        EXPECT_EQ(next.marked, cutAfter == 0 ? 0 : cutAfter);
        EXPECT_EQ(next.uploaded + next.marked, kSold);
        EXPECT_EQ(pending(), 0);
        journal += kSold;
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from StockChange where Zt = 4")), Currency(journal));
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from PJ_CK where POS_Key is not null")), Currency(journal));
        EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A1"), W, kCheck), Currency(100 - journal));
    }
}
