#pragma once
// "估价单": the repair quotation dialog. On the repair document base (customer and car,
// parts to replace with "确认更换" ticked in place, repair items) it adds the fault, the
// estimate (parts, labour, other fee, total), the memo and the handler. No warehouse
// and no payment: a quotation moves no stock or money.
//
// "保存(F5)" checks, then writes the quotation in one transaction (the number claimed
// there; the dialog shows the number saved), previews it when "保存后打印单据" is
// ticked and starts the next one when "保存后继续添加" is. "生成维修单" saves it without
// printing and hands its lines to a new repair order, which opens at once; the stored
// quotation stays as it is. F8, F9 and F10 press the add, modify and delete buttons of
// the group holding the focus (the parts when neither does).
#include "backoffice/service/repairdocbase.h"

class QPlainTextEdit;

class TF_wx_Quotations : public TRepairDocBase {
    Q_OBJECT
public:
    explicit TF_wx_Quotations(QWidget *parent = nullptr);

    void NewQuotation();
    // Writes the quotation; `printing`: preview and continue as the check boxes say.
    // False after a failure (shown under "保存失败").
    bool SaveQuotation(bool printing);

    QLineEdit *AdvEdit6;         // 故障问题：
    TDecimalEdit *AdvEdit7, *AdvEdit8, *AdvEdit9, *AdvEdit10; // 配件估价： 工时估价： 其它费用： 合计费用：
    QPlainTextEdit *Memo1;       // 备注说明
    QPushButton *Button1, *Button2, *Button4, *Button3; // 保存(F5), 退出(Esc), 设计估价单, 生成维修单

public slots:
    void Button1Click();         // 保存(F5)
    void Button3Click();         // 生成维修单
    void Button4Click();         // 设计估价单
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void amountsChanged(Currency parts, Currency labour) override;
    void partsAdded() override;
    void prepareGoodsPicker(TF_SelectSPck &picker) override;
    QString closeQuestion() const override { return QStringLiteral("是否确认要退出估价单?"); }

private:
    void buildForm();
    void takeNumber();
    bool checkHead();
    void showTotal();
    Currency m_parts, m_labour;
};
