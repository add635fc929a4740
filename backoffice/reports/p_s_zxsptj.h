#pragma once
// "滞销商品查询" (TF_s_zxsptj, Name "F_s_zxsptj"): per goods item over all history, what
// came in (opening stock and purchases less purchase returns), what was sold (less
// returns), the stock, and the ratio sold ÷ received as text ("12.50%"), so that slow
// sellers stand out. Quantities are in base units. Warehouse list (所有仓库 and the
// operator's warehouses) and a text searched in code, name, barcode and short code;
// no date range. Rows are read a page at a time, the footers summed over the whole
// result; two columns frozen, no pop-up menu, no kept layout. Print does nothing
// while the list is empty.
#include "core/formkit/queryform.h"

class QComboBox;
class QLineEdit;

class TF_s_zxsptj : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_s_zxsptj(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1; // 仓库名称
    QLineEdit *AdvEdit1;     // 商品编码

public slots:
    void PrintClick(); // F3: nothing while the list is empty
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void Query() override;
    // The first filter takes the keys when the form is first shown.
    void showEvent(QShowEvent *e) override;

private:
    bool m_focused = false;
};
