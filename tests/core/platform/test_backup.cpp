// Backup and restore of an account set with the server's tools: every row comes
// back, a damaged or foreign file leaves the account set as it was, other
// sessions are ended by the swap, a swap cut short leaves the set whole, and what
// killed runs leave behind is cleared away.
#include "core/db/myadoquery.h"
#include "core/db/dberror.h"
#include "core/platform/backupleftovers.h"
#include "core/platform/dbbackup.h"
#include "core/platform/serveradmin.h"
#include "core/platform/zipx.h"
#include "core/posting/documentposting.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <atomic>
#include <functional>
#include <unistd.h>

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

bool ownerOnly(const QString &path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo f(path);
    return f.exists() && (f.permissions() & others) == 0;
}

// Databases whose restore mark names `set`.
QStringList copiesOf(const QString &set)
{
    ServerAdmin admin(TestSupport::cluster());
    QStringList out;
    for (const QVariantList &r : admin.rows(QStringLiteral("select datname from pg_database where shobj_description(oid, 'pg_database') like 'korvex-restore:%' "
                                                           "and right(shobj_description(oid, 'pg_database'), length(?) + 1) = ':' || ? order by datname"),
                                            {set, set}))
        out << r.value(0).toString();
    return out;
}

bool databaseThere(const QString &name) { return ServerAdmin(TestSupport::cluster()).databaseExists(name); }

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
    EXPECT_TRUE(ownerOnly(file));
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
    EXPECT_TRUE(ownerOnly(zipx));
    DbBackup::Restore(TestSupport::cluster(), dbName, zipx);
    EXPECT_TRUE(QFile::exists(file)); // the expanded file stays beside it
    EXPECT_TRUE(ownerOnly(file));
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
    EXPECT_EQ(copiesOf(dbName), QStringList());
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

// A text of several statements sent to the maintenance database fails when a later
// statement fails, alone or as a step of an all-or-none run, and leaves none of its work.
TEST(ServerAdminText, ALaterFailingStatementFailsTheText)
{
    ServerAdmin admin(TestSupport::cluster());
    admin.exec(QStringLiteral("create temp table kv_t (name text)"));
    const QString good = QStringLiteral("insert into kv_t values ('a');\ninsert into kv_t values ('b')");
    const QString bad = QStringLiteral("insert into kv_t values ('a');\ninsert into kv_t (nosuch) values ('b')");
    const auto count = [&] { return admin.rows(QStringLiteral("select count(*) from kv_t")).value(0).value(0).toInt(); };
    const std::function<void()> sends[] = {[&] { admin.exec(bad); }, [&] { admin.execAtomically({good, bad}); }};
    for (const auto &send : sends) {
        try {
            send();
            ADD_FAILURE() << "no exception";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("nosuch"))) << e.message().toStdString();
            EXPECT_EQ(e.sqlState(), QStringLiteral("42703"));
        }
        EXPECT_EQ(count(), 0);
        EXPECT_FALSE(admin.tryExec(bad));
    }
    admin.exec(good);
    EXPECT_EQ(count(), 2);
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

// The restore's session ends (as when the program or its connection is killed)
// while the swap waits for the restored copy: the account set keeps one whole
// database under its name, and the copy is cleared away afterwards.
TEST_F(Backup, SwapCutShortLeavesTheSetWhole)
{
    const QString file = dir.filePath(QStringLiteral("cut.Dat"));
    DbBackup::Backup(TestSupport::cluster(), dbName, file);
    spoil();
    const QMap<QString, QString> before = fingerprint();

    std::atomic<bool> restoreEnded{false}, cut{false};
    const QString set = dbName;
    QThread *cutter = QThread::create([&] {
        const QString conn = QStringLiteral("swap-cutter");
        {
            QSqlDatabase db = DbConnection::open(conn, TestSupport::cluster(), QStringLiteral("postgres"));
            QSqlQuery q(db);
            // hold the catalogue row of the restore's copy, so the swap's rename of it waits
            QString copy;
            while (copy.isEmpty() && !restoreEnded) {
                q.prepare(QStringLiteral("select datname from pg_database where datname <> ? and datname like '%restore%' and strpos(datname, left(?, 38)) > 0"));
                q.addBindValue(set);
                q.addBindValue(set);
                if (q.exec() && q.next()) copy = q.value(0).toString();
                else QThread::msleep(5);
            }
            if (!copy.isEmpty() && db.transaction() &&
                q.exec(QStringLiteral("alter database %1 connection limit -1").arg(DbConnection::quoteIdent(copy)))) {
                // then end the session whose rename waits
                while (!cut && !restoreEnded) {
                    q.exec(QStringLiteral("select pg_stat_clear_snapshot()")); // one snapshot per transaction otherwise
                    q.exec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where wait_event_type = 'Lock' "
                                          "and query ilike 'alter database%rename to%'"));
                    if (q.next() && q.value(0).toBool()) cut = true;
                    else QThread::msleep(5);
                }
                db.rollback();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
    });
    cutter->start();
    EXPECT_THROW(DbBackup::Restore(TestSupport::cluster(), dbName, file), BackupError);
    restoreEnded = true;
    cutter->wait();
    delete cutter;
    ASSERT_TRUE(cut);
    ASSERT_TRUE(databaseThere(dbName));
    EXPECT_EQ(fingerprint(), before);
    EXPECT_EQ(DbBackup::FinishInterruptedRestores(TestSupport::cluster(), dbName), QStringList());
    EXPECT_EQ(copiesOf(dbName), QStringList());
}

// Copies that interrupted restores left: a missing set is put back (its former
// data first, else a completely restored copy) and the user told which; every
// other copy of a set that no restore holds is dropped.
TEST_F(Backup, InterruptedRestoresAreFinished)
{
    using DbBackup::CopyState;
    const QString set = dbName + QStringLiteral("_set");
    auto tagOf = [](const QString &db) {
        const QString conn = QStringLiteral("tag-reader");
        QString tag;
        {
            QSqlDatabase c = DbConnection::open(conn, TestSupport::cluster(), db);
            QSqlQuery q(c);
            if (q.exec(QStringLiteral("select tag from copy_tag")) && q.next()) tag = q.value(0).toString();
            c.close();
        }
        QSqlDatabase::removeDatabase(conn);
        return tag;
    };
    auto makeDb = [&](const QString &tag) {
        const QString db = TestSupport::createDatabase(false);
        const QString conn = QStringLiteral("tag-writer");
        {
            QSqlDatabase c = DbConnection::open(conn, TestSupport::cluster(), db);
            QSqlQuery q(c);
            q.exec(QStringLiteral("create table copy_tag(tag text)"));
            q.exec(QStringLiteral("insert into copy_tag values ('%1')").arg(tag));
            c.close();
        }
        QSqlDatabase::removeDatabase(conn);
        return db;
    };
    ServerAdmin admin(TestSupport::cluster());
    auto makeCopy = [&](CopyState state, const QString &of, const QString &tag) {
        const QString db = makeDb(tag);
        admin.exec(QStringLiteral("comment on database %1 is %2").arg(ServerAdmin::ident(db), ServerAdmin::literal(DbBackup::CopyMark(state, of))));
        return db;
    };
    struct Case {
        const char *name;
        bool setThere;
        QList<QPair<CopyState, QString>> copies;
        QString keptTag;      // the set's data afterwards
        QString toldPart;     // in the one reason told, empty: nothing told
    };
    const Case cases[] = {
        {"set renamed away", false,
         {{CopyState::Filling, QStringLiteral("half")}, {CopyState::Restored, QStringLiteral("restored")}, {CopyState::Former, QStringLiteral("former")}},
         QStringLiteral("former"), QStringLiteral("保留了恢复以前的数据")},
        {"only the restored copy left", false,
         {{CopyState::Filling, QStringLiteral("half")}, {CopyState::Restored, QStringLiteral("restored")}},
         QStringLiteral("restored"), QStringLiteral("已换为备份文件中的数据")},
        {"set there", true,
         {{CopyState::Filling, QStringLiteral("half")}, {CopyState::Restored, QStringLiteral("restored")}, {CopyState::Former, QStringLiteral("former")}},
         QStringLiteral("set"), QString()},
    };
    const QString otherCopy = makeCopy(CopyState::Former, dbName + QStringLiteral("_other"), QStringLiteral("other"));
    for (const Case &c : cases) {
        if (c.setThere) admin.exec(QStringLiteral("alter database %1 rename to %2").arg(ServerAdmin::ident(makeDb(QStringLiteral("set"))), ServerAdmin::ident(set)));
        for (const auto &copy : c.copies) makeCopy(copy.first, set, copy.second);
        const QStringList told = DbBackup::FinishInterruptedRestores(TestSupport::cluster(), set);
        if (c.toldPart.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(told.size(), 1) << c.name;
            EXPECT_TRUE(told.first().contains(c.toldPart) && told.first().contains(set)) << c.name << told.first().toStdString();
        }
        ASSERT_TRUE(databaseThere(set)) << c.name;
        EXPECT_EQ(tagOf(set), c.keptTag) << c.name;
        EXPECT_EQ(copiesOf(set), QStringList()) << c.name;
        TestSupport::dropDatabase(set);
    }
    EXPECT_TRUE(databaseThere(otherCopy)); // another set's copy is not touched

    // a copy still in use, or of a set whose restore runs, stays until a later start
    const QString former = makeCopy(CopyState::Former, set, QStringLiteral("former"));
    {
        QSqlDatabase user = DbConnection::open(QStringLiteral("copy-user"), TestSupport::cluster(), former);
        EXPECT_EQ(DbBackup::FinishInterruptedRestores(TestSupport::cluster(), set), QStringList());
        EXPECT_EQ(copiesOf(set), QStringList{former});
        user.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("copy-user"));
    // a copy killed before its mark is known by its name alone
    const QString unmarked = QStringLiteral("bk_restore_1700000000000_") + set.left(38);
    admin.exec(QStringLiteral("alter database %1 rename to %2").arg(ServerAdmin::ident(makeDb(QStringLiteral("unmarked"))), ServerAdmin::ident(unmarked)));
    ServerAdmin restoring(TestSupport::cluster());
    ASSERT_TRUE(restoring.tryLockSet(set));
    EXPECT_EQ(DbBackup::FinishInterruptedRestores(TestSupport::cluster(), set), QStringList());
    EXPECT_EQ(copiesOf(set), QStringList{former});
    EXPECT_TRUE(databaseThere(unmarked)); // a restore runs: it may be that one's
    // a second restore of a set that one restore holds is refused
    ASSERT_TRUE(restoring.tryLockSet(dbName));
    const QString file = dir.filePath(QStringLiteral("held.Dat"));
    DbBackup::Backup(TestSupport::cluster(), dbName, file);
    EXPECT_THROW(DbBackup::Restore(TestSupport::cluster(), dbName, file), BackupError);
    restoring.unlockSet(dbName);
    restoring.unlockSet(set);
    EXPECT_EQ(DbBackup::FinishInterruptedRestores(TestSupport::cluster(), set).size(), 1);
    EXPECT_EQ(tagOf(set), QStringLiteral("former"));
    EXPECT_FALSE(databaseThere(unmarked));
    TestSupport::dropDatabase(set);
    TestSupport::dropDatabase(otherCopy);
}

// A killed run leaves its password file only in the data folder's private area, and
// the next backup removes it, the record of the killed backup and its .part file;
// a .part that a tool still writes stays with its record until the tool has ended.
TEST_F(Backup, StaleFilesOfKilledRunsAreRemoved)
{
    const QString priv = DbBackup::PrivateDir();
    EXPECT_TRUE(ownerOnly(priv));
    {
        // while a backup runs, its password file and the record naming its .part lie
        // in the private area, where a killed program leaves them
        DbToolRun run(TestSupport::cluster());
        QStringList seen;
        QObject::connect(&run, &DbToolRun::line, [&] {
            if (seen.isEmpty()) seen = QDir(priv).entryList({QStringLiteral("pgpass-*"), QStringLiteral("backup-*")}, QDir::Files, QDir::Name);
        });
        run.startBackup(dbName, dir.filePath(QStringLiteral("run.Dat")));
        QString error;
        ASSERT_TRUE(run.wait(&error)) << error.toStdString();
        ASSERT_EQ(seen.size(), 2);
        EXPECT_TRUE(seen.at(0).startsWith(QStringLiteral("backup-")) && seen.at(1).startsWith(QStringLiteral("pgpass-")));
    }
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
    auto leave = [&](const QString &path, const QByteArray &content) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(longAgo, QFileDevice::FileModificationTime);
        f.close();
    };
    const QString killedPart = dir.filePath(QStringLiteral("2024_3_5_9_7.Dat.part"));
    const QString runningPart = dir.filePath(QStringLiteral("2024_3_5_9_8.Dat.part"));
    const QString oldTmpPass = QDir::tempPath() + QStringLiteral("/kvpgpass-test") + QString::number(::getpid());
    leave(killedPart, "PGDMP");
    leave(runningPart, "PGDMP");
    leave(priv + QStringLiteral("/pgpass-killed"), "127.0.0.1:1:*:sa:secret\n");
    leave(priv + QStringLiteral("/backup-killed"), killedPart.toUtf8());
    leave(priv + QStringLiteral("/backup-running"), runningPart.toUtf8());
    leave(oldTmpPass, "127.0.0.1:1:*:sa:secret\n");
    // the tool of a killed program still writes its .part
    QFile stillWritten(runningPart);
    ASSERT_TRUE(stillWritten.open(QIODevice::Append));

    DbBackup::Backup(TestSupport::cluster(), dbName, dir.filePath(QStringLiteral("next.Dat")));
    EXPECT_EQ(QDir(priv).entryList(QDir::Files), QStringList{QStringLiteral("backup-running")});
    EXPECT_FALSE(QFile::exists(killedPart));
    EXPECT_FALSE(QFile::exists(oldTmpPass));
    EXPECT_TRUE(QFile::exists(runningPart));
    // once the tool has ended, its file goes with its record
    stillWritten.close();
    DbBackup::RemoveStaleFiles();
    EXPECT_FALSE(QFile::exists(runningPart));
    EXPECT_EQ(QDir(priv).entryList(QDir::Files), QStringList());
}
