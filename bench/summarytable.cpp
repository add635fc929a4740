#include "bench/summarytable.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace BenchSummary {

std::string pgbenchReferenceOf(const std::string &key)
{
    if (key.find("ratio") != std::string::npos || key.find("_to_") != std::string::npos || key.rfind("pgbench", 0) == 0) return {};
    const size_t cut = key.rfind('_');
    if (cut == std::string::npos || cut + 1 == key.size() || key.find_first_not_of("0123456789", cut + 1) != std::string::npos)
        return {};
    return "pgbench" + key.substr(cut);
}

namespace {
// One program's figures by name: a benchmark's real time in ms under its name, each of
// its counters as name#counter, each summary key under its key; the benchmarks that
// ended in an error with its message, and each benchmark's label.
struct Figures {
    QMap<QString, double> values;
    QStringList order; // the names in the order the program gave them
    QMap<QString, QString> errors, labels;
    void add(const QString &name, double v)
    {
        if (!values.contains(name)) order << name;
        values[name] = v;
    }
};

double toMs(double t, const QString &unit)
{
    if (unit == QLatin1String("ns")) return t / 1e6;
    if (unit == QLatin1String("us")) return t / 1e3;
    if (unit == QLatin1String("s")) return t * 1e3;
    return t;
}

// Google Benchmark writes its file as it goes and closes the list at the end: the
// file of a program that stopped half-way ends after its last whole benchmark, which
// is read with the list closed.
QJsonArray benchmarksOf(const QByteArray &text)
{
    QJsonParseError err;
    QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError) {
        const qsizetype last = text.lastIndexOf("\n    }");
        if (last < 0) return {};
        doc = QJsonDocument::fromJson(text.left(last + 6) + "\n  ]\n}\n", &err);
        if (err.error != QJsonParseError::NoError) return {};
    }
    return doc.object().value(QStringLiteral("benchmarks")).toArray();
}

Figures readFigures(const QDir &dir, const QString &program)
{
    Figures f;
    QFile json(dir.filePath(program + QStringLiteral(".json")));
    if (json.open(QIODevice::ReadOnly)) {
        static const QStringList notCounters{QStringLiteral("name"), QStringLiteral("run_name"), QStringLiteral("run_type"),
                                             QStringLiteral("repetitions"), QStringLiteral("repetition_index"),
                                             QStringLiteral("threads"), QStringLiteral("iterations"), QStringLiteral("real_time"),
                                             QStringLiteral("cpu_time"), QStringLiteral("time_unit"), QStringLiteral("family_index"),
                                             QStringLiteral("per_family_instance_index"), QStringLiteral("label"),
                                             QStringLiteral("error_occurred"), QStringLiteral("error_message"),
                                             QStringLiteral("aggregate_name"), QStringLiteral("aggregate_unit")};
        for (const QJsonValue &v : benchmarksOf(json.readAll())) {
            const QJsonObject r = v.toObject();
            const QString name = r.value(QStringLiteral("name")).toString();
            if (r.value(QStringLiteral("error_occurred")).toBool()) {
                f.errors[name] = r.value(QStringLiteral("error_message")).toString();
                continue;
            }
            f.add(name, toMs(r.value(QStringLiteral("real_time")).toDouble(), r.value(QStringLiteral("time_unit")).toString()));
            if (r.contains(QStringLiteral("label"))) f.labels[name] = r.value(QStringLiteral("label")).toString();
            for (auto it = r.begin(); it != r.end(); ++it)
                if (!notCounters.contains(it.key()) && it.value().isDouble()) f.add(name + u'#' + it.key(), it.value().toDouble());
        }
    }
    QFile tsv(dir.filePath(program + QStringLiteral(".tsv")));
    if (tsv.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&tsv);
        while (!in.atEnd()) {
            const QStringList p = in.readLine().split(u'\t');
            if (p.size() == 2) f.add(p[0], p[1].toDouble());
        }
    }
    return f;
}

// a goal: "< 2000" (ms or the figure's own unit), ">= 0.5x" (relative to the reference)
struct Goal {
    QString op;
    double value = 0;
    bool relative = false;
    bool met(double v) const
    {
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

struct GoalLine { QString figure, goal, reference; };

// columns on a terminal: a Chinese character (a search text in a label) takes two
int displayWidth(const QString &s)
{
    int w = 0;
    for (const QChar c : s) w += c.unicode() >= 0x2E80 && !c.isLowSurrogate() ? 2 : c.isLowSurrogate() ? 0 : 1;
    return w;
}

QString padded(const QString &s, int width) { return s + QString(std::max(0, width - displayWidth(s)), u' '); }

// one decimal from 100, two from 1, below that three significant digits (a call of a
// few microseconds in ms)
QString number(double v)
{
    const double a = std::abs(v);
    if (a >= 100) return QString::number(v, 'f', 1);
    if (a >= 1 || a == 0) return QString::number(v, 'f', 2);
    return QString::number(v, 'f', std::min(9, 2 - int(std::floor(std::log10(a)))));
}
} // namespace

Table make(const QDir &dir, const QString &goalsText)
{
    // the goals by program, in the file's order
    QMap<QString, QList<GoalLine>> goals;
    for (const QString &line : goalsText.split(u'\n')) {
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;
        const QStringList p = line.split(u'\t');
        if (p.size() < 3) continue;
        goals[p[0]].append({p[1], p[2], p.value(3).trimmed()});
    }
    // every program that ran (its log), gave figures or did not finish, and every one a goal names
    QSet<QString> ran, failed;
    QStringList programs = goals.keys();
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.json"), QStringLiteral("*.tsv"), QStringLiteral("*.log"),
                                                  QStringLiteral("*.failed")},
                                                 QDir::Files)) {
        const QString name = fi.completeBaseName();
        if (!name.startsWith(QLatin1String("bench_"))) continue;
        ran.insert(name);
        if (fi.suffix() == QLatin1String("failed")) failed.insert(name);
        if (!programs.contains(name)) programs << name;
    }
    std::sort(programs.begin(), programs.end());

    struct Row { QString program, figure, goal, measured, reference, verdict; };
    QList<Row> rows;
    Table t;
    for (const QString &program : programs) {
        const Figures f = readFigures(dir, program);
        QSet<QString> shown;
        for (const GoalLine &g : goals.value(program)) {
            const Goal goal = parseGoal(g.goal);
            const QRegularExpression figureRe(QStringLiteral("^(?:") + g.figure + QStringLiteral(")$"));
            const bool counters = g.figure.contains(u'#');
            bool any = false;
            for (const QString &key : f.order) {
                if (key.contains(u'#') != counters || !figureRe.match(key).hasMatch()) continue;
                const double value = f.values.value(key);
                any = true;
                shown.insert(key);
                QString refName = g.reference;
                if (refName == QLatin1String("pgbench_N")) {
                    static const QRegularExpression conns(QStringLiteral("_(\\d+)$"));
                    const auto m = conns.match(key);
                    refName = QStringLiteral("pgbench_") + (m.hasMatch() ? m.captured(1) : QStringLiteral("1"));
                }
                // (a reference named by a pattern: the first figure it matches)
                if (!refName.isEmpty() && !f.values.contains(refName)) {
                    const QRegularExpression refRe(QStringLiteral("^(?:") + refName + QStringLiteral(")$"));
                    for (const QString &r : f.order)
                        if (refRe.match(r).hasMatch()) { refName = r; break; }
                }
                const bool hasRef = !refName.isEmpty() && f.values.contains(refName);
                const double ref = hasRef ? f.values.value(refName) : 0;
                QString verdict;
                if (goal.relative && !(hasRef && ref > 0)) verdict = QStringLiteral("NO REFERENCE");
                else verdict = goal.met(goal.relative ? value / ref : value) ? QStringLiteral("ok") : QStringLiteral("MISSED");
                (verdict == QLatin1String("ok") ? t.met : t.missed)++;
                QString measured = number(value);
                if (goal.relative && hasRef && ref > 0) measured += QStringLiteral(" (%1x)").arg(number(value / ref));
                const QString label = f.labels.value(key.section(u'#', 0, 0));
                rows.append({program, key + (label.isEmpty() ? QString() : QStringLiteral(" (") + label + u')'), g.goal,
                             measured, hasRef ? refName + u' ' + number(ref) : QString(), verdict});
            }
            if (any) continue;
            // a goal nothing matched: the program was left out of the run, did not
            // finish, or ran and gave no such figure (a renamed benchmark or key)
            QString verdict;
            if (!ran.contains(program)) {
                verdict = QStringLiteral("not measured");
                ++t.notMeasured;
            } else if (failed.contains(program)) {
                verdict = QStringLiteral("FAILED RUN");
                ++t.failedRuns;
            } else {
                verdict = QStringLiteral("NO SUCH FIGURE");
                ++t.missed;
            }
            rows.append({program, g.figure, g.goal, QStringLiteral("-"), QString(), verdict});
        }
        // the figures no goal names, each with its ratio to pgbench where it is a rate
        for (const QString &key : f.order) {
            if (shown.contains(key)) continue;
            ++t.withoutGoal;
            const double value = f.values.value(key);
            const QString ref = QString::fromStdString(pgbenchReferenceOf(key.toStdString()));
            const bool hasRef = !ref.isEmpty() && f.values.value(ref) > 0;
            const QString label = f.labels.value(key.section(u'#', 0, 0));
            rows.append({program, key + (label.isEmpty() ? QString() : QStringLiteral(" (") + label + u')'), QStringLiteral("-"),
                         number(value) + (hasRef ? QStringLiteral(" (%1x)").arg(number(value / f.values.value(ref))) : QString()),
                         hasRef ? ref + u' ' + number(f.values.value(ref)) : QString(), QString()});
        }
        for (auto it = f.errors.begin(); it != f.errors.end(); ++it) {
            ++t.missed;
            rows.append({program, it.key(), QStringLiteral("-"), QStringLiteral("-"), QString(), QStringLiteral("ERROR: ") + it.value()});
        }
    }

    int w[5] = {7, 6, 4, 8, 9};
    for (const Row &r : rows) {
        w[0] = std::max(w[0], displayWidth(r.program));
        w[1] = std::max(w[1], displayWidth(r.figure));
        w[2] = std::max(w[2], displayWidth(r.goal));
        w[3] = std::max(w[3], displayWidth(r.measured));
        w[4] = std::max(w[4], displayWidth(r.reference));
    }
    QTextStream out(&t.text);
    out << "\nBenchmark summary (" << dir.path() << "; times in ms, rates per second)\n";
    const auto line = [&](const Row &r) {
        out << (padded(r.program, w[0]) + QStringLiteral("  ") + padded(r.figure, w[1]) + QStringLiteral("  ") + padded(r.goal, w[2]) +
                QStringLiteral("  ") + padded(r.measured, w[3]) + QStringLiteral("  ") + padded(r.reference, w[4]) + QStringLiteral("  ") +
                r.verdict).trimmed()
            << '\n';
    };
    line({QStringLiteral("program"), QStringLiteral("figure"), QStringLiteral("goal"), QStringLiteral("measured"), QStringLiteral("reference"),
          QStringLiteral("result")});
    for (const Row &r : rows) line(r);
    out << t.met << " met, " << t.missed << " missed, " << t.withoutGoal << " without a goal, " << t.notMeasured
        << " not measured (program left out of the run), " << t.failedRuns << " of programs that did not finish\n";
    QStringList notFinished = failed.values();
    std::sort(notFinished.begin(), notFinished.end());
    if (!notFinished.isEmpty()) out << "did not finish: " << notFinished.join(QStringLiteral(", ")) << '\n';
    return t;
}

} // namespace BenchSummary
