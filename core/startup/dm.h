#pragma once
// The data module: the one connection to the current account set (ADOConnection1),
// the catalogue connection (ADObasicDB), the start-up sequence that finds or starts
// the database server, makes sure the catalogue and the demonstration account set
// exist and opens the chosen account set, and the single-login marker.
#include "core/db/dbconnection.h"
#include "core/base/inifile.h"
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

struct AccountSetRow {
    int id = 0;
    QString DB_Name, rq, DB_Bz, S_Name;
    int DB_ZT = 0;
};

// What the start-up needs from the screen. The widget programs install dialogs;
// the default answers without asking (used by tests and headless tools).
class StartupUi {
public:
    virtual ~StartupUi() = default;
    // Shown while the database service starts: runs `work` (blocking; may throw)
    // while the user sees the waiting dialog. False when the user quits.
    virtual bool waitForServer(const std::function<void()> &work, QString *error);
    // The server dialog. `tryConnect` returns the error text, empty when connected.
    // False when the user cancels.
    virtual bool selectServer(ServerSettings &settings, bool showPort,
                              const std::function<QString(const ServerSettings &)> &tryConnect);
    // The account-set choice over the catalogue's rows; false when cancelled.
    virtual bool chooseAccountSet(const QList<AccountSetRow> &rows, QString *dbName, QString *setName);
    // A fatal start-up error ("连接数据库错误：" + text ...), shown before the program ends.
    virtual void fatal(const QString &text);
};

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // The start-up sequence; true when ADOConnection1 is open on the chosen account
    // set. False means the program ends (exit code 0); `fatal` has been shown when
    // an error caused it.
    bool DataModuleCreate(StartupUi &ui);

    // Server, port and password from SysSetup.ini [Server]: S_Host / S_Port name an
    // outside server; without S_Host the private cluster in SQLData is used.
    // Returns true for the private cluster ("local").
    static bool GetPort(ServerSettings *settings);
    // Starts the private cluster and connects ADOConnection1 to database "postgres".
    bool Run_MSDE(bool local, ServerSettings &settings, StartupUi &ui);
    static bool FindProcess(const QString &nameOrPath);

    // Single-login marker: true when `userName` could be marked for this program
    // (nobody else holds it on this server), false when it is taken.
    bool GetUse(const QString &userName);
    void ExitUse(const QString &userName);

    // Creates an account-set database from the template (outside any transaction).
    // Throws DbError.
    void CreateAccountSetDatabase(const QString &dbName);
    // The template script (the account set at schema version 0); empty when missing.
    static QString TemplateScript();

    // Connects ADOConnection1 to another account set of the same server. The
    // single-login marks stay: they are held by the catalogue connection.
    void OpenAccountSet(const QString &dbName);
    // (Re)opens the catalogue connection ADObasicDB on `database`; the marks of the
    // old connection end with it and are forgotten.
    void OpenCatalogue(const QString &database);
    const ServerSettings &server() const { return m_server; }
    void setServer(const ServerSettings &s) { m_server = s; }

    QList<AccountSetRow> AccountSets();
    // Makes sure the catalogue database with DBSet exists (ADOConnection1 must be
    // open on the server) and opens the catalogue connection ADObasicDB on it.
    void EnsureCatalogue();

    // Stores the server password protected in SysSetup.ini.
    static void SaveServerPassword(const QString &password);
    static QString ServerPassword();

    // SMS content check and sending through the SMS service (core/platform/sms.h).
    QString Get_Str(const QString &text);
    bool SMS_Send(const QString &numbers, const QString &text, QString &message);

    // What a killed backup or restore left behind: stale password and .part files
    // are removed, an interrupted swap of an account set is finished (the user is
    // told which data the set kept), leftover copies are dropped.
    void FinishInterruptedWork();

private:
    void createDemoAccountSet();
    QSet<QString> m_marks;
    ServerSettings m_server;
};

// The program's data module (created by the program's main window or main()).
TDM *DM();
void setDM(TDM *dm);
