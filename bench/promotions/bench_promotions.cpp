// The promotion list and the document-line import on a shop of 100,000 goods:
//  - the first screen of the promotion list (one page as the grid reads it) against
//    the goods picker's first page of an empty search, both read to the client;
//  - a row change of the list (the preview: the item, its member-type discounts,
//    the price of each customer kind);
//  - a 10,000-row workbook imported as document lines against reading that
//    workbook alone.
// The machine is shared: each figure is repeated and the medians are compared.
// pgbench on the same cluster gives the server's own ceiling for comparison.
#include "backoffice/documents/engine/doclineimport.h"
#include "backoffice/documents/engine/pickerlists.h"
#include "backoffice/sales/engine/promotionlist.h"
#include "bench/benchsupport.h"
#include "core/base/codes.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/schemaupgrade.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>
#include <cstdio>

static const QString kDb = QStringLiteral("bench_promotions");
static constexpr int kGoods = 100000;
static constexpr int kImportRows = 10000;
static constexpr int kPage = 200; // the grids' page size
static QTemporaryDir *files;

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
    QElapsedTimer t;
    t.start();
    run(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType)"
                       " select '00000001', lpad((g + 1)::text, 8, '0'), '类别' || g, 0, 0 from generate_series(1, 50) g"));
    run(QStringLiteral(
        "insert into PartBasic (P_ID, P_Name, P_NameShort, P_Type, P_Brand, P_Specifications, P_Tm, P_Unit, P_StopUse,"
        " P_RetailPrice, P_Member_Price, Lately_PurchasePrice, P_TradePrice1, P_TradePrice2, P_TradePrice3, P_Costing)"
        " select lpad(g::text, 6, '0'), '商品' || g, upper(substr(md5(g::text), 1, 6)), '500ml', 'X' || (g % 30),"
        "  lpad((2 + g % 50)::text, 8, '0'), '69' || lpad(g::text, 11, '0'), '瓶', case when g % 50 = 0 then 1 else 0 end,"
        "  5 + (g % 7), 4.5, 3, 4, 4, 4, '加权平均法'"
        " from generate_series(1, %1) g").arg(kGoods));
    // counter settings on every fourth item, specials on every twentieth
    run(QStringLiteral("insert into Part_Money (P_ID, dzl, sptj, tjje, hytjje, rq_zt, rq1, rq2, rq3, dxzk, Chain_ID, zsz_zt)"
                       " select lpad(g::text, 6, '0'), 0.9, case when g % 20 = 0 then 1 else 0 end, 4, 3.8, 0, '', '', '', 0, '',"
                       "  g % 2 from generate_series(4, %1, 4) g").arg(kGoods));
    run(QStringLiteral("insert into Member_Type (M_T_Name, Dzl, M_T_Jf) values ('普通会员', 0.95, 0), ('银卡', 0.9, 0),"
                       " ('金卡', 0.85, 0), ('钻石卡', 0.8, 0), ('员工', 0.7, 0)"));
    run(QStringLiteral("insert into Member_dzl (P_ID, hylx, dzl) select lpad(g::text, 6, '0'), '金卡', 0.8"
                       " from generate_series(8, %1, 8) g").arg(kGoods));
    run(QStringLiteral("vacuum analyze"));
    std::printf("database built in %.1f s\n", t.elapsed() / 1000.0);
}

// Reads every value of every row, as a grid reads its page.
static int readAll(TMyADOQuery &q)
{
    const int fields = q.FieldCount();
    int n = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        for (int f = 0; f < fields; ++f) benchmark::DoNotOptimize(q.Fields(f).Value());
        ++n;
    }
    return n;
}

static void BM_PickerFirstPage(benchmark::State &state)
{
    setUp();
    PickerLists::GoodsQuery g;
    g.side = DocLines::Side::Purchase;
    int rows = 0;
    for (auto _ : state) {
        TMyADOQuery q;
        PickerLists::openGoodsPage(q, g, QVariant(), kPage);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PickerFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly();

// The list's first screen as the form reads it: the member types, one page read by
// the grid, and the page's items kept for the preview.
static QHash<QString, PromotionList::Item> firstScreen(QList<PromotionList::MemberType> &types)
{
    QHash<QString, PromotionList::Item> items;
    types = PromotionList::MemberTypes();
    TMyADOQuery q;
    PromotionList::OpenGoodsPage(q, {}, QString(), QVariant(), kPage);
    readAll(q);
    for (PromotionList::Item &item : PromotionList::ItemsOf(q)) items.insert(item.code, std::move(item));
    return items;
}

static void BM_PromotionListFirstPage(benchmark::State &state)
{
    setUp();
    qsizetype rows = 0;
    for (auto _ : state) {
        QList<PromotionList::MemberType> types;
        rows = firstScreen(types).size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PromotionListFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly();

// A row change: the preview of the new current row, from the items the page kept.
static void BM_PromotionPreview(benchmark::State &state)
{
    setUp();
    QList<PromotionList::MemberType> types;
    const QHash<QString, PromotionList::Item> items = firstScreen(types);
    const QStringList codes = items.keys();
    qsizetype i = 0, rows = 0;
    for (auto _ : state) {
        rows = PromotionList::Preview(items.value(codes.at(i)), types).size();
        benchmark::DoNotOptimize(rows);
        i = (i + 1) % codes.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PromotionPreview)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(9)->ReportAggregatesOnly();

// A document-lines workbook: code (a number every other row, as typed into a sheet),
// name, quantity, price.
static QString linesWorkbook()
{
    static QString path;
    if (!path.isEmpty()) return path;
    path = files->filePath(QStringLiteral("lines.xlsx"));
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "明细");
    const char *titles[] = {"商品编码", "名称", "数量", "单价"};
    for (int c = 0; c < 4; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), titles[c], nullptr);
    for (int r = 1; r <= kImportRows; ++r) {
        const int goods = 1 + (r * 7) % kGoods;
        if (r % 2 == 0)
            worksheet_write_number(ws, lxw_row_t(r), 0, 6900000000000.0 + goods, nullptr); // main barcode
        else
            worksheet_write_string(ws, lxw_row_t(r), 0, QStringLiteral("%1").arg(goods, 6, 10, QLatin1Char('0')).toUtf8().constData(), nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 1, "商品", nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 2, 1 + r % 9, nullptr);
        worksheet_write_number(ws, lxw_row_t(r), 3, 2.35 + r % 5, nullptr);
    }
    workbook_close(wb);
    return path;
}

static void BM_ReadLinesWorkbook(benchmark::State &state)
{
    const QString path = linesWorkbook();
    for (auto _ : state) benchmark::DoNotOptimize(DocLineImport::readWorkbook(path).rowCount());
    state.SetItemsProcessed(state.iterations() * kImportRows);
}
BENCHMARK(BM_ReadLinesWorkbook)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly();

// The import as "开始导入" runs it: every row checked against the goods, the good rows
// written in one transaction (the workbook was read when it was chosen).
static void BM_ImportLines(benchmark::State &state)
{
    setUp();
    const SheetData sheet = DocLineImport::readWorkbook(linesWorkbook());
    const QString sheetId = QStringLiteral("JH20250501-01-0001");
    for (auto _ : state) {
        state.PauseTiming();
        run(QStringLiteral("delete from T_Table"));
        state.ResumeTiming();
        const auto out = DocLineImport::run(sheet, {0, 2, 3}, Codes::HeldKind::PurchaseReceipt, sheetId,
                                            QStringLiteral("admin"), [](const QString &) {});
        if (out.failed != 0) state.SkipWithError("rows refused");
    }
    state.SetItemsProcessed(state.iterations() * kImportRows);
}
BENCHMARK(BM_ImportLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5)->ReportAggregatesOnly();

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
