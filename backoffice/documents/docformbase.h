#pragma once
// TDocFormBase: the goods document form every purchase and sales document builds on
// (purchase receipt and return, sale and sales return). It composes the parts of a
// document form and lays them out:
//   DocHeader        the partner with contact, phone, address and balance
//   DocLinesGrid     the lines grid, a view on DocLinesModel (the work lines in
//                    T_Table under the document number; a typed cell writes its line)
//   DocPaymentStrip  due, paid, discount, debt and the deduction over PaymentRules
//   DocSaveFlow      checks -> questions -> one engine call -> print -> next sheet
// and adds the warehouse, handler and payment lists with their add buttons, the
// barcode box, the keys and the save flow's steps:
//
//   F5: checks (lines, partner, warehouse, handler, payment method; checkDebt)
//       -> "保存单据提示" (hold or post; without the post right only hold)
//       -> hold: WorkTables::hold in one transaction, then NextSheet
//       -> post: postDocument (one engine call, one transaction); with the questions
//          riding on it (questionsRideOnPosting) it posts only when no question's
//          read has rows, else writes nothing, and askBeforePost (price alert, stock
//          question, typed costs) asks before it posts as answered; without, every
//          question is asked first. No question waits inside a transaction. After the
//          commit: print when ticked, afterPosted (labels, SMS), NextSheet. A failure
//          shows "保存失败" and keeps the lines.
//   Esc closes (asking first while lines exist and removing them on Yes), F4 opens
//   a held document (openDocument), F8 adds goods, F9 changes the current line, F10
//   (or Delete in the grid) deletes it, F2 goes to the barcode box. Enter moves
//   through the header and the strip in the order the side gives (enterOrder). The
//   warehouse, handler and payment lists follow records added anywhere (ListBoxes).
//
// A side supplies (pure virtuals):
//   addGoods()               F8: its goods picker; re-read the lines (OpenPJ) on OK
//   postDocument(d)          the engine call that posts `d`; returns the posted number
// and may override (virtuals with a purchase-receipt default):
//   SelectPartner(id)        load a partner (empty id: the default one) into the header
//   partnerLoaded(row)       what else the side takes of a loaded partner
//   sheetStarted()           NextSheet's reset of the side's own controls
//   choosePartner()          the partner picker
//   lineFromBarcode(hit)     the line a scanned barcode adds (nothing: none added)
//   lineDialog(line)         the quantity dialog's setup for changing a line
//   priceList(goods)         the named prices offered by the price list
//   checkDebt()              what a negative debt does (receipt asks, return refuses)
//   askBeforePost(d)         questions before posting (default: typed costs)
//   addQuestionReads(b, w)   the reads of those questions (each with rows only when it
//                            asks something); askBeforePost takes their rows from
//                            saveReads()
//   questionsRideOnPosting() true when postDocument honours Document::goAheadIf
//                            (default false: the questions are asked before it)
//   fillDocument(d)          extra values of the posted document
//   fillHeld(h)              extra values of a held document
//   printVariables()         the template variables of the printed document
//   afterPosted(no)          work after the commit (labels, messages)
//   openDocument()           F4 (default: "打开单据" for the held kind, then openedDocument)
//   openedDocument(o)        copies the head of the document taken over into the form
//   importExcel()            "导入Excel"
// Settings: SysSetup.ini section = Setup::formName, keys CheckBox2 / CheckBox4 and
// the three lists; grid layout in Grid.ini under the same section.
#include "backoffice/documents/docheader.h"
#include "backoffice/documents/docpaymentstrip.h"
#include "core/lines/docline.h"
#include "backoffice/documents/engine/docnumbers.h"
#include "backoffice/documents/engine/paymentrules.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/documents/p_sl.h"
#include "core/formkit/gridmodel.h"
#include "core/db/keptstatements.h"
#include "core/formkit/kvform.h"
#include "core/posting/documentposting.h"
#include <QMap>
#include <optional>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
struct PartnerRow;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TKvGrid;
class TMoneyEdit;
class DocLinesModel;
class DocLinesGrid;
namespace DocSaveFlow {
struct Steps;
}

class TDocFormBase : public TKvForm {
    Q_OBJECT
public:
    struct Setup {
        QString formName;          // F_P_Purchase: Name, settings and grid section
        QString caption;           // 商品入库单
        DocNumbers::Kind number;   // {"RK", 2}
        int heldKind = 0;          // TempSheet.zt of a held document
        DocLines::Side side = DocLines::Side::Purchase;
        bool supplier = true;      // the partner is a supplier (else a customer)
        QString partnerCaption;    // "供货商名称："
        QString addressName;       // object name of the address field ("AdvEdit14")
        // The strip: captions of due, paid, discount, debt; the deduction options.
        QStringList moneyCaptions;
        // The save prompt's captions of the same four amounts; empty: the prompt's own
        // ("本单应付金额：" ...).
        QStringList promptCaptions;
        PaymentRules::Options payment;
        int rightsModule = 0;      // Rights::Purchase ...
        int priceRight = 0;        // without it no price changes anywhere
        int postRight = 0;         // without it only holding
        bool labelBox = false;     // "保存后打印条码" (CheckBox4)
        QString templateName;      // "rkd"
        QString closeQuestion;     // "有商品正在入库是否确认要退出?"
        QString importQuestion;    // "有商品正在入库是否要导入Excel文件?"
        QString openHint;          // hint of "打开(F4)"
        bool warehouseFirst = false;       // adding goods needs a warehouse ("请先选择仓库！")
        bool warehouseLockedByLines = false; // the warehouse cannot change while lines exist
        // The lines grid's columns by field (Auto_ID, P_ID, P_Name, P_Type, P_Brand,
        // T_P_Tm, T_P_Unit, dj, sl, dzl, zje, bz, Useful_Life); empty: the receipt's.
        QList<KvGridColumn> columns;
    };

    TDocFormBase(const Setup &setup, QWidget *parent = nullptr);
    ~TDocFormBase() override;
    const Setup &setup() const { return m_setup; }

    // --- What the form keeps besides its controls.
    QString number() const { return m_number; }
    QDate documentDate() const { return m_date; }
    QString partnerId() const { return m_partnerId; }
    QString heldId() const { return m_heldId; }        // Temp_ID
    QString orderId() const { return m_orderId; }      // CGDD_ID / XSDD_ID
    QString sourceId() const { return m_sourceId; }    // TH_id
    void setHeldId(const QString &id) { m_heldId = id; }
    void setOrderId(const QString &id) { m_orderId = id; }
    void setSourceId(const QString &id) { m_sourceId = id; }
    DocLinesModel *lines() const;
    PaymentRules &payment() { return m_strip->rules(); }
    const PaymentRules &payment() const { return m_strip->rules(); }
    bool canChangePrice() const;
    bool canPost() const;

    // --- Published operations.
    // Loads a partner (empty: the default one) into the header, balance and strip.
    virtual void SelectPartner(const QString &id);
    // Re-reads the lines; the due amount follows them (the strip's rule runs).
    void OpenPJ(int keepAutoId = 0);
    // Resets for the next document: today, lines of the old number removed, a new
    // number, invoice and remark cleared, discount 0, links forgotten, default partner.
    void NextSheet();
    // Holds the document (true when held) / posts it (true when posted). Both run the
    // checks and questions first only through Save (F5); these are the steps after.
    bool SaveTemp();
    bool SavePost();
    // The F5 flow: checks, prompt, hold or post.
    bool Save();
    // Previews the document from the form's lines with the side's variables; `direct`
    // (the print after a save) prints at once on the default printer.
    void PrintDocument(bool direct = false);
    // Selects a text of a list; false when it is not in the list.
    static bool selectText(QComboBox *box, const QString &text);
    // Takes over an order of the given held kind: its open lines (with their rates
    // when asked) become this document's lines, its partner, warehouse, handler,
    // payment method, remark and deposit fill the header. False (with a message)
    // when the order is gone or refused.
    bool loadOrderInto(const QString &orderId, int orderKind, bool withRates);

    // --- Controls (names are the settings keys).
    QLineEdit *AdvEdit1;            // partner name
    QToolButton *SpeedButton1;      // partner picker
    QLineEdit *AdvEdit3, *AdvEdit2, *AddressEdit; // contact, phone, address
    QLabel *BalanceLabel;
    QLineEdit *AdvEdit4;            // balance
    QDateEdit *DateTimePicker2;
    QLineEdit *AdvEdit6;            // number
    QComboBox *AdvComboBox1;        // warehouse
    QComboBox *AdvComboBox2;        // handler
    QToolButton *SpeedButton2;      // add employee
    QComboBox *AdvComboBox3;        // payment method
    QToolButton *SpeedButton3;      // add account
    QLineEdit *AdvEdit7;            // invoice number
    QLineEdit *AdvEdit12;           // remark
    QPushButton *Button_Add, *Button_Change, *Button_Delete, *Button_Print;
    QToolButton *Button_More;       // 更多查询: the grid's menu
    QLineEdit *AdvEdit16;           // barcode box
    TKvGrid *DBGridEh1;
    QLabel *MoneyLabel[4];
    TMoneyEdit *AdvEdit8, *AdvEdit9, *AdvEdit10; // due, paid, discount
    QLineEdit *AdvEdit11;           // debt
    QCheckBox *CheckBox3;           // 扣除预付款
    QLineEdit *AdvEdit13;           // prepayment deducted
    QPushButton *Button_Import, *Button_Open, *Button_Save, *Button_Exit;
    QCheckBox *CheckBox2;           // 保存后打印单据
    QCheckBox *CheckBox4;           // 保存后打印条码
    QMenu *PopupMenu1;

public slots:
    void FormKeyDown(QKeyEvent *e) override;
    void AddClick();               // F8
    void ChangeClick();            // F9
    void DeleteClick();            // F10
    void OpenClick();              // F4
    void SaveClick();              // F5
    void PrintClick();
    void ExportClick();
    void ImportClick();
    void CheckBox3Click();
    void BarcodeEnter();
    void PriceListClick();         // the "..." of the price column
    void AddHandlerClick();
    void AddSettlementClick();

protected:
    // --- Hooks of a side.
    virtual void addGoods() = 0;
    virtual QString postDocument(const Posting::Document &d) = 0;
    virtual void choosePartner();
    virtual std::optional<DocLines::Line> lineFromBarcode(const WorkTables::BarcodeHit &hit);
    virtual TF_sl::Setup lineDialog(const DocLines::Line &line);
    virtual QList<DocLines::NamedPrice> priceList(const QString &goods);
    virtual bool checkDebt();
    virtual bool askBeforePost(Posting::Document &d);
    virtual void addQuestionReads(DMx::KeptBatch &b, const QString &warehouse);
    virtual bool questionsRideOnPosting() const;
    virtual void fillDocument(Posting::Document &d);
    virtual void fillHeld(WorkTables::HeldHead &h);
    virtual QMap<QString, QString> printVariables();
    virtual void afterPosted(const QString &number);
    virtual void openDocument();
    // A held document or order was taken over into the lines: its head into the form.
    virtual void openedDocument(const TF_OpenTempSheet::Opened &o);
    virtual void importExcel();
    // The controls Enter moves through, in order; the last one's Enter saves.
    virtual QList<QWidget *> enterOrder();

    // The print variables every document shares: partner (供货商 / 客户) and its
    // contact, phone and address, date, number, handler, invoice number, remark,
    // payment method and operator, as plain values.
    QMap<QString, QString> headerVariables() const;
    // "我方欠款：" + b or "我方预付：" + (-b) ("客户欠款：" / "客户预付：" for customers).
    QString balanceText(Currency b) const;
    // Goods prices of one goods item (purchase prices, retail ...).
    static DocLines::GoodsPrices goodsPrices(const QString &goods);
    // The document as the form shows it, lines left to the engine (T_Table).
    Posting::Document document();
    // Typed costs asked before posting (TF_Cbj for goods without stock row).
    bool askCosts(Posting::Document &d, bool proposeBasePrice);
    // The rows of this save's question reads (addQuestionReads), read at the first call.
    const DMx::KeptBatch &saveReads(const QString &warehouse);
    // A save's refusal or failure under "保存失败", the focus on the refused field.
    void guardSave(DocSaveFlow::Steps &steps);
    // Shows a refusal of the lines' quantities or prices (a shortage, a price below
    // cost, a quantity not above zero), then puts the cursor on the first line of
    // `goods` (empty: the current line stays) with the focus in the lines grid, so
    // typing goes to the line refused.
    // `field` is the line's column refused ("sl", "dj"): the cursor goes to that cell.
    void refuseOnLines(const QString &text, const QString &field, const QString &goods = {},
                       const QString &caption = QStringLiteral("系统信息"));
    // The balance field as a signed value (negative under the prepayment label).
    Currency shownBalance() const;
    QString moneyText(Currency v) const;
    QString balanceCaption(Currency balance) const;
    // Shows the strip; `typing` is the field being typed in, left as typed.
    void showPayment(QLineEdit *typing = nullptr);
    void takeNumber();
    // Sets the date without moving lines and takes the next number of that date, or
    // shows `keepNumber` again (undoing a number taken for a copy that failed).
    void restartNumber(const QDate &date, const QString &keepNumber = {});
    // Removes every line and forgets the links (the lines became empty).
    void linesEmptied();
    // A partner was loaded (nullptr: none); the side takes what else it needs of it.
    virtual void partnerLoaded(const PartnerRow *partner);
    // NextSheet has reset the form; the side resets its own controls.
    virtual void sheetStarted();
    // The header grid, the tool row over the lines, the payment strip and the bottom
    // row (print boxes, remark, buttons), where a side adds its own controls.
    QGridLayout *HeadLayout = nullptr;
    QHBoxLayout *ToolLayout = nullptr, *StripLayout = nullptr, *BottomLayout = nullptr;

    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject *o, QEvent *e) override;

    QString m_number, m_partnerId, m_heldId, m_orderId, m_sourceId;
    QString m_lastPosted;

private:
    void buildUi();
    void dateChanged();
    void loadLists();
    void rememberList(QComboBox *box);
    // The lines changed (read, typed, removed): the due amount, the strip, the links
    // of an emptied document, the warehouse lock.
    void linesUpdated();
    QString requiredMissing(QWidget **field);

    Setup m_setup;
    DocHeader *m_header = nullptr;
    DocLinesGrid *m_grid = nullptr;
    DocPaymentStrip *m_strip = nullptr;
    std::optional<DMx::KeptBatch> m_saveReads; // while a save runs
    QDate m_date;
    bool m_loading = false;
};
