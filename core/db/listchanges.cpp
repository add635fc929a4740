#include "core/db/listchanges.h"
#include "core/db/rmohelper.h"
#include <utility>

ListChanges &ListChanges::instance()
{
    static ListChanges changes;
    return changes;
}

void ListChanges::notify(List list)
{
    ListChanges &c = instance();
    if (RmoHelper().InTransaction()) {
        if (!c.m_pending.contains(list)) c.m_pending << list;
        return;
    }
    emit c.changed(list);
}

void ListChanges::transactionCommitted()
{
    ListChanges &c = instance();
    const QList<List> pending = std::exchange(c.m_pending, {});
    for (List l : pending) emit c.changed(l);
}

void ListChanges::transactionRolledBack() { instance().m_pending.clear(); }
