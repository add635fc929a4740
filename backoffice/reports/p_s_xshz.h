#pragma once
// The sales summary "销售汇总报表" (TF_s_xshz, Name "F_s_xshz"): sales and sales
// returns of a period totalled per goods item, goods class, customer or member and
// employee, with cost and gross profit.
#include "backoffice/reports/groupsummaryform.h"

class TF_s_xshz : public TGroupSummaryForm {
    Q_OBJECT
public:
    explicit TF_s_xshz(QWidget *parent = nullptr);
};
