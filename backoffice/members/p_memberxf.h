#pragma once
// "会员消费统计": the counter-sale lines members bought in a date range (会员消费明细)
// and their totals per member (会员消费汇总). Runs its query when opened; Enter in
// the member or goods text queries; F2 exports and F3 prints the page shown, Esc
// closes. Queries: engine/memberreports.h.
#include "core/formkit/kvform.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TKvGrid;

class TF_MemberXF : public TKvForm {
    Q_OBJECT
public:
    explicit TF_MemberXF(QWidget *parent = nullptr);
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QToolButton *SpeedButton_More;  // 今天 .. 所有
    QLineEdit *Edit1, *Edit2;       // 会员编号, 商品编码
    QPushButton *Button1;           // 查询
    QTabWidget *AdvPageControl1;
    TKvGrid *DBGridEh1, *DBGridEh2; // 明细, 汇总
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3; // 导出 打印 退出
    TKvGrid *currentGrid() const;
public slots:
    void Button1Click();
    void SetDatePreset(int preset);
    void ExportClick();
    void PrintClick();
    void FormKeyDown(QKeyEvent *e) override;
protected:
    void showEvent(QShowEvent *e) override;
    void FormClose() override;
private:
    bool m_restored = false;
};
