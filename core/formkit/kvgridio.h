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
// the save dialog (filter "*.xlsx"), adds ".xlsx" where the name lacks it, writes,
// shows `doneText`. A cancelled dialog writes nothing and says nothing.
void Export(const TKvGrid &grid, QWidget *parent, const QString &doneText = QStringLiteral("导出完成！"));
// The file an export writes for the name typed: "a" and "a.xls" give "a.xlsx" (the
// file is a workbook of the new format, so the old ending is replaced), a name that
// ends in ".xlsx" in any letter case stays as typed.
QString exportFileName(const QString &typed);

// What a printed grid carries besides its rows: the title (centred, bold) and the
// heading lines under it on the first page, or, with titleOnEveryPage, the title as
// the page header of every page.
struct PrintLayout {
    QString title;
    QStringList headingLines;
    bool titleOnEveryPage = false;
};
int render(const TKvGrid &grid, QPrinter *printer, const PrintLayout &layout);
void PrintPreview(const TKvGrid &grid, const PrintLayout &layout, QWidget *parent);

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
