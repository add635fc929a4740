#include "backoffice/members/engine/calendar.h"

#include "backoffice/members/engine/lunartable.h"

#include <bit>
#include <limits>

namespace Calendar {
namespace {
static_assert(FirstYear == LunarTable::FirstYear && LastYear == LunarTable::LastYear);

// Days from 1901-01-01 to the first day of lunar 1901 (1901-02-19): the rest of
// lunar 1900, whose month 11 has 29 days and month 12 has 30.
constexpr qint64 DaysOfLunar1900 = 49;
constexpr qint64 Lunar1900Month11Left = 19; // 1901-01-01 is the 11th day of month 11

bool inTable(int year) { return year >= FirstYear && year <= LastYear; }

// Length of the k-th month (1..13, leap month counted in place) of a year in the table.
int monthAt(int year, int k)
{
    const quint16 word = LunarTable::MonthWords[year - FirstYear];
    return (word >> (16 - k)) & 1 ? 30 : 29;
}
}

int LunarLeapMonth(int year)
{
    if (!inTable(year))
        return 0;
    const int i = year - FirstYear;
    const quint8 b = LunarTable::LeapNibbles[i / 2];
    return i % 2 == 0 ? b >> 4 : b & 0x0F;
}

quint32 LunarMonthDays(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (year < FirstYear)
        return 30;
    if (year > LastYear)
        return 0;
    const int leap = LunarLeapMonth(year);
    const int k = (leap != 0 && month > leap) ? month + 1 : month;
    quint32 days = quint32(monthAt(year, k));
    if (month == leap)
        days |= quint32(monthAt(year, k + 1)) << 16;
    return days;
}

int LunarYearDays(int year)
{
    if (inTable(year)) {
        // The sum of the month lengths straight from the word: 29 days per month plus
        // one for each month of 30 days (the bits below the last month are 0).
        const int months = LunarLeapMonth(year) ? 13 : 12;
        return 29 * months + std::popcount(LunarTable::MonthWords[year - FirstYear]);
    }
    int sum = 0;
    for (int m = 1; m <= 12; ++m) {
        const quint32 d = LunarMonthDays(year, m);
        sum += int(d & 0xFFFF) + int(d >> 16);
    }
    return sum;
}

qint64 DaysSince1901(const QDate &date)
{
    if (!date.isValid())
        return std::numeric_limits<qint64>::min();
    return QDate(1901, 1, 1).daysTo(date);
}

qint64 DaysSince1901(const QDateTime &dateTime)
{
    return DaysSince1901(dateTime.date());
}

bool LunarFromDayNumber(qint64 n, LunarDate &out)
{
    out = LunarDate{};
    if (n < 0)
        return false;
    if (n < DaysOfLunar1900) {
        out.year = 1900;
        if (n < Lunar1900Month11Left) {
            out.month = 11;
            out.day = quint16(n + 11);
        } else {
            out.month = 12;
            out.day = quint16(n - 18);
        }
        return true;
    }
    n -= DaysOfLunar1900;
    int year = FirstYear;
    for (; year <= LastYear; ++year) {
        const int days = LunarYearDays(year);
        if (days > n)
            break;
        n -= days;
    }
    if (year > LastYear)
        return false; // after the last day of lunar 2050
    const int leap = LunarLeapMonth(year);
    int month = 1;
    for (; month <= 12; ++month) {
        const quint32 d = LunarMonthDays(year, month);
        if (qint64(d & 0xFFFF) > n)
            break;
        n -= d & 0xFFFF;
        if (month == leap) {
            if (qint64(d >> 16) > n)
                break; // a day of the leap month: reported with the month it repeats
            n -= d >> 16;
        }
    }
    if (month > 12)
        return false; // cannot happen: n is below the year's length
    out.year = quint16(year);
    out.month = quint16(month);
    out.day = quint16(n + 1);
    return true;
}

bool SolarToLunar(const QDate &date, quint16 &year, quint16 &month, quint16 &day)
{
    LunarDate d;
    const bool ok = date.isValid() && LunarFromDayNumber(DaysSince1901(date), d);
    year = d.year;
    month = d.month;
    day = d.day;
    return ok;
}

bool SolarToLunar(const QDateTime &dateTime, quint16 &year, quint16 &month, quint16 &day)
{
    return SolarToLunar(dateTime.date(), year, month, day);
}

namespace {
QString inNumerals(QString text, const QString &digits)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = digits.at(c.unicode() - '0');
    }
    return text;
}
}

QString LunarDateText(int mode, const QDate &date)
{
    if (!date.isValid())
        return {};
    if (mode == 1) {
        quint16 y, m, dd;
        if (!SolarToLunar(date, y, m, dd))
            return {};
        return QStringLiteral("%1-%2").arg(m, 2, 10, QLatin1Char('0')).arg(dd, 2, 10, QLatin1Char('0'));
    }
    const QString yyyy = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString d = QString::number(date.day());
    const QString chinese = yyyy + QStringLiteral("年") + mm + QStringLiteral("月") + d + QStringLiteral("日");
    switch (mode) {
    case 2:
        return yyyy + QLatin1Char('-') + mm + QLatin1Char('-') + d;
    case 3:
        return yyyy + QLatin1Char('/') + mm + QLatin1Char('/') + d;
    case 4:
        return chinese;
    case 5:
        // The first numeral is the white circle U+25CB, not the ideographic zero.
        return inNumerals(chinese, QStringLiteral("\u25CB一二三四五六七八九"));
    case 6:
        return inNumerals(chinese, QStringLiteral("零壹贰叁肆伍陆柒捌玖"));
    default:
        return {};
    }
}

QString LunarDateText(int mode, const QDateTime &dateTime)
{
    return LunarDateText(mode, dateTime.date());
}
}
