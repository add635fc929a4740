// The one summary table of a `make bench` run (see summarytable.h).
//   kv_bench_summary <results folder> <goals file>
// Exit status 0 even when goals are missed: the table says so.
#include "bench/summarytable.h"
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: kv_bench_summary <results folder> <goals file>\n");
        return 2;
    }
    QFile goals(QString::fromLocal8Bit(argv[2]));
    if (!goals.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "kv_bench_summary: cannot read %s\n", argv[2]);
        return 2;
    }
    const BenchSummary::Table t = BenchSummary::make(QDir(QString::fromLocal8Bit(argv[1])), QString::fromUtf8(goals.readAll()));
    std::fputs(t.text.toUtf8().constData(), stdout);
    return 0;
}
