#pragma once
// The cashier's login at the counter, without any screen: the first login of the
// start-up wizard and the re-login after a shift handover. Both go through the core
// login (password check, schema upgrade and single-login marker online, clean-up,
// the operation log "登录程序", the shift start) and add the counter's own steps:
// the counter's rights U_POS, default salesperson mryg, discount limit yhje and
// branch; offline the member expiry and the cashier's leftover lines on the file;
// at the first online login the PJ_CK.POSXS_ZT column where it is missing.
// Nothing of the counter's login state changes unless the login succeeds; a re-login
// claims the new cashier's marker before it frees the leaving cashier's.
#include "core/admin/login.h"
#include <QList>
#include <QString>

namespace Pos {

// An operator with the counter right (Users.u_qt not 0), with its branch.
struct CounterOperator {
    QString key;        // Users.id
    QString name;       // Users.U_Name
    QString chainId, chainName;
};
// The operators with the counter right, in Users order, on the working connection.
QList<CounterOperator> LoadCounterOperators();
// The operator the login offers of `ops`: the last one who logged in at this counter
// (Sys_Setup.ini [KvCSPOS] DL_Czy), else the first cashier (an operator other than
// admin), else the first. -1 when `ops` is empty.
int OfferedOperator(const QList<CounterOperator> &ops);

enum class LoginKind { First, Handover };
// Logs `op` in with the typed password on the working connection (server or file,
// as Pos::DM() is connected). Database errors throw DbError.
Login::Outcome CounterLogIn(const CounterOperator &op, const QString &typedPassword, LoginKind kind);

// Rights string of "admin": every position granted.
inline const QString AdminPosRights = QString(57, u'1');
}
