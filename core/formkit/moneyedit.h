#pragma once
// Entry fields for money and decimal quantities. Money: digits (at most 15 before
// the point, what the database holds), one leading sign, one point and at most two
// decimals; an empty field becomes "0.00" when left.
// TDecimalEdit is the same rule with its own number of decimals (3 for quantities
// and discount rates). value() is exact (Currency), never a double.
#include "core/base/currency.h"
#include <QLineEdit>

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
};

class TMoneyEdit : public TDecimalEdit {
    Q_OBJECT
public:
    explicit TMoneyEdit(QWidget *parent = nullptr) : TDecimalEdit(2, parent) {}
};
