#pragma once
// Entry fields for money and decimal quantities. Money: digits (at most 15 before
// the point, what the database holds), one leading sign, one point and at most two
// decimals (or the decimals given); an empty field becomes "0.00" when left.
// TDecimalEdit is the same rule with its own number of decimals (3 for quantities
// and discount rates). value() is exact (Currency), never a double: a value set with
// setValue shows rounded to the field's decimals, and until the text is changed
// value() gives back the value set, not the rounded text.
#include "core/base/currency.h"
#include <QLineEdit>
#include <optional>

class TDecimalEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDecimalEdit(int decimals, QWidget *parent = nullptr);
    int decimals() const { return m_decimals; }
    Currency value() const;
    void setValue(Currency v);
    // True when `text` may stand in the field while typing.
    static bool acceptable(const QString &text, int decimals);
protected:
    void focusOutEvent(QFocusEvent *e) override;
private:
    int m_decimals;
    std::optional<Currency> m_set; // the value set, while the text shows it
    QString m_shown;
};

class TMoneyEdit : public TDecimalEdit {
    Q_OBJECT
public:
    explicit TMoneyEdit(QWidget *parent = nullptr, int decimals = 2) : TDecimalEdit(decimals, parent) {}
};
