#include "core/formkit/gridproxy.h"
#include "core/formkit/gridmodel.h"

TKvGridProxy::TKvGridProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(TKvGridModel::SortRole);
    setSortLocaleAware(true);
}

void TKvGridProxy::setColumnFilter(int column, const QString &text)
{
    if (column < 0) return;
    while (m_filters.size() <= column) m_filters << QString();
    if (m_filters[column] == text) return;
    if (!text.trimmed().isEmpty())
        if (auto *m = qobject_cast<TKvGridModel *>(sourceModel())) m->fetchAll();
    m_filters[column] = text;
    invalidateRowsFilter();
}

QString TKvGridProxy::columnFilter(int column) const { return column >= 0 && column < m_filters.size() ? m_filters[column] : QString(); }

void TKvGridProxy::clearFilters()
{
    m_filters.clear();
    invalidateRowsFilter();
}

void TKvGridProxy::sort(int column, Qt::SortOrder order)
{
    if (column >= 0)
        if (auto *m = qobject_cast<TKvGridModel *>(sourceModel())) m->fetchAll();
    QSortFilterProxyModel::sort(column, order);
}

bool TKvGridProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    for (int c = 0; c < m_filters.size(); ++c) {
        const QString f = m_filters[c].trimmed();
        if (f.isEmpty()) continue;
        const QModelIndex i = sourceModel()->index(sourceRow, c, sourceParent);
        QString text = i.data(Qt::DisplayRole).toString();
        if (i.data(Qt::CheckStateRole).isValid())
            text = i.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("是") : QStringLiteral("否");
        if (!text.contains(f, Qt::CaseInsensitive)) return false;
    }
    return true;
}

bool TKvGridProxy::lessThan(const QModelIndex &l, const QModelIndex &r) const
{
    const QVariant a = l.data(TKvGridModel::SortRole), b = r.data(TKvGridModel::SortRole);
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) return a.toLongLong() < b.toLongLong();
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}
