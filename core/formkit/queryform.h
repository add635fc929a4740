#pragma once
// Base of the query forms (transfer query, loss/overflow query, stock-count, stock
// views and member reports): a filter row over one grid, read-only.
//
//   日期 [DateTimePicker1] 至 [DateTimePicker2] [更多查询 ▾] <the form's filters> [查询]
//   [导出(F2)] [打印(F3)] [查看单据(F4)] [退出(Esc)]
//   grid DBGridEh1 (popup: 导出, 打印, 查看单据, 设置显示列)
//   status bar
//
// "更多查询" (SpeedButton1) offers 今天, 昨天, 本周, 本月, 本年 and 所有; each sets both
// dates and runs the query at once. A form whose picks start elsewhere overrides
// datePick (所有 from another day, a week from Sunday ...). Filters a form adds with
// addFilter re-run the query whenever their choice changes. F2 exports the grid to a
// workbook, F3 previews it printed under printTitle() with the page footer, F4 runs
// OpenDocument() when rows exist (also a double click), Esc closes (the grid layout
// is saved in Grid.ini under the form's Name and restored when it is first shown).
//
// A form sets its Name, caption, columns and filters, then implements Query():
//   void Query() override { TMyADOQuery q; ...dateFrom(), dateTo()...; grid()->model()->load(q); }
#include "core/base/datetext.h"
#include "core/formkit/kvform.h"
#include "core/formkit/kvgrid.h"

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;

class TKvQueryForm : public TKvForm {
    Q_OBJECT
public:
    explicit TKvQueryForm(QWidget *parent = nullptr);

    TKvGrid *grid() const { return DBGridEh1; }
    QDate dateFrom() const;
    QDate dateTo() const;
    // "yyyy-MM-dd" of the two dates, as the journal's text dates compare.
    QString dateFromText() const;
    QString dateToText() const;
    // Adds a captioned filter to the filter row; a combo box re-runs the query
    // whenever its choice changes (by the user or by code).
    void addFilter(const QString &caption, QWidget *filter);
    // Hides "查看单据" (button, key and menu item) for a form without documents.
    void setDocumentCommand(bool on);
    // The status bar's text.
    void setStatusText(const QString &text);
    QStatusBar *statusBar() const { return StatusBar1; }
    QMenu *popupMenu() const { return PopupMenu1; }

    // The date range of quick pick `preset` (0 今天 .. 5 所有) on `today`.
    virtual DateText::Range datePick(int preset, const QDate &today) const;
    // The title line above the printed grid (default: the caption).
    virtual QString printTitle() const { return windowTitle(); }

    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QToolButton *SpeedButton1;       // 更多查询
    QPushButton *BitBtn1;            // 查询
    QToolButton *SpeedButton10;      // 导出
    QToolButton *SpeedButton12;      // 打印
    QToolButton *SpeedButton3;       // 查看单据
    QToolButton *SpeedButton4;       // 退出
    TKvGrid *DBGridEh1;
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

protected:
    // Runs the query into grid(); database errors reach BitBtn1Click, which shows them.
    virtual void Query() = 0;
    // Opens the current row's document; called only when the grid has rows.
    virtual void OpenDocument() {}
    void showEvent(QShowEvent *e) override;
    void FormClose() override;

private:
    QHBoxLayout *m_filters;
    bool m_layoutRestored = false;
    bool m_documents = true;
};
