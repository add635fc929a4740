#pragma once
// Scale barcode settings: the two-digit scale prefix and whether the value part of
// a scale barcode is a weight or an amount; a help page explains the layout.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TF_tmc : public QDialog {
    Q_OBJECT
public:
    explicit TF_tmc(QWidget *parent = nullptr);
    QStackedWidget *PageControl1;
    QComboBox *AdvComboBox6;
    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit3;
    QLabel *Label5;   // description of the mode (blue)
    QLabel *Label6;   // value caption in the layout row
    QLabel *Label7;   // value-length caption
    QLabel *Label8;   // fixed-length note
    QLabel *Image1;   // help picture
    QPushButton *Button1, *Button2, *Button3, *Button4;
public slots:
    void Button1Click();   // 保存
    void Button3Click();   // 帮助
    void Button4Click();   // 返回
    void AdvComboBox6Change();
protected:
    void keyPressEvent(QKeyEvent *e) override;
};
