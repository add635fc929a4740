#pragma once
// "打开单据": lists the held documents of one kind and, by the calling form, the open
// orders, the posted purchase receipts or sales to return against, or the repair
// quotations; filters them, shows the lines of the one in front, deletes held
// documents and orders, and chooses one to open. Choosing a held document, an order
// or a posted document fills the operator's choice set and asks which lines to take
// over (TF_OpenTempSP); the dialog closes with OK once that is confirmed.
//
// Document forms call it through choose() and take the document over with
// takeOver() (one transaction; errors shown with "打开单据失败"):
//
//   if (const auto o = TF_OpenTempSheet::choose(Codes::HeldKind::Sale, this)) {
//       if (TF_OpenTempSheet::takeOver(*o, number, this)) { copy o->head into the form; re-read lines; }
//   }
//
// Keys: F2 query, F3 choose, F4 delete, Esc cancel; Enter moves from the number box
// to the partner box, to the handler box, then queries; Enter in the held list or a
// double click on any list chooses.
#include "backoffice/documents/engine/worktables.h"
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TKvGrid;

class TF_OpenTempSheet : public QDialog {
    Q_OBJECT
public:
    // The pages, in their order.
    enum Page { HeldPage = 0, PurchasesPage, SalesPage, QuotationsPage, PurchaseOrdersPage, SalesOrdersPage, PageCount };

    // What the operator chose: the page it came from, its id and the head values of
    // the chosen document (for held documents and orders as stored; for posted
    // documents their partner and warehouse; for quotations the customer).
    struct Opened {
        Page page = HeldPage;
        QString id;
        WorkTables::HeldHeader head;
    };

    // Sets the dialog up as the form of that held kind shows it (pages, partner
    // wording, partner and handler lists); `partnerText` pre-fills the partner box
    // (the repair order's customer). Does not query.
    explicit TF_OpenTempSheet(int sheetKind, QWidget *parent = nullptr, const QString &partnerText = {});

    // Creates, queries and shows the dialog; the choice after OK.
    static std::optional<Opened> choose(int sheetKind, QWidget *parent = nullptr, const QString &partnerText = {});
    // Takes the chosen held document, order or posted document over into the lines of
    // document `sheetId` of the current operator (one transaction). A refusal (taken
    // over or returned against meanwhile) or a database error is shown, and false
    // returned with the lines unchanged. Quotations are taken by the repair order.
    static bool takeOver(const Opened &o, const QString &sheetId, QWidget *parent = nullptr);

    int SheetKind;
    std::optional<Opened> opened() const { return m_result; }

    QLineEdit *AdvEdit1;
    QCheckBox *CheckBox1, *CheckBox2;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QPushButton *SpeedButton1, *SpeedButton6, *SpeedButton2, *SpeedButton4, *SpeedButton3;
    QComboBox *AdvComboBox1, *AdvComboBox2;
    QLabel *PartnerLabel, *Label2, *Label4;
    QMenu *PopupMenu1;
    QTabWidget *PageControl1;
    TKvGrid *grids[PageCount];
    TKvGrid *DetailGrid;

    // The page in front and its list.
    Page currentPage() const;
    TKvGrid *currentGrid() const { return grids[currentPage()]; }
    bool pageShown(Page p) const;

    // Quick ranges of "更多查询": today, yesterday, this week (the last 7 days), this
    // month, this year, all (from 2000-01-01); each sets the dates and queries.
    enum class Range { Today, Yesterday, Week, Month, Year, All };
    void setRange(Range r, const QDate &today = QDate::currentDate());

public slots:
    void SpeedButton6Click(); // 查询
    void SpeedButton2Click(); // 选中
    void SpeedButton4Click(); // 删除
    void SpeedButton3Click(); // 退出
    void CheckBox1Click();
    void PageControl1Change();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void refreshDetail();
    // Fills the choice set of the row in front and asks for the lines; true on OK.
    bool chooseLines(WorkTables::Source source, const QString &id);
    void finish(const QString &id);
    bool m_customers;
    std::optional<Opened> m_result;
};
