#pragma once
// The login dialog "用户登录".
#include <QDialog>

class TF_Login : public QDialog {
    Q_OBJECT
public:
    explicit TF_Login(QWidget *parent = nullptr);
    // Shows the login and, on success, loads the login state (Globals, rights,
    // marker). `changeOperator` is true when the running main window changes the
    // operator. False when the user cancels.
    static bool Execute(QWidget *parent, bool changeOperator);
};
