// The quick date ranges of the lists.
#include "core/base/datetext.h"
#include <gtest/gtest.h>

TEST(DateTextTest, QuickRanges)
{
    const QDate wednesday(2024, 5, 8);
    struct Case { int preset; QDate from, to; } cases[] = {
        {0, wednesday, wednesday},
        {1, QDate(2024, 5, 7), QDate(2024, 5, 7)},
        {2, QDate(2024, 5, 6), wednesday},
        {3, QDate(2024, 5, 1), wednesday},
        {4, QDate(2024, 1, 1), wednesday},
        {5, QDate(2000, 1, 1), wednesday},
    };
    for (const Case &c : cases) {
        const DateText::Range r = DateText::quickRange(c.preset, wednesday);
        EXPECT_EQ(r.from, c.from) << c.preset;
        EXPECT_EQ(r.to, c.to) << c.preset;
    }
    // a Monday's week starts that day
    EXPECT_EQ(DateText::quickRange(2, QDate(2024, 5, 6)).from, QDate(2024, 5, 6));
}
