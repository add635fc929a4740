#pragma once
// Sorting and the filter row over the loaded rows of a grid: a row is shown when
// every column's filter text occurs in the cell's displayed text (without case).
#include <QSortFilterProxyModel>
#include <QStringList>

class TKvGridProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TKvGridProxy(QObject *parent = nullptr);
    void setColumnFilter(int column, const QString &text);
    QString columnFilter(int column) const;
    void clearFilters();
protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &l, const QModelIndex &r) const override;
private:
    QStringList m_filters;
};
