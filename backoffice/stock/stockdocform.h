#pragma once
// The stock documents (warehouse transfer, loss, overflow) on the document-form base:
// the header without partner, payment or invoice (number, date, warehouse, for a
// transfer the receiving warehouse, handler, remark), the lines grid, the barcode
// box and the keys Esc, F2, F5, F8, F9, F10. The warehouse is locked while lines
// exist; documents cannot be held or opened.
//
// Saving (F5, "保存(F5)" Button1): the checks in order, then the shortage list of the
// work lines in base units (refused without negative stock; asked with the warning
// switch on), for the overflow the costs of manual-cost goods new to the warehouse,
// then one engine call (Posting::postStockDocument). A refusal raised under the row
// lock is shown after the rollback; lines, number and header stay. After a save the
// document is printed without preview when "保存后打印单据" is ticked, then a new
// document starts.
#include "backoffice/documents/docformbase.h"
#include "core/posting/stockposting.h"

class TStockDocForm : public TDocFormBase {
    Q_OBJECT
public:
    QComboBox *AdvComboBox4 = nullptr; // transfer: receiving warehouse
    QPushButton *Button1;              // 保存(F5)

    Posting::StockDocKind kind() const { return m_kind; }

public slots:
    // F5: checks, questions, posting; true when posted.
    bool Button1Click();
    // "单据设置": the template in the designer (right 14 of the settings).
    void DocumentSetupClick();
    // Enter in the barcode box: the warehouse first, then the scanned line.
    void BarcodeEntered();
    void FormKeyDown(QKeyEvent *e) override;

protected:
    TStockDocForm(Posting::StockDocKind kind, QWidget *parent);

    void addGoods() override;
    QString postDocument(const Posting::Document &d) override;
    bool askBeforePost(Posting::Document &d) override;
    std::optional<DocLines::Line> lineFromBarcode(const WorkTables::BarcodeHit &hit) override;
    TF_sl::Setup lineDialog(const DocLines::Line &line) override;
    QMap<QString, QString> printVariables() override;
    QList<QWidget *> enterOrder() override;
    void SelectPartner(const QString &) override {}

private:
    QString warehouseWord() const; // 发货 / 报损 / 报溢
    Currency referencePrice(const DocLines::GoodsPrices &p) const;
    Posting::StockDocKind m_kind;
};
