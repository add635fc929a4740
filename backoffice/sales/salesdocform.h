#pragma once
// TSalesDocForm: what the sale (TF_S_XS) and the sales return (TF_S_XSTH) add to the
// document-form base (docformbase.h) for a customer:
//   - the customer's default discount rate and price level, loaded with the customer,
//     its salesperson chosen as handler, and the details panel ("显示详细信息":
//     "客户详细信息", "客户账务信息");
//   - the whole-document discount: the box "本单折扣(F3)：" (F3) and the menu item
//     "本单折扣" (TF_bdzk); both set one rate from 0 to 1 on every line;
//   - the sales goods picker (with the warehouse for a sale, in return mode without),
//     barcode lines priced by the customer's last sale price, the line dialog with
//     the discount rate and the sales prices, the price list of the sales side;
//   - the sheet the print variables and the customer message are made of.
// Without the price right (U_Sale 2 on a sale, 4 on a return) no price or rate
// changes anywhere: grid, price list, picker, line dialog, the box and the menu item.
#include "backoffice/documents/docformbase.h"
#include "backoffice/sales/engine/salesprint.h"
#include "core/formkit/gridmodel.h"

class QAction;
class QToolButton;
class TCustomerDetails;

class TSalesDocForm : public TDocFormBase {
    Q_OBJECT
public:
    TSalesDocForm(const Setup &setup, QWidget *parent = nullptr);
    // The lines grid of the sale and the return: with the discount rate typed per line.
    static QList<KvGridColumn> lineColumns();

    // Loads a customer (empty: the default customer): header, balance, discount rate,
    // price level, salesperson and details.
    void SelectKH(const QString &id) { SelectPartner(id); }
    Currency customerRate() const { return m_rate; }
    int priceLevel() const { return m_level; }

    QLineEdit *AdvEdit19 = nullptr;      // 本单折扣(F3)
    QToolButton *SpeedButton8 = nullptr; // 显示详细信息
    TCustomerDetails *Panel3 = nullptr;  // the details panel
    QAction *N_Bdzk = nullptr;           // the menu item 本单折扣
    QAction *N_Settings = nullptr;       // the menu item 单据设置

public slots:
    void FormKeyDown(QKeyEvent *e) override;
    // 本单折扣: the rate asked by TF_bdzk on every line (nothing without lines).
    void WholeDiscountClick();

protected:
    void partnerLoaded(const PartnerRow *c) override;
    // the engine's document postings take the questions' condition to go ahead
    bool questionsRideOnPosting() const override { return true; }
    void choosePartner() override;
    std::optional<DocLines::Line> lineFromBarcode(const WorkTables::BarcodeHit &hit) override;
    TF_sl::Setup lineDialog(const DocLines::Line &line) override;
    QList<DocLines::NamedPrice> priceList(const QString &goods) override;
    // "导入Excel": asks first while lines exist, then TF_Excel_IN for this document.
    void importExcel() override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

    // The goods picker: with the form's warehouse (a sale) or in return mode.
    void pickGoods(bool withWarehouse);
    // The sheet as shown, for the print variables and the customer message.
    SalesPrint::Sheet sheet() const;
    static QMap<QString, QString> asVariables(const QHash<QString, QString> &v);
    // Sets `rate` on every line and re-reads them (nothing without lines unless `always`).
    void applyRate(Currency rate, bool always = false);

private:
    void boxEdited();
    void placeDetails();
    // The customer's last price of the goods in `unit` (empty: the main unit).
    Currency customerLast(const QString &goods, const QString &unit = {}) const;

    Currency m_rate = Currency(1);
    int m_level = 0;
};
