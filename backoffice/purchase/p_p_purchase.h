#pragma once
// "商品入库单": the purchase receipt on the document-form base (see docformbase.h).
// Opens in a tab from the purchasing page, or modally from the purchase order form:
//
//   TF_P_Purchase::receiveOrder(orderId, this);    // "订单入库": header and the lines
//                                                   // with quantity left, then modal
// The order form reaches it through the form registry: it creates a TF_P_Purchase,
// invokes openFromOrder(QString) and deletes the form afterwards.
#include "backoffice/documents/docformbase.h"

class TF_P_Purchase : public TDocFormBase {
    Q_OBJECT
public:
    explicit TF_P_Purchase(QWidget *parent = nullptr);

    // Fills the form from purchase order `orderId`: supplier, warehouse, handler,
    // payment method, remark and prepaid amount, and the order's lines that still
    // have a quantity to receive; the order is taken over when this receipt is held
    // or posted. False (with the message shown) when the order cannot be taken.
    bool loadOrder(const QString &orderId);
    // Loads order `orderId` into this form and shows it modally (TKvFormDialog); the
    // form is taken out of the dialog again afterwards, so its creator frees it.
    // False when the order could not be loaded (nothing shown).
    Q_INVOKABLE bool openFromOrder(const QString &orderId);
    // A new receipt over order `orderId`, shown modally and freed afterwards.
    static bool receiveOrder(const QString &orderId, QWidget *parent = nullptr);

    // Prints barcode labels of the given lines (asked first).
    void Print_TM(const QList<DocLines::Line> &lines);

protected:
    void addGoods() override;
    QString postDocument(const Posting::Document &d) override;
    bool askBeforePost(Posting::Document &d) override;
    void addQuestionReads(DMx::KeptBatch &b, const QString &warehouse) override;
    // the engine's document postings take the questions' condition to go ahead
    bool questionsRideOnPosting() const override { return true; }
    QMap<QString, QString> printVariables() override;
    void afterPosted(const QString &number) override;
};
