#pragma once
// The sales order "销售订单" (Name F_S_DD): the shared order form over sales orders
// (TempSheet kind 44, numbers "XD"), customers and the U_Sale rights (15 save, 16
// change and delete, 18 list, 1 take-over into a sale, 2 prices and rates).
#include "backoffice/documents/orderform.h"

class TF_S_DD : public TOrderForm {
    Q_OBJECT
public:
    explicit TF_S_DD(QWidget *parent = nullptr);
    static const OrderFormSpec &Spec();
};
