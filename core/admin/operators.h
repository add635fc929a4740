#pragma once
// Operators: add, change (with the rename carried into the history tables),
// delete, rights and password changes. Passwords are stored only as password
// records (core/passwords.h); nothing here returns or logs a stored record.
#include "core/base/refusal.h"
#include "core/base/currency.h"
#include <QString>
#include <QStringList>
#include <array>

namespace Operators {
// Tables whose U_Name follows a rename of the operator, in the order they are updated.
extern const QStringList RenameTables;

struct OperatorInput {
    QString id;            // empty when adding
    QString oldName;       // empty when adding
    QString name;          // trimmed by Save
    bool setPassword = false; // false keeps the stored password when editing
    QString password;      // trimmed by Save; empty removes the password
    bool backOffice = true;  // U_Ht
    bool counter = false;    // U_Qt
    QString chainId, chainName;
    QStringList wares;     // checked warehouses; empty = every warehouse
};

// The next two-digit operator code: the highest plus one,
// "02" when none, a free code once "99" is taken.
QString NextId();
// True when another operator (other than `exceptId`) has the name, compared
// without case and surrounding blanks.
bool NameTaken(const QString &name, const QString &exceptId = {});
// Adds or changes the operator inside the caller's transaction; returns its code.
// Refuses (Refusal) an empty name, the renaming of "admin" and a name another
// operator has. A new operator gets all-"0" rights strings of the full lengths.
QString Save(const OperatorInput &in);

// Deletes the operator and its warehouse rows in one transaction. Refuses "admin".
void Delete(const QString &id);

// Rights strings: entries 1..7 the back-office strings, entry 0 U_POS.
using RightsStrings = std::array<QString, 8>;
RightsStrings LoadRights(const QString &id);
struct CounterSettings {
    QString mryg;  // default staff member, empty for none
    Currency yhje; // highest discount amount
};
CounterSettings LoadCounterSettings(const QString &id);
// Stores the strings (U_POS empty when the counter tab is hidden) and, when
// `counterVisible`, mryg and yhje, in one transaction. Refuses "admin".
void SaveRights(const QString &id, const RightsStrings &rights, bool counterVisible, const CounterSettings &counter);

enum class PasswordChange { Done, ConfirmMismatch, WrongOldPassword };
// The password change of an operator by name: passwords trimmed; the old one is
// verified against the stored record; the new one is stored as a record.
PasswordChange ChangePassword(const QString &name, const QString &oldPassword, const QString &newPassword,
                              const QString &confirm);
}
