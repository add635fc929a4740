// Creating a new account set: the database made from the template script (what
// the account-set wizard and the first start do), the first log-in's upgrade of it
// to the current version, and both together.
#include "bench/benchsupport.h"
#include "core/startup/dm.h"
#include "core/db/myadoquery.h"
#include "core/db/schemaupgrade.h"
#include <QCoreApplication>
#include <QSqlDatabase>
#include <benchmark/benchmark.h>

namespace {

TDM &dataModule()
{
    static TDM *dm = [] {
        auto &c = BenchCluster::instance();
        DbConnection::open(DbConnection::mainConnectionName(), c.settings(), QStringLiteral("postgres"));
        auto *d = new TDM;
        d->setServer(c.settings());
        return d;
    }();
    return *dm;
}

void dropDatabase(const QString &name)
{
    TMyADOQuery q(QSqlDatabase::database(DbConnection::mainConnectionName(), false));
    q.SQL.Add(QStringLiteral("drop database if exists %1 with (force)").arg(DbConnection::quoteIdent(name)));
    q.ExecQuery();
}

void upgrade(const QString &name)
{
    const QString conn = QStringLiteral("bench-upgrade");
    DbConnection::open(conn, BenchCluster::instance().settings(), name);
    SchemaUpgrade::Upgrade(conn);
    DbConnection::close(conn);
    QSqlDatabase::removeDatabase(conn);
}

} // namespace

static void BM_CreateAccountSet(benchmark::State &state)
{
    TDM &dm = dataModule();
    int i = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("bench_set_%1").arg(i++);
        dm.CreateAccountSetDatabase(name);
        state.PauseTiming();
        dropDatabase(name);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAccountSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

static void BM_FirstLoginUpgrade(benchmark::State &state)
{
    TDM &dm = dataModule();
    int i = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("bench_up_%1").arg(i++);
        state.PauseTiming();
        dm.CreateAccountSetDatabase(name);
        SchemaUpgrade::ForgetScriptsRun(); // a new program run
        state.ResumeTiming();
        upgrade(name);
        state.PauseTiming();
        dropDatabase(name);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLoginUpgrade)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

static void BM_CreateAndUpgrade(benchmark::State &state)
{
    TDM &dm = dataModule();
    int i = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("bench_cu_%1").arg(i++);
        SchemaUpgrade::ForgetScriptsRun();
        dm.CreateAccountSetDatabase(name);
        upgrade(name);
        state.PauseTiming();
        dropDatabase(name);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndUpgrade)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
