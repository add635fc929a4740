#pragma once
// Planner and memory settings that hold on one connection while the guard lives:
// "set <name> = <value>" for each entry when made, "reset <name>" when it ends (also
// when the statement in between throws). For one report aggregate whose best plan the
// planner would not find on its own.
//
//   {
//       SessionSettings s(SessionSettings::ShortJournalRange(), conn);
//       q.OpenQuery();
//   }
#include <QString>
#include <QStringList>

class SessionSettings {
public:
    SessionSettings(const QStringList &settings, const QString &connectionName);
    ~SessionSettings();
    SessionSettings(const SessionSettings &) = delete;
    SessionSettings &operator=(const SessionSettings &) = delete;

    // An aggregate over a few weeks of the journal: the journal is written in date
    // order, so its rows lie together and are read through the date index (the
    // planner, counting each page as a random read, would scan the whole table);
    // compiling the one aggregate costs more than it saves; the groups are gathered
    // in memory.
    static QStringList ShortJournalRange();
    // Any other aggregate of a report: only compiling is left out, which the programs'
    // connections already do (DbConnection), so this sets nothing and costs no round trip.
    static QStringList NoCompile();
    // A long report aggregate that also reads a few weeks of the journal: NoCompile, and
    // pages counted as the cached reads they are, so those weeks are read through the
    // date index alone (the planner would add the kinds' index for millions of rows).
    static QStringList CachedPages();
    // ShortJournalRange when the period spans at most two months, else NoCompile.
    static QStringList ForDays(qint64 days);
    // A few weeks of the journal aggregated as a union of `parts` parts that share no
    // group (each part a disjoint set of keys): the parts run side by side, one per
    // process (parallel workers and the leader), each part serial inside, so no part
    // waits for a gathering step; with no worker free the parts run one after another.
    static QStringList PartsSideBySide(int parts);
    // An aggregate of millions of kept summary rows grouped by a key that every part of
    // the table holds (goods and unit): CachedPages, up to four workers, room for each
    // worker's groups in memory, and the rows read from the table in its order rather
    // than from its key index (most of the table is read either way; the walk of the
    // index costs more per row).
    // Whole sets of rows joined: every join hashed or merged, none a loop over one side
    // (kept sums summed per key, then joined with the goods and classes: with the
    // goods' class statistics out of date the planner may expect one goods row and
    // scan every summed key again for each of thousands). WideGroups includes it.
    static QStringList WholeSets();
    static QStringList WideGroups();

private:
    void resetAll();
    QStringList m_names;
    QString m_connection;
};
