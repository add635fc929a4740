#pragma once
// "修改数量": the line's new quantity (three decimals). The sale screen makes the
// change and refuses 0 and below.
#include "pos/ui/p_linedialog.h"

namespace Pos {
class TF_xgsl : public LineDialog {
    Q_OBJECT
public:
    explicit TF_xgsl(QWidget *parent = nullptr);
};
}
