#pragma once
// Running statements that a form assembles at run time. The server has no function
// that executes statement text: each caller runs its own statement here, with every
// value it carries bound as a parameter (:v0, :v1 ...), class-code lists passed as
// one array value, and work-table names written as checked quoted identifiers.
#include "core/db/myadoquery.h"
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace DMx {
// Runs one statement that returns no rows on the given connection (default: the
// data module's) with `params` bound as :v0, :v1 ... in order. Returns the rows
// affected; errors throw DbError with the server's text.
int ExeSQL(const QString &sql, const QVariantList &params = {}, const QString &connectionName = {});
// Opens `q` on one row-returning statement with `params` bound as :v0, :v1 ...
void OpenSQL(TMyADOQuery &q, const QString &sql, const QVariantList &params = {});

// A text array value for a text[] parameter: bind it and cast it in the statement
// (":v0::text[]"). Every element travels quoted, so codes never become SQL text.
QString TextArray(const QStringList &items);
// The class list a category tree builds ("'00000002','00000005'", possibly with a
// leading comma) as a list of codes; empty when no class is chosen.
QStringList ClassCodes(const QString &quotedList);
// A contained-in pattern for ILIKE: the typed text with '\', '%' and '_' escaped so
// they match themselves, wrapped in '%'.
QString ContainsPattern(const QString &text);
// The quoted identifier of a per-operator work table; throws DbError when the name
// is empty or longer than the server's 63-byte limit (it would otherwise be cut and
// two operators could share one table).
QString WorkTableName(const QString &name);
}
