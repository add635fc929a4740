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
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &l, const QModelIndex &r) const override;
private:
    QStringList m_filters;
};
