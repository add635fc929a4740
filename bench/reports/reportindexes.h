#pragma once
// The indexes the reports add to the movement journal and the document heads, and the
// upkeep they add to the writing transactions (triggers keeping report figures), which
// every posting pays for. bench_posting drops them when KORVEX_BENCH_NO_REPORT_INDEXES
// is set, so the counter sale is measured with and without them (goal: within 5 %);
// set to "history", it drops the business history's only. Each report that adds such
// an index or trigger names it here.
#include "core/db/myadoquery.h"
#include <QPair>
#include <QStringList>

namespace ReportIndexes {
// The business history's: the heads' row counts and the indexes reading them.
inline QStringList historyNames() { return {QStringLiteral("stockchange_history_stockdocs"), QStringLiteral("pj_ck_history_irregular"),
                                              QStringLiteral("pj_rk_history_irregular")}; }
// The profit statement's: the heads of the kinds its sales lines leave out, the
// purchase-return lines (both partial; ix_money.sql makes them again).
inline QStringList moneyNames() { return {QStringLiteral("pj_ck_other_kinds"), QStringLiteral("stockchange_purchase_returns")}; }
inline QStringList names()
{
    return QStringList{QStringLiteral("stockchange_stockdocs"), QStringLiteral("stockchange_date"), QStringLiteral("stockchange_receipts")} +
           historyNames() + moneyNames();
}
// (trigger, table), all of them the business history's (its share of the journal's
// one insert trigger aside)
inline QList<QPair<QString, QString>> triggers()
{
    return {{QStringLiteral("historyrows_head"), QStringLiteral("PJ_CK")},
            {QStringLiteral("historyrows_head"), QStringLiteral("PJ_RK")},
            {QStringLiteral("kv_historyrows_twin"), QStringLiteral("PJ_CK")},
            {QStringLiteral("kv_historyrows_delete"), QStringLiteral("StockChange")},
            {QStringLiteral("kv_historyrows_truncate"), QStringLiteral("StockChange")},
            {QStringLiteral("kv_historyrows_update"), QStringLiteral("StockChange")}};
}
inline bool dropRequested() { return qEnvironmentVariableIsSet("KORVEX_BENCH_NO_REPORT_INDEXES"); }
inline void drop(const QString &conn)
{
    const auto run = [&](const QString &sql) {
        TMyADOQuery q(conn);
        q.SQL.Add(sql);
        q.ExecQuery();
    };
    const bool historyOnly = qEnvironmentVariable("KORVEX_BENCH_NO_REPORT_INDEXES") == QLatin1String("history");
    for (const QString &n : historyOnly ? historyNames() : names()) run(QStringLiteral("drop index if exists ") + n);
    for (const auto &[trigger, table] : triggers()) run(QStringLiteral("drop trigger if exists %1 on %2").arg(trigger, table));
    // the journal's inserts: its one insert trigger written without the history's part
    run(QStringLiteral("select kv_SummaryTriggersMake(array['historyrows'])"));
}
}
