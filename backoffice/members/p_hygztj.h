#pragma once
// "会员销售跟踪分析": members to follow up (not seen for N days, expiring within N
// days, stored value at or below an amount), whatever their state, and "群发短信"
// handing their phones to the SMS form. F2 exports, F3 prints, Esc closes.
// Query: engine/memberreports.h.
#include "core/formkit/kvform.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TKvGrid;
class TMoneyEdit;

class TF_hygztj : public TKvForm {
    Q_OBJECT
public:
    explicit TF_hygztj(QWidget *parent = nullptr);
    QListWidget *ListBox1;          // the three conditions
    QLineEdit *AdvEdit1, *AdvEdit2; // N days of the first two
    TMoneyEdit *AdvEdit3;           // X of the third
    QPushButton *Button1, *Button2; // 查询, 群发短信
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3; // 导出 打印 退出
    TKvGrid *DBGridEh1;
public slots:
    void Button1Click();
    void Button2Click();
    void ExportClick();
    void PrintClick();
    void FormKeyDown(QKeyEvent *e) override;
protected:
    void showEvent(QShowEvent *e) override;
    void FormClose() override;
private:
    bool m_restored = false;
};
