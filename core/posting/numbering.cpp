#include "core/posting/numbering.h"
#include "core/base/engineerror.h"
#include "core/db/keptstatements.h"
#include "core/db/myadoquery.h"
#include "core/posting/statementcache.h"
#include <optional>

namespace Numbering {

// The numbering statement of that text: the one kept prepared in `cache` when the
// caller keeps statements, else a one-off query made in `own`.
static TMyADOQuery &numberingQuery(Posting::StatementCache *cache, std::optional<TMyADOQuery> &own,
                                   const QString &connectionName, const QString &sql)
{
    if (cache) return cache->stmt(sql);
    own.emplace(connectionName);
    own->SQL.Add(sql);
    return *own;
}

QString GetId(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString TimeStampKey(const QString &prefix, const QDateTime &now)
{
    return prefix + GetId(now);
}

static const char *keyLookup(KeyTable t)
{
    // fixed statements per table; the key itself is always a bound value
    switch (t) {
    case KeyTable::PurchaseHead: return "select count(*) from PJ_RK where id=:v0";
    case KeyTable::SalesHead: return "select count(*) from PJ_CK where id=:v0";
    case KeyTable::Warehouse: return "select count(*) from WareBasic where id=:v0";
    case KeyTable::MoneyTransfer: return "select count(*) from Xj_Yh_jl where t_id=:v0";
    case KeyTable::StockCount: return "select count(*) from StockPD where pd_id=:v0";
    }
    return "";
}

QString NextFreeTimeStampKey(KeyTable table, const QString &prefix, const QDateTime &now, const QString &connectionName)
{
    TMyADOQuery q(connectionName);
    q.SQL.Add(QString::fromLatin1(keyLookup(table)));
    QDateTime t = now;
    for (int i = 0; i < 86400; ++i, t = t.addSecs(1)) {
        const QString key = TimeStampKey(prefix, t);
        q.setParam(0, key);
        q.OpenQuery();
        if (q.Fields(0).AsInteger() == 0) return key;
    }
    throw DbError(QStringLiteral("无法生成新的单据号，请稍后再试。"));
}

QString ClaimTimeStampKey(const QString &prefix, const QDateTime &now, const QString &connectionName)
{
    // The mark is local to the transaction: outside one it is gone by the time the
    // claim runs, and the claim refuses instead of handing out an unprotected key.
    TMyADOQuery mark(connectionName);
    mark.SQL.Add(QStringLiteral("select set_config('korvex.claim_tx', '1', true)"));
    mark.OpenQuery();
    TMyADOQuery q(connectionName);
    q.SQL.Add(QStringLiteral("select p_ClaimTimeKey(:v0, :v1)"));
    q.setParams(prefix, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    q.OpenQuery();
    const QString key = q.Fields(0).AsString();
    if (key.isEmpty()) throw DbError(QStringLiteral("无法生成新的单据号，请稍后再试。"));
    return key;
}

QString SequenceNumber(const QString &prefix, const QDate &date, const QString &operatorCode, int serial)
{
    return prefix + date.toString(QStringLiteral("yyyyMMdd")) + operatorCode + u'-'
        + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

int HighestSerial(int kind, const QDate &date, const QString &operatorName, const QString &connectionName,
                  Posting::StatementCache *cache)
{
    std::optional<TMyADOQuery> own;
    TMyADOQuery &q = numberingQuery(cache, own, connectionName, QStringLiteral("select T_Str1, T_Str2 from p_Getid(:v0, :v1, :v2)"));
    q.setParams(date.toString(QStringLiteral("yyyy-MM-dd")), kind, operatorName);
    q.OpenQuery();
    const QString a = q.Fields(0).AsString(), b = q.Fields(1).AsString();
    const QString top = a > b ? a : b;
    return top.isEmpty() ? 0 : top.toInt();
}

static QString checkedNumber(const QString &prefix, const QDate &date, const QString &code, int serial)
{
    if (serial > 9999) throw DbError(QStringLiteral("该操作员当天的单据号已用完（9999），不能再保存单据。"));
    return SequenceNumber(prefix, date, code, serial);
}

QString NextSequenceNumber(const QString &prefix, int kind, const QDate &date, const QString &operatorName,
                           const QString &operatorCode, const QString &connectionName, Posting::StatementCache *cache)
{
    return checkedNumber(prefix, date, operatorCode, HighestSerial(kind, date, operatorName, connectionName, cache) + 1);
}

QString NextSalesHeadNumber(const QString &prefix, const QDate &date, const QString &operatorName,
                            const QString &operatorCode, const QString &connectionName, Posting::StatementCache *cache)
{
    std::optional<TMyADOQuery> own;
    TMyADOQuery &q = numberingQuery(cache, own, connectionName,
                                    QStringLiteral("select max(right(id,4)) from PJ_CK where left(Date_Time,10)=:v0"
                                                   " and Dj_zt=1 and U_Name=:v1 and left(id,2)=:v2"));
    q.setParams(date.toString(QStringLiteral("yyyy-MM-dd")), operatorName, prefix);
    q.OpenQuery();
    const int serial = q.Fields(0).AsString().toInt() + 1;
    if (serial > 9999) throw Refusal(EngineError::Code::NumbersUsedUp);
    return SequenceNumber(prefix, date, operatorCode, serial);
}

QString NextCounterSheetNo(const QDate &date, const QString &operatorName, const QString &operatorCode, bool online,
                           const QString &connectionName)
{
    // kept prepared on the connection: the counter draws a number after every sale, and
    // prepared anew each time the look-up was planned again at every sale, which took
    // longer than running it, and cost a prepare and a release besides
    const QString sql = online ? QStringLiteral("select max(right(id,4)) from PJ_CK where left(Date_Time,10)=:v0 and Dj_zt=1"
                                                " and U_Name=:v1 and left(id,2)='LS' and right(id,4)<'5000'")
                               : QStringLiteral("select max(right(id,4)) from PJ_CK where left(Date_Time,10)=:v0 and Dj_zt=1"
                                                " and U_Name=:v1");
    TMyADOQuery &q = DMx::OpenKept(sql, {date.toString(QStringLiteral("yyyy-MM-dd")), operatorName}, connectionName);
    const QString top = q.Fields(0).AsString();
    q.CloseQuery();
    int serial = top.isEmpty() ? (online ? 1 : 5001) : top.toInt() + 1;
    // online serials end at 4999: the number 5000 is handed out, and the save refuses it
    return checkedNumber(QStringLiteral("LS"), date, operatorCode, serial);
}

QString ClaimSequenceNumber(const QString &number, int kind, const QString &connectionName)
{
    Q_UNUSED(kind);
    TMyADOQuery q(connectionName);
    q.SQL.Add(QStringLiteral("select p_ClaimNumber(:v0)"));
    q.setParam(0, number);
    q.OpenQuery();
    const QString n = q.Fields(0).AsString();
    if (n.isEmpty()) throw DbError(QStringLiteral("该操作员当天的单据号已用完（9999），不能再保存单据。"));
    return n;
}
}
