#pragma once
// The data grid of every list form: a QTableView over TKvGridModel behind a
// TKvGridProxy (click a title to sort, an optional filter row over the loaded rows),
// frozen leading columns, two-level titles, and a footer row with "记录数：" and the
// sums of the summed columns over the rows shown.
//
// Layouts (column order, widths, visibility, row height) are kept in Grid.ini in the
// section of the form's Name (restoreLayout / saveLayout); erasing the section gives
// back the designed layout. Export and print: kvgridio.h. Column chooser:
// GridServices::SeTtitle (p_settitle.h).
#include "core/formkit/gridmodel.h"
#include "core/formkit/gridproxy.h"
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTableView>
#include <QWidget>

class IniFile;
class QLineEdit;
class QProgressDialog;
class TKvHeaderView;
class KvGridFooter;
class KvGridFilterRow;

class TKvGrid : public QWidget {
    Q_OBJECT
public:
    explicit TKvGrid(QWidget *parent = nullptr, const QString &name = QStringLiteral("DBGridEh1"));
    ~TKvGrid() override;

    void setColumns(const QList<KvGridColumn> &columns);
    TKvGridModel *model() const { return m_model; }
    TKvGridProxy *proxy() const { return m_proxy; }
    QTableView *view() const { return m_view; }
    QTableView *frozenView() const { return m_frozen; }

    // The first `n` columns stay in place while the others scroll.
    void setFrozenColumns(int n);
    int frozenColumns() const { return m_frozenCount; }
    void setFilterRowVisible(bool on);
    bool filterRowVisible() const;
    QLineEdit *filterEdit(int column) const;
    void setFooterVisible(bool on);
    // The grid never shrinks below `rows` data rows with its header, footer and a
    // horizontal scroll bar (a small screen then scrolls or splits the form instead).
    void setMinimumVisibleRows(int rows);

    // Rows as shown (after filter and sort).
    int rowCount() const;
    // Model row of shown row `row`; -1 when out of range.
    int sourceRow(int row) const;
    // The current row (model row), -1 when none.
    int currentRow() const;
    void setCurrentRow(int sourceRow);
    // The same with the cell of column `field` current (typing then edits that value);
    // the first shown column when that column is absent or hidden.
    void setCurrentCell(int sourceRow, const QString &field);
    QVariant currentValue(const QString &field) const;
    // Moves to the first row whose `field` equals `value` (as text); false when absent.
    // Over a paged list the rows not read yet count too: pages are read on until the row
    // comes (or, looking by the pages' key, a later key does), so a row edited far down
    // the list is current again after the list is loaded anew.
    bool locate(const QString &field, const QVariant &value);
    // Ctrl+Home and Ctrl+End: the first and the last row of the list, in the current
    // column. Over a paged list the last row needs the pages not read yet: they are read
    // a few at a time between turns of the event loop, so the form keeps painting and
    // answering; a load that lasts shows its progress with "停止" (rows read so far stay,
    // the last of them becomes current). Rows read are added at the end, so the current
    // row and a cell being typed stay as they are until the end is reached.
    void goToFirstRow();
    void goToLastRow();
    bool isReadingToEnd() const { return m_toEnd.active; }

    // Footer values over the rows shown: the count and the sum of column c. A paged
    // list shows the totals its form read with one aggregate over the whole result
    // (setFooterTotals) until the filter row narrows the rows or the list is loaded anew.
    int recordCount() const;
    Currency columnSum(int c) const;
    QString footerText(int c) const; // per KvGridColumn::footer; "" for none
    void setFooterTotals(qint64 count, const QHash<QString, Currency> &sums);
    bool hasFooterTotals() const { return m_totals.valid; }

    // Title clicks sort the loaded rows: a first click ascending, each further click on
    // the same title the other way; with Ctrl the column joins the sort as the next key
    // (or turns, when it is one already). Markers show on the sorted titles.
    void sortByTitle(int column, bool addKey = false);
    TKvGridProxy::SortKeys sortKeys() const { return m_proxy->sortKeys(); }
    // Ctrl+F: the find dialog. findNext moves to the next row (after the current one,
    // from the top again at the end) where a visible cell contains `text`, ignoring case.
    void Find();
    bool findNext(const QString &text);
    // Column widths follow the grid's width (scaled together whenever the grid resizes).
    void setFitToWidth(bool on);
    bool fitToWidth() const { return m_fit; }
    void fitColumnsToWidth();
    // Widens (never narrows) each shown column so its loaded cells show whole: a large
    // quantity or amount is never cut to "24490…".
    void widenColumnsToContents();

    void setColumnVisible(int c, bool on);
    bool isColumnVisible(int c) const;
    // Visible columns in their shown order.
    QList<int> visibleColumnsInOrder() const;

    void restoreLayout(const QString &formName);
    void saveLayout(const QString &formName) const;
    void restoreLayout(const IniFile &ini, const QString &formName);
    void saveLayout(IniFile &ini, const QString &formName) const;

signals:
    void rowDoubleClicked(int sourceRow);
    // The reading for Ctrl+End has ended (at the last row, stopped, or the list loaded anew).
    void readToEndFinished();

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void applyDesign();
    void updateFrozen();
    void syncChrome();
    void readToEndStep();
    void endReadToEnd(bool land);
    void setCurrentViewRow(int row);

    TKvGridModel *m_model;
    TKvGridProxy *m_proxy;
    QTableView *m_view;
    QTableView *m_frozen;
    TKvHeaderView *m_header;
    TKvHeaderView *m_frozenHeader;
    KvGridFilterRow *m_filterRow;
    KvGridFooter *m_footer;
    int m_frozenCount = 0;
    bool m_fit = false;
    bool m_fitting = false;
    struct ToEnd {
        bool active = false;
        QElapsedTimer since;
        QPointer<QProgressDialog> progress;
    } m_toEnd;
    struct Totals {
        bool valid = false;
        qint64 count = 0;
        QHash<QString, Currency> sums;
    } m_totals;
};
