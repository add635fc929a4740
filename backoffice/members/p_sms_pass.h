#pragma once
// "修改密码": changes the SMS account's password at the service and stores it
// (engine/smssettings.h). Closes once the service has answered, whatever it said.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_SMS_Pass : public QDialog {
    Q_OBJECT
public:
    explicit TF_SMS_Pass(QWidget *parent = nullptr);
    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit3; // old, new, confirmation (masked)
    QPushButton *Button1, *Button2;            // 确认修改, 退出
public slots:
    void Button1Click();
private:
    bool m_busy = false;
};
