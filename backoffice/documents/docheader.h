#pragma once
// The header of a document form: the partner with its contact, phone, address and
// balance. Loading a partner (its code, or the default partner for none) fills the
// fields and gives back the partner's row, whose balance the payment strip takes.
//
// A side supplies:
//   supplier         the partner is a supplier (else a customer): which partners, and
//                    the balance's wording ("我方欠款：" / "客户预付：" ...)
//   balanceDecimals  the balance's decimals (-1: the system's money decimals)
//   its fields (Fields), placed in its own layout; nullptr where the side has none
// and does with the row what else it needs (a customer's salesman, price level ...).
#include "backoffice/masterdata/engine/partners.h"
#include <QObject>
#include <optional>

class QLabel;
class QLineEdit;

class DocHeader : public QObject {
    Q_OBJECT
public:
    struct Fields {
        QLineEdit *name = nullptr, *contact = nullptr, *phone = nullptr, *address = nullptr;
        QLabel *balanceLabel = nullptr;
        QLineEdit *balance = nullptr;
    };
    struct Setup {
        bool supplier = true;
        int balanceDecimals = -1;
    };
    DocHeader(const Setup &setup, const Fields &fields, QObject *parent);
    const Fields &fields() const { return m_fields; }

    // Loads the partner `id` (empty: the default partner) into the fields, or clears
    // them when there is none. The partner's code afterwards: partnerId(). Throws
    // DbError; the fields are cleared first.
    std::optional<PartnerRow> load(const QString &id);
    QString partnerId() const { return m_partnerId; }
    void clearPartner();
    // The partner's current name, re-read before a save (empty when it is gone).
    QString currentName() const;
    // "我方欠款：" / "我方预付：" ("客户欠款：" / "客户预付：") for a balance.
    static QString balanceCaption(bool supplier, Currency balance);
    QString balanceCaption(Currency balance) const { return balanceCaption(m_setup.supplier, balance); }
    // The balance as shown, signed (negative under the prepayment caption).
    Currency shownBalance() const;

private:
    PartnerStore store() const;
    void showBalance(Currency balance);
    Setup m_setup;
    Fields m_fields;
    QString m_partnerId;
};
