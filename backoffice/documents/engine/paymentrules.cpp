#include "backoffice/documents/engine/paymentrules.h"

PaymentRules::PaymentRules() : PaymentRules(Options{}) {}

PaymentRules::PaymentRules(const Options &options) : m_opt(options) {}

void PaymentRules::assignPaid(Currency v)
{
    m_paid = v;
    paidOrDiscountRule();
}

void PaymentRules::paidOrDiscountRule()
{
    if (deducting()) {
        const Currency x = m_due - m_discount - m_paid;
        if (x >= m_available) {
            m_prepay = m_available;
            m_debt = m_due - m_paid - m_discount - m_available;
        } else {
            m_prepay = x;
            m_debt = Currency();
        }
    } else {
        m_debt = m_due - m_paid - m_discount;
    }
}

void PaymentRules::dueRule()
{
    assignPaid(m_due);
    if (!deducting()) return;
    const Currency x = m_due - m_discount - m_paid;
    if (x > m_available) {
        m_prepay = m_available;
        assignPaid(m_due - m_available - m_discount);
    } else {
        m_prepay = x;
        assignPaid(Currency());
    }
}

void PaymentRules::tickRule()
{
    if (m_refund) return;
    const Currency left = m_opt.tickOnOutstanding ? m_due - m_discount - m_paid : m_due - m_discount;
    if (left >= m_available) {
        m_prepay = m_available;
        assignPaid(m_due - m_discount - m_available);
    } else {
        m_prepay = m_due - m_discount - m_paid;
        assignPaid(Currency());
        m_debt = m_due - m_prepay - m_paid - m_discount;
    }
}

void PaymentRules::untickRule()
{
    if (m_refund) return;
    m_prepay = Currency();
    assignPaid(m_due - m_discount);
}

void PaymentRules::loadPartner(std::optional<Currency> balance)
{
    const bool wasDeducting = deducting();
    const bool prepaid = m_opt.deduction && balance && *balance < Currency();
    if (!prepaid) {
        // No prepayment to deduct: the switch goes off and disabled. When it was in
        // use, the strip returns to "paid = due - discount" as unticking does, so no
        // deduction of the previous partner is left in the amounts.
        m_available = Currency();
        m_enabled = false;
        if (!balance || !m_opt.tickOnLoad) m_ticked = false;
        if (wasDeducting) untickRule();
        m_prepay = Currency();
        paidOrDiscountRule();
        return;
    }
    m_available = -*balance;
    if (!m_opt.tickOnLoad) {
        // Sales side: the operator ticks the deduction when wanted.
        m_enabled = true;
        m_ticked = false;
        if (wasDeducting) untickRule();
        m_prepay = Currency();
        paidOrDiscountRule();
        return;
    }
    const Currency left = m_due - m_discount - m_paid;
    m_prepay = m_available < left ? m_available : left;
    // The switch is enabled before it is ticked, so the tick's cascade already
    // deducts; a switch ticked before (the previous partner's prepayment) has its
    // amounts worked out anew for this partner's prepayment.
    m_enabled = true;
    if (!m_ticked) {
        m_ticked = true;
        tickRule();
    } else {
        paidOrDiscountRule();
    }
}

void PaymentRules::setDue(Currency due)
{
    m_due = due;
    if (m_refund) {
        assignPaid(m_due);
        return;
    }
    dueRule();
}

void PaymentRules::setPaid(Currency paid) { assignPaid(paid); }

void PaymentRules::setDiscount(Currency discount)
{
    m_discount = discount;
    paidOrDiscountRule();
}

void PaymentRules::setDeduct(bool on)
{
    if (on == m_ticked) return;
    m_ticked = on;
    if (!m_enabled) return;
    if (on)
        tickRule();
    else
        untickRule();
}

void PaymentRules::setRefund(bool refund)
{
    m_refund = refund;
    if (refund) m_prepay = Currency();
}

void PaymentRules::clearAmounts()
{
    m_due = m_paid = m_discount = m_debt = Currency();
    m_prepay = Currency();
}
