#pragma once
// The transfer dialog (TF_Money_Yh_Zz): from account, to account, amount, handler,
// day and remark. `number` (the Hint) names the transfer edited: saving replaces its
// two legs by a new transfer under a new number, in one transaction. The handler
// last chosen is kept per workstation. Enter moves from the from list to the to
// list, the amount, the handler, the remark and saves.
#include "core/base/currency.h"
#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TMoneyEdit;

class TF_Money_Yh_Zz : public QDialog {
    Q_OBJECT
public:
    explicit TF_Money_Yh_Zz(QWidget *parent = nullptr);
    QString number; // Hint
    void setTransfer(const QString &number, const QString &from, const QString &to, Currency amount, const QString &handler,
                     const QString &remark, const QString &rq);

    QGroupBox *GroupBox1;
    QComboBox *AdvComboBox1; // 出款账户
    QComboBox *AdvComboBox3; // 入款账户
    TMoneyEdit *AdvEdit1;
    QComboBox *AdvComboBox2; // 经办人
    QDateEdit *DateTimePicker1;
    QLineEdit *AdvEdit2;
    QPushButton *Button1, *Button2;

public slots:
    void Button1Click();
};
