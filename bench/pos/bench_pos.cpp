// Receipts per second of the upload of 10,000 offline counter receipts of 5 lines
// each (2 of them first in, first out) from the counter's file to the server,
// compared in the same run with pgbench's tpcb-like transactions per second with one
// client on the same private cluster (goal: at least 0.5).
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
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace PostingFixture;
using Pos::LocalFile::toLocal;

namespace {
std::map<std::string, double> g_results;
constexpr int kReceipts = 10000;

// The account set with 5 goods in stock, and a counter's file holding `count` receipts
// sold offline, spread over operators so that each day's serials stay below 9999.
void prepare(int count)
{
    auto &c = BenchCluster::instance();
    const QString db = QStringLiteral("pos_upload");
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

void BM_Pgbench(benchmark::State &state)
{
    double tps = 0;
    for (auto _ : state) tps = BenchCluster::instance().pgbenchTps(1, 5);
    state.counters["tps"] = tps;
    g_results["pgbench_1"] = tps;
}
BENCHMARK(BM_Pgbench)->Iterations(1)->Unit(benchmark::kSecond);

void BM_Upload(benchmark::State &state)
{
    prepare(kReceipts);
    double rate = 0;
    Pos::UploadResult res;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        res = Pos::UploadLocalData({});
        rate = kReceipts / (t.nsecsElapsed() / 1e9);
    }
    if (res.uploaded != kReceipts) state.SkipWithError(qPrintable(QStringLiteral("uploaded %1, failed %2 %3").arg(res.uploaded).arg(res.failed).arg(res.message)));
    const double ref = g_results["pgbench_1"];
    state.counters["receipts_per_s"] = rate;
    state.counters["ratio_to_pgbench"] = ref > 0 ? rate / ref : 0;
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
    return 0;
}
