#pragma once
// "收费确认": the money received for a new member's initial deposit and the account
// that takes it. The account list is shared with the top-up dialog (AccountChoice).
#include <QDialog>
#include "core/base/currency.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TMoneyEdit;

namespace AccountChoice {
// Fills `box` with every settlement account, selects the one remembered under the
// form's Name (key AdvComboBox1; the first when it is gone) and remembers each
// change; `add` opens the account editor and selects the new account.
void setup(QComboBox *box, QToolButton *add);
}

class TF_M_BasicMoney : public QDialog {
    Q_OBJECT
public:
    explicit TF_M_BasicMoney(QWidget *parent = nullptr);
    // The member and the card amount D.
    void setMember(const QString &id, const QString &name, const QString &type, Currency amount);
    Currency received() const;
    QString account() const;
    QLabel *Label5, *Label6, *Label7, *Label8;
    TMoneyEdit *AdvEdit1;
    QComboBox *AdvComboBox1;
    QToolButton *SpeedButton1;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
};
