#pragma once
// The counter's login window "用户登录" for the next cashier after a shift
// handover (Tag 1) without restarting the program. The new cashier's marker is
// claimed before the leaving cashier's is freed; a refused login changes nothing.
// Esc ends the program; cancel ends it too unless the window was opened by the
// handover (Tag 1), which then keeps the previous cashier.
#include "pos/engine/counterlogin.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Pos {
class TF_Login : public QDialog {
    Q_OBJECT
public:
    explicit TF_Login(QWidget *parent = nullptr);
    // Opens the window modally; true when a new cashier is logged in. `handover`
    // sets Tag 1.
    static bool Execute(QWidget *parent, bool handover);

    int Tag = 0;
    QComboBox *ComboBox1;
    QLineEdit *Edit1;
    QPushButton *Image2; // log in
    QPushButton *Image3; // cancel
    QLabel *Label1;      // the maker's credit line
    QLabel *Image1;      // the maker's image
public slots:
    void FormCreate();
    void Image2Click();
    void Image3Click();
    void Edit1Enter();
signals:
    // A new cashier is logged in: the sale screen starts a new sale (NextSheet).
    void loggedIn();
protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;
private:
    QList<CounterOperator> m_ops;
};
}
