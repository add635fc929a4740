#pragma once
// "维修单": the repair order dialog. On the repair document base it adds the
// warehouse, the amounts and payment, the memo, the handler, and the document's
// commands: "打开(F4)" takes over a held order (its number and date) or a stored
// quotation (a new number, today), "保存(F5)" checks the order and then holds it or
// posts it as the save-or-hold prompt says, "设计维修单" opens the template designer.
//
// Posting asks every question first (the shortage refusal without negative stock,
// the shortage and minimum-price questions), then makes one engine call; after the
// commit it prints the order (print dialog, no preview) and starts the next one as
// the check boxes say. A failure shows "保存失败" and keeps the number, head and lines.
#include "backoffice/service/repairdocbase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;

class TF_wx_wxd : public TRepairDocBase {
    Q_OBJECT
public:
    explicit TF_wx_wxd(QWidget *parent = nullptr);

    void NewOrder();
    // A quotation turned into this order: its customer (the balance read anew), car,
    // remark and handler (selected when the list holds it). Its lines are moved or
    // copied by the caller, which then calls LoadLines.
    struct QuotationHead {
        QString customerId, customerName, linkman, tel, carType, carNo, memo, handler;
    };
    void TakeQuotation(const QuotationHead &h);
    QString NextOrderNumber() const;
    bool HoldOrder();
    bool PostOrder();

    QComboBox *AdvComboBox3;     // 出货仓库：
    QLineEdit *AdvEdit6;         // 发票号码：
    QDateEdit *DateTimePicker1;  // 交车日期：
    TDecimalEdit *AdvEdit7, *AdvEdit8, *AdvEdit9, *AdvEdit10, *AdvEdit11, *AdvEdit12, *AdvEdit13;
    // 配件费用： 工时费用： 其它费用： 合计费用： 实收金额： 优惠金额： 欠款金额：
    QComboBox *AdvComboBox4;     // 付款方式：
    QCheckBox *CheckBox3;        // 还款日期
    QDateEdit *DateTimePicker2;  // the repayment date
    QPlainTextEdit *Memo1;       // 备注说明
    QPushButton *Button3, *Button4, *Button1, *Button2; // 打开(F4), 设计维修单, 保存(F5), 退出(Esc)

public slots:
    void Button1Click();         // 保存(F5)
    void Button3Click();         // 打开(F4)
    void Button4Click();         // 设计维修单
    void FormKeyDown(QKeyEvent *e) override;

protected:
    QString warehouse() const override;
    void amountsChanged(Currency parts, Currency labour) override;
    void partsAdded() override;
    QString closeQuestion() const override { return QStringLiteral("是否确认要退出维修单?"); }

private:
    void buildForm();
    void showAmounts();
    void takeNumber();
    Currency m_parts, m_labour;
};
