#pragma once
// 客户消费能力排行 (TF_s_khxfnl, Name "F_s_khxfnl"): back-office sales and returns of a
// period (counter receipts left out) ranked by customer (按客户排行) and by customer
// type (按客户类型排行), as a table or a bar chart of the net amount or quantity, and
// the lines behind them (客户消费明细, newest first, a page at a time). Only the page
// shown queries. Filters: the customer type tree and the customer (exact name after a
// choice in its list).
#include "core/formkit/queryform.h"

class QLineEdit;
class QRadioButton;
class ReportChart;
class TTreeChoice;

class TF_s_khxfnl : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_s_khxfnl(QWidget *parent = nullptr);

    QLineEdit *AdvEditBtn2; // 客户类型
    QLineEdit *AdvEditBtn1; // 客户信息
    TTreeChoice *TypeChoice;
    TKvPartnerPanel *CustomerPanel;
    TKvGrid *DBGridEh3, *DBGridEh1b, *DBGridEh2; // by customer, by type, lines
    QRadioButton *RadioButton1, *RadioButton2;   // 表格显示, 图表显示
    struct ChartView {
        QWidget *panel;
        ReportChart *chart;
        QRadioButton *byAmount, *byQuantity; // 按总金额显示, 按总数量显示
    };
    ChartView Chart1, Chart2; // on pages 1 and 2

    QString printTitle() const override;
    // Draws page `page`'s chart from its table in the table's current order.
    void redraw(int page);

protected:
    void Query() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    ChartView makeChart(TKvGrid *grid, int page);
    void showMode();
};
