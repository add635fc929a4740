#pragma once
// "新增盘点单" (TF_PdNew): a count sheet pre-filled with the stock rows of a warehouse
// that match the goods text, the class and the quantity and cost conditions, each
// counted as its stock. "确定" writes the lines (one transaction) and closes; an error
// is shown under "保存失败" and the dialog stays open.
#include "backoffice/stock/engine/stockcount.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TMoneyEdit;

class TF_PdNew : public QDialog {
    Q_OBJECT
public:
    explicit TF_PdNew(QWidget *parent = nullptr);
    QComboBox *AdvComboBox1;           // 仓库名称
    QLineEdit *AdvEdit1;               // 商品编号
    QComboBox *AdvComboBox2;           // 商品类型
    QCheckBox *CheckBox1, *CheckBox2;  // 库存数量, 库存金额
    QComboBox *AdvComboBox3, *AdvComboBox4;
    TMoneyEdit *AdvEdit2, *AdvEdit3;
    QPushButton *Button1, *Button2;
    // The sheet written (after OK).
    StockCount::Sheet Sheet;
public slots:
    void Button1Click();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};
