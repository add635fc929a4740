#pragma once
// Pieces the purchase and sales reports share:
//   TKvClassPanel  - the goods class tree with "确定" and "取消", lying over a result
//                    area; "确定" (or a double click, or Enter in the tree) chooses the
//                    current node: its name and the codes of it and every class below
//                    it (none for the top node "所有类型");
//   partner edits  - a supplier or customer edit with its list panel (one kind);
//   detailColumns  - the columns of a list of journal lines;
//   pages          - a grid over a captioned detail list, and a chart under the two
//                    radio buttons that choose its figure.
#include "core/db/partnerlist.h"
#include "core/formkit/gridmodel.h"
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ReportChart;
class TKvGrid;
class TKvClassTree;
class TKvPartnerPanel;

class TKvClassPanel : public QWidget {
    Q_OBJECT
public:
    // Lies over `area` (hidden until open()).
    explicit TKvClassPanel(QWidget *area);
    void open();
    // The node chosen last: its text and class codes (empty codes: every class).
    QString chosenText() const { return m_text; }
    QStringList chosenCodes() const { return m_codes; }
    TKvClassTree *tree() const { return RzTreeView1; }

    TKvClassTree *RzTreeView1;
    QPushButton *SpeedButton4; // 确定
    QPushButton *SpeedButton2; // 取消

signals:
    void chosen();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void choose();
    QWidget *m_area;
    QString m_text;
    QStringList m_codes;
};

namespace ReportPanels {
// A supplier (kinds Suppliers) or customer list panel on `edit` over `area`, with the
// list columns of one kind: 编号, 名称, 联系人, 联系电话, 联系地址.
TKvPartnerPanel *partnerPanel(QLineEdit *edit, QWidget *area, PartnerList::Kind kind, bool trimText);
// The journal-line columns of a detail list: 单据号, 日期, partner, 仓库名称, 商品编码,
// 商品名称, 单位, price, quantity (sum), 总金额 (sum).
QList<KvGridColumn> detailColumns(const QString &partnerTitle, const QString &priceTitle, const QString &quantityTitle);

// `upper` over a band "<caption><value in blue>  <note>" and a new detail grid.
struct DetailPage {
    QWidget *page;
    QLabel *value;
    TKvGrid *detail;
};
DetailPage detailPage(QWidget *upper, const QString &caption, const QString &note, const QString &gridName,
                      const QList<KvGridColumn> &columns);
// The display switch "表格显示" (RadioButton1, chosen) / "图表显示" (RadioButton2).
struct DisplaySwitch {
    QRadioButton *grids, *charts;
};
DisplaySwitch displaySwitch();
// A chart under two radio buttons (the first chosen) named and captioned as given.
struct ChartPage {
    QWidget *page;
    QRadioButton *first, *second;
    ReportChart *chart;
};
ChartPage chartPage(const QString &firstName, const QString &firstText, const QString &secondName, const QString &secondText);
}
