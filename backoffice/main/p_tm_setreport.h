#pragma once
// Label settings: the label template of this computer (a file of BarCode/), the
// barcode content mode of the account set, and the designer for the chosen
// template.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TF_TM_SetReport : public QDialog {
    Q_OBJECT
public:
    explicit TF_TM_SetReport(QWidget *parent = nullptr);
    QComboBox *AdvComboBox1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLabel *Label1;
    QPushButton *Button1, *Button2, *Button3; // 保存, 设计条码报表, 退出
public slots:
    void FormCreate();
    void Button1Click();
    void Button2Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
};
