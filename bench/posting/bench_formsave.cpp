// The five back-office documents (purchase receipt and return, sale, sales return,
// exchange) saved the way their forms save them, against the bare engine posting of
// the same documents, in one run, 1 and 8 connections:
//  - form path: the work lines wait in T_Table (the form wrote them as they were
//    entered); the save reads the partner's current name, then one engine call posts
//    the work lines (PurchaseSave::SaveRK / SaveTH, SalesSave::SaveXS / SaveXSTH /
//    SaveHH) when none of the questions' reads (price alert, stock check, minimum
//    price, below-cost, typed costs) has rows, as the forms' F5 does;
//  - separate-reads path: the lines again, the partner and every question's read one
//    statement each before the engine call (the forms before the questions rode on
//    the posting), for the same-run comparison;
//  - bare path: one engine call with the ten lines in the document;
//  - paired: the bare and the form path in turn, document by document, on the same
//    connections in the same seconds, so the ratio of the two sees one load of the
//    machine (the others are measured in seconds of their own).
// Only the save is timed; writing the work lines beforehand is not. Each path also
// counts the statements it sends per save (every one a round trip), and the form path
// its share of time in the reads before the engine call. With
// KORVEX_BENCH_STATEMENTS=1 the server's time by statement and function per document
// follows the summary.
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/purchase/engine/documentsave.h"
#include "backoffice/sales/engine/saleschecks.h"
#include "backoffice/sales/engine/salessave.h"
#include "bench/benchsupport.h"
#include "core/db/keptstatements.h"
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
std::map<std::string, double> g_statements; // statements per save, by path
std::map<std::string, double> g_readShare;  // the form path's reads before the engine call, as a share of its time
std::map<std::string, std::string> g_serverStats; // per-statement server times (KORVEX_BENCH_STATEMENTS=1)
thread_local double t_readSeconds = 0;      // this thread's time in the reads before the engine call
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
    addCustomer(QStringLiteral("C1"), QStringLiteral("客户"), kDb);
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
    leaveShopWorkLines(kDb);
}

// The five documents a back-office form saves.
enum class Kind { Receipt, Return, Sale, SalesReturn, Exchange };
const char *const kKeys[] = {"receipt10_", "return10_", "sale10_", "salesreturn10_", "exchange10_"};

bool purchase(Kind kind) { return kind == Kind::Receipt || kind == Kind::Return; }

Posting::Document head(int seller, Kind kind, const QString &conn)
{
    Posting::Document d;
    d.operatorName = QStringLiteral("操作%1").arg(seller);
    d.operatorCode = QStringLiteral("%1").arg(seller + 20 * (int(kind) + 2));
    d.partnerId = purchase(kind) ? QStringLiteral("S1") : QStringLiteral("C1");
    d.partnerName = purchase(kind) ? QStringLiteral("供应商") : QStringLiteral("客户");
    d.due = d.paid = 60;
    if (kind == Kind::Exchange) d.returnWarehouse = d.warehouse;
    switch (kind) {
    case Kind::Receipt:
        d.number = Numbering::NextSequenceNumber(QStringLiteral("RK"), 2, QDate::currentDate(), d.operatorName, d.operatorCode, conn);
        break;
    case Kind::Return:
        d.number = Numbering::NextSequenceNumber(QStringLiteral("CT"), 3, QDate::currentDate(), d.operatorName, d.operatorCode, conn);
        break;
    case Kind::Sale:
        d.number = SalesSave::NextNumber(SalesSave::Sheet::Sale, QDate::currentDate(), d.operatorName, d.operatorCode, conn);
        break;
    case Kind::SalesReturn:
        d.number = SalesSave::NextNumber(SalesSave::Sheet::Return, QDate::currentDate(), d.operatorName, d.operatorCode, conn);
        break;
    case Kind::Exchange:
        d.number = SalesSave::NextNumber(SalesSave::Sheet::Exchange, QDate::currentDate(), d.operatorName, d.operatorCode, conn);
        break;
    }
    return d;
}

const SalesChecks::Switches kSwitches{false, true, true, true};

std::atomic<long> g_stopped{0}; // form saves a question stopped (then posted as answered)

// The engine call of `kind` for the form's work lines.
QString engineSave(const Posting::Document &d, Kind kind, const QString &conn)
{
    switch (kind) {
    case Kind::Receipt: return PurchaseSave::SaveRK(d, conn);
    case Kind::Return: return PurchaseSave::SaveTH(d, conn);
    case Kind::Sale: return SalesSave::SaveXS(d, conn);
    case Kind::SalesReturn: return SalesSave::SaveXSTH(d, conn);
    case Kind::Exchange: return SalesSave::SaveHH(d, conn);
    }
    return {};
}

// The form's F5: the partner's current name read, then one engine call that posts
// when none of the questions' reads (every switch on that adds one) has rows. When one
// has, nothing was written: the reads are read, the questions taken from them (here
// answered yes) and the document posted as answered.
QString saveAsForm(Posting::Document &d, Kind kind, const QString &conn)
{
    QElapsedTimer reads;
    reads.start();
    const PartnerStore partners = purchase(kind) ? PartnerStore::suppliers() : PartnerStore::customers();
    if (const auto row = partners.Find(d.partnerId, conn)) d.partnerName = row->name;
    t_readSeconds += double(reads.nsecsElapsed()) / 1e9;
    DMx::KeptBatch b;
    const QString costs = QStringLiteral("costs");
    switch (kind) {
    case Kind::Receipt:
        b.add(QStringLiteral("alerts"), PurchaseSave::PriceAlertsRead(d.number, Currency(1)));
        b.add(costs, WorkTables::linesNeedingCostRead(d.number, d.warehouse, false));
        break;
    case Kind::Return:
        b.add(QStringLiteral("shortage"), PurchaseSave::ShortagesRead(d.number, d.warehouse));
        b.add(costs, WorkTables::linesNeedingCostRead(d.number, d.warehouse, false));
        break;
    case Kind::Sale:
        SalesChecks::addBeforeSale(b, d.number, d.warehouse, kSwitches);
        b.add(costs, SalesChecks::costNeedsRead(d.number, d.warehouse));
        break;
    case Kind::SalesReturn:
        b.add(costs, SalesChecks::costNeedsRead(d.number, d.warehouse));
        break;
    case Kind::Exchange:
        SalesChecks::addBeforeExchange(b, d.number, d.warehouse, kSwitches);
        b.add(costs, SalesChecks::costNeedsRead(d.number, d.warehouse, d.returnWarehouse));
        break;
    }
    d.goAheadIf = b.emptyCondition();
    const QString posted = engineSave(d, kind, conn);
    if (!posted.isEmpty()) return posted;
    ++g_stopped;
    b.open(conn);
    switch (kind) {
    case Kind::Receipt: PurchaseSave::PriceAlerts(b.rows(QStringLiteral("alerts"))); break;
    case Kind::Return: PurchaseSave::Shortages(b.rows(QStringLiteral("shortage"))); break;
    case Kind::Sale: SalesChecks::beforeSale(b, kSwitches); break;
    case Kind::SalesReturn: break;
    case Kind::Exchange: SalesChecks::beforeExchange(b, kSwitches); break;
    }
    SalesChecks::costNeeds(b.rows(costs));
    d.goAheadIf = {};
    return engineSave(d, kind, conn);
}

// The same reads one statement each, as the forms read them before the batch.
QString saveSeparately(Posting::Document &d, Kind kind, const QString &conn)
{
    DocLinesModel model;
    model.load(d.number, conn);
    d.due = d.paid = model.totals().amount.abs();
    // the partner's current name, as the form re-reads it
    const PartnerStore partners = purchase(kind) ? PartnerStore::suppliers() : PartnerStore::customers();
    if (const auto row = partners.Find(d.partnerId, conn)) d.partnerName = row->name;
    const SalesChecks::Switches sw = kSwitches;
    switch (kind) {
    case Kind::Receipt:
        PurchaseSave::PriceAlerts(d.number, Currency(1), conn);
        WorkTables::linesNeedingCost(d.number, d.warehouse, false, conn);
        return PurchaseSave::SaveRK(d, conn);
    case Kind::Return:
        PurchaseSave::Shortages(d.number, d.warehouse, conn);
        WorkTables::linesNeedingCost(d.number, d.warehouse, false, conn);
        return PurchaseSave::SaveTH(d, conn);
    case Kind::Sale:
        SalesChecks::shortages(d.number, d.warehouse, conn);
        SalesChecks::belowMinimum(d.number, conn);
        SalesChecks::belowCost(d.number, d.warehouse, conn);
        SalesChecks::costNeeds(d.number, d.warehouse, QString(), conn);
        return SalesSave::SaveXS(d, conn);
    case Kind::SalesReturn:
        SalesChecks::costNeeds(d.number, d.warehouse, QString(), conn);
        return SalesSave::SaveXSTH(d, conn);
    case Kind::Exchange:
        SalesChecks::shortages(d.number, d.warehouse, conn);
        SalesChecks::belowMinimum(d.number, conn);
        SalesChecks::costNeeds(d.number, d.warehouse, d.returnWarehouse, conn);
        return SalesSave::SaveHH(d, conn);
    }
    return {};
}

QString saveBare(Posting::Session &session, const Posting::Document &d, Kind kind)
{
    switch (kind) {
    case Kind::Receipt: return session.postPurchase(d);
    case Kind::Return: return session.postPurchaseReturn(d);
    case Kind::Sale: return session.postSale(d);
    case Kind::SalesReturn: return session.postSalesReturn(d);
    case Kind::Exchange: return session.postExchange(d);
    }
    return {};
}

// Seconds spent saving documents of `seller` on `conn` until `stop`, by the path each
// was saved on: Paired alternates the bare posting and the form path document by
// document, so both meet the same load of the machine in the same seconds.
enum class Path { Bare, Form, Separate, Paired };
const char *const kPathKeys[] = {"engine_", "form_", "separate_"};

struct Tally {
    double spent[3] = {0, 0, 0};
    long done[3] = {0, 0, 0};
    quint64 statements[3] = {0, 0, 0};
};

void saveDocuments(const QString &conn, int seller, Kind kind, Path path, std::atomic<bool> &stop, Tally &tally)
{
    QElapsedTimer t;
    Posting::Session session(conn);
    for (long n = 0; !stop.load(); ++n) {
        const Path now = path == Path::Paired ? (n % 2 == 0 ? Path::Bare : Path::Form) : path;
        Posting::Document d = head(seller, kind, conn);
        QList<Posting::Line> lines;
        for (int g = 0; g < 10; ++g) {
            // an exchange takes back the first five goods and gives out the others
            const Currency sl = kind == Kind::Exchange && g < 5 ? Currency(-2) : Currency(2);
            Posting::Line l{QStringLiteral("G%1_%2").arg(seller).arg(g), sl, purchase(kind) ? Currency(3) : Currency(5)};
            lines << l;
        }
        quint64 sent = 0;
        double spent = 0;
        if (now != Path::Bare) {
            // the lines the form entered, one by one, before the save; its totals
            Currency amount;
            for (const Posting::Line &l : lines) amount += l.sl * l.dj;
            d.due = d.paid = amount.abs();
            for (const Posting::Line &l : lines) {
                DocLines::Line w;
                w.goods = l.goods, w.sl = l.sl, w.dj = l.dj, w.unit = QStringLiteral("个");
                WorkTables::insertLine(d.number, d.operatorName, w, conn);
            }
            sent = DMx::StatementsSent();
            t.start();
            if (now == Path::Form) saveAsForm(d, kind, conn);
            else saveSeparately(d, kind, conn);
            spent = double(t.nsecsElapsed()) / 1e9;
        } else {
            d.lines = lines;
            sent = DMx::StatementsSent();
            t.start();
            saveBare(session, d, kind);
            spent = double(t.nsecsElapsed()) / 1e9;
        }
        tally.spent[int(now)] += spent;
        tally.statements[int(now)] += DMx::StatementsSent() - sent;
        ++tally.done[int(now)];
    }
}

// Documents per second of saving time, per connection, summed over `clients`, by path
// (Paired fills the bare and the form path's figures).
struct Rates {
    double rate[3] = {0, 0, 0};
    double perSave[3] = {0, 0, 0};
    double readShare = 0; // the form path's reads before the engine call, as a share of its time
    long count = 0;       // documents saved
};

Rates rate(int clients, Kind kind, Path path, double seconds)
{
    auto &c = BenchCluster::instance();
    std::atomic<bool> stop{false};
    std::vector<Tally> tallies(static_cast<size_t>(clients));
    std::vector<double> reads(size_t(clients), 0);
    QList<QThread *> ts;
    for (int i = 0; i < clients; ++i) {
        ts << QThread::create([&, i] {
            const QString conn = QStringLiteral("%1_w%2").arg(kDb).arg(i);
            DbConnection::open(conn, c.settings(), kDb);
            t_readSeconds = 0;
            saveDocuments(conn, i, kind, path, stop, tallies[size_t(i)]);
            reads[size_t(i)] = t_readSeconds;
            DbConnection::close(conn);
            QSqlDatabase::removeDatabase(conn);
        });
        ts.last()->start();
    }
    QThread::msleep(ulong(seconds * 1000));
    stop = true;
    Rates r;
    double formSpent = 0, readsAll = 0;
    long saves[3] = {0, 0, 0};
    quint64 sent[3] = {0, 0, 0};
    for (int i = 0; i < clients; ++i) {
        ts[i]->wait();
        delete ts[i];
        const Tally &t = tallies[size_t(i)];
        for (int p = 0; p < 3; ++p) {
            if (t.spent[p] > 0) r.rate[p] += double(t.done[p]) / t.spent[p];
            saves[p] += t.done[p];
            sent[p] += t.statements[p];
            r.count += t.done[p];
        }
        formSpent += t.spent[int(Path::Form)];
        readsAll += reads[size_t(i)];
    }
    for (int p = 0; p < 3; ++p) r.perSave[p] = saves[p] > 0 ? double(sent[p]) / double(saves[p]) : 0;
    r.readShare = formSpent > 0 ? readsAll / formSpent : 0;
    return r;
}
} // namespace

static void BM_Save(benchmark::State &state)
{
    static bool prepared = false;
    if (!prepared) { prepare(); prepared = true; }
    const int clients = int(state.range(0));
    const Kind kind = Kind(state.range(1));
    const Path path = Path(state.range(2));
    Rates r;
    BenchCluster::instance().resetStatementStats(kDb);
    for (auto _ : state) r = rate(clients, kind, path, path == Path::Paired ? 10.0 : 5.0);
    const std::string at = std::to_string(clients);
    for (int p = 0; p < 3; ++p) {
        if (path != Path::Paired && p != int(path)) continue;
        if (path == Path::Paired && p == int(Path::Separate)) continue;
        const std::string key = std::string(kKeys[int(kind)]) + (path == Path::Paired ? "paired_" : "") + kPathKeys[p] + at;
        state.counters[std::string(kPathKeys[p]) + "docs_per_s"] = r.rate[p];
        state.counters[std::string(kPathKeys[p]) + "statements"] = r.perSave[p];
        g_results[key] = r.rate[p];
        g_statements[key] = r.perSave[p];
        if (p == int(Path::Form)) g_readShare[key] = r.readShare;
    }
    if (BenchCluster::statementStatsWanted())
        g_serverStats[std::string(kKeys[int(kind)]) + (path == Path::Paired ? "paired_" : "") + std::to_string(int(path)) + "_" + at] =
            BenchCluster::instance().statementStats(kDb, double(r.count));
}
static void BM_Pgbench(benchmark::State &state) { runPgbench(state, g_results); }
BENCHMARK(BM_Pgbench)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

static void saveArgs(benchmark::internal::Benchmark *b)
{
    for (int kind = 0; kind < 5; ++kind)
        for (int clients : {1, 8})
            for (int path : {0, 1, 2, 3}) b->Args({clients, kind, path});
}
BENCHMARK(BM_Save)->Apply(saveArgs)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary("Summary (documents per second of saving time; ratio engine/form = time of the form path per document"
                 " over the bare posting's):", g_results);
    for (const char *doc : kKeys)
        for (int n : {1, 8}) {
            const std::string at = "_" + std::to_string(n);
            const double e = g_results[doc + std::string("engine") + at];
            const double f = g_results[doc + std::string("form") + at];
            const double p = g_results[doc + std::string("separate") + at];
            if (f > 0)
                std::printf("  %s%d form/engine time ratio: %.2f (separate reads: %.2f); statements per save:"
                            " engine %.1f, form %.1f, separate %.1f; the form's reads before the engine call: %.0f%% of its time\n",
                            doc, n, e / f, p > 0 ? e / p : 0.0, g_statements[doc + std::string("engine") + at],
                            g_statements[doc + std::string("form") + at], g_statements[doc + std::string("separate") + at],
                            100.0 * g_readShare[doc + std::string("form") + at]);
            // the same ratio from documents saved on both paths in turn in the same seconds
            const double pe = g_results[doc + std::string("paired_engine") + at];
            const double pf = g_results[doc + std::string("paired_form") + at];
            if (pf > 0)
                std::printf("  %s%d paired form/engine time ratio: %.2f; statements per save: engine %.1f, form %.1f;"
                            " the form's reads before the engine call: %.0f%% of its time\n",
                            doc, n, pe / pf, g_statements[doc + std::string("paired_engine") + at],
                            g_statements[doc + std::string("paired_form") + at],
                            100.0 * g_readShare[doc + std::string("paired_form") + at]);
        }
    std::printf("  form saves a question stopped (then posted as answered): %ld\n", g_stopped.load());
    for (const auto &[k, text] : g_serverStats) std::printf("\n-- server time by statement: %s\n%s", k.c_str(), text.c_str());
    return 0;
}
