#include "pos/engine/counterlogin.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/admin/rights.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/platform/oemname.h"
#include "pos/engine/localfile.h"
#include "pos/engine/pos_dm.h"

namespace Pos {

// The one writer of the counter's login state.
class LoginWriter {
public:
    static void commit(TDM &dm, const LoginState &s) { dm.m_state = s; }
};

namespace {
const QString kShiftSection = QStringLiteral("KvCSPOS");

QString text(const TMyADOQuery &q, const QString &field) { return q.HasField(field) ? q.FieldByName(field).AsString() : QString(); }

// The column PJ_CK.POSXS_ZT, added where missing; the rows then count as uploaded
// never (0). Under a savepoint, so a failure leaves the login going.
void ensureUploadColumn()
{
    TMyADOQuery has;
    has.SQL.Add(QStringLiteral("select count(*) from information_schema.columns where table_schema = current_schema()"
                               " and lower(table_name) = 'pj_ck' and lower(column_name) = 'posxs_zt'"));
    has.OpenQuery();
    if (has.Fields(0).AsInteger() > 0) return;
    if (RmoHelper().TryExec(QStringLiteral("ALTER TABLE PJ_CK ADD POSXS_ZT int")))
        RmoHelper().TryExec(QStringLiteral("update PJ_CK set POSXS_ZT=0"));
}
}

QList<CounterOperator> LoadCounterOperators()
{
    QList<CounterOperator> out;
    for (const Login::OperatorEntry &e : Login::LoadOperators(u"u_qt")) out << CounterOperator{e.key, e.name, {}, {}};
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select id, Chain_ID, Chain_Name from Users where u_qt<>0"));
    q.OpenQuery();
    for (; !q.Eof(); q.Next())
        for (CounterOperator &o : out)
            if (o.key == q.Fields(0).AsString()) {
                o.chainId = q.Fields(1).AsString();
                o.chainName = q.Fields(2).AsString();
            }
    return out;
}

int OfferedOperator(const QList<CounterOperator> &ops)
{
    const QString last = IniFile::inHome(QStringLiteral("Sys_Setup.ini")).ReadString(kShiftSection, QStringLiteral("DL_Czy"));
    int cashier = -1;
    for (int i = 0; i < ops.size(); ++i) {
        if (!last.isEmpty() && ops[i].name == last) return i;
        if (cashier < 0 && ops[i].name != Rights::AdminName) cashier = i;
    }
    return cashier >= 0 ? cashier : ops.isEmpty() ? -1 : 0;
}

Login::Outcome CounterLogIn(const CounterOperator &op, const QString &typedPassword, LoginKind kind)
{
    TDM *dm = DM();
    const bool online = dm->online();
    LoginState next = dm->state();
    Login::Options o;
    o.changeOperator = kind == LoginKind::Handover;
    o.startSmsLogin = kind == LoginKind::First;
    o.online = online;
    o.shiftSection = kShiftSection;
    o.programSteps = [&](const QString &key, const QString &name) {
        next.CurrentUserName = name;
        if (name == Rights::AdminName) {
            next.PosRights = AdminPosRights;
            next.CurrentUserId = QStringLiteral("01");
            next.UserDefaultStaff.clear();
            next.UserDiscountLimit = Currency::fromInt(1000000);
        } else {
            TMyADOQuery q;
            q.SQL.Add(QStringLiteral("select * from Users where id=:v0"));
            q.setParam(0, key);
            q.OpenQuery();
            QString id = text(q, QStringLiteral("id"));
            if (id.size() > 2) id = id.right(2);
            next.CurrentUserId = id;
            next.PosRights = text(q, QStringLiteral("U_POS"));
            next.UserDefaultStaff = text(q, QStringLiteral("mryg"));
            const QVariant limit = q.HasField(QStringLiteral("yhje")) ? q.FieldByName(QStringLiteral("yhje")).Value() : QVariant();
            next.UserDiscountLimit = online ? Currency::fromVariant(limit) : LocalFile::fromLocal(limit);
        }
        next.CurrentChainId = op.chainId;
        if (online) {
            if (kind == LoginKind::First) ensureUploadColumn();
            return; // the server's clean-up has expired members and cleared the lines
        }
        TMyADOQuery expire;
        expire.SQL.Add(QStringLiteral("update Member set M_State = 1 where coalesce(End_Data, '') <> ''"
                                      " and substr(End_Data, 1, 10) <= :v0 and coalesce(M_State, 0) <> 1"));
        expire.setParam(0, DateText::today());
        expire.ExecQuery();
        WorkTables::clearUser(name, kind == LoginKind::Handover);
    };
    // The core login writes the operation log with the operator it has just set.
    const Login::Outcome outcome = Login::LogIn(Login::OperatorEntry{op.key, op.name}, typedPassword, o);
    if (outcome != Login::Outcome::LoggedIn) return outcome;
    next.LoginTime = Globals::LoginTime;
    next.ShiftStartTime = IniFile::inHome(QStringLiteral("Sys_Setup.ini")).ReadString(kShiftSection, QStringLiteral("DL_sj"));
    try {
        next.HasOemName = !DmServices::ReadOEMName().isEmpty();
    } catch (const std::exception &) {
        next.HasOemName = false;
    }
    LoginWriter::commit(*dm, next);
    return outcome;
}
}
