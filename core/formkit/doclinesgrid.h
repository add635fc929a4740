#pragma once
// The lines grid of every document form: a TKvGrid that is a view on the engine's
// DocLinesModel (the grid holds no copy of the lines). A typed cell runs the side's
// edit rule, writes that one line and updates that row of the model; nothing else is
// re-read, and the line stays current. The grid takes typing in its editable columns
// (a double click or a key typed onto the cell opens it); Delete on a line, a double
// click on a cell that takes no typing or on an empty grid, run the side's hooks.
//
// A side supplies (Setup):
//   name        the grid's object name, the key of its layout in Grid.ini (DBGridEh1)
//   columns     the columns by field: Auto_ID, P_ID, P_Name, P_Type, P_Brand, T_P_Tm,
//               T_P_Unit, P_Unit, P_A_Unit, Useful_Life, dj, sl, dzl, zje, bz, or any
//               field the lines' read keeps beside them (editable ones take typing)
//   negated     the lines are stored with negative quantities and shown positive (the
//               goods an exchange takes back)
//   rule        what a typed value does to the line (default: the document rule below)
//   store, drop how a line is kept: store writes a changed line as stored, drop
//               removes the line of a key; the document forms keep their lines in the
//               work tables (WorkLinesGrid in backoffice/documents sets both)
//   write       how a typed line is written (default: store); it may refuse by
//               throwing (the text is shown, nothing changes)
//   lineRead    when given, the line is read again through it after a write (values
//               the server derives), else the changed line is shown as written
//   add, change, remove   double click on an empty grid / on a cell that takes no
//               typing, the Delete key on a line (empty: nothing)
//   value       the side's own cells: a value for a field the lines do not hold or
//               that the side shows its own way (invalid: the line's value)
//   marked      rows shown in red (the counter's special-price lines)
//   typing      what opens a cell for typing (default: a double click, F2 or a typed
//               key; a form whose F2 is its own leaves F2 out)
//   choice      a double click on a cell that opens a choice instead (the price
//               list); with altDownChoice Alt+Down on the cell opens it too
//   layout      the form's Name: the column layout is restored from Grid.ini now and
//               kept there by saveLayout()
// It gives the grid, the model, the current line, one-line writes (change, delete)
// and the signal linesChanged when the lines or their amounts changed, which the
// payment strip follows.
#include "core/base/engineerror.h"
#include "core/lines/docline.h"
#include "core/lines/doclinesmodel.h"
#include "core/db/keptstatements.h"
#include "core/formkit/gridmodel.h"
#include <QAbstractItemView>
#include <QObject>
#include <functional>

class TKvGrid;
class QWidget;

class DocLinesGrid : public QObject {
    Q_OBJECT
public:
    // The outcome of a typed cell: write the line (or leave it, e.g. a price typed
    // without the right to change prices), or refuse with the text shown.
    struct Edit {
        bool write = true;
        QString refusal;
    };
    // Changes `line` (quantities as shown) by the value typed into the column `field`.
    using EditRule = std::function<Edit(DocLines::Line &line, const QString &field, const QVariant &typed)>;
    // Writes `line` (as stored) changed by the value typed into `field`. Throws to refuse.
    using Writer = std::function<void(const DocLines::Line &line, const QString &field, const QVariant &typed)>;
    struct Setup {
        QString name = QStringLiteral("DBGridEh1");
        QList<KvGridColumn> columns;
        bool negated = false;
        EditRule rule;
        std::function<void(const DocLines::Line &stored)> store;
        std::function<void(int key)> drop;
        Writer write;
        std::function<DocLinesModel::Read(int key)> lineRead;
        std::function<QVariant(int row, const QString &field)> value;
        std::function<bool(int row)> marked;
        std::function<void()> add, change, remove;
        QAbstractItemView::EditTriggers typing =
            QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
        // A double click on a cell of `field` opens a choice instead of the typing or
        // the change (the price list): true when it did.
        std::function<bool(const QString &field)> choice;
        bool altDownChoice = false;
        QString layout;
    };
    // The rule of the document forms: prices, quantities and rates as entered
    // (DocLines::entered...), a negative price or rate or a quantity not above zero
    // refused, the rate's own limits; prices and rates left alone without `mayPrice`.
    static EditRule documentRule(std::function<bool()> mayPrice);

    DocLinesGrid(const Setup &setup, QWidget *parent);
    TKvGrid *grid() const { return m_grid; }
    DocLinesModel *model() const { return m_model; }

    // Re-reads the lines of the number (the kept ones: `keep`), staying on the line
    // `keepAutoId` when it is still there; -1: on the last line.
    void load(const QString &number, int keepAutoId = 0,
              const std::function<bool(const DocLines::Line &)> &keep = {});
    // The same from another read of lines.
    void load(const DocLinesModel::Read &read, int keepAutoId = 0);
    // No lines shown.
    void clear();
    // The key (Auto_ID) of the current line, 0 when none.
    int currentKey() const;
    int rowCount() const;
    // The current line's row in the model, -1 when none.
    int currentRow() const;
    // The line as shown (a negated list's quantity positive).
    DocLines::Line shownLine(int row) const;
    // Writes a line changed as shown (Setup::store) and updates its row. Throws what
    // the store throws (DbError).
    void writeLine(const DocLines::Line &shown);
    // Removes the line of `row` (Setup::drop) and its row. Throws what drop throws.
    void deleteLine(int row);
    // Moves the cursor to the line with this Auto_ID.
    void locate(int autoId);
    // Moves the cursor to the first line of this goods (a refusal names the goods).
    void locateGoods(const QString &goods);
    // Shows a refusal about the lines (a shortage, a price below cost, a quantity or
    // price the line dialog refused) and gives the keys to the line refused: the first
    // line of `goods` when named, else the current line, its current cell the column of
    // `field` ("sl" for a quantity or a shortage, "dj" for a price, "dzl" for a rate), so
    // a value typed at once edits what was refused.
    void refuse(const QString &text, const QString &field, const QString &goods = {},
                const QString &caption = QStringLiteral("系统信息"));
    // The lines' column of a field the engine names (Quantity "sl", Price "dj", Rate
    // "dzl"); empty for any other.
    static QString column(EngineError::Field field);
    // Other columns (a form that shows its own), the kept layout laid over them.
    void setColumns(const QList<KvGridColumn> &columns);
    // Turns the editable price and rate columns read-only (no right to change prices).
    void lockPrices();
    // Keeps the column layout in Grid.ini under Setup::layout.
    void saveLayout() const;

signals:
    void linesChanged();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void typed(int row, int column);
    void doubleClicked();
    void stayOn(int keepAutoId);
    QVariant cell(int row, int column) const;

    Setup m_setup;
    TKvGrid *m_grid;
    DocLinesModel *m_model;
};
