// The upload of receipts sold on the offline file: what each kind of receipt leaves
// on the server, a replay after a lost local mark, and a number another counter took.
#include "core/base/datetext.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "pos/engine/localupload.h"
#include "tests/pos/posfixture.h"
#include "tests/support/postingfixture.h"

using PostingFixture::stockOf;

namespace {
const QString W = QStringLiteral("主仓库");
QString no(int serial) { return QStringLiteral("LS2024051703-%1").arg(serial); }

// Each case on both routes of the upload: receipts without goods taken back through the
// one-call posting (p_SaveDJ), and every receipt through p_PostLines with its lines in
// the call; both leave the same books.
class Upload : public PosTest::CounterTest, public ::testing::WithParamInterface<bool> {
protected:
    Pos::UploadResult upload() { return Pos::UploadLocalData({}, {}, Pos::UploadOptions{GetParam()}); }
    void SetUp() override
    {
        CounterTest::SetUp();
        nameServerInSettings();
        received = stockUp({{QStringLiteral("B1"), 100, 2}, {QStringLiteral("F1"), 2, 5}});
        local();
    }
    QString received; // the receipt that brought the stock
    QString pendingLog(const QString &number)
    {
        return IniFile::inHome(Pos::UploadLogFile()).ReadString(DateText::today(), number);
    }
    QString value(const QString &sql)
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.OpenQuery();
        return q.Fields(0).AsString();
    }
    int pending() { return localValue(QStringLiteral("select count(*) from PJ_CK where POSXS_ZT = 0")).toInt(); }
};
}

INSTANTIATE_TEST_SUITE_P(BothRoutes, Upload, ::testing::Bool(),
                         [](const auto &i) { return i.param ? std::string("LinesInCall") : std::string("OneCall"); });

TEST_P(Upload, EachReceiptPostsAsSoldAndAFailureStaysPending)
{
    std::vector<PosTest::OfflineReceipt> receipts(5);
    receipts[0] = {no(5001), {}, 120, 120, 120, {}, {}, 0, 0, {{QStringLiteral("B1"), 2, 60, QStringLiteral("箱")}}};
    receipts[1] = {no(5002), {}, Currency::fromString(u"18.9"), Currency::fromString(u"18.9"), Currency::fromString(u"18.9"), {}, {}, 0, 0,
                   {{QStringLiteral("A1"), 3, 7, QStringLiteral("个"), Currency::fromString(u"0.9")}}};
    receipts[2] = {no(5003), {}, 30, 30, 30, {}, {}, 0, 0, {{QStringLiteral("F1"), 3, 10, QStringLiteral("个")}}};
    receipts[3] = {no(5004), QStringLiteral("M1"), 50, 50, 30, 20, {}, 5, 30, {{QStringLiteral("A1"), 1, 50, QStringLiteral("个")}}};
    receipts[4] = {no(5005), {}, 9, 9, 9, {}, {}, 0, 0, {{QStringLiteral("ZZ"), 1, 9, QStringLiteral("个")}}};
    for (auto &r : receipts) saveOffline(r);
    exec(QStringLiteral("update PartBasic set Lately_PurchasePrice = 5 where P_ID = 'A1'"));

    const Pos::UploadResult res = upload();
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    EXPECT_EQ(res.uploaded, 4);
    EXPECT_EQ(res.failed, 1);

    // an auxiliary-unit line moves base units; its cost is per box
    EXPECT_EQ(stockOf(QStringLiteral("B1"), W), Currency(76));
    EXPECT_EQ(scalar(QStringLiteral("select Unit_SL from StockChange where id = '%1'").arg(no(5001))), Currency(24));
    EXPECT_EQ(scalar(QStringLiteral("select t_sl from StockChange where id = '%1' and P_ID = 'B1'").arg(received)), Currency(76));
    EXPECT_EQ(scalar(QStringLiteral("select Cb from StockChange where id = '%1'").arg(no(5001))), Currency(24));
    // no server stock row: made negative at what the goods were bought at
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(-4));
    EXPECT_EQ(scalar(QStringLiteral("select Part_CB from Stock where P_ID = 'A1'")), Currency(5));
    // first-in first-out goods beyond their layers: posted, not refused
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W), Currency(-1));
    EXPECT_EQ(scalar(QStringLiteral("select XS_CB from PJ_CK where id = '%1'").arg(no(5003))), Currency(15));
    // stored value and points: the member changed once, the head keeps the local values
    EXPECT_EQ(scalar(QStringLiteral("select M_Money from Member where M_ID = 'M1'")), Currency(480));
    EXPECT_EQ(scalar(QStringLiteral("select M_Integral from Member where M_ID = 'M1'")), Currency(75));
    EXPECT_EQ(scalar(QStringLiteral("select M_Consume from Member where M_ID = 'M1'")), Currency(50));
    EXPECT_EQ(scalar(QStringLiteral("select FK_Czk + jf * 1000 + XF_JF * 1000000 from PJ_CK where id = '%1'").arg(no(5004))),
              Currency(30005020));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where Date_Time = '2024-05-17 10:00:00' and U_Name = '收银三'"
                                    " and Chain_ID = '02' and POS_Key is not null")),
              Currency(4))
        << value(QStringLiteral("select string_agg(concat_ws('|', id, Date_Time, U_Name, Chain_ID, POS_Key), ',') from PJ_CK")).toStdString();
    // the failing receipt: nothing on the server, not even its key, pending at the
    // counter, its error logged
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where id = '%1'").arg(no(5005))), Currency(0));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from POS_UploadKey where POS_Key = '%1'").arg(receipts[4].key)), Currency(0));
    EXPECT_EQ(pending(), 1);
    EXPECT_FALSE(pendingLog(no(5005)).isEmpty());
    EXPECT_EQ(PostingFixture::badLayers(), 0);

    // once its goods exist, the next upload posts it alone
    exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Unit, P_Costing, Kc_SP) values ('ZZ', 'ZZ', '个', '加权平均法', 0)"));
    const Pos::UploadResult next = upload();
    EXPECT_EQ(next.uploaded, 1);
    EXPECT_EQ(next.failed, 0);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id = '%1' and POS_Key = '%2'").arg(no(5005), receipts[4].key)),
              Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id like 'LS%'")), Currency(5));
}

TEST_P(Upload, AReplayAfterALostLocalMarkChangesNothing)
{
    PosTest::OfflineReceipt r{no(5001), QStringLiteral("M1"), 60, 60, 40, 20, {}, 6, 0,
                              {{QStringLiteral("B1"), 1, 60, QStringLiteral("箱")}}};
    saveOffline(r);
    // the counter loses the mark after the server's commit
    localExec(QStringLiteral("create trigger lose_mark before update of POSXS_ZT on PJ_CK begin select raise(abort, 'disk full'); end"));
    Pos::UploadResult first = upload();
    EXPECT_EQ(first.failed, 1);
    EXPECT_EQ(pending(), 1);
    localExec(QStringLiteral("drop trigger lose_mark"));
    Pos::UploadResult again = upload();
    EXPECT_EQ(again.uploaded, 0);
    EXPECT_EQ(again.marked, 1);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id like 'LS%'")), Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where Zt = 4")), Currency(1));
    EXPECT_EQ(stockOf(QStringLiteral("B1"), W), Currency(88));
    EXPECT_EQ(scalar(QStringLiteral("select M_Money from Member where M_ID = 'M1'")), Currency(480));
    EXPECT_EQ(scalar(QStringLiteral("select M_Integral from Member where M_ID = 'M1'")), Currency(106));
    // a third run finds nothing pending
    EXPECT_EQ(upload().uploaded + upload().marked, 0);
}

TEST_P(Upload, ANumberAnotherCounterTookMovesOnBothSides)
{
    // the other counter of the same operator uploaded its 5001 first
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, POS_Key) values (:v0, '2024-05-17 09:00:00', 1, '收银三', 'other')"),
         {no(5001)});
    PosTest::OfflineReceipt a{no(5001), {}, 7, 7, 7, {}, {}, 0, 0, {{QStringLiteral("A1"), 1, 7, QStringLiteral("个")}}};
    PosTest::OfflineReceipt b{no(5002), {}, 8, 8, 8, {}, {}, 0, 0, {{QStringLiteral("A1"), 1, 8, QStringLiteral("个")}}};
    saveOffline(a);
    saveOffline(b);
    const Pos::UploadResult res = upload();
    EXPECT_EQ(res.uploaded, 2);
    EXPECT_EQ(res.renumbered, 1);
    // 5003 is the number the sale screen shows next: the receipt goes beyond it
    EXPECT_EQ(localValue(QStringLiteral("select id from PJ_CK where POS_Key = ?"), {a.key}).toString(), no(5004));
    EXPECT_EQ(localValue(QStringLiteral("select count(*) from StockChange where id = ?"), {no(5004)}).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select YS_je from PJ_CK where id = '%1'").arg(no(5004))), Currency(7));
    EXPECT_EQ(scalar(QStringLiteral("select YS_je from PJ_CK where id = '%1'").arg(no(5002))), Currency(8));
    EXPECT_TRUE(pendingLog(no(5001)).contains(no(5004)));
}

// A renumbered receipt whose local mark was lost: the server's key names the number it
// took, so the next upload only marks it, under that number, on both sides.
TEST_P(Upload, ARenumberedReceiptWhoseMarkWasLostIsMarkedUnderItsNewNumber)
{
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, POS_Key) values (:v0, '2024-05-17 09:00:00', 1, '收银三', 'other')"),
         {no(5001)});
    PosTest::OfflineReceipt a{no(5001), {}, 7, 7, 7, {}, {}, 0, 0, {{QStringLiteral("A1"), 1, 7, QStringLiteral("个")}}};
    saveOffline(a);
    localExec(QStringLiteral("create trigger lose_mark before update of POSXS_ZT on PJ_CK begin select raise(abort, 'disk full'); end"));
    const Pos::UploadResult first = upload();
    EXPECT_EQ(first.failed, 1);
    localExec(QStringLiteral("drop trigger lose_mark"));
    EXPECT_EQ(value(QStringLiteral("select id from POS_UploadKey where POS_Key = '%1'").arg(a.key)).toStdString(),
              no(5003).toStdString());

    const Pos::UploadResult again = upload();
    EXPECT_EQ(again.uploaded, 0);
    EXPECT_EQ(again.marked, 1);
    EXPECT_EQ(again.renumbered, 1);
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(localValue(QStringLiteral("select id from PJ_CK where POS_Key = ?"), {a.key}).toString(), no(5003));
    EXPECT_EQ(localValue(QStringLiteral("select count(*) from StockChange where id = ?"), {no(5003)}).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id = '%1' and POS_Key = '%2'").arg(no(5003), a.key)), Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where Zt = 4")), Currency(1));
}

// A receipt's lines keep their notes on the server (a gift, 赠送, beside a sale), and a
// receipt with goods taken back (退货, a negative quantity) brings them back into stock
// at the warehouse cost, opening a layer of first-in first-out goods.
TEST_P(Upload, NotesAndGoodsTakenBackPostAsSold)
{
    PosTest::OfflineReceipt gift{no(5001), {}, 7, 7, 7, {}, {}, 0, 0,
                                 {{QStringLiteral("A1"), 1, 7, QStringLiteral("个"), 1, QStringLiteral("销售")},
                                  {QStringLiteral("A1"), 1, 7, QStringLiteral("个"), 0, QStringLiteral("赠送")}}};
    PosTest::OfflineReceipt back{no(5002), {}, 2, 2, 2, {}, {}, 0, 0,
                                 {{QStringLiteral("A1"), 1, 7, QStringLiteral("个"), 1, QStringLiteral("销售")},
                                  {QStringLiteral("F1"), -1, 5, QStringLiteral("个"), 1, QStringLiteral("退货")}}};
    saveOffline(gift);
    saveOffline(back);
    exec(QStringLiteral("update PartBasic set Lately_PurchasePrice = 5 where P_ID = 'A1'"));
    const Pos::UploadResult res = upload();
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    EXPECT_EQ(res.uploaded, 2) << res.lastError.toStdString();
    EXPECT_EQ(value(QStringLiteral("select string_agg(bz, ',' order by Auto_ID) from StockChange where id = '%1'").arg(no(5001))),
              QStringLiteral("销售,赠送"));
    EXPECT_EQ(value(QStringLiteral("select string_agg(bz, ',' order by Auto_ID) from StockChange where id = '%1'").arg(no(5002))),
              QStringLiteral("销售,退货"));
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(-3));
    // the goods taken back: in stock again, an open layer of 1 at the warehouse cost
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W), Currency(3));
    EXPECT_EQ(scalar(QStringLiteral("select t_sl from StockChange where id = '%1' and P_ID = 'F1' and Layer_Spent is not true").arg(no(5002))),
              Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select -CB_JE from StockChange where id = '%1' and P_ID = 'F1'").arg(no(5002))), Currency(5));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where POS_Key in ('%1', '%2')").arg(gift.key, back.key)), Currency(2));
    EXPECT_EQ(pending(), 0);
}

// A receipt whose line would corrupt stock or costs (a quantity of 0, a price or a rate
// below 0) is refused on either route (without goods taken back, and with them) and
// stays pending with its error logged, nothing of it on the server; what the counter
// writes itself (a gift at rate 0, a price of 0, goods taken back) posts beside it.
TEST_P(Upload, ALineThatWouldCorruptTheBooksKeepsItsReceiptPending)
{
    const struct {
        const char *name;
        QList<PosTest::SoldLine> lines;
        QString logged;   // the error logged; empty: the receipt posts
    } cases[] = {
        {"quantity 0", {{QStringLiteral("A1"), 0, 7, QStringLiteral("个")}}, QStringLiteral("数量必须大于0")},
        {"price below 0", {{QStringLiteral("F1"), 1, -5, QStringLiteral("个")}}, QStringLiteral("单价不能小于0")},
        {"rate below 0", {{QStringLiteral("A1"), 1, 7, QStringLiteral("个"), Currency::fromString(u"-0.5")}},
         QStringLiteral("折扣率不能小于0")},
        {"quantity 0 beside goods taken back",
         {{QStringLiteral("A1"), 0, 7, QStringLiteral("个")}, {QStringLiteral("F1"), -1, 5, QStringLiteral("个"), 1, QStringLiteral("退货")}},
         QStringLiteral("数量必须大于0")},
        {"a gift at rate 0 and a price of 0",
         {{QStringLiteral("A1"), 1, 7, QStringLiteral("个"), 0, QStringLiteral("赠送")}, {QStringLiteral("A1"), 1, 0, QStringLiteral("个")}},
         {}},
        {"goods taken back", {{QStringLiteral("F1"), -1, 5, QStringLiteral("个"), 1, QStringLiteral("退货")}}, {}},
    };
    int serial = 5001;
    std::vector<PosTest::OfflineReceipt> receipts;
    for (const auto &c : cases) {
        receipts.push_back({no(serial++), {}, 0, 0, 0, {}, {}, 0, 0, c.lines});
        saveOffline(receipts.back());
    }
    const Pos::UploadResult res = upload();
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    int refused = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        const QString number = receipts[i].number;
        const bool posts = c.logged.isEmpty();
        refused += posts ? 0 : 1;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id = '%1'").arg(number)), Currency(posts ? 1 : 0)) << c.name;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where id = '%1'").arg(number)),
                  Currency(posts ? int(c.lines.size()) : 0))
            << c.name;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from POS_UploadKey where POS_Key = '%1'").arg(receipts[i].key)),
                  Currency(posts ? 1 : 0))
            << c.name;
        EXPECT_EQ(localValue(QStringLiteral("select POSXS_ZT from PJ_CK where id = ?"), {number}).toInt(), posts ? 1 : 0) << c.name;
        if (!posts) EXPECT_TRUE(pendingLog(number).contains(c.logged)) << c.name << " " << pendingLog(number).toStdString();
    }
    EXPECT_EQ(res.failed, refused);
    EXPECT_EQ(res.uploaded, int(std::size(cases)) - refused);
    // the stock holds what the posted receipts moved: 2 of A1 out, 1 of F1 back
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(-2));
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W), Currency(3));
}

// An account set whose counter objects date from before the upload's claim, or from
// before the one-call posting stored the key, gets them on the first upload, and its
// receipts carry their keys on the server.
TEST_P(Upload, AnAccountSetWithoutTheClaimGetsItOnTheFirstUpload)
{
    const char *dropped[] = {"drop function kv_PosReceiptClaim(varchar, varchar, varchar, varchar, varchar, boolean)",
                             "drop function kv_PostedOrRaise(int, varchar, varchar)",
                             "drop function kv_LineRefusal(numeric, numeric, numeric, boolean)"};
    int serial = 5001;
    for (const char *drop : dropped) {
        exec(QString::fromLatin1(drop));
        PosTest::OfflineReceipt a{no(serial), {}, 7, 7, 7, {}, {}, 0, 0, {{QStringLiteral("A1"), 1, 7, QStringLiteral("个")}}};
        saveOffline(a);
        const Pos::UploadResult res = upload();
        ASSERT_TRUE(res.ok) << drop << res.message.toStdString();
        EXPECT_EQ(res.uploaded, 1) << drop << res.lastError.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id = '%1' and POS_Key = '%2'").arg(no(serial), a.key)),
                  Currency(1))
            << drop;
        ++serial;
    }
}
