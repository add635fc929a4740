#pragma once
// "输入密码": the member's password before the member is set for the sale. The typed
// password is checked against the member's stored one (never shown); a wrong one
// keeps the dialog open.
#include "pos/engine/possale.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Pos {
class TF_hymm : public QDialog {
    Q_OBJECT
public:
    explicit TF_hymm(const MemberInfo &member, QWidget *parent = nullptr);
    QLabel *Label5, *Label6, *Label7, *Label8; // number, name, type, phone
    QLineEdit *Edit1;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
private:
    MemberInfo m_member;
};
}
