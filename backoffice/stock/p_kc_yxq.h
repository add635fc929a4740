#pragma once
// "商品有效期查询" (TF_KC_Yxq): open batches that expire within a number of days (from
// tomorrow) or have expired. The days box (AdvEdit1) is remembered in SysSetup.ini.
// F2 导出, F3 打印, F4 查看单据 (a purchase receipt or sales return), Esc 退出. The list is
// not read when the form opens.
#include "core/formkit/queryform.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

class TF_KC_Yxq : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_KC_Yxq(QWidget *parent = nullptr);
    QComboBox *AdvComboBox1;                  // 仓库名称
    QRadioButton *RadioButton1, *RadioButton2; // 还有 .. 天到期的商品 / 所有已到期的商品
    QSpinBox *AdvEdit1;

protected:
    void Query() override;
    void OpenDocument() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
};
