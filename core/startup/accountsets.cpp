#include "core/startup/accountsets.h"
#include "core/base/datetext.h"
#include "core/startup/dm.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QRegularExpression>
#include <QSqlDatabase>

namespace AccountSets {
namespace {
// A short connection to another account set of the same server, closed on scope exit.
class SetConnection {
public:
    explicit SetConnection(const QString &dbName) : m_name(QStringLiteral("kv-accountset"))
    {
        DbConnection::open(m_name, DM()->server(), dbName);
    }
    ~SetConnection()
    {
        DbConnection::close(m_name);
        QSqlDatabase::removeDatabase(m_name);
    }
    QString name() const { return m_name; }
private:
    QString m_name;
};

void dropQuietly(const QString &dbName)
{
    try {
        TMyADOQuery q(DbConnection::catalogueConnectionName());
        q.SQL.Add(QStringLiteral("drop database if exists %1").arg(DbConnection::quoteIdent(dbName)));
        q.ExecQuery();
    } catch (const DbError &) {
    }
}

void writeOptions(const NewSet &s, const QString &dbName)
{
    SetConnection c(dbName);
    TMyADOQuery q(c.name());
    q.SQL.Add(QStringLiteral("update Sys_Setup set CarID=:v0,PurchasePrice_TS=:v1,P_MinimumPrice_TS=:v2,Fkc=:v3"));
    q.SQL.Add(QStringLiteral(",CK_TS=:v4,SelectMH=:v5,POSws=:v6,SPID=:v7,MemberID=:v8"));
    q.setParams(QString(), s.purchasePriceTs, int(s.minimumPriceTs), int(s.fkc), int(s.ckTs), int(s.selectMH), s.posWs,
                int(s.spid), int(s.memberId));
    if (q.ExecQuery() > 0) return;
    // A template without its settings row gets one, so the options are not lost.
    TMyADOQuery ins(c.name());
    ins.SQL.Add(QStringLiteral("insert into Sys_Setup (CarID,PurchasePrice_TS,P_MinimumPrice_TS,Fkc,CK_TS,SelectMH,POSws,SPID,MemberID)"));
    ins.SQL.Add(QStringLiteral("values (:v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7,:v8)"));
    ins.setParams(QString(), s.purchasePriceTs, int(s.minimumPriceTs), int(s.fkc), int(s.ckTs), int(s.selectMH), s.posWs,
                  int(s.spid), int(s.memberId));
    ins.ExecQuery();
}

void writeCatalogueRow(const NewSet &s, const QString &name, const QString &dbName)
{
    TRmoHelper h(DbConnection::catalogueConnectionName());
    TransactionGuard guard(h);
    if (s.isDefault) {
        TMyADOQuery clear(DbConnection::catalogueConnectionName());
        clear.SQL.Add(QStringLiteral("update DBSet set DB_ZT=0"));
        clear.ExecQuery();
    }
    TMyADOQuery ins(DbConnection::catalogueConnectionName());
    ins.SQL.Add(QStringLiteral("insert into DBSet(DB_Name,rq,DB_Bz,S_Name,DB_ZT)"));
    ins.SQL.Add(QStringLiteral("values(:v0,:v1,:v2,:v3,:v4)"));
    ins.setParams(name, DateText::today(), s.remark, dbName, s.isDefault ? 1 : 0);
    ins.ExecQuery();
    guard.commit();
}
}

bool ValidDbName(const QString &dbName)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    return re.match(dbName).hasMatch();
}

bool DatabaseExists(const QString &dbName)
{
    TMyADOQuery q(DbConnection::catalogueConnectionName());
    q.SQL.Add(QStringLiteral("select count(*) from pg_database where upper(datname)=upper(:v0)"));
    q.setParam(0, dbName);
    q.OpenQuery();
    return q.Fields(0).AsInteger() > 0;
}

QString CheckNames(const QString &name, const QString &dbName)
{
    if (name.trimmed().isEmpty()) return QStringLiteral("账套名称不能为空！");
    const QString db = dbName.trimmed();
    if (db.isEmpty()) return QStringLiteral("数据库名称不能为空！");
    if (!ValidDbName(db)) return QStringLiteral("数据库名称必须以字母开头，并且不能使用汉字或其它特殊字符。");
    if (DatabaseExists(db)) return QStringLiteral("数据库已经存在，请重新输入！");
    return {};
}

void Create(const NewSet &set)
{
    const QString name = set.name.trimmed();
    const QString db = set.dbName.trimmed();
    const QString refusal = CheckNames(name, db);
    if (!refusal.isEmpty()) throw DbError(refusal);
    try {
        DM()->CreateAccountSetDatabase(db);
    } catch (...) {
        // The name was free before: whatever the failed creation left is ours.
        dropQuietly(db);
        throw;
    }
    try {
        writeOptions(set, db);
        writeCatalogueRow(set, set.name, db);
    } catch (...) {
        dropQuietly(db);
        throw;
    }
}

void Drop(const QString &dbName)
{
    TMyADOQuery drop(DbConnection::catalogueConnectionName());
    drop.SQL.Add(QStringLiteral("DROP DATABASE %1").arg(DbConnection::quoteIdent(dbName)));
    drop.ExecQuery();
    TMyADOQuery del(DbConnection::catalogueConnectionName());
    del.SQL.Add(QStringLiteral("delete from DBSet where S_Name=:v0"));
    del.setParam(0, dbName);
    del.ExecQuery();
}

void Update(const QString &dbName, const QString &name, const QString &remark, bool isDefault)
{
    TRmoHelper h(DbConnection::catalogueConnectionName());
    TransactionGuard tx(h);
    if (isDefault) {
        TMyADOQuery clear(DbConnection::catalogueConnectionName());
        clear.SQL.Add(QStringLiteral("update DBSet set DB_ZT=0 "));
        clear.ExecQuery();
    }
    TMyADOQuery up(DbConnection::catalogueConnectionName());
    up.SQL.Add(QStringLiteral("update DBSet set DB_Name=:v0, DB_Bz=:v1, DB_ZT=:v2 where S_Name=:v3"));
    up.setParams(name, remark, isDefault ? 1 : 0, dbName);
    up.ExecQuery();
    tx.commit();
}

std::optional<QString> AdminPasswordRecord(const QString &dbName)
{
    SetConnection c(dbName);
    TMyADOQuery q(c.name());
    q.SQL.Add(QStringLiteral("select U_Pass from Users where U_Name=:v0"));
    q.setParam(0, QStringLiteral("admin"));
    q.OpenQuery();
    if (q.Eof()) return std::nullopt;
    return q.Fields(0).AsString();
}
}
