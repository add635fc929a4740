// Document numbers, time-stamp keys and operator ids.
#include "core/admin/operators.h"
#include "core/db/myadoquery.h"
#include "core/posting/numbering.h"
#include "core/db/rmohelper.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <algorithm>

namespace {
class NumberingTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
    }
    void exec(const QString &sql)
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.ExecQuery();
    }
};
}

TEST(NumberingText, TimeStampAndSequenceShapes)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 30, 12));
    EXPECT_EQ(Numbering::GetId(t), QStringLiteral("20240305143012"));
    EXPECT_EQ(Numbering::TimeStampKey(QStringLiteral("FK"), t), QStringLiteral("FK20240305143012"));
    EXPECT_EQ(Numbering::SequenceNumber(QStringLiteral("RK"), QDate(2024, 3, 5), QStringLiteral("02"), 7),
              QStringLiteral("RK2024030502-0007"));
}

TEST_F(NumberingTest, OperatorIds)
{
    struct Case { QStringList ids; QString next; };
    const QList<Case> cases = {
        {{}, QStringLiteral("02")},
        {{QStringLiteral("01")}, QStringLiteral("02")},
        {{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("07")}, QStringLiteral("08")},
        {{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("99"), QStringLiteral("100")}, QStringLiteral("02")},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from Users"));
        for (const QString &id : c.ids) {
            TMyADOQuery q;
            q.SQL.Add(QStringLiteral("insert into Users (id, U_Name) values (:v0, :v1)"));
            q.setParams(id, QStringLiteral("op") + id);
            q.ExecQuery();
        }
        EXPECT_EQ(Operators::NextId(), c.next) << qPrintable(c.ids.join(u','));
    }
}

TEST_F(NumberingTest, SequenceCountsPerOperatorAndDay)
{
    const QDate day(2024, 3, 5);
    EXPECT_EQ(Numbering::NextSequenceNumber(QStringLiteral("RK"), 2, day, QStringLiteral("张三"), QStringLiteral("02")),
              QStringLiteral("RK2024030502-0001"));
    exec(QStringLiteral("insert into PJ_RK (id, Date_Time, Dj_zt, U_Name, Settlement, SF) values"
                        " ('RK2024030502-0001','2024-03-05 10:00:00',1,'张三','现金',0),"
                        " ('RK2024030503-0005','2024-03-05 10:00:00',1,'李四','现金',0),"
                        " ('RK2024030402-0009','2024-03-04 10:00:00',1,'张三','现金',0)"));
    EXPECT_EQ(Numbering::NextSequenceNumber(QStringLiteral("RK"), 2, day, QStringLiteral("张三"), QStringLiteral("02")),
              QStringLiteral("RK2024030502-0002"));
    EXPECT_EQ(Numbering::NextCounterSheetNo(QDate(2024, 5, 17), QStringLiteral("王五"), QStringLiteral("03")),
              QStringLiteral("LS2024051703-0001"));
    EXPECT_EQ(Numbering::NextCounterSheetNo(QDate(2024, 5, 17), QStringLiteral("王五"), QStringLiteral("03"), false),
              QStringLiteral("LS2024051703-5001"));
}

// The counter's next sheet follows the operator's highest sheet of the day in its range
// (online below 5000, offline from 5001); drawn again after each sale, it is one
// statement sent, kept prepared from one sale to the next.
TEST_F(NumberingTest, CounterSheetsFollowTheOperatorsDayInTheirRange)
{
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, Settlement, SS) values"
                        " ('LS2024051703-0007','2024-05-17 10:00:00',1,'王五','现金',0),"
                        " ('LS2024051703-5003','2024-05-17 11:00:00',1,'王五','现金',0),"
                        " ('LS2024051603-0020','2024-05-16 10:00:00',1,'王五','现金',0),"
                        " ('LS2024051704-0030','2024-05-17 10:00:00',1,'赵六','现金',0),"
                        " ('CK2024051703-0040','2024-05-17 10:00:00',1,'王五','现金',0),"
                        " ('LS2024051803-4999','2024-05-18 10:00:00',1,'王五','现金',0)"));
    const struct {
        QDate day;
        bool online;
        const char *next;
    } cases[] = {
        {QDate(2024, 5, 17), true, "LS2024051703-0008"},  // other days, operators and kinds aside
        {QDate(2024, 5, 17), false, "LS2024051703-5004"},
        {QDate(2024, 5, 18), true, "LS2024051803-5000"},  // used up: the save refuses it
        {QDate(2024, 5, 19), true, "LS2024051903-0001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Numbering::NextCounterSheetNo(c.day, QStringLiteral("王五"), QStringLiteral("03"), c.online),
                  QString::fromLatin1(c.next)) << c.next;
    const quint64 before = DMx::StatementsSent();
    EXPECT_EQ(Numbering::NextCounterSheetNo(QDate(2024, 5, 17), QStringLiteral("王五"), QStringLiteral("03")),
              QStringLiteral("LS2024051703-0008"));
    EXPECT_EQ(DMx::StatementsSent() - before, 1u);
}

TEST_F(NumberingTest, ClaimedNumbersAndKeysNeverRepeat)
{
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, Settlement, SS) values"
                        " ('CK2024030502-0001','2024-03-05 10:00:00',1,'张三','现金',0),"
                        " ('CK2024030502-0002','2024-03-05 10:00:00',1,'张三','现金',0),"
                        " ('SK20240305143012','2024-03-05 14:30:12',3,'张三','现金',0)"));
    TRmoHelper h(DbConnection::mainConnectionName());
    h.BeginTrans();
    EXPECT_EQ(Numbering::ClaimSequenceNumber(QStringLiteral("CK2024030502-0001"), 4), QStringLiteral("CK2024030502-0003"));
    EXPECT_EQ(Numbering::ClaimSequenceNumber(QStringLiteral("CK2024030502-0009"), 4), QStringLiteral("CK2024030502-0009"));
    h.CommitTrans();
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 30, 12));
    EXPECT_EQ(Numbering::NextFreeTimeStampKey(Numbering::KeyTable::SalesHead, QStringLiteral("SK"), t),
              QStringLiteral("SK20240305143013"));
    EXPECT_EQ(Numbering::NextFreeTimeStampKey(Numbering::KeyTable::PurchaseHead, QStringLiteral("FK"), t),
              QStringLiteral("FK20240305143012"));
}

// Two workstations saving receipts in the same second: each claims its key inside its
// own saving transaction and gets a different one, without waiting for the other; a
// key is free again when the save that claimed it rolls back.
TEST_F(NumberingTest, TimeStampKeysClaimedInConcurrentSavesDiffer)
{
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, Settlement, SS) values"
                        " ('SK20240305143012','2024-03-05 14:30:12',3,'张三','现金',0)"));
    const QString second = QStringLiteral("numbering-second");
    openSecondConnection(second);
    const QString main = DbConnection::mainConnectionName();
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 30, 12));
    auto insertHead = [](const QString &conn, const QString &key) {
        TMyADOQuery q(conn);
        q.SQL.Add(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, Settlement, SS) values"
                                 " (:v0, '2024-03-05 14:30:12', 3, '李四', '现金', 0)"));
        q.setParam(0, key);
        q.ExecQuery();
    };
    TRmoHelper a(main), b(second);
    a.BeginTrans();
    b.BeginTrans();
    const QString ka = Numbering::ClaimTimeStampKey(QStringLiteral("SK"), t, main);
    const QString kb = Numbering::ClaimTimeStampKey(QStringLiteral("SK"), t, second);
    EXPECT_EQ(ka, QStringLiteral("SK20240305143013"));
    EXPECT_EQ(kb, QStringLiteral("SK20240305143014"));
    // another prefix in the same second is a key of its own
    EXPECT_EQ(Numbering::ClaimTimeStampKey(QStringLiteral("FK"), t, second), QStringLiteral("FK20240305143012"));
    insertHead(main, ka);
    a.CommitTrans(); // (the heads' balance trigger serialises the two inserts)
    insertHead(second, kb);
    b.RollbackTrans();
    // the rolled-back key is free again; the committed one stays taken
    b.BeginTrans();
    EXPECT_EQ(Numbering::ClaimTimeStampKey(QStringLiteral("SK"), t, second), QStringLiteral("SK20240305143014"));
    b.RollbackTrans();
    // outside a transaction a claim would protect nothing: refused
    EXPECT_THROW(Numbering::ClaimTimeStampKey(QStringLiteral("SK"), t, main), DbError);
    // a writer that bypasses the claim cannot repeat a number
    EXPECT_THROW(insertHead(second, ka), DbError);
}

// A claim takes the first second from the asked one on that no row carries, however
// the keys already taken lie: a run of consecutive seconds (a burst of saves), a gap
// inside or after it, keys of another form among them, keys of several tables.
TEST_F(NumberingTest, TimeStampKeyClaimFindsTheFirstFreeSecondAfterTakenOnes)
{
    struct Case { const char *name; QStringList taken; const char *claimed; };
    const auto burst = [](int from, int n) {
        QStringList keys;
        for (int s = from; s < from + n; ++s) keys << QStringLiteral("ZZ202403051430%1").arg(s, 2, 10, QLatin1Char('0'));
        return keys;
    };
    const Case cases[] = {
        {"nothing taken", {}, "ZZ20240305143000"},
        {"a burst of 40", burst(0, 40), "ZZ20240305143040"},
        {"a gap inside the burst", burst(0, 10) + burst(11, 20), "ZZ20240305143010"},
        {"taken only later", burst(5, 10), "ZZ20240305143000"},
        {"a key of another form inside the burst", burst(0, 10) + QStringList{QStringLiteral("ZZ20240305143003-1")},
         "ZZ20240305143010"},
        {"the burst crosses the minute", burst(0, 60) + QStringList{QStringLiteral("ZZ20240305143100")}, "ZZ20240305143101"},
        // (each key twice: a transfer's two legs)
        {"a burst of transfers", burst(0, 12) + burst(0, 12), "ZZ20240305143012"},
        {"a gap in a burst of transfers", burst(0, 5) + burst(0, 5) + burst(6, 4) + burst(6, 4), "ZZ20240305143005"},
        {"a key of the same length in another form", burst(0, 4) + QStringList{QStringLiteral("ZZ2024030514300A")},
         "ZZ20240305143004"},
        // (as many keys as seconds up to the highest, but one of them no second)
        {"a key of the same length in another form fills a gap's place",
         burst(0, 5) + burst(6, 7) + QStringList{QStringLiteral("ZZ2024030514300A")}, "ZZ20240305143005"},
    };
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 30, 0));
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from Xj_Yh_jl"));
        exec(QStringLiteral("delete from PJ_CK"));
        for (int i = 0; i < c.taken.size(); ++i)
            // (every third in the heads: one claim looks at every keyed table; a key
            // twice, as a transfer's legs, in the money journal)
            exec(i % 3 == 2 && c.taken.count(c.taken[i]) == 1 ? QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, Settlement, SS) values"
                                             " ('%1', '2024-03-05 14:30:00', 3, '张三', '现金', 0)").arg(c.taken[i])
                            : QStringLiteral("insert into Xj_Yh_jl (mc, je, rq, T_ID) values ('现金', 1, '2024-03-05 14:30:00', '%1')")
                                  .arg(c.taken[i]));
        TRmoHelper h(DbConnection::mainConnectionName());
        h.BeginTrans();
        EXPECT_EQ(Numbering::ClaimTimeStampKey(QStringLiteral("ZZ"), t), QLatin1String(c.claimed)) << c.name;
        h.RollbackTrans();
    }
}

// Claims after a burst of committed saves (each claim starts from the same second, as
// saves faster than one a second do): the next claim from any second of the burst
// takes the first free second after it, keys saved since without a claim stepped
// over; a claim from outside the burst starts at its own second; a save holding its
// claim open does not make the next one wait, and the keys differ.
TEST_F(NumberingTest, TimeStampKeyClaimAfterABurstOfCommittedSaves)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 30, 0));
    const auto key = [](const QString &prefix, const QDateTime &at) { return Numbering::TimeStampKey(prefix, at); };
    const auto keep = [this](const QString &k) {
        exec(QStringLiteral("insert into Xj_Yh_jl (mc, je, rq, T_ID) values ('现金', 1, '2024-03-05 14:30:00', '%1')").arg(k));
    };
    const auto claimAndSave = [&](const QString &prefix, const QDateTime &from) {
        TRmoHelper h(DbConnection::mainConnectionName());
        h.BeginTrans();
        const QString k = Numbering::ClaimTimeStampKey(prefix, from);
        keep(k);
        h.CommitTrans();
        return k;
    };
    struct Case { const char *name; int from; QList<int> savedAfter; int claimed; const char *prefix = "ZZ"; };
    const Case cases[] = {
        {"from the burst's first second", 0, {}, 30},
        {"from a second inside the burst", 12, {}, 30},
        {"from the burst's last second", 29, {}, 30},
        {"keys saved after the burst without a claim", 0, {30, 31, 33}, 32},
        {"from a second before the burst", -5, {}, -5},
        {"from a second after the burst, a gap between", 40, {}, 40},
        {"another form in the same seconds", 0, {}, 0, "CR"},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from Xj_Yh_jl"));
        exec(QStringLiteral("delete from kv_TimeKeyRun"));
        for (int i = 0; i < 30; ++i) ASSERT_EQ(claimAndSave(QStringLiteral("ZZ"), t), key(QStringLiteral("ZZ"), t.addSecs(i))) << c.name;
        for (int s : c.savedAfter) keep(key(QStringLiteral("ZZ"), t.addSecs(s)));
        EXPECT_EQ(claimAndSave(QLatin1String(c.prefix), t.addSecs(c.from)), key(QLatin1String(c.prefix), t.addSecs(c.claimed)))
            << c.name;
    }

    // two saves at once after the burst: the second claims while the first still holds
    // its claim (and the form's run), without waiting, and the keys differ; a claim
    // after both commits steps over both
    const QString second = QStringLiteral("numbering-burst-second");
    openSecondConnection(second);
    TRmoHelper a(DbConnection::mainConnectionName()), b(second);
    a.BeginTrans();
    const QString ka = Numbering::ClaimTimeStampKey(QStringLiteral("ZZ"), t);
    keep(ka);
    b.BeginTrans();
    const QString kb = Numbering::ClaimTimeStampKey(QStringLiteral("ZZ"), t, second);
    EXPECT_NE(ka, kb);
    {
        TMyADOQuery q(second);
        // (another account: the first save holds the cash account's balance row)
        q.SQL.Add(QStringLiteral("insert into Xj_Yh_jl (mc, je, rq, T_ID) values ('银行', 1, '2024-03-05 14:30:00', :v0)"));
        q.setParam(0, kb);
        q.ExecQuery();
    }
    b.CommitTrans();
    a.CommitTrans();
    const QString kc = claimAndSave(QStringLiteral("ZZ"), t);
    EXPECT_GT(kc, std::max(ka, kb));
}
