#pragma once
// Conditions of a report statement gathered with their bound values: each condition
// is SQL text with named parameters, each value travels bound, never in the text.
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
    // The leading ten characters of `column` from `from` to `to`, both included, written
    // as a range of the whole text so an index on the column serves it (a text whose
    // first ten characters lie in the range sorts from "<from>" to below "<to>" followed
    // by the highest character). Parameters :dfrom and :dto.
    void addDayRange(const QString &column, const QDate &from, const QDate &to);
    // Paging of a list ordered by (dateColumn, secondColumn), newest first unless
    // `ascending`: the rows after the key "<date><TAB><second>" of the last row shown;
    // nothing for a null key. The date alone bounds the range an index walks; the pair
    // decides the rows of the boundary date. Parameters :adate and :asecond.
    void addAfterKey(const QString &dateColumn, const QString &secondColumn, const QVariant &after, bool numericSecond,
                     bool ascending = false);
    // The conditions joined with "and"; "true" when there are none.
    QString sql() const;
    void bindAll(TMyADOQuery &q) const;
    // Closes `q`, sets `sql` as its statement and binds the values.
    void apply(TMyADOQuery &q, const QString &sql) const;
};
