#pragma once
// The indexes the reports add to the movement journal, which every posting pays for.
// bench_posting drops them when KORVEX_BENCH_NO_REPORT_INDEXES is set, so the counter
// sale is measured with and without them (goal: within 5 %). Each report that adds an
// index to the journal names it here.
#include "core/db/myadoquery.h"
#include <QStringList>

namespace ReportIndexes {
inline QStringList names() { return {QStringLiteral("stockchange_stockdocs"), QStringLiteral("stockchange_date"),
                                       QStringLiteral("stockchange_receipts")}; }
inline bool dropRequested() { return qEnvironmentVariableIsSet("KORVEX_BENCH_NO_REPORT_INDEXES"); }
inline void drop(const QString &conn)
{
    for (const QString &n : names()) {
        TMyADOQuery q(conn);
        q.SQL.Add(QStringLiteral("drop index if exists ") + n);
        q.ExecQuery();
    }
}
}
