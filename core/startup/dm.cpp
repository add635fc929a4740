#include "core/startup/dm.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/korvexhome.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/platform/backupleftovers.h"
#include "core/platform/dataserver.h"
#include "core/platform/protectedvalue.h"
#include "core/platform/sms.h"
#include "core/db/rmohelper.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <sodium.h>

namespace {
TDM *g_dm = nullptr;
const QString kDemoDb = QStringLiteral("KvCS");
const QString kDemoName = QStringLiteral("演示数据库");
const QString kPostgresDb = QStringLiteral("postgres");

QString randomPassword()
{
    if (sodium_init() < 0) return QStringLiteral("kv") + QString::number(qint64(QDateTime::currentMSecsSinceEpoch()));
    unsigned char buf[18];
    randombytes_buf(buf, sizeof buf);
    return QString::fromLatin1(QByteArray(reinterpret_cast<char *>(buf), sizeof buf).toBase64(QByteArray::Base64UrlEncoding));
}
}

TDM *DM() { return g_dm; }
void setDM(TDM *dm) { g_dm = dm; }

// ---------------------------------------------------------------- StartupUi defaults

bool StartupUi::waitForServer(const std::function<void()> &work, QString *error)
{
    try {
        work();
    } catch (const DataServerError &e) {
        if (error) *error = e.message();
    } catch (const std::exception &e) {
        if (error) *error = QString::fromLocal8Bit(e.what());
    }
    return true;
}

bool StartupUi::selectServer(ServerSettings &, bool, const std::function<QString(const ServerSettings &)> &)
{
    return false;
}

bool StartupUi::chooseAccountSet(const QList<AccountSetRow> &rows, QString *dbName, QString *setName)
{
    if (rows.isEmpty()) return false;
    *dbName = rows.first().S_Name;
    *setName = rows.first().DB_Name;
    return true;
}

void StartupUi::fatal(const QString &text) { Msg::information(text, QStringLiteral("系统信息")); }

// ---------------------------------------------------------------- TDM

TDM::TDM(QObject *parent) : QObject(parent)
{
    if (!g_dm) g_dm = this;
}

TDM::~TDM()
{
    if (g_dm == this) g_dm = nullptr;
}

QString TDM::ServerPassword()
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    return ProtectedValue::unprotect(ini.ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass")));
}

void TDM::SaveServerPassword(const QString &password)
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Pass"), ProtectedValue::protect(password));
}

bool TDM::GetPort(ServerSettings *s)
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    const QString host = ini.ReadString(QStringLiteral("Server"), QStringLiteral("S_Host")).trimmed();
    s->password = ServerPassword();
    // A password an older file kept in clear is sealed from now on.
    const QString stored = ini.ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass"));
    if (!stored.isEmpty() && !ProtectedValue::isProtected(stored)) SaveServerPassword(s->password);
    s->user = QStringLiteral("sa");
    if (!host.isEmpty()) {
        s->host = host;
        s->port = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), 5432);
        s->privateCluster = false;
        return false;
    }
    s->host = QStringLiteral("127.0.0.1");
    s->privateCluster = true;
    int port = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), 0);
    if (port <= 0) {
        port = DataServer::findFreePort(54320);
        ini.WriteInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), port);
    }
    s->port = port;
    if (s->password.isEmpty()) {
        // A new installation: the private cluster gets a password of its own, kept
        // protected in SysSetup.ini.
        s->password = randomPassword();
        SaveServerPassword(s->password);
    }
    return true;
}

bool TDM::FindProcess(const QString &nameOrPath)
{
    const QString want = nameOrPath.toUpper();
    QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        pid.toInt(&ok);
        if (!ok) continue;
        QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (exe.isEmpty()) {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            if (comm.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(comm.readAll()).trimmed().toUpper() == want) return true;
            continue;
        }
        if (QFileInfo(exe).fileName().toUpper() == want || exe.toUpper() == want) return true;
    }
    return false;
}

bool TDM::Run_MSDE(bool local, ServerSettings &settings, StartupUi &ui)
{
    if (!local) return false; // an outside server: there is no service of ours to start
    DataServer server(KorvexHome::filePath(QStringLiteral("SQLData")));
    QString error;
    int port = settings.port;
    const QString pw = settings.password;
    if (!ui.waitForServer([&] { port = server.ensureRunning(port, pw); }, &error)) return false;
    if (!error.isEmpty()) {
        Msg::error(error, QStringLiteral("系统信息"));
        try {
            DbConnection::open(DbConnection::mainConnectionName(), settings, kPostgresDb);
            return true;
        } catch (const DbError &) {
            return false;
        }
    }
    if (port != settings.port) {
        settings.port = port;
        IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), port);
    }
    try {
        DbConnection::open(DbConnection::mainConnectionName(), settings, kPostgresDb);
        return true;
    } catch (const DbError &) {
    }
    // The cluster is ours and runs, yet refuses the stored password: the settings
    // file or the key that seals it was lost or damaged. Nobody knows the password
    // the role keeps, so it is replaced over the owner's socket and sealed anew.
    try {
        const QString fresh = randomPassword();
        server.setSaPassword(port, fresh);
        SaveServerPassword(fresh);
        settings.password = fresh;
        DbConnection::open(DbConnection::mainConnectionName(), settings, kPostgresDb);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString TDM::TemplateScript()
{
    for (const QString &path : {QStringLiteral(":/sql/CS_DB.sql"), KorvexHome::resourceDir() + QStringLiteral("/CS_DB.sql")}) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll());
    }
    return {};
}

void TDM::CreateAccountSetDatabase(const QString &dbName)
{
    TMyADOQuery q(QSqlDatabase::database(DbConnection::mainConnectionName(), false));
    q.SQL.Add(QStringLiteral("create database %1 encoding 'UTF8' lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8' template template0")
                  .arg(DbConnection::quoteIdent(dbName)));
    q.ExecQuery();
    const QString script = TemplateScript();
    if (script.isEmpty()) return;
    const QString conn = QStringLiteral("kv-template-load");
    try {
        DbConnection::open(conn, m_server, dbName);
        TRmoHelper h(conn);
        h.BeginTrans();
        h.RunScript(script);
        h.CommitTrans();
    } catch (...) {
        DbConnection::close(conn);
        QSqlDatabase::removeDatabase(conn);
        throw;
    }
    DbConnection::close(conn);
    QSqlDatabase::removeDatabase(conn);
}

static bool databaseExists(const QString &name)
{
    TMyADOQuery q(QSqlDatabase::database(DbConnection::mainConnectionName(), false));
    q.SQL.Add(QStringLiteral("select count(*) from pg_database where datname=:v0"));
    q.setParam(0, name);
    q.OpenQuery();
    return q.Fields(0).AsInteger() > 0;
}

// True when `name` holds an account-set schema (its version table); a database that
// cannot be opened (dropped meanwhile, no access) is not one.
static bool isAccountSet(const ServerSettings &server, const QString &name)
{
    const QString conn = QStringLiteral("kv-set-check");
    bool found = false;
    try {
        QSqlDatabase db = DbConnection::open(conn, server, name);
        TMyADOQuery q(db);
        q.SQL.Add(QStringLiteral("select count(*) from information_schema.tables where table_schema='public' and table_name='data_ver'"));
        q.OpenQuery();
        found = q.Fields(0).AsInteger() > 0;
    } catch (const DbError &) {
    }
    DbConnection::close(conn);
    QSqlDatabase::removeDatabase(conn);
    return found;
}

static const char *kCatalogueFunctions =
    "create or replace function p_LineData(p_name text) returns table(LineData int)\n"
    "language sql volatile as $kv$\n"
    "  select case when pg_try_advisory_lock(1263944515, hashtext(p_name)) then 0 else 1 end\n"
    "$kv$";

void TDM::EnsureCatalogue()
{
    const QString cat = DbConnection::catalogueDatabase();
    const bool existed = databaseExists(cat);
    QList<QString> orphanSets;
    if (!existed) {
        // A catalogue lost while account sets remain is rebuilt from the databases
        // that carry an account-set schema.
        TMyADOQuery q(QSqlDatabase::database(DbConnection::mainConnectionName(), false));
        q.SQL.Add(QStringLiteral("select datname from pg_database where not datistemplate and datname not in ('postgres', :v0) "
                                 "and pg_get_userbyid(datdba) = current_user "
                                 "and coalesce(shobj_description(oid, 'pg_database'), '') not like 'korvex-restore:%' order by datname"));
        q.setParam(0, cat);
        q.OpenQuery();
        for (; !q.Eof(); q.Next())
            if (isAccountSet(m_server, q.Fields(0).AsString())) orphanSets << q.Fields(0).AsString();
        TMyADOQuery c(QSqlDatabase::database(DbConnection::mainConnectionName(), false));
        c.SQL.Add(QStringLiteral("create database %1 encoding 'UTF8' lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8' template template0")
                      .arg(DbConnection::quoteIdent(cat)));
        c.ExecQuery();
    }
    OpenCatalogue(cat);
    TRmoHelper h(DbConnection::catalogueConnectionName());
    TMyADOQuery t(DbConnection::catalogueConnectionName());
    t.SQL.Add(QStringLiteral("select count(*) from information_schema.tables where table_name='dbset' and table_schema='public'"));
    t.OpenQuery();
    if (t.Fields(0).AsInteger() == 0) {
        // The table and its first rows are made in one transaction, so a start
        // killed half-way is completed by the next one.
        h.BeginTrans();
        try {
            h.RunScript(QStringLiteral("create table DBSet (id integer generated by default as identity primary key, "
                                       "DB_Name varchar(50), rq varchar(50), DB_Bz varchar(250), S_Name varchar(50), DB_ZT int default 0)"));
            TMyADOQuery ins(DbConnection::catalogueConnectionName());
            ins.SQL.Add(QStringLiteral("insert into DBSet (DB_Name, rq, DB_Bz, S_Name, DB_ZT) values (:v0, :v1, '', :v2, :v3)"));
            if (orphanSets.isEmpty()) {
                ins.setParams(kDemoName, DateText::today(), kDemoDb, 1);
                ins.ExecQuery();
            }
            for (const QString &db : orphanSets) {
                ins.setParams(db, DateText::today(), db, 0);
                ins.ExecQuery();
            }
            h.CommitTrans();
        } catch (...) {
            h.RollbackTrans();
            throw;
        }
    } else {
        // Older catalogues lack DB_ZT: add it and clear it once.
        if (h.TryExec(QStringLiteral("alter table DBSet add DB_ZT int default 0")))
            h.TryExec(QStringLiteral("update DBSet set DB_ZT=0"));
    }
    h.TryExec(QString::fromLatin1(kCatalogueFunctions));
}

void TDM::FinishInterruptedWork()
{
    DbBackup::RemoveStaleFiles();
    QStringList told;
    try {
        told = DbBackup::FinishInterruptedRestores(m_server);
    } catch (const DbError &) {
        // the start goes on; the next start or backup tries again
    }
    for (const QString &reason : told) Msg::information(QStringLiteral("恢复数据库失败：") + reason);
}

void TDM::createDemoAccountSet()
{
    // The demonstration set is (re)made when its row exists but its database is
    // missing or was left empty by an interrupted first start; errors end the
    // creation silently, as a missing template does.
    try {
        if (!databaseExists(kDemoDb)) {
            CreateAccountSetDatabase(kDemoDb);
            return;
        }
        const QString script = TemplateScript();
        if (script.isEmpty()) return;
        const QString conn = QStringLiteral("kv-demo-check");
        bool empty = false;
        {
            DbConnection::open(conn, m_server, kDemoDb);
            TMyADOQuery q(conn);
            q.SQL.Add(QStringLiteral("select count(*) from information_schema.tables where table_schema='public'"));
            q.OpenQuery();
            empty = q.Fields(0).AsInteger() == 0;
            if (empty) {
                TRmoHelper h(conn);
                h.BeginTrans();
                h.RunScript(script);
                h.CommitTrans();
            }
            DbConnection::close(conn);
        }
        QSqlDatabase::removeDatabase(conn);
    } catch (const std::exception &) {
    }
}

QList<AccountSetRow> TDM::AccountSets()
{
    QList<AccountSetRow> rows;
    TMyADOQuery q(DbConnection::catalogueConnectionName());
    q.SQL.Add(QStringLiteral("select * from DBSet order by id"));
    q.OpenQuery();
    for (; !q.Eof(); q.Next())
        rows << AccountSetRow{q.FieldByName(QStringLiteral("id")).AsInteger(), q.FieldByName(QStringLiteral("DB_Name")).AsString(),
                              q.FieldByName(QStringLiteral("rq")).AsString(), q.FieldByName(QStringLiteral("DB_Bz")).AsString(),
                              q.FieldByName(QStringLiteral("S_Name")).AsString(), q.FieldByName(QStringLiteral("DB_ZT")).AsInteger()};
    return rows;
}

void TDM::OpenAccountSet(const QString &dbName)
{
    // The single-login marks live on the catalogue connection, which stays open:
    // they are kept, so ExitUse still frees them after an account-set switch.
    DbConnection::open(DbConnection::mainConnectionName(), m_server, dbName);
    RmoHelper().bind(DbConnection::mainConnectionName());
}

bool TDM::DataModuleCreate(StartupUi &ui)
{
    // 1-6: server, first connection, catalogue and demonstration set.
    try {
        const bool local = GetPort(&m_server);
        bool connected = false;
        try {
            DbConnection::open(DbConnection::mainConnectionName(), m_server, kPostgresDb);
            connected = true;
        } catch (const DbError &) {
        }
        if (!connected) connected = Run_MSDE(local, m_server, ui);
        if (!connected) {
            ServerSettings s = m_server;
            auto tryConnect = [this](const ServerSettings &cand) -> QString {
                try {
                    DbConnection::open(DbConnection::mainConnectionName(), cand, kPostgresDb);
                } catch (const DbError &e) {
                    return e.message().isEmpty() ? QStringLiteral("无法连接数据库服务器") : e.message();
                }
                IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
                ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Name"), cand.serverText());
                SaveServerPassword(cand.password);
                return {};
            };
            if (!ui.selectServer(s, !local, tryConnect)) return false;
            m_server = s;
        }
        FinishInterruptedWork();
        EnsureCatalogue();
    } catch (const std::exception &e) {
        ui.fatal(QStringLiteral("连接数据库错误：") + QString::fromUtf8(e.what()));
        return false;
    }

    // 7: the account set to open.
    try {
        TMyADOQuery q(DbConnection::catalogueConnectionName());
        q.SQL.Add(QStringLiteral("select * from DBSet where DB_ZT=1 order by id"));
        q.OpenQuery();
        if (!q.Eof()) {
            Globals::DatabaseName = q.FieldByName(QStringLiteral("S_Name")).AsString();
            Globals::AccountSetName = q.FieldByName(QStringLiteral("DB_Name")).AsString();
        } else {
            QString db, name;
            if (!ui.chooseAccountSet(AccountSets(), &db, &name)) return false;
            Globals::DatabaseName = db;
            Globals::AccountSetName = name;
        }
        if (Globals::DatabaseName == kDemoDb) createDemoAccountSet();
    } catch (const std::exception &e) {
        ui.fatal(QStringLiteral("打开系统错误：") + QString::fromUtf8(e.what()));
        return false;
    }

    // 8-9: the final connection and the transaction facade.
    try {
        OpenAccountSet(Globals::DatabaseName);
    } catch (const std::exception &e) {
        ui.fatal(QStringLiteral("连接数据库失败：") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TDM::OpenCatalogue(const QString &database)
{
    // Closing the old session makes the server free every mark it held.
    m_marks.clear();
    DbConnection::open(DbConnection::catalogueConnectionName(), m_server, database);
}

bool TDM::GetUse(const QString &userName)
{
    if (m_marks.contains(userName)) return false;
    TMyADOQuery q(DbConnection::catalogueConnectionName());
    q.SQL.Add(QStringLiteral("select LineData from p_LineData(:v0)"));
    q.setParam(0, QStringLiteral("kvcs") + userName);
    q.OpenQuery();
    if (q.FieldByName(QStringLiteral("LineData")).AsInteger() == 1) return false;
    m_marks.insert(userName);
    return true;
}

void TDM::ExitUse(const QString &userName)
{
    if (!m_marks.remove(userName)) return;
    try {
        TMyADOQuery q(DbConnection::catalogueConnectionName());
        q.SQL.Add(QStringLiteral("select pg_advisory_unlock(1263944515, hashtext(:v0))"));
        q.setParam(0, QStringLiteral("kvcs") + userName);
        q.OpenQuery();
    } catch (const DbError &) {
    }
}

QString TDM::Get_Str(const QString &text) { return Sms::Get_Str(text); }

bool TDM::SMS_Send(const QString &numbers, const QString &text, QString &message) { return Sms::SMS_Send(numbers, text, message); }
