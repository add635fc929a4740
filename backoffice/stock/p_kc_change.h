#pragma once
// "库存调拨": moves goods from the sending to the receiving warehouse (see stockdocform.h).
#include "backoffice/stock/stockdocform.h"

class TF_KC_Change : public TStockDocForm {
    Q_OBJECT
public:
    explicit TF_KC_Change(QWidget *parent = nullptr);
};
