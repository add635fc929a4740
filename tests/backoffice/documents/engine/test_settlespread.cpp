#include "backoffice/documents/engine/settlespread.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

Currency M(const char *s) { return Currency::fromString(QString::fromLatin1(s)); }

QList<OpenDocument> docs(std::initializer_list<const char *> debts)
{
    QList<OpenDocument> out;
    int n = 0;
    for (const char *debt : debts) {
        OpenDocument d;
        d.id = QStringLiteral("RK%1").arg(++n);
        // a debt made of due, something paid and some prepayment deducted
        d.due = M(debt) + 30;
        d.paid = 20;
        d.prepay = 10;
        out << d;
    }
    return out;
}

struct Share { const char *paid; const char *discount; };

struct Case {
    const char *name;
    std::initializer_list<const char *> debts;
    const char *amount;
    const char *discount;
    std::function<void(SettleSpread &)> act;
    std::initializer_list<Share> shares; // per document
    const char *r;
    const char *q;
    int count;
    const char *total;
    // the values in the boxes at the end, when the case changes them
    const char *finalAmount = nullptr;
    const char *finalDiscount = nullptr;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class SpreadCase : public ::testing::TestWithParam<Case> {};

TEST_P(SpreadCase, SharesPoolsAndCount)
{
    const Case &c = GetParam();
    SettleSpread s;
    s.setDocuments(docs(c.debts));
    s.setAmount(M(c.amount));
    s.setDiscount(M(c.discount));
    c.act(s);
    ASSERT_EQ(s.size(), int(c.shares.size()));
    int i = 0;
    Currency paid, discount;
    for (const Share &sh : c.shares) {
        EXPECT_EQ(s.at(i).paidShare(), M(sh.paid)) << "document " << i;
        EXPECT_EQ(s.at(i).discountShare(), M(sh.discount)) << "document " << i;
        paid += s.at(i).paidShare();
        discount += s.at(i).discountShare();
        ++i;
    }
    EXPECT_EQ(s.restAmount(), M(c.r));
    EXPECT_EQ(s.restDiscount(), M(c.q));
    EXPECT_EQ(s.count(), c.count);
    EXPECT_EQ(s.total(), M(c.total));
    // what the documents took and what is left always make up the typed values
    EXPECT_EQ(paid + s.restAmount(), M(c.finalAmount ? c.finalAmount : c.amount));
    EXPECT_EQ(discount + s.restDiscount(), M(c.finalDiscount ? c.finalDiscount : c.discount));
}

const Case kCases[] = {
    {"no document ticked keeps the whole amount", {"50"}, "100", "0", [](SettleSpread &) {},
     {{"0", "0"}}, "100", "0", 0, "0"},
    {"two documents in list order: first closed, second keeps 30", {"50", "80"}, "100", "0",
     [](SettleSpread &s) { s.tick(0); s.tick(1); }, {{"50", "0"}, {"50", "0"}}, "0", "0", 2, "130"},
    {"discount above the debt clears it and leaves the rest", {"80"}, "0", "100",
     [](SettleSpread &s) { s.tick(0); }, {{"0", "80"}}, "0", "20", 1, "80"},
    {"discount is taken before the amount", {"50"}, "100", "20",
     [](SettleSpread &s) { s.tick(0); }, {{"30", "20"}}, "70", "0", 1, "50"},
    {"discount passes on to the next document", {"30", "50"}, "40", "45",
     [](SettleSpread &s) { s.tick(0); s.tick(1); }, {{"0", "30"}, {"35", "15"}}, "5", "0", 2, "80"},
    {"ticking with empty pools spreads nothing", {"50"}, "0", "0",
     [](SettleSpread &s) { s.tick(0); }, {{"0", "0"}}, "0", "0", 1, "50"},
    {"an amount typed after ticking spreads when the box is left", {"50", "80"}, "0", "0",
     [](SettleSpread &s) { s.tick(0); s.tick(1); s.setAmount(100); s.respreadAmount(100); },
     {{"50", "0"}, {"50", "0"}}, "0", "0", 2, "130", "100"},
    {"unticking gives exactly its spread back", {"50", "80"}, "100", "10",
     [](SettleSpread &s) { s.tick(0); s.tick(1); s.untick(0); }, {{"0", "0"}, {"60", "0"}}, "40", "10", 1, "80"},
    {"ticking twice takes nothing more", {"50"}, "20", "0",
     [](SettleSpread &s) { s.tick(0); s.tick(0); }, {{"20", "0"}}, "0", "0", 1, "50"},
    {"tick all, then clear all: pools back at the typed values", {"50", "80"}, "100", "30",
     [](SettleSpread &s) { s.setAll(true); s.setAll(false); }, {{"0", "0"}, {"0", "0"}}, "100", "30", 0, "0"},
    {"tick all over already ticked documents takes them again", {"50", "80"}, "60", "0",
     [](SettleSpread &s) { s.tick(1); s.setAll(true); }, {{"0", "0"}, {"60", "0"}}, "0", "0", 2, "130"},
    {"a new amount starts the amount spread again, the discount spread stays", {"50", "80"}, "100", "20",
     [](SettleSpread &s) { s.tick(0); s.tick(1); s.setAmount(40); s.respreadAmount(40); },
     {{"30", "20"}, {"10", "0"}}, "0", "0", 2, "130", "40"},
    {"a new discount starts the discount spread again, the amount spread stays", {"50", "80"}, "60", "0",
     [](SettleSpread &s) { s.tick(0); s.tick(1); s.setDiscount(15); s.respreadDiscount(15); },
     {{"50", "0"}, {"10", "15"}}, "0", "0", 2, "130", nullptr, "15"},
    {"a negative amount is spread with its sign", {"50"}, "-20", "0",
     [](SettleSpread &s) { s.tick(0); }, {{"-20", "0"}}, "0", "0", 1, "50"},
    {"four-decimal debts: the pools stay exact", {"33.3333", "10"}, "50", "0",
     [](SettleSpread &s) { s.tick(0); s.tick(1); }, {{"33.3333", "0"}, {"10", "0"}}, "6.6667", "0", 2, "43.3333"},
};

INSTANTIATE_TEST_SUITE_P(Spread, SpreadCase, ::testing::ValuesIn(kCases));

TEST(Spread, NewListDropsTheWorkingStateButKeepsThePools)
{
    SettleSpread s;
    s.setDocuments(docs({"50", "80"}));
    s.setAmount(100);
    s.tick(0);
    s.setDocuments(docs({"50", "80"}));
    EXPECT_EQ(s.count(), 0);
    EXPECT_FALSE(s.at(0).ticked);
    EXPECT_EQ(s.at(0).workDebt(), 50);
    EXPECT_EQ(s.restAmount(), 50); // the pool as the spread left it; the form sets it from the box
}
}
