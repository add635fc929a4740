#pragma once
// The no-right box, and the test every guarded function runs before it acts.
#include <QDialog>

class QLabel;
class QPushButton;

class TF_Popedom : public QDialog {
    Q_OBJECT
public:
    explicit TF_Popedom(QWidget *parent = nullptr);
    QLabel *Image1;
    QLabel *Label1;
    QPushButton *BitBtn1;
public slots:
    void BitBtn1Click();
};

namespace Rights {
// Runs the rights test for position n of string k; on refusal shows TF_Popedom
// once and returns false.
bool Check(int k, int n, QWidget *parent = nullptr);
}
