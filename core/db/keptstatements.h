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
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace DMx {
// Opens the kept statement `sql` on `connectionName` (empty: the data module's) with
// `params` bound as :v0, :v1 ... in order. Errors throw DbError with the server's text.
TMyADOQuery &OpenKept(const QString &sql, const QVariantList &params = {}, const QString &connectionName = {});
// Runs the kept statement `sql` (an insert, update or delete) the same way; returns
// the rows it changed.
int ExecKept(const QString &sql, const QVariantList &params = {}, const QString &connectionName = {});

// A read: a select and its parameters (:v0, :v1 ... of its own).
struct KeptRead {
    QString sql;
    QVariantList params;
};

// The rows of one read of a KeptBatch, walked as a query's: Eof, Next, Fields in the
// select's column order, FieldByName (case-insensitive; an unknown name throws
// DbError). Values come as the server's text (numbers exact, null as null).
class KeptRows {
public:
    struct Row {
        QStringList names; // lower case
        QVariantList values;
    };
    KeptRows() = default;
    explicit KeptRows(QList<Row> rows) : m_rows(std::move(rows)) {}
    bool Eof() const { return m_at >= m_rows.size(); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    void Next() { ++m_at; }
    int RecordCount() const { return int(m_rows.size()); }
    TField Fields(int index) const;
    TField FieldByName(const QString &name) const;
private:
    QList<Row> m_rows;
    qsizetype m_at = 0;
};

// Several reads in one round trip: each read is added under a name, then open() runs
// them all as one kept statement (the reads' texts and order make the statement, so a
// save that adds the same reads reuses it) and rows(name) gives each read's rows in
// its own order. For the reads a form makes before it posts (its lines, the partner,
// every question's rows):
//
//   DMx::KeptBatch b;
//   b.add(QStringLiteral("lines"), {QStringLiteral("select * from p_OpenSpxx(:v0)"), {number}});
//   b.add(QStringLiteral("partner"), {...});
//   b.open(conn);
//   for (DMx::KeptRows r = b.rows(QStringLiteral("lines")); !r.Eof(); r.Next()) ...
class KeptBatch {
public:
    // Adds a read; a second read under the same name replaces nothing (the first stays).
    void add(const QString &name, const KeptRead &read);
    bool has(const QString &name) const { return m_index.contains(name); }
    bool isOpen() const { return m_open; }
    // Runs every read added; errors throw DbError with the server's text.
    void open(const QString &connectionName = {});
    // The rows of the read `name` (none when it was not added).
    KeptRows rows(const QString &name) const;
    // A condition true when every read added comes back without rows (its reads'
    // parameters as :v0 ...), for a statement that goes ahead only then; empty sql
    // when no read was added.
    KeptRead emptyCondition() const;
private:
    QStringList m_sql;
    QVariantList m_params;
    QHash<QString, int> m_index;
    QList<QList<KeptRows::Row>> m_rows;
    bool m_open = false;
};
}

