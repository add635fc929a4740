#pragma once
// The purchase summary "采购汇总报表" (TF_P_cghz, Name "F_P_cghz"): receipts and
// purchase returns of a period totalled per goods item, goods class and supplier.
#include "backoffice/reports/groupsummaryform.h"

class TF_P_cghz : public TGroupSummaryForm {
    Q_OBJECT
public:
    explicit TF_P_cghz(QWidget *parent = nullptr);
};
