#include "bench/benchdataset.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/platform/dataserver.h"
#include "core/startup/dm.h"
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <functional>

// Google Benchmark's own flag, set by benchmark::Initialize (its header does not
// declare the flags)
namespace benchmark { extern bool FLAGS_benchmark_list_tests; }

namespace BenchDataSet {
namespace {
// Bump when the generator changes what it builds: the next run builds anew.
constexpr int kVersion = 2;
const QString kPassword = QStringLiteral("bench");
const QString kAdmin = QStringLiteral("kv-bench-dataset-admin");

QString folder()
{
    const QString env = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KORVEX_BENCH_DATA"));
    return env.isEmpty() ? QStringLiteral("/var/tmp/korvex-bench") : env;
}

DataServer server() { return DataServer(folder() + QStringLiteral("/SQLData")); }

// Marks every descriptor the run inherited (beyond the standard three) to close on
// exec, so the programs the run starts do not get them. The data set's server keeps
// running after the run: had it inherited the descriptor of the lock a `flock` around
// the run holds, it would hold that lock until it is stopped.
void keepInheritedDescriptorsToThisProcess()
{
    QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &name : fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (!ok || fd <= 2) continue;
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// The scale the data set found in place was built at (0 before one is found).
double g_builtScale = 0;

// $KORVEX_BENCH_SCALE asked for, when it is set to a number in (0, 1].
bool scaleAsked(double *s)
{
    bool ok = false;
    *s = qEnvironmentVariable("KORVEX_BENCH_SCALE").toDouble(&ok);
    return ok && *s > 0 && *s <= 1;
}

// The data set's size as a part of the full one (0.2: a fifth of every count of goods,
// members, documents and lines), for a machine without room for the full set:
// $KORVEX_BENCH_SCALE when set; unset, the scale of the set in place, so a run that
// does not name the scale uses the kept set instead of building it anew for an hour;
// 1 (the full set) when there is none yet.
double scale()
{
    double s = 1;
    if (scaleAsked(&s)) return s;
    return g_builtScale > 0 ? g_builtScale : 1.0;
}

int storedPort()
{
    QFile f(folder() + QStringLiteral("/port"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed().toInt() : 0;
}

void storePort(int port)
{
    QFile f(folder() + QStringLiteral("/port"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray::number(port));
}

void exec(const QString &conn, const QString &sql)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.ExecQuery();
}

bool complete(const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select to_regclass('kv_bench_dataset') is not null"));
    q.OpenQuery();
    if (!q.Fields(0).AsBoolean()) return false;
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select coalesce(max(version), 0), coalesce(max(scale), 1) from kv_bench_dataset"));
    q.OpenQuery();
    if (q.Fields(0).AsInteger() == kVersion) g_builtScale = q.Fields(1).AsFloat();
    if (q.Fields(0).AsInteger() == kVersion && qAbs(q.Fields(1).AsFloat() - scale()) > 1e-9)
        std::fprintf(stderr, "benchmark data set: built at scale %g, asked for %g: built anew\n", q.Fields(1).AsFloat(), scale());
    return q.Fields(0).AsInteger() == kVersion && qAbs(q.Fields(1).AsFloat() - scale()) <= 1e-9;
}

// Additions to the data set made after it was first built (repair orders,
// money records, ...): one script per file in bench/dataset/addons, applied once
// each in name order, each in one transaction with its name recorded, so a data set
// built before an addition gets it at its next open without being built anew.
// An addition only adds rows; it never changes the generator's rows.
// A script with this line runs batch by batch outside one transaction (its own
// procedures may commit); it must then be written so that running it again after a
// stop goes on where the stop left it.
const QString kBatchByBatch = QStringLiteral("\n-- batches commit one by one\n");

// The scripts write each count of the full data set as ${N:count}; a set at `scale`
// of the size gets count × scale, at least 1.
QString scaled(QString script, double scale)
{
    static const QRegularExpression token(QStringLiteral("\\$\\{N:(\\d+)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = token.globalMatch(script); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(script).mid(from, m.capturedStart() - from);
        out += QString::number(std::max<qint64>(1, qRound64(double(m.captured(1).toLongLong()) * scale)));
        from = m.capturedEnd();
    }
    out += QStringView(script).mid(from);
    return out;
}

void applyAddons(const QString &conn, double scale)
{
    QDir dir(QStringLiteral(KORVEX_BENCH_ADDONS_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    exec(conn, QStringLiteral("create table if not exists kv_bench_addons (name varchar(100) primary key, applied varchar(19))"));
    exec(conn, QStringLiteral("select pg_advisory_lock(hashtext('kv_bench_addons'))"));
    for (const QString &name : files) {
        TMyADOQuery q(conn);
        q.SQL.Add(QStringLiteral("select count(*) from kv_bench_addons where name = :v0"));
        q.setParam(0, name);
        q.OpenQuery();
        if (q.Fields(0).AsInteger() > 0) continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("missing ") + f.fileName());
        std::fprintf(stderr, "benchmark data set: adding %s\n", qPrintable(name));
        QElapsedTimer t;
        t.start();
        const QString script = scaled(QString::fromUtf8(f.readAll()), scale);
        TRmoHelper h(conn);
        try {
            if (script.contains(kBatchByBatch)) {
                // a long addition commits as it goes and goes on where a stopped run ended
                for (const QString &batch : TRmoHelper::SplitScript(script)) exec(conn, batch);
                h.BeginTrans();
            } else {
                h.BeginTrans();
                h.RunScript(script);
            }
            TMyADOQuery m(conn);
            m.SQL.Add(QStringLiteral("insert into kv_bench_addons values (:v0, :v1)"));
            m.setParams(name, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            m.ExecQuery();
            h.CommitTrans();
        } catch (...) {
            if (h.InTransaction()) h.RollbackTrans();
            exec(conn, QStringLiteral("select pg_advisory_unlock(hashtext('kv_bench_addons'))"));
            throw;
        }
        std::fprintf(stderr, "benchmark data set: %s added in %.1f s\n", qPrintable(name), double(t.elapsed()) / 1000.0);
    }
    exec(conn, QStringLiteral("select pg_advisory_unlock(hashtext('kv_bench_addons'))"));
}

QString generatorScript()
{
    QFile f(QStringLiteral(KORVEX_BENCH_DATASET_SQL));
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("missing ") + f.fileName());
    return QString::fromUtf8(f.readAll());
}

void timed(const QString &label, const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    if (!label.isEmpty()) std::fprintf(stderr, "  %-72s %7.1f s\n", qPrintable(label), double(t.elapsed()) / 1000.0);
}

// Runs the generator's batches one by one with their labels and times on stderr, then
// the schema's objects, which make the kept figures the load left out anew. Returns
// the first day.
QDate generate(const QString &conn, double scale)
{
    const QDate start = QDate::currentDate().addDays(-1096);
    const QString script = scaled(generatorScript(), scale)
                               .replace(QStringLiteral("${START}"), start.toString(QStringLiteral("yyyy-MM-dd")));
    for (const QString &batch : TRmoHelper::SplitScript(script)) {
        QString label;
        for (const QString &line : batch.split(u'\n'))
            if (line.startsWith(QLatin1String("-- "))) { label = line.mid(3); break; }
        timed(label, [&] { exec(conn, batch); });
    }
    // (the per-day summary was summed by the schema's own statement: the layers and
    // stock were taken from it)
    timed(QStringLiteral("kept figures made anew, index sets"), [&] { remakeKeptFigures(conn, {QStringLiteral("stockdaysum")}); });
    return start;
}

// Builds the data set into a database of its own, then puts it in place under the data
// set's name: the account set's schema, then the generator's batches one by one with
// their labels and times on stderr. A run that stops half-way leaves only the building
// database, which the next build starts again.
const QString kBuilding = DatabaseName + QStringLiteral("_building");

void adminExec(const QString &sql)
{
    TMyADOQuery q(kAdmin);
    q.SQL.Add(sql);
    q.ExecQuery();
}

void build(const ServerSettings &s, const QString &conn)
{
    QElapsedTimer total;
    total.start();
    std::fprintf(stderr, "benchmark data set: building %s at scale %g (takes minutes, once)\n", qPrintable(DatabaseName), scale());
    adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(DbConnection::quoteIdent(kBuilding)));
    adminExec(QStringLiteral("create database %1 encoding 'UTF8' lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8' template template0")
                  .arg(DbConnection::quoteIdent(kBuilding)));
    DbConnection::open(conn, s, kBuilding);
    {
        TRmoHelper h(conn);
        h.BeginTrans();
        h.RunScript(TDM::TemplateScript());
        h.CommitTrans();
    }
    SchemaUpgrade::Upgrade(conn);
    const QDate start = generate(conn, scale());
    exec(conn, QStringLiteral("create table kv_bench_dataset (version int, first_day varchar(10), last_day varchar(10), built varchar(19),"
                              " scale float8)"));
    TMyADOQuery m(conn);
    m.SQL.Add(QStringLiteral("insert into kv_bench_dataset values (:v0, :v1, :v2, :v3, :v4)"));
    m.setParams(kVersion, start.toString(QStringLiteral("yyyy-MM-dd")),
                QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")),
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), scale());
    m.ExecQuery();
    m.CloseQuery();
    DbConnection::close(conn);
    adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(DbConnection::quoteIdent(DatabaseName)));
    adminExec(QStringLiteral("alter database %1 rename to %2").arg(DbConnection::quoteIdent(kBuilding), DbConnection::quoteIdent(DatabaseName)));
    DbConnection::open(conn, s, DatabaseName);
    std::fprintf(stderr, "benchmark data set: built in %.0f s\n", double(total.elapsed()) / 1000.0);
}
// The data set takes about a fifth of this machine's disk: there is room for the one
// shared copy only. $KORVEX_BENCH_DB (a private copy) is therefore refused with a note;
// work that adds summaries or indexes adds them to the shared set under names of its own.
void refuseCopies()
{
    const QString env = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KORVEX_BENCH_DB")).trimmed();
    if (!env.isEmpty() && env != DatabaseName)
        std::fprintf(stderr, "benchmark data set: KORVEX_BENCH_DB=%s ignored: no room for a copy; using the shared %s\n",
                     qPrintable(env), qPrintable(DatabaseName));
}
} // namespace

bool initialize(int *argc, char **argv)
{
    benchmark::Initialize(argc, argv);
    return !benchmark::FLAGS_benchmark_list_tests;
}

ServerSettings open(const QString &conn)
{
    keepInheritedDescriptorsToThisProcess();
    QDir().mkpath(folder());
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ExeGroup | QFileDevice::ExeOther);
    DataServer srv = server();
    const bool fresh = !srv.clusterExists();
    ServerSettings s;
    s.password = kPassword;
    const int port = storedPort();
    s.port = srv.ensureRunning(port > 0 ? port : DataServer::findFreePort(56800), kPassword);
    storePort(s.port);
    if (fresh) {
        // a cluster for bulk loads and large reads
        // (a part of the set, made where disk is short, keeps its log short too)
        srv.superuserSql(s.port, scale() < 1 ? QStringLiteral("alter system set max_wal_size = '1GB'")
                                             : QStringLiteral("alter system set max_wal_size = '8GB'"));
        srv.superuserSql(s.port, QStringLiteral("alter system set checkpoint_timeout = '30min'"));
        srv.superuserSql(s.port, QStringLiteral("alter system set shared_buffers = '1GB'"));
        srv.superuserSql(s.port, QStringLiteral("alter system set effective_cache_size = '8GB'"));
        srv.stop();
        s.port = srv.ensureRunning(s.port, kPassword);
        storePort(s.port);
    }
    DbConnection::open(kAdmin, s, QStringLiteral("postgres"));
    // One opener at a time checks and builds: a second one waits here until the data
    // set is complete instead of building it again over the first one's work.
    adminExec(QStringLiteral("select pg_advisory_lock(hashtext('kv_bench_build'))"));
    TMyADOQuery q(kAdmin);
    q.SQL.Add(QStringLiteral("select count(*) from pg_database where datname = :v0"));
    q.setParam(0, DatabaseName);
    q.OpenQuery();
    bool ok = q.Fields(0).AsInteger() > 0;
    if (ok) {
        DbConnection::open(conn, s, DatabaseName);
        ok = complete(conn);
        if (!ok) DbConnection::close(conn);
    }
    if (!ok) {
        try {
            build(s, conn);
        } catch (...) {
            adminExec(QStringLiteral("select pg_advisory_unlock(hashtext('kv_bench_build'))"));
            throw;
        }
    }
    refuseCopies();
    adminExec(QStringLiteral("select pg_advisory_unlock(hashtext('kv_bench_build'))"));
    // the helpers and index sets of this build (a new index is made once, here), one
    // opener at a time: two replacing one function at once fail
    exec(conn, QStringLiteral("select pg_advisory_lock(hashtext('kv_bench_objects'))"));
    try {
        TRmoHelper(conn).RunScript(SchemaUpgrade::ExtraObjectsText());
    } catch (...) {
        exec(conn, QStringLiteral("select pg_advisory_unlock(hashtext('kv_bench_objects'))"));
        throw;
    }
    exec(conn, QStringLiteral("select pg_advisory_unlock(hashtext('kv_bench_objects'))"));
    // $KORVEX_BENCH_NO_ADDONS: a benchmark that reads none of the additions does not
    // wait while another run applies one
    if (QProcessEnvironment::systemEnvironment().contains(QStringLiteral("KORVEX_BENCH_NO_ADDONS")))
        std::fprintf(stderr, "benchmark data set: additions left as they are (KORVEX_BENCH_NO_ADDONS)\n");
    else
        applyAddons(conn, scale());
    return s;
}

void remakeKeptFigures(const QString &conn, const QStringList &keep)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select c.relname from pg_class c"
                             " where c.relnamespace = current_schema()::regnamespace and c.relkind = 'r'"
                             " and obj_description(c.oid, 'pg_class') is not null and c.relname <> all(cast(:v0 as text[]))"));
    q.setParam(0, QStringLiteral("{") + keep.join(u',') + QStringLiteral("}"));
    q.OpenQuery();
    QStringList figures;
    for (; !q.Eof(); q.Next()) figures << q.Fields(0).AsString();
    q.CloseQuery();
    for (const QString &t : figures) exec(conn, QStringLiteral("comment on table %1 is null").arg(DbConnection::quoteIdent(t)));
    // (the triggers that name the count columns go first, and the objects' pass below
    // makes them again with the columns)
    for (const char *t : {"PJ_CK", "PJ_RK"}) {
        for (const char *trigger : {"historyrows_head", "kv_takingsdaysum_update", "kv_purchaserowsday_insert",
                                    "kv_purchaserowsday_delete", "kv_purchaserowsday_update"})
            exec(conn, QStringLiteral("drop trigger if exists %1 on %2").arg(QLatin1String(trigger), QLatin1String(t)));
        exec(conn, QStringLiteral("alter table %1 drop column if exists kv_rows, drop column if exists kv_zt").arg(QLatin1String(t)));
    }
    TRmoHelper(conn).RunScript(SchemaUpgrade::ExtraObjectsText());
}

void fill(const QString &conn, double scale)
{
    generate(conn, scale);
    applyAddons(conn, scale);
}

Days days(const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select first_day, last_day from kv_bench_dataset"));
    q.OpenQuery();
    return {q.Fields(0).AsString(), q.Fields(1).AsString()};
}

void stop()
{
    DbConnection::close(kAdmin);
}

bool serverRunning() { return server().isRunning(); }

void stopServer() { server().stop(); }
}
