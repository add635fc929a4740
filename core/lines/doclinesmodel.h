#pragma once
// The lines of the document being edited as a table model (p_OpenSpxx, entry order)
// with the footer sums a document grid shows: record count, quantity and amount.
// GUI-free: the back-office document forms and the counter show it in their grids.
#include "core/lines/docline.h"
#include "core/db/dbconnection.h"
#include "core/db/keptstatements.h"
#include <QAbstractTableModel>
#include <functional>

class DocLinesModel : public QAbstractTableModel {
public:
    enum Column { Goods, Name, Barcode, Unit, Spec, Model, Price, Quantity, Rate, Amount, Note, ColumnCount };
    // The exact value of a cell (Currency for numbers).
    static constexpr int ValueRole = Qt::UserRole + 2;

    // What a list of lines is read from: the statement (its rows in list order, the
    // fields of p_OpenSpxx where they apply; a field the statement lacks stays empty),
    // the field that keys a line (taken as its autoId) and the other fields kept beside
    // each line for the grid that shows them (read as the server gives them).
    struct Read {
        DMx::KeptRead read;
        QString key = QStringLiteral("Auto_ID");
        QStringList extras;
    };

    explicit DocLinesModel(QObject *parent = nullptr);
    // Re-reads the lines of the document number; keeps nothing of the previous one.
    void load(const QString &sheetId, const QString &conn = DbConnection::mainConnectionName());
    // The same, keeping only the lines `keep` accepts (one list of an exchange).
    void load(const QString &sheetId, const std::function<bool(const DocLines::Line &)> &keep,
              const QString &conn = DbConnection::mainConnectionName());
    // Re-reads the lines from another read (a count sheet, a repair order's parts).
    void load(const Read &read, const std::function<bool(const DocLines::Line &)> &keep = {},
              const QString &conn = DbConnection::mainConnectionName());
    // The read behind load: the sheet's work lines.
    static DMx::KeptRead linesRead(const QString &sheetId);
    static Read workLines(const QString &sheetId);
    void setLines(const QList<DocLines::Line> &lines);
    // A line written back as it stands (same Auto_ID): its row and the sums follow,
    // nothing else is re-read.
    void setLine(int row, const DocLines::Line &line);
    // Reads the line of `row` again through `read` (a read of that one line) and shows
    // what the server has now, kept fields included; false when the read gave no row.
    bool reloadLine(int row, const Read &read, const QString &conn = DbConnection::mainConnectionName());
    // A field the read kept beside the line of `row` (Read::extras); null when none.
    QVariant extra(int row, const QString &field) const;
    // A line removed from the document.
    void removeLine(int row);
    const QList<DocLines::Line> &lines() const { return m_lines; }
    const DocLines::Line &line(int row) const { return m_lines.at(row); }
    // Row of the line with that Auto_ID, -1 when absent.
    int rowOf(int autoId) const;
    DocLines::Totals totals() const { return m_totals; }
    // The footer text of a column: "记录数：N" under the first, the sums under quantity
    // and amount (money decimals), "" elsewhere.
    QString footerText(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        DocLines::Line line;
        QString spec, model;
        QVariantList extras; // in the order of m_extras
    };
    QList<Row> readRows(const Read &read, const std::function<bool(const DocLines::Line &)> &keep, const QString &conn) const;
    void take(QList<Row> rows);

    QList<DocLines::Line> m_lines;
    QList<QString> m_spec, m_model; // goods facts beside the lines
    QStringList m_extras;
    QList<QVariantList> m_extraValues;
    DocLines::Totals m_totals;
};
