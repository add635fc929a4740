#pragma once
// The login dialog "用户登录": the operator list, the password box, log in or cancel.
#include "core/admin/login.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QLabel;

// Runs a login under the wait cursor and tells the user why it was refused, with the
// focus where it belongs (the operator list or the password); an error is shown and
// counts as refused. True when the operator is logged in. The login windows of both
// programs use it.
bool RunLogin(const std::function<Login::Outcome()> &login, QWidget *operatorList, QLineEdit *password);

class TF_Login : public QDialog {
    Q_OBJECT
public:
    explicit TF_Login(QWidget *parent = nullptr);
    // Shows the login and, on success, leaves the login state loaded (Globals,
    // rights, marker). `changeOperator` is true when the running program changes
    // the operator (Tag 1). False when the user cancels; a cancelled start-up login
    // ends the program.
    static bool Execute(QWidget *parent, bool changeOperator);
    // How the dialog ends the program (Esc, a cancelled start-up login); tests
    // replace it. The default exits with code 0.
    static void setExitHandler(std::function<void()> handler);

    int Tag = 0;
    QComboBox *AdvComboBox1;
    QLineEdit *AdvEdit1;
    QPushButton *AdvShapeButton1; // 登录
    QPushButton *AdvShapeButton2; // 取消
    QLabel *Image3;
    QLabel *Label3;
    QList<Login::OperatorEntry> operators() const { return m_ops; }
public slots:
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void AdvEdit1Enter();
protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;
private:
    QList<Login::OperatorEntry> m_ops;
};
