#pragma once
// The transfer query "库存调拔查询" (TF_KC_ChangeCX) and the loss/overflow query
// "报损报溢查询" (TF_BsByCX): posted stock documents by date, warehouse, handler (and
// kind), one row per document, kind and warehouse; F4 shows the printed document.
#include "backoffice/stock/engine/stockqueries.h"
#include "core/formkit/queryform.h"

class QComboBox;

class TStockDocQuery : public TKvQueryForm {
    Q_OBJECT
public:
    QComboBox *AdvComboBox4; // 仓库名称
    QComboBox *AdvComboBox1; // 经办人

protected:
    TStockDocQuery(const QString &name, const QString &caption, QWidget *parent);
    StockQueries::Filter filter() const;
};

class TF_KC_ChangeCX : public TStockDocQuery {
    Q_OBJECT
public:
    explicit TF_KC_ChangeCX(QWidget *parent = nullptr);

protected:
    void Query() override;
    void OpenDocument() override;
};

class TF_BsByCX : public TStockDocQuery {
    Q_OBJECT
public:
    explicit TF_BsByCX(QWidget *parent = nullptr);
    QComboBox *AdvComboBox2; // 类型: 所有, 报损单, 报溢单

protected:
    void Query() override;
    void OpenDocument() override;
};
