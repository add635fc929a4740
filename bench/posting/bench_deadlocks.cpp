// Deadlock trial of the postings: 8 clients post documents of 3 to 6 lines drawn from
// 20 goods in random line order, every kind of document that moves stock (receipt,
// purchase return, sale, sales return, exchange, counter sale, one-call counter sale,
// repair order on one day's serials),
// negative stock allowed, onto goods new to the warehouse:
//   A  one warehouse new to all 20 goods, for `seconds` (default 30);
//   B  a storm of 30 new warehouses, 480 documents, each into one of them at random.
// Prints, per scenario and kind, the documents posted, the deadlocks (SQLSTATE 40P01)
// and other failures. Repeatable: a fixed random seed per client.
//   bench_deadlocks [seconds]   (other arguments, such as make bench's output flags, are ignored)
// With KORVEX_TRIAL_OBJECTS naming a folder, its *.sql scripts run (in name order)
// after the upgrade, so the same trial can be run against other definitions of the
// posting functions (an older version of them, for a before-and-after figure).
#include "backoffice/service/engine/repairorder.h"
#include "bench/benchsupport.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/posting/documentposting.h"
#include "tests/support/postingfixture.h"
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>

using namespace PostingFixture;
using namespace Posting;

namespace {
constexpr int kClients = 8;
constexpr int kGoods = 20;
constexpr int kKinds = 8;
const char *kKindNames[kKinds] = {"receipt", "purchase return", "sale", "sales return", "exchange", "counter sale",
                                  "one-call counter sale", "repair order"};

struct Tally {
    std::atomic<long> posted[kKinds]{};
    std::atomic<long> deadlocks[kKinds]{};
    std::atomic<long> other[kKinds]{};
    QString firstOther;
};

QString goodsId(int g) { return QStringLiteral("G%1").arg(g, 2, 10, QLatin1Char('0')); }

void prepare(const QString &db)
{
    auto &c = BenchCluster::instance();
    c.createDatabase(db, true);
    DbConnection::open(db, c.settings(), db);
    SchemaUpgrade::Upgrade(db);
    ensureSchema(db);
    addSettlement(QStringLiteral("现金"), Currency(1000), db);
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"), db);
    addCustomer(QStringLiteral("C1"), QStringLiteral("客户"), db);
    for (int g = 0; g < kGoods; ++g) addGoods({goodsId(g), goodsId(g), Average}, db);
    const QString objects = qEnvironmentVariable("KORVEX_TRIAL_OBJECTS");
    if (!objects.isEmpty())
        for (const QString &f : QDir(objects).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile file(objects + u'/' + f);
            if (!file.open(QIODevice::ReadOnly)) continue;
            TRmoHelper(db).RunScript(QString::fromUtf8(file.readAll()));
            std::printf("loaded %s\n", qPrintable(f));
        }
}

// One document of `kind` by client `t` into warehouse `w`.
void postOne(Session &session, RepairOrder::Session &repair, const QString &conn, TMyADOQuery &lines,
             TMyADOQuery &repairLines, TMyADOQuery &oneCall, int t, int kind, const QString &w, std::mt19937 &rng,
             int serial)
{
    std::vector<int> goods(kGoods);
    for (int g = 0; g < kGoods; ++g) goods[g] = g;
    std::shuffle(goods.begin(), goods.end(), rng);
    const int n = 3 + int(rng() % 4);
    Document d;
    d.warehouse = w;
    d.allowNegative = true;
    d.operatorName = QStringLiteral("操作员%1").arg(t);
    d.operatorCode = QStringLiteral("%1").arg(t + 10);
    const bool supplier = kind <= 1;
    d.partnerId = supplier ? QStringLiteral("S1") : QStringLiteral("C1");
    d.partnerName = supplier ? QStringLiteral("供应商") : QStringLiteral("客户");
    for (int i = 0; i < n; ++i) {
        const bool back = kind == 4 && i < n / 2;
        d.lines << Line{goodsId(goods[i]), Currency(back ? -1 : 1), Currency(5)};
    }
    if (kind == 4) d.returnWarehouse = w;
    switch (kind) {
    case 0: session.postPurchase(d); return;
    case 1: session.postPurchaseReturn(d); return;
    case 2: session.postSale(d); return;
    case 3: session.postSalesReturn(d); return;
    case 4: session.postExchange(d); return;
    case 5: session.postCounterSale(d); return;
    default: break;
    }
    QStringList ids;
    for (int i = 0; i < n; ++i) ids << u'"' + goodsId(goods[i]) + u'"';
    if (kind == 7) {
        // the repair order as the dialog makes it: the number drawn, the work lines
        // committed, then the posting, which claims the number again; on credit
        RepairOrder::Order o;
        o.number = repair.nextOrderNumber(QDate::currentDate(), QTime(0, 0, t));
        o.warehouse = w;
        o.customerId = QStringLiteral("C1");
        o.customerName = QStringLiteral("客户");
        o.settlement = QStringLiteral("现金");
        o.handler = QStringLiteral("张三");
        o.allowNegative = true;
        repairLines.setParams(o.number, u'{' + ids.join(u',') + u'}');
        repairLines.ExecQuery();
        try {
            repair.post(o);
        } catch (...) {
            DMx::ExeSQL(QStringLiteral("delete from T_Table where id = :v0"), {o.number}, conn);
            throw;
        }
        return;
    }
    // the one-call counter posting: work lines and the call in one transaction
    const QString no = QStringLiteral("LS%1%2-%3").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
                           .arg(t + 70).arg(serial, 4, 10, QLatin1Char('0'));
    TRmoHelper h(conn);
    h.BeginTrans();
    try {
        lines.setParams(no, u'{' + ids.join(u',') + u'}');
        lines.ExecQuery();
        oneCall.setParams(w, no, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          QStringLiteral("收银%1").arg(t));
        oneCall.OpenQuery();
        const QString state = oneCall.Fields(1).AsString();
        h.CommitTrans();
        if (oneCall.Fields(0).AsInteger() != 0) throw DbError(oneCall.Fields(2).AsString(), state);
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
}

// Runs the clients until `seconds` pass or `documents` documents were tried; each
// document goes into one of `warehouses` at random.
void trial(const QString &db, const QStringList &warehouses, double seconds, long documents, Tally &tally)
{
    auto &c = BenchCluster::instance();
    std::atomic<bool> stop{false};
    std::atomic<long> tried{0};
    QList<QThread *> ts;
    for (int t = 0; t < kClients; ++t) {
        ts << QThread::create([&, t] {
            const QString conn = QStringLiteral("%1_d%2").arg(db).arg(t);
            DbConnection::open(conn, c.settings(), db);
            {
                Session session(conn);
                RepairOrder::Session repair(conn);
                TMyADOQuery lines(conn), repairLines(conn), oneCall(conn);
                repairLines.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, wx_zt, U_Name)"
                                                   " select :v0, p, 1, 5, 0, 'admin' from unnest(cast(:v1 as varchar[])) p"));
                lines.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit)"
                                             " select :v0, p, 1, 5, 1, '个' from unnest(cast(:v1 as varchar[])) p"));
                oneCall.SQL.Add(QStringLiteral("select Result, State, Reason from p_SaveDJ(:v0, '', :v1, :v2, :v3, '', '', '',"
                                               " 25, 25, 0, 25, '', 0, 25, 0, 0, 0, 0, 0, 0, 0, '')"));
                std::mt19937 rng(1000u + unsigned(t) * 7919u + unsigned(warehouses.size()));
                static std::atomic<int> serials[kClients]; // numbers of the one-call posting, unique over the run
                while (!stop.load()) {
                    if (documents > 0 && tried.fetch_add(1) >= documents) break;
                    const int kind = int(rng() % kKinds);
                    const QString w = warehouses.at(int(rng() % unsigned(warehouses.size())));
                    try {
                        postOne(session, repair, conn, lines, repairLines, oneCall, t, kind, w, rng, ++serials[t]);
                        ++tally.posted[kind];
                    } catch (const DbError &e) {
                        if (e.sqlState() == QLatin1String("40P01")) ++tally.deadlocks[kind];
                        else {
                            if (tally.other[kind]++ == 0) tally.firstOther = e.message().left(200);
                        }
                    } catch (const std::exception &e) {
                        if (tally.other[kind]++ == 0) tally.firstOther = QString::fromUtf8(e.what()).left(200);
                    }
                }
            }
            DbConnection::close(conn);
            QSqlDatabase::removeDatabase(conn);
        });
        ts.last()->start();
    }
    QElapsedTimer timer;
    timer.start();
    while (!stop.load()) {
        QThread::msleep(50);
        if (seconds > 0 && timer.elapsed() >= qint64(seconds * 1000)) stop = true;
        if (documents > 0 && tried.load() >= documents + kClients) stop = true;
        bool running = false;
        for (QThread *th : ts) running = running || th->isRunning();
        if (!running) stop = true;
    }
    for (QThread *th : ts) { th->wait(); delete th; }
}

// the run's figures for the summary of the run: per scenario, posted, deadlocks, other failures
std::map<std::string, double> g_figures;

void print(const char *scenario, const char *key, const Tally &t)
{
    long posted = 0, deadlocks = 0, other = 0;
    std::printf("%s\n", scenario);
    for (int k = 0; k < kKinds; ++k) {
        std::printf("  %-22s posted %6ld  deadlocks %4ld  other failures %4ld\n", kKindNames[k], t.posted[k].load(),
                    t.deadlocks[k].load(), t.other[k].load());
        posted += t.posted[k], deadlocks += t.deadlocks[k], other += t.other[k];
    }
    std::printf("  %-22s posted %6ld  deadlocks %4ld  other failures %4ld\n", "all", posted, deadlocks, other);
    if (other > 0) std::printf("  first other failure: %s\n", t.firstOther.toUtf8().constData());
    g_figures[std::string(key) + "_posted"] = double(posted);
    g_figures[std::string(key) + "_deadlocks"] = double(deadlocks);
    g_figures[std::string(key) + "_other_failures"] = double(other);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // the first argument that is a number; make bench passes every benchmark program its
    // output flags (--benchmark_out=...), which are not a time and would leave the first
    // trial without an end
    double seconds = 30.0;
    for (int i = 1; i < argc; ++i) {
        bool ok = false;
        const double v = QString::fromLocal8Bit(argv[i]).toDouble(&ok);
        if (ok && v > 0) {
            seconds = v;
            break;
        }
    }
    const QString db = QStringLiteral("bench_deadlocks");
    prepare(db);
    Tally a;
    trial(db, {QStringLiteral("新仓库")}, seconds, 0, a);
    print("A: 20 goods new to one warehouse, random line order", "A", a);
    QStringList storm;
    for (int i = 0; i < 30; ++i) storm << QStringLiteral("风暴仓库%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    Tally b;
    trial(db, storm, 0, 480, b);
    print("B: a storm of 30 new warehouses, 480 documents", "B", b);
    DbConnection::close(db);
    printSummary("bench_deadlocks (documents posted and failed by 8 clients)", g_figures);
    return 0;
}
