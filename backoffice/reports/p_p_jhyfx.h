#pragma once
// The monthly purchase and sales analyses "商品进货月分析" (TF_p_jhyfx, Name
// "F_p_jhyfx") and "商品销售月分析" (TF_s_xsyfx, Name "F_s_xsyfx"), one design: a row per
// goods item moved in the current year with each month's quantity and amount and the
// year's totals; the months after the current one are hidden when the form opens (still
// computed and charted). Filters: goods class, warehouse, supplier (customer) and a
// goods text; no dates. F4, a double click or "图表分析" charts the current row's twelve
// months in the trend window (by amount, or by quantity from the menus).
#include "backoffice/reports/engine/periodreports.h"
#include "core/formkit/queryform.h"

class QComboBox;
class QLineEdit;
class QMenu;
class TKvClassPanel;
class TKvPartnerPanel;

class TMonthAnalysis : public TKvQueryForm {
    Q_OBJECT
public:
    PeriodReports::MonthFilter filter() const;

    QLineEdit *splx;         // 商品类型
    QComboBox *AdvComboBox2; // 仓库名称
    QLineEdit *PartnerEdit;  // ghsmc (purchase) / khmc (sales)
    QLineEdit *AdvEdit1;     // 商品信息
    QToolButton *SpeedButton14; // 图表分析
    TKvGrid *DBGridEh2;
    TKvClassPanel *ClassPanel;
    TKvPartnerPanel *PartnerPanel;

public slots:
    // The twelve months of the current row, by quantity or by amount.
    void N1Click(bool byQuantity = false);

protected:
    TMonthAnalysis(Summaries::Side side, QWidget *parent);
    void Query() override;
    void OpenDocument() override { N1Click(false); }

private:
    Summaries::Side m_side;
};

class TF_p_jhyfx : public TMonthAnalysis {
    Q_OBJECT
public:
    explicit TF_p_jhyfx(QWidget *parent = nullptr);
};

class TF_s_xsyfx : public TMonthAnalysis {
    Q_OBJECT
public:
    explicit TF_s_xsyfx(QWidget *parent = nullptr);
};
