#pragma once
// Settlement accounts (table Settlement): every document, payment, journal and
// top-up names its account by name, so a rename is carried into each of them in
// the same transaction; an account used by stock documents is never deleted.
#include "core/base/refusal.h"
#include "core/base/currency.h"
#include <QString>
#include <QStringList>

namespace Settlements {
struct Column { QString table, column; };
// Columns that follow a rename, in the order they are updated.
extern const QList<Column> RenameColumns;

// Every account's name, in name order. Throws DbError.
QStringList Names();
// Number of stock movements naming the account.
int UsageCount(const QString &name);
// Adds an account inside the caller's transaction. Refuses an empty name and one
// that exists (compared without case and surrounding blanks). Returns the name.
QString Add(const QString &name, Currency opening);
// Changes the account `oldName` inside the caller's transaction: its name, opening
// amount and balance, and carries a new name into every table that stores it.
QString Change(const QString &oldName, const QString &newName, Currency opening);
// Refuses (Refusal) an account that stock movements name.
void CheckDeletable(const QString &name);
void Delete(const QString &name);
}
