// The one summary table of a `make bench` run: every figure that bench/goals.tsv gives
// a goal, with the goal, the figure measured and the reference the same benchmark
// program measured in the same run (pgbench on its cluster, a full scan of the journal,
// another figure of its own), and whether the goal was met.
//   kv_bench_summary <results folder> <goals file>
// The results folder holds, per benchmark program, its Google Benchmark output
// (<program>.json: each benchmark's real time and counters) and its own summary
// (<program>.tsv: key and value per line, written by printSummary), and <program>.failed
// when it did not finish. Exit status 0 even when goals are missed: the table says so.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

namespace {
// one program's figures by name: a benchmark's real time in ms under its name, each of
// its counters as name#counter, each summary key under its key
using Figures = QMap<QString, double>;

double toMs(double t, const QString &unit)
{
    if (unit == QLatin1String("ns")) return t / 1e6;
    if (unit == QLatin1String("us")) return t / 1e3;
    if (unit == QLatin1String("s")) return t * 1e3;
    return t;
}

Figures readFigures(const QDir &dir, const QString &program)
{
    Figures f;
    QFile json(dir.filePath(program + QStringLiteral(".json")));
    if (json.open(QIODevice::ReadOnly)) {
        const QJsonArray runs = QJsonDocument::fromJson(json.readAll()).object().value(QStringLiteral("benchmarks")).toArray();
        static const QStringList notCounters{QStringLiteral("name"), QStringLiteral("run_name"), QStringLiteral("run_type"),
                                             QStringLiteral("repetitions"), QStringLiteral("repetition_index"),
                                             QStringLiteral("threads"), QStringLiteral("iterations"), QStringLiteral("real_time"),
                                             QStringLiteral("cpu_time"), QStringLiteral("time_unit"), QStringLiteral("family_index"),
                                             QStringLiteral("per_family_instance_index"), QStringLiteral("label"),
                                             QStringLiteral("error_occurred"), QStringLiteral("error_message"),
                                             QStringLiteral("aggregate_name"), QStringLiteral("aggregate_unit")};
        for (const QJsonValue &v : runs) {
            const QJsonObject r = v.toObject();
            if (r.value(QStringLiteral("error_occurred")).toBool()) continue;
            const QString name = r.value(QStringLiteral("name")).toString();
            f[name] = toMs(r.value(QStringLiteral("real_time")).toDouble(), r.value(QStringLiteral("time_unit")).toString());
            for (auto it = r.begin(); it != r.end(); ++it)
                if (!notCounters.contains(it.key()) && it.value().isDouble()) f[name + u'#' + it.key()] = it.value().toDouble();
        }
    }
    QFile tsv(dir.filePath(program + QStringLiteral(".tsv")));
    if (tsv.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&tsv);
        while (!in.atEnd()) {
            const QStringList p = in.readLine().split(u'\t');
            if (p.size() == 2) f[p[0]] = p[1].toDouble();
        }
    }
    return f;
}

// a goal: "< 2000" (ms or the figure's own unit), ">= 0.5x" (relative to the reference)
struct Goal {
    QString op;
    double value = 0;
    bool relative = false;
    bool met(double measured, double reference) const
    {
        const double v = relative ? (reference > 0 ? measured / reference : 0) : measured;
        if (op == QLatin1String("<")) return v < value;
        if (op == QLatin1String("<=")) return v <= value;
        if (op == QLatin1String(">")) return v > value;
        return v >= value;
    }
};

Goal parseGoal(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(<=|>=|<|>)\\s*([0-9.]+)\\s*(x?)"));
    const auto m = re.match(text);
    Goal g;
    if (!m.hasMatch()) return g;
    g.op = m.captured(1);
    g.value = m.captured(2).toDouble();
    g.relative = !m.captured(3).isEmpty();
    return g;
}

QString number(double v) { return QString::number(v, 'f', v >= 100 ? 1 : v >= 1 ? 2 : 3); }
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: kv_bench_summary <results folder> <goals file>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QFile goals(QString::fromLocal8Bit(argv[2]));
    if (!goals.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "kv_bench_summary: cannot read %s\n", argv[2]);
        return 2;
    }
    QMap<QString, Figures> programs;
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.json"), QStringLiteral("*.tsv")}, QDir::Files))
        if (!programs.contains(fi.completeBaseName())) programs[fi.completeBaseName()] = readFigures(dir, fi.completeBaseName());

    struct Row { QString program, figure, goal, measured, reference, verdict; };
    QList<Row> rows;
    int met = 0, missed = 0, absent = 0;
    QTextStream in(&goals);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        // program, figure (a regular expression over its figures' names), goal, reference
        // (a figure of the same program; "pgbench_N" from the figure's own connections)
        const QStringList p = line.split(u'\t');
        if (p.size() < 3) continue;
        const QString program = p[0], goalText = p[2], refSpec = p.value(3);
        const Goal goal = parseGoal(goalText);
        const QRegularExpression figureRe(QStringLiteral("^(?:") + p[1] + QStringLiteral(")$"));
        const Figures f = programs.value(program);
        bool any = false;
        const bool counters = p[1].contains(u'#');
        for (auto it = f.begin(); it != f.end(); ++it) {
            if (it.key().contains(u'#') != counters || !figureRe.match(it.key()).hasMatch()) continue;
            any = true;
            QString refName = refSpec;
            if (refName == QLatin1String("pgbench_N")) {
                static const QRegularExpression conns(QStringLiteral("_(\\d+)$"));
                const auto m = conns.match(it.key());
                refName = QStringLiteral("pgbench_") + (m.hasMatch() ? m.captured(1) : QStringLiteral("1"));
            }
            // (a reference named by a pattern: the first figure it matches)
            if (!refName.isEmpty() && !f.contains(refName)) {
                const QRegularExpression refRe(QStringLiteral("^(?:") + refName + QStringLiteral(")$"));
                for (auto r = f.begin(); r != f.end(); ++r)
                    if (refRe.match(r.key()).hasMatch()) { refName = r.key(); break; }
            }
            const bool hasRef = !refName.isEmpty() && f.contains(refName);
            const double ref = hasRef ? f.value(refName) : 0;
            const bool ok = (!goal.relative || hasRef) && goal.met(it.value(), ref);
            (ok ? met : missed)++;
            rows.append({program, it.key(), goalText, number(it.value()) + (goal.relative && hasRef ? QStringLiteral(" (%1x)").arg(number(it.value() / ref)) : QString()),
                         hasRef ? refName + u' ' + number(ref) : QString(), ok ? QStringLiteral("ok") : QStringLiteral("MISSED")});
        }
        if (!any) {
            ++absent;
            const bool failed = QFileInfo::exists(dir.filePath(program + QStringLiteral(".failed")));
            rows.append({program, p[1], goalText, QStringLiteral("-"), QString(),
                         failed ? QStringLiteral("FAILED RUN") : QStringLiteral("not measured")});
        }
    }
    int w[5] = {7, 6, 4, 8, 9};
    for (const Row &r : rows) {
        w[0] = std::max<int>(w[0], int(r.program.size()));
        w[1] = std::max<int>(w[1], int(r.figure.size()));
        w[2] = std::max<int>(w[2], int(r.goal.size()));
        w[3] = std::max<int>(w[3], int(r.measured.size()));
        w[4] = std::max<int>(w[4], int(r.reference.size()));
    }
    QTextStream out(stdout);
    out << "\nBenchmark summary (" << dir.path() << "; times in ms, rates per second)\n";
    out << QStringLiteral("program").leftJustified(w[0]) << "  " << QStringLiteral("figure").leftJustified(w[1]) << "  "
        << QStringLiteral("goal").leftJustified(w[2]) << "  " << QStringLiteral("measured").leftJustified(w[3]) << "  "
        << QStringLiteral("reference").leftJustified(w[4]) << "  result\n";
    for (const Row &r : rows)
        out << r.program.leftJustified(w[0]) << "  " << r.figure.leftJustified(w[1]) << "  " << r.goal.leftJustified(w[2]) << "  "
            << r.measured.leftJustified(w[3]) << "  " << r.reference.leftJustified(w[4]) << "  " << r.verdict << '\n';
    out << met << " met, " << missed << " missed, " << absent << " not measured\n";
    QStringList failed;
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.failed")}, QDir::Files)) failed << fi.completeBaseName();
    if (!failed.isEmpty()) out << "did not finish: " << failed.join(QStringLiteral(", ")) << '\n';
    return 0;
}
