#pragma once
// "库存综合查询" (TF_KC_Stock): five tabs over the stock, each with its own filters and
// grid, and one tool bar working on the active tab:
//   库存情况        stock per goods item (warehouse, class, text, hide zero stock)
//   库存分布情况    every goods item with five columns per warehouse shown and totals
//   进销存变动情况  the period's movements with opening and closing stock
//   仓库分类汇总    stock per warehouse;   商品分类汇总  stock per goods class
// F2 export and F3 print (right 导出、打印库存信息), F4 the movement detail, F5 the
// batches (first-in first-out goods), F6 the goods distribution (first three tabs,
// a row selected), F7 the average-cost change (tab 库存情况 only), Esc closes.
// Without the right 库存综合查询显示成本价 the cost columns are not in the grids at all
// (so neither the column chooser, the export nor the print can show them).
#include "core/base/datetext.h"
#include "core/formkit/kvform.h"
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TKvGrid;

class TF_KC_Stock : public TKvForm {
    Q_OBJECT
public:
    explicit TF_KC_Stock(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    // 库存情况
    QComboBox *AdvComboBox1;
    QLineEdit *AdvEdit2;      // 商品类型 (class name)
    QLineEdit *AdvEdit1;      // 商品编码或名称
    QCheckBox *CheckBox1;     // 隐藏0库存商品
    TKvGrid *DBGridEh1;
    // 库存分布情况
    QComboBox *AdvComboBox2;
    QLineEdit *AdvEdit3;
    TKvGrid *DBGridEh2;
    // 进销存变动情况
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QToolButton *SpeedButton9; // 更多查询
    QComboBox *AdvComboBox3;
    QLineEdit *AdvEdit4;
    TKvGrid *DBGridEh3;
    // 仓库分类汇总
    QComboBox *AdvComboBox4;
    TKvGrid *DBGridEh4;
    // 商品分类汇总
    QLineEdit *AdvEdit5;      // 商品类型
    TKvGrid *DBGridEh5;
    // the class panel of tabs 库存情况 and 商品分类汇总
    QWidget *RzPanel1;
    QTreeWidget *RzTreeView1;
    QToolButton *SpeedButton7; // 调整均价
    QStatusBar *StatusBar1;

    TKvGrid *activeGrid() const;

public slots:
    void Query(int tab);       // 查询 of a tab
    void QueryActive();
    void ExportClick();        // F2
    void PrintClick();         // F3
    void DetailClick();        // F4 查看明细
    void BatchClick();         // F5 批次查询
    void DistributionClick();  // F6 商品分布
    void ChangeCostClick();    // F7 调整均价
    void SetDatePreset(int preset);
    void ClassChosen();        // 确定 / double click in the class panel
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void FormClose() override;

private:
    void buildStockTab();
    void buildDistributionTab();
    void buildMovementTab();
    void buildWarehouseTab();
    void buildClassTab();
    QMenu *gridMenu(TKvGrid *grid, int tab);
    void openClassPanel(QLineEdit *target);
    QString warehouseOf(QComboBox *box) const; // "" for 所有仓库
    QStringList headingLines() const;
    // The selected goods row of the first three tabs: code, name and quantity.
    bool currentGoods(QString *goods, QString *name, QString *quantityField) const;
    QComboBox *tabWarehouse() const;
    QString layoutSection(int tab) const;
    bool m_costs;                 // U_Kc 16
    QStringList m_classes1, m_classes5;
    QLineEdit *m_classTarget = nullptr;
    bool m_restored = false;
};
