#pragma once
// "商品销售": the sale on the sales document form (salesdocform.h). Opens in a tab
// from the sales page, or modally from the sales order form:
//
//   TF_S_XS::showForOrder(orderId, this);    // "订单出库": the order's customer,
//                                            // header and the lines with quantity left
//
// Posting asks every question first (stock, minimum price, below cost, typed costs),
// then posts in one call (SalesSave::SaveXS); after the commit it prints when
// "保存后打印单据" is ticked and sends the customer's message.
#include "backoffice/sales/salesdocform.h"

class QCheckBox;
class QDateEdit;

class TF_S_XS : public TSalesDocForm {
    Q_OBJECT
public:
    explicit TF_S_XS(QWidget *parent = nullptr);

    // Fills the form from sales order `orderId`: customer, warehouse, handler,
    // payment method, remark and prepaid amount, and the order's lines that still
    // have a quantity to deliver, with their discount rates; the order is taken over
    // when this sale is held or posted. False (with the message shown) when the order
    // cannot be taken.
    bool loadOrder(const QString &orderId);
    // A new sale over order `orderId`, shown modally (TKvFormDialog) and freed
    // afterwards. Its number is never the one a sale tab shows. False when the order
    // could not be loaded.
    static bool showForOrder(const QString &orderId, QWidget *parent = nullptr);
    // The same for the sales order's "订单出库", which finds this form through the
    // form registry and calls this on an instance it creates for the call.
    Q_INVOKABLE bool openFromOrder(const QString &orderId) { return showForOrder(orderId, parentWidget()); }

    // The published operations: post or hold as the save prompt chose.
    bool SaveXS() { return SavePost(); }
    bool SaveTempXS() { return SaveTemp(); }

    QCheckBox *CheckBox5;          // 还款日期
    QDateEdit *DateTimePicker1;    // the due date

protected:
    void addGoods() override;
    QString postDocument(const Posting::Document &d) override;
    bool askBeforePost(Posting::Document &d) override;
    void addQuestionReads(DMx::KeptBatch &b, const QString &warehouse) override;
    void fillDocument(Posting::Document &d) override;
    QMap<QString, QString> printVariables() override;
    void afterPosted(const QString &number) override;
    void sheetStarted() override;
};
