#pragma once
// The spread of a payment (or receipt) over a partner's open documents while the
// operator prepares it. Pure: it works on the list in memory and never touches the
// database, so every workstation keeps its own working state.
//
// Two pools: R, the part of the typed amount, and Q, the part of the typed discount
// that the ticked documents have not absorbed yet. Ticking a document gives it first
// the whole remaining discount (or as much as its working debt takes), then as much
// of the amount as its remaining working debt allows. The pools stay exact: an
// amount spread over documents always adds up to the typed amount.
#include "core/base/currency.h"
#include <QList>
#include <QString>

struct OpenDocument {
    QString id;
    QString dateTime;
    int kind = 1;          // Dj_zt
    Currency due;          // YF_je / YS_je
    Currency paid;         // SF_je / SS_je
    Currency discount;     // YH_je
    Currency prepay;       // yfk_je
    QString warehouse, invoiceNo, handler, settlement, note;

    // The working state of the payment being prepared.
    Currency workPaid;     // paid + the spread of the amount
    Currency workDiscount; // discount + the spread of the discount
    bool ticked = false;

    // Debt before this payment (qk) and the remaining working debt (T_QK_je).
    Currency debt() const { return due - paid - discount - prepay; }
    Currency workDebt() const { return due - workPaid - workDiscount - prepay; }
    Currency paidShare() const { return workPaid - paid; }
    Currency discountShare() const { return workDiscount - discount; }
};

class SettleSpread {
public:
    // A new list (a partner loaded, or the list read again): every document unticked
    // with no spread; count and total 0. The pools keep their values.
    void setDocuments(QList<OpenDocument> docs);
    const QList<OpenDocument> &documents() const { return m_docs; }
    int size() const { return int(m_docs.size()); }
    const OpenDocument &at(int i) const { return m_docs.at(i); }
    int indexOf(const QString &id) const;

    // The typed amount or discount changed: the pool takes the new value (no spread).
    void setAmount(Currency amount) { m_r = amount; }
    void setDiscount(Currency discount) { m_q = discount; }

    // Ticks document i and spreads the pools over it (nothing when already ticked).
    void tick(int i);
    // Gives document i's spread back to the pools and unticks it.
    void untick(int i);
    void setTicked(int i, bool on) { on ? tick(i) : untick(i); }
    // Ticks every document, spreading in list order (already ticked ones are taken
    // again with what the pools still hold), or unticks every one.
    void setAll(bool on);

    // The amount box was left: the amount spread starts again from `amount` over the
    // ticked documents in list order; the discount spread stays.
    void respreadAmount(Currency amount);
    // The discount box was left: the same for the discount.
    void respreadDiscount(Currency discount);

    Currency restAmount() const { return m_r; }   // R
    Currency restDiscount() const { return m_q; } // Q
    int count() const { return m_count; }
    Currency total() const { return m_total; }      // sum of the ticked documents' debts
    // Ticked documents in list order (the allocation note lists them all).
    QList<const OpenDocument *> tickedDocuments() const;

private:
    void take(OpenDocument &d);
    void retakeTicked();
    QList<OpenDocument> m_docs;
    Currency m_r, m_q, m_total;
    int m_count = 0;
};
