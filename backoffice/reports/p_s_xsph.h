#pragma once
// 销售排行 (TF_S_XSPH, Name "F_S_XSPH"): sale and return lines of a period totalled by
// goods class and goods (page 1), customer type and customer (page 2) and handler
// (page 3); each page has its own dates, quick picks and "查询", and a query fills only
// its page. Figures: engine/salerankings.h. F4 (or a double click on the goods,
// customer or handler grid) opens the sales query's lines with the row's goods name,
// customer or handler and the dates of the page it is opened from. F2 exports and F3
// prints the grid shown; Esc closes. The goods page is queried for today on opening.
#include "core/formkit/kvform.h"
#include <QDate>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TKvGrid;
class TKvPartnerPanel;
class TTreeChoice;

class TF_S_XSPH : public TKvForm {
    Q_OBJECT
public:
    explicit TF_S_XSPH(QWidget *parent = nullptr);

    QTabWidget *PageControl1;               // 商品销售排行, 客户销售排行, 员工销售排行
    QTabWidget *PageControl2, *PageControl3; // sub-pages of pages 1 and 2
    QDateEdit *DateTimePicker1, *DateTimePicker2, *DateTimePicker3, *DateTimePicker4, *DateTimePicker5, *DateTimePicker6;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    QLineEdit *AdvEdit1;      // 商品编码
    QComboBox *AdvComboBox1;  // 单据类型
    QComboBox *AdvComboBox2;  // 仓库名称
    QComboBox *AdvComboBox4;  // 经办人
    QLineEdit *AdvEditBtn1;   // 商品类型
    QLineEdit *AdvEditBtn3;   // 客户/会员
    QLineEdit *AdvEditBtn2;   // 客户类型
    QLineEdit *AdvEdit2;      // 客户名称或电话
    QLineEdit *AdvEdit3;      // 员工名称或简码
    TTreeChoice *ClassChoice, *TypeChoice;
    TKvPartnerPanel *PartnerPanel;
    TKvGrid *DBGridEh4, *DBGridEh1, *DBGridEh5, *DBGridEh2, *DBGridEh3;
    QToolButton *SpeedButton10, *SpeedButton12, *SpeedButton3, *SpeedButton13;

    // The grid of the page and sub-page shown.
    TKvGrid *activeGrid() const;

public slots:
    void BitBtn1Click(); // goods page
    void BitBtn2Click(); // customer page
    void BitBtn3Click(); // handler page
    void ExportClick();
    void PrintClick();
    void LinesClick(); // 查看明细
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void FormClose() override;
    void showEvent(QShowEvent *e) override;

private:
    QMenu *gridMenu(TKvGrid *grid, bool lines);
    void attachMenu(TKvGrid *grid, QMenu *menu);
    bool m_layoutRestored = false;
    class ReturnRunsQuery *m_returnKeys = nullptr;
};
