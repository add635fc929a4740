#include "core/db/sessionsettings.h"
#include "core/db/exesql.h"

SessionSettings::SessionSettings(const QStringList &settings, const QString &connectionName) : m_connection(connectionName)
{
    for (const QString &s : settings) {
        DMx::ExeSQL(QStringLiteral("set ") + s, {}, m_connection);
        m_names << s.section(u' ', 0, 0);
    }
}

SessionSettings::~SessionSettings()
{
    for (const QString &name : m_names) {
        try {
            DMx::ExeSQL(QStringLiteral("reset ") + name, {}, m_connection);
        } catch (...) {
            // a lost connection resets its settings itself
        }
    }
}

QStringList SessionSettings::ShortJournalRange()
{
    return {QStringLiteral("jit = off"), QStringLiteral("random_page_cost = 1.1"), QStringLiteral("max_parallel_workers_per_gather = 0"),
            QStringLiteral("work_mem = '64MB'")};
}

QStringList SessionSettings::NoCompile() { return {QStringLiteral("jit = off")}; }

QStringList SessionSettings::ForDays(qint64 days) { return days <= 62 ? ShortJournalRange() : NoCompile(); }
