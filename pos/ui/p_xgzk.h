#pragma once
// "修改折扣": the new discount rate (two decimals, 0 to 1) for the line or for every
// sale line of the sale, replacing or multiplying the rate. F1 to F4 choose the mode.
#include "pos/engine/possale.h"
#include "pos/ui/p_linedialog.h"

class QRadioButton;

namespace Pos {
class TF_xgzk : public LineDialog {
    Q_OBJECT
public:
    explicit TF_xgzk(QWidget *parent = nullptr);
    Sale::RateMode mode() const;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
public slots:
    void Button1Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
};
}
