#pragma once
// The document template designer's entry: one button per document template.
#include <QDialog>

class QPushButton;

class TF_Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_Report(QWidget *parent = nullptr);
    // Button1..Button12 in order; the template each opens.
    QPushButton *button(int n) const { return m_buttons.value(n - 1); }
    static QString templateOf(int n);
public slots:
    void ButtonClick(int n);
private:
    QList<QPushButton *> m_buttons;
};
