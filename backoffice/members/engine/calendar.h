#pragma once
// The lunar calendar: Gregorian dates to the Chinese lunar month and day (lunar
// birthdays are stored as "mm-dd" of the lunar month and day), and Gregorian dates
// written with three separators or in Chinese numerals. Plain functions over the two
// constant tables of lunartable.h; no state.
//
// Supported range: 1901-01-01 (lunar 1900, month 11, day 11) to 2051-02-10 (lunar
// 2050, month 12, day 29). Outside it the conversions fail and mode 1 of
// LunarDateText gives an empty text; no table is read outside its bounds.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace Calendar {
inline constexpr int FirstYear = 1901;
inline constexpr int LastYear = 2050;

// Number of the month followed by a leap month in lunar year `year`, 0 for none
// (also for a year outside 1901-2050).
int LunarLeapMonth(int year);
// Low 16 bits: days of month `month` (1..12) of lunar year `year`; high 16 bits: days
// of the leap month that follows it, 0 when it has none. 30 for any year before 1901;
// 0 for a month outside 1..12 or a year after 2050.
quint32 LunarMonthDays(int year, int month);
// Days of lunar year `year`: the sum of the 12 low and 12 high halves above.
int LunarYearDays(int year);
// Whole days from 1901-01-01 to the date (negative before it); the time of day is dropped.
qint64 DaysSince1901(const QDate &date);
qint64 DaysSince1901(const QDateTime &dateTime);

struct LunarDate {
    quint16 year = 0;
    quint16 month = 0; // a day of a leap month carries the number of the month it repeats
    quint16 day = 0;
};
// The lunar date of day n after 1901-01-01. False (and a zero date) outside the supported range.
bool LunarFromDayNumber(qint64 n, LunarDate &out);
// The lunar date of a Gregorian date (time of day ignored). False outside the range or for an invalid date.
bool SolarToLunar(const QDate &date, quint16 &year, quint16 &month, quint16 &day);
bool SolarToLunar(const QDateTime &dateTime, quint16 &year, quint16 &month, quint16 &day);

// Text of a date by mode:
// 1 lunar month and day "mm-dd" (empty outside the range); 2 "yyyy-mm-d"; 3 "yyyy/mm/d";
// 4 "yyyy年mm月d日"; 5 mode 4 in the numerals "○一二三四五六七八九"; 6 mode 4 in
// "零壹贰叁肆伍陆柒捌玖"; any other mode, or an invalid date: empty text.
QString LunarDateText(int mode, const QDate &date);
QString LunarDateText(int mode, const QDateTime &dateTime);
}
