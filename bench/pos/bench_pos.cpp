// Receipts per second of the upload of offline counter receipts of 5 lines each (2 of
// them first in, first out) from the counter's file to the server, compared in the
// same run with pgbench's tpcb-like transactions per second with one client on the
// same private cluster (goal: at least 0.5). Rounds of uploads alternate with rounds
// of pgbench, each round on a new account set and a new file, and the medians are
// compared, so a machine busy at one moment weighs on both alike. Each round uploads
// the same receipts twice, each time on a new account set: through the one-call posting
// (p_SaveDJ) and through p_PostLines with the lines in the call (the route of receipts
// with goods taken back), and compares the books the two left.
// KORVEX_BENCH_STATEMENTS=1 prints the server's statements per receipt of the last round.
#include "bench/benchsupport.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "core/db/schemaupgrade.h"
#include "core/platform/protectedvalue.h"
#include "core/posting/documentposting.h"
#include "pos/engine/localfile.h"
#include "pos/engine/localupload.h"
#include "tests/support/postingfixture.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <map>

using namespace PostingFixture;
using Pos::LocalFile::toLocal;

namespace {
std::map<std::string, double> g_results;
constexpr int kReceipts = 4000;
constexpr int kRounds = 5;
int g_round = 0;
// each round's own account set (the statistics' superuser session may linger on the last)
QString roundDb() { return QStringLiteral("pos_upload_%1").arg(g_round); }

// The account set with 5 goods in stock, and a counter's file holding `count` receipts
// sold offline, spread over operators so that each day's serials stay below 9999.
void prepare(int count)
{
    auto &c = BenchCluster::instance();
    ++g_round;
    const QString db = roundDb();
    DbConnection::close(DbConnection::mainConnectionName());
    DbConnection::close(QStringLiteral("ADOC_Server"));
    c.createDatabase(db, true);
    DbConnection::open(DbConnection::mainConnectionName(), c.settings(), db);
    SchemaUpgrade::Upgrade();
    ensureSchema();
    addSettlement(QStringLiteral("现金"), Currency(1000));
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"));
    for (int g = 0; g < 5; ++g) addGoods({QStringLiteral("G%1").arg(g), QStringLiteral("G%1").arg(g), g < 2 ? Fifo : Average});
    Posting::Document d;
    d.partnerId = QStringLiteral("S1");
    d.partnerName = QStringLiteral("供应商");
    for (int g = 0; g < 5; ++g) d.lines << Posting::Line{QStringLiteral("G%1").arg(g), Currency(10000000), Currency(3)};
    Posting::postPurchase(d);

    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Host"), c.settings().host);
    ini.WriteInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), c.settings().port);
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Pass"), ProtectedValue::protect(c.settings().password));
    ini.WriteString(QStringLiteral("POS"), QStringLiteral("DateZT_Name"), db);

    QFile::remove(Pos::LocalFile::path());
    QSqlDatabase local = Pos::LocalFile::open(QStringLiteral("bench-local"));
    local.transaction();
    QSqlQuery head(local), line(local);
    head.prepare(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt,"
                                " Settlement, SS, sm, YH, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, U_Name, XS_CB, Chain_ID, jf, FK_JF, XF_JF,"
                                " POSXS_ZT, POS_Key) values (?, '2024-05-17 10:00:00', '', '', '主仓库', ?, ?, 0, '', 'POS销售', 1,"
                                " '现金', ?, 'POS销售:[现金:25;]', 0, ?, 0, 0, 0, ?, 0, '01', 0, 0, 0, 0, ?)"));
    line.prepare(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, dzl, T_P_Unit,"
                                " T_P_Tm, bz, t_sl, Unit_SL) values (?, 4, 'POS销售', ?, ?, ?, 0, '2024-05-17 10:00:00', ?, '主仓库',"
                                " ?, '个', '', '', 0, ?)"));
    const QVariant due = toLocal(Currency(25)), one = toLocal(Currency(1)), price = toLocal(Currency(5));
    for (int i = 0; i < count; ++i) {
        const int op = i / 4000;
        const QString number = QStringLiteral("LS202405175%1-%2").arg(op).arg(5001 + i % 4000);
        const QString user = QStringLiteral("收银%1").arg(op);
        for (const QVariant &v : QVariantList{number, due, due, due, due, user, Pos::LocalFile::newKey()}) head.addBindValue(v);
        if (!head.exec()) qFatal("%s", qPrintable(head.lastError().text()));
        for (int g = 0; g < 5; ++g) {
            for (const QVariant &v : QVariantList{number, QStringLiteral("G%1").arg(g), price, one, user, one, one}) line.addBindValue(v);
            if (!line.exec()) qFatal("%s", qPrintable(line.lastError().text()));
        }
    }
    local.commit();
    local.close();
}

// The books the upload left on the round's account set, table by table: a digest of
// every row, without the row numbers and the receipts' keys, which each round makes
// anew, and without the time of the purchase that stocked the round's account set.
std::map<std::string, std::string> books()
{
    std::map<std::string, std::string> out;
    const struct { const char *table, *order, *row; } tables[] = {
        {"StockChange", "t.id, t.Auto_ID", "to_jsonb(t) - case when t.Zt = 4 then '' else 'date_time' end"},
        {"PJ_CK", "t.id", "to_jsonb(t)"},
        {"Stock", "t.P_ID, t.W_Name", "to_jsonb(t)"},
        {"StockLayerUse", "1", "to_jsonb(t)"},
        {"StockDaySum", "1", "to_jsonb(t)"},
        {"Settlement_Balance", "1", "to_jsonb(t)"},
        {"Member", "t.M_ID", "to_jsonb(t)"}};
    for (const auto &[table, order, row] : tables) {
        TMyADOQuery q;
        // the names are the benchmark's own
        q.SQL.Add(QStringLiteral("select md5(coalesce(string_agg(r, E'\\n' order by o, r), '')) from"
                                 " (select ((%3) - array['auto_id', 'pos_key'])::text as r, row_number() over (order by %2) as o"
                                 " from %1 t) x")
                      .arg(QLatin1String(table), QLatin1String(order), QLatin1String(row)));
        q.OpenQuery();
        out[table] = q.Fields(0).AsString().toStdString();
    }
    return out;
}

// One round: `count` receipts prepared, then uploaded against the clock, through the
// one-call posting or with every receipt's lines in the call (`linesInCall`); `kept`
// receives the books it left.
double uploadRound(int count, bool linesInCall, Pos::UploadResult &res, std::map<std::string, std::string> &kept)
{
    prepare(count);
    BenchCluster::instance().resetStatementStats(roundDb());
    QElapsedTimer t;
    t.start();
    res = Pos::UploadLocalData({}, {}, Pos::UploadOptions{linesInCall});
    const double rate = count / (t.nsecsElapsed() / 1e9);
    kept = books();
    return rate;
}

// The two routes of the upload on the same receipts, each round running both (their
// order turned every other round) between rounds of pgbench: rates, ratios to pgbench,
// and the median of the rounds' ratios of the array route to the one-call route. The
// books both leave are compared table by table.
void BM_Upload(benchmark::State &state)
{
    PairedRates paired;
    Pos::UploadResult res[2];
    std::vector<double> linesToOneCall;
    std::string differs;
    int turn = 0;
    for (auto _ : state)
        paired = pgbenchAlternating(kRounds, 5, [&] {
            std::vector<double> rates(2);
            std::map<std::string, std::string> kept[2];
            for (int i = 0; i < 2; ++i) {
                const int route = turn % 2 ? 1 - i : i;
                rates[route] = uploadRound(kReceipts, route == 1, res[route], kept[route]);
            }
            ++turn;
            linesToOneCall.push_back(rates[0] > 0 ? rates[1] / rates[0] : 0);
            for (const auto &[table, digest] : kept[0])
                if (kept[1][table] != digest && differs.find(table) == std::string::npos) differs += table + std::string(" ");
            return rates;
        });
    for (int route = 0; route < 2; ++route)
        if (res[route].uploaded != kReceipts)
            state.SkipWithError(qPrintable(QStringLiteral("route %1: uploaded %2, failed %3 %4")
                                               .arg(route).arg(res[route].uploaded).arg(res[route].failed).arg(res[route].lastError)));
    if (!differs.empty()) std::printf("\nthe two routes left different books in: %s\n", differs.c_str());
    else std::printf("\nthe two routes left the same books (every round, table by table)\n");
    std::sort(linesToOneCall.begin(), linesToOneCall.end());
    const double ratio = linesToOneCall.empty() ? 0 : linesToOneCall[linesToOneCall.size() / 2];
    state.counters["pgbench_tps"] = paired.pgbenchTps;
    state.counters["receipts_per_s"] = paired.rates[0];
    state.counters["ratio_to_pgbench"] = paired.ratios[0];
    state.counters["lines_in_call_receipts_per_s"] = paired.rates[1];
    state.counters["lines_in_call_ratio_to_pgbench"] = paired.ratios[1];
    state.counters["lines_in_call_to_one_call"] = ratio;
    g_results["pgbench_1"] = paired.pgbenchTps;
    g_results["upload_receipts_per_s_1"] = paired.rates[0];
    g_results["upload_lines_in_call_receipts_per_s_1"] = paired.rates[1];
    g_results["upload_lines_in_call_to_one_call"] = ratio;
    const std::string stats = BenchCluster::instance().statementStats(roundDb(), kReceipts, 25);
    if (!stats.empty()) std::printf("\nserver statements per receipt (last round, %s)\n%s\n",
                                    turn % 2 ? "array route" : "one-call route", stats.c_str());
}
BENCHMARK(BM_Upload)->Iterations(1)->Unit(benchmark::kSecond);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("KORVEX_HOME", home.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary("offline upload (median of the rounds)", g_results);
    return 0;
}
