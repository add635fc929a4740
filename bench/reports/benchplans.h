#pragma once
// What the report benchmarks share: a prepared statement with its values written in,
// its plan as the server ran it, and the yardstick of the ratios, one sequential scan
// of the movement journal.
#include "core/db/myadoquery.h"
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <algorithm>

namespace BenchPlans {
// The statement with its values written in (EXPLAIN takes no bound values here).
inline QString literal(TMyADOQuery &q)
{
    QString sql = q.SQL.Text();
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < q.ParamCount(); ++i) {
        const TParam &p = q.Parameters(i);
        const QString v = p.Value.isNull() ? QStringLiteral("null")
                                           : u'\'' + p.Value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        values << qMakePair(p.Name, v);
    }
    // longest names first, so ":v1" does not eat into ":v10"
    std::sort(values.begin(), values.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    for (const auto &[name, v] : values) sql.replace(u':' + name, v);
    return sql;
}

inline QString explain(const QString &conn, const QString &sql)
{
    TMyADOQuery e(conn);
    e.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + sql);
    e.OpenQuery();
    QString out;
    for (; !e.Eof(); e.Next()) out += e.Fields(0).AsString() + u'\n';
    return out;
}

// Milliseconds of one sequential scan of StockChange (index scans switched off for it).
inline double seqScanStockChange(const QString &conn)
{
    auto set = [&](const QString &sql) {
        TMyADOQuery q(conn);
        q.SQL.Add(sql);
        q.ExecQuery();
    };
    for (const char *s : {"enable_indexonlyscan", "enable_indexscan", "enable_bitmapscan"})
        set(QStringLiteral("set %1 = off").arg(QLatin1String(s)));
    QElapsedTimer t;
    t.start();
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select count(*), sum(Sl) from StockChange"));
    q.OpenQuery();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    for (const char *s : {"enable_indexonlyscan", "enable_indexscan", "enable_bitmapscan"})
        set(QStringLiteral("reset %1").arg(QLatin1String(s)));
    return ms;
}
}
