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

namespace {
// The kept statement `sql` of the connection with `params` bound, its last rows closed.
TMyADOQuery &bound(const QString &sql, const QVariantList &params, const QString &connectionName)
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
    return *q;
}
} // namespace

TMyADOQuery &OpenKept(const QString &sql, const QVariantList &params, const QString &connectionName)
{
    TMyADOQuery &q = bound(sql, params, connectionName);
    q.OpenQuery();
    return q;
}

int ExecKept(const QString &sql, const QVariantList &params, const QString &connectionName)
{
    return bound(sql, params, connectionName).ExecQuery();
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

namespace {
// One row of to_json(record) text, {"name":value,...}, in column order: names in lower
// case, values as json_each_text gives them (strings unescaped, numbers and true/false
// as written, null as null, arrays and objects as their JSON text).
class JsonRow {
public:
    explicit JsonRow(const QString &text) : m_s(text) {}
    KeptRows::Row parse()
    {
        KeptRows::Row row;
        if (!take(u'{')) throw DbError(QStringLiteral("批量读取的结果无法解析"));
        if (take(u'}')) return row;
        do {
            row.names << string().toLower();
            if (!take(u':')) throw DbError(QStringLiteral("批量读取的结果无法解析"));
            row.values << value();
        } while (take(u','));
        if (!take(u'}')) throw DbError(QStringLiteral("批量读取的结果无法解析"));
        return row;
    }

private:
    bool take(QChar c)
    {
        skipBlanks();
        if (m_at < m_s.size() && m_s[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    void skipBlanks()
    {
        while (m_at < m_s.size() && (m_s[m_at] == u' ' || m_s[m_at] == u'\n' || m_s[m_at] == u'\t' || m_s[m_at] == u'\r'))
            ++m_at;
    }
    QString string()
    {
        skipBlanks();
        if (m_at >= m_s.size() || m_s[m_at] != u'"') throw DbError(QStringLiteral("批量读取的结果无法解析"));
        ++m_at;
        QString out;
        while (m_at < m_s.size() && m_s[m_at] != u'"') {
            const QChar c = m_s[m_at++];
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (m_at >= m_s.size()) break;
            switch (m_s[m_at++].unicode()) {
            case 'b': out += u'\b'; break;
            case 'f': out += u'\f'; break;
            case 'n': out += u'\n'; break;
            case 'r': out += u'\r'; break;
            case 't': out += u'\t'; break;
            case 'u':
                out += QChar(char16_t(m_s.mid(m_at, 4).toUShort(nullptr, 16)));
                m_at += 4;
                break;
            default: out += m_s[m_at - 1]; // \" \\ \/
            }
        }
        ++m_at; // the closing quote
        return out;
    }
    QVariant value()
    {
        skipBlanks();
        if (m_at >= m_s.size()) throw DbError(QStringLiteral("批量读取的结果无法解析"));
        if (m_s[m_at] == u'"') return string();
        const qsizetype from = m_at;
        if (m_s[m_at] == u'[' || m_s[m_at] == u'{') {
            // an array or object: its text as it stands
            int depth = 0;
            bool inString = false;
            for (; m_at < m_s.size(); ++m_at) {
                const QChar c = m_s[m_at];
                if (inString) {
                    if (c == u'\\') ++m_at;
                    else if (c == u'"') inString = false;
                } else if (c == u'"') {
                    inString = true;
                } else if (c == u'[' || c == u'{') {
                    ++depth;
                } else if ((c == u']' || c == u'}') && --depth == 0) {
                    ++m_at;
                    break;
                }
            }
            return m_s.mid(from, m_at - from);
        }
        while (m_at < m_s.size() && m_s[m_at] != u',' && m_s[m_at] != u'}') ++m_at;
        const QString token = m_s.mid(from, m_at - from).trimmed();
        if (token == QLatin1String("null")) return QVariant();
        return token;
    }
    const QString &m_s;
    qsizetype m_at = 0;
};
} // namespace

void KeptBatch::open(const QString &connectionName)
{
    for (auto &r : m_rows) r.clear();
    if (m_sql.isEmpty()) {
        m_open = true;
        return;
    }
    // each read's rows as json text (keys in column order, values as the server writes
    // them), one row per record, tagged by read and row number
    QStringList parts;
    for (qsizetype i = 0; i < m_sql.size(); ++i)
        parts << QStringLiteral("select %1 as k, row_number() over () as o, to_json(x)::text as j from (%2) x").arg(i).arg(m_sql[i]);
    const QString sql = QStringLiteral("select b.k, b.j from (") + parts.join(QStringLiteral(" union all "))
                        + QStringLiteral(") b order by b.k, b.o");
    TMyADOQuery &q = OpenKept(sql, m_params, connectionName);
    for (; !q.Eof(); q.Next()) {
        const int rk = q.Fields(0).AsInteger();
        if (rk < 0 || rk >= m_rows.size()) continue;
        const QString text = q.Fields(1).AsString();
        m_rows[rk] << JsonRow(text).parse();
    }
    q.CloseQuery();
    m_open = true;
}

KeptRead KeptBatch::emptyCondition() const
{
    QStringList none;
    for (const QString &sql : m_sql) none << QStringLiteral("not exists (%1)").arg(sql);
    return {none.join(QStringLiteral(" and ")), m_params};
}

KeptRows KeptBatch::rows(const QString &name) const
{
    const auto it = m_index.constFind(name);
    if (it == m_index.constEnd()) return KeptRows();
    return KeptRows(m_rows[*it]);
}
}

