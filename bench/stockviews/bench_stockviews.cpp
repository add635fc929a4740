// The stock views on the shared data set (20,000,000 movements over three years,
// 100,000 goods in 10 warehouses, a third of them first in, first out), each until its
// first screen shows, through the engine calls its form makes: the long lists their
// first page and their footers (one aggregate over the whole list, footer_ms), the
// short ones every row: 库存情况 (all; a text matching 100 goods), 库存分布情况
// (所有仓库), 进销存变动情况 (a day, a month, a year, 所有), both summaries, the detail
// (one goods item over 所有; a text matching 100 goods over a month), 商品分布 (stock
// and sales of one item) and the batches. Goal: under 2 s each. One sequential scan
// of StockChange in the same run gives the ratio. The views' current definitions are
// installed inside a transaction that is rolled back at the end, so the data set
// keeps what it had (the data set predates the goods search index, so text searches
// read the goods table). The plans of the pages follow the figures.
#include "backoffice/stock/engine/stockviews.h"
#include "bench/benchdataset.h"
#include "bench/reports/benchplans.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <map>

namespace {
// The engine reads on the program's main connection, so the bench opens that one.
const QString kConn = DbConnection::mainConnectionName();
const QString kText = QStringLiteral("G0012"); // 100 goods codes
const QString kGoods = QStringLiteral("G000003"); // first in, first out
std::map<std::string, std::string> g_plans;
double g_scanMs = 0;
QDate g_last;

QStringList warehouses()
{
    TMyADOQuery q(kConn);
    q.SQL.Add(QStringLiteral("select W_Name from WareBasic order by id"));
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

// A view's first screen: its first page (the statement `open` leaves on the query)
// and its footers (`footers`, none for the short lists that are read whole).
struct View {
    const char *name;
    std::function<void(TMyADOQuery &)> open;
    std::function<void()> footers;
};
constexpr int kPage = 500; // the overview's page

std::vector<View> &views()
{
    static std::vector<View> v;
    return v;
}

long readAll(TMyADOQuery &q)
{
    long rows = 0;
    for (; !q.Eof(); q.Next()) ++rows;
    return rows;
}

// The plan of the statement the view's engine call ran (the last one on the connection).
std::string plan(const View &v)
{
    TMyADOQuery q(kConn);
    v.open(q);
    QString sql = q.SQL.Text();
    // bound values go in as literals for the explanation
    // longest names first, so ":v1" does not eat into ":v10"
    QList<TParam> params;
    for (int i = 0; i < q.ParamCount(); ++i) params << q.Parameters(i);
    std::sort(params.begin(), params.end(), [](const TParam &a, const TParam &b) { return a.Name.size() > b.Name.size(); });
    for (const TParam &p : params) {
        QString lit = p.Value.isNull() ? QStringLiteral("null") : u'\'' + p.Value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        sql.replace(u':' + p.Name, lit);
    }
    TMyADOQuery e(kConn);
    e.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + sql);
    e.OpenQuery();
    QString out;
    for (; !e.Eof(); e.Next()) out += e.Fields(0).AsString() + u'\n';
    return out.toStdString();
}
} // namespace

static void BM_View(benchmark::State &state)
{
    const View &v = views().at(size_t(state.range(0)));
    long rows = 0;
    double footerMs = 0;
    for (auto _ : state) {
        TMyADOQuery q(kConn);
        v.open(q);
        rows = readAll(q);
        QElapsedTimer t;
        t.start();
        if (v.footers) v.footers();
        footerMs = double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["footer_ms"] = footerMs;
    state.SetLabel(v.name);
    state.counters["rows"] = double(rows);
    g_plans[v.name] = plan(v);
}

static void BM_SeqScan(benchmark::State &state)
{
    for (auto _ : state) g_scanMs = BenchPlans::seqScanStockChangeMs(kConn);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // (a run that only lists the benchmarks registers the same names on no data)
    const bool run = BenchDataSet::initialize(&argc, argv);
    if (run) BenchDataSet::open(kConn);
    g_last = run ? QDate::fromString(BenchDataSet::days(kConn).last, QStringLiteral("yyyy-MM-dd")) : QDate::currentDate();
    TRmoHelper tx(kConn);
    if (run) {
        tx.BeginTrans();
        // the views as this build defines them
        for (const QString &name : {QStringLiteral("kv_GoodsText"), QStringLiteral("p_S_Stock1"), QStringLiteral("p_S_Stock3")}) {
            QFile f(QStringLiteral(":/sql/objects/%1.sql").arg(name));
            if (f.open(QIODevice::ReadOnly)) tx.RunScript(QString::fromUtf8(f.readAll()));
        }
        // The data set's goods carry no class, and 库存情况 and the class summary list only
        // goods whose class exists: for those views every goods item is put in one class,
        // under a savepoint given back right after them, so the goods rows are held only
        // that long.
        tx.RunScript(QStringLiteral("savepoint kv_classes"));
        tx.RunScript(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('00000001', 'KVBENCH', '未分类')"));
        tx.RunScript(QStringLiteral("update PartBasic set P_Specifications = 'KVBENCH' where P_Specifications is null or P_Specifications = ''"));
        // statistics that know the class, as a shop's would (given back with the savepoint)
        tx.RunScript(QStringLiteral("analyze PartBasic"));
    }
    const QStringList wares = run ? warehouses() : QStringList();
    const QDate last = g_last;
    const QDate month(last.year(), last.month(), 1), year(last.year(), 1, 1), all(2000, 1, 1);
    auto &v = views();
    auto movements = [last](const QDate &from) {
        StockViews::MovementFilter f;
        f.from = from;
        f.to = last;
        f.today = last;
        return f;
    };
    const QList<StockViews::Warehouse> shown = run ? StockViews::Warehouses(wares) : QList<StockViews::Warehouse>();
    v.push_back({"stock_all", [](TMyADOQuery &q) { StockViews::StockList(q, false, {}, {}, {}, {}, kPage); },
                 [] { benchmark::DoNotOptimize(StockViews::StockListTotals(false, {}, {}, {}).count); }});
    v.push_back({"stock_text", [](TMyADOQuery &q) { StockViews::StockList(q, false, {}, kText, {}, {}, kPage); },
                 [] { benchmark::DoNotOptimize(StockViews::StockListTotals(false, {}, kText, {}).count); }});
    v.push_back({"class_summary", [](TMyADOQuery &q) { StockViews::ClassSummary(q, {}); }, {}});
    v.push_back({"distribution_all_wares", [shown](TMyADOQuery &q) { StockViews::Distribution(q, shown, {}, {}, kPage); },
                 [shown] { benchmark::DoNotOptimize(StockViews::DistributionTotals(shown, {}).count); }});
    const struct { const char *name; QDate from; } periods[] = {
        {"movements_day", last}, {"movements_month", month}, {"movements_year", year}, {"movements_all", all}};
    for (const auto &p : periods) {
        const StockViews::MovementFilter f = movements(p.from);
        v.push_back({p.name, [f](TMyADOQuery &q) { StockViews::MovementPage(q, f, {}, kPage); },
                     [f] { benchmark::DoNotOptimize(StockViews::MovementTotals(f).count); }});
    }
    v.push_back({"warehouse_summary", [wares](TMyADOQuery &q) { StockViews::WarehouseSummary(q, wares); }, {}});
    v.push_back({"detail_goods_all", [last, all](TMyADOQuery &q) {
                     StockViews::DetailFilter f;
                     f.from = all;
                     f.to = last;
                     f.goods = kGoods;
                     StockViews::Detail(q, f);
                 }, {}});
    v.push_back({"detail_text_month", [last, month](TMyADOQuery &q) {
                     StockViews::DetailFilter f;
                     f.from = month;
                     f.to = last;
                     f.text = kText;
                     StockViews::Detail(q, f);
                 }, {}});
    v.push_back({"goods_distribution_stock", [wares](TMyADOQuery &q) { StockViews::GoodsStock(q, kGoods, wares); }, {}});
    v.push_back({"batches", [](TMyADOQuery &q) { StockViews::Batches(q, kGoods, {}); }, {}});
    for (size_t i = 0; i < v.size(); ++i) {
        benchmark::RegisterBenchmark(v[i].name, BM_View)->Arg(long(i))->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
        if (i == 2) // the class views are done: the goods rows go back as they were
            benchmark::RegisterBenchmark("classes_given_back", [&tx](benchmark::State &state) {
                for (auto _ : state) tx.RunScript(QStringLiteral("rollback to savepoint kv_classes"));
            })->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("goods_distribution_sales", [last](benchmark::State &state) {
        for (auto _ : state) StockViews::Sales(kGoods, {}, last);
    })->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("seqscan_stockchange", BM_SeqScan)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!run) return 0;
    std::printf("\nOne sequential scan of StockChange: %.0f ms (the views' times above divided by it give the ratio)\n", g_scanMs);
    // The footers run inside functions; the plans of their reads over everything: the
    // current stock, the goods without stock, and the kept totals of all days.
    const struct { const char *name; const char *sql; } inner[] = {
        {"footer: current stock of every goods item (kv_S_Stock3Totals, kv_S_Stock1Totals), the rows as they lie",
         "select count(*) filter (where s.Part_SL <> trunc(s.Part_SL)), sum(s.Part_SL),"
         " sum(kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)), sum(coalesce(p.P_RetailPrice, 0) * s.Part_SL)"
         " from Stock s join PartBasic p on p.P_ID = s.P_ID"},
        {"footer: the goods without a stock row (kv_S_Stock3Totals, kv_S_Stock1Totals)",
         "select count(*), array_agg(p.P_ID) from PartBasic p where not exists (select 1 from Stock s where s.P_ID = p.P_ID)"},
        {"footer: kept totals of every day (kv_StockPeriodKinds, 所有)",
         "select * from kv_StockPeriodKinds('2000-01-01', true, to_char(current_date, 'YYYY-MM-DD'), null)"},
    };
    // as the functions read it: one pass of the Stock table, in parallel
    tx.RunScript(QStringLiteral("set local enable_indexscan = off"));
    tx.RunScript(QStringLiteral("set local max_parallel_workers_per_gather = 4"));
    for (const auto &i : inner) {
        TMyADOQuery e(kConn);
        e.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + QString::fromUtf8(i.sql));
        e.OpenQuery();
        QString out;
        for (; !e.Eof(); e.Next()) out += e.Fields(0).AsString() + u'\n';
        g_plans[i.name] = out.toStdString();
    }
    for (const auto &[name, p] : g_plans) std::printf("\nPlan of %s:\n%s", name.c_str(), p.c_str());
    tx.RollbackTrans();
    DbConnection::close(kConn);
    return 0;
}
