#pragma once
// The checkout "结帐窗口(结账快捷键：F5或小键盘+)": the amount due after rounding, the
// payment split over cash, stored value, bank card, voucher and points plus the
// cashier's discount, checked against the member's balance and points, the amount
// due and the cashier's discount limit; the change, also on the customer display.
// On a return (a negative amount due) the boxes and fields show what is paid out as
// positive amounts; the accessors give them negative, as the sale takes them.
// The dialog changes no data: on OK the sale screen reads the fields and saves.
#include "core/base/currency.h"
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TMoneyEdit;

namespace Pos {
struct CheckoutInput {
    Currency total, due;          // T and R
    bool memberSet = false;
    Currency balance;             // B: stored value of the member
    int points = 0;               // P
    Currency jfxf;                // N: points per yuan, 0 = off
    Currency discountLimit;       // the cashier's limit
    bool admin = false;
    bool discountRight = true;    // right 6
    bool display = false;         // customer display on
};

class TF_jz : public QDialog {
    Q_OBJECT
public:
    explicit TF_jz(const CheckoutInput &in, QWidget *parent = nullptr);
    bool print() const;
    Currency cash() const, card() const, credit() const, voucher() const, pointsPaid() const, discount() const;

    QLabel *Label1, *Label2, *Label3, *Label4; // 应收, 实收, 优惠, 找零
    TMoneyEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6; // cash, stored value, card, voucher, points, discount
    QCheckBox *CheckBox1;
    QLabel *Label5; // hint line
    QPushButton *Button1, *Button2;
public slots:
    bool Button1Click();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
private:
    Currency shownAmount(Currency v) const;
    Currency others() const; // every means but cash, and the discount
    void othersChanged();
    void cashChanged();
    void showHint(QObject *field);
    void moveFocus(QWidget *from, bool back);
    CheckoutInput m_in;
    int m_sign; // -1 on a return
    bool m_updating = false;
};
}
