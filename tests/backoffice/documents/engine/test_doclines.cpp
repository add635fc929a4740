// Line arithmetic of the document kit: one rounding of the line amount, base
// quantities and prices of auxiliary-unit lines, entry rounding, the discount check
// and the prices each side proposes and offers.
#include "core/lines/docline.h"
#include "core/admin/sysparams.h"
#include <gtest/gtest.h>

using namespace DocLines;
namespace {
Currency c(const char *s) { return Currency::fromString(QString::fromLatin1(s)); }
}

TEST(DocLinesTest, AmountIsOneExactProductRoundedOnce)
{
    struct Case { const char *dj, *sl, *dzl, *amount; };
    const Case cases[] = {
        {"0.3333", "0.5", "0.95", "0.1583"},   // rounding dj×sl first would give 0.1584
        {"12.35", "3", "1", "37.05"},
        {"1.0001", "0.5", "1", "0.5001"},      // 0.50005: half away from zero
        {"1.0001", "-0.5", "1", "-0.5001"},    // the returned leg of an exchange
        {"9.99", "0", "0.8", "0"},
        {"100000000", "1000", "0.999", "99900000000"},
    };
    for (const Case &k : cases) {
        Line l;
        l.dj = c(k.dj), l.sl = c(k.sl), l.dzl = c(k.dzl);
        EXPECT_EQ(l.amount(), c(k.amount)) << k.dj << " x " << k.sl << " x " << k.dzl;
    }
    EXPECT_NE(c("0.3333") * c("0.5") * c("0.95"), product3(c("0.3333"), c("0.5"), c("0.95")));
}

TEST(DocLinesTest, AuxiliaryUnitLinesConvertToMainUnits)
{
    struct Case { const char *unit; int connec; const char *dj, *sl, *dzl, *baseQty, *basePrice, *netBase; };
    const Case cases[] = {
        {"瓶", 12, "3.5", "2", "1", "2", "3.5", "3.5"},          // main unit: as entered
        {"箱", 12, "40", "2", "0.9", "24", "3.3333", "3"},       // 40/12 = 3.33333 -> 3.3333; ×0.9 = 2.99997 -> 3
        {"箱", 0, "40", "2", "1", "0", "0", "0"},                // no factor: base price 0
        {"", 6, "5", "1", "1", "6", "0.8333", "0.8333"},         // an empty unit is not the main unit
    };
    for (const Case &k : cases) {
        Line l;
        l.mainUnit = QStringLiteral("瓶");
        l.unit = QString::fromUtf8(k.unit);
        l.unitConnec = k.connec;
        l.dj = c(k.dj), l.sl = c(k.sl), l.dzl = c(k.dzl);
        EXPECT_EQ(l.baseQuantity(), c(k.baseQty)) << k.unit << k.connec;
        EXPECT_EQ(l.basePrice(), c(k.basePrice)) << k.unit << k.connec;
        EXPECT_EQ(l.netBasePrice(), c(k.netBase)) << k.unit << k.connec;
    }
}

TEST(DocLinesTest, EntryRoundingAndDiscountCheck)
{
    const int saved = Globals::SysHtxsw;
    Globals::SysHtxsw = 2;
    EXPECT_EQ(enteredPrice(c("12.345")), c("12.35"));
    Globals::SysHtxsw = 4;
    EXPECT_EQ(enteredPrice(c("12.345")), c("12.345"));
    Globals::SysHtxsw = saved;
    EXPECT_EQ(enteredQuantity(c("1.2345")), c("1.235"));
    EXPECT_EQ(enteredRate(c("0.9995")), c("1"));
    struct Case { const char *rate; bool refused; };
    for (const Case &k : {Case{"1.001", true}, Case{"1", false}, Case{"0", false}, Case{"-1", false}, Case{"2", true}})
        EXPECT_EQ(!rateRefusal(c(k.rate)).isEmpty(), k.refused) << k.rate;
    EXPECT_EQ(rateRefusal(c("1.001")), QStringLiteral("折扣率不能大于1！"));
    Line a, b;
    a.dj = c("0.3333"), a.sl = c("0.5"), a.dzl = c("0.95");
    b.dj = c("2"), b.sl = c("3");
    const Totals t = totals({a, b});
    EXPECT_EQ(t.amount, c("6.1583"));
    EXPECT_EQ(t.quantity, c("3.5"));
    EXPECT_EQ(t.lines, 2);
}

TEST(DocLinesTest, DefaultAndNamedPricesPerSide)
{
    GoodsPrices p;
    p.lately = c("3"), p.plan1 = c("2.1"), p.plan2 = c("2.2"), p.plan3 = c("2.3");
    p.trade1 = c("4.1"), p.trade2 = c("4.2"), p.trade3 = c("4.3"), p.retail = c("5"), p.auxTrade = c("48"), p.stockCost = c("2.75");
    struct Case { Side side; int kind; const char *price; const char *label; };
    const Case cases[] = {
        {Side::Purchase, 0, "3", "进价："},
        {Side::Stock, 0, "3", "进价："},
        {Side::Stock, 1, "5", "报损单价："},
        {Side::Stock, 2, "3", "报溢单价："},
        {Side::Stock, 3, "2.75", "调拔单价："},
        {Side::Stock, 4, "2.75", "盘点单价："},
        {Side::Sales, 0, "5", "销售价格："},
        {Side::Sales, 1, "4.1", "销售价格："},
        {Side::Sales, 3, "4.3", "销售价格："},
        {Side::Sales, 4, "6.5", "销售价格："},   // the customer's last price
    };
    for (const Case &k : cases) {
        EXPECT_EQ(defaultPrice(k.side, p, k.kind, c("6.5")), c(k.price)) << int(k.side) << k.kind;
        EXPECT_EQ(priceLabel(k.side, k.kind), QString::fromUtf8(k.label)) << int(k.side) << k.kind;
    }
    EXPECT_EQ(priceLabel(Side::Sales, 0, false), QStringLiteral("退货价格："));
    EXPECT_EQ(defaultPrice(Side::Sales, p, 4), Currency()); // never sold to the customer: 0
    GoodsPrices neverBought = p;
    neverBought.lately = Currency();
    EXPECT_EQ(defaultPrice(Side::Purchase, neverBought), c("2.1")); // never bought: planned price 1
    EXPECT_EQ(auxUnitPrice(Side::Sales, p), c("48"));
    EXPECT_EQ(auxUnitPrice(Side::Purchase, p), Currency());
    EXPECT_EQ(auxUnitPrice(Side::Stock, p), Currency());

    auto names = [](const QList<NamedPrice> &l) { QStringList n; for (const auto &x : l) n << x.name + u'=' + x.price.format(2); return n; };
    EXPECT_EQ(names(namedPrices(Side::Purchase, p)),
              (QStringList{"计划进价1=2.10", "计划进价2=2.20", "计划进价3=2.30", "最近进价=3.00"}));
    EXPECT_EQ(names(namedPrices(Side::Stock, p)), (QStringList{"计划进价1=2.10", "计划进价2=2.20", "计划进价3=2.30"}));
    EXPECT_EQ(names(namedPrices(Side::Sales, p, c("6.5"))),
              (QStringList{"批发价格1=4.10", "批发价格2=4.20", "批发价格3=4.30", "零售价格=5.00", "最近售价=6.50"}));
    EXPECT_EQ(names(namedPrices(Side::Repair, p)), (QStringList{"批发价格1=4.10", "批发价格2=4.20", "批发价格3=4.30", "零售价格=5.00"}));
    EXPECT_EQ(priceForUnitRow(1, c("5"), c("48")), c("48"));
    EXPECT_EQ(priceForUnitRow(0, c("5"), c("48")), c("5"));
}
