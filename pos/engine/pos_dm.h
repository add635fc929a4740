#pragma once
// The counter's data module: the working connection ADOConnection1 (the account set
// on the server, or the offline file), the counter's login state, the devices, and
// the routines the counter forms share. One instance for the program run
// (Pos::DM()); it owns the core data module, whose single-login marker, server
// start and catalogue the counter uses as the back office does.
//
// The login state is written only by a successful login (Pos::CounterLogIn); forms
// read it through state().
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include "core/db/serverwatch.h"
#include "core/report/reportdata.h"
#include "pos/engine/counterdevices.h"
#include <QObject>
#include <QString>
#include <memory>

class TDM;

namespace Pos {

enum ConnectMode { Online = 1, Offline = 2 };

struct LoginState {
    QString CurrentUserName;    // Users.U_Name
    QString CurrentUserId;      // two characters, "01" for admin (in "LS" numbers)
    QString LoginTime;          // "yyyy-mm-dd hh:mm:ss"
    QString UserDefaultStaff;   // Users.mryg; empty for admin
    Currency UserDiscountLimit; // Users.yhje; 1,000,000.00 for admin
    QString PosRights;          // Users.U_POS; all "1" for admin
    int PosConnectMode = Online;
    QString AccountSetName;     // DBSet.DB_Name of the chosen account set
    QString DatabaseName;       // its database (DBSet.S_Name); empty offline
    QString ShiftStartTime;     // Sys_Setup.ini [KvCSPOS] DL_sj
    bool HasOemName = false;    // a reseller name hides the maker's images
    QString CurrentChainId;     // the cashier's branch, written into saved sales
};

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    const LoginState &state() const { return m_state; }
    bool online() const { return m_state.PosConnectMode == Online; }
    // The core data module (marker, catalogue, private cluster start): the program's
    // one (::DM()), made by this module when there is none yet.
    ::TDM &core();

    // The server the settings name (SysSetup.ini [Server]), as the wizard shows it:
    //  - this data folder's own cluster: "127.0.0.1" and its port;
    //  - an outside server: its host and port;
    //  - neither: "(LOCAL)", this machine at 5432, port hidden.
    // Returns true in the last case (no port to show). `password` is S_Pass unsealed.
    static bool GetPort(QString *server, QString *password, QString *port);
    // The connection settings for a server and port as typed in the wizard
    // ("(LOCAL)" is this machine at 5432; "host,port" names its own port).
    static ServerSettings ServerFor(const QString &server, const QString &port, const QString &password);
    // The server of the settings, for the refresh and the upload.
    static ServerSettings StoredServer();
    // Stores a server chosen in the wizard: S_Host (empty for this folder's own
    // cluster), S_Port, S_Pass sealed.
    static void StoreServer(const ServerSettings &s);

    // Opens ADOConnection1 on an account-set database of `server` and binds the
    // transaction facade to it. Throws DbError.
    void OpenServer(const ServerSettings &server, const QString &database, const QString &accountSetName);
    // Opens ADOConnection1 on the offline file. Throws DbError.
    void OpenLocal();
    // Online, before the cashier's next action: a connection the server has ended (a
    // restart, a network failure) is opened again on the same server and account set,
    // and the catalogue connection with it, so the sale goes on once the server answers
    // (its lines are in the work table on the server). Called before each key and
    // click of the counter's windows (ConnectionKeeper), the sale screen and its dialogs
    // alike. A session the server ended is found from what it sent before closing
    // (DbConnection::stillOpen), so the action after a restart runs on the new
    // connection instead of failing once on the old one; a network that went away
    // silently is found by the connection's probes within some 15 seconds of idling,
    // else by the action that fails on it (in 15 seconds at most), and the action after
    // that reconnects. The login state stays as it is;
    // the single-login marker ended with the old connection and is not claimed again.
    // Never inside a transaction. The connection is opened only once the server has
    // answered a try made on a thread of its own (DbConnection::ServerWatch), which an
    // action waits for a quarter of a second at most: a server that does not answer
    // (switched off, out of the network) never holds the keys for the connect timeout;
    // the action goes on without the connection and reports the failure itself, and the
    // first action after the server has answered opens it. True when the connection is
    // open.
    bool KeepConnection();

    // One UseLog row for the cashier; a failure reaches the caller.
    void WriteUseLog(const QString &content);
    // First-in first-out cost of `quantity` base units of the goods leaving the
    // warehouse, consuming the open layers oldest first (by Auto_ID) of the kinds
    // the back office costs from; on the working connection (server or file), inside
    // the caller's transaction. Quantity not covered by a layer costs nothing. Each
    // layer is costed per base unit of its own line.
    Currency UpdataStock(const QString &goods, const QString &warehouse, Currency quantity,
                         const QString &documentNumber = {});
    // A text of `count` spaces (empty for 0 or less).
    static QString PadSpaces(int count);
    // The company block of the receipt templates: the variables 单位名称, 单位地址,
    // 邮政编码, 单位联系电话, 传真号码, 网址 from the Company row, and its logo in
    // the picture slot Picture1 (emptied when there is none). Database errors throw.
    void LoadCompany(Report::ReportData &data);

    CounterDevices &devices() { return *m_devices; }
    void setDevices(std::unique_ptr<CounterDevices> d);

    // Every end of the program: clears the display, frees the cashier's marker and
    // closes the connection.
    void Shutdown();

private:
    friend class LoginWriter;
    LoginState m_state;
    std::unique_ptr<::TDM> m_ownCore;
    std::unique_ptr<CounterDevices> m_devices;
    DbConnection::ServerWatch m_watch; // whether the server answers, while the connection is down
};

// The program's counter data module.
TDM *DM();
}
