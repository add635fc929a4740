#pragma once
// The purchase and returns query "进退货查询" (TF_P_RKTH, Name "F_P_RKTH"): purchase
// receipts and returns on the four tabs of TDocQueryForm, with "打印条码" on the lines
// tab: labels of the current line's goods, as many as the count prompt confirms.
#include "backoffice/reports/docqueryform.h"

class TF_P_RKTH : public TDocQueryForm {
    Q_OBJECT
public:
    explicit TF_P_RKTH(QWidget *parent = nullptr);
    QAction *N_Labels; // 打印条码
public slots:
    void PrintLabelsClick();
};
