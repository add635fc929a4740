#pragma once
// Sorting and the filter row over the loaded rows of a grid: a row is shown when
// every column's filter text occurs in the cell's displayed text (without case).
// Over a paged model, sorting and a filter text first read the rows not read yet, so
// both work on the whole list.
#include <QSortFilterProxyModel>
#include <QStringList>

class TKvGridProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TKvGridProxy(QObject *parent = nullptr);
    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const;
    void clearFilters();
    // True when any column's filter text is set.
    bool hasColumnFilter() const;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Sorts by several columns: the first key decides, the next ones break ties.
    // An empty list gives back the loaded order.
    using SortKeys = QList<QPair<int, Qt::SortOrder>>;
    void setSortKeys(const SortKeys &keys);
    const SortKeys &sortKeys() const { return m_keys; }
protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &l, const QModelIndex &r) const override;
private:
    QStringList m_filters;
    SortKeys m_keys;
};
