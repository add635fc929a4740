#pragma once
// "销售换货": one exchange with one customer. The goods the customer brings back
// (returned list, taken into the return warehouse) and the goods taken instead
// (given-out list, from the outgoing warehouse) are the work lines of one number; a
// returned line is stored with a negative quantity and shown positive. The difference
// of the two totals is settled at once (PaymentRules, the exchange variant): the
// customer pays it or the shop pays it back. Saving posts at once (SalesSave::SaveHH); an exchange is never
// held. Built from the parts of the document forms: DocHeader (the customer),
// two DocLinesGrid (the returned list negated), one DocPaymentStrip, DocSaveFlow.
//
// Keys: Esc close, F5 save, F2 the returned list's barcode box, F3 the given-out
// list's; Enter in the paid amount goes to the discount, in the discount to the
// handler. A double click on a grid modifies its line (on the price cell: the price
// list).
#include "core/lines/docline.h"
#include "backoffice/documents/docheader.h"
#include "backoffice/documents/docpaymentstrip.h"
#include "core/formkit/kvform.h"
#include <QDate>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TKvGrid;
class TMoneyEdit;
class DocLinesGrid;

class TF_S_HH : public TKvForm {
    Q_OBJECT
public:
    explicit TF_S_HH(QWidget *parent = nullptr);

    enum class List { Returned, GivenOut };

    // Header.
    QLineEdit *AdvEdit1;      // 客户名称
    QToolButton *SpeedButton1; // 查找客户
    QLineEdit *AdvEdit3, *AdvEdit2, *AdvEdit4, *AdvEdit17; // 联系人, 联系电话, balance, 联系地址
    QLabel *BalanceLabel;     // "客户欠款：" / "客户预付："
    QLineEdit *AdvEdit6;      // 单号
    QDateEdit *DateTimePicker2; // 日期
    // Returned list.
    QGroupBox *GroupBox1;
    QComboBox *AdvComboBox1;  // 退回仓库
    QLineEdit *AdvEdit16;     // 条码(F2)
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3; // 添加商品, 修改商品, 删除商品
    TKvGrid *DBGridEh1;
    // Given-out list.
    QGroupBox *GroupBox2;
    QComboBox *AdvComboBox2;  // 换出仓库
    QLineEdit *AdvEdit7;      // 条码(F3)
    QPushButton *BitBtn4, *BitBtn5, *BitBtn6;
    TKvGrid *DBGridEh2;
    // Totals and payment.
    TMoneyEdit *AdvEdit14, *AdvEdit15, *AdvEdit8; // T, G, YS (never shown)
    QLabel *PaidLabel;
    TMoneyEdit *AdvEdit9, *AdvEdit10, *AdvEdit11; // SS, YH, QK
    QCheckBox *CheckBox3;     // 扣除预付款
    TMoneyEdit *AdvEdit13;    // YFK
    QComboBox *AdvComboBox3;  // 经办人
    QToolButton *SpeedButton2;
    QComboBox *AdvComboBox4;  // 付款方式
    QToolButton *SpeedButton3;
    QCheckBox *CheckBox5;     // 还款日期
    QDateEdit *DateTimePicker1;
    QLineEdit *AdvEdit12;     // 备注
    // Bottom row.
    QPushButton *Button3, *Button1, *Button2; // 打印, 保存(F5), 退出(Esc)
    QCheckBox *CheckBox2;     // 保存后打印单据

    QString number() const { return m_number; }
    QString customerId() const { return m_customerId; }
    const PaymentRules &payment() const { return m_strip->rules(); }
    Currency returnedTotal() const { return m_returned; } // T
    Currency givenOutTotal() const { return m_givenOut; } // G

    // Loads a customer (empty: the default customer) into the header and the balance.
    void SelectKH(const QString &customerId = {});
    // The next exchange number of the document date.
    QString GetHHid() const;
    // Re-reads both lists and the totals.
    void OpenPJ();
    // A new sheet: today, a new number, empty lists, the default customer.
    void NextSheet();
    // Checks the header and posts; true when posted.
    bool SaveClick();

public slots:
    void FormKeyDown(QKeyEvent *e) override;
    void AddGoods(List list);
    void ModifyLine(List list);
    void DeleteLine(List list);
    void PriceList(List list);
    void ScanBarcode(List list);
    void ChooseCustomer();
    void PrintClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    TKvGrid *grid(List list) const { return list == List::Returned ? DBGridEh1 : DBGridEh2; }
    DocLinesGrid *lines(List list) const { return list == List::Returned ? m_returnedLines : m_givenOutLines; }
    QGroupBox *buildList(List list);
    // The lines changed: the two totals, the direction and the due amount.
    void totalsChanged();
    List focusedList() const;
    void showPayment();
    void dateChanged();
    bool hasLines() const;
    bool postExchange();
    // Shows a refusal of a list's quantities or prices, then the cursor on the first
    // line of `goods` (empty: the current line) with the focus in that list.
    // `field` is the line's column refused ("sl", "dj"): the cursor goes to that cell.
    void refuseOnLines(List list, const QString &text, const QString &field, const QString &goods = {},
                       const QString &caption = QStringLiteral("系统信息"));
    void printSheet(bool direct);
    bool mayChangePrices() const;
    DocLines::GoodsPrices pricesOf(const QString &goods) const;

    QString m_number;
    QString m_customerId;
    QString m_address;
    Currency m_balance;     // the customer's balance as loaded (C_Money)
    QDate m_date;
    DocHeader *m_header = nullptr;
    DocLinesGrid *m_returnedLines = nullptr, *m_givenOutLines = nullptr;
    DocPaymentStrip *m_strip = nullptr;
    Currency m_returned, m_givenOut;
};
