#pragma once
// "会员交费": a stored-value top-up of one member. The received amount and the bonus
// take one leading sign, one point and two decimals; the confirmation comes before
// the top-up, the top-up SMS after its commit.
#include "core/base/currency.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TMoneyEdit;

class TF_M_Money : public QDialog {
    Q_OBJECT
public:
    explicit TF_M_Money(QWidget *parent = nullptr);
    void setMember(const QString &id, const QString &name, const QString &type, Currency money, const QString &tel);
    QLabel *Label6, *Label7, *Label8, *Label9;
    TMoneyEdit *AdvEdit1, *AdvEdit2, *AdvEdit3; // received, bonus, credited (disabled)
    QComboBox *AdvComboBox1;
    QToolButton *SpeedButton1;
    QLineEdit *AdvEdit4;                          // remark
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
    void AmountChange();
private:
    QString m_id, m_name, m_tel;
};
