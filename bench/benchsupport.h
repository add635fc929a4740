#pragma once
// A private PostgreSQL cluster for one benchmark run, in a temporary folder, and
// the server's own ceiling measured with pgbench on the same cluster.
#include "core/db/dbconnection.h"
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BenchCluster {
public:
    BenchCluster();   // creates and starts the cluster
    ~BenchCluster();  // stops it and removes the folder
    const ServerSettings &settings() const { return m_settings; }
    // Creates an empty database (or loaded from the account-set template).
    QString createDatabase(const QString &name, bool fromTemplate);
    // pgbench tpcb-like transactions per second with `clients` clients for `seconds`.
    double pgbenchTps(int clients, int seconds = 5, int scale = 10);
    static BenchCluster &instance(); // one per benchmark process
    // With KORVEX_BENCH_STATEMENTS=1 in the environment the cluster is started with
    // pg_stat_statements (nested statements too) and function timing, and these give
    // the server's time by statement of what ran between a reset and the report:
    // the `top` statements by total time, with calls, mean and plans made per `per` units of work
    // (documents), as text. Without it both do nothing.
    static bool statementStatsWanted();
    void resetStatementStats(const QString &database);
    std::string statementStats(const QString &database, double per, int top = 25);
    // The cluster's SQLData folder (for DataServer: superuser socket, server log).
    QString sqlDataDir() const { return m_dir->path() + QStringLiteral("/SQLData"); }
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    ServerSettings m_settings;
    bool m_pgbenchInitialised = false;
};

// Prints the summary of a run: every figure under its key, and beside each rate taken
// with N connections (a key ending in "_N") its ratio to pgbench's rate with N clients
// in the same run (key "pgbench_N"), so a regression shows at a glance.
void printSummary(const char *title, const std::map<std::string, double> &results);
std::string summaryText(const char *title, const std::map<std::string, double> &results);

// Leaves `db` as a shop's account set in use stands: a catalogue of 10,000 goods of
// its own with their stock and two years of history on them (1,000 receipts, 4,000
// sales, dated long before any posting of the run), the work lines of some held
// documents and open forms in T_Table and T_Table1 (a dozen documents of 3 to 8 lines,
// goods and repair items, several operators, numbers of days long past so no posting
// of the run meets them), the history's kept figures folded, and the statistics
// autovacuum would have taken of every table then. Without the catalogue and history the planner, seeing tables of a few
// dozen rows, plans the postings' look-ups as scans that no shop's tables get, and
// they slow down as the run fills the tables. The postings' plan cache then sees what it sees in a shop: a statement
// whose plan depends on a document number's statistics is planned again at every
// call, which a fresh database whose work tables never had statistics hides.
void leaveShopWorkLines(const QString &db);

namespace benchmark { class State; }
// The body of a pgbench benchmark with state.range(0) clients: its rate as counter
// "tps" and as results["pgbench_N"].
void runPgbench(benchmark::State &state, std::map<std::string, double> &results);
// `rounds` rounds of pgbench with 1 client for `seconds`, each followed by `round` (the
// measured work, as long), which gives that round's rates; so a slower or faster spell
// of the machine falls on both. Each rate is taken relative to the pgbench round just
// before it, and the median of those ratios over the rounds is kept (one round caught
// by a spell of the machine moves it little).
struct PairedRates {
    double pgbenchTps = 0;        // pgbench's median rate over the rounds
    std::vector<double> ratios;   // by rate of `round`: the median ratio to pgbench
    std::vector<double> rates;    // by rate of `round`: its median rate
};
PairedRates pgbenchAlternating(int rounds, int seconds, const std::function<std::vector<double>()> &round);
// `rounds` rounds, each running every arm once (each gives its rate), the arms in turn
// and their order reversed every other round, so a slower or faster spell of the
// machine falls on each arm alike. Each arm's rate is taken relative to the first arm's
// of the same round, and the median of those ratios over the rounds is kept, with each
// arm's median rate (ratios[0] is 1).
struct AlternatedRates {
    std::vector<double> rates;
    std::vector<double> ratios;
};
// The median of `v` (0 when empty).
double medianOf(std::vector<double> v);
AlternatedRates alternateArms(int rounds, const std::vector<std::function<double()>> &arms);
