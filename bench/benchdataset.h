#pragma once
// The shared benchmark data set: an account set of a busy shop over three years,
// built once and kept between runs in its own cluster and database, so every
// benchmark on a large account starts in seconds:
//   100,000 goods (a third first in, first out; every tenth with a carton unit),
//   10 warehouses, 20 handlers, 5 operators, 2,000 customers, 500 suppliers,
//   200,000 members, 20,000,000 stock movements in a shop's mix of kinds, and
//   2,000,000 document heads of which 1,000,000 counter receipts (half to members;
//   paid cash, stored value, card or points), held sales, top-ups and points rows.
// Stock, the first-in first-out layers and the per-day summary agree with the
// movements.
//
// The cluster lives in $KORVEX_BENCH_DATA (default /var/tmp/korvex-bench); the data
// set in its database "kv_bench_20m". It is built when missing, when an earlier build
// did not finish, or when the generator's version changed or $KORVEX_BENCH_SCALE names
// another scale (a part of the full size: 0.2 builds a fifth of every count for a
// machine without room for the full set's 31 GB; unset, a set in place is kept at the
// scale it was built at, and a new one is the full set); building takes an hour or more
// (set-based SQL from bench/dataset/generate.sql). Every open installs the helpers and
// index sets of the current build and applies the additions in bench/dataset/addons
// it has not had yet (each once, in one transaction). Benchmarks that change data work
// inside a transaction they roll back, or on a copy. There is room for one copy of the
// data set only: benchmarks never make a second one.
#include "core/db/dbconnection.h"
#include <QString>
#include <QStringList>

namespace BenchDataSet {

inline const QString DatabaseName = QStringLiteral("kv_bench_20m");

// Starts the data set's cluster, builds the data set when needed (progress on
// stderr) and opens connection `conn` to it. Returns the connection settings.
// The cluster outlives the run that started it: it is started without the run's
// inherited file descriptors (such as the benchmark lock `flock` holds for the run).
ServerSettings open(const QString &conn);
// Reads Google Benchmark's flags (benchmark::Initialize); false when the run only
// lists the benchmarks (--benchmark_list_tests), which then opens no data set.
// A program on the data set calls this before open().
bool initialize(int *argc, char **argv);
// The first day of the three years and the last (yesterday when it was built).
struct Days { QString first, last; };
Days days(const QString &conn);
// Fills the account set open on `conn` (at the current schema, nothing posted) as
// the data set is filled, at `scale` of its size (at least one of each kind): the
// generator, the kept figures made anew by the schema's own objects, then every
// addition. The tests run it on a small set, so a schema change that breaks the data
// set breaks a test.
void fill(const QString &conn, double scale);
// Makes every kept figure of the account set open on `conn` anew from its journal and
// heads by the schema's own code, after rows went in with their triggers off (a bulk
// load): each figure's version mark on its table is cleared (but those of `keep`, by
// table name in lower case) and the history row numbers of the heads dropped, then the
// schema's objects run, which make a figure whose mark is not theirs and count the
// heads whose numbers are missing.
void remakeKeptFigures(const QString &conn, const QStringList &keep = {});
// Closes the admin connection; the cluster stays up for other benchmarks.
void stop();
// Whether the data set's cluster is running, and stopping it (a whole run stops it at
// its end when the run started it).
bool serverRunning();
void stopServer();
}
