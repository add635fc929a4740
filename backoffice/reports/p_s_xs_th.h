#pragma once
// The sales and returns query "销售及退货查询" (TF_S_XS_TH, Name "F_S_XS_TH"): sales,
// exchanges and counter receipts with sales returns, on the four tabs of
// TDocQueryForm. Besides its tab it opens modally on the lines tab with a preset
// (SalesQueryLink, used by the rankings).
#include "backoffice/reports/docqueryform.h"
#include "backoffice/reports/salesquerylink.h"

class TF_S_XS_TH : public TDocQueryForm {
    Q_OBJECT
public:
    explicit TF_S_XS_TH(QWidget *parent = nullptr);
    // Fills the filters from `preset`, makes the lines tab active and queries it.
    void applyPreset(const SalesQueryLink::Preset &preset);
};
