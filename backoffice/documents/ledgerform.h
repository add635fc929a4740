#pragma once
// The payables ledger "付款账务" (TF_FK) and the receivables ledger "收款账务" (TF_SK):
// one form over the document side. Four pages (partner totals with the partner's
// documents below, documents with their goods lines below, the money paid or
// received, the goods lines with the reconciliation tick); only the active page is
// queried. F2 starts a payment for the current row's partner, F3 exports, F4 prints,
// F5 shows the current document, Esc closes.
#include "backoffice/documents/engine/ledgerqueries.h"
#include "core/formkit/kvform.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKvGrid;

class TLedgerForm : public TKvForm {
    Q_OBJECT
public:
    TLedgerForm(const DocumentSide &side, QWidget *parent);
    const DocumentSide &side() const { return m_side; }

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QToolButton *SpeedButton1;   // 更多查询
    QComboBox *AdvComboBox4;     // handler
    QLineEdit *PartnerBox;       // AdvEditBtn2 (suppliers) / AdvEditBtn1 (customers)
    QToolButton *PartnerButton;
    QLineEdit *TypeBox = nullptr; // customer type (AdvEditBtn2 of the receivables)
    QToolButton *TypeButton = nullptr;
    QTreeWidget *TypeTree = nullptr;
    QWidget *TypePanel = nullptr;
    QWidget *LookupPanel;
    TKvGrid *DBGridEh7;          // the partner lookup
    QPushButton *BitBtn1;        // 查询
    QTabWidget *Pages;
    TKvGrid *DBGridEh1, *DBGridEh5, *DBGridEh2, *DBGridEh6, *DBGridEh4, *DBGridEh3;
    QCheckBox *CheckBox1;        // 显示所有账务
    QCheckBox *CheckBox2 = nullptr; // 显示所有欠款客户
    QCheckBox *CheckBox3 = nullptr; // 显示所有欠款单据
    QLabel *PartnerCaption, *DocumentCaption;
    // the titles over the lower grids (the receivables side names them)
    QLabel *PartnerTitle, *DocumentTitle;

    // The typed partner-type filter (codes of the chosen node and its descendants).
    QStringList TypeCodes;
    int DocKind = 0; // page-1 document filter

public slots:
    void BitBtn1Click();          // 查询 (the active page)
    void PayClick();              // F2
    void ExportClick();           // F3
    void PrintClick();            // F4
    void ViewClick();             // F5
    void ProcedureClick();        // 付款过程 / 收款过程
    void ShowPartnerDocuments(int page); // 查看应收账明细 (1) / 查看付款单明细 (2)
    void SetDatePreset(int preset);      // 今天 .. 所有 (0..5)
    void FilterDocuments(int kind);      // 单据过滤: 0 所有单据, 1, 2, 3
    void ChooseType(QTreeWidgetItem *item);
    void TakeLookupRow();
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void FormClose() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    class ReturnRunsQuery *m_returnKeys = nullptr;
    Ledger::Filter filter() const;
    void openGrid(TKvGrid *grid, const Ledger::Statement &s);
    void refreshPartnerDocuments();
    void refreshDocumentLines();
    void partnerEnter();
    void lookup(bool showAll);
    TKvGrid *activeGrid() const;
    QList<TKvGrid *> grids() const;
    QString formName() const;

    const DocumentSide &m_side;
};

class TF_FK : public TLedgerForm {
    Q_OBJECT
public:
    explicit TF_FK(QWidget *parent = nullptr);
};

class TF_SK : public TLedgerForm {
    Q_OBJECT
public:
    explicit TF_SK(QWidget *parent = nullptr);
    // The entry of the sale forms' "客户账务信息": the ledger shown modally with the
    // customer's name in the customer box and "显示所有账务" ticked, so it opens on
    // the customer's total over all dates.
    static void ShowForCustomer(const QString &customerName, QWidget *parent = nullptr);
};
