#pragma once
// The purchase price analysis "商品进价分析" (TF_p_jjfx, Name "F_p_jjfx"): every
// receipt line of a period, oldest first, with supplier, warehouse, price, quantity
// and amount; filters: dates, a search text (goods code, name, short name, barcode or
// document number) and a goods class. F4 "价格走势" (or a double click) charts the
// prices paid for the current row's goods item, one point per line of it in the grid's
// order, in the trend window TF_p_jjfx_tb.
#include "backoffice/reports/engine/summaries.h"
#include "core/formkit/queryform.h"

class QLineEdit;
class TKvClassPanel;

class TF_p_jjfx : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_p_jjfx(QWidget *parent = nullptr);
    Summaries::PriceFilter filter() const;

    QLineEdit *AdvEdit1;    // 查询条件
    QLineEdit *AdvEditBtn1; // 商品类型
    QToolButton *SpeedButton13; // 价格走势(F4)
    TKvGrid *DBGridEh3;
    TKvClassPanel *ClassPanel;

public slots:
    void SpeedButton13Click(); // 价格走势

protected:
    void Query() override;
    void OpenDocument() override { SpeedButton13Click(); }
};
