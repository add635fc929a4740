#pragma once
// Dates and times are stored as text "yyyy-mm-dd hh:mm:ss"; reports select by the
// leading 10 (day) or 7 (month) characters. These helpers are the one place that
// makes and reads those texts.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace DateText {
inline constexpr const char *DateFormat = "yyyy-MM-dd";
inline constexpr const char *TimeFormat = "HH:mm:ss";
inline constexpr const char *DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

QString date(const QDate &d);                 // "2026-12-17"
QString dateTime(const QDateTime &dt);        // "2026-12-17 09:05:01"
QString month(const QDate &d);                // "2026-12"
QString today();
QString now();
QString compactDate(const QDate &d);          // "20261217" (document numbers)
QString compactDateTime(const QDateTime &dt); // "20261217090501" (time-stamp keys)
// Reads "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss" (the first 10 characters count for a date).
QDate parseDate(const QString &text);
QDateTime parseDateTime(const QString &text);
// The quick date ranges of the lists' "更多查询" menu, by position: 0 今天, 1 昨天,
// 2 本周 (Monday to today), 3 本月, 4 本年, 5 所有 (2000-01-01 to today).
struct Range { QDate from, to; };
Range quickRange(int preset, const QDate &today);

// Overridable clock for tests: when set, today()/now() use it.
void setClockForTests(const QDateTime &fixed); // invalid QDateTime resets
QDateTime currentDateTime();
}
