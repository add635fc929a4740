#include "core/db/keptstatements.h"
#include "core/db/dbconnection.h"
#include "core/db/dberror.h"
#include <QRegularExpression>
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

TField KeptRows::Fields(int index) const
{
    if (Eof() || index < 0 || index >= m_rows[m_at].values.size()) return TField();
    return TField(m_rows[m_at].values[index]);
}

TField KeptRows::FieldByName(const QString &name) const
{
    if (Eof()) return TField();
    const Row &r = m_rows[m_at];
    const qsizetype i = r.names.indexOf(name.toLower());
    if (i < 0) throw DbError(QStringLiteral("字段不存在：") + name);
    return TField(r.values[i]);
}

void KeptBatch::add(const QString &name, const KeptRead &read)
{
    if (m_index.contains(name)) return;
    // the read's own :vN become the batch's :v(offset + N)
    static const QRegularExpression param(QStringLiteral(":v(\\d+)\\b"));
    const qsizetype offset = m_params.size();
    QString sql;
    qsizetype from = 0;
    for (auto it = param.globalMatch(read.sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sql += QStringView(read.sql).mid(from, m.capturedStart() - from);
        sql += QStringLiteral(":v%1").arg(offset + m.captured(1).toLongLong());
        from = m.capturedEnd();
    }
    sql += QStringView(read.sql).mid(from);
    m_index.insert(name, int(m_sql.size()));
    m_sql << sql;
    m_params << read.params;
    m_rows << QList<KeptRows::Row>();
    m_open = false;
}

void KeptBatch::open(const QString &connectionName)
{
    for (auto &r : m_rows) r.clear();
    if (m_sql.isEmpty()) {
        m_open = true;
        return;
    }
    // each read's rows as json objects (key order and text kept), one row per field,
    // tagged by read and row number
    QStringList parts;
    for (qsizetype i = 0; i < m_sql.size(); ++i)
        parts << QStringLiteral("select %1 as k, row_number() over () as o, to_json(x) as j from (%2) x").arg(i).arg(m_sql[i]);
    const QString sql = QStringLiteral("select b.k, b.o, e.key, e.value from (") + parts.join(QStringLiteral(" union all "))
                        + QStringLiteral(") b, json_each_text(b.j) with ordinality as e(key, value, n) order by b.k, b.o, e.n");
    TMyADOQuery &q = OpenKept(sql, m_params, connectionName);
    int k = -1;
    qint64 o = -1;
    for (; !q.Eof(); q.Next()) {
        const int rk = q.Fields(0).AsInteger();
        const qint64 ro = q.Fields(1).AsLargeInt();
        if (rk < 0 || rk >= m_rows.size()) continue;
        if (rk != k || ro != o) {
            m_rows[rk] << KeptRows::Row();
            k = rk, o = ro;
        }
        KeptRows::Row &row = m_rows[rk].last();
        row.names << q.Fields(2).AsString().toLower();
        const TField v = q.Fields(3);
        row.values << (v.IsNull() ? QVariant() : QVariant(v.AsString()));
    }
    q.CloseQuery();
    m_open = true;
}

KeptRows KeptBatch::rows(const QString &name) const
{
    const auto it = m_index.constFind(name);
    if (it == m_index.constEnd()) return KeptRows();
    return KeptRows(m_rows[*it]);
}
}

