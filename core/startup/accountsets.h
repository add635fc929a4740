#pragma once
// Account sets in the catalogue: checks before creating one, the creation itself
// (database from the template, the set's first options, the catalogue row) and the
// removal of a set with its database.
#include "core/base/currency.h"
#include <QString>
#include <optional>

namespace AccountSets {
struct NewSet {
    QString name;      // shown name (DBSet.DB_Name)
    QString dbName;    // database name (DBSet.S_Name)
    QString remark;    // DBSet.DB_Bz
    bool isDefault = false;
    // First options of the new set (its Sys_Setup row).
    Currency purchasePriceTs;
    bool minimumPriceTs = false, fkc = false, ckTs = false, selectMH = false;
    int posWs = 0;
    bool spid = false, memberId = false;
};

// A database name is a letter followed by letters, digits or "_" (at most 63).
bool ValidDbName(const QString &dbName);
// True when a database of that name (in any case) exists on the server.
bool DatabaseExists(const QString &dbName);
// The refusal text for the names typed on the wizard's first page, or empty.
QString CheckNames(const QString &name, const QString &dbName);

// Creates the set: the database from the template, its options, the catalogue row
// (clearing every other default first when it is the default). The names are
// trimmed once here. A failure removes the half-made database again, so the name
// stays free, and throws DbError with the reason.
void Create(const NewSet &set);

// Drops the set's database and then its catalogue row. Throws DbError (the server
// refuses to drop a database that is in use).
void Drop(const QString &dbName);

// Changes the shown name, remark and default flag of the set whose database is
// `dbName`; a new default clears every other set's flag first. One transaction on
// the catalogue. Throws DbError.
void Update(const QString &dbName, const QString &name, const QString &remark, bool isDefault);

// The stored password record of the "admin" operator of the given set (checked by
// Login::CheckAdminPassword); none when the set has no "admin". Throws DbError when
// the set's operators cannot be read.
std::optional<QString> AdminPasswordRecord(const QString &dbName);
}
