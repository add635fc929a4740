#pragma once
// A report's rows built from several grouped statements: each statement's rows are
// merged by key into one table (a key seen before adds its numbers to that row; a new
// key makes a row at the end), then ordered ("px": by a column, by default the total
// amount zje descending) and handed to a grid with TKvGridModel::setRows.
//
//   KeyedTotals t({"P_ID"}, {"P_ID", "P_Name", "xssl", "xsje", "thsl", "thje", "zje"});
//   t.add(salesQuery);          // fields P_ID, P_Name, xssl, xsje
//   t.add(returnsQuery);        // fields P_ID, thsl, thje
//   t.computeEach([](KeyedTotals::Row &r) { r.setNumber("zje", r.number("xsje") + r.number("thje")); });
//   t.sortBy("zje");
//   grid->model()->setRows(t.rows(fieldsOfTheGrid));
#include "core/base/currency.h"
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class TMyADOQuery;

class KeyedTotals {
public:
    // Numbers are Currency; texts are QString. Field names ignore case.
    class Row {
    public:
        QVariant value(const QString &field) const { return m_values.value(field.toLower()); }
        Currency number(const QString &field) const;
        QString text(const QString &field) const { return value(field).toString(); }
        void set(const QString &field, const QVariant &v) { m_values.insert(field.toLower(), v); }
        void setNumber(const QString &field, Currency v) { set(field, QVariant::fromValue(v)); }
    private:
        friend class KeyedTotals;
        QHash<QString, QVariant> m_values;
    };

    KeyedTotals(const QStringList &keyFields, const QStringList &numberFields);
    // Merges every row of an open query: its numeric fields among numberFields are
    // added, its other fields set where the row has no value yet.
    void add(TMyADOQuery &q);
    // Merges one row given by field.
    void add(const QHash<QString, QVariant> &fields);
    void computeEach(const std::function<void(Row &)> &f);
    // Orders the rows by `field` (numbers by value, texts by their characters), rows of
    // equal value keeping their order.
    void sortBy(const QString &field, Qt::SortOrder order = Qt::DescendingOrder);
    int rowCount() const { return int(m_rows.size()); }
    const Row &row(int i) const { return m_rows.at(i); }
    // The rows with the values of `fields`, in that order (for TKvGridModel::setRows).
    QVector<QVector<QVariant>> rows(const QStringList &fields) const;
    void clear();

private:
    QString keyOf(const std::function<QVariant(const QString &)> &value) const;
    Row &rowFor(const QString &key);
    QStringList m_keys;
    QStringList m_numbers;
    QVector<Row> m_rows;
    QHash<QString, int> m_index;
};
