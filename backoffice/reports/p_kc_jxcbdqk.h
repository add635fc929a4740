#pragma once
// "进销存变动情况" (TF_kc_jxcbdqk, Name "F_kc_jxcbdqk"): per goods item its stock at
// the start of the period, what came in and went out by kind, and its stock at the
// end, in quantities and amounts, from the period stock summary (warehouse or 所有仓库,
// the search text as typed, the period and today). Two-level titles, three frozen
// columns, the filter row, every number summed in the footer over the whole result
// while the rows are read a page at a time. "查看明细" (F4, or a double click) opens the
// movement detail of the row's goods on the same warehouse and period, with the
// row's closing quantity.
#include "core/formkit/queryform.h"

class QComboBox;
class QLineEdit;

class TF_kc_jxcbdqk : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_kc_jxcbdqk(QWidget *parent = nullptr);

    QComboBox *AdvComboBox2; // 仓库名称
    QLineEdit *AdvEdit3;     // 商品编码或名称

public slots:
    void DetailClick(); // 查看明细

protected:
    void Query() override;
    // The first filter takes the keys when the form is first shown.
    void showEvent(QShowEvent *e) override;
    void OpenDocument() override;

private:
    bool m_focused = false;
};
