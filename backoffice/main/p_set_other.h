#pragma once
// "其它设置": the administration functions behind plain buttons. Each button does
// what the main menu item of the same function does, rights test included.
#include <QDialog>

class QPushButton;
class TForm1;

class TF_Set_Other : public QDialog {
    Q_OBJECT
public:
    explicit TF_Set_Other(QWidget *parent = nullptr);
    QPushButton *button(int n) const;
private:
    TForm1 *mainWindow() const;
};
