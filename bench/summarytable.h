#pragma once
// The one summary table of a `make bench` run, read from its results folder: per
// benchmark program its Google Benchmark output (<program>.json: each benchmark's real
// time and counters), its own summary (<program>.tsv: key and value per line, written
// by printSummary), its log (<program>.log: the program ran) and <program>.failed when
// it did not finish. Every figure every program gave gets a row: those bench/goals.tsv
// names with the goal, the reference of the same run and whether the goal was met, the
// others with the figure alone (and, for a rate taken with N connections, its ratio to
// pgbench with N clients).
#include <QDir>
#include <QString>
#include <string>

namespace BenchSummary {

// The pgbench figure a rate under `key` is set against: "pgbench_N" for a key ending
// in "_N" (N connections), nothing for a ratio ("ratio", "_to_" in the key), for
// pgbench itself and for a key without a connection count.
std::string pgbenchReferenceOf(const std::string &key);

struct Table {
    QString text;        // the table with its heading and closing counts
    int met = 0;         // figures that met their goal
    int missed = 0;      // figures that did not, or that a program that ran did not give
    int withoutGoal = 0; // figures no goal names
    int notMeasured = 0; // goals of programs that did not run (left out of the run)
    int failedRuns = 0;  // goals of programs that did not finish, with no figure for them
};

// The table of the results in `dir` against the goals in `goalsText` (goals.tsv).
Table make(const QDir &dir, const QString &goalsText);

} // namespace BenchSummary
