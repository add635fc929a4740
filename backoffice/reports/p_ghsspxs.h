#pragma once
// 供货商商品销售查询 (TF_p_ghsspxs, Name "F_p_ghsspxs"): per supplier and goods item bought
// in a period, the purchases, the goods item's sales in the period and its stock (two-
// level titles); a click on a row lists the goods item's lines of the period below it:
// 所有记录, 进货记录 or 销售记录. Filters: the supplier (exact name, spaces included)
// with its list, and a goods text.
#include "core/formkit/queryform.h"

class QLabel;
class QLineEdit;
class QRadioButton;

class TF_p_ghsspxs : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_p_ghsspxs(QWidget *parent = nullptr);

    QLineEdit *AdvEditBtn2; // 供货商名称
    QLineEdit *AdvEdit1;    // 查询条件
    TKvPartnerPanel *SupplierPanel;
    QLabel *Label5;         // the goods code of the lines
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    TKvGrid *DBGridEh5;     // lines

public slots:
    void LinesClick();

protected:
    void Query() override;
};
