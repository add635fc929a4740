// Goods pickers and the stock movement summary on a shop of realistic size:
// 100,000 goods in 50 classes, stock in two warehouses, 2,000,000 movements over two
// years. Each iteration is one call as the forms make it, rows read to the client.
// After the runs the plans of the statements the functions execute are printed
// (auto_explain over the cluster's superuser socket).
#include "bench/benchdataset.h"
#include "bench/benchsupport.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/platform/dataserver.h"
#include "core/db/schemaupgrade.h"
#include "backoffice/documents/engine/pickerlists.h"
#include "backoffice/documents/engine/worktables.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

static const QString kConn = QStringLiteral("bench-pickers");
static const QString kDb = QStringLiteral("bench_pickers");

static void run(const QString &sql)
{
    TMyADOQuery q(kConn);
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
    DbConnection::open(kConn, c.settings(), kDb);
    SchemaUpgrade::Upgrade(kConn);
    QElapsedTimer t;
    t.start();
    run(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType)"
                       " select '00000001', lpad((g + 1)::text, 8, '0'), '类别' || g, 0, 0 from generate_series(1, 50) g"));
    run(QStringLiteral("insert into WareBasic (id, W_Name, Chain_Name, Chain_ID) values ('20250101000000', '主仓', '总店', '01'),"
                       " ('20250101000001', '分仓', '总店', '01')"));
    // Names from brand + product + number, short codes of six letters, EAN-like barcodes.
    run(QStringLiteral(
        "insert into PartBasic (P_ID, P_Name, P_NameShort, P_Type, P_Specifications, P_Tm, P_Brand, P_Unit, P_A_Unit, Unit_Connec,"
        " Unit_Connec_BZ, P_Costing, P_StockUp, P_StockDown, P_Useful_Life, P_Address, P_BZ, P_StopUse, P_PurchasePrice1,"
        " P_PurchasePrice2, P_PurchasePrice3, P_TradePrice1, P_TradePrice2, P_TradePrice3, P_RetailPrice, P_MinimumPrice,"
        " P_Member_Price, Lately_PurchasePrice, P_Tm1, tc, Tc_Money, hjwz, Kc_SP, P_Useful_Life_zt, P_Useful_Life_bz,"
        " P_A_TradePrice, P_A_RetailPrice, P_A_Member_Price, TM_sl, P_jf, P_jf_zt)"
        " select lpad(g::text, 6, '0'),"
        "  (array['可口','百事','康师傅','统一','伊利','蒙牛','农夫','娃哈哈','雀巢','旺旺'])[1 + g % 10]"
        "   || (array['牛奶','可乐','方便面','矿泉水','饼干','薯片','果汁','咖啡','茶饮','酸奶','面包','火腿'])[1 + (g / 10) % 12]"
        "   || (g % 997)::text,"
        "  upper(translate(substr(md5(g::text), 1, 6), '0123456789abcdef', 'abcdefghjklmnpqr')),"
        "  ((g % 20) * 50 + 250)::text || 'ml', lpad((2 + g % 50)::text, 8, '0'), '69' || lpad(g::text, 11, '0'),"
        "  'X' || (g % 30)::text, '瓶', '箱', 12, '1箱=12瓶', '加权平均法', 100, 5, 365, '中国', '', case when g % 50 = 0 then 1 else 0 end,"
        "  3, 3, 3, 4, 4, 4, 5, 4, 4.5, 3, '', 0, 0, 'A-' || (g % 100)::text, case when g % 20 = 0 then 1 else 0 end, 0, '365天',"
        "  48, 60, 54, 0, 0, 0"
        " from generate_series(1, 100000) g"));
    run(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Begin_SL, Part_Costing)"
                       " select w, lpad(g::text, 6, '0'), (g * 7) % 200, 3, 0, 0"
                       " from generate_series(1, 100000) g cross join (values ('主仓'), ('分仓')) ws(w) where g % 20 <> 0"));
    // Two years of movements: purchases, sales, returns, transfers, losses, splits; the
    // sales to 500 customers (the partner page). Loaded with the journal's triggers off,
    // then the kept figures made from it by the schema's own code, so no benchmark
    // times a first fold of two million queued rows.
    run(QStringLiteral("alter table StockChange disable trigger user"));
    run(QStringLiteral(
        "insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,"
        " Personnel_Name, KC_sl, InvoiceNO, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl, wx_zt, tc, ze)"
        " select 'D' || g, k.zt, '', lpad((1 + (g::bigint * 7919) % 100000)::text, 6, '0'), 5, k.sl, 3,"
        "  to_char(timestamp '2025-01-01' + (g % 730) * interval '1 day' + (g % 36000) * interval '1 second', 'YYYY-MM-DD HH24:MI:SS'),"
        "  'admin', case when g % 2 = 0 then '主仓' else '分仓' end, '客户' || (g % 500)::text, '', '现金',"
        "  case when k.zt = 4 then 'K' || (g % 500)::text else '' end, '', 0, '', '瓶', '', '',"
        "  case when k.zt = 2 then k.sl else 0 end, k.sl, '', 0, 1, 0, 0, 0"
        " from generate_series(1, 2000000) g"
        " cross join lateral (select case when g % 20 < 6 then 2 when g % 20 < 17 then 4 when g % 20 = 17 then 3"
        "   when g % 20 = 18 then 7 else 9 end as zt, (1 + g % 5)::numeric as sl) k"));
    run(QStringLiteral("alter table StockChange enable trigger user"));
    BenchDataSet::remakeKeptFigures(kConn);
    run(QStringLiteral("vacuum analyze"));
    std::printf("database built in %.1f s\n", t.elapsed() / 1000.0);
}

static int openAll(TMyADOQuery &q, const QString &sql, const QVariantList &params)
{
    DMx::OpenSQL(q, sql, params);
    int n = 0;
    for (; !q.Eof(); q.Next()) {
        benchmark::DoNotOptimize(q.Fields(0).AsString());
        ++n;
    }
    return n;
}

static const QString kSpxx = QStringLiteral("select * from p_SelectSpxx(0, :v0::text[], :v1, 0)");
static const QString kSp1 = QStringLiteral("select * from p_S_SelectSP1(:v0::text[], :v1, '主仓', 1)");
static const QString kStock3 = QStringLiteral("select * from p_S_Stock3('', :v0, :v1, :v2, '2026-12-31', '')");

static const char *kSearches[] = {"", "ab", "牛奶", "00000012345"};

static void BM_SelectSpxx(benchmark::State &state)
{
    setUp();
    TMyADOQuery q(kConn);
    const QString text = QString::fromUtf8(kSearches[state.range(0)]);
    int rows = 0;
    for (auto _ : state) rows = openAll(q, kSpxx, {DMx::TextArray({}), text});
    state.counters["rows"] = rows;
    state.SetLabel(QStringLiteral("search '%1'").arg(text).toStdString());
}
BENCHMARK(BM_SelectSpxx)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_SelectSpxxInClass(benchmark::State &state)
{
    setUp();
    TMyADOQuery q(kConn);
    int rows = 0;
    for (auto _ : state) rows = openAll(q, kSpxx, {DMx::TextArray({QStringLiteral("00000007"), QStringLiteral("00000008")}), QString()});
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SelectSpxxInClass)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_S_SelectSP1(benchmark::State &state)
{
    setUp();
    TMyADOQuery q(kConn);
    const QString text = QString::fromUtf8(kSearches[state.range(0)]);
    int rows = 0;
    for (auto _ : state) rows = openAll(q, kSp1, {DMx::TextArray({}), text});
    state.counters["rows"] = rows;
    state.SetLabel(QStringLiteral("search '%1'").arg(text).toStdString());
}
BENCHMARK(BM_S_SelectSP1)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_S_Stock3(benchmark::State &state)
{
    setUp();
    TMyADOQuery q(kConn);
    const bool year = state.range(0) == 1;
    const QString from = year ? QStringLiteral("2026-01-01") : QStringLiteral("2026-06-01");
    const QString to = year ? QStringLiteral("2026-12-31") : QStringLiteral("2026-06-30");
    int rows = 0;
    for (auto _ : state) rows = openAll(q, kStock3, {QString(), from, to});
    state.counters["rows"] = rows;
    state.SetLabel(year ? "period of a year" : "period of a month");
}
BENCHMARK(BM_S_Stock3)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_S_Stock3Search(benchmark::State &state)
{
    setUp();
    TMyADOQuery q(kConn);
    int rows = 0;
    for (auto _ : state) rows = openAll(q, QStringLiteral("select * from p_S_Stock3('主仓', :v0, '2026-06-01', '2026-06-30', '2026-12-31', '')"),
                                        {QStringLiteral("牛奶")});
    state.counters["rows"] = rows;
}
BENCHMARK(BM_S_Stock3Search)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- first page of each picker's list against reading every row of the same search
// Lists: 0 purchase side (p_SelectSpxx), 1 stock side (p_S_SelectSP1), 2 sales side
// (p_S_SelectSP1_XS). Searches: all, one Chinese character, "ab", a barcode, nothing.
static const char *kPageSearches[] = {"", "牛", "ab", "6900000012345", "无此商品zz"};
static PickerLists::GoodsQuery pageQuery(int list, int search)
{
    PickerLists::GoodsQuery g;
    g.side = list == 0 ? DocLines::Side::Purchase : list == 1 ? DocLines::Side::Stock : DocLines::Side::Sales;
    g.warehouse = list == 0 ? QString() : QStringLiteral("主仓");
    g.text = QString::fromUtf8(kPageSearches[search]);
    return g;
}
static const char *kListNames[] = {"purchase", "stock", "sales"};

static int readAll(TMyADOQuery &q)
{
    int n = 0;
    for (; !q.Eof(); q.Next()) {
        benchmark::DoNotOptimize(q.Fields(0).AsString());
        ++n;
    }
    return n;
}

static void BM_PickerFirstPage(benchmark::State &state)
{
    setUp();
    TMyADOQuery q(kConn);
    const auto g = pageQuery(int(state.range(0)), int(state.range(1)));
    int rows = 0;
    for (auto _ : state) {
        PickerLists::openGoodsPage(q, g, QVariant(), 200);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
    state.SetLabel(QStringLiteral("%1 '%2'").arg(QLatin1String(kListNames[state.range(0)]), g.text).toStdString());
}
BENCHMARK(BM_PickerFirstPage)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_PickerAllRows(benchmark::State &state)
{
    setUp();
    TMyADOQuery q(kConn);
    const auto g = pageQuery(int(state.range(0)), int(state.range(1)));
    int rows = 0;
    for (auto _ : state) {
        PickerLists::openGoodsPage(q, g, QVariant(), 0x7fffffff);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
    state.SetLabel(QStringLiteral("%1 '%2'").arg(QLatin1String(kListNames[state.range(0)]), g.text).toStdString());
}
BENCHMARK(BM_PickerAllRows)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3, 4}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The partner page: goods a customer was sold (the busiest customer), first page.
static void BM_PickerPartnerPage(benchmark::State &state)
{
    setUp();
    TMyADOQuery q(kConn);
    int rows = 0;
    for (auto _ : state) {
        PickerLists::openPartnerPage(q, QStringLiteral("K7"), 4, QString(), {}, QVariant(), 200);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PickerPartnerPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The history page of one goods: its sales lines, newest first.
static void BM_PickerHistoryPage(benchmark::State &state)
{
    setUp();
    TMyADOQuery q(kConn);
    int rows = 0;
    for (auto _ : state) {
        PickerLists::openGoodsHistory(q, QStringLiteral("012345"), {4, 5}, 200);
        rows = readAll(q);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PickerHistoryPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// A document of 19 lines under `doc` (the scan adds the 20th).
static void nineteenLines(const QString &doc)
{
    TMyADOQuery q(kConn);
    q.SQL.Add(QStringLiteral("delete from T_Table where id = :v0"));
    q.setParams(doc);
    q.ExecQuery();
    for (int i = 1; i <= 19; ++i) {
        DocLines::Line l;
        l.goods = QStringLiteral("%1").arg(i * 37, 6, 10, QLatin1Char('0'));
        l.sl = 1, l.dj = 5, l.unit = QStringLiteral("瓶");
        WorkTables::insertLine(doc, QStringLiteral("admin"), l, kConn);
    }
}

// A scan to a line: look the barcode up, insert the line, re-read the 20-line document.
static void BM_ScanToLine(benchmark::State &state)
{
    setUp();
    const QString doc = QStringLiteral("XS20261217-01-0001");
    nineteenLines(doc);
    int lines = 0;
    for (auto _ : state) {
        const auto hits = WorkTables::lookupBarcode(QStringLiteral("6900000012345"), kConn);
        DocLines::Line l;
        l.goods = hits.value(0).goods;
        l.sl = 1, l.dj = hits.value(0).retail, l.unit = hits.value(0).mainUnit, l.barcode = hits.value(0).mainBarcode;
        WorkTables::insertLine(doc, QStringLiteral("admin"), l, kConn);
        lines = int(WorkTables::lines(doc, kConn).size());
        state.PauseTiming();
        run(QStringLiteral("delete from T_Table where id = 'XS20261217-01-0001' and P_ID = '012345'"));
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_ScanToLine)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same scan measured on the server alone: the three statements of a scan (barcode
// look-up, line insert, re-reading the 20-line document) timed with clock_timestamp()
// inside one function, so the figure holds no round trip; the line is removed after
// the timing. The iteration time is that server time.
static void BM_ScanToLineServer(benchmark::State &state)
{
    setUp();
    run(QStringLiteral(
        "create or replace function bench_scan_server(a_doc text, a_tm text) returns double precision"
        " language plpgsql as $b$"
        " declare t0 timestamptz; g record; n int; ms double precision;"
        " begin"
        "  t0 := clock_timestamp();"
        "  select * into g from p_S_SpTm(a_tm) limit 1;"
        "  perform p_Insert_Table(a_doc, g.P_ID, 1, g.P_RetailPrice, 'admin', '', g.P_Unit, g.P_Tm, '', 1);"
        "  select count(*) into n from p_OpenSpxx(a_doc);"
        "  ms := extract(epoch from clock_timestamp() - t0) * 1000;"
        "  delete from T_Table where id = a_doc and P_ID = g.P_ID;"
        "  return ms;"
        " end $b$"));
    const QString doc = QStringLiteral("XS20261217-01-0002");
    nineteenLines(doc);
    TMyADOQuery q(kConn);
    q.SQL.Add(QStringLiteral("select bench_scan_server(:v0, '6900000012345')"));
    double total = 0;
    for (auto _ : state) {
        q.setParams(doc);
        q.OpenQuery();
        const double ms = q.Fields(0).AsFloat();
        q.CloseQuery();
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    state.counters["server_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScanToLineServer)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The plans of the statements the functions build, with their real timings.
static void printPlans()
{
    auto &c = BenchCluster::instance();
    DataServer server(c.sqlDataDir());
    QFile log(server.logFile());
    const qint64 from = log.size();
    const QString calls = QStringLiteral(
        "load 'auto_explain';\n"
        "set auto_explain.log_min_duration = 0;\n"
        "set auto_explain.log_analyze = on;\n"
        "set auto_explain.log_buffers = on;\n"
        "set auto_explain.log_nested_statements = on;\n"
        "select count(*) from p_SelectSpxx(0, '{}', '', 0);\n"
        "select count(*) from p_SelectSpxx(0, '{}', 'ab', 0);\n"
        "select count(*) from p_SelectSpxx(0, '{}', '牛奶', 0);\n"
        "select count(*) from p_SelectSpxx(0, '{}', '00000012345', 0);\n"
        "select count(*) from p_S_SelectSP1('{}', 'ab', '主仓', 1);\n"
        "select count(*) from p_SelectSpxx(0, '{}', '', 0, null, 200);\n"
        "select count(*) from p_SelectSpxx(0, '{}', '牛', 0, null, 200);\n"
        "select count(*) from p_SelectSpxx(0, '{}', '无此商品zz', 0, null, 200);\n"
        "select count(*) from p_S_SelectSP1('{}', 'ab', '主仓', 1, null, 200);\n"
        "select count(*) from p_S_SelectSP1_XS('{}', 'ab', '主仓', 1, null, 200);\n"
        "select count(*) from p_S_SelectSP1_XS('{}', 'ab', '主仓', 1);\n"
        "select count(*) from p_S_SpTm('6900000012345');\n"
        "select count(*) from p_OpenSpxx('XS20261217-01-0001');\n"
        "explain analyze select * from StockChange s where s.P_ID = '012345' and s.Zt = any('{4,5}') order by s.Date_Time desc limit 200;\n"
        "select count(*) from p_S_Stock3('', '', '2026-06-01', '2026-06-30', '2026-12-31', '');\n"
        "select count(*) from p_S_Stock3('', '', '2026-01-01', '2026-12-31', '2026-12-31', '');\n");
    server.superuserSql(c.settings().port, calls, kDb);
    if (!log.open(QIODevice::ReadOnly)) return;
    log.seek(from);
    const QString text = QString::fromUtf8(log.readAll());
    // only the inner statements (the function calls themselves are Function Scans)
    std::printf("\n==== plans (auto_explain) ====\n%s\n", qPrintable(text));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("KORVEX_HOME", home.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setUp();
    printPlans();
    return 0;
}
