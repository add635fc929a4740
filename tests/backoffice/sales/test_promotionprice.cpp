// The counter's effective-price rule over the cases a shop meets: no settings, retail
// discount, both member discount modes, the item's own discount of a member type,
// specials always, by date range and by weekday, unreadable periods, and the preview
// without a day. Retail 20.00, member 18.00, normal special 15.00, member special 14.00.
#include "backoffice/sales/engine/promotionprice.h"
#include <gtest/gtest.h>

using namespace PromotionPrice;

namespace {
Currency c(const char *t) { return Currency::fromString(QString::fromLatin1(t)); }

struct Case {
    const char *name;
    std::optional<CounterSettings> settings;
    std::optional<Member> member;
    std::optional<QDate> day;
    const char *price, *rate;
    bool special;
};

CounterSettings discount(const char *dzl, int zsz = 0)
{
    CounterSettings s;
    s.dzl = c(dzl);
    s.zszZt = zsz;
    return s;
}
CounterSettings special(int rqZt = 0, const QString &rq1 = {}, const QString &rq2 = {}, const QString &rq3 = {},
                        const char *dzl = "1")
{
    CounterSettings s = discount(dzl);
    s.sptj = true;
    s.tjje = c("15");
    s.hytjje = c("14");
    s.rqZt = rqZt;
    s.rq1 = rq1;
    s.rq2 = rq2;
    s.rq3 = rq3;
    return s;
}
Member member(const char *k, std::optional<const char *> l = std::nullopt)
{
    Member m;
    m.typeDiscount = c(k);
    if (l) m.itemTypeRate = c(*l);
    return m;
}
const QDate sat(2025, 5, 31), sun(2025, 6, 1);
}

TEST(PromotionPrice, Cases)
{
    const Case cases[] = {
        {"no settings, no member", std::nullopt, std::nullopt, sat, "20", "1", false},
        {"no settings, member", std::nullopt, member("0.9"), sat, "18", "0.9", false},
        {"retail discount", discount("0.8"), std::nullopt, sat, "20", "0.8", false},
        {"lowest rate: retail lower", discount("0.8"), member("0.9"), sat, "18", "0.8", false},
        {"lowest rate: tie", discount("0.9"), member("0.9"), sat, "18", "0.9", false},
        {"discount on discount", discount("0.8", 1), member("0.9"), sat, "18", "0.72", false},
        {"type rate of the item", discount("0.8", 1), member("0.9", "0.85"), sat, "20", "0.85", false},
        {"special always, member", special(), member("0.9", "0.85"), sat, "14", "1", true},
        {"special always, no member", special(), std::nullopt, sat, "15", "1", true},
        {"special range, last day", special(1, "2025-05-01", "2025-05-31", {}, "0.8"), std::nullopt, sat, "15", "1", true},
        {"special range, day after", special(1, "2025-05-01", "2025-05-31", {}, "0.8"), std::nullopt, sun, "20", "0.8", false},
        {"weekday Sat mask on Sat", special(2, {}, {}, "0000001"), std::nullopt, sat, "15", "1", true},
        {"weekday Sat mask on Sun", special(2, {}, {}, "0000001"), std::nullopt, sun, "20", "1", false},
        {"weekday Sun mask on Sun", special(2, {}, {}, "1000000"), std::nullopt, sun, "15", "1", true},
        {"weekday Sun mask on Sat", special(2, {}, {}, "1000000"), std::nullopt, sat, "20", "1", false},
        {"unreadable period", special(1, "abc", "2025-05-31"), std::nullopt, sat, "20", "1", false},
        {"unreadable mask", special(2, {}, {}, "01x"), std::nullopt, sat, "20", "1", false},
        {"preview ignores the period", special(1, "2025-05-01", "2025-05-31"), std::nullopt, std::nullopt, "15", "1", true},
    };
    for (const Case &k : cases) {
        Input in;
        in.settings = k.settings;
        in.member = k.member;
        in.day = k.day;
        in.retailPrice = c("20");
        in.memberPrice = c("18");
        const Result r = GetPrice(in);
        EXPECT_EQ(r.price, c(k.price)) << k.name;
        EXPECT_EQ(r.rate, c(k.rate)) << k.name;
        EXPECT_EQ(r.special, k.special) << k.name;
    }
}

TEST(PromotionPrice, RatesAndProductsKeepFourDecimals)
{
    Input in;
    in.settings = discount("0.33335", 1);
    in.member = member("0.33335");
    in.retailPrice = c("20");
    in.memberPrice = c("9.99");
    const Result r = GetPrice(in);
    // each rate rounds half away from zero to 0.3334 first; the product to four decimals
    EXPECT_EQ(r.rate, c("0.1112"));
    EXPECT_EQ(r.finalPrice(), c("1.1109"));
}
