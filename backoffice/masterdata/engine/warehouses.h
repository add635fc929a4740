#pragma once
// Warehouses (table WareBasic). Every stock row, movement, document and operator
// permission names its warehouse by name: a rename is carried into each of them in
// the same transaction, and a warehouse with stock rows is never deleted.
#include "core/base/refusal.h"
#include <QString>
#include <QStringList>

namespace Warehouses {
// Tables whose W_Name follows a rename, in the order they are updated.
extern const QStringList RenameTables;

// A new WareBasic key: the local time "yyyymmddhhmmss", the next second when taken.
QString NewId();
// Adds a warehouse inside the caller's transaction and gives every operator a
// U_Ware row for it. Refuses an empty name and one that exists (compared without
// case and surrounding blanks). Returns the trimmed name.
QString Add(const QString &name);
// Renames the warehouse `oldName` inside the caller's transaction (its branch
// columns are cleared) and carries the name into every table that stores it.
QString Rename(const QString &oldName, const QString &newName);
// Refuses (Refusal) a warehouse that has stock rows.
void CheckDeletable(const QString &name);
// Checks again, then deletes the warehouse and its operator rows in one transaction.
void Delete(const QString &id, const QString &name);
// The operator's warehouse list after an add, rename or delete.
void ApplyToUserWares(const QString &oldName, const QString &newName);
}
