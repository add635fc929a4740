#pragma once
// "商品类型积分": the amount a member spends per point on goods of one class (whole
// amounts: a typed fraction is dropped), optionally also for the class's direct
// sub-classes.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TMoneyEdit;

class TF_splxjf : public QDialog {
    Q_OBJECT
public:
    explicit TF_splxjf(QWidget *parent = nullptr);
    void setClass(const QString &code, const QString &name, int amount);
    // The amount stored after OK.
    int savedAmount() const { return m_saved; }
    bool withChildren() const;
    QLabel *Label2;
    TMoneyEdit *AdvEdit1;
    QCheckBox *CheckBox1;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
private:
    QString m_code;
    int m_saved = 0;
};
