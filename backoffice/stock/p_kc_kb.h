#pragma once
// "捆绑商品": components bundled into a number of one goods item (see splitbundleform.h).
#include "backoffice/stock/splitbundleform.h"

class TF_KC_Kb : public TSplitBundleForm {
    Q_OBJECT
public:
    explicit TF_KC_Kb(QWidget *parent = nullptr);
};
