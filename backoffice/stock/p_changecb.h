#pragma once
// "调整均价" (TF_ChangeCB): the new average cost of one goods item in one warehouse.
// 确定 or Enter accepts, 取消 or Esc cancels.
#include "core/base/currency.h"
#include <QDialog>

class QLabel;
class TMoneyEdit;

class TF_ChangeCB : public QDialog {
    Q_OBJECT
public:
    TF_ChangeCB(const QString &goods, const QString &name, const QString &warehouse, Currency cost,
                QWidget *parent = nullptr);
    QLabel *Label_ID, *Label_Name, *Label_Ware, *Label_Cost;
    TMoneyEdit *AdvEdit1; // 输入新的成本均价：
};
