#include "core/platform/dataserver.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QThread>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool ownerIds(uid_t *uid, gid_t *gid)
{
    struct passwd *pw = getpwnam("postgres");
    if (!pw) return false;
    *uid = pw->pw_uid;
    *gid = pw->pw_gid;
    return true;
}

void chownToOwner(const QString &path)
{
    if (!DataServer::runningAsRoot()) return;
    uid_t u; gid_t g;
    if (ownerIds(&u, &g)) ::chown(QFile::encodeName(path).constData(), u, g);
}

QString sqlLiteral(const QString &s)
{
    QString t = s;
    t.replace(u'\'', QLatin1String("''"));
    return u'\'' + t + u'\'';
}
}

DataServer::DataServer(QString sqlDataDir) : m_base(QDir(sqlDataDir).absolutePath())
{
    QDir().mkpath(m_base);
    if (runningAsRoot()) {
        // The postgres account must be able to pass through the data folder.
        QFileInfo parent(QFileInfo(m_base).absolutePath());
        ::chmod(QFile::encodeName(parent.absoluteFilePath()).constData(),
                (parent.permissions() & QFileDevice::ReadOwner ? 0700 : 0) | 0711);
        ::chmod(QFile::encodeName(m_base).constData(), 0711);
    }
}

bool DataServer::runningAsRoot() { return geteuid() == 0; }

QString DataServer::clusterOwner()
{
    if (runningAsRoot()) return QStringLiteral("postgres");
    struct passwd *pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
}

QString DataServer::binDir()
{
    QString env = qEnvironmentVariable("KORVEX_PG_BINDIR");
    if (!env.isEmpty()) return env;
    QDir d(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toDouble() < b.toDouble(); });
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        QString bin = d.absoluteFilePath(*it) + QStringLiteral("/bin");
        if (QFile::exists(bin + QStringLiteral("/pg_ctl"))) return bin;
    }
    return QStringLiteral("/usr/lib/postgresql/15/bin");
}

int DataServer::findFreePort(int from)
{
    for (int p = from; p < from + 2000; ++p) {
        QTcpServer s;
        if (s.listen(QHostAddress::LocalHost, quint16(p))) return p;
    }
    return from;
}

DataServer::Result DataServer::runAsOwner(const QString &program, const QStringList &args, const QByteArray &stdinData, int timeoutMs) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("PGPASSWORD"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_base);
    if (runningAsRoot()) {
        QStringList full{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program};
        full += args;
        p.start(QStringLiteral("/usr/sbin/runuser"), full);
    } else {
        p.start(program, args);
    }
    if (!p.waitForStarted(10000)) return {-1, {}, p.errorString()};
    if (!stdinData.isEmpty()) p.write(stdinData);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        return {-1, QString::fromLocal8Bit(p.readAllStandardOutput()), QStringLiteral("timeout")};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

bool DataServer::clusterExists() const
{
    return QFile::exists(dataDir() + QStringLiteral("/PG_VERSION")) && QFile::exists(dataDir() + QStringLiteral("/global/pg_control"));
}

bool DataServer::pidFileNamesOurServer() const
{
    QFile pidFile(dataDir() + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly)) return false;
    const qint64 pid = QString::fromLatin1(pidFile.readLine()).trimmed().toLongLong();
    pidFile.close();
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) return false;
    // The number may since have gone to another process of the same account (even
    // another cluster's server): only a server started on this data folder counts.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    if (args.isEmpty() || QFileInfo(QString::fromLocal8Bit(args.first())).fileName() != QLatin1String("postgres")) return false;
    const QByteArray dir = QFile::encodeName(QFileInfo(dataDir()).absoluteFilePath());
    return args.contains(dir);
}

bool DataServer::isRunning() const
{
    if (!clusterExists()) return false;
    // pg_ctl trusts any live process under the number in postmaster.pid
    if (!pidFileNamesOurServer()) return false;
    Result r = runAsOwner(tool(QStringLiteral("pg_ctl")), {QStringLiteral("status"), QStringLiteral("-D"), dataDir()}, {}, 15000);
    return r.code == 0;
}

int DataServer::runningPort() const
{
    if (!isRunning()) return 0;
    // postmaster.pid: process number, data folder, start time, port, socket folder ...
    QFile pidFile(dataDir() + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> lines = pidFile.readAll().split('\n');
    return lines.size() > 3 ? lines.at(3).trimmed().toInt() : 0;
}

bool DataServer::portFree(int port)
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, quint16(port));
}

void DataServer::initCluster()
{
    // initdb works in a side folder that is renamed into place only when complete,
    // so a start that is killed half-way leaves nothing that looks like a cluster.
    const QString tmp = m_base + QStringLiteral("/pgdata.init");
    QDir(tmp).removeRecursively();
    if (QDir(dataDir()).exists()) QDir(dataDir()).removeRecursively();
    QDir().mkpath(tmp);
    ::chmod(QFile::encodeName(tmp).constData(), 0700);
    chownToOwner(tmp);
    Result r = runAsOwner(tool(QStringLiteral("initdb")),
                          {QStringLiteral("-D"), tmp, QStringLiteral("-U"), clusterOwner(), QStringLiteral("-E"), QStringLiteral("UTF8"),
                           QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth-local=peer"),
                           QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--no-instructions")});
    if (r.code != 0) throw DataServerError(QStringLiteral("创建数据库服务失败：") + r.err + r.out);
    // Only TCP from this machine with a password, and the owner's own socket.
    QFile hba(tmp + QStringLiteral("/pg_hba.conf"));
    if (hba.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        hba.write("local all all peer\n"
                  "host all all 127.0.0.1/32 scram-sha-256\n"
                  "host all all ::1/128 scram-sha-256\n");
        hba.close();
    }
    QFile conf(tmp + QStringLiteral("/postgresql.auto.conf"));
    if (conf.open(QIODevice::Append)) {
        conf.write("listen_addresses = '127.0.0.1'\n"
                   "password_encryption = 'scram-sha-256'\n"
                   "max_connections = 200\n"
                   "shared_buffers = '128MB'\n"
                   "fsync = on\n");
        conf.close();
    }
    chownToOwner(hba.fileName());
    chownToOwner(conf.fileName());
    if (!QDir().rename(tmp, dataDir())) throw DataServerError(QStringLiteral("创建数据库服务失败：无法移动数据目录"));
}

QString DataServer::logTail() const
{
    QFile f(logFile());
    if (!f.open(QIODevice::ReadOnly)) return {};
    if (f.size() > 2000) f.seek(f.size() - 2000);
    return QString::fromLocal8Bit(f.readAll());
}

void DataServer::start(int port)
{
    QDir().mkpath(socketDir());
    ::chmod(QFile::encodeName(socketDir()).constData(), 0700);
    chownToOwner(socketDir());
    if (!QFile::exists(logFile())) {
        QFile f(logFile());
        f.open(QIODevice::WriteOnly);
    }
    chownToOwner(logFile());
    // The log records failed statements with their values: the owner's eyes only.
    ::chmod(QFile::encodeName(logFile()).constData(), 0600);
    const QStringList args{QStringLiteral("start"), QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), logFile(),
                           QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
                           QStringLiteral("-p %1 -k %2").arg(port).arg(socketDir())};
    // A postmaster.pid left by a machine that went down, or one whose number now
    // belongs to another process: taken over (the server is not running, isRunning
    // has looked).
    if (QFile::exists(dataDir() + QStringLiteral("/postmaster.pid")) && !pidFileNamesOurServer())
        QFile::remove(dataDir() + QStringLiteral("/postmaster.pid"));
    Result r = runAsOwner(tool(QStringLiteral("pg_ctl")), args);
    if (r.code == 0) return;
    throw DataServerError(QStringLiteral("启动数据库服务失败：") + r.err + u'\n' + logTail());
}

QString DataServer::superuserSql(int port, const QString &sql, const QString &database)
{
    Result r = runAsOwner(tool(QStringLiteral("psql")),
                          {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-v"),
                           QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), socketDir(), QStringLiteral("-p"),
                           QString::number(port), QStringLiteral("-U"), clusterOwner(), QStringLiteral("-d"), database},
                          sql.toUtf8(), 60000);
    if (r.code != 0) throw DataServerError(QStringLiteral("数据库服务命令失败：") + r.err);
    return r.out;
}

QString DataServer::walSettingsSql(int port)
{
    return superuserSql(port, QStringLiteral(
        "select string_agg(format('alter system set %s = %L;', name,"
        "  case name when 'wal_compression' then case when 'lz4' = any(enumvals) then 'lz4' else 'on' end"
        "   when 'checkpoint_timeout' then '15min' else '2GB' end), E'\\n' order by name)"
        " from pg_settings where name in ('wal_compression', 'checkpoint_timeout', 'max_wal_size');\n"))
        .trimmed();
}

void DataServer::setSaPassword(int port, const QString &saPassword)
{
    superuserSql(port, QStringLiteral("alter role sa with login createdb password %1;\n").arg(sqlLiteral(saPassword)));
}

int DataServer::ensureRunning(int port, const QString &saPassword)
{
    QDir(m_base + QStringLiteral("/pgdata.init")).removeRecursively();
    const bool fresh = !clusterExists();
    if (fresh) initCluster();
    if (const int running = runningPort(); running > 0) {
        port = running;
    } else {
        // another program may have taken the port since the first start
        if (!portFree(port)) port = findFreePort(port + 1);
        start(port);
    }
    // The role is created with the password only when missing; an existing role
    // keeps its password (a wrong stored password then leads to the server dialog).
    const QString exists = superuserSql(port, QStringLiteral("select count(*) from pg_roles where rolname = 'sa';\n")).trimmed();
    if (exists == QLatin1String("0"))
        superuserSql(port, QStringLiteral("create role sa login createdb nosuperuser password %1;\n").arg(sqlLiteral(saPassword)));
    // a cluster made now gets the log settings of a shop's own server; one that runs
    // already keeps whatever its owner gave it
    if (const QString settings = fresh ? walSettingsSql(port) : QString(); !settings.isEmpty())
        superuserSql(port, settings + QStringLiteral("select pg_reload_conf();\n"));
    return port;
}

void DataServer::stop()
{
    if (!clusterExists()) return;
    runAsOwner(tool(QStringLiteral("pg_ctl")), {QStringLiteral("stop"), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w")}, {}, 60000);
}
