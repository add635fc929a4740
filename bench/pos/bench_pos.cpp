// Receipts per second of the upload of offline counter receipts of 5 lines each (2 of
// them first in, first out) from the counter's file to the server, compared in the
// same run with pgbench's tpcb-like transactions per second with one client on the
// same private cluster (goal: at least 0.5). Rounds of uploads alternate with rounds
// of pgbench, each round on a new account set and a new file, and the medians are
// compared, so a machine busy at one moment weighs on both alike.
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

// One round: `count` receipts prepared, then uploaded against the clock.
double uploadRound(int count, Pos::UploadResult &res)
{
    prepare(count);
    BenchCluster::instance().resetStatementStats(roundDb());
    QElapsedTimer t;
    t.start();
    res = Pos::UploadLocalData({});
    return count / (t.nsecsElapsed() / 1e9);
}

void BM_Upload(benchmark::State &state)
{
    PairedRates paired;
    Pos::UploadResult res;
    for (auto _ : state) paired = pgbenchAlternating(kRounds, 5, [&] { return std::vector<double>{uploadRound(kReceipts, res)}; });
    if (res.uploaded != kReceipts)
        state.SkipWithError(qPrintable(QStringLiteral("uploaded %1, failed %2 %3").arg(res.uploaded).arg(res.failed).arg(res.lastError)));
    state.counters["pgbench_tps"] = paired.pgbenchTps;
    state.counters["receipts_per_s"] = paired.rates[0];
    state.counters["ratio_to_pgbench"] = paired.ratios[0];
    g_results["pgbench_1"] = paired.pgbenchTps;
    g_results["upload_receipts_per_s_1"] = paired.rates[0];
    const std::string stats = BenchCluster::instance().statementStats(roundDb(), kReceipts, 25);
    if (!stats.empty()) std::printf("\nserver statements per receipt (last round)\n%s\n", stats.c_str());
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
