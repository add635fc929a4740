// Workbook imports: reading the largest sheet the imports accept (65,535 rows of 21
// columns) and importing 10,000 goods rows with opening stock, one transaction per
// row. pgbench on the same cluster gives the server's own ceiling for comparison.
#include "backoffice/masterdata/engine/goodsimport.h"
#include "bench/benchsupport.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/schemaupgrade.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <cstdio>

static QTemporaryDir *files;
static const QString kDb = QStringLiteral("bench_imports");

// A goods sheet with the 21 captions and `rows` data rows: texts, numbers, a barcode.
static QString writeSheet(const QString &name, int rows)
{
    const QString path = files->filePath(name);
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "商品");
    const QStringList captions = GoodsImport::Captions();
    for (int c = 0; c < captions.size(); ++c) worksheet_write_string(ws, 0, c, captions[c].toUtf8().constData(), nullptr);
    for (int r = 1; r <= rows; ++r) {
        worksheet_write_string(ws, r, 0, QStringLiteral("I%1").arg(r, 6, 10, QLatin1Char('0')).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 1, QStringLiteral("导入商品%1").arg(r).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 2, "瓶", nullptr);
        worksheet_write_string(ws, r, 3, "", nullptr);
        worksheet_write_string(ws, r, 4, "500ml", nullptr);
        worksheet_write_string(ws, r, 5, "X1", nullptr);
        worksheet_write_number(ws, r, 6, 6900000000000.0 + r, nullptr);
        worksheet_write_string(ws, r, 7, "加权平均法", nullptr);
        for (int c = 8; c <= 16; ++c) worksheet_write_number(ws, r, c, 1.5 + c, nullptr);
        worksheet_write_string(ws, r, 17, "本地", nullptr);
        worksheet_write_string(ws, r, 18, "", nullptr);
        worksheet_write_number(ws, r, 19, 10, nullptr);
        worksheet_write_number(ws, r, 20, 2.35, nullptr);
    }
    workbook_close(wb);
    return path;
}

static void BM_ReadLargestSheet(benchmark::State &state)
{
    static const QString path = writeSheet(QStringLiteral("large.xlsx"), SheetReader::MaxRows - 1);
    for (auto _ : state) benchmark::DoNotOptimize(SheetReader::read(path, 21).rowCount());
    state.SetItemsProcessed(state.iterations() * (SheetReader::MaxRows - 1));
}
BENCHMARK(BM_ReadLargestSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

static void run(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}

static void BM_ImportGoodsWithOpeningStock(benchmark::State &state)
{
    static bool ready = false;
    if (!ready) {
        ready = true;
        auto &c = BenchCluster::instance();
        c.createDatabase(kDb, true);
        DbConnection::open(DbConnection::mainConnectionName(), c.settings(), kDb);
        SchemaUpgrade::Upgrade(DbConnection::mainConnectionName());
        Globals::CurrentUserName = QStringLiteral("admin");
        run(QStringLiteral("insert into WareBasic (id, W_Name) values ('20250101000000', '主仓')"));
    }
    const int rows = 10000;
    const SheetData sheet = SheetReader::read(writeSheet(QStringLiteral("goods.xlsx"), rows), 21);
    const QList<int> map = SheetImport::AutoMap(GoodsImport::Captions(), SheetImport::Headers(sheet));
    for (auto _ : state) {
        state.PauseTiming();
        run(QStringLiteral("delete from PartBasic where P_ID like 'I%'"));
        run(QStringLiteral("delete from Stock where P_ID like 'I%'"));
        run(QStringLiteral("delete from StockChange where P_ID like 'I%'"));
        state.ResumeTiming();
        const auto outcome = GoodsImport::Run(sheet, map, QStringLiteral("主仓"), [](const QString &) {});
        if (outcome.ok != rows) state.SkipWithError("rows failed");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ImportGoodsWithOpeningStock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home, dir;
    files = &dir;
    qputenv("KORVEX_HOME", home.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("server ceiling: pgbench tpcb-like, 1 client: %.0f transactions/s\n", BenchCluster::instance().pgbenchTps(1));
    return 0;
}
