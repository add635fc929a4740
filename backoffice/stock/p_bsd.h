#pragma once
// "报损单": writes goods off from one warehouse (see stockdocform.h).
#include "backoffice/stock/stockdocform.h"

class TF_Bsd : public TStockDocForm {
    Q_OBJECT
public:
    explicit TF_Bsd(QWidget *parent = nullptr);
};
