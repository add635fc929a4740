// Directions of the stock movement kinds and the first-in first-out layer kinds.
#include "core/base/codes.h"
#include <gtest/gtest.h>

TEST(StockKinds, DirectionAndOpenLayerKindsOfEveryKind)
{
    using namespace Codes::StockKind;
    struct Case { int zt; bool in; bool layer; };
    const Case cases[] = {
        {Opening, true, true},        {Purchase, true, true},   {PurchaseReturn, false, false},
        {Sale, false, false},         {SaleReturn, true, true}, {Repair, false, false},
        {TransferOut, false, false},  {TransferIn, true, true}, {Loss, false, false},
        {Overflow, true, true},       {SplitOut, false, false}, {SplitIn, true, true},
        {BundleIn, true, true},       {BundleOut, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isInbound(c.zt), c.in) << c.zt;
        EXPECT_EQ(isOutbound(c.zt), !c.in) << c.zt;
        EXPECT_EQ(isFifoLayerKind(c.zt), c.layer) << c.zt;
    }
    EXPECT_FALSE(isInbound(0));
    EXPECT_FALSE(isOutbound(15));
    for (int k : CounterFifoLayerKinds) EXPECT_TRUE(isFifoLayerKind(k)) << k;
}
