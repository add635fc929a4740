#pragma once
// The plans of the statements a report benchmark ran: the statement with its bound
// values written in (EXPLAIN takes no bound values here), explained with ANALYZE and
// BUFFERS on the benchmark's connection.
#include "core/db/myadoquery.h"
#include <QList>
#include <QPair>
#include <QElapsedTimer>
#include <QString>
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
    std::sort(values.begin(), values.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    for (const auto &[name, v] : values) sql.replace(u':' + name, v);
    return sql;
}

inline QString explain(TMyADOQuery &statement, const QString &conn)
{
    TMyADOQuery e(conn);
    e.SQL.Add(QStringLiteral("explain (analyze, buffers) ") + literal(statement));
    e.OpenQuery();
    QString out;
    for (; !e.Eof(); e.Next()) out += e.Fields(0).AsString() + u'\n';
    return out;
}

// Milliseconds of one sequential scan of the journal, the yardstick of the ratios.
inline double seqScanMs(const QString &conn)
{
    const char *settings[] = {"enable_indexonlyscan", "enable_indexscan", "enable_bitmapscan"};
    auto run = [&](const QString &sql) {
        TMyADOQuery q(conn);
        q.SQL.Add(sql);
        q.ExecQuery();
    };
    for (const char *s : settings) run(QStringLiteral("set %1 = off").arg(QLatin1String(s)));
    QElapsedTimer t;
    t.start();
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select count(*), sum(Sl) from StockChange"));
    q.OpenQuery();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    for (const char *s : settings) run(QStringLiteral("reset %1").arg(QLatin1String(s)));
    return ms;
}
}
