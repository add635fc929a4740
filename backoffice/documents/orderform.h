#pragma once
// The order form both sides share: the purchase order (TF_p_DD) and the sales order
// (TF_S_DD) are this form over their OrderFormSpec. Two pages:
//  - entry ("采购订单" / "销售订单"): a head over a supplier or customer, the line grid
//    over the work lines of the order number, goods picker (F8), line dialog (F9),
//    delete line (F10), barcode box (F2), save (F5), print;
//  - list ("订单查询"): orders by date range and partner text, their lines below,
//    查看单据 / 修改 / 删除 / take-over into a receipt or sale / 导出 / 打印.
// Esc closes on both pages; closing with lines asks first and drops the work lines.
//
// The take-over runs through takeOver(): by default it creates the receipt or sale
// form named by the side's OrderFormSpec (takeOverForm) through the form registry and hands it the order number
// through its invokable openFromOrder(QString); a side may override it.
#include "backoffice/documents/engine/orders.h"
#include "core/formkit/kvform.h"
#include <QList>

class DocLinesGrid;
class DocLinesModel;
class EnterMovesOn;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDecimalEdit;
class TKvGrid;
class TMoneyEdit;

struct OrderFormSpec {
    const Orders::Kind &kind;
    QString formName;         // F_p_DD / F_S_DD
    QString caption;          // 采购订单 / 销售订单
    QString templateName;     // cgdd / xsdd
    int rightsModule;         // Rights::Purchase / Rights::Sale
    int rightSave, rightChange, rightQuery, rightPrice;
    QList<int> takeOverRights;  // all of them are tested
    QString takeOverForm;     // TF_P_Purchase / TF_S_XS
    QString takeOverCaption;  // 订单入库 / 订单出库
    QString partnerWord;      // 供货商 / 客户
    QString partnerCaption;   // 供货商名称： / 客户名称：
    QString owesCaption, aheadCaption; // 我方欠款： 我方预付： / 客户欠款： 客户预付：
    QString listSearchCaption;// 供货商名称或电话： / 客户名称或电话：
    QString showTakenCaption; // 显示已入库订单 / 显示已销售过订单
    QString stateTitle;       // 入库状态 / 销售状态
    QString warehouseTitle;   // 收货仓库 / 出货仓库
    QString takenOverText;    // 该订单已经入库，不能再修改了！ / 该订单已经销售，不能再修改了！
    QString balanceVariable;  // 供货商欠款 / 客户欠款
    bool listMenu;            // the purchase list grid has a context menu
};

class TOrderForm : public TKvForm {
    Q_OBJECT
public:
    TOrderForm(const OrderFormSpec &spec, QWidget *parent = nullptr);
    ~TOrderForm() override;
    const OrderFormSpec &spec() const { return m_spec; }
    bool isPurchase() const { return m_spec.kind.isPurchase(); }

    // State of the entry page.
    QString Number;           // the order number the work lines are kept under
    QString PartnerId;        // the loaded supplier or customer ("" none)
    QString PartnerAddress;   // kept for printing
    DocLinesModel *Lines;     // the lines of DBGridEh1 (m_lines' model)

    QTabWidget *PageControl1;
    // entry page
    QLineEdit *AdvEdit1;      // partner name
    QToolButton *SpeedButton1;
    QLineEdit *AdvEdit3, *AdvEdit2, *AdvEdit10; // contact, telephone, address
    QLabel *BalanceLabel;
    QLineEdit *AdvEdit4;      // balance
    QDateEdit *DateTimePicker2; // order date
    QLineEdit *AdvEdit6;      // number
    QComboBox *AdvComboBox1;  // warehouse
    QDateEdit *DateTimePicker1; // delivery date
    QComboBox *AdvComboBox2;  // handler
    QToolButton *SpeedButton7;
    QComboBox *AdvComboBox3;  // payment method
    QToolButton *SpeedButton11;
    QLineEdit *AdvEdit8;      // order amount
    TMoneyEdit *AdvEdit9;     // deposit
    QLineEdit *AdvEdit12;     // remark
    QLineEdit *AdvEdit16;     // barcode
    QToolButton *SpeedButton17;
    QCheckBox *CheckBox2;     // print after saving
    QPushButton *Button1, *Button2;
    TKvGrid *DBGridEh1;
    QMenu *LineMenu;
    // list page
    QDateEdit *DateTimePicker3, *DateTimePicker4;
    QToolButton *SpeedButton9;
    QLineEdit *AdvEdit7;
    QPushButton *BitBtn2;
    QCheckBox *CheckBox3;
    QPushButton *ViewButton, *ChangeButton, *DeleteButton, *TakeOverButton, *ExportButton, *PrintButton, *ListExitButton;
    TKvGrid *DBGridEh2, *DBGridEh3;
    QLabel *DetailCaption;

    // Named operations.
    void SelectPartner(const QString &id); // SelectGhs / SelectKH
    QString GetDDid() const;
    void OpenPJ(int keepAutoId = 0);
    bool SaveDD();
    void NextSheet();

public slots:
    void FormKeyDown(QKeyEvent *e) override;
    void Button1Click();          // 保存(F5)
    void SpeedButton1Click();     // partner picker
    void AddGoodsClick();         // F8
    void ChangeLineClick();       // F9
    void DeleteLineClick();       // F10
    void PriceListClick();        // the 单价 cell's price list
    void BarcodeEnter();
    void PrintClick();            // 打印单据
    void ExportLinesClick();      // 导出Excel
    void DateChanged();
    void SpeedButton7Click();     // add an employee
    void SpeedButton11Click();    // add a settlement account
    void QueryClick();            // 查询
    void SetDatePreset(int preset); // 今天 .. 所有 (0..5)
    void ViewClick();             // 查看单据
    void ChangeClick();           // 修改
    void DeleteClick();           // 删除
    void TakeOverClick();         // 订单入库 / 订单出库
    void ListExportClick();       // 导出
    void ListPrintClick();        // 打印

protected:
    // Opens the receipt or sale for the order; true when the form was shown.
    virtual bool takeOver(const QString &orderId);
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildEntryPage(QWidget *page);
    void buildListPage(QWidget *page);
    void fillLists();
    void choosePartner(const QString &preset);
    void linesShown();
    void refreshDetails();
    bool priceAllowed() const;
    int currentAutoId() const;
    DocLinesGrid *m_lines = nullptr;
    void print(const QString &number, bool fromList, bool direct);
    void selectText(QComboBox *box, const QString &text);
    void rememberCombo(QComboBox *box);

    OrderFormSpec m_spec;
    QDate m_shownDate;        // the order date the number was taken for
    bool m_loading = false;
};
