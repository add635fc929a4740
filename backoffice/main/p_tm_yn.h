#pragma once
// The label count prompt shown before printing the labels of one goods item or one
// document line. Other forms reach it through LabelPrint::askCount
// (core/reportui/labelprint.h); the count travels in the property "count".
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_TM_Yn : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int count READ count WRITE setCount)
public:
    explicit TF_TM_Yn(QWidget *parent = nullptr);
    // The integer value of the count field (0 when empty).
    int count() const;
    void setCount(int n);
    // Shows the prompt with `preset`; the count, or 0 when cancelled.
    static int Ask(QWidget *parent = nullptr, int preset = 3);

    QLabel *Label1;
    QLineEdit *AdvEdit3;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
};
