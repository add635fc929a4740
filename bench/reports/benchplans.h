#pragma once
// The plans the report benchmarks write beside their figures: a prepared statement
// with its bound values written in (EXPLAIN takes no bound values here), explained
// with ANALYZE and BUFFERS on the benchmark's connection.
#include "core/db/myadoquery.h"
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace BenchPlans {
inline QString literal(TMyADOQuery &q)
{
    QString sql = q.SQL.Text();
    QList<QPair<QString, QString>> values;
    for (int i = 0; i < q.ParamCount(); ++i) {
        const TParam &p = q.Parameters(i);
        QString v = p.Value.toString();
        v.replace(u'\'', QStringLiteral("''"));
        values << qMakePair(p.Name, u'\'' + v + u'\'');
    }
    // longer names first, so ":v10" is not taken for ":v1"
    std::sort(values.begin(), values.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    for (const auto &[name, v] : values) sql.replace(u':' + name, v);
    return sql;
}

// One sequential scan of the journal, the yardstick of the reports' ratios (ms).
inline double seqScanStockChangeMs(const QString &conn)
{
    const auto run = [&](const QString &sql) {
        TMyADOQuery q(conn);
        q.SQL.Add(sql);
        q.ExecQuery();
    };
    const QStringList scans{QStringLiteral("enable_indexonlyscan"), QStringLiteral("enable_indexscan"), QStringLiteral("enable_bitmapscan")};
    for (const QString &s : scans) run(QStringLiteral("set ") + s + QStringLiteral(" = off"));
    QElapsedTimer t;
    t.start();
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select count(*), sum(Sl) from StockChange"));
    q.OpenQuery();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    for (const QString &s : scans) run(QStringLiteral("reset ") + s);
    return ms;
}

inline QString explain(const QString &conn, TMyADOQuery &prepared)
{
    TMyADOQuery e(conn);
    e.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + literal(prepared));
    e.OpenQuery();
    QString out;
    for (; !e.Eof(); e.Next()) out += e.Fields(0).AsString() + u'\n';
    return out;
}

// The same without just-in-time compiling, as the report engine opens its grouped
// statements and footers.
inline QString explainUncompiled(const QString &conn, TMyADOQuery &prepared)
{
    TMyADOQuery set(conn);
    set.SQL.Add(QStringLiteral("set jit = off"));
    set.ExecQuery();
    const QString out = explain(conn, prepared);
    TMyADOQuery reset(conn);
    reset.SQL.Add(QStringLiteral("reset jit"));
    reset.ExecQuery();
    return out;
}

// The same, argument orders of the earlier callers.
inline QString explain(TMyADOQuery &statement, const QString &conn) { return explain(conn, statement); }
inline double seqScanMs(const QString &conn) { return seqScanStockChangeMs(conn); }
inline QString explain(const QString &conn, const QString &sql)
{
    TMyADOQuery e(conn);
    e.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + sql);
    e.OpenQuery();
    QString out;
    for (; !e.Eof(); e.Next()) out += e.Fields(0).AsString() + u'\n';
    return out;
}
inline double seqScanStockChange(const QString &conn) { return seqScanStockChangeMs(conn); }
}
