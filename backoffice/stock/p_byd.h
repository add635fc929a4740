#pragma once
// "报溢单": books goods found beyond the recorded stock (see stockdocform.h).
#include "backoffice/stock/stockdocform.h"

class TF_Byd : public TStockDocForm {
    Q_OBJECT
public:
    explicit TF_Byd(QWidget *parent = nullptr);
};
