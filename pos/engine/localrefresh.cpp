#include "pos/engine/localrefresh.h"
#include "core/base/currency.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/platform/protectedvalue.h"
#include "core/platform/setsecret.h"
#include "pos/engine/localfile.h"
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Pos {
namespace {
const QString kServerConn = QStringLiteral("kv-pos-refresh-server");
const QString kLocalConn = QStringLiteral("kv-pos-refresh-local");

struct Step {
    const char *table;
    bool RefreshChoice::*choice; // null: always
    const char *start, *done, *error;
    int progressAfter;           // 0: unchanged
};

const Step kSteps[] = {
    {"Sys_Setup", nullptr, "开始更新系统设置", "更新系统设置完成", "更新系统设置出错：", 0},
    {"SMS_SYS", nullptr, "开始更新短信设置", "更新短信设置完成", "更新短信设置出错：", 0},
    {"PartBasic", &RefreshChoice::goods, "开始更新商品信息", "更新商品信息完成", "更新商品信息出错：", 0},
    {"Part_Money", nullptr, "开始更新商品促销信息", "更新商品促销信息完成", "更新商品促销信息出错：", 0},
    {"Member_dzl", nullptr, "开始更新会员等级分类优惠", "更新更新会员等级分类优惠", "更新更新会员等级分类优惠信息出错：", 30},
    {"Stock", &RefreshChoice::stock, "开始更新商品库存数量", "更新商品库存数量", "更新商品库存数量出错：", 40},
    {"Member", &RefreshChoice::members, "开始更新会员信息", "更新会员信息", "更新会员信息出错：", 0},
    {"Member_JF", nullptr, "开始更新会员信息", "更新会员信息", "更新会员信息出错：", 50},
    {"Users", &RefreshChoice::operators, "开始更新操作员", "更新操作员完成", "更新操作员出错：", 60},
    {"WareBasic", &RefreshChoice::warehouses, "开始更新仓库", "更新仓库完成", "更新仓库出错：", 0},
    {"U_Ware", &RefreshChoice::warehouses, nullptr, "更新操作员可使用仓库完成", "更新操作员可使用仓库出错：", 70},
    {"Member_Type", &RefreshChoice::memberTypes, "开始更新会员类型", "更新会员类型完成", "更新会员类型出错：", 80},
    {"PersonnelBasic", nullptr, "开始更新员工信息", "更新员工信息完成", "更新员工信息出错：", 90},
    {"Part_Class", nullptr, "开始更商品类别", "更新商品类别完成", "更新商品类别出错：", 0},
};

// Replaces the local table with the server's rows, in one local transaction.
void copyTable(const QString &table, QSqlDatabase &local)
{
    // the table names are the program's own
    TMyADOQuery src(kServerConn);
    src.SQL.Add(QStringLiteral("select * from %1").arg(table));
    src.OpenQuery();
    QHash<QString, QString> localCols; // lower-case name -> name
    QHash<QString, bool> money;
    for (const QString &c : LocalFile::columns(local, table)) {
        localCols.insert(c.toLower(), c);
        money.insert(c.toLower(), LocalFile::isMoneyColumn(local, table, c));
    }
    if (localCols.isEmpty()) throw DbError(QStringLiteral("本地数据库没有表 %1").arg(table));
    QStringList names, marks;
    QList<int> serverIndex;
    QList<bool> isMoney;
    // the SMS password is sealed under the catalogue's key on the server; the local
    // file of this counter holds it sealed under this machine's key instead
    int smsPass = -1;
    const QStringList serverCols = src.FieldNames();
    for (int i = 0; i < serverCols.size(); ++i) {
        const QString key = serverCols[i].toLower();
        if (!localCols.contains(key)) continue;
        if (table.compare(QLatin1String("SMS_SYS"), Qt::CaseInsensitive) == 0 && key == QLatin1String("sms_pass"))
            smsPass = int(serverIndex.size());
        names << localCols.value(key);
        marks << QStringLiteral("?");
        serverIndex << i;
        isMoney << money.value(key);
    }
    if (!local.transaction()) throw DbError(local.lastError().text());
    try {
        QSqlQuery del(local);
        if (!del.exec(QStringLiteral("delete from %1").arg(table))) throw DbError(del.lastError().text());
        QSqlQuery ins(local);
        if (!ins.prepare(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(u','), marks.join(u','))))
            throw DbError(ins.lastError().text());
        for (; !src.Eof(); src.Next()) {
            for (int k = 0; k < serverIndex.size(); ++k) {
                const QVariant v = src.Fields(serverIndex[k]).Value();
                if (k == smsPass) {
                    const QString plain = SetSecret::unseal(v.toString());
                    ins.bindValue(k, plain.isEmpty() ? QString() : ProtectedValue::protect(plain));
                    continue;
                }
                ins.bindValue(k, v.isNull() ? QVariant() : isMoney[k] ? LocalFile::toLocal(Currency::fromVariant(v)) : v);
            }
            if (!ins.exec()) throw DbError(ins.lastError().text());
        }
        if (!local.commit()) throw DbError(local.lastError().text());
    } catch (...) {
        local.rollback();
        throw;
    }
}
}

bool UpdateLocalData(const ServerSettings &server, const QString &database, const RefreshChoice &choice, RefreshLog &log)
{
    bool ok = true;
    QSqlDatabase local;
    bool ownLocal = false;
    try {
        log.progress(10);
        log.clear();
        log.line(QStringLiteral("开始连接本地数据库"));
        local = LocalFile::openForWork(kLocalConn, &ownLocal);
        log.line(QStringLiteral("连接本地数据库成功"));
        log.progress(20);
        QString serverError;
        try {
            DbConnection::open(kServerConn, server, database);
        } catch (const DbError &e) {
            serverError = e.message();
        }
        for (const Step &s : kSteps) {
            if (s.choice && !(choice.*s.choice)) {
                if (s.progressAfter) log.progress(s.progressAfter);
                continue;
            }
            if (s.start) log.line(QString::fromUtf8(s.start));
            try {
                if (!serverError.isEmpty()) throw DbError(serverError);
                copyTable(QString::fromLatin1(s.table), local);
                log.line(QString::fromUtf8(s.done));
            } catch (const DbError &e) {
                log.line(QString::fromUtf8(s.error) + e.message());
                ok = false;
            }
            if (s.progressAfter) log.progress(s.progressAfter);
        }
        DbConnection::close(kServerConn);
        LocalFile::closeWork(local, ownLocal);
        log.line(QStringLiteral("所有数据更新完成"));
        log.progress(100);
    } catch (const std::exception &e) {
        log.line(QString::fromUtf8(e.what()));
        log.line(QStringLiteral("更新数据终止！"));
        DbConnection::close(kServerConn);
        if (local.isValid()) LocalFile::closeWork(local, ownLocal);
        return false;
    }
    return ok;
}
}
