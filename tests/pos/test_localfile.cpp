// The offline file: made on first use for its owner only, exact money only; the
// first-in first-out costing on it; the refresh of its master copies.
#include "core/platform/protectedvalue.h"
#include "core/platform/setsecret.h"
#include "pos/engine/localfile.h"
#include "pos/engine/localrefresh.h"
#include "tests/pos/posfixture.h"
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

using Pos::LocalFile::fromLocal;
using Pos::LocalFile::toLocal;

namespace {
class LocalFileTest : public PosTest::CounterTest {};

struct Log : Pos::RefreshLog {
    QStringList lines;
    int last = 0;
    void clear() override { lines.clear(); }
    void line(const QString &t) override { lines << t; }
    void progress(int p) override { last = p; }
};
}

TEST_F(LocalFileTest, MadeOnFirstUseForItsOwnerWithExactMoneyOnly)
{
    QSqlDatabase db = local();
    EXPECT_EQ(QFileInfo(Pos::LocalFile::path()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(localValue(QStringLiteral("select max(D_VER) from Data_ver")).toInt(), 52);
    QSqlQuery q(db);
    EXPECT_FALSE(q.exec(QStringLiteral("insert into Stock (P_ID, W_Name, Part_SL) values ('A1', '主仓库', 1.5)")));
    EXPECT_FALSE(q.exec(QStringLiteral("insert into Stock (P_ID, W_Name, Part_SL) values ('A1', '主仓库', '1.5')")));
    localExec(QStringLiteral("insert into Stock (P_ID, W_Name, Part_SL) values ('A1', '主仓库', ?)"), {toLocal(Currency::fromString(u"0.1"))});
    EXPECT_EQ(fromLocal(localValue(QStringLiteral("select sum(Part_SL) * 3 from Stock"))), Currency::fromString(u"0.3"));
}

TEST_F(LocalFileTest, FirstInFirstOutOnTheFileByEntryOrderOverEveryInboundKind)
{
    pos->OpenLocal();
    // open layers: a purchase of 4 at 2.00, a transfer-in of 3 at 3.00, a purchase of
    // 5 at 9.00; a sale row and a closed layer are never taken
    struct Row { int zt; const char *dj; const char *sl; const char *tsl; };
    const Row rows[] = {{2, "2", "4", "4"}, {4, "1", "1", "0"}, {8, "3", "3", "3"}, {2, "5", "2", "0"}, {2, "9", "5", "5"}};
    for (const Row &r : rows)
        localExec(QStringLiteral("insert into StockChange (P_ID, W_Name, Zt, Dj, Cb, Sl, Unit_SL, t_sl) values ('F1', '主仓库', ?, ?, ?, ?, ?, ?)"),
                  {r.zt, toLocal(Currency::fromString(QString::fromLatin1(r.dj))), toLocal(Currency::fromString(QString::fromLatin1(r.dj))),
                   toLocal(Currency::fromString(QString::fromLatin1(r.sl))), toLocal(Currency::fromString(QString::fromLatin1(r.sl))),
                   toLocal(Currency::fromString(QString::fromLatin1(r.tsl)))});
    struct Take { const char *qty; const char *cost; const char *left; };
    const Take takes[] = {
        {"4", "8", "0/3/0/5"},        // exactly the first layer
        {"5", "27", "0/0/0/3"},       // the transfer-in (3 x 3.00), then 2 x 9.00
        {"10", "27", "0/0/0/0"},      // 3 x 9.00; the 7 uncovered add nothing
    };
    for (const Take &t : takes) {
        SCOPED_TRACE(t.qty);
        EXPECT_EQ(pos->UpdataStock(QStringLiteral("F1"), QStringLiteral("主仓库"), Currency::fromString(QString::fromLatin1(t.qty))),
                  Currency::fromString(QString::fromLatin1(t.cost)));
        QSqlQuery q(QSqlDatabase::database(DbConnection::mainConnectionName()));
        q.exec(QStringLiteral("select t_sl from StockChange where Zt in (2, 8) order by Auto_ID"));
        QStringList left;
        while (q.next()) left << fromLocal(q.value(0)).format(0);
        EXPECT_EQ(left.join(u'/'), QString::fromLatin1(t.left));
    }
}

TEST_F(LocalFileTest, RefreshReplacesEachTableWholeOrNotAtAll)
{
    // what the file held before: an old member and an operator
    local();
    localExec(QStringLiteral("insert into Member (M_ID, M_Name, M_Money) values ('OLD', '旧会员', 0)"));
    localExec(QStringLiteral("insert into Users (id, U_Name, U_Qt) values ('09', '旧收银员', 1)"));
    // a local refusal of one server operator makes the Users copy fail half-way
    localExec(QStringLiteral("create trigger users_refuse before insert on Users when new.U_Name = '收银三'"
                             " begin select raise(abort, 'refused'); end"));
    exec(QStringLiteral("insert into Member_JF (jfxf) values (100)"));

    Pos::RefreshChoice c;
    c.members = false;
    Log log;
    EXPECT_FALSE(Pos::UpdateLocalData(TestSupport::cluster(), dbName, c, log));
    EXPECT_EQ(log.last, 100);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("更新操作员出错：refused")) || log.lines.join(u'\n').contains(QStringLiteral("更新操作员出错：")))
        << log.lines.join(u'\n').toStdString();
    EXPECT_TRUE(log.lines.contains(QStringLiteral("更新员工信息完成")));
    // Users kept its old rows; Member was not asked for; Member_JF and goods came over exactly
    EXPECT_EQ(localValue(QStringLiteral("select group_concat(U_Name) from Users")).toString(), QStringLiteral("旧收银员"));
    EXPECT_EQ(localValue(QStringLiteral("select group_concat(M_ID) from Member")).toString(), QStringLiteral("OLD"));
    EXPECT_EQ(Currency(localValue(QStringLiteral("select count(*) from Member_JF")).toInt()), scalar(QStringLiteral("select count(*) from Member_JF")));
    EXPECT_EQ(localValue(QStringLiteral("select count(*) from PartBasic")).toInt(), 3);
    EXPECT_EQ(localValue(QStringLiteral("select Unit_Connec from PartBasic where P_ID = 'B1'")).toInt(), 12);

    // with everything ticked and nothing refused, all goes through
    localExec(QStringLiteral("drop trigger users_refuse"));
    EXPECT_TRUE(Pos::UpdateLocalData(TestSupport::cluster(), dbName, Pos::RefreshChoice{}, log));
    EXPECT_EQ(fromLocal(localValue(QStringLiteral("select M_Money from Member where M_ID = 'M1'"))), Currency(500));
    EXPECT_EQ(localValue(QStringLiteral("select count(*) from Users where U_Name = '收银三'")).toInt(), 1);
}

// The SMS password is sealed under the catalogue's key on the server; the counter's
// own file holds it sealed under this machine's key, never in clear, and the offline
// login reads it from there.
TEST_F(LocalFileTest, TheSmsPasswordTravelsSealedIntoTheCountersFile)
{
    exec(QStringLiteral("update SMS_SYS set SMS_Name = 'shop', SMS_Pass = :v0"), {SetSecret::seal(QStringLiteral("pw密码"))});
    local();
    Log log;
    ASSERT_TRUE(Pos::UpdateLocalData(TestSupport::cluster(), dbName, Pos::RefreshChoice{}, log));
    const QString kept = localValue(QStringLiteral("select SMS_Pass from SMS_SYS")).toString();
    EXPECT_FALSE(kept.contains(QStringLiteral("pw密码"))) << kept.toStdString();
    EXPECT_TRUE(ProtectedValue::isProtected(kept));
    EXPECT_EQ(SetSecret::unseal(kept), QStringLiteral("pw密码"));
}
