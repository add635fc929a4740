// Makes the shared data set ready for the benchmarks on a large account: builds it when
// it is missing or stale and applies the additions it has not had yet (an hour or more
// once, seconds afterwards), then prints what it holds. `make bench` runs it first, so
// the other benchmarks find the data set ready. Leaves its cluster running for them.
//   bench_dataset --running   exit status 0 when the data set's cluster runs, 1 when not
//   bench_dataset --stop      stops the data set's cluster (make bench, at its end, when
//                             the cluster was not running at its start)
#include "bench/benchdataset.h"
#include "core/db/myadoquery.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--running"))) return BenchDataSet::serverRunning() ? 0 : 1;
    if (args.contains(QStringLiteral("--stop"))) {
        BenchDataSet::stopServer();
        return BenchDataSet::serverRunning() ? 1 : 0;
    }
    const QString conn = QStringLiteral("kv-bench-dataset");
    QElapsedTimer t;
    t.start();
    try {
        BenchDataSet::open(conn);
        const BenchDataSet::Days d = BenchDataSet::days(conn);
        TMyADOQuery q(conn);
        q.SQL.Add(QStringLiteral("select (select count(*) from StockChange), (select count(*) from PJ_CK) + (select count(*) from PJ_RK),"
                                 " (select count(*) from PartBasic), pg_size_pretty(pg_database_size(current_database()))"));
        q.OpenQuery();
        std::printf("benchmark data set ready in %.0f s: %s to %s, %lld stock movements, %lld document heads, %lld goods, %s\n",
                    double(t.elapsed()) / 1000.0, qPrintable(d.first), qPrintable(d.last),
                    q.Fields(0).AsString().toLongLong(), q.Fields(1).AsString().toLongLong(),
                    q.Fields(2).AsString().toLongLong(), qPrintable(q.Fields(3).AsString()));
        q.CloseQuery();
        DbConnection::close(conn);
        BenchDataSet::stop();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark data set: %s\n", e.what());
        return 1;
    }
    return 0;
}
