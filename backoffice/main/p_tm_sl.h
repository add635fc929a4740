#pragma once
// The label count of one goods item: the caller fills the item's labels and the
// current count; saving stores the typed count (empty: 0) as the item's count.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_TM_SL : public QDialog {
    Q_OBJECT
public:
    explicit TF_TM_SL(QWidget *parent = nullptr);
    QLabel *Label6, *Label2, *Label4, *Label8, *Label10; // code, name, unit, specification, model
    QLineEdit *AdvEdit1;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
};
