#include "core/db/columnlength.h"
#include "core/db/myadoquery.h"
#include <QHash>
#include <QMutex>

namespace ColumnLength {
namespace {
QMutex g_lock;
// per "connection/database": "table.column" (lower case) -> declared length
QHash<QString, QHash<QString, int>> g_lengths;

QString key(const QString &table, const QString &column) { return table.toLower() + u'.' + column.toLower(); }
}

int of(const QString &table, const QString &column, const QString &conn)
{
    const QSqlDatabase db = QSqlDatabase::database(conn, false);
    if (!db.isValid() || !db.isOpen()) return 0;
    const QString where = conn + u'/' + db.databaseName();
    QMutexLocker lock(&g_lock);
    auto it = g_lengths.find(where);
    if (it == g_lengths.end()) {
        QHash<QString, int> lengths;
        try {
            TMyADOQuery q(conn);
            q.SQL.Add(QStringLiteral("select table_name, column_name, character_maximum_length from information_schema.columns"
                                     " where table_schema = current_schema() and character_maximum_length is not null"));
            q.OpenQuery();
            for (; !q.Eof(); q.Next()) lengths.insert(key(q.Fields(0).AsString(), q.Fields(1).AsString()), q.Fields(2).AsInteger());
        } catch (const DbError &) {
            return 0; // not read: the field keeps its own limit, and the next call tries again
        }
        it = g_lengths.insert(where, lengths);
    }
    return it->value(key(table, column));
}
}
