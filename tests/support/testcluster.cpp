// Starts (setup) or stops (cleanup) the one PostgreSQL cluster of a test run and
// builds the template database that every test copies.
#include "core/db/dbconnection.h"
#include "core/startup/dm.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "core/platform/dataserver.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

// The password deliberately holds a quote, a backslash and Chinese characters, so
// every test connects the way a shop with such a password would.
static const QString kPassword = QStringLiteral("kv'te\\st密码");

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: korvex_test_cluster setup|cleanup <folder>\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString dir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (mode == QLatin1String("cleanup")) {
        DataServer(dir).stop();
        return 0;
    }
    try {
        {
            DataServer old(dir);
            old.stop();
        }
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        DataServer server(dir);
        const int port = DataServer::findFreePort(55400 + int(QCoreApplication::applicationPid() % 500) * 2);
        server.ensureRunning(port, kPassword);
        IniFile ini(dir + QStringLiteral("/cluster.ini"));
        ini.WriteInteger(QStringLiteral("Cluster"), QStringLiteral("Port"), port);
        ini.WriteString(QStringLiteral("Cluster"), QStringLiteral("Password"), kPassword);

        ServerSettings s;
        s.port = port;
        s.password = kPassword;
        DbConnection::open(QStringLiteral("setup"), s, QStringLiteral("postgres"));
        // the catalogue that every test copies
        DbConnection::open(DbConnection::mainConnectionName(), s, QStringLiteral("postgres"));
        DbConnection::setCatalogueDatabase(QStringLiteral("kv_catalogue"));
        TDM dm;
        dm.setServer(s);
        dm.EnsureCatalogue();
        DbConnection::close(DbConnection::catalogueConnectionName());
        TMyADOQuery q(QStringLiteral("setup"));
        q.SQL.Add(QStringLiteral("create database kv_template encoding 'UTF8' lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8' template template0"));
        q.ExecQuery();
        const QString script = TDM::TemplateScript();
        if (!script.isEmpty()) {
            DbConnection::open(QStringLiteral("tpl"), s, QStringLiteral("kv_template"));
            TRmoHelper h(QStringLiteral("tpl"));
            h.BeginTrans();
            h.RunScript(script);
            h.CommitTrans();
            // Every test database starts at the current schema version. The
            // upgrade's settings-file clean-up stays inside the run's folder.
            qputenv("KORVEX_HOME", QFile::encodeName(dir + QStringLiteral("/home")));
            SchemaUpgrade::Upgrade(QStringLiteral("tpl"));
            DbConnection::close(QStringLiteral("tpl"));
        }
        std::printf("test cluster on port %d\n", port);
    } catch (const DataServerError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
