#include "core/db/sessionsettings.h"
#include "core/db/exesql.h"

namespace {
// A quoted literal of one of the settings' own names or values (written in this file,
// never typed by a user).
QString literal(QString text)
{
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\'')) text = text.mid(1, text.size() - 2);
    return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
}
} // namespace

// The settings are set in one statement and reset in one, so a guarded statement pays
// two round trips for them whatever their number. A refused setting fails the whole
// statement, which keeps none of them.
SessionSettings::SessionSettings(const QStringList &settings, const QString &connectionName) : m_connection(connectionName)
{
    if (settings.isEmpty()) return;
    QStringList calls, names;
    for (const QString &s : settings) {
        const QString name = s.section(u'=', 0, 0).trimmed();
        calls << QStringLiteral("set_config(%1, %2, false)").arg(literal(name), literal(s.section(u'=', 1).trimmed()));
        names << name;
    }
    DMx::ExeSQL(QStringLiteral("select ") + calls.join(QStringLiteral(", ")), {}, m_connection);
    m_names = names;
}

SessionSettings::~SessionSettings() { resetAll(); }

void SessionSettings::resetAll()
{
    if (m_names.isEmpty()) return;
    QStringList names;
    for (const QString &name : std::as_const(m_names)) names << literal(name);
    m_names.clear();
    try {
        // what "reset" gives each of them
        DMx::ExeSQL(QStringLiteral("select set_config(s.name, s.reset_val, false) from pg_settings s where s.name in (%1)")
                        .arg(names.join(QStringLiteral(", "))),
                    {}, m_connection);
    } catch (...) {
        // a lost connection resets its settings itself
    }
}

QStringList SessionSettings::ShortJournalRange()
{
    return {QStringLiteral("jit = off"), QStringLiteral("random_page_cost = 1.1"), QStringLiteral("max_parallel_workers_per_gather = 0"),
            QStringLiteral("work_mem = '64MB'")};
}

// The connections are opened without compiling (DbConnection), so nothing to set.
QStringList SessionSettings::NoCompile() { return {}; }

QStringList SessionSettings::CachedPages() { return {QStringLiteral("jit = off"), QStringLiteral("random_page_cost = 1.1")}; }

QStringList SessionSettings::PartsSideBySide(int parts)
{
    // (the scan sizes are the largest allowed: no scan inside a part is split)
    return CachedPages() << QStringLiteral("max_parallel_workers_per_gather = %1").arg(qMax(0, parts - 1))
                         << QStringLiteral("min_parallel_table_scan_size = '1TB'")
                         << QStringLiteral("min_parallel_index_scan_size = '1TB'") << QStringLiteral("work_mem = '64MB'");
}

QStringList SessionSettings::ForDays(qint64 days) { return days <= 62 ? ShortJournalRange() : NoCompile(); }

QStringList SessionSettings::WholeSets() { return CachedPages() << QStringLiteral("enable_nestloop = off"); }

QStringList SessionSettings::WideGroups()
{
    return WholeSets() << QStringLiteral("max_parallel_workers_per_gather = 4") << QStringLiteral("work_mem = '32MB'")
                       << QStringLiteral("enable_indexonlyscan = off");
}
