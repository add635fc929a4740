#include "core/platform/dbbackup.h"
#include "core/db/dberror.h"
#include "core/platform/backupleftovers.h"
#include "core/platform/dataserver.h"
#include "core/platform/serveradmin.h"
#include "core/platform/zipx.h"
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

namespace {
// host:port:database:user:password with ":" and "\" escaped, as the tools read it.
QString passLine(const ServerSettings &s)
{
    auto esc = [](QString v) {
        v.replace(u'\\', QLatin1String("\\\\"));
        v.replace(u':', QLatin1String("\\:"));
        return v;
    };
    return esc(s.host) + u':' + QString::number(s.port) + QStringLiteral(":*:") + esc(s.user) + u':' + esc(s.password) + u'\n';
}

// The database as a connection string of the tools: a name holding "=" or a URI
// prefix then stays a name and cannot add connection settings.
QString dbArg(const QString &name)
{
    QString v = name;
    v.replace(u'\\', QLatin1String("\\\\"));
    v.replace(u'\'', QLatin1String("\\'"));
    return QStringLiteral("dbname='") + v + u'\'';
}

QString q(const QString &name) { return DbConnection::quoteIdent(name); }

// True when the database carries an account set (its version table).
bool isAccountSet(const ServerSettings &s, const QString &db)
{
    const QString name = QStringLiteral("kv-restore-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool yes = false;
    {
        QSqlDatabase c = DbConnection::open(name, s, db);
        QSqlQuery query(c);
        yes = query.exec(QStringLiteral("select to_regclass('data_ver') is not null")) && query.next() && query.value(0).toBool();
        query.finish();
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return yes;
}

// Number of entries a backup file holds (pg_restore -l), 0 when unknown.
int tocEntries(const QString &file)
{
    QProcess p;
    p.start(DataServer::tool(QStringLiteral("pg_restore")), {QStringLiteral("-l"), file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return 0;
    int n = 0;
    for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
        if (!l.trimmed().isEmpty() && !l.startsWith(';')) ++n;
    return n;
}
}

// ---------------------------------------------------------------- DbToolRun

DbToolRun::DbToolRun(const ServerSettings &s, QObject *parent) : QObject(parent), m_s(s) {}

DbToolRun::~DbToolRun()
{
    if (m_proc && m_proc->state() != QProcess::NotRunning) {
        m_proc->disconnect(this);
        m_proc->kill();
        m_proc->waitForFinished(3000);
    }
    if (!m_partFile.isEmpty()) QFile::remove(m_partFile);
    endRecord();
}

void DbToolRun::endRecord()
{
    if (!m_record) return;
    m_record->close();
    m_record->remove();
    m_record.reset();
}

bool DbToolRun::isRunning() const { return m_proc && !m_finished; }

void DbToolRun::startBackup(const QString &dbName, const QString &filePath)
{
    DbBackup::RemoveStaleFiles(); // of backups and restores that were killed
    m_targetFile = filePath;
    m_partFile = filePath + QStringLiteral(".part");
    QFile::remove(m_partFile);
    // The backup holds the whole account set: its owner's eyes only. The tool writes
    // into the file made here and keeps its mode.
    QFile part(m_partFile);
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        m_partFile.clear();
        done(false, QStringLiteral("无法写入备份文件：") + filePath + QStringLiteral("（") + part.errorString() + QStringLiteral("）"));
        return;
    }
    part.close();
    // A record of the run names its .part file, so the next start removes the file
    // when the program is killed meanwhile.
    // (a named file: an unnamed temporary file would vanish with the killed program)
    m_record = std::make_unique<QFile>(DbBackup::PrivateDir() + QStringLiteral("/backup-") + QUuid::createUuid().toString(QUuid::Id128));
    if (m_record->open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        m_record->write(QFileInfo(m_partFile).absoluteFilePath().toUtf8());
        m_record->flush();
    }
    start(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-v"), QStringLiteral("-f"), m_partFile, QStringLiteral("-d"), dbArg(dbName)});
}

void DbToolRun::start(const QString &tool, const QStringList &args)
{
    m_finished = false;
    m_errors.clear();
    // in the data folder's private area: a killed run leaves it where only this
    // account can look, and the next start removes it
    m_passFile = std::make_unique<QTemporaryFile>(DbBackup::PrivateDir() + QStringLiteral("/pgpass-XXXXXX"));
    if (!m_passFile->open()) {
        done(false, QStringLiteral("无法创建临时文件：") + m_passFile->errorString());
        return;
    }
    m_passFile->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_passFile->write(passLine(m_s).toUtf8());
    m_passFile->flush();

    m_proc = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PGPASSWORD"));
    env.insert(QStringLiteral("PGPASSFILE"), m_passFile->fileName());
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    m_proc->setProcessEnvironment(env);
    connect(m_proc, &QProcess::readyReadStandardError, this, [this] {
        m_proc->setReadChannel(QProcess::StandardError);
        while (m_proc->canReadLine()) {
            const QString l = QString::fromUtf8(m_proc->readLine()).trimmed();
            if (l.isEmpty()) continue;
            if (l.contains(QLatin1String("error:")) || l.contains(QLatin1String("fatal:"))) m_errors += l + u'\n';
            emit line(l);
        }
    });
    connect(m_proc, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) done(false, QStringLiteral("无法启动数据库工具：") + m_proc->program());
    });
    connect(m_proc, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        const QString rest = QString::fromUtf8(m_proc->readAllStandardError()).trimmed();
        if (!rest.isEmpty()) m_errors += rest + u'\n';
        if (status != QProcess::NormalExit || code != 0) {
            done(false, m_errors.trimmed().isEmpty() ? QStringLiteral("数据库工具异常结束（%1）").arg(code) : m_errors.trimmed());
            return;
        }
        if (!m_targetFile.isEmpty()) {
            QFile::remove(m_targetFile); // a backup of the same minute is replaced
            if (!QFile::rename(m_partFile, m_targetFile)) {
                done(false, QStringLiteral("无法写入备份文件：") + m_targetFile);
                return;
            }
            m_partFile.clear();
        }
        done(true, {});
    });
    QStringList all{QStringLiteral("-h"), m_s.host, QStringLiteral("-p"), QString::number(m_s.port), QStringLiteral("-U"), m_s.user, QStringLiteral("-w")};
    all += args;
    m_proc->start(DataServer::tool(tool), all);
}

void DbToolRun::done(bool ok, const QString &error)
{
    if (m_finished) return;
    m_finished = true;
    m_ok = ok;
    m_error = error;
    m_passFile.reset();
    if (!ok && !m_partFile.isEmpty()) {
        QFile::remove(m_partFile);
        m_partFile.clear();
    }
    endRecord();
    emit finished(ok, error);
}

bool DbToolRun::wait(QString *error)
{
    if (!m_finished) {
        QEventLoop loop;
        connect(this, &DbToolRun::finished, &loop, &QEventLoop::quit);
        if (!m_finished) loop.exec();
    }
    if (error) *error = m_error;
    return m_ok;
}

// ---------------------------------------------------------------- DbBackup

namespace DbBackup {

QString TimeName(const QDateTime &t)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    return QStringLiteral("%1_%2_%3_%4_%5").arg(d.year()).arg(d.month()).arg(d.day()).arg(tm.hour()).arg(tm.minute());
}

QString BackupFilePath(const QString &folder, const QDateTime &t)
{
    const QString dir = folder.trimmed();
    if (dir.isEmpty()) throw BackupError(QStringLiteral("请选择备份的路径！"));
    QString path = QDir::cleanPath(dir);
    if (!path.endsWith(u'/')) path += u'/';
    return path + TimeName(t) + QStringLiteral(".Dat");
}

bool LooksLikeBackup(const QString &filePath)
{
    QFile f(filePath);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "PGDMP";
}

void Backup(const ServerSettings &s, const QString &dbName, const QString &filePath, const Progress &progress)
{
    const QFileInfo fi(filePath);
    if (!fi.absoluteDir().exists()) throw BackupError(QStringLiteral("备份路径不存在：") + fi.absolutePath());
    DbToolRun run(s);
    int tables = 0;
    if (progress) {
        progress(-1, QStringLiteral("正在备份数据库…"));
        QObject::connect(&run, &DbToolRun::line, [&](const QString &l) {
            if (l.contains(QLatin1String("dumping contents of table"))) ++tables;
            progress(-1, QStringLiteral("正在备份数据库…已备份 %1 个表").arg(tables));
        });
    }
    // copies that interrupted restores of this set left behind
    try {
        FinishInterruptedRestores(s, dbName);
    } catch (const DbError &) {
    }
    run.startBackup(dbName, filePath);
    QString error;
    if (!run.wait(&error)) throw BackupError(error);
    if (progress) progress(100, QStringLiteral("备份完成"));
}

void Restore(const ServerSettings &s, const QString &dbName, const QString &filePath, const Progress &progress,
             const QString &mainConnection)
{
    auto say = [&](int pct, const QString &t) { if (progress) progress(pct, t); };
    QString file = filePath.trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile()) throw BackupError(QStringLiteral("备份文件不存在：") + file);
    if (file.endsWith(QLatin1String(".zipx"))) {
        say(0, QStringLiteral("正在解压备份文件…"));
        try {
            file = Zipx::UnzipxFile(file, [&](qint64 done, qint64 total) {
                say(total > 0 ? int(done * 100 / total) : -1, QStringLiteral("正在解压备份文件…"));
            });
        } catch (const ZipxError &e) {
            throw BackupError(e.message());
        }
    }
    if (!LooksLikeBackup(file)) throw BackupError(QStringLiteral("所选文件不是数据备份文件：") + file);

    // Copies that earlier, interrupted restores of this set left are dealt with
    // first; then the set is held for this restore.
    std::unique_ptr<ServerAdmin> adminHolder;
    try {
        const QStringList told = FinishInterruptedRestores(s, dbName);
        if (!told.isEmpty()) throw BackupError(told.join(u'\n'));
        adminHolder = std::make_unique<ServerAdmin>(s);
    } catch (const DbError &e) {
        throw BackupError(e.message());
    }
    ServerAdmin &admin = *adminHolder;
    if (!admin.tryLockSet(dbName)) throw BackupError(QStringLiteral("该账套正在由另一台电脑恢复，请稍后再试。"));
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString fresh = QStringLiteral("bk_restore_") + stamp + u'_' + dbName.left(38);
    const QString old = QStringLiteral("bk_old_") + stamp + u'_' + dbName.left(38);
    auto mark = [&](const QString &db, CopyState state) {
        return QStringLiteral("comment on database %1 is %2").arg(q(db), ServerAdmin::literal(CopyMark(state, dbName)));
    };
    try {
        admin.exec(QStringLiteral("create database %1 encoding 'UTF8' lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8' template template0").arg(q(fresh)));
        admin.exec(mark(fresh, CopyState::Filling));
    } catch (const DbError &e) {
        admin.tryExec(QStringLiteral("drop database if exists %1").arg(q(fresh)));
        throw BackupError(e.message());
    }
    auto dropFresh = [&] { admin.dropDatabase(fresh); };

    // 1. into the new database
    const int entries = tocEntries(file);
    int seen = 0;
    DbToolRun run(s);
    say(0, QStringLiteral("正在恢复数据库…"));
    QObject::connect(&run, &DbToolRun::line, [&](const QString &l) {
        if (l.contains(QLatin1String("creating ")) || l.contains(QLatin1String("processing data"))) ++seen;
        say(entries > 0 ? qMin(99, seen * 100 / entries) : -1, QStringLiteral("正在恢复数据库…"));
    });
    run.start(QStringLiteral("pg_restore"), {QStringLiteral("-d"), dbArg(fresh), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                             QStringLiteral("--exit-on-error"), QStringLiteral("-v"), file});
    QString error;
    if (!run.wait(&error)) {
        dropFresh();
        throw BackupError(error);
    }
    bool accountSet = false;
    try {
        accountSet = isAccountSet(s, fresh);
    } catch (const DbError &) {
    }
    if (!accountSet) {
        dropFresh();
        throw BackupError(QStringLiteral("所选文件不是账套数据的备份文件：") + file);
    }
    if (!admin.tryExec(mark(fresh, CopyState::Restored))) {
        dropFresh();
        throw BackupError(QStringLiteral("无法标记恢复的数据库：") + fresh);
    }

    // 2. the swap, one transaction: the set's name always names one whole database.
    // Nobody else may stay on the account set while it is replaced.
    say(99, QStringLiteral("正在替换账套数据库…"));
    DbConnection::close(mainConnection);
    QString swapError;
    bool swapped = false;
    // (the server itself waits up to five seconds for ended sessions to leave)
    for (int attempt = 0; attempt < 3 && !swapped && admin.isOpen(); ++attempt) {
        admin.endSessions(dbName);
        try {
            admin.execAtomically({QStringLiteral("alter database %1 rename to %2").arg(q(dbName), q(old)), mark(old, CopyState::Former),
                                  QStringLiteral("alter database %1 rename to %2").arg(q(fresh), q(dbName)),
                                  QStringLiteral("comment on database %1 is null").arg(q(dbName))});
            swapped = true;
        } catch (const DbError &e) {
            swapError = e.message();
        }
    }
    if (swapped) admin.dropDatabase(old);
    else dropFresh();
    try {
        DbConnection::open(mainConnection, s, dbName);
    } catch (const DbError &e) {
        if (swapped) throw BackupError(QStringLiteral("数据已恢复，但重新连接数据库失败：") + e.message());
    }
    if (!swapped) throw BackupError(swapError);
    say(100, QStringLiteral("恢复完成"));
}
}
