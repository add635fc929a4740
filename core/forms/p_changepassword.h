#pragma once
// The logged-in operator changes the own password.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TF_ChangePassword : public QDialog {
    Q_OBJECT
public:
    explicit TF_ChangePassword(QWidget *parent = nullptr);
    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit3, *AdvEdit4;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
};
