#pragma once
// Backup and restore of an account-set database with the server's own tools:
// pg_dump in its custom format and pg_restore. The tools are started by their
// absolute path with an argument list (never through a shell); the password
// reaches them in a temporary password file in the data folder's private area,
// never on a command line or in a log. Backup files are readable by their owner
// only. What killed runs leave behind: backupleftovers.h.
//
// A restore never leaves the shop without its data: the file is restored into a
// new database first; only when that has succeeded (and the result is an account
// set) is the account set's database replaced by it, other connections to it ended
// first, in one transaction. Any failure before that leaves the account set as it
// was; a kill at any moment leaves the set's name on one whole database.
#include "core/db/dbconnection.h"
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

class QFile;
class QProcess;
class QTemporaryFile;

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString &m) : std::runtime_error(m.toStdString()), m_msg(m) {}
    QString message() const { return m_msg; }
private:
    QString m_msg;
};

namespace DbBackup {
// Progress of a long run: `percent` 0..100, or -1 while the share done is unknown;
// `text` says what is being done.
using Progress = std::function<void(int percent, const QString &text)>;

// "yyyy_m_d_h_m" without leading zeros (2024_3_5_9_7).
QString TimeName(const QDateTime &t);
// folder + "/" + TimeName + ".Dat". Throws BackupError for an empty folder (a file
// in the file-system root is never meant).
QString BackupFilePath(const QString &folder, const QDateTime &t);

// Backs `dbName` up to `filePath` (replacing a file of that name), keeping the
// event loop running meanwhile. Throws BackupError with the tool's message.
void Backup(const ServerSettings &s, const QString &dbName, const QString &filePath, const Progress &progress = {});

// Restores `filePath` (a backup, or its ".zipx", which is expanded beside it first)
// over `dbName`. `mainConnection`, when open on `dbName`, is closed for the swap
// and opened again afterwards (on the restored database, or on the unchanged one
// when the restore failed). Throws BackupError.
void Restore(const ServerSettings &s, const QString &dbName, const QString &filePath, const Progress &progress = {},
             const QString &mainConnection = DbConnection::mainConnectionName());

// True when the file starts like a backup of this system's database tool.
bool LooksLikeBackup(const QString &filePath);
}

// One run of a database tool, watched without blocking: finished() arrives on the
// event loop. Used by the blocking calls above and by the main window's timed backup.
class DbToolRun : public QObject {
    Q_OBJECT
public:
    DbToolRun(const ServerSettings &s, QObject *parent = nullptr);
    ~DbToolRun() override;
    // Starts `tool` ("pg_dump", "pg_restore") of the server's tool folder with the
    // connection arguments in front of `args`. finished() follows in any case.
    void start(const QString &tool, const QStringList &args);
    // Starts pg_dump of `dbName` into `filePath` (through a ".part" file renamed at
    // the end, so a broken run never leaves a half file under the backup's name).
    void startBackup(const QString &dbName, const QString &filePath);
    bool isRunning() const;
    // Blocks (the event loop keeps running) until finished; returns its outcome.
    bool wait(QString *error);
signals:
    void line(const QString &text);           // one line of the tool's report
    void finished(bool ok, const QString &error);
private:
    void done(bool ok, const QString &error);
    ServerSettings m_s;
    QProcess *m_proc = nullptr;
    void endRecord();
    std::unique_ptr<QTemporaryFile> m_passFile;
    std::unique_ptr<QFile> m_record;       // names the .part file while the backup runs
    QString m_partFile, m_targetFile, m_errors;
    bool m_finished = false, m_ok = false;
    QString m_error;
};
