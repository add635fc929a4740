#pragma once
// The sales-side goods picker (sale, sales return, exchange, sales order, repair,
// quotation): price by PriceLevel, discount asked, Tag 10 stages the returned leg of
// an exchange (moved as negative quantities). See p_selectspbase.h.
#include "backoffice/documents/p_selectspbase.h"

class TF_SelectSPck : public TF_SelectSPBase {
    Q_OBJECT
public:
    explicit TF_SelectSPck(QWidget *parent = nullptr);
};
