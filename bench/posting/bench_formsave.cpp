// The purchase receipt and return saved the way their forms save them, against the
// bare engine posting of the same documents, in one run, 1 and 8 connections:
//  - form path: the work lines wait in T_Table (the form wrote them as they were
//    entered); the save re-reads them (DocLinesModel), runs the price alert and the
//    typed-cost look-up, re-reads the supplier, then one engine call posts the work
//    lines (PurchaseSave::SaveRK / SaveTH);
//  - bare path: one engine call with the ten lines in the document.
// Only the save is timed; writing the work lines beforehand is not.
#include "backoffice/documents/engine/doclinesmodel.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/purchase/engine/documentsave.h"
#include "bench/benchsupport.h"
#include "core/db/myadoquery.h"
#include "core/db/schemaupgrade.h"
#include "core/posting/documentposting.h"
#include "core/posting/documentside.h"
#include "core/posting/numbering.h"
#include "tests/support/postingfixture.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace PostingFixture;

namespace {
std::map<std::string, double> g_results;
const QString kDb = QStringLiteral("bench_formsave");

void prepare()
{
    auto &c = BenchCluster::instance();
    c.createDatabase(kDb, true);
    DbConnection::open(kDb, c.settings(), kDb);
    SchemaUpgrade::Upgrade(kDb);
    ensureSchema(kDb);
    addSettlement(QStringLiteral("现金"), Currency(1000), kDb);
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"), kDb);
    for (int s = 0; s < 8; ++s)
        for (int g = 0; g < 10; ++g) {
            const QString id = QStringLiteral("G%1_%2").arg(s).arg(g);
            addGoods({id, id, g < 2 ? Fifo : Average}, kDb);
        }
    // plenty of stock for the returns
    for (int s = 0; s < 8; ++s) {
        Posting::Document d;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商");
        d.operatorCode = QStringLiteral("%1").arg(s + 10);
        for (int g = 0; g < 10; ++g) d.lines << Posting::Line{QStringLiteral("G%1_%2").arg(s).arg(g), Currency(10000000), Currency(3)};
        Posting::postPurchase(d, kDb);
    }
}

Posting::Document head(int seller, bool receipt, const QString &conn)
{
    Posting::Document d;
    d.operatorName = QStringLiteral("采购%1").arg(seller);
    d.operatorCode = QStringLiteral("%1").arg(seller + (receipt ? 40 : 60));
    d.partnerId = QStringLiteral("S1");
    d.partnerName = QStringLiteral("供应商");
    d.due = d.paid = 60;
    d.number = Numbering::NextSequenceNumber(receipt ? QStringLiteral("RK") : QStringLiteral("CT"), receipt ? 2 : 3,
                                             QDate::currentDate(), d.operatorName, d.operatorCode, conn);
    return d;
}

// Seconds spent saving `n` documents of `seller` on `conn`.
double saveDocuments(const QString &conn, int seller, bool receipt, bool formPath, std::atomic<bool> &stop, long &done)
{
    double spent = 0;
    QElapsedTimer t;
    Posting::Session session(conn);
    while (!stop.load()) {
        Posting::Document d = head(seller, receipt, conn);
        QList<Posting::Line> lines;
        for (int g = 0; g < 10; ++g) {
            Posting::Line l{QStringLiteral("G%1_%2").arg(seller).arg(g), Currency(2), Currency(3)};
            l.barcode = QString();
            lines << l;
        }
        if (formPath) {
            // the lines the form entered, one by one, before the save
            for (const Posting::Line &l : lines) {
                DocLines::Line w;
                w.goods = l.goods, w.sl = l.sl, w.dj = l.dj, w.unit = QStringLiteral("个");
                WorkTables::insertLine(d.number, d.operatorName, w, conn);
            }
            t.start();
            DocLinesModel model;
            model.load(d.number, conn);
            d.due = d.paid = model.totals().amount;
            if (receipt) {
                TMyADOQuery alert(conn);
                alert.SQL.Add(QStringLiteral("select * from p_PurchasePrice(:v0, :v1)"));
                alert.setParams(d.number, QStringLiteral("1"));
                alert.OpenQuery();
            } else {
                TMyADOQuery shortage(conn);
                shortage.SQL.Add(QStringLiteral("select * from p_S_StockSL(:v0, :v1)"));
                shortage.setParams(d.number, d.warehouse);
                shortage.OpenQuery();
            }
            WorkTables::linesNeedingCost(d.number, d.warehouse, false, conn);
            TMyADOQuery name(conn); // the supplier's current name, as the form re-reads it
            name.SQL.Add(QStringLiteral("select Provide_Name from ProvideBasic where Provide_id=:v0"));
            name.setParam(0, d.partnerId);
            name.OpenQuery();
            receipt ? PurchaseSave::SaveRK(d, conn) : PurchaseSave::SaveTH(d, conn);
            spent += double(t.nsecsElapsed()) / 1e9;
        } else {
            d.lines = lines;
            t.start();
            receipt ? session.postPurchase(d) : session.postPurchaseReturn(d);
            spent += double(t.nsecsElapsed()) / 1e9;
        }
        ++done;
    }
    return spent;
}

// Documents per second of saving time, per connection, summed over `clients`.
double rate(int clients, bool receipt, bool formPath, double seconds)
{
    auto &c = BenchCluster::instance();
    std::atomic<bool> stop{false};
    std::vector<double> spent(size_t(clients), 0);
    std::vector<long> done(size_t(clients), 0);
    QList<QThread *> ts;
    for (int i = 0; i < clients; ++i) {
        ts << QThread::create([&, i] {
            const QString conn = QStringLiteral("%1_w%2").arg(kDb).arg(i);
            DbConnection::open(conn, c.settings(), kDb);
            spent[size_t(i)] = saveDocuments(conn, i, receipt, formPath, stop, done[size_t(i)]);
            DbConnection::close(conn);
            QSqlDatabase::removeDatabase(conn);
        });
        ts.last()->start();
    }
    QThread::msleep(ulong(seconds * 1000));
    stop = true;
    double total = 0;
    for (int i = 0; i < clients; ++i) {
        ts[i]->wait();
        delete ts[i];
        if (spent[size_t(i)] > 0) total += double(done[size_t(i)]) / spent[size_t(i)];
    }
    return total;
}
} // namespace

static void BM_Save(benchmark::State &state)
{
    static bool prepared = false;
    if (!prepared) { prepare(); prepared = true; }
    const int clients = int(state.range(0));
    const bool receipt = state.range(1) == 0;
    const bool formPath = state.range(2) == 1;
    double r = 0;
    for (auto _ : state) r = rate(clients, receipt, formPath, 5.0);
    state.counters["docs_per_s"] = r;
    const std::string key = std::string(receipt ? "receipt10_" : "return10_") + (formPath ? "form_" : "engine_") + std::to_string(clients);
    g_results[key] = r;
}
static void BM_Pgbench(benchmark::State &state) { runPgbench(state, g_results); }
BENCHMARK(BM_Pgbench)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(BM_Save)
    ->Args({1, 0, 0})->Args({1, 0, 1})->Args({8, 0, 0})->Args({8, 0, 1})
    ->Args({1, 1, 0})->Args({1, 1, 1})->Args({8, 1, 0})->Args({8, 1, 1})
    ->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary("Summary (documents per second of saving time; ratio engine/form = time of the form path per document"
                 " over the bare posting's):", g_results);
    for (const char *doc : {"receipt10_", "return10_"})
        for (int n : {1, 8}) {
            const double e = g_results[std::string(doc) + "engine_" + std::to_string(n)];
            const double f = g_results[std::string(doc) + "form_" + std::to_string(n)];
            if (f > 0) std::printf("  %s%d form/engine time ratio: %.2f\n", doc, n, e / f);
        }
    return 0;
}
