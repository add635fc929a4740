#pragma once
// The base of the repair documents (the repair order, the quotation): the document
// number and date, the customer and car look-up, the two line lists over the
// document's work lines (parts and repair items) with their edit panels, and the
// amounts kept by PaymentRules (no prepayment deduction).
//
// Parts ("使用配件"): added through the goods picker of the chosen warehouse, changed in
// the panel (price, whole quantity) or in the grid, priced from the goods' named
// prices. Repair items ("维修项目"): added through the repair item picker, changed in
// the panel (hours, fee) or in the grid, the main technician typed or picked. Without
// U_Kc 3 no part price changes by any path; without U_Kc 4 no labour fee.
//
// A derived document builds its own head and foot around what this base offers
// (the title row, customerGroup, partsGroup, labourGroup, the command bar with the
// handler and the two check boxes) and reacts to changed amounts (amountsChanged).
// Closing: Esc and "退出(Esc)" ask closeQuestion() while parts are listed, unless the
// document is closing after a save; the grid layouts are kept when it closes. The
// function keys reach FormKeyDown.
#include "backoffice/documents/engine/paymentrules.h"
#include <QDialog>
#include <QList>
#include <QPair>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLayout;
class QShowEvent;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDecimalEdit;
class DocLinesGrid;
struct KvGridColumn;
class TF_SelectSPck;
class TKvGrid;

class TRepairDocBase : public QDialog {
    Q_OBJECT
public:
    TRepairDocBase(const QString &formName, const QString &caption, QWidget *parent = nullptr);

    QString number() const;
    // Re-reads both line lists of the current number.
    void LoadLines();

    // Head
    QLineEdit *Edit1;            // 单号：
    QLineEdit *Edit2;            // 日期：
    // Customer
    QLineEdit *AdvEdit1;         // 客户名称：
    QToolButton *SpeedButton7;   // 查找客户
    QLineEdit *AdvEdit2;         // 联系人：
    QLineEdit *AdvEdit3;         // 联系电话：
    QLabel *BalanceLabel;        // 客户欠款： / 客户预付：
    QLineEdit *AdvEdit4;         // the balance
    QComboBox *AdvComboBox1;     // 车牌号码：
    QLineEdit *AdvEdit5;         // 品牌车型：
    // Parts
    QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3; // 添加配件, 修改配件, 删除配件
    TKvGrid *DBGridEh1;
    QFrame *Panel1;
    TDecimalEdit *AdvEdit14;     // 售价：
    QLineEdit *AdvEdit15;        // 数量：
    TDecimalEdit *AdvEdit16;     // 总金额：
    QToolButton *SpeedButton8;   // 选择其它价格
    QPushButton *Button5, *Button6; // 确定, 取消
    // Repair items
    QPushButton *SpeedButton4, *SpeedButton5, *SpeedButton6; // 添加维修, 修改维修, 删除维修
    TKvGrid *DBGridEh2;
    QFrame *Panel2;
    TDecimalEdit *AdvEdit17;     // 标准工时：
    TDecimalEdit *AdvEdit18;     // 工时费：
    QPushButton *Button7, *Button8; // 确定, 取消

    // Command bar
    QComboBox *AdvComboBox2;     // 经办人：
    QCheckBox *CheckBox1, *CheckBox2; // 保存后继续添加, 保存后打印单据

    bool canChangePrice() const { return m_price; }
    bool canChangeFee() const { return m_fee; }
    QString customerId() const { return m_customerId; }
    const PaymentRules &amounts() const { return m_rules; }

public slots:
    void SpeedButton7Click();    // customer search
    void AdvComboBox1Exit();     // car number look-up
    void SpeedButton1Click();    // add parts
    void SpeedButton2Click();    // modify part
    void SpeedButton3Click();    // delete part
    void PartPriceChoice();      // the price ellipsis
    void Button5Click();         // part panel OK
    void SpeedButton4Click();    // add repair items
    void SpeedButton5Click();    // modify repair item
    void SpeedButton6Click();    // delete repair item
    void TechnicianChoice();     // the main technician ellipsis
    void Button7Click();         // repair item panel OK
    virtual void FormKeyDown(QKeyEvent *e) { Q_UNUSED(e); }

protected:
    // The rows a derived form lays out.
    QWidget *headerRow() const { return m_headerRow; }
    QGroupBox *customerGroup() const { return m_customerGroup; }
    QGroupBox *partsGroup() const { return m_partsGroup; }
    QGroupBox *labourGroup() const { return m_labourGroup; }
    // The warehouse the parts come from (the goods picker lists its stock).
    virtual QString warehouse() const { return {}; }
    // The line totals changed: parts and labour as PaymentRules' due before `other`.
    virtual void amountsChanged(Currency parts, Currency labour) { Q_UNUSED(parts); Q_UNUSED(labour); }
    // Parts were added through the goods picker: where the focus goes next.
    virtual void partsAdded() {}
    // The goods picker before it lists (a document without a warehouse hides the stock).
    virtual void prepareGoodsPicker(TF_SelectSPck &picker) { Q_UNUSED(picker); }
    // Number, customer and amounts
    void setNumber(const QString &number, const QString &date);
    void clearCustomer();
    // Takes the customer with that code (name, contact, telephone, balance); false when absent.
    bool loadCustomer(const QString &customerId, bool withCars);
    // Takes the customer as given (a document handed over keeps its texts).
    void setCustomer(const QString &customerId, const QString &name, const QString &linkman, const QString &tel,
                     Currency balance);
    void setCustomerBalance(Currency balance);
    // The title row: the big title, then `extra` (caption, control) pairs, date and number.
    void buildTitleRow(const QString &title, const QList<QPair<QString, QWidget *>> &extra = {});
    // The command bar: 经办人 (the active handlers, the last one chosen remembered), the
    // two check boxes (remembered, ticked at first), then `buttons`.
    QLayout *buildCommandBar(const QList<QPushButton *> &buttons);
    // Tab moves through `order` in turn; the head and line controls in their dialog
    // order for a derived form to chain with its own (hidden panels are skipped).
    void setTabChain(const QList<QWidget *> &order);
    QList<QWidget *> customerTabChain() const;
    QList<QWidget *> linesTabChain() const;
    // The margins and spacing of the base's groups, for a derived form's own.
    static void compactLayout(QLayout *l);
    void showEvent(QShowEvent *e) override;
    // An amount edit of the foot, read-only ones out of the focus chain.
    static TDecimalEdit *amountEdit(QWidget *parent, const char *name, bool readOnly);
    // The checks every repair document makes first (lines, customer chosen), each
    // shown with the focus on its control; then the handler.
    bool checkLinesAndCustomer();
    bool checkHandler();
    // Shows a refusal of the parts' quantities or prices with the keys on the part's
    // line, the cell of `field` ("sl", "dj") current.
    void refuseOnParts(const QString &text, const QString &field, const QString &caption = QStringLiteral("系统信息"));
    // Runs the engine call that writes the document (with the wait cursor) and shows
    // the number it returns; a refusal or database error is shown under "保存失败" and
    // gives nothing.
    std::optional<QString> write(const std::function<QString()> &engineCall);
    // Asked on Esc while parts are listed ("是否确认要退出维修单?").
    virtual QString closeQuestion() const = 0;
    // Set before closing after a save: no question.
    bool m_closing = false;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;
    void done(int r) override;
    PaymentRules m_rules{PaymentRules::Options{false, false, false}};
    void saveLayouts() const;
    // A form's own columns of the parts and the repair items, the kept layouts laid over them.
    void setPartColumns(const QList<KvGridColumn> &columns);
    void setLabourColumns(const QList<KvGridColumn> &columns);
    void hidePanels();
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void buildHead();
    void buildCustomer();
    void buildParts();
    void buildLabour();
    // A value typed into a part's or a repair item's cell, written to its line.
    void partTyped(int autoId, const QString &field, const QVariant &typed);
    void labourTyped(int autoId, const QString &field, const QVariant &typed);
    void updatePanelTotal();
    void updateLabourFee();
    void reloadParts(int autoId = 0);
    void reloadLabour(int autoId = 0);
    void refreshTotals();
    int currentAutoId(TKvGrid *g) const;
    DocLinesGrid *m_parts = nullptr, *m_labour = nullptr; // the lines of DBGridEh1 and DBGridEh2
    QWidget *m_headerRow;
    QGroupBox *m_customerGroup, *m_partsGroup, *m_labourGroup;
    QString m_formName;
    QString m_customerId;
    Currency m_labourPerHour;
    bool m_price = true, m_fee = true;
    bool m_sized = false;
};
