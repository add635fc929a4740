#pragma once
// The purchase and sales summaries' form: a tab per way of totalling (goods, class,
// partner, employee), each holding its totals grid over the detail grid of the row
// last clicked (or chosen with Enter), and a bar chart page. "查询" and every filter
// change query the active tab only; "表格显示" / "图表显示" switch the pages of all
// tabs, and "按总金额显示" / "按总数量显示" redraw a tab's chart, without a query. A
// chart draws the totals in their current order (after a title click, sorted).
//
//   查询日期 … 至 … [更多查询] 查询条件：[AdvEdit1] 单据类型 仓库名称 经办人 [查询]
//   商品类型：[AdvEditBtn1] 供货商名称：[AdvEditBtn2] (o) 表格显示 ( ) 图表显示
// The class box opens the class tree with its button or Enter; the partner box is the
// supplier (customer and member) list panel.
#include "backoffice/reports/engine/summaries.h"
#include "core/formkit/queryform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class ReportChart;
class TKvClassPanel;
class TKvPartnerPanel;

class TGroupSummaryForm : public TKvQueryForm {
    Q_OBJECT
public:
    struct TabDesign {
        QString caption;       // "按商品汇总"
        QString gridName;      // "DBGridEh2"
        bool keepLayout = true;
        QList<KvGridColumn> columns;
        QString chartTitle;    // "商品汇总图表"
        QString detailCaption; // "商品编号："
        QString detailGridName;
        QList<KvGridColumn> detailColumns;
        QString chartRadios[2]; // object names of 按总金额显示, 按总数量显示
    };
    struct TabParts {
        TKvGrid *totals = nullptr;
        TKvGrid *detail = nullptr;
        QLabel *detailValue = nullptr;
        QStackedWidget *stack = nullptr;
        ReportChart *chart = nullptr;
        QRadioButton *byAmount = nullptr;
        QRadioButton *byQuantity = nullptr;
    };

    QLineEdit *AdvEdit1;     // 查询条件
    QComboBox *AdvComboBox1; // 单据类型
    QComboBox *AdvComboBox2; // 仓库名称
    QComboBox *AdvComboBox4; // 经办人
    QLineEdit *AdvEditBtn1;  // 商品类型
    QLineEdit *AdvEditBtn2;  // 供货商名称 / 客户/会员
    QRadioButton *RadioButton1, *RadioButton2; // 表格显示, 图表显示
    TKvClassPanel *ClassPanel;
    TKvPartnerPanel *PartnerPanel;

    int tabCount() const { return int(m_tabs.size()); }
    const TabParts &tab(int i) const { return m_tabs.at(i); }
    Summaries::Side side() const { return m_side; }
    Summaries::Filter filter() const;
    QString printTitle() const override;

public slots:
    void RadioButton1Click(); // 表格显示
    void RadioButton2Click(); // 图表显示
    // The lines behind the current totals row of tab `i` (a click or Enter in its grid).
    void ShowDetails(int i);
    void RedrawChart(int i);

protected:
    TGroupSummaryForm(Summaries::Side side, const QString &name, const QString &caption, const QList<TabDesign> &tabs,
                      QWidget *parent);
    void Query() override;

private:
    Summaries::Side m_side;
    QList<TabParts> m_tabs;
    QStringList m_captions;
    QStringList m_chartTitles;
};
