#pragma once
// The declared lengths of the account set's text columns, read once per connection
// and database (one statement over information_schema) and kept. The edits of the
// forms take at most their column's length (core/formkit/columnlength.h); the imports
// name the column a too long cell was meant for.
#include "core/db/dbconnection.h"
#include <QString>

namespace ColumnLength {
// The declared length of table.column (character varying or character), 0 when the
// column has none or is unknown. Names compare without case.
int of(const QString &table, const QString &column, const QString &conn = DbConnection::mainConnectionName());
}
