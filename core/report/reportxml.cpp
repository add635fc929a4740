#include "core/report/reportxml.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Report {
namespace {
struct KindName { BandKind kind; const char *name; };
const KindName kBands[] = {
    {BandKind::Title, "title"}, {BandKind::PageHeader, "pageHeader"}, {BandKind::ColumnHeader, "columnHeader"},
    {BandKind::Data, "data"}, {BandKind::Footer, "footer"}, {BandKind::Summary, "summary"},
    {BandKind::PageFooter, "pageFooter"}};
struct ItemName { ItemKind kind; const char *name; };
const ItemName kItems[] = {
    {ItemKind::Text, "text"}, {ItemKind::Money, "money"}, {ItemKind::Line, "line"}, {ItemKind::Frame, "frame"},
    {ItemKind::Picture, "picture"}, {ItemKind::Barcode, "barcode"}, {ItemKind::QRCode, "qrcode"}};

double num(const QXmlStreamAttributes &a, const char *name, double def)
{
    const QString v = a.value(QLatin1String(name)).toString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : def;
}
bool flag(const QXmlStreamAttributes &a, const char *name, bool def)
{
    const QString v = a.value(QLatin1String(name)).toString();
    if (v.isEmpty()) return def;
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
}

Qt::Alignment parseAlign(const QString &h, const QString &v)
{
    Qt::Alignment a;
    if (h == u"center") a |= Qt::AlignHCenter;
    else if (h == u"right") a |= Qt::AlignRight;
    else if (h == u"justify") a |= Qt::AlignJustify;
    else a |= Qt::AlignLeft;
    if (v == u"top") a |= Qt::AlignTop;
    else if (v == u"bottom") a |= Qt::AlignBottom;
    else a |= Qt::AlignVCenter;
    return a;
}
QString hName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter) return QStringLiteral("center");
    if (a & Qt::AlignRight) return QStringLiteral("right");
    if (a & Qt::AlignJustify) return QStringLiteral("justify");
    return QStringLiteral("left");
}
QString vName(Qt::Alignment a)
{
    if (a & Qt::AlignTop) return QStringLiteral("top");
    if (a & Qt::AlignBottom) return QStringLiteral("bottom");
    return QStringLiteral("middle");
}
QString n(double d) { return QString::number(d, 'g', 10); }
}

QString bandKindName(BandKind k)
{
    for (const auto &b : kBands) if (b.kind == k) return QLatin1String(b.name);
    return {};
}
bool bandKindFromName(const QString &s, BandKind *k)
{
    for (const auto &b : kBands)
        if (s.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) { *k = b.kind; return true; }
    return false;
}
QString itemKindName(ItemKind k)
{
    for (const auto &i : kItems) if (i.kind == k) return QLatin1String(i.name);
    return {};
}
bool itemKindFromName(const QString &s, ItemKind *k)
{
    for (const auto &i : kItems)
        if (s.compare(QLatin1String(i.name), Qt::CaseInsensitive) == 0) { *k = i.kind; return true; }
    return false;
}

bool parseTemplate(const QByteArray &xml, Template *out, QString *error)
{
    Template t;
    QXmlStreamReader r(xml);
    auto fail = [&](const QString &why) {
        if (error) *error = QStringLiteral("报表格式错误：%1（第%2行）").arg(why).arg(r.lineNumber());
        return false;
    };
    if (!r.readNextStartElement() || r.name() != u"report") return fail(QStringLiteral("缺少report元素"));
    const auto ra = r.attributes();
    t.pageWidth = num(ra, "pageWidth", 210);
    t.pageHeight = num(ra, "pageHeight", 297);
    t.marginLeft = num(ra, "marginLeft", 10);
    t.marginTop = num(ra, "marginTop", 10);
    t.marginRight = num(ra, "marginRight", 10);
    t.marginBottom = num(ra, "marginBottom", 10);
    t.labels.columns = int(num(ra, "labelColumns", 0));
    t.labels.width = num(ra, "labelWidth", 0);
    t.labels.gapX = num(ra, "labelGapX", 0);
    t.labels.gapY = num(ra, "labelGapY", 0);
    if (t.pageWidth <= 0 || t.pageHeight <= 0) return fail(QStringLiteral("纸张尺寸无效"));
    if (t.labels.columns < 0 || t.labels.columns > 50 || t.labels.width < 0 || t.labels.gapX < 0 || t.labels.gapY < 0)
        return fail(QStringLiteral("标签排列无效"));
    while (r.readNextStartElement()) {
        if (r.name() != u"band") { r.skipCurrentElement(); continue; }
        Band b;
        const auto ba = r.attributes();
        if (!bandKindFromName(ba.value(QLatin1String("kind")).toString(), &b.kind)) return fail(QStringLiteral("未知的区域类型"));
        b.height = num(ba, "height", 10);
        b.dataset = ba.value(QLatin1String("dataset")).toString();
        if (b.dataset.isEmpty() && (b.kind == BandKind::Data || b.kind == BandKind::ColumnHeader || b.kind == BandKind::Footer))
            b.dataset = QStringLiteral("lines");
        while (r.readNextStartElement()) {
            Item it;
            if (!itemKindFromName(r.name().toString(), &it.kind)) { r.skipCurrentElement(); continue; }
            const auto a = r.attributes();
            it.name = a.value(QLatin1String("name")).toString();
            it.rect = QRectF(num(a, "x", 0), num(a, "y", 0), num(a, "w", 0), num(a, "h", 0));
            it.format = a.value(QLatin1String("format")).toString();
            if (a.hasAttribute(QLatin1String("font"))) it.font.family = a.value(QLatin1String("font")).toString();
            it.font.size = num(a, "size", it.font.size);
            it.font.bold = flag(a, "bold", false);
            it.font.italic = flag(a, "italic", false);
            it.align = parseAlign(a.value(QLatin1String("align")).toString(), a.value(QLatin1String("valign")).toString());
            it.border = a.value(QLatin1String("border")).toString().toUpper();
            it.lineWidth = num(a, "width", it.lineWidth);
            it.wrap = flag(a, "wrap", false);
            it.file = a.value(QLatin1String("file")).toString();
            it.symbology = a.value(QLatin1String("symbology")).toString();
            it.showText = flag(a, "showText", true);
            it.text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            b.items << it;
        }
        t.bands << b;
    }
    if (r.hasError()) return fail(r.errorString());
    *out = t;
    return true;
}

bool loadTemplate(const QString &path, Template *out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("报表文件不存在：%1").arg(path);
        return false;
    }
    if (!parseTemplate(f.readAll(), out, error)) {
        if (error) *error = QStringLiteral("%1\n%2").arg(path, *error);
        return false;
    }
    out->name = QFileInfo(path).fileName();
    out->folder = QFileInfo(path).absolutePath();
    return true;
}

QByteArray templateToXml(const Template &t)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("pageWidth"), n(t.pageWidth));
    w.writeAttribute(QStringLiteral("pageHeight"), n(t.pageHeight));
    w.writeAttribute(QStringLiteral("marginLeft"), n(t.marginLeft));
    w.writeAttribute(QStringLiteral("marginTop"), n(t.marginTop));
    w.writeAttribute(QStringLiteral("marginRight"), n(t.marginRight));
    w.writeAttribute(QStringLiteral("marginBottom"), n(t.marginBottom));
    if (t.isLabelSheet()) {
        w.writeAttribute(QStringLiteral("labelColumns"), QString::number(t.labels.columns));
        if (t.labels.width > 0) w.writeAttribute(QStringLiteral("labelWidth"), n(t.labels.width));
        if (t.labels.gapX > 0) w.writeAttribute(QStringLiteral("labelGapX"), n(t.labels.gapX));
        if (t.labels.gapY > 0) w.writeAttribute(QStringLiteral("labelGapY"), n(t.labels.gapY));
    }
    const Item def;
    for (const Band &b : t.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), bandKindName(b.kind));
        w.writeAttribute(QStringLiteral("height"), n(b.height));
        if (!b.dataset.isEmpty()) w.writeAttribute(QStringLiteral("dataset"), b.dataset);
        for (const Item &it : b.items) {
            w.writeStartElement(itemKindName(it.kind));
            if (!it.name.isEmpty()) w.writeAttribute(QStringLiteral("name"), it.name);
            w.writeAttribute(QStringLiteral("x"), n(it.rect.x()));
            w.writeAttribute(QStringLiteral("y"), n(it.rect.y()));
            w.writeAttribute(QStringLiteral("w"), n(it.rect.width()));
            w.writeAttribute(QStringLiteral("h"), n(it.rect.height()));
            if (it.font.family != def.font.family) w.writeAttribute(QStringLiteral("font"), it.font.family);
            if (it.font.size != def.font.size) w.writeAttribute(QStringLiteral("size"), n(it.font.size));
            if (it.font.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
            if (it.font.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
            if (hName(it.align) != u"left") w.writeAttribute(QStringLiteral("align"), hName(it.align));
            if (vName(it.align) != u"middle") w.writeAttribute(QStringLiteral("valign"), vName(it.align));
            if (!it.format.isEmpty()) w.writeAttribute(QStringLiteral("format"), it.format);
            if (!it.border.isEmpty()) w.writeAttribute(QStringLiteral("border"), it.border);
            if (it.lineWidth != def.lineWidth) w.writeAttribute(QStringLiteral("width"), n(it.lineWidth));
            if (it.wrap) w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("1"));
            if (!it.file.isEmpty()) w.writeAttribute(QStringLiteral("file"), it.file);
            if (!it.symbology.isEmpty()) w.writeAttribute(QStringLiteral("symbology"), it.symbology);
            if (!it.showText) w.writeAttribute(QStringLiteral("showText"), QStringLiteral("0"));
            if (!it.text.isEmpty()) w.writeCharacters(it.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool saveTemplate(const QString &path, const Template &t, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(templateToXml(t)) < 0 || !f.commit()) {
        if (error) *error = QStringLiteral("保存报表文件失败：%1").arg(path);
        return false;
    }
    return true;
}
}
