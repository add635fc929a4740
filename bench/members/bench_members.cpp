// Member operations on an account set of realistic size, compared in the same run
// with pgbench's single-client tpcb-like rate on the same private cluster:
//  - a stored-value top-up and an imported member row (goal: at least half pgbench's
//    single-client rate; the import in rounds alternating with pgbench's);
//  - the member list's first page (empty search, a phone fragment; goal < 50 ms);
//  - the business test of the delete and the editor (goal < 5 ms);
//  - one member's points journal over all dates (goal < 20 ms);
//  - a counter sale to a member with and without the member indexes (their cost on
//    counter posting).
//
// The data: 200,000 members, each with a top-up and a points row, and counter
// receipts with their movement rows (KORVEX_BENCH_RECEIPTS, default 1,000,000). The
// members are added to whatever the database holds already, so the same code runs on
// the shared benchmark data set: set KORVEX_BENCH_MEMBERS_DB to a database of the
// cluster that holds it, and only the members it lacks are added.
#include "backoffice/members/engine/memberimport.h"
#include "backoffice/members/engine/memberstore.h"
#include "bench/benchsupport.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/posting/documentposting.h"
#include "tests/support/postingfixture.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <xlsxwriter.h>

namespace {
constexpr int kMembers = 200000;
std::map<std::string, double> g_results;

void exec(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}

int scalarInt(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}

QString memberId(int n) { return QStringLiteral("%1").arg(n, 8, 10, QChar(u'0')); }

// Adds the members (and their journals and receipts) the database lacks.
void buildMembers(int receipts)
{
    const int have = scalarInt(QStringLiteral("select count(*) from Member"));
    if (have >= kMembers) return;
    exec(QStringLiteral("insert into Member_Type(M_T_Name,Dzl,M_T_Jf) select '金卡',0.9,10 where not exists"
                        " (select 1 from Member_Type where M_T_Name='金卡')"));
    exec(QStringLiteral("alter table Member disable trigger user"));
    exec(QStringLiteral("insert into Member(M_ID,M_Name,M_NameShort,M_Type,M_Integral,M_Money,M_Consume,M_Pass,Add_RQ,M_State,"
                        "End_Data,M_Sex,BirState,M_Birthday,M_Tel,M_Credentials,M_Address,M_Bz,U_Name,zdsj)"
                        " select lpad(g::text,8,'0'),'会员'||g,'HY'||g,'金卡',0,0,0,'','2020-01-01',0,'','男',0,'',"
                        "'138'||lpad((g*7919 % 100000000)::text,8,'0'),'','','','admin',0"
                        " from generate_series(%1,%2) g")
             .arg(have + 1)
             .arg(kMembers));
    exec(QStringLiteral("alter table Member enable trigger user"));
    // one top-up and one points row each, and the counter receipts spread over them
    exec(QStringLiteral("alter table M_Money disable trigger user"));
    exec(QStringLiteral("insert into M_Money(M_ID,M_DataTime,M_M_Money,M_Yh_Money,U_Name,M_M_bz,Settlement,dqje)"
                        " select lpad(g::text,8,'0'),'2024-01-01 10:00:00',100,0,'admin','','现金',0 from generate_series(%1,%2) g")
             .arg(have + 1)
             .arg(kMembers));
    exec(QStringLiteral("alter table M_Money enable trigger user"));
    exec(QStringLiteral("insert into M_Integral(M_id,Date_Time,Integral,U_Name,Integral_bz)"
                        " select lpad(g::text,8,'0'),'2024-01-01 10:00',10,'admin','' from generate_series(%1,%2) g")
             .arg(have + 1)
             .arg(kMembers));
    exec(QStringLiteral("alter table PJ_CK disable trigger user"));
    exec(QStringLiteral("insert into PJ_CK(id,Date_Time,C_id,C_Name,W_Name,YS_je,SS_je,YH_je,Dj_zt,Settlement,SS,U_Name,XS_CB,"
                        "FK_Czk,jf,XF_JF,FK_JF)"
                        " select 'LS'||to_char(date '2015-01-01' + (g / 500),'YYYYMMDD')||'10-'||lpad((g % 500 + 1)::text,4,'0'),"
                        " to_char(date '2015-01-01' + (g / 500),'YYYY-MM-DD')||' 10:00:00',lpad((g % %1 + 1)::text,8,'0'),'','主仓库',"
                        " 25,25,0,1,'现金',25,'admin',10,5,2,1,0 from generate_series(0,%2) g")
             .arg(kMembers)
             .arg(receipts - 1));
    exec(QStringLiteral("alter table PJ_CK enable trigger user"));
    exec(QStringLiteral("alter table StockChange disable trigger user"));
    exec(QStringLiteral("insert into StockChange(id,Zt,Ztsm,P_ID,Dj,Sl,Cb,Date_Time,U_Name,W_Name,DW_ID,DW_Name,Unit_SL,T_SL)"
                        " select id,4,'POS销售','G1',25,1,10,Date_Time,'admin','主仓库',C_id,'',1,1 from PJ_CK where id like 'LS%'"));
    exec(QStringLiteral("alter table StockChange enable trigger user"));
    exec(QStringLiteral("update Member m set M_Money=100-coalesce(s.czk,0),M_Integral=10+coalesce(s.j,0) from"
                        " (select C_id,sum(FK_Czk) czk,sum(jf-XF_JF) j from PJ_CK group by C_id) s where s.C_id=m.M_ID"));
    exec(QStringLiteral("select p_Settlement_Balance_Rebuild()"));
    exec(QStringLiteral("vacuum analyze"));
}

void prepare()
{
    static bool done = false;
    if (done) return;
    done = true;
    auto &c = BenchCluster::instance();
    QString db = qEnvironmentVariable("KORVEX_BENCH_MEMBERS_DB");
    const QString conn = DbConnection::mainConnectionName();
    if (db.isEmpty()) {
        db = QStringLiteral("bench_members");
        c.createDatabase(db, true);
        DbConnection::open(conn, c.settings(), db);
        SchemaUpgrade::Upgrade(conn);
        PostingFixture::ensureSchema(conn);
        PostingFixture::addGoods({QStringLiteral("G1"), QStringLiteral("毛巾")});
    } else {
        DbConnection::open(conn, c.settings(), db);
    }
    Globals::CurrentUserName = QStringLiteral("admin");
    bool ok = false;
    int receipts = qEnvironmentVariableIntValue("KORVEX_BENCH_RECEIPTS", &ok);
    if (!ok) receipts = 1000000;
    QElapsedTimer t;
    t.start();
    buildMembers(receipts);
    std::printf("members fixture ready in %.1f s: %d members, %d receipts, %d movements\n", double(t.elapsed()) / 1000.0,
                scalarInt(QStringLiteral("select count(*) from Member")), scalarInt(QStringLiteral("select count(*) from PJ_CK")),
                scalarInt(QStringLiteral("select count(*) from StockChange")));
}

QString randomMember() { return memberId(int(QRandomGenerator::global()->bounded(kMembers)) + 1); }
} // namespace

static void BM_Pgbench1(benchmark::State &state)
{
    double tps = 0;
    for (auto _ : state) tps = BenchCluster::instance().pgbenchTps(1, 5);
    state.counters["tps"] = tps;
    g_results["pgbench_1"] = tps;
}
BENCHMARK(BM_Pgbench1)->Iterations(1)->Unit(benchmark::kSecond);

static void BM_TopUp(benchmark::State &state)
{
    prepare();
    Members::Store store;
    for (auto _ : state) store.TopUp(randomMember(), 100, 10, QStringLiteral("现金"), QStringLiteral("交费"));
    state.counters["per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TopUp)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);

// Rows of workbooks through the import, each row in its transaction, with an opening
// stored value and points: rounds of a 300-row workbook, each after a round of pgbench
// on the same cluster (so a busy spell of the machine, or of the disk's flush, falls on
// both), the median rate and the median ratio to the pgbench round before it.
static void BM_ImportRow(benchmark::State &state)
{
    prepare();
    static int batch = 0;
    const int rows = 300;
    QTemporaryDir dir;
    // one workbook of `rows` new members, read as the import form reads it
    const auto workbook = [&] {
        const QString path = dir.filePath(QStringLiteral("m%1.xlsx").arg(batch));
        lxw_workbook *wb = workbook_new(path.toUtf8().constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, "导入");
        const char *heads[] = {"会员编号", "会员姓名", "卡内金额", "会员积分", "联系电话"};
        for (int c = 0; c < 5; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], nullptr);
        for (int r = 1; r <= rows; ++r) {
            worksheet_write_string(ws, lxw_row_t(r), 0, QStringLiteral("I%1-%2").arg(batch).arg(r).toUtf8().constData(), nullptr);
            worksheet_write_string(ws, lxw_row_t(r), 1, QStringLiteral("导入会员%1").arg(r).toUtf8().constData(), nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 2, 50, nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 3, 5, nullptr);
            worksheet_write_string(ws, lxw_row_t(r), 4, "13900000000", nullptr);
        }
        workbook_close(wb);
        ++batch;
        return SheetReader::read(path, SheetImport::MaxColumns);
    };
    QList<int> map(MemberImport::FieldCount, -1);
    map[MemberImport::Id] = 0;
    map[MemberImport::Name] = 1;
    map[MemberImport::Money] = 2;
    map[MemberImport::Points] = 3;
    map[MemberImport::Tel] = 4;
    PairedRates paired;
    bool failed = false;
    for (auto _ : state) {
        paired = pgbenchAlternating(8, 2, [&] {
            const SheetData sheet = workbook();
            QElapsedTimer t;
            t.start();
            const SheetImport::Outcome o = MemberImport::Run(sheet, map, [](const QString &) {});
            const double rate = double(o.ok) / (double(t.nsecsElapsed()) / 1e9);
            if (o.ok != rows) failed = true;
            return std::vector<double>{rate};
        });
    }
    if (failed) state.SkipWithError("rows failed");
    state.counters["rows_per_s"] = paired.rates.at(0);
    state.counters["pgbench_tps"] = paired.pgbenchTps;
    state.counters["ratio_to_pgbench"] = paired.ratios.at(0);
    g_results["import_row_per_s"] = paired.rates.at(0);
    g_results["import_row_ratio_paired"] = paired.ratios.at(0);
}
BENCHMARK(BM_ImportRow)->Iterations(1)->Unit(benchmark::kSecond);

// The first page of the list: 0 no search, 1 a phone fragment, 2 a name.
static void BM_ListFirstPage(benchmark::State &state)
{
    prepare();
    Members::ListFilter f;
    if (state.range(0) == 1) f.text = QStringLiteral("5550");
    if (state.range(0) == 2) f.text = QStringLiteral("会员12345");
    Members::Store store;
    int rows = 0;
    for (auto _ : state) {
        TMyADOQuery q;
        store.OpenListPage(q, f, QVariant(), 200);
        rows = q.RecordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ListFirstPage)->Arg(0)->Arg(1)->Arg(2)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);

static void BM_BusinessTest(benchmark::State &state)
{
    prepare();
    Members::Store store;
    for (auto _ : state) benchmark::DoNotOptimize(store.HasBusiness(randomMember()));
}
BENCHMARK(BM_BusinessTest)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);

static void BM_PointsJournalOfOneMember(benchmark::State &state)
{
    prepare();
    Members::Store store;
    int rows = 0;
    for (auto _ : state) {
        TMyADOQuery q;
        store.OpenPointsJournal(q, QDate(2000, 1, 1), QDate::currentDate(), randomMember());
        rows = q.RecordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_PointsJournalOfOneMember)->MinTime(1.0)->UseRealTime()->Unit(benchmark::kMillisecond);

// A counter sale to a member paid from the card: 1 with the member indexes, 0 without.
static void BM_CounterSaleToMember(benchmark::State &state)
{
    prepare();
    const bool indexed = state.range(0) == 1;
    const QStringList indexes{QStringLiteral("member_id_key"), QStringLiteral("ix_mb_member_id"), QStringLiteral("ix_mb_member_search")};
    if (!indexed)
        for (const QString &i : indexes) exec(QStringLiteral("drop index if exists %1").arg(i));
    {
        Posting::Session session;
        for (auto _ : state) {
            Posting::Document d;
            d.partnerId = randomMember();
            d.allowNegative = true;
            d.lines = {{QStringLiteral("G1"), 1, 5}};
            d.due = 5;
            d.paid = 5;
            d.cardPaid = 2;
            d.pointsEarned = 1;
            session.postCounterSale(d);
        }
    }
    state.counters["per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (!indexed) {
        // back as the upgrade makes them
        exec(QStringLiteral("create unique index if not exists member_id_key on Member (upper(trim(M_ID)))"));
        exec(QStringLiteral("create index if not exists ix_mb_member_id on Member (M_ID)"));
        exec(QStringLiteral("create index if not exists ix_mb_member_search on Member using gin (kv_Bigrams(coalesce(M_ID,'')||chr(1)||"
                            "coalesce(M_Name,'')||chr(1)||coalesce(M_NameShort,'')||chr(1)||coalesce(M_Tel,'')))"));
    }
}
BENCHMARK(BM_CounterSaleToMember)->Arg(0)->Arg(1)->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary("Summary (per second):", g_results);
    return 0;
}
