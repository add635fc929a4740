#pragma once
// "系统初始化": empties the account set (four modes) after asking, in one transaction.
#include <QDialog>

class QDateEdit;
class QPushButton;
class QRadioButton;

class TF_Set_Initialization : public QDialog {
    Q_OBJECT
public:
    explicit TF_Set_Initialization(QWidget *parent = nullptr);
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *Button1; // 确定
    QPushButton *Button2; // 退出
    int mode() const;
public slots:
    void RadioClick();
    void Button1Click();
};
