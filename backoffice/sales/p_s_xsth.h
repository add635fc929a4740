#pragma once
// "销售退货": the sales return on the sales document form (salesdocform.h). Goods
// come back into the chosen warehouse; the refund strip has no prepayment deduction
// and refuses a negative amount left open. A return copied from a posted sale (F4)
// remembers that sale, and posting it marks the sale as returned.
#include "backoffice/sales/salesdocform.h"

class TF_S_XSTH : public TSalesDocForm {
    Q_OBJECT
public:
    explicit TF_S_XSTH(QWidget *parent = nullptr);

    // The published operations: post or hold as the save prompt chose.
    bool SaveXSTH() { return SavePost(); }
    bool SaveTempXSTH() { return SaveTemp(); }

protected:
    void addGoods() override;
    QString postDocument(const Posting::Document &d) override;
    bool checkDebt() override;
    bool askBeforePost(Posting::Document &d) override;
    void addQuestionReads(DMx::KeptBatch &b, const QString &warehouse) override;
    QMap<QString, QString> printVariables() override;
    void openDocument() override;
};
