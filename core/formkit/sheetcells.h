#pragma once
// Cells of an exported workbook, typed the way a spreadsheet program reads them:
// dates and times as dates, amounts and quantities as numbers with their decimals,
// codes and barcodes as text with every digit. One writer per worksheet; its formats
// belong to the workbook and live as long as it does.
#include <QHash>
#include <QString>
#include <xlsxwriter.h>

class SheetCells {
public:
    SheetCells(lxw_workbook *wb, lxw_worksheet *ws) : m_wb(wb), m_ws(ws) {}

    void text(lxw_row_t r, lxw_col_t c, const QString &s, bool bold = false);
    // A number shown with `decimals` places (0 to 4).
    void number(lxw_row_t r, lxw_col_t c, double v, int decimals, bool bold = false);
    // A date ("yyyy-mm-dd") or a date and time ("yyyy-mm-dd hh:mm:ss", seconds
    // optional) as a date cell; false, writing nothing, for any other text.
    bool date(lxw_row_t r, lxw_col_t c, const QString &s, bool bold = false);
    // A text whose type is not known from its column (the print preview's objects):
    // a date as a date, a plain figure as a number, anything else as text. A whole
    // number of more than 9 digits or with a leading zero is a code (barcode, member
    // card, telephone) and stays text.
    void guess(lxw_row_t r, lxw_col_t c, const QString &s, bool bold = false);

    lxw_format *format(const QByteArray &numFormat, bool bold);

private:
    lxw_workbook *m_wb;
    lxw_worksheet *m_ws;
    QHash<QByteArray, lxw_format *> m_formats;
};
