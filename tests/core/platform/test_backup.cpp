// Backup and restore of an account set with the server's tools: every row comes
// back, a damaged or foreign file leaves the account set as it was, other
// sessions are ended by the swap.
#include "core/db/myadoquery.h"
#include "core/db/dberror.h"
#include "core/platform/dbbackup.h"
#include "core/platform/zipx.h"
#include "core/posting/documentposting.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
// Row count and digest of every table of the account set.
QMap<QString, QString> fingerprint()
{
    QMap<QString, QString> out;
    QStringList tables;
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select table_name from information_schema.tables where table_schema='public' and table_type='BASE TABLE'"));
        q.OpenQuery();
        for (; !q.Eof(); q.Next()) tables << q.Fields(0).AsString();
    }
    for (const QString &t : tables) {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select count(*)::text || ':' || coalesce(md5(string_agg(x::text, '|' order by x::text)), '') from %1 x").arg(t));
        q.OpenQuery();
        out.insert(t, q.Fields(0).AsString());
    }
    return out;
}

class Backup : public TestSupport::DbTest {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        DbTest::SetUp();
        using namespace PostingFixture;
        ensureSchema();
        Goods water, bread;
        water.id = QStringLiteral("00001");
        water.name = QStringLiteral("矿泉水");
        bread.id = QStringLiteral("00002");
        bread.name = QStringLiteral("面包");
        addGoods(water);
        addGoods(bread);
        addSupplier(QStringLiteral("G01"), QStringLiteral("供货商甲"));
        addCustomer(QStringLiteral("K01"), QStringLiteral("客户乙"));
        Posting::Document in;
        in.partnerId = QStringLiteral("G01");
        in.partnerName = QStringLiteral("供货商甲");
        Posting::Line a, b, c;
        a.goods = QStringLiteral("00001");
        a.sl = 10;
        a.dj = Currency::fromString(QStringLiteral("1.2345"));
        b.goods = QStringLiteral("00002");
        b.sl = 5;
        b.dj = 3;
        in.lines = {a, b};
        Posting::postPurchase(in);
        Posting::Document out;
        out.partnerId = QStringLiteral("K01");
        out.partnerName = QStringLiteral("客户乙");
        c.goods = QStringLiteral("00001");
        c.sl = 4;
        c.dj = 2;
        out.lines = {c};
        Posting::postSale(out);
    }
    int stockRows()
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select count(*) from StockChange"));
        q.OpenQuery();
        return q.Fields(0).AsInteger();
    }
    void spoil()
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("delete from StockChange"));
        q.ExecQuery();
    }
};
}

TEST_F(Backup, RoundTripBringsEveryRowBack)
{
    const QMap<QString, QString> before = fingerprint();
    ASSERT_GT(stockRows(), 0);
    const QString file = DbBackup::BackupFilePath(dir.path(), QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
    EXPECT_TRUE(file.endsWith(QStringLiteral("/2024_3_5_9_7.Dat")));
    int calls = 0;
    DbBackup::Backup(TestSupport::cluster(), dbName, file, [&](int, const QString &) { ++calls; });
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(DbBackup::LooksLikeBackup(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".part")));
    // a second backup of the same minute replaces the first
    DbBackup::Backup(TestSupport::cluster(), dbName, file);

    spoil();
    ASSERT_EQ(stockRows(), 0);
    // another program working in the account set is ended by the restore
    QSqlDatabase other = openSecondConnection(QStringLiteral("other-program"));
    int lastPercent = -2;
    DbBackup::Restore(TestSupport::cluster(), dbName, file, [&](int p, const QString &) { lastPercent = p; });
    EXPECT_EQ(lastPercent, 100);
    EXPECT_EQ(fingerprint(), before); // the main connection is open again, on the restored data
    QSqlQuery q(other);
    EXPECT_FALSE(q.exec(QStringLiteral("select 1")));
    other.close();
}

TEST_F(Backup, CompressedBackupRestores)
{
    const QMap<QString, QString> before = fingerprint();
    const QString file = dir.filePath(QStringLiteral("x.Dat"));
    DbBackup::Backup(TestSupport::cluster(), dbName, file);
    const QString zipx = Zipx::ZipxFile(file);
    QFile::remove(file);
    spoil();
    DbBackup::Restore(TestSupport::cluster(), dbName, zipx);
    EXPECT_TRUE(QFile::exists(file)); // the expanded file stays beside it
    EXPECT_EQ(fingerprint(), before);
}

TEST_F(Backup, BadFilesLeaveTheAccountSetAsItWas)
{
    const QString good = dir.filePath(QStringLiteral("good.Dat"));
    DbBackup::Backup(TestSupport::cluster(), dbName, good);
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray bytes = g.readAll();
    spoil(); // the state that must survive the failed restores
    const QMap<QString, QString> before = fingerprint();

    const QString zipx = Zipx::ZipxFile(good);
    QFile zf(zipx);
    ASSERT_TRUE(zf.open(QIODevice::ReadOnly));
    const QByteArray packed = zf.readAll();
    struct Case { const char *name; QByteArray bytes; };
    const Case cases[] = {
        {"notes.Dat", QByteArray("this is no backup")},
        {"cut.Dat", bytes.left(bytes.size() / 2)},
        {"cut.Dat.zipx", packed.left(packed.size() / 2)},
        {"empty.Dat", QByteArray()},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_THROW(DbBackup::Restore(TestSupport::cluster(), dbName, path), BackupError) << c.name;
        EXPECT_EQ(fingerprint(), before) << c.name;
    }
    EXPECT_THROW(DbBackup::Restore(TestSupport::cluster(), dbName, dir.filePath(QStringLiteral("missing.Dat"))), BackupError);

    // a backup of a database that is no account set
    const QString foreign = TestSupport::createDatabase(false);
    const QString foreignFile = dir.filePath(QStringLiteral("foreign.Dat"));
    DbBackup::Backup(TestSupport::cluster(), foreign, foreignFile);
    TestSupport::dropDatabase(foreign);
    EXPECT_THROW(DbBackup::Restore(TestSupport::cluster(), dbName, foreignFile), BackupError);
    EXPECT_EQ(fingerprint(), before);

    // no database is left behind by the failed runs
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) from pg_database where datname like :v0"));
    q.setParam(0, dbName.left(40) + QStringLiteral("_restore_%"));
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsInteger(), 0);
}

TEST(BackupNames, TimeNameAndFolder)
{
    EXPECT_EQ(DbBackup::TimeName(QDateTime(QDate(2024, 3, 5), QTime(9, 7))), QStringLiteral("2024_3_5_9_7"));
    EXPECT_EQ(DbBackup::TimeName(QDateTime(QDate(2024, 12, 25), QTime(23, 59))), QStringLiteral("2024_12_25_23_59"));
    EXPECT_EQ(DbBackup::BackupFilePath(QStringLiteral(" /data/bak/ "), QDateTime(QDate(2024, 3, 5), QTime(9, 7))),
              QStringLiteral("/data/bak/2024_3_5_9_7.Dat"));
    for (const char *empty : {"", "   "})
        EXPECT_THROW(DbBackup::BackupFilePath(QString::fromLatin1(empty), QDateTime::currentDateTime()), BackupError);
}

TEST_F(Backup, MissingFolderIsReported)
{
    EXPECT_THROW(DbBackup::Backup(TestSupport::cluster(), dbName, dir.filePath(QStringLiteral("no/such/x.Dat"))), BackupError);
}

TEST_F(Backup, DatabaseNamesStayNames)
{
    // quotes, "=" and a backslash in the name reach the tools as a name only
    const QString odd = dbName + QStringLiteral("_o'k=1 \\x");
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("create database %1 template %2").arg(DbConnection::quoteIdent(odd), TestSupport::templateDatabase()));
        q.ExecQuery();
    }
    const QString file = dir.filePath(QStringLiteral("odd.Dat"));
    DbBackup::Backup(TestSupport::cluster(), odd, file);
    DbBackup::Restore(TestSupport::cluster(), odd, file, {}, QStringLiteral("odd-connection"));
    {
        QSqlDatabase c = QSqlDatabase::database(QStringLiteral("odd-connection"));
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Data_ver")) && q.next());
        EXPECT_GT(q.value(0).toInt(), 0);
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("odd-connection"));
    TestSupport::dropDatabase(odd);
}
