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
}
