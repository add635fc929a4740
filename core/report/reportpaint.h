#pragma once
// Painting laid-out pages on any paint device (printer, PDF writer, image).
#include "core/report/reportlayout.h"
#include <QFont>
#include <QPainter>

namespace Report {
// The installed font family for a template's font name: the Windows names 宋体,
// 新宋体, 仿宋, 楷体 map to Noto Serif CJK SC; 黑体, 微软雅黑 and the Latin sans
// names to Noto Sans CJK SC.
QString fontFamily(const QString &templateName);
QFont makeFont(const Font &f);

// True when `value` can be drawn as a barcode of `symbology` ("ean13": 12 digits, or
// 13 with a right check digit; "code39": its own characters; "code128": any
// printable text). A barcode that cannot is drawn in Code 128, which takes any such
// text, and only where even that fails is its text printed alone.
bool barcodeEncodes(const QString &symbology, const QString &value);

// Paints page `index` with its top-left corner at `origin` (device pixels);
// `pxPerMm` is the device's resolution in pixels per millimetre.
void paintPage(QPainter &p, const Document &doc, int index, double pxPerMm, QPointF origin = {});
// One image of page `index` at `dpi`, white background.
QImage renderPage(const Document &doc, int index, double dpi);
// Writes every page to a PDF file; false with an error text on failure.
bool renderPdf(const Document &doc, const QString &path, QString *error = nullptr);
}
