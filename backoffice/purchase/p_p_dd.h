#pragma once
// The purchase order "采购订单" (Name F_p_DD): the shared order form over purchase
// orders (TempSheet kind 22, numbers "CD"), suppliers and the U_Purchase rights
// (12 save, 13 change and delete, 15 list, 14 with 1 take-over into a receipt, 2 prices).
#include "backoffice/documents/orderform.h"

class TF_p_DD : public TOrderForm {
    Q_OBJECT
public:
    explicit TF_p_DD(QWidget *parent = nullptr);
    static const OrderFormSpec &Spec();
};
