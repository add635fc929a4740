#pragma once
// "锁屏": a borderless modal window over the sale screen until the cashier who locked
// it types his own password. Esc and the window manager's close do nothing; a wrong
// password shows "密码不正确！" and the window stays.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Pos {
class TF_sdp : public QDialog {
    Q_OBJECT
public:
    explicit TF_sdp(QWidget *parent = nullptr);
    QLineEdit *Edit1;
    QPushButton *Button1; // 解锁
public slots:
    void Button1Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override {}
private:
    bool m_unlocked = false;
};
}
