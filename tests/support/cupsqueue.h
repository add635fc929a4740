#pragma once
// A private CUPS server for tests of what reaches a print queue: cupsd (from the
// Debian package cups) in a temporary folder on a free local port, with one queue
// that accepts jobs but holds them, so the test can read them with lpq (cups-bsd)
// as a shop's staff would look at the queue. CUPS_SERVER points this process's
// print calls (libcups, Qt's printer support) at it; set up the queue before the
// first print call of the process, because libcups reads the variable once.
#include "tests/support/outsidereader.h"
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>

class CupsQueue {
public:
    static constexpr const char *Name = "KorvexTestQueue";

    CupsQueue()
    {
        if (!m_dir.isValid()) { m_error = QStringLiteral("no temporary folder"); return; }
        const QString d = m_dir.path();
        for (const char *sub : {"spool", "cache", "state", "tmp", "log"}) QDir(d).mkdir(QString::fromLatin1(sub));
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        quint16 port = 0;
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        write(d + QStringLiteral("/cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\nTempDir %1/tmp\n"
                             "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                             "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\n").arg(d));
        write(d + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nDefaultAuthType None\nWebInterface No\nBrowsing No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n").arg(port));
        m_server = QStringLiteral("127.0.0.1:%1").arg(port);
        if (!QFileInfo(QStringLiteral("/usr/sbin/cupsd")).isExecutable()) {
            m_error = QStringLiteral("/usr/sbin/cupsd is missing: run scripts/install-deps");
            return;
        }
        m_cupsd.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        m_cupsd.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                              QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start();
        if (!m_cupsd.waitForStarted(10000)) { m_error = QStringLiteral("cupsd did not start"); return; }
        qputenv("CUPS_SERVER", m_server.toUtf8());
        cupsSetServer(m_server.toUtf8().constData()); // for a process that asked CUPS before
        // the server answers once it has read its configuration
        OutsideReader::Result added;
        for (int i = 0; i < 50; ++i) {
            added = OutsideReader::run(QStringLiteral("/usr/sbin/lpadmin"),
                                       {QStringLiteral("-h"), m_server, QStringLiteral("-p"), QString::fromLatin1(Name),
                                        QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file:///dev/null")});
            if (added.ran && added.exitCode == 0) break;
            QThread::msleep(100);
        }
        if (!added.ran || added.exitCode != 0) { m_error = QStringLiteral("lpadmin: ") + added.err; return; }
        const auto held = OutsideReader::run(QStringLiteral("/usr/sbin/cupsdisable"),
                                             {QStringLiteral("-h"), m_server, QString::fromLatin1(Name)});
        if (!held.ran || held.exitCode != 0) { m_error = QStringLiteral("cupsdisable: ") + held.err; return; }
        // the queue is also this machine's default printer
        const auto chosen = OutsideReader::run(QStringLiteral("/usr/sbin/lpadmin"),
                                               {QStringLiteral("-h"), m_server, QStringLiteral("-d"), QString::fromLatin1(Name)});
        if (!chosen.ran || chosen.exitCode != 0) { m_error = QStringLiteral("lpadmin -d: ") + chosen.err; return; }
        m_ok = true;
    }
    ~CupsQueue()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000)) { m_cupsd.kill(); m_cupsd.waitForFinished(); }
        }
    }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString queue() const { return QString::fromLatin1(Name); }

    // The names of the jobs waiting in the queue, oldest first, as lpq lists them.
    QStringList jobNames() const
    {
        const auto r = OutsideReader::run(QStringLiteral("/usr/bin/lpq"), {QStringLiteral("-h"), m_server, QStringLiteral("-l"),
                                                                           QStringLiteral("-P"), QString::fromLatin1(Name)});
        QStringList names;
        const QStringList lines = r.out.split(u'\n');
        // "root: 1st   [job 1 localhost]" is followed by "        <name>   <size> bytes"
        for (int i = 0; i + 1 < lines.size(); ++i) {
            if (!lines[i].contains(QStringLiteral("[job "))) continue;
            QString next = lines[i + 1].trimmed();
            static const QRegularExpression size(QStringLiteral("\\s+\\d+ bytes$"));
            names << next.remove(size);
        }
        return names;
    }

    // The document of held job `n` (1 for the first job), as the queue keeps it.
    QString jobFile(int n) const { return m_dir.path() + QStringLiteral("/spool/d%1-001").arg(n, 5, 10, QLatin1Char('0')); }

private:
    static void write(const QString &path, const QString &text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_server, m_error;
    bool m_ok = false;
};
