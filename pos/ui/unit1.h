#pragma once
// The counter's main window (the sale screen). This frame holds what the start and
// the login need: the cashier (Label2), the connection state "联网"/"断网" (Label4)
// and the status line (Label71, where the SMS login reports). The sale itself is
// built on it.
#include <QMainWindow>

class QLabel;

namespace Pos {
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    // Shows the login state of Pos::DM() (after the wizard and after a re-login).
    void ShowLoginState();
    QLabel *Label2;  // cashier
    QLabel *Label4;  // 联网 / 断网
    QLabel *Label71; // status line
protected:
    void closeEvent(QCloseEvent *e) override;
};
}
