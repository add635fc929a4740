#pragma once
// The goods movement detail "商品明细" (TF_KC_MX): the journal lines of a period by
// warehouse, document kind and goods text, with in, out and balance columns, ordered
// by date and entry; F4 shows the document behind a line.
//
// Docked from the main window (tab "商品变动情况") it starts empty, without the name
// and stock labels. Opened for one goods item (the overview, the reports) the caller
// sets MxP_ID, the warehouse, the labels and the goods edit's text, then runs
// SpeedButton6Click and shows it modally: while the edit still holds that text the
// query reads that goods item only; a text the user types is searched in code, name,
// short code, barcode, model and specification.
#include "core/base/currency.h"
#include "core/formkit/queryform.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TF_KC_MX : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_KC_MX(QWidget *parent = nullptr);

    QString MxP_ID;           // the goods item the form was opened for
    QComboBox *AdvComboBox1;  // 仓库名称: 所有仓库, the operator's warehouses
    QComboBox *AdvComboBox2;  // 单据类型
    QLineEdit *AdvEdit1;      // 商品名称 (goods text)
    QLabel *Label_Name;       // after "商品名称："
    QLabel *Label_Stock;      // after "库存数量："

    // Prepares the form for one goods item (the caller's text in the goods edit).
    void openFor(const QString &goods, const QString &name, Currency stock, const QString &warehouse,
                 const QString &text);
    DateText::Range datePick(int preset, const QDate &today) const override;

public slots:
    void SpeedButton6Click(); // 查询
    void WarehouseChanged();

protected:
    void Query() override;
    void OpenDocument() override;

private:
    QWidget *m_labels;
    QString m_callerText;
};
