#pragma once
// "商品退货": the purchase return on the document-form base (see docformbase.h). Goods
// go back to a supplier out of one warehouse; the return is built line by line or
// copied from a posted purchase receipt (F4, page "进货单"), which posting then marks
// as returned. Opens in a tab from the purchasing page.
#include "backoffice/documents/docformbase.h"

class TF_P_TH : public TDocFormBase {
    Q_OBJECT
public:
    explicit TF_P_TH(QWidget *parent = nullptr);

protected:
    void addGoods() override;
    QString postDocument(const Posting::Document &d) override;
    bool checkDebt() override;
    bool askBeforePost(Posting::Document &d) override;
    void addQuestionReads(DMx::KeptBatch &b, const QString &warehouse) override;
    // the engine's document postings take the questions' condition to go ahead
    bool questionsRideOnPosting() const override { return true; }
    TF_sl::Setup lineDialog(const DocLines::Line &line) override;
    QMap<QString, QString> printVariables() override;
    void openDocument() override;
};
