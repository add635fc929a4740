#pragma once
// "现金银行" (TF_Money_Yh): what each settlement account holds over a day range (page
// "账户情况汇总") and its statement, every movement of the seven sources of its
// balance in date order with the opening rows first, read a page at a time with
// footers over the whole result ("账户情况明细"). F2 入款, F3 出款, F4 转账, F5 exports
// and F6 prints the page shown, Esc closes. On the statement a movement of the cash
// and bank journal is edited (right U_Money 9; double click) or deleted (10); other
// rows are refused. Opened modally by the money hub; the query runs when it opens.
#include "core/formkit/queryform.h"

class QComboBox;
class QToolButton;

class TF_Money_Yh : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_Money_Yh(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1; // 账户名称
    QToolButton *SpeedButton1In, *SpeedButton1Out, *SpeedButton1Zz; // 入款, 出款, 转账
    TKvGrid *DBGridEh2;      // the statement

    QString printTitle() const override;

public slots:
    void DepositClick();
    void WithdrawalClick();
    void TransferClick();
    void EditClick();
    void DeleteClick();
    void DetailClick();
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void Query() override;
    void OpenDocument() override;

private:
    void movementDialog(int kind);
    void refillAccounts();
};
