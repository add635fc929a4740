#pragma once
// The goods pickers ("选择商品"): one base carrying what the purchase-side
// (TF_SelectSP), stock-side (TF_SelectSP1) and sales-side (TF_SelectSPck) pickers
// share, the side deciding the goods list, the default and offered prices, the
// staged columns and how a save moves the staged lines (WorkTables::savePicker).
//
// The caller sets the fields, runs the first query where its side asks for it
// (SpeedButton6Click), shows the picker with Modal::exec and, on OK, re-reads its
// lines: the picker closes with OK only after a successful save.
//
// The class box "商品类型：" opens the class panel (the goods-class tree): "确定" or a
// double click on a class lists the goods of that class and its sub-classes, "所有类型"
// every class; "取消" only hides the panel. The staged price cell carries an
// ellipsis that opens the price list of the goods. Every grid offers "设置显示列";
// the column layouts are restored from Grid.ini when the picker opens and saved when
// it closes, in the section of the picker's name.
//
// Keys: F2 search box, F3 query, F8 pick, F9 add goods (purchase side), F5 save, Esc
// exit. In the search box Enter queries and then picks the only hit at once, selects
// the text when nothing is found, or moves to the list; Space picks the current row;
// Up and Down move the list. Enter or a double click on the list picks its row.
#include "core/lines/docline.h"
#include <QDialog>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKvGrid;

class TF_SelectSPBase : public QDialog {
    Q_OBJECT
public:
    using Side = DocLines::Side;
    TF_SelectSPBase(Side side, QWidget *parent = nullptr);

    // Fields the caller sets before showing.
    QString SheetId;        // the document number lines are staged under
    QString PartnerId;      // supplier or customer id (partner page, last sale price)
    QString WareName;       // stock and sales side: the warehouse listed
    int PriceLevel = 0;     // sales side: 0 retail, 1..3 wholesale, 4 the customer's last price
    Currency DiscountRate = Currency(1); // sales side: the default rate of a new line
    int Tag = 0;            // stock side: price kind (DocLines::StockKind); sales side 10: returned leg
    QStringList ClassFilter; // chosen class codes, empty = every class
    bool PriceReadOnly = false, RateReadOnly = false; // callers guarding prices
    Side side() const { return m_side; }

    QTabWidget *PageControl2, *PageControl1;
    TKvGrid *DBGridEh1;     // all goods
    TKvGrid *PartnerGrid;   // the partner's goods
    TKvGrid *DBGridEh3;     // staged lines
    TKvGrid *HistoryGrid;   // the history of the current goods
    QLineEdit *AdvEdit1;
    QLineEdit *AdvEditBtn1;  // the chosen class ("所有类型")
    QToolButton *AdvEditBtn1Button; // ">"
    QCheckBox *CheckBox1;
    QPushButton *SpeedButton6, *SpeedButton1, *SpeedButton2, *SpeedButton7, *SpeedButton3;
    QFrame *Panel2;          // the class panel
    QTreeWidget *RzTreeView1;
    QPushButton *SpeedButton4, *SpeedButton5; // 确定, 取消

public slots:
    void SpeedButton6Click(); // 查询
    void SpeedButton1Click(); // 选中
    void SpeedButton2Click(); // 新增
    void SpeedButton7Click(); // 保存
    void SpeedButton3Click(); // 退出
    // Stages the current goods of `grid` after asking the line dialog.
    void Select_Spxx(TKvGrid *grid);
    void N4Click();           // 删除该商品
    void StagedPriceButton(); // the price list of the current staged row
    void AdvEditBtn1ClickBtn(); // shows the class panel
    void SpeedButton4Click(); // applies the class of the current node
    void SpeedButton5Click(); // hides the class panel
    void N1Click();           // the goods menu's "退    出"

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    TKvGrid *currentList() const;
    void reloadStaged(int autoId = 0);
    void reloadHistory();
    void stagedEdited(int row, int column);
    DocLines::GoodsPrices pricesOf(TKvGrid *grid, int row) const;
    Currency customerLast(const QString &goods) const;
    void applyClass(QTreeWidgetItem *node);
    QList<TKvGrid *> allGrids() const;
    void buildMenus();
    Side m_side;
    bool m_layoutRestored = false;
};
