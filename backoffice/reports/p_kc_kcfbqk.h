#pragma once
// "库存分布情况" (TF_kc_kcfbqk, Name "F_kc_kcfbqk"): the current stock over the
// warehouses, without a date range.
//   库存分布情况  quantity, cost value and retail value per warehouse (the chosen one,
//                or with 所有仓库 the operator's warehouses), as a table or as the pie
//                "库存分布图表" of the figure chosen;
//   库存分布明细  every goods item with five columns per warehouse (the chosen one, or
//                every warehouse) and three total columns, four columns frozen, read a
//                page at a time with footers over the whole list.
// Ctrl+Tab (or Ctrl+PgDn, Ctrl+PgUp) turns to the other page. Both warehouse lists
// hold every warehouse. Costs are stock values (first-in
// first-out goods at their open layers). No grid layout is kept and the grids have no
// pop-up menu.
#include "backoffice/stock/engine/stockviews.h"
#include "core/formkit/queryform.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class ReportChart;

class TF_kc_kcfbqk : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_kc_kcfbqk(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1;   // 库存分布情况: 仓库名称
    QComboBox *AdvComboBox2;   // 库存分布明细: 仓库名称
    QLineEdit *AdvEdit1;       // 商品编码或名称
    QRadioButton *RadioButton1; // 表格显示
    QRadioButton *RadioButton2; // 图表显示
    QRadioButton *RadioButton3; // 按库存数量显示
    QRadioButton *RadioButton4; // 按成本总值显示
    QRadioButton *RadioButton5; // 按销售总值显示
    ReportChart *Chart1;
    TKvGrid *DBGridEh2;
    QStackedWidget *Display;    // the table or the chart

    QString printTitle() const override;

public slots:
    void Query1(); // 库存分布情况
    void Query2(); // 库存分布明细
    void DrawChart();

protected:
    void Query() override;
    // The first filter takes the keys when the form is first shown.
    void showEvent(QShowEvent *e) override;

private:
    bool m_focused = false;
    void pageChanged(int page);
    QWidget *m_filters1, *m_filters2;
    QList<StockViews::Warehouse> m_wares; // every warehouse, aligned with the lists' entries after the first
};
