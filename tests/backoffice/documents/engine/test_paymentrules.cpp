// The payment strip's rules: each scenario is a sequence of events (partner loaded,
// lines changed, paid or discount typed, switch ticked) and the strip it must show.
#include "backoffice/documents/engine/paymentrules.h"
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {
Currency c(const char *s) { return Currency::fromString(QString::fromLatin1(s)); }

enum class Ev { Partner, NoPartner, Due, Paid, Discount, Tick, Untick, Refund };
struct Step {
    Ev ev;
    const char *value = "0";
};
struct Expect {
    const char *due, *paid, *discount, *debt, *prepay;
    bool enabled, ticked;
};
struct Scenario {
    const char *name;
    PaymentRules::Options opt;
    std::vector<Step> steps;
    Expect end;
};

void run(PaymentRules &r, const Step &s)
{
    switch (s.ev) {
    case Ev::Partner: r.loadPartner(c(s.value)); break;
    case Ev::NoPartner: r.loadPartner(std::nullopt); break;
    case Ev::Due: r.setDue(c(s.value)); break;
    case Ev::Paid: r.setPaid(c(s.value)); break;
    case Ev::Discount: r.setDiscount(c(s.value)); break;
    case Ev::Tick: r.setDeduct(true); break;
    case Ev::Untick: r.setDeduct(false); break;
    case Ev::Refund: r.setRefund(true); break;
    }
}
}

TEST(PaymentRulesTest, Scenarios)
{
    const PaymentRules::Options receipt{};
    const PaymentRules::Options sale{true, false, false};
    const PaymentRules::Options ret{false, false, false};
    const PaymentRules::Options exchange{true, false, true};
    const std::vector<Scenario> cases = {
        // receipt: a prepaid supplier ticks the deduction; lines worth 80 are covered
        {"prepay covers all", receipt, {{Ev::Partner, "-100"}, {Ev::Due, "80"}}, {"80", "0", "0", "0", "80", true, true}},
        {"prepay covers part", receipt, {{Ev::Partner, "-100"}, {Ev::Due, "150"}}, {"150", "0", "0", "50", "100", true, true}},
        {"paid typed with prepay", receipt, {{Ev::Partner, "-100"}, {Ev::Due, "150"}, {Ev::Paid, "50"}},
         {"150", "50", "0", "0", "100", true, true}},
        // a supplier loaded after the lines: the deduction applies at once
        {"partner after lines", receipt, {{Ev::NoPartner}, {Ev::Due, "80"}, {Ev::Partner, "-100"}},
         {"80", "0", "0", "0", "80", true, true}},
        // switching from a prepaid supplier to another prepaid one recomputes the debt
        {"second prepaid partner", receipt, {{Ev::Partner, "-100"}, {Ev::Due, "80"}, {Ev::Partner, "-50"}},
         {"80", "0", "0", "30", "50", true, true}},
        // and to a supplier without prepayment: paid = due again, no deduction left
        {"partner without prepay", receipt, {{Ev::Partner, "-100"}, {Ev::Due, "80"}, {Ev::Partner, "20"}},
         {"80", "80", "0", "0", "0", false, true}},
        {"no prepay", receipt, {{Ev::Partner, "0"}, {Ev::Due, "80"}}, {"80", "80", "0", "0", "0", false, false}},
        {"overpaid gives negative debt", receipt, {{Ev::Partner, "10"}, {Ev::Due, "80"}, {Ev::Discount, "5"}, {Ev::Paid, "90"}},
         {"80", "90", "5", "-15", "0", false, false}},
        {"untick pays the rest", receipt, {{Ev::Partner, "-100"}, {Ev::Due, "150"}, {Ev::Discount, "10"}, {Ev::Untick}},
         {"150", "140", "10", "0", "0", true, false}},
        {"tick again", receipt, {{Ev::Partner, "-100"}, {Ev::Due, "150"}, {Ev::Untick}, {Ev::Tick}},
         {"150", "50", "0", "0", "100", true, true}},
        {"tick with little left", receipt, {{Ev::Partner, "-100"}, {Ev::Due, "80"}, {Ev::Untick}, {Ev::Tick}},
         {"80", "0", "0", "0", "80", true, true}},
        // sale: a prepaid customer leaves the switch unticked until the operator ticks it
        {"sale untouched", sale, {{Ev::Partner, "-100"}, {Ev::Due, "80"}}, {"80", "80", "0", "0", "0", true, false}},
        {"sale tick 80", sale, {{Ev::Partner, "-100"}, {Ev::Due, "80"}, {Ev::Tick}}, {"80", "0", "0", "0", "80", true, true}},
        {"sale tick 150", sale, {{Ev::Partner, "-100"}, {Ev::Due, "150"}, {Ev::Tick}}, {"150", "50", "0", "0", "100", true, true}},
        {"sale line added while ticked", sale, {{Ev::Partner, "-100"}, {Ev::Due, "80"}, {Ev::Tick}, {Ev::Due, "130"}},
         {"130", "0", "0", "30", "100", true, true}},
        // returns: no deduction, the received amount follows the lines
        {"return discount first", ret, {{Ev::Partner, "-100"}, {Ev::Discount, "10"}, {Ev::Due, "50"}},
         {"50", "50", "10", "-10", "0", false, false}},
        {"return lowered", ret, {{Ev::Due, "50"}, {Ev::Discount, "10"}, {Ev::Paid, "40"}}, {"50", "40", "10", "0", "0", false, false}},
        // exchange: the tick compares what is left to pay
        {"exchange tick paid", exchange, {{Ev::Partner, "-100"}, {Ev::Due, "150"}, {Ev::Tick}},
         {"150", "0", "0", "50", "100", true, true}},
        {"exchange then pay 50", exchange, {{Ev::Partner, "-100"}, {Ev::Due, "150"}, {Ev::Tick}, {Ev::Paid, "50"}},
         {"150", "50", "0", "0", "100", true, true}},
        {"exchange tick unpaid", exchange, {{Ev::Partner, "-100"}, {Ev::Due, "150"}, {Ev::Paid, "0"}, {Ev::Tick}},
         {"150", "50", "0", "0", "100", true, true}},
        {"exchange refund ignores tick", exchange, {{Ev::Partner, "-100"}, {Ev::Refund}, {Ev::Due, "30"}, {Ev::Tick}},
         {"30", "30", "0", "0", "0", true, true}},
    };
    for (const Scenario &s : cases) {
        PaymentRules r(s.opt);
        for (const Step &st : s.steps) run(r, st);
        EXPECT_EQ(r.due(), c(s.end.due)) << s.name;
        EXPECT_EQ(r.paid(), c(s.end.paid)) << s.name;
        EXPECT_EQ(r.discount(), c(s.end.discount)) << s.name;
        EXPECT_EQ(r.debt(), c(s.end.debt)) << s.name;
        EXPECT_EQ(r.prepay(), c(s.end.prepay)) << s.name;
        EXPECT_EQ(r.deductEnabled(), s.end.enabled) << s.name;
        EXPECT_EQ(r.deductTicked(), s.end.ticked) << s.name;
        // what posting stores always balances: due = paid + discount + prepayment + debt
        EXPECT_EQ(r.due(), r.paid() + r.discount() + r.prepayUsed() + r.debt()) << s.name;
    }
}
