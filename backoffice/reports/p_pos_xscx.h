#pragma once
// The counter receipt query "前台POS销售查询" (TF_POS_xscx, Name "F_POS_xscx"): the
// receipts the counter posted (numbers "LS...") with the lines of the chosen receipt,
// the flow of sold lines, and the takings per cashier with the chosen cashier's lines.
// Only the active page is queried (查询, Enter in 查询条件, a quick pick, a change of the
// handler or cashier list); each page keeps its last result. Reads only.
#include "backoffice/reports/engine/posreceipts.h"
#include "core/formkit/queryform.h"

class DetailGrid;
class QLabel;

class TF_POS_xscx : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_POS_xscx(QWidget *parent = nullptr);
    PosReceipts::Filter filter() const;
    QString printTitle() const override;

    QLineEdit *AdvEdit1;     // 查询条件
    QComboBox *AdvComboBox1; // 经办人
    QComboBox *AdvComboBox2; // 收银员
    TKvGrid *DBGridEh2;      // lines of the chosen receipt
    TKvGrid *DBGridEh3;      // flow
    TKvGrid *DBGridEh4;      // per cashier
    TKvGrid *DBGridEh5;      // lines of the chosen cashier
    QLabel *Label_Number, *Label_Cashier;

protected:
    void Query() override;

private:
    QDate m_cashierFrom, m_cashierTo; // the range of the cashier page's last query
    DetailGrid *m_receiptLines = nullptr, *m_cashierLines = nullptr;
};
