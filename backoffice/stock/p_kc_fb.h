#pragma once
// "商品分布" (TF_KC_FB): one goods item's stock in each of the operator's warehouses
// (quantity, unit cost and value by the stock value rule) and its sales quantity,
// amount and profit of the login branch today, this month and this year, with the
// stock totals, in an 11-row table coloured by groups. An operator without
// warehouses sees an empty grid and zero totals.
#include "core/formkit/kvform.h"

class QLabel;
class QTableWidget;
class TKvGrid;

class TF_KC_FB : public TKvForm {
    Q_OBJECT
public:
    explicit TF_KC_FB(QWidget *parent = nullptr);
    QLabel *Label_Name;
    TKvGrid *DBGridEh1;     // 库存分布情况
    QTableWidget *StringGrid1; // 统计信息
    QString P_ID;
    // Reads the grid and the figures of goods P_ID.
    void OpenDate();
};
