// Supplier payments on a large account set:
//  - loading a supplier's open documents and saving a payment over 20 of them, for a
//    supplier with 100 settled documents and for one with 100,000 (the partial index
//    on open heads keeps both alike);
//  - page 0 of the payables ledger with "显示所有账务" over 1,000,000 heads, with its plan.
#include "backoffice/documents/engine/ledgerqueries.h"
#include "backoffice/documents/engine/settlement.h"
#include "bench/benchsupport.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
const QString kDb = QStringLiteral("kv_settle");

void exec(const QString &sql)
{
    TMyADOQuery q(kDb);
    q.SQL.Add(sql);
    q.ExecQuery();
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
        Settlement::Request r;
        r.partnerId = partner;
        r.partnerName = partner;
        r.date = QDate::currentDate();
        r.amount = 1000;
        r.amountText = QStringLiteral("1000");
        r.discountText = QStringLiteral("0");
        r.settlement = QStringLiteral("现金");
        r.handler = QStringLiteral("李娜");
        r.operatorName = QStringLiteral("admin");
        const auto res = Settlement::Save(side(), r, s, kDb);
        if (res.status != Settlement::Result::Saved) state.SkipWithError("payment refused");
    }
}

void BM_LedgerAllAccounts(benchmark::State &state)
{
    prepare();
    Ledger::Filter f;
    f.allAccounts = true;
    const Ledger::Statement st = Ledger::Partners(side(), f);
    int rows = 0;
    for (auto _ : state) {
        TMyADOQuery q(kDb);
        st.bind(q);
        q.OpenQuery();
        rows = q.RecordCount();
    }
    state.counters["suppliers"] = rows;
    // the plan, printed once
    static bool shown = false;
    if (!shown) {
        shown = true;
        TMyADOQuery q(kDb);
        Ledger::Statement ex = st;
        ex.sql = QStringLiteral("explain (analyze, buffers) ") + st.sql;
        ex.bind(q);
        q.OpenQuery();
        std::printf("-- plan of page 0 with all accounts:\n");
        for (q.First(); !q.Eof(); q.Next()) std::printf("%s\n", q.Fields(0).AsString().toUtf8().constData());
    }
}

BENCHMARK_CAPTURE(BM_OpenDocuments, supplier_100_settled, QStringLiteral("SMALL"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenDocuments, supplier_100000_settled, QStringLiteral("BIG"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SavePayment, over_20_supplier_100_settled, QStringLiteral("SMALL"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SavePayment, over_20_supplier_100000_settled, QStringLiteral("BIG"))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerAllAccounts)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
