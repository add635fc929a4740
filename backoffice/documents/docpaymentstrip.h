#pragma once
// The payment strip of a document form over PaymentRules: due, paid, discount, debt
// and, where the side deducts prepayments, the deduction box with the prepayment
// deducted. Typing the paid amount or the discount runs its rule; the field being
// typed keeps its text while the others follow the rules.
//
// A side supplies:
//   the rules' options (Setup::rules: deduction, tick on loading, the exchange's tick)
//   its fields (Fields), placed in its own layout; buildRow makes the row the goods
//     documents show (captions, names AdvEdit8 .. AdvEdit11, CheckBox3, AdvEdit13)
//   keepEqual: a field showing the value the rules hold already keeps its text (the
//     exchange); else every field but the one typed in is rewritten
// and hears shown() after every refresh (the exchange's totals and its paid caption)
// and deductChanged() after the operator ticked or cleared the deduction.
// The amounts come from the lines (setDue) and the partner (rules().loadPartner).
#include "backoffice/documents/engine/paymentrules.h"
#include "core/posting/documentposting.h"
#include <QObject>
#include <QStringList>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
class TMoneyEdit;

class DocPaymentStrip : public QObject {
    Q_OBJECT
public:
    struct Fields {
        TMoneyEdit *due = nullptr, *paid = nullptr, *discount = nullptr;
        QLineEdit *debt = nullptr;     // read-only; a TMoneyEdit shows two decimals
        QCheckBox *deduct = nullptr;
        QLineEdit *prepay = nullptr;   // read-only, beside the box
    };
    struct Setup {
        PaymentRules::Options rules;
        bool keepEqual = false;
    };
    DocPaymentStrip(const Setup &setup, const Fields &fields, QObject *parent);

    // The strip of the goods documents in `row`: four captions with due, paid,
    // discount and debt, then the deduction box and the prepayment (hidden without
    // the deduction). `labels` receives the four captions.
    static Fields buildRow(QWidget *parent, QHBoxLayout *row, const QStringList &captions, bool deduction,
                           QLabel *labels[4]);

    PaymentRules &rules() { return m_rules; }
    const PaymentRules &rules() const { return m_rules; }
    const Fields &fields() const { return m_fields; }
    // The lines' amount changed: the due rule runs when it differs.
    void setDue(Currency due);
    // Shows the rules' values; `typing` is the field being typed in, left as typed.
    void show(QLineEdit *typing = nullptr);
    // The amounts a posting takes: due, paid, discount and the prepayment deducted.
    void fillAmounts(Posting::Document &d) const;

signals:
    void shown();
    void deductChanged();

private:
    void showMoney(QLineEdit *e, Currency v);
    Setup m_setup;
    Fields m_fields;
    PaymentRules m_rules;
};
