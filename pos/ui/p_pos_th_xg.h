#pragma once
// "修改退货信息": changes the price, rate and quantity of one return line; the amount
// follows as price × rate × quantity. "确定(F5)" takes the values (a quantity of 0
// or below and a price below 0 are refused), "取消" or Esc leaves the line as it was.
#include "pos/engine/returnlist.h"
#include <QDialog>

class QLabel;
class QPushButton;
class TDecimalEdit;

namespace Pos {
class TF_POS_th_xg : public QDialog {
    Q_OBJECT
public:
    TF_POS_th_xg(ReturnList *list, int row, QWidget *parent = nullptr);
    QLabel *Label5, *Label6, *Label7, *Label8; // code, name, unit, retail price
    TDecimalEdit *AdvEdit1, *AdvEdit2, *AdvEdit3; // 单价, 折扣, 数量
    QLabel *Label9;                               // 总金额
    QPushButton *Button1, *Button2;               // 确定(F5), 取消
public slots:
    void Button1Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
private:
    void recompute();
    ReturnList *m_list;
    int m_row;
};
}
