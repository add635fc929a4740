#pragma once
// "期初库存录入" (TF_PartBeginAdd): the opening quantity, cost and total of one goods
// item. Leaving the cost sets the total, leaving the total sets the cost. "保存" asks
// the production date of goods with a shelf life (TF_Yxq) and writes the opening in
// one transaction; a refusal or error keeps the dialog open.
#include "backoffice/stock/engine/openingentry.h"
#include <QDialog>

class QLabel;
class QPushButton;
class TDecimalEdit;

class TF_PartBeginAdd : public QDialog {
    Q_OBJECT
public:
    TF_PartBeginAdd(const QString &warehouse, const OpeningEntry::Goods &goods, QWidget *parent = nullptr);
    QLabel *Label2, *Label4;          // code, name
    TDecimalEdit *AdvEdit1;           // 期初数量 (3 decimals)
    TDecimalEdit *AdvEdit2;           // 成本价格 (the money decimals)
    TDecimalEdit *AdvEdit3;           // 库存总值 (2 decimals)
    QPushButton *Button1, *Button2;   // 保存, 退出
public slots:
    void CostExit();
    void TotalExit();
    void Button1Click();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    QString m_warehouse;
    OpeningEntry::Goods m_goods;
};
