// Supplier payments on a large account set:
//  - loading a supplier's open documents and saving a payment over 20 of them, for a
//    supplier with 100 settled documents and for one with 100,000 (the partial index
//    on open heads keeps both alike);
//  - page 0 of the payables ledger with "显示所有账务" over 1,000,000 heads (goal: under 2 s
//    with parallel workers and without), beside one sequential scan of the heads and the
//    same page grouped from the heads (a date range over every day), with their plans;
//  - what keeping the supplier totals adds to posting a receipt head and to a payment:
//    each also with the totals' triggers off;
//  - page 0 of the receivables ledger with "显示所有账务" on the shared data set (a shop's
//    mix of sales-side heads: counter receipts, half of them to members, and the
//    back-office sales, returns and receipts of its customers; goal: under 2 s with
//    parallel workers and without), beside one sequential scan of those heads and the
//    same page grouped from them, with their plans; and its first read after a spell
//    of sales nobody read the kept figures after (1,000 new heads, half of them to
//    customers or members, waiting in the queue: the read folds them first), each
//    such spell posted and rolled back in a transaction, so the data set stays as it
//    was.
#include "backoffice/documents/engine/ledgerqueries.h"
#include "backoffice/documents/engine/settlement.h"
#include "tests/backoffice/documents/engine/settlefixture.h"
#include "bench/benchdataset.h"
#include "bench/benchsupport.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
const QString kDb = QStringLiteral("kv_settle");
const QString kDataSet = QStringLiteral("bench-settle-dataset"); // the shared data set's connection

void exec(const QString &sql, const QString &conn = kDb)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.ExecQuery();
}

// The shared data set, opened once by the first case that reads it.
void openDataSet()
{
    static bool done = false;
    if (done) return;
    done = true;
    BenchDataSet::open(kDataSet);
}

// Suppliers SMALL (100 settled heads) and BIG (100,000), each with 20 open heads, and
// 1,000,000 heads over 10,000 other suppliers for the ledger.
void prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    auto &c = BenchCluster::instance();
    c.createDatabase(kDb, true);
    DbConnection::open(kDb, c.settings(), kDb);
    SchemaUpgrade::Upgrade(kDb);
    exec(QStringLiteral("insert into Settlement (Settlement) values ('现金')"));
    exec(QStringLiteral("insert into ProvideBasic (Provide_id,Provide_Name,Provide_Money) values ('SMALL','小供应商',0),('BIG','大供应商',0)"));
    exec(QStringLiteral("insert into ProvideBasic (Provide_id,Provide_Name,Provide_Money) select 'P'||g,'供应商'||g,0 from generate_series(1,10000) g"));
    // The bulk heads name no settlement account: the account-balance trigger then
    // leaves them alone (a million updates of one balance row would dominate the load).
    const QString head = QStringLiteral(
        "insert into PJ_RK (id,Date_Time,Provide_id,Provide_Name,W_Name,YF_je,SF_je,YH_je,yfk_je,Dj_zt,Personnel_Name,Settlement,SF,YH,U_Name) ");
    exec(head + QStringLiteral("select 'RKS'||g,'2023-01-01 10:00:00','SMALL','小供应商','主仓库',100,100,0,0,1,'李娜',null,100,0,'admin' from generate_series(1,100) g"));
    exec(head + QStringLiteral("select 'RKB'||g,to_char(date '2015-01-01' + (g % 3000),'YYYY-MM-DD')||' 10:00:00','BIG','大供应商','主仓库',100,100,0,0,1,'李娜',null,100,0,'admin' from generate_series(1,100000) g"));
    for (const char *p : {"SMALL", "BIG"})
        exec(head + QStringLiteral("select 'OPEN%1'||g,'2024-01-01 10:00:00','%1','x','主仓库',50,0,0,0,1,'李娜',null,0,0,'admin' from generate_series(1,20) g")
                        .arg(QString::fromLatin1(p)));
    exec(head + QStringLiteral("select 'RKL'||g,to_char(date '2015-01-01' + (g % 3600),'YYYY-MM-DD')||' 10:00:00','P'||(g % 10000),'供应商'||(g % 10000),"
                               "'主仓库',100,(g % 3)*40,0,0,1+(g % 3),'李娜',null,0,0,'admin' from generate_series(1,1000000) g"));
    exec(QStringLiteral("analyze PJ_RK"));
    exec(QStringLiteral("analyze GhsFk"));
    exec(QStringLiteral("vacuum analyze kv_SupplierLedger"));
}

const DocumentSide &side() { return DocumentSides::purchase(); }

// The plan of a statement with the partner bound, printed once per partner: prepared
// and run as the program's driver runs it, with the plan the server caches for it.
void showPlan(const char *what, QString sql, const QString &partner)
{
    QSqlDatabase db = QSqlDatabase::database(kDb);
    QSqlQuery q(db);
    q.exec(QStringLiteral("deallocate all"));
    q.exec(QStringLiteral("set plan_cache_mode = force_generic_plan"));
    q.exec(QStringLiteral("prepare kv_plan(varchar) as ") + sql.replace(QStringLiteral(":v0"), QStringLiteral("$1")));
    q.exec(QStringLiteral("explain (analyze, buffers) execute kv_plan('%1')").arg(partner));
    std::printf("-- plan of %s, partner %s:\n", what, partner.toUtf8().constData());
    while (q.next()) std::printf("%s\n", q.value(0).toString().toUtf8().constData());
    q.exec(QStringLiteral("deallocate kv_plan"));
    q.exec(QStringLiteral("reset plan_cache_mode"));
    q.exec(QStringLiteral("explain (analyze, buffers) ") + QString(sql).replace(QStringLiteral("$1"), u'\'' + partner + u'\''));
    std::printf("-- the same with the partner written in:\n");
    while (q.next()) std::printf("%s\n", q.value(0).toString().toUtf8().constData());
}

void BM_OpenDocuments(benchmark::State &state, const QString &partner)
{
    prepare();
    showPlan("the open documents", Settlement::OpenDocumentsSql(side()), partner);
    for (auto _ : state) {
        const auto docs = Settlement::OpenDocuments(side(), partner, kDb);
        if (docs.size() != 20) state.SkipWithError("expected 20 open documents");
        benchmark::DoNotOptimize(docs);
    }
}

void BM_SavePayment(benchmark::State &state, const QString &partner)
{
    prepare();
    for (auto _ : state) {
        state.PauseTiming();
        exec(QStringLiteral("update PJ_RK set SF_je=0 where Provide_id='%1' and id like 'OPEN%%'").arg(partner));
        state.ResumeTiming();
        SettleSpread s;
        s.setDocuments(Settlement::OpenDocuments(side(), partner, kDb));
        s.setAmount(1000);
        s.setAll(true);
        const auto res = Settlement::Save(side(), SettleFixture::cashPayment(partner, partner, 1000, QDate::currentDate()), s, kDb);
        if (res.status != Settlement::Result::Saved) state.SkipWithError("payment refused");
    }
}

// Parallel workers on (the server's default) or off for this connection.
void workers(bool on, const QString &conn = kDb)
{
    exec(on ? QStringLiteral("reset max_parallel_workers_per_gather") : QStringLiteral("set max_parallel_workers_per_gather = 0"),
         conn);
}

// The plan of a statement with its bound values written in (EXPLAIN takes none; the
// values here are the benchmark's own dates).
void printPlan(const char *what, const Ledger::Statement &st, const QString &conn = kDb)
{
    QString sql = st.sql;
    for (qsizetype i = st.params.size() - 1; i >= 0; --i)
        sql.replace(QStringLiteral(":v%1").arg(i), u'\'' + st.params.at(i).toString() + u'\'');
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + sql);
    q.OpenQuery();
    std::printf("-- plan of %s:\n", what);
    for (q.First(); !q.Eof(); q.Next()) std::printf("%s\n", q.Fields(0).AsString().toUtf8().constData());
}

// One sequential scan of the heads without workers, the yardstick of the page: the
// purchase side's (PJ_RK) or the data set's sales side's (PJ_CK).
void headsScan(benchmark::State &state, const QString &conn, const QString &heads)
{
    workers(false, conn);
    for (auto _ : state) {
        TMyADOQuery q(conn);
        q.SQL.Add(QStringLiteral("select count(*) from ") + heads);
        q.OpenQuery();
        state.counters["heads"] = q.Fields(0).AsFloat();
    }
    workers(true, conn);
}

void BM_HeadsScan(benchmark::State &state)
{
    prepare();
    headsScan(state, kDb, QStringLiteral("PJ_RK"));
}

void BM_SalesHeadsScan(benchmark::State &state)
{
    openDataSet();
    headsScan(state, kDataSet, QStringLiteral("PJ_CK"));
}

// Page 0 with all accounts with workers on (arg 1) or off (0): from the kept partner
// totals as the form opens it, or (`grouped`) grouped from every head over a range of
// every day, as the page read before the totals were kept.
void ledgerPage(benchmark::State &state, const DocumentSide &s, const QString &conn, bool grouped)
{
    const bool on = state.range(0) == 1;
    Ledger::Filter f;
    f.allAccounts = !grouped;
    if (grouped) {
        f.from = QDate(1900, 1, 1);
        f.to = QDate(2100, 12, 31);
    }
    const Ledger::Statement st = Ledger::Partners(s, f);
    workers(on, conn);
    int rows = 0;
    for (auto _ : state) {
        TMyADOQuery q(conn);
        st.bind(q);
        q.OpenQuery();
        rows = q.RecordCount();
    }
    state.counters["partners"] = rows;
    const std::string what = std::string(s.isPurchase() ? "payables " : "receivables ") +
                             (grouped ? "page 0 grouped from the heads" : "page 0 with all accounts") +
                             (on ? ", workers on" : ", workers off");
    state.SetLabel(what);
    printPlan(what.c_str(), st, conn);
    workers(true, conn);
}

void BM_LedgerAllAccounts(benchmark::State &state)
{
    prepare();
    ledgerPage(state, side(), kDb, false);
}
void BM_LedgerGroupedHeads(benchmark::State &state)
{
    prepare();
    ledgerPage(state, side(), kDb, true);
}
void BM_LedgerAllAccountsSales(benchmark::State &state)
{
    openDataSet();
    ledgerPage(state, DocumentSides::sales(), kDataSet, false);
}
void BM_LedgerGroupedHeadsSales(benchmark::State &state)
{
    openDataSet();
    ledgerPage(state, DocumentSides::sales(), kDataSet, true);
}

// The first read of page 0 with all accounts (workers on, arg 1, or off) after 1,000
// sales heads were posted since anything read the kept figures: copies of the data
// set's latest counter receipts, half of which name a member, and of its latest
// back-office sales. The read folds the queued heads into every kept figure first;
// the time is that read alone, the heads are written before it and rolled back after.
void BM_LedgerAllAccountsSalesAfterSales(benchmark::State &state)
{
    openDataSet();
    const bool on = state.range(0) == 1;
    Ledger::Filter f;
    f.allAccounts = true;
    const Ledger::Statement st = Ledger::Partners(DocumentSides::sales(), f);
    workers(on, kDataSet);
    const QString heads = QStringLiteral(
        "insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, U_Name, YS_je, SS_je, YH_je, yfk_je, XS_CB, FK_Xj, bz,"
        " Settlement, SS, Dj_zt, Personnel_Name)"
        " select 'KVB' || row_number() over (), Date_Time, C_id, C_Name, W_Name, U_Name, YS_je, SS_je, YH_je, yfk_je, XS_CB,"
        " FK_Xj, bz, Settlement, SS, Dj_zt, Personnel_Name"
        " from ((select * from PJ_CK where id like 'LS%' order by id desc limit 800)"
        " union all (select * from PJ_CK where id not like 'LS%' and coalesce(C_Name, '') <> '' order by id desc limit 200)) h");
    int queued = 0, named = 0;
    // one spell posted, read and rolled back: seconds of the read
    const auto spell = [&] {
        TRmoHelper h(kDataSet);
        h.BeginTrans();
        exec(heads, kDataSet);
        {
            TMyADOQuery n(kDataSet);
            n.SQL.Add(QStringLiteral("select count(*), count(*) filter (where coalesce(C_Name, '') <> '') from PJ_CK"
                                     " where id like 'KVB%'"));
            n.OpenQuery();
            queued = n.Fields(0).AsInteger();
            named = n.Fields(1).AsInteger();
        }
        QElapsedTimer t;
        t.start();
        TMyADOQuery q(kDataSet);
        st.bind(q);
        q.OpenQuery();
        const double s = double(t.nsecsElapsed()) / 1e9;
        q.CloseQuery();
        h.RollbackTrans();
        return s;
    };
    // (the first spell of the connection also prepares the fold's statements, which a
    // back office that has read any kept figure before has done already)
    const double first = spell();
    for (auto _ : state) state.SetIterationTime(spell());
    state.counters["first_ms"] = first * 1000;
    state.counters["queued_heads"] = queued;
    state.counters["queued_named_heads"] = named;
    state.SetLabel(on ? "receivables page 0 with all accounts after 1,000 unread sales, workers on"
                      : "receivables page 0 with all accounts after 1,000 unread sales, workers off");
    workers(true, kDataSet);
}

// The supplier totals' triggers on the heads, switched for the cost figures; switched
// on again, the totals are summed anew from the heads written meanwhile.
void ledgerTriggers(bool on)
{
    for (const char *t : {"kv_supplierledger_insert", "kv_supplierledger_update", "kv_supplierledger_delete"})
        exec(QStringLiteral("alter table PJ_RK %1 trigger %2").arg(on ? QStringLiteral("enable") : QStringLiteral("disable"),
                                                                  QLatin1String(t)));
    if (on) exec(QStringLiteral("truncate kv_SupplierLedger; do $$ begin execute kv_SupplierLedgerSql('PJ_RK'); end $$"));
}

// Posts one receipt head of BIG (p_SaveRK, the head of a purchase posting; paid in full,
// so BIG keeps its 20 open documents) per iteration, with the supplier totals kept
// (arg 1) or their triggers off (0).
void BM_PostReceiptHead(benchmark::State &state)
{
    prepare();
    const bool kept = state.range(0) == 1;
    if (!kept) ledgerTriggers(false);
    static int serial = 0;
    for (auto _ : state)
        SettleFixture::postHead(side(), {QStringLiteral("RKP%1").arg(++serial), QStringLiteral("BIG"), 1, 30, 30, 0, 0,
                                         QStringLiteral("2024-02-01 10:00:00"), {}},
                                kDb);
    if (!kept) ledgerTriggers(true);
    state.SetLabel(kept ? "supplier totals kept" : "supplier totals' triggers off");
}

// What the totals' triggers take inside the server, from the trigger times EXPLAIN
// ANALYZE reports (free of the commit's flush, which dominates the timed figures):
// 2,000 receipt heads inserted in one statement, and a payment's update of 20 heads.
// Rolled back.
void BM_LedgerTriggerTime(benchmark::State &state)
{
    prepare();
    for (auto _ : state) {
        TRmoHelper h(kDb);
        h.BeginTrans();
        const char *statements[] = {
            "explain (analyze) insert into PJ_RK (id,Date_Time,Provide_id,Provide_Name,W_Name,YF_je,SF_je,YH_je,yfk_je,Dj_zt)"
            " select 'RKT'||g,'2024-02-01 10:00:00','BIG','大供应商','主仓库',30,30,0,0,1 from generate_series(1,2000) g",
            "explain (analyze) update PJ_RK set SF_je=SF_je+1 where Provide_id='SMALL' and id like 'OPEN%'"};
        for (const char *sql : statements) {
            TMyADOQuery q(kDb);
            q.SQL.Add(QLatin1String(sql));
            q.OpenQuery();
            std::printf("-- %s\n", sql + 18);
            for (q.First(); !q.Eof(); q.Next()) {
                const QString line = q.Fields(0).AsString();
                if (line.startsWith(QLatin1String("Trigger")) || line.startsWith(QLatin1String("Execution"))) std::printf("%s\n", line.toUtf8().constData());
            }
        }
        h.RollbackTrans();
    }
}

void BM_SavePaymentKept(benchmark::State &state)
{
    const bool kept = state.range(0) == 1;
    prepare();
    if (!kept) ledgerTriggers(false);
    BM_SavePayment(state, QStringLiteral("SMALL"));
    if (!kept) ledgerTriggers(true);
    state.SetLabel(kept ? "supplier totals kept" : "supplier totals' triggers off");
}

BENCHMARK_CAPTURE(BM_OpenDocuments, supplier_100_settled, QStringLiteral("SMALL"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenDocuments, supplier_100000_settled, QStringLiteral("BIG"))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadsScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LedgerAllAccounts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LedgerGroupedHeads)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SalesHeadsScan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LedgerAllAccountsSales)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LedgerGroupedHeadsSales)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LedgerAllAccountsSalesAfterSales)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_SavePayment, over_20_supplier_100_settled, QStringLiteral("SMALL"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SavePayment, over_20_supplier_100000_settled, QStringLiteral("BIG"))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerTriggerTime)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostReceiptHead)->Arg(1)->Arg(0)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK(BM_SavePaymentKept)->Arg(1)->Arg(0)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(200);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchDataSet::initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
