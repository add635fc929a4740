#pragma once
// The layout pass: a template and its data become pages of placed objects. The
// same pages are painted on a printer, a PDF or a preview image (reportpaint.h).
//
// Placeholders in texts: [变量] (a variable), [lines.字段] / [lines2.字段] (a field
// of the current row), [SUM(lines.字段)] and [COUNT(lines)], [ROW] (1-based line
// number), [PAGE], [PAGES], [DATE], [TIME]. A value is inserted as plain text in one
// pass: brackets or quotes inside a value are printed as they are and never
// looked at again.
#include "core/report/reportdata.h"
#include "core/report/reportmodel.h"
#include <QDateTime>
#include <QImage>

namespace Report {

struct Segment {
    enum Kind { Text, Page, Pages } kind = Text;
    QString text;
};

struct PlacedItem {
    Item item;                 // rect in millimetres from the page's top-left corner
    QList<Segment> segments;   // text items
    QString value;             // money, barcode and QR items: the resolved text
    QImage image;              // pictures
    QString text(int page, int pages) const; // 1-based page
};

struct Page {
    QList<PlacedItem> items;
};

struct Document {
    QString title;             // the template's file name
    double pageWidth = 210, pageHeight = 297;
    QList<Page> pages;
    int pageCount() const { return int(pages.size()); }
    // The text of every object on a page, in reading order (tests, find, export).
    QStringList pageTexts(int index) const;
};

Document layout(const Template &t, const ReportData &data, const QDateTime &now = QDateTime::currentDateTime());

// A numeric text shown in a display format ("0.00", "0", "0.000", "#,##0.00");
// text that is no number, or an empty format, comes back unchanged.
QString formatValue(const QString &value, const QString &format);
// Field text of a number as the old database driver printed it: "120.0000" -> "120",
// "12.5000" -> "12.5".
QString plainNumber(const QString &numeric);
}
