#include "pos/engine/localfile.h"
#include "core/base/korvexhome.h"
#include "core/db/dbconnection.h"
#include "core/db/dberror.h"
#include "core/db/rmohelper.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Pos::LocalFile {
namespace {
QString schemaScript()
{
    QFile f(QStringLiteral(":/pos/POS_Date.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void create(QSqlDatabase &db)
{
    const QStringList batches = TRmoHelper::SplitScript(schemaScript());
    if (batches.isEmpty()) throw DbError(QStringLiteral("本地数据库结构脚本缺失"));
    QSqlQuery q(db);
    db.transaction();
    for (const QString &b : batches) {
        if (b.trimmed().isEmpty()) continue;
        if (!q.exec(b)) {
            const QString err = q.lastError().text();
            db.rollback();
            throw DbError(err);
        }
    }
    db.commit();
}
}

QString newKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString path() { return KorvexHome::filePath(QStringLiteral("data/POS_Date.dat")); }

QSqlDatabase open(const QString &connectionName)
{
    const QString file = path();
    QDir().mkpath(QFileInfo(file).absolutePath());
    const bool existed = QFileInfo::exists(file) && QFileInfo(file).size() > 0;
    if (!existed) {
        // made empty and closed to its owner before anything is written into it
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) throw DbError(f.errorString());
        f.close();
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSqlDatabase db = QSqlDatabase::contains(connectionName) ? QSqlDatabase::database(connectionName, false)
                                                            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    if (db.driverName() != QLatin1String("QSQLITE")) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    }
    db.close();
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) throw DbError(db.lastError().text());
    // a write-ahead log: one flush per commit, and readers never wait for a writer
    QSqlQuery(db).exec(QStringLiteral("pragma journal_mode=WAL"));
    if (!existed) {
        try {
            create(db);
        } catch (...) {
            db.close();
            QFile::remove(file);
            throw;
        }
    }
    return db;
}

QSqlDatabase openForWork(const QString &connectionName, bool *own)
{
    QSqlDatabase main = QSqlDatabase::database(DbConnection::mainConnectionName(), false);
    if (main.isOpen() && main.driverName() == QLatin1String("QSQLITE") && main.databaseName() == path()) {
        *own = false;
        return main;
    }
    *own = true;
    return open(connectionName);
}

void closeWork(QSqlDatabase &db, bool own)
{
    if (own) db.close();
}

QStringList masterTables()
{
    return {QStringLiteral("Sys_Setup"), QStringLiteral("SMS_SYS"), QStringLiteral("PartBasic"), QStringLiteral("Part_Money"),
            QStringLiteral("Member_dzl"), QStringLiteral("Stock"), QStringLiteral("Member"), QStringLiteral("Member_JF"),
            QStringLiteral("Users"), QStringLiteral("WareBasic"), QStringLiteral("U_Ware"), QStringLiteral("Member_Type"),
            QStringLiteral("PersonnelBasic"), QStringLiteral("Part_Class")};
}

QStringList columns(const QSqlDatabase &db, const QString &table)
{
    QStringList out;
    QSqlQuery q(db);
    // the table name is one of the program's own names
    q.exec(QStringLiteral("pragma table_info(\"%1\")").arg(table));
    while (q.next()) out << q.value(1).toString();
    return out;
}

bool isMoneyColumn(const QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("pragma table_info(\"%1\")").arg(table));
    while (q.next())
        if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return q.value(2).toString().compare(QLatin1String("MONEY"), Qt::CaseInsensitive) == 0;
    return false;
}
}
