#pragma once
// The payment strip of a goods document as a state machine: due (应付/应收), paid
// (实付/实收), discount (优惠), debt (欠款) and the partner's prepayment deducted by
// this document (扣除预付款), with the cascade the strip runs when one of them
// changes. Side-neutral: the purchase receipt and the sale use it with the deduction,
// the returns without it, the exchange with its two directions.
//
// Each setter runs its rule, and a field set by a rule runs that field's own rule at
// once, as the strip has always behaved:
//   paid or discount changes: with the deduction on, X = due - discount - paid; X >= P
//       gives prepay := P and debt := due - paid - discount - P, else prepay := X and
//       debt := 0. With it off, debt := due - paid - discount.
//   due changes: paid := due; then, with the deduction on, X = due - discount - paid;
//       X > P gives prepay := P and paid := due - P - discount, else prepay := X and
//       paid := 0. (Refund direction of an exchange: paid := due only.)
//   deduction ticked: due - discount >= P (the exchange: due - discount - paid >= P)
//       gives prepay := P and paid := due - discount - P; else prepay := due -
//       discount - paid, paid := 0, debt := due - prepay - paid - discount.
//   deduction unticked: prepay := 0, paid := due - discount.
// P is the partner's prepayment: the negated balance when the balance is negative.
//
//   PaymentRules r;                        // the receipt: a prepayment ticks the deduction
//   r.loadPartner(provideMoney);           // SelectGhs
//   r.setDue(lines.totals().amount);       // the lines changed
//   r.setPaid(typed);                      // the operator typed the paid amount
//   d.due = r.due(); d.paid = r.paid(); d.discount = r.discount(); d.prepay = r.prepayUsed();
#include "core/base/currency.h"
#include <optional>

class PaymentRules {
public:
    struct Options {
        // The partner's prepayment may be deducted (receipt, sale, exchange).
        bool deduction = true;
        // Loading a partner with a prepayment ticks the deduction (the receipt); the
        // sales side leaves it unticked for the operator.
        bool tickOnLoad = true;
        // The exchange's tick rule: compare what is left to pay (due - discount -
        // paid) with the prepayment, instead of due - discount.
        bool tickOnOutstanding = false;
    };
    PaymentRules();
    explicit PaymentRules(const Options &options);

    // A partner was loaded: its balance (Provide_Money / C_Money), nothing when no
    // partner. A negative balance is a prepayment that may be deducted.
    void loadPartner(std::optional<Currency> balance);
    void setDue(Currency due);
    void setPaid(Currency paid);
    void setDiscount(Currency discount);
    void setDeduct(bool on);
    // Exchange: the refund direction (the goods taken back are worth more) pays out;
    // its due change sets paid only and the deduction is not used.
    void setRefund(bool refund);
    // Everything back to zero; the partner's prepayment and the switch stay.
    void clearAmounts();

    Currency due() const { return m_due; }
    Currency paid() const { return m_paid; }
    Currency discount() const { return m_discount; }
    Currency debt() const { return m_debt; }
    // The prepayment field as shown (YFK).
    Currency prepay() const { return m_prepay; }
    // What posting takes as deducted: the prepayment field while the deduction is
    // enabled and ticked, else 0.
    Currency prepayUsed() const { return deducting() ? m_prepay : Currency(); }
    // P: the partner's prepayment available (0 when its balance is not negative).
    Currency available() const { return m_available; }
    bool deductEnabled() const { return m_enabled; }
    bool deductTicked() const { return m_ticked; }
    bool deducting() const { return m_enabled && m_ticked && !m_refund; }
    bool refund() const { return m_refund; }

private:
    void paidOrDiscountRule();
    void dueRule();
    void tickRule();
    void untickRule();
    void assignPaid(Currency v);

    Options m_opt;
    Currency m_due, m_paid, m_discount, m_debt, m_prepay, m_available;
    bool m_enabled = false, m_ticked = false, m_refund = false;
};
