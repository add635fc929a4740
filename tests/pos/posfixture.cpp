#include "tests/pos/posfixture.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "core/platform/protectedvalue.h"
#include "pos/engine/localfile.h"
#include "tests/support/postingfixture.h"
#include <QSqlError>
#include <QSqlQuery>

namespace PosTest {
namespace {
const QString kLocal = QStringLiteral("test-local");
}

void CounterTest::SetUp()
{
    BooksTest::SetUp();
    Globals::CurrentUserName.clear(); // nobody is logged in at a new counter
    pos = std::make_unique<Pos::TDM>();
    using PostingFixture::Goods;
    PostingFixture::addGoods({QStringLiteral("A1"), QStringLiteral("平均商品"), PostingFixture::Average});
    PostingFixture::addGoods({QStringLiteral("F1"), QStringLiteral("先进商品"), PostingFixture::Fifo});
    PostingFixture::addGoods({QStringLiteral("B1"), QStringLiteral("整箱商品"), PostingFixture::Fifo, QStringLiteral("瓶"),
                              QStringLiteral("箱"), 12});
    exec(QStringLiteral("insert into Member_Type (M_T_Name, Dzl, M_T_Jf) values ('普通', 1, 1)"));
    exec(QStringLiteral("insert into Member (M_ID, M_Name, M_Type, M_Integral, M_Money, M_Consume, M_State, zdsj)"
                        " values ('M1', '会员一', '普通', 100, 500, 0, 0, 0)"));
    exec(QStringLiteral("insert into Users (id, U_Name, U_Pass, U_Ht, U_Qt, U_POS, mryg, yhje, Chain_ID, Chain_Name)"
                        " values ('03', '收银三', '', 0, 1, '111000111', '张三', 50, '02', '二店')"));
    exec(QStringLiteral("update Users set U_Qt = 1, Chain_ID = '01', Chain_Name = '总店' where U_Name = 'admin'"));
}

void CounterTest::TearDown()
{
    {
        QSqlDatabase db = QSqlDatabase::database(kLocal, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kLocal);
    for (const QString &c : {QStringLiteral("ADOC_Client"), QStringLiteral("ADOC_Server")}) DbConnection::close(c);
    pos.reset();
    // a counter that went offline leaves the main connection on the file
    if (QSqlDatabase::database(DbConnection::mainConnectionName(), false).driverName() == QLatin1String("QSQLITE")) {
        QSqlDatabase::database(DbConnection::mainConnectionName(), false).close();
        QSqlDatabase::removeDatabase(DbConnection::mainConnectionName());
    }
    BooksTest::TearDown();
}

void CounterTest::nameServerInSettings()
{
    const ServerSettings s = TestSupport::cluster();
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Host"), s.host);
    ini.WriteInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), s.port);
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Pass"), ProtectedValue::protect(s.password));
    ini.WriteString(QStringLiteral("POS"), QStringLiteral("DateZT_Name"), dbName);
}

void CounterTest::exec(const QString &sql, const QVariantList &values)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    for (int i = 0; i < values.size(); ++i) q.setParam(i, values[i]);
    q.ExecQuery();
}

QString CounterTest::stockUp(const QList<Posting::Line> &lines)
{
    Posting::Document d = supplierDocument();
    d.lines = lines;
    return Posting::postPurchase(d);
}

Currency CounterTest::scalar(const QString &sql) { return PostingFixture::scalar(sql); }

QSqlDatabase CounterTest::local() { return Pos::LocalFile::open(kLocal); }

QVariant CounterTest::localValue(const QString &sql, const QVariantList &values)
{
    QSqlDatabase db = QSqlDatabase::database(kLocal, false);
    if (!db.isOpen()) db = local();
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant &v : values) q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    return q.next() ? q.value(0) : QVariant();
}

void CounterTest::localExec(const QString &sql, const QVariantList &values) { localValue(sql, values); }

bool CounterTest::markTaken(const QString &name)
{
    bool taken = false;
    {
        QSqlDatabase other = DbConnection::open(QStringLiteral("other"), TestSupport::cluster(), catalogueName);
        TMyADOQuery q(other);
        q.SQL.Add(QStringLiteral("select pg_try_advisory_lock(1263944515, hashtext(:v0))"));
        q.setParam(0, QStringLiteral("kvcs") + name);
        q.OpenQuery();
        taken = !q.Fields(0).AsBoolean();
    }
    DbConnection::close(QStringLiteral("other")); // frees what it took
    return taken;
}

QString CounterTest::saveOffline(OfflineReceipt &r)
{
    using Pos::LocalFile::toLocal;
    r.key = Pos::LocalFile::newKey();
    const QString dt = QStringLiteral("2024-05-17 10:00:00");
    localExec(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt,"
                             " Settlement, SS, sm, YH, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, U_Name, XS_CB, Chain_ID, jf, FK_JF, XF_JF,"
                             " POSXS_ZT, POS_Key) values (?, ?, ?, ?, '主仓库', ?, ?, 0, '', 'POS销售', 1, '现金', ?, 'POS销售:[]', 0,"
                             " ?, ?, 0, 0, '收银三', 0, '02', ?, ?, ?, 0, ?)"),
              {r.number, dt, r.member, r.member.isEmpty() ? QString() : QStringLiteral("会员一"), toLocal(r.ys), toLocal(r.ss),
               toLocal(r.ss), toLocal(r.fkXj), toLocal(r.fkCzk), toLocal(Currency(r.points)), toLocal(r.fkJf),
               toLocal(Currency(r.pointsUsed)), r.key});
    for (const SoldLine &l : r.lines)
        localExec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, dzl, T_P_Unit,"
                                 " T_P_Tm, bz, t_sl, Unit_SL) values (?, 4, 'POS销售', ?, ?, ?, 0, ?, '收银三', '主仓库', ?, ?, '', ?, 0, ?)"),
                  {r.number, l.goods, toLocal(l.dj), toLocal(l.sl), dt, toLocal(l.dzl), l.unit, l.bz, toLocal(l.sl)});
    return r.key;
}
}
