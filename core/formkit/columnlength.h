#pragma once
// Text fields that take at most what their column holds. The declared lengths of
// the account set's text columns are read once per connection and database (one
// statement over information_schema) and kept; an edit bound to a column gets that
// length as its maximum, so a longer name cannot be typed or pasted, instead of
// being refused or cut when it is saved.
#include "core/db/columnlength.h"
#include <QList>
#include <QString>
#include <utility>

#include "core/formkit/gridmodel.h"

class QLineEdit;
class QPlainTextEdit;

namespace ColumnLength {
// Sets the edit's maximum length to the column's declared length; an edit of a
// column without one keeps its own.
void limit(QLineEdit *edit, const QString &table, const QString &column,
           const QString &conn = DbConnection::mainConnectionName());
// The same for a field saved into several columns (a document's remark goes to its
// head and to a held document): the smallest of their declared lengths.
void limit(QLineEdit *edit, const QList<std::pair<QString, QString>> &columns,
           const QString &conn = DbConnection::mainConnectionName());
// A memo saved into the columns takes at most their smallest length: a longer text
// typed or pasted is cut back to it and refused with "<caption>最多只能输入<n>个字！".
void limit(QPlainTextEdit *edit, const QString &caption, const QList<std::pair<QString, QString>> &columns,
           const QString &conn = DbConnection::mainConnectionName());
// That refusal's text.
QString tooLongText(const QString &caption, int length);
// The smallest declared length of the columns, 0 when none has one.
int smallest(const QList<std::pair<QString, QString>> &columns, const QString &conn = DbConnection::mainConnectionName());
// The grid columns with the typed text of `field` limited to the smallest length of
// the database columns it is written to.
QList<KvGridColumn> limited(QList<KvGridColumn> grid, const QString &field, const QList<std::pair<QString, QString>> &columns,
                            const QString &conn = DbConnection::mainConnectionName());
}
