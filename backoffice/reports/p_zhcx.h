#pragma once
// The business history "经营历程" (TFzhcx, Name "Fzhcx"): every posted goods document
// of a period on the first page "所有单据查询", the red-struck ones on the second
// "红冲单据查询", newest first, a page of rows at a time with footers over the whole
// result. Filters: dates, document or invoice number, document type, warehouse,
// handler, settlement account and partner (suppliers, customers, members). F4 (or a
// double click) shows the selected document printed, from the struck copies on the
// second page; F5 "红冲单据" acts on the first page only.
#include "backoffice/reports/engine/history.h"
#include "core/formkit/queryform.h"

class QComboBox;
class QLineEdit;

class TFzhcx : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TFzhcx(QWidget *parent = nullptr);

    QLineEdit *AdvEdit1;     // 单据号码
    QComboBox *AdvComboBox1; // 单据类型
    QComboBox *AdvComboBox2; // 仓库名称
    QComboBox *AdvComboBox3; // 经办人
    QComboBox *AdvComboBox4; // 付款方式
    QToolButton *SpeedButton5; // 红冲单据(F5)
    TKvGrid *DBGridEh2;

    History::Filter filter() const;
    QString printTitle() const override;
    QStringList printHeadingLines() const override;

public slots:
    void RedStrikeClick(); // F5
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void Query() override;
    void OpenDocument() override;

private:
    void pageChanged(int page);
};
