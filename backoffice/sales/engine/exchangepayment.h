#pragma once
// The payment strip of an exchange: what the customer brings back (T) and takes
// instead (G) settle at once. G - T >= 0 is the receive direction (the customer pays
// YS = G - T), below 0 the refund direction (the shop pays YS = T - G back). The
// paid amount SS, the discount YH, the debt QK and, in the receive direction, the
// prepayment deduction YFK follow each other by these rules; every setter runs the
// rule of the field it sets and the rules of the fields that rule sets in turn.
//
//   lines change      -> YS := |G - T|; SS := YS; with the deduction on the
//                        prepayment covers what is left and SS becomes 0
//   SS or YH typed    -> deduction on: YFK := min(P, YS - YH - SS), QK the rest;
//                        off: QK := YS - SS - YH
//   deduction ticked  -> the prepayment covers as much as it can, SS the rest
//   deduction cleared -> YFK := 0, SS := YS - YH
//
// The prepayment is only ever deducted from money the customer owes: in the refund
// direction the deduction is cleared and disabled and YFK stays 0.
// GUI-free; the exchange form shows the fields and moves the cursor.
#include "core/base/currency.h"

class ExchangePayment {
public:
    // The customer's balance (C_Money): below 0 the customer has a prepayment P.
    void setCustomerBalance(Currency balance);
    // The two list totals changed.
    void setTotals(Currency returned, Currency givenOut);
    // Typed by the operator.
    void setPaid(Currency ss);
    void setDiscount(Currency yh);
    // The deduction box ticked or cleared; ignored while it is disabled.
    void setDeduct(bool on);

    Currency returned() const { return m_t; }     // T
    Currency givenOut() const { return m_g; }     // G
    Currency due() const { return m_ys; }         // YS, never negative
    Currency paid() const { return m_ss; }        // SS
    Currency discount() const { return m_yh; }    // YH
    Currency debt() const { return m_qk; }        // QK
    Currency prepayUsed() const { return m_yfk; } // YFK
    Currency prepayment() const { return m_p; }   // P
    bool deduct() const { return m_d; }
    bool deductEnabled() const { return m_p > Currency() && !refund(); }
    // G < T: the shop pays back.
    bool refund() const { return m_g < m_t; }
    // "实收金额：" or "实退金额：".
    QString paidCaption() const;

private:
    void dueChanged();
    void paidOrDiscountChanged();
    void enforceDirection();
    Currency m_t, m_g, m_ys, m_ss, m_yh, m_qk, m_yfk, m_p;
    bool m_d = false;
};
