#pragma once
// "修改单价": the line's new unit price, with a menu of the goods item's stored prices
// (button "…", hint "选择其它价格"). The sale screen makes the change.
#include "pos/ui/p_linedialog.h"

class QMenu;
class QToolButton;

namespace Pos {
class TF_xgdj : public LineDialog {
    Q_OBJECT
public:
    explicit TF_xgdj(QWidget *parent = nullptr);
    // The menu: "批发价格1：" ... "会员价格：" each with its price ("0.00"); the hint
    // of each entry holds the bare price.
    void setPrices(Currency trade1, Currency trade2, Currency trade3, Currency retail, Currency member);
    QToolButton *SpeedButton1;
    QMenu *PopupMenu1;
};
}
