#pragma once
// The daily-closing window "日结" and its settings dialog "日结操作": the closing
// mode and time are stored and the last recorded closing is shown; no closing is
// computed here.
#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimeEdit;
class QToolButton;

class TF_rj : public QDialog {
    Q_OBJECT
public:
    explicit TF_rj(QWidget *parent = nullptr);
    QToolButton *SpeedButton1; // 日结 (F2)
    QToolButton *SpeedButton2; // 导出 (F3)
    QToolButton *SpeedButton3; // 打印 (F4)
    QToolButton *SpeedButton4; // 退出 (Esc)
    QLineEdit *AdvEdit1;
    QComboBox *AdvComboBox1;
    QPushButton *Button1;      // 查询
    QTableWidget *DBGridEh1;
public slots:
    void SpeedButton1Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
};

class TF_rj_set : public QDialog {
    Q_OBJECT
public:
    explicit TF_rj_set(QWidget *parent = nullptr);
    QDateTimeEdit *DateTimePicker1; // 上次日结时间
    QLabel *Label3;                 // 当前系统时间
    QPushButton *Button1;           // 开始日结
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLabel *Label5;                 // 日结时间：
    QTimeEdit *DateTimePicker2;
    QPushButton *Button2;           // 保存
public slots:
    void FormShow();
    void RadioClick();
    void Button2Click();
};
