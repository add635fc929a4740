#pragma once
// "打开盘点单" (TF_OpenPD): the unposted count sheets by warehouse, operator and
// (when "盘点时间" is ticked) date; F2 查询, F3 删除, F4 选中 (also Enter or a double
// click in the list), Esc closes.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QToolButton;
class TKvGrid;

class TF_OpenPD : public QDialog {
    Q_OBJECT
public:
    explicit TF_OpenPD(QWidget *parent = nullptr);
    QComboBox *AdvComboBox1, *AdvComboBox2; // 盘点仓库, 操作员
    QCheckBox *CheckBox1;                   // 盘点时间
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QToolButton *SpeedButton1;              // the date menu
    QPushButton *Button1, *Button2, *Button3, *Button4; // 查询, 删除, 选中, 退出
    TKvGrid *DBGridEh1;
    // The chosen sheet (after OK).
    QString Number, Date, Warehouse, Handler;
public slots:
    void Query();
    void DeleteClick();
    void ChooseClick();
protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
