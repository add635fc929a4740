#include "core/report/reportpaint.h"
#include "core/report/printfonts.h"
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QTextLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <zint.h>
#include <algorithm>

namespace Report {

QString fontFamily(const QString &name)
{
    static const QStringList serif = {QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("仿宋"),
                                      QStringLiteral("仿宋_GB2312"), QStringLiteral("楷体"), QStringLiteral("楷体_GB2312"),
                                      QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("FangSong"),
                                      QStringLiteral("KaiTi"), QStringLiteral("Times New Roman")};
    static const QStringList sans = {QStringLiteral("黑体"), QStringLiteral("微软雅黑"), QStringLiteral("SimHei"),
                                     QStringLiteral("Microsoft YaHei"), QStringLiteral("Arial"), QStringLiteral("Tahoma"),
                                     QStringLiteral("MS Sans Serif"), QStringLiteral("Verdana")};
    for (const QString &s : serif)
        if (name.compare(s, Qt::CaseInsensitive) == 0) return QStringLiteral("Noto Serif CJK SC");
    for (const QString &s : sans)
        if (name.compare(s, Qt::CaseInsensitive) == 0) return QStringLiteral("Noto Sans CJK SC");
    if (name.isEmpty() || !QFontDatabase::hasFamily(name)) return QStringLiteral("Noto Sans CJK SC");
    return name;
}

QFont makeFont(const Font &f)
{
    QFont font;
    const QString family = fontFamily(f.family);
    // Latin letters and digits come from a Latin face in front of the CJK one: PDF
    // text then copies and searches as printed (the CJK faces' Latin glyphs lose
    // their text mapping in embedded subsets). The CJK face is its print copy, whose
    // glyphs read back as the ideographs printed, not as look-alike radicals.
    if (family == QLatin1String("Noto Serif CJK SC"))
        font.setFamilies({QStringLiteral("DejaVu Serif"), PrintFonts::serif(), family});
    else if (family == QLatin1String("Noto Sans CJK SC"))
        font.setFamilies({QStringLiteral("DejaVu Sans"), PrintFonts::sans(), family});
    else
        font.setFamily(family);
    font.setPointSizeF(f.size > 0 ? f.size : 10);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

namespace {
// How far the ideographs of a CJK face reach below the baseline, as a share of the
// em: the ink bottom of 国, which fills an ideograph's full height. Latin digits and
// letters sit on the baseline, so beside them the ideographs look lower by this.
double ideographDrop(const QString &family)
{
    static QMutex lock;
    static QHash<QString, double> drops;
    QMutexLocker locker(&lock);
    auto it = drops.constFind(family);
    if (it != drops.constEnd()) return *it;
    QFont f(family);
    f.setPixelSize(1000);
    const QRawFont raw = QRawFont::fromFont(f);
    double drop = 0;
    const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(QStringLiteral("国")) : QList<quint32>{};
    if (!glyphs.isEmpty() && glyphs.first() != 0) drop = std::max(0.0, raw.boundingRect(glyphs.first()).bottom() / 1000.0);
    drops.insert(family, drop);
    return drop;
}

// Draws a text of a report object in `r` with Qt's alignment and wrap flags. With
// a Latin face before the CJK one, the characters the Latin face lacks are drawn by
// the CJK face, lifted by its ideographs' drop below the baseline: digits, Latin
// letters and Chinese then stand on one line, in preview and print alike. The
// pieces are placed by one text layout of the whole text, so spacing, alignment and
// line breaks stay those of the whole text.
void drawText(QPainter &p, const QRectF &r, int flags, const QString &text)
{
    const QFont font = p.font();
    const QStringList families = font.families();
    if (text.isEmpty() || families.size() < 2) {
        p.drawText(r, flags, text);
        return;
    }
    QFont latinFont = font;
    latinFont.setFamilies({families.first()});
    const QRawFont latin = QRawFont::fromFont(latinFont);
    const double em = font.pointSizeF() * p.device()->logicalDpiY() / 72.0;
    const double lift = ideographDrop(families.at(1)) * em;
    if (!latin.isValid() || lift <= 0) {
        p.drawText(r, flags, text);
        return;
    }
    // line breaks of the text become the layout's line separators, as drawText makes them
    QString laid = text;
    laid.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laid, font, p.device());
    QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
    option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(r.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    double top = r.top();
    if (flags & Qt::AlignBottom) top = r.bottom() - height;
    else if (flags & Qt::AlignVCenter) top = r.top() + (r.height() - height) / 2;
    // a character the Latin face lacks (surrogate pairs included) goes to the CJK face
    auto cjk = [&](int i) {
        const QChar c = laid.at(i);
        if (c.isSurrogate()) return true;
        return !c.isSpace() && !latin.supportsCharacter(c);
    };
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        const double baseline = top + line.y() + line.ascent();
        const int end = line.textStart() + line.textLength();
        for (int i = line.textStart(); i < end;) {
            const bool wide = cjk(i);
            int j = i + 1;
            while (j < end && cjk(j) == wide) ++j;
            QString piece = laid.mid(i, j - i);
            piece.remove(QChar::LineSeparator);
            if (!piece.isEmpty())
                p.drawText(QPointF(r.left() + line.cursorToX(i), baseline - (wide ? lift : 0)), piece);
            i = j;
        }
    }
}

int zintSymbology(const QString &name, bool qr)
{
    if (qr) return BARCODE_QRCODE;
    const QString n = name.toLower();
    if (n == u"ean13" || n == u"ean") return BARCODE_EANX;
    if (n == u"code39") return BARCODE_CODE39;
    return BARCODE_CODE128;
}

// EAN takes 7 or 8 digits (EAN-8) and 12 or 13 (EAN-13); zint would pad other
// lengths with zeros or make an add-on symbol of them, which no till reads as the code.
bool fitsSymbology(int symbology, const QByteArray &data)
{
    if (symbology != BARCODE_EANX) return true;
    const bool digits = std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits && (data.size() == 7 || data.size() == 8 || data.size() == 12 || data.size() == 13);
}

bool encodes(int symbology, const QByteArray &data)
{
    if (!fitsSymbology(symbology, data)) return false;
    zint_symbol *s = ZBarcode_Create();
    s->symbology = symbology;
    s->input_mode = UNICODE_MODE;
    const int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    ZBarcode_Delete(s);
    return rc < ZINT_ERROR;
}

// Bars and modules of a barcode as rectangles scaled into `r`; the readable text,
// when wanted, is drawn by us below the bars so it uses the same fonts.
void paintBarcode(QPainter &p, const PlacedItem &pi, const QRectF &r)
{
    const QByteArray data = pi.value.toUtf8();
    if (data.isEmpty()) return;
    const bool qr = pi.item.kind == ItemKind::QRCode;
    const auto encode = [&](int symbology) {
        if (!fitsSymbology(symbology, data)) return static_cast<zint_symbol *>(nullptr);
        zint_symbol *s = ZBarcode_Create();
        s->symbology = symbology;
        s->input_mode = UNICODE_MODE;
        s->show_hrt = 0;
        if (qr) s->eci = 26; // UTF-8, so Chinese text reads back as written
        const int rc = ZBarcode_Encode_and_Buffer_Vector(s, reinterpret_cast<const unsigned char *>(data.constData()),
                                                         int(data.size()), 0);
        if (rc >= ZINT_ERROR || !s->vector || s->vector->width <= 0 || s->vector->height <= 0) {
            ZBarcode_Delete(s);
            return static_cast<zint_symbol *>(nullptr);
        }
        return s;
    };
    const int wanted = zintSymbology(pi.item.symbology, qr);
    zint_symbol *s = encode(wanted);
    // a code the template's symbology refuses (an EAN-13 with a wrong check digit)
    // still gets bars a scanner reads
    if (!s && !qr && wanted != BARCODE_CODE128) s = encode(BARCODE_CODE128);
    if (!s) {
        p.drawText(r, Qt::AlignCenter, pi.value); // unencodable: at least the text
        return;
    }
    QRectF bars = r;
    QRectF textRect;
    if (!qr && pi.item.showText) {
        const QFontMetricsF fm(p.font(), p.device());
        const double th = fm.height();
        if (r.height() > th * 2) {
            textRect = QRectF(r.left(), r.bottom() - th, r.width(), th);
            bars.setBottom(r.bottom() - th);
        }
    }
    double sx = bars.width() / s->vector->width, sy = bars.height() / s->vector->height;
    QPointF o = bars.topLeft();
    if (qr) {
        const double k = std::min(sx, sy);
        sx = sy = k;
        o += QPointF((bars.width() - k * s->vector->width) / 2, (bars.height() - k * s->vector->height) / 2);
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (zint_vector_rect *v = s->vector->rectangles; v; v = v->next)
        p.drawRect(QRectF(o.x() + v->x * sx, o.y() + v->y * sy, v->width * sx, v->height * sy));
    p.restore();
    ZBarcode_Delete(s);
    if (!textRect.isEmpty()) p.drawText(textRect, Qt::AlignCenter, pi.value);
}
}

bool barcodeEncodes(const QString &symbology, const QString &value)
{
    return !value.isEmpty() && encodes(zintSymbology(symbology, false), value.toUtf8());
}

void paintPage(QPainter &p, const Document &doc, int index, double k, QPointF origin)
{
    if (index < 0 || index >= doc.pageCount()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    auto px = [&](const QRectF &mm) {
        return QRectF(origin.x() + mm.x() * k, origin.y() + mm.y() * k, mm.width() * k, mm.height() * k);
    };
    for (const PlacedItem &pi : doc.pages.at(index).items) {
        const Item &it = pi.item;
        const QRectF r = px(it.rect);
        QPen pen(Qt::black, std::max(1.0, it.lineWidth * k));
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.setFont(makeFont(it.font));
        switch (it.kind) {
        case ItemKind::Text:
        case ItemKind::Money: {
            const QString text = pi.text(index + 1, doc.pageCount());
            // A small inner padding keeps text off the cell borders.
            const double pad = 0.8 * k;
            QRectF tr = r.adjusted(pad, 0, -pad, 0);
            int flags = int(it.align);
            if (it.wrap) flags |= Qt::TextWordWrap;
            p.setPen(Qt::black);
            if (!it.wrap && !text.isEmpty()) {
                // A text wider than its cell is set smaller (down to 60 %) rather
                // than running into the next cell; what still does not fit is clipped.
                QFont f = p.font();
                const double base = f.pointSizeF();
                double w = QFontMetricsF(f, p.device()).horizontalAdvance(text);
                if (w > tr.width() && w > 0) {
                    f.setPointSizeF(std::max(base * 0.6, base * tr.width() / w));
                    p.setFont(f);
                    w = QFontMetricsF(f, p.device()).horizontalAdvance(text);
                }
                if (w > tr.width()) {
                    p.save();
                    p.setClipRect(r);
                    drawText(p, tr, flags, text);
                    p.restore();
                } else {
                    drawText(p, tr, flags, text);
                }
            } else {
                drawText(p, tr, flags, text);
            }
            p.setPen(pen);
            if (it.border.contains(u'L')) p.drawLine(r.topLeft(), r.bottomLeft());
            if (it.border.contains(u'T')) p.drawLine(r.topLeft(), r.topRight());
            if (it.border.contains(u'R')) p.drawLine(r.topRight(), r.bottomRight());
            if (it.border.contains(u'B')) p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        }
        case ItemKind::Line:
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ItemKind::Frame:
            p.drawRect(r);
            break;
        case ItemKind::Picture:
            if (!pi.image.isNull()) {
                const QSizeF s = QSizeF(pi.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height()),
                            pi.image);
            }
            break;
        case ItemKind::Barcode:
        case ItemKind::QRCode:
            paintBarcode(p, pi, r);
            break;
        }
    }
    p.restore();
}

QImage renderPage(const Document &doc, int index, double dpi)
{
    const double k = dpi / 25.4;
    QImage img(std::max(1, int(doc.pageWidth * k + 0.5)), std::max(1, int(doc.pageHeight * k + 0.5)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, doc, index, k);
    return img;
}

bool renderPdf(const Document &doc, const QString &path, QString *error)
{
    QPdfWriter w(path);
    w.setTitle(doc.title);
    w.setCreator(QStringLiteral("Korvex"));
    w.setResolution(600);
    w.setPageSize(QPageSize(QSizeF(doc.pageWidth, doc.pageHeight), QPageSize::Millimeter));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&w)) {
        if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    const double k = w.resolution() / 25.4;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) w.newPage();
        paintPage(p, doc, i, k);
    }
    p.end();
    if (!QFileInfo(path).exists()) {
        if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}
}
