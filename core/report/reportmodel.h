#pragma once
// The template model: a page in millimetres with bands of objects. Templates are
// read from and written to our own XML format (reportxml.h); the layout pass
// (reportlayout.h) turns a template and its data into pages.
#include <QList>
#include <QRectF>
#include <QString>
#include <algorithm>

namespace Report {

enum class BandKind {
    Title,        // once, at the top of the first page
    PageHeader,   // top of every page
    ColumnHeader, // above its data band, repeated on every page the band continues on
    Data,         // once per row of its data set
    Footer,       // after the last row of its data set (sums)
    Summary,      // once, after everything else
    PageFooter    // bottom of every page
};

enum class ItemKind {
    Text,     // text with [placeholders]
    Money,    // the amount of `text` (after substitution) in Chinese capital numerals
    Line,     // a straight line from the rectangle's top-left to its bottom-right
    Frame,    // a rectangle outline
    Picture,  // an image: the named slot (e.g. Picture1) filled by the program, or a file
    Barcode,  // a linear barcode of `text` (libzint)
    QRCode    // a QR code of `text` (libzint)
};

struct Font {
    QString family = QStringLiteral("宋体");
    double size = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool operator==(const Font &) const = default;
};

struct Item {
    ItemKind kind = ItemKind::Text;
    QString name;        // object name; a picture's slot name
    QRectF rect;         // millimetres, relative to the band's top-left
    QString text;        // text, or the barcode / amount source, with placeholders
    QString format;      // display format of numeric values: "0.00", "0", "#,##0.00"
    Font font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QString border;      // sides drawn around a text: any of "LTRB"
    double lineWidth = 0.2; // mm
    bool wrap = false;   // word wrap inside the rectangle
    QString file;        // picture file (relative to the template's folder)
    QString symbology;   // barcode kind: "code128" (default), "ean13", "code39"
    bool showText = true; // barcode: human-readable text under the bars
    bool operator==(const Item &) const = default;
};

struct Band {
    BandKind kind = BandKind::Data;
    double height = 10.0;  // millimetres
    QString dataset;       // ColumnHeader, Data, Footer: "lines" or "lines2"
    QList<Item> items;
    bool operator==(const Band &) const = default;
};

// Label mode: the data band is one label, repeated `columns` across and as many
// rows down as the page holds. A label is `width` wide (0: the content width shared
// by the columns) and the band's height high, with `gapX` / `gapY` between labels.
// Inside a label a bare name ([商品名称]) reads the field of the label's own record.
struct LabelSheet {
    int columns = 0;       // 0: not a label template
    double width = 0;
    double gapX = 0, gapY = 0;
    bool operator==(const LabelSheet &) const = default;
};

struct Template {
    QString name;          // file name it was loaded from (the preview's title)
    QString folder;        // folder of the file (pictures are looked up there)
    double pageWidth = 210.0, pageHeight = 297.0; // millimetres
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    LabelSheet labels;
    QList<Band> bands;
    bool operator==(const Template &o) const
    {
        return pageWidth == o.pageWidth && pageHeight == o.pageHeight && marginLeft == o.marginLeft
            && marginTop == o.marginTop && marginRight == o.marginRight && marginBottom == o.marginBottom
            && labels == o.labels && bands == o.bands;
    }
    bool isLabelSheet() const { return labels.columns > 0; }
    // Width of one label in label mode.
    double labelWidth() const
    {
        if (labels.width > 0) return labels.width;
        const int n = std::max(1, labels.columns);
        return std::max(0.0, (contentWidth() - labels.gapX * (n - 1)) / n);
    }
    double contentWidth() const { return pageWidth - marginLeft - marginRight; }
};

QString bandKindName(BandKind k);
bool bandKindFromName(const QString &s, BandKind *k);
QString itemKindName(ItemKind k);
bool itemKindFromName(const QString &s, ItemKind *k);
}
