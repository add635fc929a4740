#include "bench/benchsupport.h"
#include "bench/summarytable.h"
#include "core/startup/dm.h"
#include "core/db/myadoquery.h"
#include "core/platform/dataserver.h"
#include "core/db/rmohelper.h"
#include <QFile>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <sys/types.h>
#include <unistd.h>

namespace {
// The run's cluster when a benchmark dies (an uncaught error aborts, a crash, Ctrl+C,
// a kill): its server is told to stop and its folder removed, so no server and no
// gigabytes are left behind. Only async-signal-safe calls here: kill, fork, execv.
pid_t g_postmaster = 0;
char g_folder[4096];

void stopOnSignal(int sig)
{
    if (g_postmaster > 0) {
        kill(g_postmaster, SIGINT); // fast shutdown
        const pid_t child = fork();
        if (child == 0) {
            // the folder goes once the server is gone (at most a minute's wait)
            const timespec pause{0, 100000000};
            for (int i = 0; i < 600 && kill(g_postmaster, 0) == 0; ++i) nanosleep(&pause, nullptr);
            char rm[] = "/bin/rm", rf[] = "-rf";
            char *args[] = {rm, rf, g_folder, nullptr};
            execv(rm, args);
            _exit(1);
        }
        g_postmaster = 0;
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void stopOnEveryWayOut(const QString &folder, const QString &dataDir)
{
    QFile pid(dataDir + QStringLiteral("/postmaster.pid"));
    if (!pid.open(QIODevice::ReadOnly)) return;
    g_postmaster = pid_t(QString::fromLatin1(pid.readLine()).trimmed().toLong());
    const QByteArray f = QFile::encodeName(folder);
    std::strncpy(g_folder, f.constData(), sizeof g_folder - 1);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGABRT, SIGSEGV, SIGBUS, SIGFPE}) std::signal(sig, stopOnSignal);
}
} // namespace

BenchCluster &BenchCluster::instance()
{
    static BenchCluster c;
    return c;
}

BenchCluster::BenchCluster() : m_dir(std::make_unique<QTemporaryDir>())
{
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ExeGroup | QFileDevice::ExeOther);
    DataServer server(m_dir->path() + QStringLiteral("/SQLData"));
    m_settings.port = DataServer::findFreePort(56400);
    m_settings.password = QStringLiteral("bench");
    m_settings.port = server.ensureRunning(m_settings.port, m_settings.password);
    if (statementStatsWanted()) {
        // per-statement server times, nested statements of the functions included
        server.superuserSql(m_settings.port, QStringLiteral(
            "alter system set shared_preload_libraries = 'pg_stat_statements';\n"
            "alter system set track_functions = 'all';\n"));
        server.stop();
        m_settings.port = server.ensureRunning(m_settings.port, m_settings.password);
        // the module's settings are known once it is loaded
        server.superuserSql(m_settings.port, QStringLiteral("alter system set pg_stat_statements.track = 'all';\n"
                                                            "alter system set pg_stat_statements.track_planning = on;\n"
                                                            "select pg_reload_conf();\n"));
    }
    stopOnEveryWayOut(m_dir->path(), server.dataDir());
    DbConnection::open(QStringLiteral("bench-admin"), m_settings, QStringLiteral("postgres"));
}

bool BenchCluster::statementStatsWanted() { return qEnvironmentVariable("KORVEX_BENCH_STATEMENTS") == QLatin1String("1"); }

void BenchCluster::resetStatementStats(const QString &database)
{
    if (!statementStatsWanted()) return;
    DataServer server(sqlDataDir());
    server.superuserSql(m_settings.port, QStringLiteral("create extension if not exists pg_stat_statements;\n"
                                                        "select pg_stat_statements_reset();\n"
                                                        "select pg_stat_reset();\n"), database);
}

std::string BenchCluster::statementStats(const QString &database, double per, int top)
{
    if (!statementStatsWanted() || per <= 0) return {};
    DataServer server(sqlDataDir());
    const QString n = QString::number(per, 'f', 0);
    const QString out = server.superuserSql(m_settings.port, QStringLiteral(
        "select pg_stat_force_next_flush();\n"
        "select rpad(to_char(total_exec_time / %1, 'FM990.000'), 8) || ' ms/doc  ' || rpad(to_char(calls / %1, 'FM9990.0'), 7)"
        " || ' calls/doc  ' || to_char(mean_exec_time, 'FM990.000') || ' ms/call  '"
        " || rpad(to_char(plans / %1, 'FM9990.0'), 6) || ' plans/doc  ' || to_char(total_plan_time / %1, 'FM990.000') || ' ms plan/doc  ' || left(regexp_replace(query, '\\s+', ' ', 'g'), 160)"
        " from pg_stat_statements where dbid = (select oid from pg_database where datname = current_database())"
        " order by total_exec_time desc limit %2;\n"
        // statements planned again on most calls (custom plans), by planning time
        "select 'replanned ' || rpad(to_char(total_plan_time / %1, 'FM990.000'), 7) || ' ms plan/doc  ' || rpad(to_char(plans / %1, 'FM9990.0'), 6)"
        " || ' plans/doc  ' || to_char(calls / %1, 'FM9990.0') || ' calls/doc  ' || left(regexp_replace(query, '\\s+', ' ', 'g'), 160)"
        " from pg_stat_statements where dbid = (select oid from pg_database where datname = current_database())"
        " and plans * 2 > calls and calls > 0 order by total_plan_time desc limit %2;\n"
        "select 'function ' || rpad(funcname, 28) || to_char(self_time / %1, 'FM990.000') || ' ms/doc self  '"
        " || to_char(total_time / %1, 'FM990.000') || ' ms/doc total  ' || to_char(calls / %1, 'FM9990.0') || ' calls/doc'"
        " from pg_stat_user_functions order by self_time desc limit %2;\n").arg(n).arg(top), database);
    return out.toStdString();
}

BenchCluster::~BenchCluster()
{
    g_postmaster = 0;
    DbConnection::close(QStringLiteral("bench-admin"));
    DataServer(m_dir->path() + QStringLiteral("/SQLData")).stop();
}

QString BenchCluster::createDatabase(const QString &name, bool fromTemplate)
{
    TMyADOQuery q(QStringLiteral("bench-admin"));
    q.SQL.Add(QStringLiteral("drop database if exists %1 with (force)").arg(DbConnection::quoteIdent(name)));
    q.ExecQuery();
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("create database %1 encoding 'UTF8' lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8' template template0")
                  .arg(DbConnection::quoteIdent(name)));
    q.ExecQuery();
    if (fromTemplate) {
        const QString script = TDM::TemplateScript();
        if (!script.isEmpty()) {
            const QString conn = QStringLiteral("bench-load");
            DbConnection::open(conn, m_settings, name);
            TRmoHelper h(conn);
            h.BeginTrans();
            h.RunScript(script);
            h.CommitTrans();
            DbConnection::close(conn);
        }
    }
    return name;
}

double BenchCluster::pgbenchTps(int clients, int seconds, int scale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), m_settings.password); // environment, never the command line
    const QStringList conn{QStringLiteral("-h"), m_settings.host, QStringLiteral("-p"), QString::number(m_settings.port),
                           QStringLiteral("-U"), m_settings.user};
    if (!m_pgbenchInitialised) {
        createDatabase(QStringLiteral("pgbench"), false);
        QProcess init;
        init.setProcessEnvironment(env);
        init.start(DataServer::tool(QStringLiteral("pgbench")), conn + QStringList{QStringLiteral("-i"), QStringLiteral("-q"),
                   QStringLiteral("-s"), QString::number(scale), QStringLiteral("pgbench")});
        init.waitForFinished(600000);
        m_pgbenchInitialised = true;
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(DataServer::tool(QStringLiteral("pgbench")),
            conn + QStringList{QStringLiteral("-c"), QString::number(clients), QStringLiteral("-j"), QString::number(clients),
                               QStringLiteral("-T"), QString::number(seconds), QStringLiteral("pgbench")});
    p.waitForFinished(seconds * 1000 + 120000);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QRegularExpression re(QStringLiteral("tps = ([0-9.]+)"));
    auto m = re.match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

std::string summaryText(const char *title, const std::map<std::string, double> &results)
{
    std::string out = std::string("\n") + title + "\n";
    char line[512];
    for (const auto &[k, v] : results) {
        // a ratio taken with N connections is no rate, and pgbench is the reference itself:
        // neither has a ratio to pgbench
        const std::string refKey = BenchSummary::pgbenchReferenceOf(k);
        const auto ref = refKey.empty() ? results.end() : results.find(refKey);
        if (ref != results.end() && ref->second > 0)
            std::snprintf(line, sizeof line, "  %-28s %10.2f  %5.2fx pgbench\n", k.c_str(), v, v / ref->second);
        else
            std::snprintf(line, sizeof line, "  %-28s %10.2f\n", k.c_str(), v);
        out += line;
    }
    return out;
}

void printSummary(const char *title, const std::map<std::string, double> &results)
{
    std::fputs(summaryText(title, results).c_str(), stdout);
    // for the one table of a whole run (make bench): the figures as key and value
    const QString dir = qEnvironmentVariable("KORVEX_BENCH_RESULTS");
    if (dir.isEmpty()) return;
    QFile f(dir + u'/' + QString::fromLocal8Bit(program_invocation_short_name) + QStringLiteral(".tsv"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    for (const auto &[k, v] : results) f.write(QByteArray::fromStdString(k) + '\t' + QByteArray::number(v, 'g', 10) + '\n');
}

void runPgbench(benchmark::State &state, std::map<std::string, double> &results)
{
    const int clients = int(state.range(0));
    double tps = 0;
    for (auto _ : state) tps = BenchCluster::instance().pgbenchTps(clients, 5);
    state.counters["tps"] = tps;
    results["pgbench_" + std::to_string(clients)] = tps;
}

double medianOf(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

PairedRates pgbenchAlternating(int rounds, int seconds, const std::function<std::vector<double>()> &round)
{
    std::vector<double> pg;
    std::vector<std::vector<double>> rates, ratios;
    for (int r = 0; r < rounds; ++r) {
        const double tps = BenchCluster::instance().pgbenchTps(1, seconds);
        pg.push_back(tps);
        const std::vector<double> got = round();
        rates.resize(got.size());
        ratios.resize(got.size());
        for (size_t i = 0; i < got.size(); ++i) {
            rates[i].push_back(got[i]);
            ratios[i].push_back(tps > 0 ? got[i] / tps : 0);
        }
    }
    PairedRates out;
    out.pgbenchTps = medianOf(pg);
    for (size_t i = 0; i < rates.size(); ++i) {
        out.rates.push_back(medianOf(rates[i]));
        out.ratios.push_back(medianOf(ratios[i]));
    }
    return out;
}

AlternatedRates alternateArms(int rounds, const std::vector<std::function<double()>> &arms)
{
    std::vector<std::vector<double>> rates(arms.size()), ratios(arms.size());
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> got(arms.size(), 0);
        for (size_t i = 0; i < arms.size(); ++i) {
            const size_t arm = r % 2 ? arms.size() - 1 - i : i;
            got[arm] = arms[arm]();
        }
        for (size_t i = 0; i < arms.size(); ++i) {
            rates[i].push_back(got[i]);
            ratios[i].push_back(got[0] > 0 ? got[i] / got[0] : 0);
        }
    }
    AlternatedRates out;
    for (size_t i = 0; i < arms.size(); ++i) {
        out.rates.push_back(medianOf(rates[i]));
        out.ratios.push_back(medianOf(ratios[i]));
    }
    return out;
}

void leaveShopWorkLines(const QString &db)
{
    const QString statements[] = {
        // a shop's catalogue: 10,000 goods of its own
        QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Unit, P_A_Unit, Unit_Connec, P_Costing, Kc_SP, tc, Tc_Money,"
                       " P_MinimumPrice, Lately_PurchasePrice, P_PurchasePrice1, P_RetailPrice, P_jf, P_jf_zt)"
                       " select 'H' || lpad(g::text, 5, '0'), '商品' || g, '个', '', 0, '加权平均法', 0, 0, 0, 0, 3, 3, 5, 0, 0"
                       " from generate_series(1, 10000) g"),
        // and two years of its history on them, dated before any posting of the run: 1,000
        // purchase receipts of 10 lines (each goods item once, 120 pieces) and 4,000 sales
        // of 5 lines (each goods item twice, 10 pieces), counter and back office
        QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz,"
                       " Settlement, DW_ID, Personnel_Name, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl, KC_sl)"
                       " select 'RK' || to_char(date '2024-01-01' + h / 2, 'YYYYMMDD') || '09-' || lpad((h % 2 + 1)::text, 4, '0'),"
                       " 2, '商品进货', 'H' || lpad((h * 10 + l)::text, 5, '0'), 3, 120, 3,"
                       " to_char(date '2024-01-01' + h / 2, 'YYYY-MM-DD') || ' 09:00:00', '历史', '主仓库', '供应商', '', '现金',"
                       " 'S1', '', '个', '', '', 120, 120, '', 0, 1, 120"
                       " from generate_series(0, 999) h, generate_series(1, 10) l"),
        QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz,"
                       " Settlement, DW_ID, Personnel_Name, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl, KC_sl)"
                       " select case when h % 2 = 0 then 'LS' else 'CK' end || to_char(date '2024-01-01' + h / 6, 'YYYYMMDD') || '09-'"
                       " || lpad((h % 6 + 1)::text, 4, '0'), 4, case when h % 2 = 0 then 'POS销售' else '商品销售' end,"
                       " 'H' || lpad(((h * 5 + l) % 10000 + 1)::text, 5, '0'), 5, 10, 3,"
                       " to_char(date '2024-01-01' + h / 6, 'YYYY-MM-DD') || ' 15:00:00', '历史', '主仓库', '客户', '', '现金',"
                       " case when h % 2 = 0 then '' else 'C1' end, '', '个', '', '', 10, 10, '', 0, 1, 0"
                       " from generate_series(0, 3999) h, generate_series(0, 4) l"),
        QStringLiteral("insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, W_Name, InvoiceNO, YF_je, SF_je, YH_je,"
                       " Personnel_Name, bz, Dj_zt, Settlement, SF, Sm, YH, U_Name, Chain_ID)"
                       " select 'RK' || to_char(date '2024-01-01' + h / 2, 'YYYYMMDD') || '09-' || lpad((h % 2 + 1)::text, 4, '0'),"
                       " to_char(date '2024-01-01' + h / 2, 'YYYY-MM-DD') || ' 09:00:00', 'S1', '供应商', '主仓库', '', 3600, 3600, 0,"
                       " '', '', 1, '现金', 3600, '', 0, '历史', '' from generate_series(0, 999) h"),
        QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name,"
                       " bz, Dj_zt, Settlement, SS, sm, YH, U_Name, XS_CB, Chain_ID)"
                       " select case when h % 2 = 0 then 'LS' else 'CK' end || to_char(date '2024-01-01' + h / 6, 'YYYYMMDD') || '09-'"
                       " || lpad((h % 6 + 1)::text, 4, '0'), to_char(date '2024-01-01' + h / 6, 'YYYY-MM-DD') || ' 15:00:00',"
                       " case when h % 2 = 0 then '' else 'C1' end, case when h % 2 = 0 then '' else '客户' end, '主仓库', '',"
                       " 250, 250, 0, '', '', 1, '现金', 250, case when h % 2 = 0 then 'POS销售' else '' end, 0, '历史', 150, ''"
                       " from generate_series(0, 3999) h"),
        QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Part_ZJE)"
                       " select '主仓库', 'H' || lpad(g::text, 5, '0'), 100, 3, 300 from generate_series(1, 10000) g"),
        QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, U_Name, T_P_Unit, ze, wx_zt)"
                       " select k || '20200101' || lpad(d::text, 2, '0') || '-' || lpad(d::text, 4, '0'),"
                       " case when k = 'WX' and l > 2 then 'R' || (l % 3 + 1) else 'G0_' || (l % 10) end, l, 5, 1, '店员' || (d % 3), '个', case when k = 'WX' and l > 2 then 30 end, case when k = 'WX' and l > 2 then 1 else 0 end"
                       " from unnest(array['XS', 'LS', 'WX', 'RK']) with ordinality as kinds(k, n)"
                       " cross join generate_series(1, 3) d cross join lateral generate_series(1, 3 + (d + int4(n)) % 6) l"),
        QStringLiteral("insert into T_Table1 (id, P_ID, dj, sl, dzl, U_Name, T_P_Unit)"
                       " select 'XJ20200101' || lpad(d::text, 2, '0') || '-' || lpad(d::text, 4, '0'), 'G0_' || (l % 10), 5, l, 1,"
                       " '店员' || (d % 3), '个' from generate_series(1, 3) d cross join lateral generate_series(1, 2 + d) l"),
        // the history's kept figures folded, as a shop's stand long after those days (the
        // first run's fold figure would otherwise carry the whole history's)
        QStringLiteral("select kv_SumFold()"),
        QStringLiteral("analyze")};
    for (const QString &sql : statements) {
        TMyADOQuery q(db);
        q.SQL.Add(sql);
        q.ExecQuery();
    }
}
