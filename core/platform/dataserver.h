#pragma once
// The system's own PostgreSQL cluster in the data folder (SQLData/pgdata), used when
// no outside server is configured. It is created with initdb on first start, listens
// on 127.0.0.1 at the configured port and on a Unix socket in SQLData/run that only
// the cluster's owner can reach. The programs log in as the role "sa" (owner of the
// databases, may create databases, not a superuser); the cluster's superuser is
// reached only over that socket by the owning account. PostgreSQL refuses to run as
// root, so when the program runs as root the cluster runs as the "postgres" account.
#include <QString>
#include <QStringList>
#include <stdexcept>

class DataServerError : public std::runtime_error {
public:
    explicit DataServerError(const QString &m) : std::runtime_error(m.toStdString()), m_msg(m) {}
    QString message() const { return m_msg; }
private:
    QString m_msg;
};

class DataServer {
public:
    // `sqlDataDir` is the folder SQLData (created when missing).
    explicit DataServer(QString sqlDataDir);

    QString dataDir() const { return m_base + QStringLiteral("/pgdata"); }
    QString socketDir() const { return m_base + QStringLiteral("/run"); }
    QString logFile() const { return m_base + QStringLiteral("/postgres.log"); }

    bool clusterExists() const;
    // True when a server started on this data folder runs (not merely some process
    // under the number its postmaster.pid names).
    bool isRunning() const;
    // The port a running server of this data folder listens on, from its
    // postmaster.pid; 0 when none runs. The running server's port holds over the
    // settings file, which may have been lost or copied from elsewhere.
    int runningPort() const;
    // Creates the cluster when missing (a half-made one from an interrupted first
    // start is removed and made again), starts it when stopped (a stale
    // postmaster.pid is taken over), and makes sure the role "sa" exists with the
    // given password. A stopped cluster whose port another program has taken since
    // is started on the next free port; a running one keeps its port, whatever
    // `port` says. Returns the port the cluster listens on.
    // Blocking; throws DataServerError with a Chinese text.
    // A cluster created by this call also gets the write-ahead log settings of a
    // shop's own server (walSettingsSql).
    int ensureRunning(int port, const QString &saPassword);
    // Sets the password of "sa" over the superuser socket (used when an installation
    // has no stored password yet).
    void setSaPassword(int port, const QString &saPassword);
    // Runs SQL as the cluster's superuser over the socket; throws on failure.
    QString superuserSql(int port, const QString &sql, const QString &database = QStringLiteral("postgres"));
    void stop();

    static QString binDir();             // /usr/lib/postgresql/<newest>/bin
    static QString tool(const QString &name) { return binDir() + u'/' + name; }
    static bool runningAsRoot();
    static QString clusterOwner();        // "postgres" when root, else the current user
    // The first port from `from` on that no process listens on at 127.0.0.1.
    static int findFreePort(int from = 54320);
    static bool portFree(int port);

private:
    struct Result { int code; QString out; QString err; };
    Result runAsOwner(const QString &program, const QStringList &args, const QByteArray &stdinData = {}, int timeoutMs = 120000) const;
    void initCluster();
    // The statements that give a new cluster the write-ahead log settings of a shop's
    // own server: full-page images compressed (lz4 where the server has it, else its
    // own method), a checkpoint at most every 15 minutes or 2 GB of log instead of 5
    // minutes or 1 GB, so fewer pages are logged whole after each checkpoint.
    // Durability is untouched (fsync and synchronous commit stay on).
    QString walSettingsSql(int port);
    bool pidFileNamesOurServer() const;
    void start(int port);
    QString logTail() const;
    QString m_base;
};
