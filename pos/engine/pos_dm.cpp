#include "pos/engine/pos_dm.h"
#include "core/base/datetext.h"
#include "core/base/inifile.h"
#include "core/base/korvexhome.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/platform/dataserver.h"
#include "core/platform/protectedvalue.h"
#include "core/posting/stockcosting.h"
#include "core/report/reportload.h"
#include "core/startup/dm.h"
#include "pos/engine/localfile.h"
#include <QSqlError>
#include <QSqlQuery>

namespace Pos {
namespace {
TDM *g_dm = nullptr;
const QString kLocalServer = QStringLiteral("(LOCAL)");

bool ownCluster() { return DataServer(KorvexHome::filePath(QStringLiteral("SQLData"))).clusterExists(); }

// round(a * b * c / (d * Scale)) half away from zero, in ten-thousandths
int64_t mulDiv(int64_t a, int64_t b, int64_t c, int64_t d)
{
    const __int128 num = __int128(a) * b * c;
    const __int128 den = __int128(d) * Currency::Scale;
    __int128 q = num / den, r = num % den;
    if (r < 0) r = -r;
    if (2 * r >= (den < 0 ? -den : den)) q += (num < 0) != (den < 0) ? -1 : 1;
    return int64_t(q);
}
}

TDM *DM() { return g_dm; }

TDM::TDM(QObject *parent) : QObject(parent), m_devices(std::make_unique<NullCounterDevices>())
{
    if (!::DM()) m_ownCore = std::make_unique<::TDM>();
    if (!g_dm) g_dm = this;
}

::TDM &TDM::core() { return *::DM(); }

TDM::~TDM()
{
    if (g_dm == this) g_dm = nullptr;
}

void TDM::setDevices(std::unique_ptr<CounterDevices> d)
{
    m_devices = d ? std::move(d) : std::make_unique<NullCounterDevices>();
}

bool TDM::GetPort(QString *server, QString *password, QString *port)
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    *password = ProtectedValue::unprotect(ini.ReadString(QStringLiteral("Server"), QStringLiteral("S_Pass")));
    const QString host = ini.ReadString(QStringLiteral("Server"), QStringLiteral("S_Host")).trimmed();
    if (!host.isEmpty()) {
        *server = host;
        *port = QString::number(ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), 5432));
        return false;
    }
    const int own = ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), 0);
    if (own > 0 && ownCluster()) {
        *server = QStringLiteral("127.0.0.1");
        *port = QString::number(own);
        return false;
    }
    *server = kLocalServer;
    port->clear();
    return true;
}

ServerSettings TDM::ServerFor(const QString &server, const QString &port, const QString &password)
{
    ServerSettings s;
    s.password = password;
    QString host = server.trimmed();
    int p = port.trimmed().toInt();
    // "host,port" as the server settings show a server
    const int comma = host.lastIndexOf(u',');
    if (comma > 0 && host.mid(comma + 1).trimmed().toInt() > 0) {
        p = host.mid(comma + 1).trimmed().toInt();
        host = host.left(comma).trimmed();
    }
    if (host.isEmpty() || host.compare(kLocalServer, Qt::CaseInsensitive) == 0) {
        s.host = QStringLiteral("127.0.0.1");
        s.port = 5432;
        s.privateCluster = false;
        return s;
    }
    s.host = host;
    s.port = p > 0 ? p : 5432;
    // this folder's own cluster: the one the settings keep, on this machine
    const int own = IniFile::inHome(QStringLiteral("SysSetup.ini")).ReadInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), 0);
    s.privateCluster = host == QLatin1String("127.0.0.1") && s.port == own && ownCluster();
    return s;
}

ServerSettings TDM::StoredServer()
{
    QString server, password, port;
    GetPort(&server, &password, &port);
    return ServerFor(server, port, password);
}

void TDM::StoreServer(const ServerSettings &s)
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Host"), s.privateCluster ? QString() : s.host);
    ini.WriteInteger(QStringLiteral("Server"), QStringLiteral("S_Port"), s.port);
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Pass"), ProtectedValue::protect(s.password));
}

void TDM::OpenServer(const ServerSettings &server, const QString &database, const QString &accountSetName)
{
    core().setServer(server);
    DbConnection::open(DbConnection::mainConnectionName(), server, database);
    RmoHelper().bind(DbConnection::mainConnectionName());
    m_state.PosConnectMode = Online;
    m_state.DatabaseName = database;
    m_state.AccountSetName = accountSetName;
}

void TDM::OpenLocal()
{
    LocalFile::open(DbConnection::mainConnectionName());
    RmoHelper().bind(DbConnection::mainConnectionName());
    m_state.PosConnectMode = Offline;
    m_state.DatabaseName.clear();
}

bool TDM::KeepConnection()
{
    if (!online() || m_state.DatabaseName.isEmpty() || RmoHelper().InTransaction()) return true;
    const QString main = DbConnection::mainConnectionName();
    // the ended session is found before the key's first statement meets it
    if (DbConnection::stillOpen(main)) return true;
    // Whether the server answers is asked on a thread of its own: a server back from a
    // restart answers within the short wait and the connection opens now, in
    // milliseconds; one that does not answer leaves the key to go on at once (its
    // statement then says the connection is not open) while the try waits in the
    // background, and a later key opens the connection once the server has answered.
    if (m_watch.ask(core().server(), std::chrono::milliseconds(250)) != DbConnection::ServerWatch::Answer::Yes)
        return false;
    try {
        DbConnection::open(main, core().server(), m_state.DatabaseName);
        RmoHelper().bind(main);
        // the catalogue's session ended with it (a restart ends both)
        const QString catalogue = DbConnection::catalogueConnectionName();
        if (QSqlDatabase::contains(catalogue) && !DbConnection::stillOpen(catalogue))
            core().OpenCatalogue(DbConnection::catalogueDatabase());
    } catch (const DbError &) {
        return QSqlDatabase::database(main, false).isOpen();
    }
    return true;
}

void TDM::WriteUseLog(const QString &content)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into UseLog(Date_Time,U_Name,Content) values(:v0,:v1,:v2)"));
    q.setParams(DateText::now(), m_state.CurrentUserName, content);
    q.ExecQuery();
}

Currency TDM::UpdataStock(const QString &goods, const QString &warehouse, Currency quantity, const QString &documentNumber)
{
    if (online())
        return StockCosting::UpdataStock(goods, warehouse, quantity, 0, DbConnection::mainConnectionName(), documentNumber);
    if (quantity <= Currency()) return {};
    // The file: the same rule as the server's p_FifoConsume, with the money columns
    // in ten-thousandths.
    QSqlDatabase db = QSqlDatabase::database(DbConnection::mainConnectionName(), false);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select Auto_ID, case when Zt in (4, 5) then Cb else Dj end, Sl, Unit_SL, t_sl from StockChange"
                             " where P_ID = ? and W_Name = ? and t_sl > 0"
                             " and (Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0)) order by Auto_ID"));
    q.addBindValue(goods);
    q.addBindValue(warehouse);
    if (!q.exec()) throw DbError(q.lastError().text());
    QSqlQuery up(db);
    up.prepare(QStringLiteral("update StockChange set t_sl = t_sl - ? where Auto_ID = ?"));
    int64_t rest = quantity.raw();
    int64_t cost = 0;
    while (rest > 0 && q.next()) {
        const int64_t price = q.value(1).toLongLong(), sl = std::abs(q.value(2).toLongLong()),
                      unitSl = std::abs(q.value(3).toLongLong()), open = q.value(4).toLongLong();
        const int64_t take = std::min(open, rest);
        // a layer is worth its line amount; what is left of it is worth that shared by
        // quantity, rounded once; taking from it costs the drop of what is left, so the
        // takings of a layer add up to exactly its value (kv_LayerValue)
        const int64_t full = mulDiv(price, sl, 1, 1);
        const auto left = [&](int64_t r) {
            return r <= 0 ? 0 : r >= unitSl ? full : mulDiv(full, r, Currency::Scale, unitSl);
        };
        cost += unitSl != 0 ? left(open) - left(open - take) : mulDiv(take, price, 1, 1);
        up.addBindValue(qint64(take));
        up.addBindValue(q.value(0));
        if (!up.exec()) throw DbError(up.lastError().text());
        rest -= take;
    }
    return Currency::fromRaw(cost);
}

QString TDM::PadSpaces(int count) { return count > 0 ? QString(count, u' ') : QString(); }

void TDM::Shutdown()
{
    m_devices->KxClear();
    if (online() && !m_state.CurrentUserName.isEmpty()) core().ExitUse(m_state.CurrentUserName);
    DbConnection::close(DbConnection::mainConnectionName());
}

void TDM::LoadCompany(Report::ReportData &data) { Report::setCompanyBlock(data, Report::ReadCompany()); }
}
