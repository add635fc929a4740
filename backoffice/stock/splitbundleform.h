#pragma once
// The split (TF_KC_Cf, "商品拆分") and bundle (TF_KC_Kb, "捆绑商品") forms on one base.
// The upper group holds the goods item split or made, its warehouse and the quantity;
// the lower group the produced goods (split) or components (bundle) as work lines
// with their coefficients, and their warehouse. Each group has a search edit whose
// picker panel lists goods for its warehouse: no match leaves the focus in the edit,
// one match is picked at once, several put the focus in the picker grid (Enter or
// "选中" picks, "取消" hides it); while a panel shows, typing searches again.
//
// Keys: F5 saves, Esc closes; Enter in the quantity moves to the lower search edit.
// Saving checks, recomputes the line totals from the quantity and tests the stock
// again, asks the costs of goods new to the receiving warehouse, then makes one
// engine call (SplitBundle::post); the recipe is stored after it when the box is
// ticked. The form is then ready for the next document.
#include "backoffice/stock/engine/splitbundle.h"
#include "core/formkit/kvform.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDecimalEdit;
class TKvGrid;

class TSplitBundleForm : public TKvForm {
    Q_OBJECT
public:
    QComboBox *AdvComboBox1;  // upper warehouse
    QComboBox *AdvComboBox2;  // lower warehouse
    QLineEdit *AdvEdit1;      // upper search
    TDecimalEdit *AdvEdit2;   // quantity
    QLineEdit *AdvEdit3;      // lower search
    QToolButton *SpeedButton1, *SpeedButton5, *SpeedButton3, *SpeedButton4;
    QLabel *Label_Name, *Label_Unit, *Label_Type, *Label_Stock, *Label_Price;
    QWidget *Panel_Pick1, *Panel_Pick2;
    TKvGrid *DBGridEh2;       // upper picker
    TKvGrid *DBGridEh3;       // lower picker
    TKvGrid *DBGridEh1;       // the lines
    QCheckBox *CheckBox2;     // store the recipe
    QPushButton *Button1;     // 拆分(F5) / 捆绑(F5)
    QPushButton *Button2;     // 退出(Esc)

    QString number() const { return m_number; }
    QString chosenGoods() const { return m_goods; }

public slots:
    void SpeedButton1Click();   // search the upper goods
    void SpeedButton5Click();   // search the lower goods
    void PickUpper();
    void PickLower();
    void SpeedButton3Click();   // 修改商品
    void SpeedButton4Click();   // 删除商品
    void QuantityLeft();        // leaving the quantity
    bool Button1Click();        // save
    void FormKeyDown(QKeyEvent *e) override;

protected:
    explicit TSplitBundleForm(SplitBundle::Kind kind, QWidget *parent = nullptr);
    void FormClose() override;
    // Enter in a picker grid picks its row.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool split() const { return m_kind == SplitBundle::Kind::Split; }
    void search(bool upper);
    void reloadLines();
    void resetDocument();
    bool askCoefficient(const QString &goods, const QString &name, const QString &spec, const QString &model,
                        Currency stock, Currency *value);
    SplitBundle::Kind m_kind;
    QString m_number;
    QString m_goods, m_name, m_unit, m_costing;
    Currency m_stock, m_cost;
    Currency m_lastQuantity;
};
