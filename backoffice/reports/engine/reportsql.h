#pragma once
// Pieces of the reports' statements: conditions joined with "and" and their values
// bound by name, and the day range on a journal's date text.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace ReportSql {
// Where a grouped report reads its figures: Best from the kept summaries where they
// hold them, Lines always from the journal's lines (the same figures; the yardstick of
// the checks).
enum class ReadFrom { Best, Lines };

struct Bound {
    QStringList conditions;
    QList<QPair<QString, QVariant>> values;
    void add(const QString &condition) { conditions << condition; }
    void bind(const QString &name, const QVariant &v) { values << qMakePair(name, v); }
    // Takes over the values of `other` (its conditions are written elsewhere).
    void bindValuesOf(const Bound &other) { values += other.values; }
    // The conditions joined with "and"; "true" when there are none.
    QString sql() const;
    void bindAll(TMyADOQuery &q) const;
};

// The leading ten characters of `column` (a date-time text) from `from` to `to`, both
// included, written as a range of the whole text so a date index serves it.
void dayRange(Bound &b, const QString &column, const QDate &from, const QDate &to);
// The goods of PartBasic p: `pattern` (an ILIKE pattern; empty: no condition) in the
// code, name, short name or barcode, or with `number` in the line's document number
// c.id; and the class codes (empty: every class), bound as one array.
void goodsConditions(Bound &b, const QString &pattern, const QStringList &classes, bool number = false);

// Opens `q` with the session settings `settings` ("jit = off", "work_mem = '64MB'")
// in force for its statement only: they are reset afterwards, also when it fails.
void OpenWithSettings(TMyADOQuery &q, const QStringList &settings);
// Opens `q` without just-in-time compilation. The reports' grouped statements and
// footers read up to some millions of rows in a few seconds; compiling one of them
// costs one to two seconds every time it runs, more than it saves.
void OpenUncompiled(TMyADOQuery &q);
}
