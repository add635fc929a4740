#pragma once
// The lines grid of a document form: a TKvGrid that is a view on the engine's
// DocLinesModel (the grid holds no copy of the lines). A typed cell runs the side's
// edit rule, writes that one line through WorkTables and updates that row of the
// model; nothing else is re-read.
//
// A side supplies (Setup):
//   name        the grid's object name, the key of its layout in Grid.ini (DBGridEh1)
//   columns     the columns by field: Auto_ID, P_ID, P_Name, P_Type, P_Brand, T_P_Tm,
//               T_P_Unit, Useful_Life, dj, sl, dzl, zje, bz (editable ones take typing)
//   negated     the lines are stored with negative quantities and shown positive (the
//               goods an exchange takes back)
//   rule        what a typed price, quantity, rate or note does to the line (default:
//               the document rule below)
// It gives the grid, the model, the current line, one-line writes (change, delete)
// and the signal linesChanged when the lines or their amounts changed, which the
// payment strip follows.
#include "backoffice/documents/engine/docline.h"
#include "core/db/keptstatements.h"
#include "core/formkit/gridmodel.h"
#include <QObject>
#include <functional>

class DocLinesModel;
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
    struct Setup {
        QString name = QStringLiteral("DBGridEh1");
        QList<KvGridColumn> columns;
        bool negated = false;
        EditRule rule;
    };
    // The rule of the document forms: prices, quantities and rates as entered
    // (DocLines::entered...), a negative price or rate or a quantity not above zero
    // refused, the rate's own limits; prices and rates left alone without `mayPrice`.
    static EditRule documentRule(std::function<bool()> mayPrice);

    DocLinesGrid(const Setup &setup, QWidget *parent);
    TKvGrid *grid() const { return m_grid; }
    DocLinesModel *model() const { return m_model; }

    // Re-reads the lines of the number (the kept ones: `keep`), staying on the line
    // `keepAutoId` when it is still there.
    void load(const QString &number, int keepAutoId = 0,
              const std::function<bool(const DocLines::Line &)> &keep = {});
    int rowCount() const;
    // The current line's row in the model, -1 when none.
    int currentRow() const;
    // The line as shown (a negated list's quantity positive).
    DocLines::Line shownLine(int row) const;
    // Writes a line changed as shown (WorkTables::changeLine) and updates its row.
    // Throws DbError.
    void writeLine(const DocLines::Line &shown);
    // Removes the line of `row` (WorkTables::deleteLine) and its row. Throws DbError.
    void deleteLine(int row);
    // Moves the cursor to the line with this Auto_ID.
    void locate(int autoId);
    // Turns the editable price and rate columns read-only (no right to change prices).
    void lockPrices();

signals:
    void linesChanged();

private:
    void typed(int row, int column);
    QVariant cell(int row, int column) const;

    Setup m_setup;
    TKvGrid *m_grid;
    DocLinesModel *m_model;
};
