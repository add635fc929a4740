#pragma once
// Base of the query, list and report forms: a filter row over one grid (or over
// result pages, each with its grid), read-only.
//
//   查询日期：[DateTimePicker1] 至 [DateTimePicker2] [更多查询 ▾] <the form's filters> [查询]
//   [导出(F2)] [打印(F3)] [查看单据(F4)] [退出(Esc)]
//   grid DBGridEh1, or result pages PageControl1 (popup per grid: 导出, 打印, 查看单据, 设置显示列)
//   status bar
//
// "更多查询" (SpeedButton1) offers 今天, 昨天, 本周 (from Monday), 本月, 本年 and 所有 (from
// 2000-01-01); each sets both dates and runs the query at once. A form whose picks
// start elsewhere overrides datePick. The date band has variants (setDateMode): month
// picks (本月, 上月, 本年, 所有), a date-and-time range without picks, a single date, or
// none. A form whose pages each keep their own range places a QuickPicks::button of
// its own on each page.
//
// Filters a form adds with addFilter re-run the query whenever their choice changes;
// Return or Enter in any condition field of the form (on the filter rows or on a
// page of the form's own) runs it once, as "查询" does (ReturnRunsQuery); the partner
// edit (addPartnerFilter) brings the partner list panel. F2 exports the active grid to a workbook, F3
// previews it printed under printTitle() and printHeadingLines() with the page
// footer, F4 runs OpenDocument() when the active grid has rows (also a double click),
// Esc closes the open panel (partner list, class tree), else the form. Shown (opened,
// or its tab shown again) the form takes the focus: where it was last inside the form,
// else the first condition field, else the grid. Grid layouts are kept in Grid.ini under the form's Name: restored when
// the form is first shown, saved when it closes.
//
// A form sets its Name, caption, columns and filters, then implements Query():
//   void Query() override { TMyADOQuery q; ...dateFromText(), dateToText()...; grid()->model()->load(q); }
// A modal use runs the form in TKvFormDialog (closing then leaves the tabs alone).
#include "core/base/datetext.h"
#include "core/formkit/kvform.h"
#include "core/formkit/kvgrid.h"
#include <functional>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class TKvPartnerPanel;
class ReturnRunsQuery;
namespace PartnerList { struct Config; }

namespace QuickPicks {
// Days: 今天, 昨天, 本周, 本月, 本年, 所有. Months (forms that select by month): 本月 (today),
// 上月 (the same day a month back), 本年, 所有.
enum Set { Days, Months };
QStringList names(Set set);
DateText::Range range(Set set, int item, const QDate &today);
// A "更多查询" button whose menu sets `from` and `to` and then calls `run`.
QToolButton *button(QWidget *parent, QDateEdit *from, QDateEdit *to, Set set, std::function<void()> run);
}

class TKvQueryForm : public TKvForm {
    Q_OBJECT
public:
    explicit TKvQueryForm(QWidget *parent = nullptr);

    // The first grid; activeGrid() is the grid of the page shown.
    TKvGrid *grid() const { return DBGridEh1; }
    TKvGrid *activeGrid() const;
    QDate dateFrom() const;
    QDate dateTo() const;
    // "yyyy-MM-dd" of the two dates, as the journal's text dates compare.
    QString dateFromText() const;
    QString dateToText() const;
    // "查询日期：2024-05-01至2024-05-31", the usual heading line of a print.
    QString dateRangeLine() const;

    enum DateMode { DateRange, MonthPicks, DateTimeRange, SingleDate, NoDates };
    void setDateMode(DateMode mode);
    DateMode dateMode() const { return m_mode; }
    // DateTimeRange: the two date-and-time pickers (AdvDateTimePicker1, 2).
    QDateTime dateTimeFrom() const;
    QDateTime dateTimeTo() const;
    QDateTimeEdit *AdvDateTimePicker1 = nullptr, *AdvDateTimePicker2 = nullptr;

    // Adds a captioned filter to the filter row; a combo box re-runs the query
    // whenever its choice changes (by the user or by code), unless `requery` is false.
    void addFilter(const QString &caption, QWidget *filter, bool requery = true);
    // Filters added after this call go on a further row under the first.
    void newFilterRow();
    // A filter list named `name`: entry 0 `first` (no condition), then `items`.
    static QComboBox *choiceList(const char *name, const QString &first, const QStringList &items);
    // A text search edit (Enter runs the query, as in every condition field).
    void addSearchEdit(const QString &caption, QLineEdit *edit);
    // The partner edit "往来单位：" (AdvEditBtn1) with its list panel over the result
    // area; the query reads partnerText().
    TKvPartnerPanel *addPartnerFilter(const PartnerList::Config &config);
    TKvPartnerPanel *partnerPanel() const { return m_partner; }
    QString partnerText() const;
    // Hides "查看单据" (button, key and menu item) for a form without documents.
    void setDocumentCommand(bool on);
    // The status bar's text.
    void setStatusText(const QString &text);
    QStatusBar *statusBar() const { return StatusBar1; }
    // The popup menu of the first grid / of a page's grid.
    QMenu *popupMenu() const { return PopupMenu1; }
    QMenu *popupMenu(const TKvGrid *grid) const;

    // Result pages: the first call puts DBGridEh1 on a page of `caption` and returns
    // it; later calls add a page with a new grid named `gridName`. A grid whose layout
    // is not kept starts with its design every time.
    TKvGrid *addResultPage(const QString &caption, const QString &gridName = {}, bool keepLayout = true);
    QTabWidget *pageControl() const { return PageControl1; }
    // Whether the layout of `grid` (one of the form's result grids) is kept in Grid.ini.
    void setKeepLayout(const TKvGrid *grid, bool keep);
    int activePage() const;
    void setActivePage(int page);

    // The date range of quick pick `preset` (0 今天 .. 5 所有) on `today`.
    virtual DateText::Range datePick(int preset, const QDate &today) const;
    // The title above the printed grid (default: the caption) and the lines under it.
    virtual QString printTitle() const { return windowTitle(); }
    virtual QStringList printHeadingLines() const { return {}; }
    // Print the title as the header of every page instead of the first page's title block.
    void setPrintTitleOnEveryPage(bool on) { m_titleEveryPage = on; }

    QLabel *LabelDate, *LabelTo;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QToolButton *SpeedButton1;       // 更多查询
    QPushButton *BitBtn1;            // 查询
    QToolButton *SpeedButton10;      // 导出
    QToolButton *SpeedButton12;      // 打印
    QToolButton *SpeedButton3;       // 查看单据
    QToolButton *SpeedButton4;       // 退出
    TKvGrid *DBGridEh1;
    QTabWidget *PageControl1 = nullptr;
    QMenu *PopupMenu1;
    QStatusBar *StatusBar1;

public slots:
    // Runs the query with the wait cursor (BitBtn1).
    void BitBtn1Click();
    void SetDatePreset(int preset);
    void ExportClick();   // F2
    void PrintClick();    // F3
    void DocumentClick(); // F4
    void FormKeyDown(QKeyEvent *e) override;

signals:
    void activePageChanged(int page);

protected:
    // Runs the query into the grids; database errors reach BitBtn1Click, which shows them.
    virtual void Query() = 0;
    // Opens the current row's document of the active grid; called only when it has rows.
    virtual void OpenDocument() {}
    void showEvent(QShowEvent *e) override;
    void FormClose() override;
    // The area under the tool row that holds the grid or the pages.
    QWidget *resultArea() const { return m_results; }

private:
    struct Page {
        TKvGrid *grid;
        QMenu *menu;
        bool keepLayout;
    };
    QMenu *makePopup(TKvGrid *grid, const QString &name);
    void buildPicks(QuickPicks::Set set);
    QHBoxLayout *m_filters;
    QList<QHBoxLayout *> m_extraRows;
    QWidget *m_results;
    QList<Page> m_pages;
    TKvPartnerPanel *m_partner = nullptr;
    QLineEdit *m_partnerEdit = nullptr;
    ReturnRunsQuery *m_returnKeys = nullptr;
    DateMode m_mode = DateRange;
    bool m_layoutRestored = false;
    bool m_documents = true;
    bool m_titleEveryPage = false;
};
