#include "backoffice/members/engine/calendar.h"
#include "backoffice/members/engine/lunartable.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Calendar;

namespace {
struct Lunar {
    int y, m, d;
};

Lunar lunarOf(const QDate &date)
{
    quint16 y = 0, m = 0, d = 0;
    EXPECT_TRUE(SolarToLunar(date, y, m, d)) << date.toString(Qt::ISODate).toStdString();
    return {y, m, d};
}
}

TEST(Calendar, TableRowsAsPublished)
{
    struct Row { int year; quint16 word; int leap; int days; };
    const Row rows[] = {
        {1901, 0x4AE0, 0, 354}, {1902, 0xA570, 0, 355}, {1903, 0x5268, 5, 383}, {2023, 0x4DA8, 2, 384},
        {2024, 0x4B60, 0, 354}, {2033, 0x4AE8, 11, 384}, {2050, 0x55B0, 3, 384},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(LunarTable::MonthWords[r.year - 1901], r.word) << r.year;
        EXPECT_EQ(LunarLeapMonth(r.year), r.leap) << r.year;
        EXPECT_EQ(LunarYearDays(r.year), r.days) << r.year;
    }
    EXPECT_EQ(LunarTable::LeapNibbles[0], 0x00);
    EXPECT_EQ(LunarTable::LeapNibbles[1], 0x50);
    EXPECT_EQ(LunarTable::LeapNibbles[2], 0x04);
    EXPECT_EQ(LunarTable::LeapNibbles[74], 0x03);

    // 2023: months 1, 2, leap 2, 3 ... ; word 0x4DA8 = 0100 1101 1010 1000.
    EXPECT_EQ(LunarMonthDays(2023, 1), 29u);
    EXPECT_EQ(LunarMonthDays(2023, 2), 30u | (29u << 16));
    EXPECT_EQ(LunarMonthDays(2023, 3), 29u);
    EXPECT_EQ(LunarMonthDays(2023, 12), 30u);
    EXPECT_EQ(LunarMonthDays(2033, 11), 30u | (29u << 16));
}

TEST(Calendar, ValuesOutsideTheTables)
{
    EXPECT_EQ(LunarMonthDays(1900, 5), 30u);
    EXPECT_EQ(LunarMonthDays(1, 12), 30u);
    EXPECT_EQ(LunarYearDays(1900), 360);
    for (int year : {2051, 9999, 65535}) {
        EXPECT_EQ(LunarLeapMonth(year), 0);
        EXPECT_EQ(LunarMonthDays(year, 1), 0u);
        EXPECT_EQ(LunarYearDays(year), 0);
    }
    EXPECT_EQ(LunarLeapMonth(1900), 0);
    for (int month : {0, 13, -1})
        EXPECT_EQ(LunarMonthDays(2024, month), 0u);

    quint16 y = 9, m = 9, d = 9;
    for (const QDate &date : {QDate(1900, 12, 31), QDate(2051, 2, 11), QDate(1, 1, 1), QDate(9999, 12, 31), QDate()}) {
        EXPECT_FALSE(SolarToLunar(date, y, m, d)) << date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(y + m + d, 0);
        EXPECT_EQ(LunarDateText(1, date), QString());
    }
    LunarDate out;
    EXPECT_FALSE(LunarFromDayNumber(-1, out));
    EXPECT_FALSE(LunarFromDayNumber(std::numeric_limits<qint64>::max(), out));
    EXPECT_EQ(LunarDateText(2, QDate()), QString());
}

TEST(Calendar, SolarToLunarAtTheEdges)
{
    struct Case { QDate date; Lunar lunar; const char *mode1; };
    const Case cases[] = {
        {QDate(1901, 1, 1), {1900, 11, 11}, "11-11"},
        {QDate(1901, 1, 19), {1900, 11, 29}, "11-29"},
        {QDate(1901, 1, 20), {1900, 12, 1}, "12-01"},
        {QDate(1901, 2, 18), {1900, 12, 30}, "12-30"},
        {QDate(1901, 2, 19), {1901, 1, 1}, "01-01"},
        {QDate(2024, 2, 9), {2023, 12, 30}, "12-30"},
        {QDate(2024, 2, 10), {2024, 1, 1}, "01-01"},
        {QDate(2023, 3, 21), {2023, 2, 30}, "02-30"},
        {QDate(2023, 3, 22), {2023, 2, 1}, "02-01"},   // first day of the leap second month: no flag
        {QDate(2023, 4, 19), {2023, 2, 29}, "02-29"},  // last day of the leap month
        {QDate(2023, 4, 20), {2023, 3, 1}, "03-01"},
        {QDate(2033, 12, 22), {2033, 11, 1}, "11-01"}, // first day of the leap eleventh month
        {QDate(2024, 5, 7), {2024, 3, 29}, "03-29"},
        {QDate(2051, 2, 10), {2050, 12, 29}, "12-29"}, // the last supported day
        // New Year's days of the published calendar.
        {QDate(1949, 1, 29), {1949, 1, 1}, "01-01"},
        {QDate(2012, 1, 23), {2012, 1, 1}, "01-01"},
        {QDate(2018, 2, 16), {2018, 1, 1}, "01-01"},
        {QDate(2027, 2, 6), {2027, 1, 1}, "01-01"},
        {QDate(2012, 5, 21), {2012, 4, 1}, "04-01"},   // leap fourth month of 2012
        {QDate(2018, 11, 8), {2018, 10, 1}, "10-01"},
    };
    for (const Case &c : cases) {
        const Lunar l = lunarOf(c.date);
        const std::string at = c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(l.y, c.lunar.y) << at;
        EXPECT_EQ(l.m, c.lunar.m) << at;
        EXPECT_EQ(l.d, c.lunar.d) << at;
        EXPECT_EQ(LunarDateText(1, c.date), QString::fromLatin1(c.mode1)) << at;
    }
}

TEST(Calendar, TimeOfDayIsDropped)
{
    const QDate day(2023, 3, 22);
    for (const QTime &t : {QTime(0, 0), QTime(12, 30, 5), QTime(23, 59, 59, 999)}) {
        const QDateTime dt(day, t);
        EXPECT_EQ(DaysSince1901(dt), DaysSince1901(day));
        quint16 y, m, d;
        ASSERT_TRUE(SolarToLunar(dt, y, m, d));
        EXPECT_EQ(QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(d), QStringLiteral("2023-2-1"));
        EXPECT_EQ(LunarDateText(1, dt), QStringLiteral("02-01"));
        EXPECT_EQ(LunarDateText(5, dt), LunarDateText(5, day));
    }
    EXPECT_EQ(DaysSince1901(QDate(1901, 1, 1)), 0);
    EXPECT_EQ(DaysSince1901(QDate(1901, 2, 19)), 49);
    EXPECT_EQ(DaysSince1901(QDate(1900, 12, 31)), -1);
}

TEST(Calendar, TextModes)
{
    const QDate d(2024, 5, 7);
    EXPECT_EQ(LunarDateText(1, d), QStringLiteral("03-29"));
    EXPECT_EQ(LunarDateText(2, d), QStringLiteral("2024-05-7"));
    EXPECT_EQ(LunarDateText(3, d), QStringLiteral("2024/05/7"));
    EXPECT_EQ(LunarDateText(4, d), QStringLiteral("2024年05月7日"));
    EXPECT_EQ(LunarDateText(5, d), QStringLiteral("二○二四年○五月七日"));
    EXPECT_EQ(LunarDateText(5, d).at(1), QChar(0x25CB)); // white circle, not the ideographic zero
    EXPECT_EQ(LunarDateText(6, d), QStringLiteral("贰零贰肆年零伍月柒日"));
    EXPECT_EQ(LunarDateText(5, QDate(1986, 10, 31)), QStringLiteral("一九八六年一○月三一日"));
    EXPECT_EQ(LunarDateText(6, QDate(1986, 10, 31)), QStringLiteral("壹玖捌陆年壹零月叁壹日"));
    for (int mode : {0, 7, -1, 100})
        EXPECT_EQ(LunarDateText(mode, d), QString()) << mode;
    // The Gregorian modes do not depend on the lunar tables.
    EXPECT_EQ(LunarDateText(2, QDate(2100, 12, 1)), QStringLiteral("2100-12-1"));
}

TEST(Calendar, EveryYearIsTheSumOfItsMonths)
{
    qint64 total = 0;
    for (int year = FirstYear; year <= LastYear; ++year) {
        const int leap = LunarLeapMonth(year);
        ASSERT_GE(leap, 0);
        ASSERT_LE(leap, 12);
        const quint16 word = LunarTable::MonthWords[year - FirstYear];
        const int months = leap ? 13 : 12;
        int fromBits = 0, fromMonths = 0;
        for (int k = 1; k <= months; ++k)
            fromBits += (word >> (16 - k)) & 1 ? 30 : 29;
        EXPECT_EQ(word & ((1u << (16 - months)) - 1), 0u) << "bits below the last month, " << year;
        for (int m = 1; m <= 12; ++m) {
            const quint32 md = LunarMonthDays(year, m);
            EXPECT_TRUE((md & 0xFFFF) == 29 || (md & 0xFFFF) == 30) << year << "/" << m;
            if (m == leap)
                EXPECT_TRUE((md >> 16) == 29 || (md >> 16) == 30) << year << "/" << m;
            else
                EXPECT_EQ(md >> 16, 0u) << year << "/" << m;
            fromMonths += int(md & 0xFFFF) + int(md >> 16);
        }
        EXPECT_EQ(LunarYearDays(year), fromBits) << year;
        EXPECT_EQ(LunarYearDays(year), fromMonths) << year;
        EXPECT_TRUE(fromBits == 353 || fromBits == 354 || fromBits == 355 || (fromBits >= 383 && fromBits <= 385)) << year;
        total += fromBits;
    }
    // Lunar 1901-01-01 to the day after lunar 2050-12-29.
    EXPECT_EQ(total, QDate(1901, 2, 19).daysTo(QDate(2051, 2, 11)));
}

TEST(Calendar, ConsecutiveDaysNeverSkipOrRepeat)
{
    LunarDate prev;
    ASSERT_TRUE(LunarFromDayNumber(0, prev));
    bool inLeap = false;
    int leapMonthsSeen = 0;
    const qint64 last = DaysSince1901(QDate(2051, 2, 10));
    for (qint64 n = 1; n <= last; ++n) {
        LunarDate cur;
        ASSERT_TRUE(LunarFromDayNumber(n, cur)) << n;
        if (cur.year == prev.year && cur.month == prev.month && cur.day == prev.day + 1)
            ; // the next day of the same month
        else {
            ASSERT_EQ(cur.day, 1) << n;
            const int monthLength = prev.year < FirstYear
                ? (prev.month == 11 ? 29 : 30)
                : int(inLeap ? LunarMonthDays(prev.year, prev.month) >> 16 : LunarMonthDays(prev.year, prev.month) & 0xFFFF);
            ASSERT_EQ(prev.day, monthLength) << n;
            if (cur.year == prev.year && cur.month == prev.month) {
                // Entering the leap month, which repeats the month just ended.
                ASSERT_FALSE(inLeap) << n;
                ASSERT_EQ(LunarLeapMonth(cur.year), cur.month) << n;
                inLeap = true;
                ++leapMonthsSeen;
            } else if (cur.year == prev.year) {
                ASSERT_EQ(cur.month, prev.month + 1) << n;
                inLeap = false;
            } else {
                ASSERT_EQ(cur.year, prev.year + 1) << n;
                ASSERT_EQ(prev.month, 12) << n;
                ASSERT_EQ(cur.month, 1) << n;
                inLeap = false;
            }
        }
        prev = cur;
    }
    EXPECT_EQ(prev.year, 2050);
    EXPECT_EQ(prev.month, 12);
    EXPECT_EQ(prev.day, 29);
    int leapYears = 0;
    for (int y = FirstYear; y <= LastYear; ++y)
        leapYears += LunarLeapMonth(y) != 0;
    EXPECT_EQ(leapMonthsSeen, leapYears);
    LunarDate after;
    EXPECT_FALSE(LunarFromDayNumber(last + 1, after));
}
