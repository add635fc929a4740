#include "backoffice/documents/engine/settlespread.h"

void SettleSpread::setDocuments(QList<OpenDocument> docs)
{
    m_docs = std::move(docs);
    for (OpenDocument &d : m_docs) {
        d.workPaid = d.paid;
        d.workDiscount = d.discount;
        d.ticked = false;
    }
    m_count = 0;
    m_total = Currency();
}

int SettleSpread::indexOf(const QString &id) const
{
    for (int i = 0; i < m_docs.size(); ++i)
        if (m_docs.at(i).id == id) return i;
    return -1;
}

void SettleSpread::take(OpenDocument &d)
{
    d.ticked = true;
    if (!m_r.isZero() || !m_q.isZero()) {
        const Currency debt = d.workDebt();
        if (debt >= m_q) {
            // the whole remaining discount, then what the debt still allows of the amount
            const Currency room = debt - m_q;
            const Currency paid = room >= m_r ? m_r : room;
            d.workDiscount += m_q;
            d.workPaid += paid;
            m_r -= paid;
            m_q = Currency();
        } else {
            // the discount alone clears the document
            d.workDiscount += debt;
            m_q -= debt;
        }
    }
    ++m_count;
    m_total += d.debt();
}

void SettleSpread::tick(int i)
{
    OpenDocument &d = m_docs[i];
    if (d.ticked) return;
    take(d);
}

void SettleSpread::untick(int i)
{
    OpenDocument &d = m_docs[i];
    if (!d.ticked) return;
    m_r += d.paidShare();
    m_q += d.discountShare();
    d.workPaid = d.paid;
    d.workDiscount = d.discount;
    d.ticked = false;
    --m_count;
    m_total -= d.debt();
}

void SettleSpread::setAll(bool on)
{
    if (on) {
        m_count = 0;
        m_total = Currency();
        for (OpenDocument &d : m_docs) take(d);
        return;
    }
    for (int i = 0; i < m_docs.size(); ++i) untick(i);
    m_count = 0;
    m_total = Currency();
}

void SettleSpread::respreadAmount(Currency amount)
{
    m_r = amount;
    for (OpenDocument &d : m_docs) d.workPaid = d.paid;
    retakeTicked();
}

void SettleSpread::respreadDiscount(Currency discount)
{
    m_q = discount;
    for (OpenDocument &d : m_docs) d.workDiscount = d.discount;
    retakeTicked();
}

void SettleSpread::retakeTicked()
{
    m_count = 0;
    m_total = Currency();
    for (OpenDocument &d : m_docs)
        if (d.ticked) take(d);
}

QList<const OpenDocument *> SettleSpread::tickedDocuments() const
{
    QList<const OpenDocument *> out;
    for (const OpenDocument &d : m_docs)
        if (d.ticked) out << &d;
    return out;
}
