#pragma once
// The business switches of the account set.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TMoneyEdit;

class TF_Set_Parameter : public QDialog {
    Q_OBJECT
public:
    explicit TF_Set_Parameter(QWidget *parent = nullptr);
    QTabWidget *PageControl1;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8,
        *CheckBox10, *CheckBox22;
    TMoneyEdit *AdvEdit2;
    QLineEdit *AdvEdit1;
    QComboBox *AdvComboBox6;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
    void CheckBox1Click();
};
