#pragma once
// The coefficient dialog of split and bundle lines (TF_cfsl, "输入拆分数量"): the goods
// item's code, name, 规格 and 型号 and the coefficient "拆分系数：" (three decimals).
// F5, Enter or "保存(F5)" accept, Esc or "退出(Esc)" cancel. A coefficient of 0 or
// below is refused; in bundle mode, unless negative stock is allowed, so is one above
// the component's stock.
#include "core/base/currency.h"
#include <QDialog>

class QLabel;
class QPushButton;
class TDecimalEdit;

class TF_cfsl : public QDialog {
    Q_OBJECT
public:
    explicit TF_cfsl(QWidget *parent = nullptr);
    // Bundle mode: caption "输入捆绑数量", label "捆绑系数：", the component's stock.
    void setBundleMode(Currency stock);
    void setGoods(const QString &code, const QString &name, const QString &spec, const QString &model);
    Currency coefficient() const;
    void setCoefficient(Currency v);

    QLabel *Label_ID, *Label_Name, *Label_Spec, *Label_Model, *Label_Edit, *Label_Hint;
    TDecimalEdit *AdvEdit1;
    QPushButton *Button1, *Button2;

public slots:
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool m_bundle = false;
    Currency m_stock;
};
