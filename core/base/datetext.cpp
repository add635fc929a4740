#include "core/base/datetext.h"

namespace {
QDateTime g_fixed;
}

namespace DateText {
QString date(const QDate &d) { return d.toString(QLatin1String(DateFormat)); }
QString dateTime(const QDateTime &dt) { return dt.toString(QLatin1String(DateTimeFormat)); }
QString month(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM")); }
QDateTime currentDateTime() { return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime(); }
QString today() { return date(currentDateTime().date()); }
QString now() { return dateTime(currentDateTime()); }
QString compactDate(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }
QString compactDateTime(const QDateTime &dt) { return dt.toString(QStringLiteral("yyyyMMddHHmmss")); }
QDate parseDate(const QString &text) { return QDate::fromString(text.left(10), QLatin1String(DateFormat)); }
QDateTime parseDateTime(const QString &text)
{
    QDateTime dt = QDateTime::fromString(text.left(19), QLatin1String(DateTimeFormat));
    if (!dt.isValid()) {
        QDate d = parseDate(text);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}
void setClockForTests(const QDateTime &fixed) { g_fixed = fixed; }

Range quickRange(int preset, const QDate &today)
{
    switch (preset) {
    case 1: return {today.addDays(-1), today.addDays(-1)};
    case 2: return {today.addDays(1 - today.dayOfWeek()), today};
    case 3: return {QDate(today.year(), today.month(), 1), today};
    case 4: return {QDate(today.year(), 1, 1), today};
    case 5: return {QDate(2000, 1, 1), today};
    default: return {today, today};
    }
}
}
