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

bool TKvGridProxy::hasColumnFilter() const
{
    for (const QString &f : m_filters)
        if (!f.trimmed().isEmpty()) return true;
    return false;
}

void TKvGridProxy::clearFilters()
{
    m_filters.clear();
    invalidateRowsFilter();
}

void TKvGridProxy::sort(int column, Qt::SortOrder order)
{
    if (column >= 0)
        if (auto *m = qobject_cast<TKvGridModel *>(sourceModel())) m->fetchAll();
    m_keys.clear();
    if (column >= 0) m_keys << qMakePair(column, order);
    QSortFilterProxyModel::sort(column, order);
}

void TKvGridProxy::setSortKeys(const SortKeys &keys)
{
    if (keys.isEmpty()) {
        m_keys.clear();
        QSortFilterProxyModel::sort(-1);
        return;
    }
    if (auto *m = qobject_cast<TKvGridModel *>(sourceModel())) m->fetchAll();
    m_keys = keys;
    // The first key's order is the proxy's; lessThan turns the others where they differ.
    invalidate();
    QSortFilterProxyModel::sort(keys.first().first, keys.first().second);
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

namespace {
int compareCells(const QModelIndex &l, const QModelIndex &r)
{
    const QVariant a = l.data(TKvGridModel::SortRole), b = r.data(TKvGridModel::SortRole);
    if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::localeAwareCompare(a.toString(), b.toString());
}
}

bool TKvGridProxy::lessThan(const QModelIndex &l, const QModelIndex &r) const
{
    if (m_keys.size() <= 1) return compareCells(l, r) < 0;
    // Several keys: the proxy sorts in the first key's order, so a later key of the
    // other order compares the other way round.
    const Qt::SortOrder base = m_keys.first().second;
    for (const auto &[column, order] : m_keys) {
        const int d = compareCells(l.sibling(l.row(), column), r.sibling(r.row(), column));
        if (d != 0) return order == base ? d < 0 : d > 0;
    }
    return false;
}
