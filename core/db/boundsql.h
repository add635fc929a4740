#pragma once
// Conditions of a statement gathered with their bound values, the one builder of the
// reports' filters: each condition is SQL text with named parameters, each value
// travels bound, never in the text.
//
//   BoundSql b;
//   b.addDayRange("c.Date_Time", from, to);
//   if (!name.isEmpty()) b.add("c.DW_Name = :partner", "partner", name);
//   q.SQL.Add("select ... where " + b.sql());
//   b.bindAll(q);
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

struct BoundSql {
    QStringList conditions;
    QList<QPair<QString, QVariant>> values;

    void add(const QString &condition) { conditions << condition; }
    void add(const QString &condition, const QString &name, const QVariant &value)
    {
        conditions << condition;
        bind(name, value);
    }
    void bind(const QString &name, const QVariant &value) { values << qMakePair(name, value); }
    // Takes over the values of `other` (its conditions are written elsewhere).
    void bindValuesOf(const BoundSql &other) { values += other.values; }
    // The days `from` to `to`, both included, of `column`, a date or date-time text
    // ("yyyy-mm-dd..."), as the half-open range of whole days
    //   column >= '<from>' and column < '<day after to>'
    // which an index on the column serves and whose rows the planner estimates from the
    // column's statistics. Parameters :<prefix>from and :<prefix>next.
    void addDayRange(const QString &column, const QDate &from, const QDate &to, const QString &prefix = QStringLiteral("d"));
    // The rows outside that range, rows without a date included.
    void addOutsideDayRange(const QString &column, const QDate &from, const QDate &to, const QString &prefix = QStringLiteral("d"));
    // The text bounding the days up to `to` from above: the day after it ("~", above
    // every date text, after the last day a date can have; "" for no day).
    static QString dayAfter(const QDate &to);
    // Paging of a list ordered by (dateColumn, secondColumn), newest first unless
    // `ascending`: the rows after the key "<date><TAB><second>" of the last row shown;
    // nothing for a null key. The date alone bounds the range an index walks; the pair
    // decides the rows of the boundary date. Parameters :adate and :asecond.
    void addAfterKey(const QString &dateColumn, const QString &secondColumn, const QVariant &after, bool numericSecond,
                     bool ascending = false);
    // The conditions joined with "and"; "true" when there are none.
    QString sql() const;
    // " and <c1> and <c2>" (empty when there are none).
    QString andAll() const;
    void bindAll(TMyADOQuery &q) const;
    // Closes `q`, sets `sql` as its statement and binds the values.
    void apply(TMyADOQuery &q, const QString &sql) const;
};
