#include "core/base/currency.h"
#include <gtest/gtest.h>

TEST(Currency, ParsesDatabaseTextExactly)
{
    struct Case { const char *text; int64_t raw; };
    const Case cases[] = {
        {"0", 0}, {"12.34", 123400}, {"-12.3456", -123456}, {"+1.5", 15000}, {".5", 5000},
        {"12.34565", 123457},   // fifth decimal rounds half away from zero
        {"-12.34565", -123457}, {"12.34564", 123456}, {"922337203685477.5807", INT64_MAX},
        {"  7.00  ", 70000},
    };
    for (const auto &c : cases) {
        auto v = Currency::parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(v->raw(), c.raw) << c.text;
    }
    for (const char *bad : {"", "-", ".", "1.2.3", "1e3", "12a", "922337203685478"})
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Currency, FormatsAndRoundsHalfAwayFromZero)
{
    struct Case { int64_t raw; int dec; const char *text; };
    const Case cases[] = {
        {10050, 2, "1.01"}, {-10050, 2, "-1.01"}, {10049, 2, "1.00"}, {123456, 4, "12.3456"}, {123456, 0, "12"},
        {125000, 0, "13"}, {-125000, 0, "-13"}, {0, 2, "0.00"}, {-1, 2, "0.00"}, {-50, 2, "-0.01"}, {5, 3, "0.001"},
    };
    for (const auto &c : cases) EXPECT_EQ(Currency::fromRaw(c.raw).format(c.dec), QString::fromLatin1(c.text)) << c.raw;
    EXPECT_EQ(Currency::fromRaw(-123456).toSqlText(), QStringLiteral("-12.3456"));
    EXPECT_EQ(Currency::fromRaw(123456).truncated(2).raw(), 123400);
}

TEST(Currency, ArithmeticStaysExact)
{
    // 0.1 + 0.2 is exactly 0.3, unlike binary floating point
    EXPECT_EQ(Currency::fromString(u"0.1") + Currency::fromString(u"0.2"), Currency::fromString(u"0.3"));
    // quantity 3.333 at 2.99 = 9.96567 -> 9.9657
    EXPECT_EQ((Currency::fromString(u"3.333") * Currency::fromString(u"2.99")).toSqlText(), QStringLiteral("9.9657"));
    EXPECT_EQ((Currency::fromString(u"10") / Currency::fromString(u"3")).toSqlText(), QStringLiteral("3.3333"));
    EXPECT_EQ((Currency::fromString(u"-2") / Currency::fromString(u"3")).toSqlText(), QStringLiteral("-0.6667"));
    EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
    // large amounts do not overflow in the intermediate product
    EXPECT_EQ((Currency::fromString(u"900000000") * Currency::fromString(u"1000")).toSqlText(), QStringLiteral("900000000000.0000"));
}

TEST(Currency, FromVariant)
{
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("5.25"))).raw(), 52500);
    EXPECT_EQ(Currency::fromVariant(QVariant(7)).raw(), 70000);
    EXPECT_EQ(Currency::fromVariant(QVariant()).raw(), 0);
}
