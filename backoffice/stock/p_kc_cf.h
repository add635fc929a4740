#pragma once
// "商品拆分": a quantity of one goods item split into others (see splitbundleform.h).
#include "backoffice/stock/splitbundleform.h"

class TF_KC_Cf : public TSplitBundleForm {
    Q_OBJECT
public:
    explicit TF_KC_Cf(QWidget *parent = nullptr);
};
