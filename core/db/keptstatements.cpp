#include "core/db/keptstatements.h"
#include "core/db/dbconnection.h"
#include <QMutex>
#include <map>
#include <memory>
#include <mutex>

namespace DMx {
namespace {
using Statements = std::map<QString, std::unique_ptr<TMyADOQuery>>;

// Kept on the heap for the program's life: a statement left at exit is never
// destroyed after its driver.
QMutex g_lock;
std::map<QString, Statements> *g_kept = new std::map<QString, Statements>;

Statements &statementsOf(const QString &conn)
{
    static std::once_flag hooked;
    std::call_once(hooked, [] {
        DbConnection::addCloseHook([](const QString &name) {
            Statements gone;
            QMutexLocker l(&g_lock);
            const auto it = g_kept->find(name);
            if (it == g_kept->end()) return;
            gone = std::move(it->second);
            g_kept->erase(it);
            l.unlock(); // released outside the lock
        });
    });
    QMutexLocker l(&g_lock);
    return (*g_kept)[conn];
}
} // namespace

TMyADOQuery &OpenKept(const QString &sql, const QVariantList &params, const QString &connectionName)
{
    const QString conn = connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName;
    Statements &kept = statementsOf(conn);
    auto &q = kept[sql];
    if (!q) {
        q = std::make_unique<TMyADOQuery>(conn);
        q->SQL.Add(sql);
    }
    q->CloseQuery();
    for (int i = 0; i < params.size(); ++i) q->setParam(QStringLiteral("v%1").arg(i), params[i]);
    q->OpenQuery();
    return *q;
}
}
