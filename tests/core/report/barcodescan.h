#pragma once
// Reads the barcodes on a rendered image back with zbar, as a scanner would.
#include <QImage>
#include <QStringList>
#include <zbar.h>

namespace BarcodeScan {
using namespace zbar;
struct Symbol {
    QString type;  // "EAN-13", "CODE-128", "QR-Code" ...
    QString data;
};
inline QList<Symbol> scan(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QByteArray raw;
    raw.reserve(grey.width() * grey.height());
    for (int y = 0; y < grey.height(); ++y)
        raw.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    zbar_image_scanner_t *scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t *img = zbar_image_create();
    zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(img, unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(img, raw.constData(), unsigned(raw.size()), nullptr);
    QList<Symbol> out;
    if (zbar_scan_image(scanner, img) > 0) {
        for (const zbar_symbol_t *s = zbar_image_first_symbol(img); s; s = zbar_symbol_next(s))
            out << Symbol{QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s))),
                          QString::fromUtf8(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)))};
    }
    zbar_image_destroy(img);
    zbar_image_scanner_destroy(scanner);
    return out;
}
inline QStringList texts(const QImage &image)
{
    QStringList t;
    for (const Symbol &s : scan(image)) t << s.data;
    return t;
}
}
