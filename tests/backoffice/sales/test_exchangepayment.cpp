// The exchange's payment strip (the payment rules' exchange variant): direction, paid
// amount, debt and prepayment deduction as the operator's steps drive them.
#include "backoffice/documents/engine/paymentrules.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
Currency m(const char *text) { return Currency::fromString(QString::fromLatin1(text)); }

// The strip of the exchange form: the prepayment offered, never ticked on loading.
struct ExchangePayment : PaymentRules {
    ExchangePayment() : PaymentRules(Options{true, false, true}) {}
    void setCustomerBalance(Currency balance) { loadPartner(balance); }
    // The lines changed: G < T is the refund direction, the due amount |G - T|.
    void setTotals(Currency returned, Currency givenOut)
    {
        setRefund(givenOut < returned);
        setDue((givenOut - returned).abs());
    }
    // What the form offers: the deduction only in the receive direction.
    bool deductOffered() const { return deductEnabled() && !refund(); }
};

struct Case {
    const char *name;
    const char *balance;             // C_Money
    const char *returned, *givenOut; // T, G
    std::function<void(ExchangePayment &)> steps;
    const char *ss, *yfk, *qk;
    bool refund;
    bool deductEnabled;
};
}

TEST(ExchangePayment, RulesTable)
{
    const Case cases[] = {
        // receive: the paid amount follows the due amount, no debt
        {"receive", "0", "30", "50", {}, "20", "0", "0", false, false},
        // equal totals receive; a typed amount gives a negative debt (a prepayment)
        {"equal totals", "0", "40", "40", [](ExchangePayment &p) { p.setPaid(m("15")); }, "15", "0", "-15", false, false},
        // refund: SS starts at T - G; paying back less leaves the shop owing
        {"refund", "0", "100", "30", [](ExchangePayment &p) { p.setPaid(m("50")); }, "50", "0", "20", true, false},
        {"discount", "0", "0", "80", [](ExchangePayment &p) { p.setDiscount(m("5")); }, "80", "0", "-5", false, false},
        // a prepayment of 100 covers a receive of 80 in full
        {"prepay covers", "-100", "0", "80", [](ExchangePayment &p) { p.setDeduct(true); }, "0", "80", "0", false, true},
        // 150 due and paid: the prepayment covers 100, the debt is 50 until 50 is paid
        {"prepay part", "-100", "0", "150", [](ExchangePayment &p) { p.setDeduct(true); }, "0", "100", "50", false, true},
        {"prepay part then paid", "-100", "0", "150",
         [](ExchangePayment &p) {
             p.setDeduct(true);
             p.setPaid(m("50"));
         },
         "50", "100", "0", false, true},
        // 150 due, nothing paid before ticking: the prepayment takes 100, the rest is paid
        {"prepay after zero paid", "-100", "0", "150",
         [](ExchangePayment &p) {
             p.setPaid(m("0"));
             p.setDeduct(true);
         },
         "50", "100", "0", false, true},
        // clearing the box gives the paid amount back
        {"prepay cleared", "-100", "0", "150",
         [](ExchangePayment &p) {
             p.setDeduct(true);
             p.setDeduct(false);
         },
         "150", "0", "0", false, true},
        // lines change with the box ticked: the prepayment covers first, SS becomes the rest
        {"lines change while deducting", "-100", "0", "60",
         [](ExchangePayment &p) {
             p.setDeduct(true);
             p.setTotals(m("0"), m("180"));
         },
         "0", "100", "80", false, true},
        // refund direction: the box is disabled and deducts nothing, even when ticked
        {"refund ignores prepay", "-100", "50", "10", [](ExchangePayment &p) { p.setDeduct(true); }, "40", "0", "0", true, false},
        // the lines turn to a refund while deducting: the deduction is dropped
        {"turns to refund", "-100", "0", "60",
         [](ExchangePayment &p) {
             p.setDeduct(true);
             p.setTotals(m("90"), m("60"));
         },
         "30", "0", "0", true, false},
        // a customer owing money has nothing to deduct
        {"no prepayment", "20", "0", "60", [](ExchangePayment &p) { p.setDeduct(true); }, "60", "0", "0", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangePayment p;
        p.setCustomerBalance(m(c.balance));
        p.setTotals(m(c.returned), m(c.givenOut));
        if (c.steps) c.steps(p);
        EXPECT_EQ(p.paid(), m(c.ss));
        EXPECT_EQ(p.prepayUsed(), m(c.yfk));
        EXPECT_EQ(p.debt(), m(c.qk));
        EXPECT_EQ(p.refund(), c.refund);
        EXPECT_EQ(p.deductOffered(), c.deductEnabled);
    }
}

TEST(ExchangePayment, EqualTotalsReceive)
{
    ExchangePayment p;
    p.setTotals(m("10"), m("10"));
    EXPECT_FALSE(p.refund());
    EXPECT_EQ(p.due(), Currency());
    p.setTotals(m("10.5"), m("10"));
    EXPECT_TRUE(p.refund());
    EXPECT_EQ(p.due(), m("0.5"));
}
