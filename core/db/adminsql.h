#pragma once
// Statements master-record saves share: renaming a value through the tables that
// carry it, serialising saves of one kind, and turning a unique-index refusal into
// the Refusal the form shows.
#include "core/base/refusal.h"
#include <QStringList>

class TMyADOQuery;

namespace AdminSql {
// Text for a bound parameter: a null string would be stored as NULL, this stores "".
inline QString nn(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }
// Rewrites `column` from `oldValue` to `newValue` in each of `tables`, in order, on the
// main connection (inside the caller's transaction). Throws DbError.
void RenameIn(const QStringList &tables, const QString &column, const QString &oldValue, const QString &newValue);
// Serialises saves of one kind of master record until the transaction ends, so two
// programs cannot add the same name at once.
void LockKind(const QString &kind);
// Runs the writing statement `q`; when the database refuses it because its name or
// code is already taken (a unique index, e.g. another workstation saved the same name
// a moment earlier), throws Refusal(message, field) instead. Other errors throw
// DbError.
void ExecUnique(TMyADOQuery &q, const QString &message, const QString &field = {});
}
