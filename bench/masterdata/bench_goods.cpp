// The goods list and the goods editor's save on a shop of 100,000 goods: the list
// opening with its first page (as the goods list form reads it) against reading
// the whole list, a later page, a search, the rest read page by page to the end, and the save of a new item with its
// barcodes and opening stock in one transaction. pgbench on the same cluster gives
// the server's own ceiling for comparison.
#include "backoffice/masterdata/engine/goods.h"
#include "bench/benchsupport.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/schemaupgrade.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

static const QString kDb = QStringLiteral("bench_goods");

static void run(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}

static void setUp()
{
    static bool done = false;
    if (done) return;
    done = true;
    auto &c = BenchCluster::instance();
    c.createDatabase(kDb, true);
    DbConnection::open(DbConnection::mainConnectionName(), c.settings(), kDb);
    SchemaUpgrade::Upgrade(DbConnection::mainConnectionName());
    Globals::CurrentUserName = QStringLiteral("admin");
    run(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType)"
                       " select '00000001', lpad((g + 1)::text, 8, '0'), '类别' || g, 0, 0 from generate_series(1, 50) g"));
    run(QStringLiteral("insert into WareBasic (id, W_Name) values ('20250101000000', '主仓')"));
    run(QStringLiteral(
        "insert into PartBasic (P_ID, P_Name, P_NameShort, P_Type, P_Specifications, P_Tm, P_Brand, P_Unit, P_StopUse, Kc_SP,"
        " P_RetailPrice, P_Member_Price, P_Useful_Life_zt, P_Useful_Life_bz, Unit_Connec)"
        " select lpad(g::text, 6, '0'), '商品' || g, 'SP' || g, ((g % 20) * 50 + 250)::text || 'ml',"
        "  lpad((2 + g % 50)::text, 8, '0'), '69' || lpad(g::text, 11, '0'), 'X' || (g % 30)::text, '瓶',"
        "  case when g % 50 = 0 then 1 else 0 end, 0, 5, 4.5, 0, '无', 1"
        " from generate_series(1, 100000) g"));
    run(QStringLiteral("analyze PartBasic"));
}

static const QString kPage = QStringLiteral("select * from p_SelectSpxx(0, '{}', :v0, 1, :v1, :v2)");

// One call of the goods list's reader (search text, last code shown, page size),
// every row read to the client as the grid reads it.
static int readPage(const QVariantList &params)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, kPage, params);
    int n = 0;
    for (; !q.Eof(); q.Next()) ++n;
    return n;
}

// Opening the list: state.range(0) = 1 reads one page of 200 rows (the goods list
// form), 0 reads every row (the list before it read page by page).
static void BM_GoodsListOpen(benchmark::State &state)
{
    setUp();
    const bool paged = state.range(0) == 1;
    for (auto _ : state) benchmark::DoNotOptimize(readPage({QString(), QVariant(), paged ? QVariant(200) : QVariant()}));
}
BENCHMARK(BM_GoodsListOpen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page in the middle of the list, after the code the view last showed.
static void BM_GoodsListLaterPage(benchmark::State &state)
{
    setUp();
    for (auto _ : state) benchmark::DoNotOptimize(readPage({QString(), QStringLiteral("050000"), 200}));
}
BENCHMARK(BM_GoodsListLaterPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first page of a search for text in name, short code or barcode.
static void BM_GoodsListSearch(benchmark::State &state)
{
    setUp();
    for (auto _ : state) benchmark::DoNotOptimize(readPage({QStringLiteral("商品123"), QVariant(), 200}));
}
BENCHMARK(BM_GoodsListSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the whole list page by page after the last code read, as the grid reads
// the rest of a paged list: state.range(0) rows per round trip (200, one page as the
// view scrolls; 2000, ten pages at once as Ctrl+End reads them).
static void BM_GoodsListToEnd(benchmark::State &state)
{
    setUp();
    const int limit = int(state.range(0));
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        QVariant after;
        for (;;) {
            TMyADOQuery q;
            DMx::OpenSQL(q, kPage, {QString(), after, limit});
            int n = 0;
            for (; !q.Eof(); q.Next()) {
                after = q.FieldByName(QStringLiteral("P_ID")).Value();
                ++n;
            }
            rows += n;
            if (n < limit) break;
        }
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_GoodsListToEnd)->Arg(200)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The goods editor's save of a new item: row, two extra barcodes, opening stock.
static void BM_GoodsSave(benchmark::State &state)
{
    setUp();
    static int n = 0; // codes stay new across the runs the library makes
    for (auto _ : state) {
        Goods::SaveRequest r;
        r.record.P_ID = QStringLiteral("N%1").arg(++n, 6, 10, QLatin1Char('0'));
        r.record.P_Name = QStringLiteral("新商品");
        r.record.P_Specifications = QStringLiteral("00000002");
        r.record.P_Unit = QStringLiteral("瓶");
        r.extraBarcodes = {QStringLiteral("A%1").arg(n), QStringLiteral("B%1").arg(n)};
        OpeningStock::Entry e;
        e.code = r.record.P_ID;
        e.ware = QStringLiteral("主仓");
        e.quantity = Currency(10);
        e.cost = Currency(2);
        r.opening = e;
        Goods::Save(r);
    }
}
BENCHMARK(BM_GoodsSave)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("KORVEX_HOME", home.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("server ceiling: pgbench tpcb-like, 1 client: %.0f transactions/s\n", BenchCluster::instance().pgbenchTps(1));
    return 0;
}
