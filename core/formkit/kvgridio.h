#pragma once
// Export and print of a whole grid, as every list form offers them (F5, F6):
// the rows shown (after the filter row, in the shown order) and the visible columns.
#include <QString>
#include <QStringList>

class TKvGrid;
class QPrinter;
class QWidget;

namespace GridIO {
// Writes the grid as an .xlsx workbook: titles (bands above them when the grid has
// two-level titles), the rows, and the footer row. Money keeps its decimals.
// False with *error set when the file cannot be written.
bool exportXlsx(const TKvGrid &grid, const QString &path, QString *error = nullptr);

// The grid's export command: nothing for an empty grid; asks for a file name with
// the save dialog (filter "*.xlsx"), appends ".xlsx", writes, shows `doneText`.
void Export(const TKvGrid &grid, QWidget *parent, const QString &doneText = QStringLiteral("导出完成！"));

// Paints the grid on `printer`, scaled to the page width: `title` centred and bold
// above the grid on the first page, titles repeated on every page, and the footer
// "第n页/共m页     打印时间：yyyy-mm-dd hh:mm:ss" at the bottom of each page.
// Returns the number of pages.
int render(const TKvGrid &grid, QPrinter *printer, const QString &title, const QStringList &headingLines = {});

// The grid's print command: print preview of render() (through the Modal seam).
void PrintPreview(const TKvGrid &grid, const QString &title, QWidget *parent, const QStringList &headingLines = {});

// The footer text of page n of m.
QString pageFooter(int page, int pages, const QString &printTime);
}
