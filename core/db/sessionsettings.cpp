#include "core/db/sessionsettings.h"
#include "core/db/exesql.h"

SessionSettings::SessionSettings(const QStringList &settings, const QString &connectionName) : m_connection(connectionName)
{
    try {
        for (const QString &s : settings) {
            DMx::ExeSQL(QStringLiteral("set ") + s, {}, m_connection);
            m_names << s.section(u' ', 0, 0);
        }
    } catch (...) {
        resetAll(); // the ones set before the failure
        throw;
    }
}

SessionSettings::~SessionSettings() { resetAll(); }

void SessionSettings::resetAll()
{
    for (const QString &name : std::as_const(m_names)) {
        try {
            DMx::ExeSQL(QStringLiteral("reset ") + name, {}, m_connection);
        } catch (...) {
            // a lost connection resets its settings itself
        }
    }
    m_names.clear();
}

QStringList SessionSettings::ShortJournalRange()
{
    return {QStringLiteral("jit = off"), QStringLiteral("random_page_cost = 1.1"), QStringLiteral("max_parallel_workers_per_gather = 0"),
            QStringLiteral("work_mem = '64MB'")};
}

QStringList SessionSettings::NoCompile() { return {QStringLiteral("jit = off")}; }

QStringList SessionSettings::PartsSideBySide(int parts)
{
    // (the scan sizes are the largest allowed: no scan inside a part is split)
    return {QStringLiteral("jit = off"), QStringLiteral("random_page_cost = 1.1"),
            QStringLiteral("max_parallel_workers_per_gather = %1").arg(qMax(0, parts - 1)),
            QStringLiteral("min_parallel_table_scan_size = '1TB'"), QStringLiteral("min_parallel_index_scan_size = '1TB'"),
            QStringLiteral("work_mem = '64MB'")};
}

QStringList SessionSettings::ForDays(qint64 days) { return days <= 62 ? ShortJournalRange() : NoCompile(); }
