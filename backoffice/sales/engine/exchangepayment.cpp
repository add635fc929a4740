#include "backoffice/sales/engine/exchangepayment.h"

QString ExchangePayment::paidCaption() const
{
    return refund() ? QStringLiteral("实退金额：") : QStringLiteral("实收金额：");
}

void ExchangePayment::setCustomerBalance(Currency balance)
{
    m_p = balance < Currency() ? -balance : Currency();
    m_d = false;
    m_yfk = Currency();
    paidOrDiscountChanged();
}

void ExchangePayment::enforceDirection()
{
    if (!deductEnabled()) {
        m_d = false;
        m_yfk = Currency();
    }
}

void ExchangePayment::setTotals(Currency returned, Currency givenOut)
{
    m_t = returned;
    m_g = givenOut;
    m_ys = (m_g - m_t).abs();
    enforceDirection();
    dueChanged();
}

void ExchangePayment::dueChanged()
{
    m_ss = m_ys;
    paidOrDiscountChanged();
    if (!refund() && m_d) {
        const Currency x = m_ys - m_yh - m_ss;
        if (x > m_p) {
            m_yfk = m_p;
            m_ss = m_ys - m_p - m_yh;
        } else {
            m_yfk = x;
            m_ss = Currency();
        }
        paidOrDiscountChanged();
    }
}

void ExchangePayment::paidOrDiscountChanged()
{
    if (m_d) {
        const Currency x = m_ys - m_yh - m_ss;
        if (x >= m_p) {
            m_yfk = m_p;
            m_qk = m_ys - m_ss - m_yh - m_p;
        } else {
            m_yfk = x;
            m_qk = Currency();
        }
    } else {
        m_qk = m_ys - m_ss - m_yh;
    }
}

void ExchangePayment::setPaid(Currency ss)
{
    m_ss = ss;
    paidOrDiscountChanged();
}

void ExchangePayment::setDiscount(Currency yh)
{
    m_yh = yh;
    paidOrDiscountChanged();
}

void ExchangePayment::setDeduct(bool on)
{
    if (!deductEnabled() || on == m_d) return;
    m_d = on;
    if (on) {
        const Currency x = m_ys - m_yh - m_ss;
        if (x >= m_p) {
            m_yfk = m_p;
            m_ss = m_ys - m_yh - m_p;
            paidOrDiscountChanged();
        } else {
            m_yfk = x;
            m_ss = Currency();
            paidOrDiscountChanged();
            m_qk = m_ys - m_yfk - m_ss - m_yh;
        }
    } else {
        m_yfk = Currency();
        m_ss = m_ys - m_yh;
        paidOrDiscountChanged();
    }
}
