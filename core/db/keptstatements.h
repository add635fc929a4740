#pragma once
// Statements kept prepared on their connection, for reads a form repeats on every
// save (the questions before posting, the partner row): a one-off statement costs a
// prepare, an execute and a release on the server, a kept one only the execute.
//
//   TMyADOQuery &q = DMx::OpenKept(QStringLiteral("select ... where id=:v0"), {id});
//   for (; !q.Eof(); q.Next()) ...
//
// A statement is kept per connection and text until the connection is closed or
// opened anew (DbConnection's close hook). Opening the same text again closes the
// rows of its last use, so read them before the next call of the same text. A
// connection is used by one thread at a time, as every connection here.
#include "core/db/myadoquery.h"
#include <QString>
#include <QVariantList>

namespace DMx {
// Opens the kept statement `sql` on `connectionName` (empty: the data module's) with
// `params` bound as :v0, :v1 ... in order. Errors throw DbError with the server's text.
TMyADOQuery &OpenKept(const QString &sql, const QVariantList &params = {}, const QString &connectionName = {});
}
