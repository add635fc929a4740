#include "core/platform/sheetreader.h"
#include "core/platform/xlsfile.h"
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <minizip/unzip.h>
#include <cmath>
#include <memory>

namespace {

// Upper bounds that keep a hostile or broken zip from exhausting memory: a part larger
// than this (as declared or as actually inflated) is refused.
constexpr qint64 kMaxPartBytes = 512LL * 1024 * 1024;
constexpr qint64 kMaxSmallPartBytes = 16LL * 1024 * 1024; // workbook, relationships, styles

const SheetCell kEmptyCell;

QString tr8(const char *s) { return QString::fromUtf8(s); }

// Removes leading zeros of a digit string ("007" -> "7", "000" -> "0").
QString stripLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == u'0') ++i;
    return digits.mid(i);
}

// ---- .xlsx ----

// The zip container of an .xlsx file, read through minizip (the same library the
// workbook writer uses, so both can live in one program).
class XlsxPackage {
public:
    explicit XlsxPackage(const QString &path)
    {
        const QByteArray local = QFile::encodeName(path);
        m_zip = unzOpen64(local.constData());
        if (!m_zip) throw SheetError(tr8("工作簿文件已损坏，无法解压"));
    }
    ~XlsxPackage() { if (m_zip) unzClose(m_zip); }
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    // Part names compare without case, as the package format says.
    bool has(const QString &part) { return unzLocateFile(m_zip, part.toUtf8().constData(), 2) == UNZ_OK; }

    // The bytes of a part (name without leading slash), bounded by `limit` both as
    // declared and as actually inflated.
    QByteArray part(const QString &name, qint64 limit)
    {
        if (!has(name)) throw SheetError(tr8("工作簿缺少部件：%1").arg(name));
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            throw SheetError(tr8("工作簿部件无法读取：%1").arg(name));
        if (qint64(info.uncompressed_size) > limit || info.uncompressed_size > quint64(limit))
            throw SheetError(tr8("工作簿部件过大：%1").arg(name));
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) throw SheetError(tr8("工作簿部件无法读取：%1").arg(name));
        QByteArray out;
        out.reserve(qsizetype(info.uncompressed_size));
        char buf[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip, buf, sizeof buf)) > 0) {
            if (out.size() + n > limit) { unzCloseCurrentFile(m_zip); throw SheetError(tr8("工作簿部件过大：%1").arg(name)); }
            out.append(buf, n);
        }
        const int closed = unzCloseCurrentFile(m_zip);
        if (n < 0 || closed != UNZ_OK) throw SheetError(tr8("工作簿部件已损坏：%1").arg(name));
        return out;
    }

private:
    unzFile m_zip = nullptr;
};

// Resolves a relationship target against the folder of the part that holds it.
QString resolveTarget(const QString &sourcePart, const QString &target)
{
    QString t = target;
    QStringList parts;
    if (t.startsWith(u'/')) {
        t = t.mid(1);
    } else {
        parts = sourcePart.split(u'/');
        parts.removeLast();
    }
    for (const QString &seg : t.split(u'/')) {
        if (seg.isEmpty() || seg == QLatin1String(".")) continue;
        if (seg == QLatin1String("..")) {
            if (!parts.isEmpty()) parts.removeLast();
        } else {
            parts.append(seg);
        }
    }
    return parts.join(u'/');
}

QString relsPartOf(const QString &part)
{
    qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QLatin1String("_rels/") + part.mid(slash + 1) + QLatin1String(".rels");
}

struct Relationship {
    QString type;   // the last segment of the type URI ("worksheet", "sharedStrings")
    QString target; // resolved part name
};

QHash<QString, Relationship> readRels(XlsxPackage &pkg, const QString &sourcePart)
{
    QHash<QString, Relationship> rels;
    QString name = relsPartOf(sourcePart);
    if (!pkg.has(name)) return rels;
    QXmlStreamReader x(pkg.part(name, kMaxSmallPartBytes));
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("Relationship")) continue;
        auto a = x.attributes();
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
        QString type = a.value(QLatin1String("Type")).toString();
        type = type.mid(type.lastIndexOf(u'/') + 1);
        rels.insert(a.value(QLatin1String("Id")).toString(),
                    {type, resolveTarget(sourcePart, a.value(QLatin1String("Target")).toString())});
    }
    if (x.hasError()) throw SheetError(tr8("工作簿文件已损坏：%1").arg(name));
    return rels;
}

// The text of a string item (<si> or <is>): its <t> and the <t> of its runs, phonetic
// runs (<rPh>) left out. The reader stands on the item's start element.
QString readStringItem(QXmlStreamReader &x)
{
    QString text;
    int phonetic = 0;
    const QString endName = x.name().toString();
    while (!x.atEnd()) {
        auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("rPh")) ++phonetic;
            else if (x.name() == QLatin1String("t")) {
                QString t = x.readElementText(QXmlStreamReader::IncludeChildElements);
                if (!phonetic) text += t;
            }
        } else if (tok == QXmlStreamReader::EndElement) {
            if (x.name() == QLatin1String("rPh")) --phonetic;
            else if (x.name() == endName) break;
        }
    }
    return text;
}

// "BC12" -> column 54 (0-based 54), row 11; returns false when it is not a reference.
bool parseRef(QStringView ref, int &col, int &row)
{
    int c = 0, r = 0;
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (c > 1000000) return false;
        ++i;
    }
    if (i == 0) return false;
    qsizetype digits = 0;
    while (i < ref.size() && ref[i].isDigit()) {
        r = r * 10 + (ref[i].unicode() - u'0');
        if (r > 10000000) return false;
        ++i;
        ++digits;
    }
    col = c - 1;
    row = digits ? r - 1 : -1;
    return i == ref.size();
}

struct Styles {
    QList<int> xfFormat;         // cellXfs index -> numFmtId
    QHash<int, QString> formats; // custom codes
};

Styles readStyles(XlsxPackage &pkg, const QString &part)
{
    Styles st;
    if (part.isEmpty() || !pkg.has(part)) return st;
    QXmlStreamReader x(pkg.part(part, kMaxSmallPartBytes));
    bool inCellXfs = false;
    while (!x.atEnd()) {
        auto tok = x.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            auto a = x.attributes();
            if (x.name() == QLatin1String("numFmt"))
                st.formats.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            else if (x.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && x.name() == QLatin1String("xf"))
                st.xfFormat.append(a.value(QLatin1String("numFmtId")).toInt());
        } else if (tok == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    if (x.hasError()) throw SheetError(tr8("工作簿文件已损坏：%1").arg(part));
    return st;
}

struct CellStyle { bool date = false; int zeroPad = 0; };

} // namespace

// ---- cells ----

QString SheetCell::text() const
{
    if (kind == Kind::Number && zeroPad > 0 && !value.startsWith(u'-') && !value.contains(u'.')
        && value.size() < zeroPad)
        return QString(zeroPad - value.size(), u'0') + value;
    return value;
}

QString SheetReader::cellName(int row, int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

std::optional<Currency> SheetCell::number() const
{
    if (kind == Kind::Number || kind == Kind::Text) return Currency::parse(value);
    return std::nullopt;
}

const SheetCell &SheetData::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0) return kEmptyCell;
    const auto &r = m_rows[row];
    return column < r.size() ? r[column] : kEmptyCell;
}

// ---- number and format rules ----

QString SheetReader::plainDecimal(QStringView stored)
{
    // The common case, a plain integer without leading zeros, is its own text.
    if (!stored.isEmpty() && stored.size() < 19 && stored[0] != u'0') {
        qsizetype i = stored[0] == u'-' ? 1 : 0;
        bool plain = i < stored.size() && stored[i] != u'0';
        for (; plain && i < stored.size(); ++i) plain = stored[i] >= u'0' && stored[i] <= u'9';
        if (plain) return stored.toString();
    }
    QString s = stored.trimmed().toString();
    if (s.isEmpty()) return {};
    bool neg = false;
    if (s[0] == u'-' || s[0] == u'+') { neg = s[0] == u'-'; s.remove(0, 1); }
    int exp = 0;
    qsizetype e = s.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exp = s.mid(e + 1).toInt(&ok);
        if (!ok || exp > 400 || exp < -400) return {};
        s.truncate(e);
    }
    qsizetype point = s.indexOf(u'.');
    QString intPart = point < 0 ? s : s.left(point);
    QString frac = point < 0 ? QString() : s.mid(point + 1);
    if (intPart.isEmpty() && frac.isEmpty()) return {};
    for (QChar c : intPart + frac)
        if (!c.isDigit() || c.unicode() > 127) return {};
    QString digits = intPart + frac;
    qsizetype pointAt = intPart.size() + exp; // position of the point within digits
    if (pointAt < 0) { digits.prepend(QString(-pointAt, u'0')); pointAt = 0; }
    if (pointAt > digits.size()) { digits.append(QString(pointAt - digits.size(), u'0')); }
    QString whole = stripLeadingZeros(digits.left(pointAt).isEmpty() ? QStringLiteral("0") : digits.left(pointAt));
    QString fraction = digits.mid(pointAt);
    while (fraction.endsWith(u'0')) fraction.chop(1);
    QString out = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    if (neg && out != QLatin1String("0")) out.prepend(u'-');
    return out;
}

bool SheetReader::isDateFormat(int id, QStringView code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty()) return false;
    // Only the first section (positive numbers) decides. Quoted text, escaped characters
    // and bracketed parts ([Red], [$-804]) are not format letters; elapsed-time brackets
    // ([h], [mm], [ss]) are.
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        QChar c = code[i];
        if (quoted) { if (c == u'"') quoted = false; continue; }
        if (c == u'"') { quoted = true; continue; }
        if (c == u'\\' || c == u'_' || c == u'*') { ++i; continue; }
        if (c == u';') break;
        if (c == u'[') {
            qsizetype close = code.indexOf(u']', i);
            if (close < 0) break;
            QStringView inner = code.mid(i + 1, close - i - 1);
            bool elapsed = !inner.isEmpty();
            for (QChar k : inner)
                if (k.toLower() != u'h' && k.toLower() != u'm' && k.toLower() != u's') elapsed = false;
            if (elapsed) return true;
            i = close;
            continue;
        }
        QChar l = c.toLower();
        if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's')
            return true;
    }
    return false;
}

int SheetReader::zeroPadWidth(QStringView code)
{
    if (code.isEmpty()) return 0;
    for (QChar c : code)
        if (c != u'0') return 0;
    return int(code.size());
}

QDate SheetReader::serialDate(double serial, bool date1904)
{
    qint64 day = qint64(std::floor(serial));
    if (date1904) return QDate(1904, 1, 1).addDays(day);
    // The 1900 system counts a 29 February 1900 that never was: serials from 61 on are
    // one day ahead; 60 is shown as 1900-02-28 here.
    if (day >= 61) --day;
    if (day < 1) return {};
    return QDate(1899, 12, 31).addDays(day);
}

// ---- reading ----

SheetReader::Format SheetReader::detect(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Format::Unknown;
    QByteArray head = f.read(8);
    if (head.startsWith("PK\x03\x04")) return Format::Xlsx;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1")) return Format::Xls;
    return Format::Unknown;
}

SheetData SheetReader::read(const QString &path, int maxColumns, int maxRows)
{
    if (!QFile::exists(path)) throw SheetError(tr8("文件不存在：%1").arg(path));
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) throw SheetError(tr8("文件无法打开：%1").arg(probe.errorString()));
    probe.close();
    maxRows = qBound(0, maxRows, MaxRows);
    maxColumns = qMax(0, maxColumns);
    switch (detect(path)) {
    case Format::Xlsx: return readXlsx(path, maxColumns, maxRows);
    case Format::Xls: return readXls(path, maxColumns, maxRows);
    case Format::Unknown: break;
    }
    throw SheetError(tr8("不是Excel工作簿（.xls或.xlsx）"));
}

SheetData SheetReader::readXlsx(const QString &path, int maxColumns, int maxRows)
{
    XlsxPackage pkg(path);

    // The workbook part named by the package relationships.
    QString workbook;
    for (const auto &r : readRels(pkg, QString()))
        if (r.type == QLatin1String("officeDocument")) workbook = r.target;
    if (workbook.isEmpty()) workbook = QStringLiteral("xl/workbook.xml");
    const auto wbRels = readRels(pkg, workbook);

    bool date1904 = false;
    QString sheetPart;
    {
        QXmlStreamReader x(pkg.part(workbook, kMaxSmallPartBytes));
        while (!x.atEnd() && sheetPart.isEmpty()) {
            if (x.readNext() != QXmlStreamReader::StartElement) continue;
            auto a = x.attributes();
            if (x.name() == QLatin1String("workbookPr")) {
                auto v = a.value(QLatin1String("date1904"));
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet")) {
                QString id;
                for (const auto &attr : a)
                    if (attr.name() == QLatin1String("id")) id = attr.value().toString();
                auto it = wbRels.find(id);
                if (it != wbRels.end() && it->type == QLatin1String("worksheet")) sheetPart = it->target;
            }
        }
        if (x.hasError()) throw SheetError(tr8("工作簿文件已损坏：%1").arg(workbook));
    }
    if (sheetPart.isEmpty()) throw SheetError(tr8("工作簿中没有工作表"));

    QString stringsPart, stylesPart;
    for (const auto &r : wbRels) {
        if (r.type == QLatin1String("sharedStrings")) stringsPart = r.target;
        else if (r.type == QLatin1String("styles")) stylesPart = r.target;
    }

    QStringList strings;
    if (!stringsPart.isEmpty() && pkg.has(stringsPart)) {
        QXmlStreamReader x(pkg.part(stringsPart, kMaxPartBytes));
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si"))
                strings.append(readStringItem(x));
        }
        if (x.hasError()) throw SheetError(tr8("工作簿文件已损坏：%1").arg(stringsPart));
    }

    const Styles styles = readStyles(pkg, stylesPart);
    QList<CellStyle> cellStyles;
    cellStyles.reserve(styles.xfFormat.size());
    for (int id : styles.xfFormat) {
        QString code = styles.formats.value(id);
        cellStyles.append({isDateFormat(id, code), zeroPadWidth(code)});
    }

    SheetData data;
    QXmlStreamReader x(pkg.part(sheetPart, kMaxPartBytes));
    int row = -1, col = -1;
    bool done = false;
    while (!x.atEnd() && !done) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            row = ok && r >= 1 ? r - 1 : row + 1;
            col = -1;
            if (row >= maxRows) {
                // the sheet goes on past the limit (an empty row element holds nothing)
                done = true;
                x.readNext();
                while (!x.atEnd() && x.tokenType() != QXmlStreamReader::StartElement
                       && !(x.tokenType() == QXmlStreamReader::EndElement && x.name() == QLatin1String("row")))
                    x.readNext();
                if (x.tokenType() == QXmlStreamReader::StartElement && x.name() == QLatin1String("c"))
                    data.m_unreadFrom = maxRows + 1;
            }
            continue;
        }
        if (x.name() != QLatin1String("c")) continue;
        auto a = x.attributes();
        int c = -1, r = -1;
        if (parseRef(a.value(QLatin1String("r")), c, r)) {
            if (r >= 0 && r != row) row = r;
        } else {
            c = col + 1;
        }
        col = c;
        const QString type = a.value(QLatin1String("t")).toString();
        const int styleIndex = a.value(QLatin1String("s")).toInt();
        QString v;
        bool hasV = false;
        QString inlineText;
        bool hasInline = false, hasF = false;
        while (!x.atEnd()) {
            auto tok = x.readNext();
            if (tok == QXmlStreamReader::EndElement && x.name() == QLatin1String("c")) break;
            if (tok != QXmlStreamReader::StartElement) continue;
            if (x.name() == QLatin1String("v")) { v = x.readElementText(); hasV = true; }
            else if (x.name() == QLatin1String("is")) { inlineText = readStringItem(x); hasInline = true; }
            else { hasF = hasF || x.name() == QLatin1String("f"); x.skipCurrentElement(); }
        }
        if (row < 0 || row >= maxRows || c < 0 || c >= maxColumns) continue;
        SheetCell cell;
        if (hasF && !hasV && !hasInline) {
            cell.kind = SheetCell::Kind::Formula;
        } else if (hasF && type != QLatin1String("str") && v.trimmed().isEmpty()) {
            cell.kind = SheetCell::Kind::Formula; // an empty stored result of a number formula
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            int i = v.toInt(&ok);
            if (hasV && ok && i >= 0 && i < strings.size()) { cell.kind = SheetCell::Kind::Text; cell.value = strings[i]; }
        } else if (type == QLatin1String("inlineStr")) {
            if (hasInline) { cell.kind = SheetCell::Kind::Text; cell.value = inlineText; }
        } else if (type == QLatin1String("str")) {
            if (hasV) { cell.kind = SheetCell::Kind::Text; cell.value = v; }
        } else if (type == QLatin1String("b")) {
            if (hasV) { cell.kind = SheetCell::Kind::Boolean; cell.value = v.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
        } else if (type == QLatin1String("d")) {
            QDate d = QDate::fromString(v.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
            if (d.isValid()) { cell.kind = SheetCell::Kind::Date; cell.date = d; cell.value = d.toString(QStringLiteral("yyyy-MM-dd")); }
        } else if (type == QLatin1String("e")) {
            if (hasV) { cell.kind = SheetCell::Kind::Error; cell.value = v; }
        } else if (hasV && !v.trimmed().isEmpty()) {
            QString plain = plainDecimal(v);
            const CellStyle st = styleIndex >= 0 && styleIndex < cellStyles.size() ? cellStyles[styleIndex] : CellStyle();
            if (plain.isEmpty()) {
                cell.kind = SheetCell::Kind::Text;
                cell.value = v;
            } else if (st.date) {
                QDate d = serialDate(v.toDouble(), date1904);
                if (d.isValid()) {
                    cell.kind = SheetCell::Kind::Date;
                    cell.date = d;
                    cell.value = d.toString(QStringLiteral("yyyy-MM-dd"));
                } else {
                    cell.kind = SheetCell::Kind::Number;
                    cell.value = plain;
                }
            } else {
                cell.kind = SheetCell::Kind::Number;
                cell.value = plain;
                cell.zeroPad = st.zeroPad > 1 ? st.zeroPad : 0;
            }
        }
        if (cell.isEmpty()) continue;
        while (data.m_rows.size() <= row) data.m_rows.append(QList<SheetCell>());
        auto &cells = data.m_rows[row];
        while (cells.size() <= c) cells.append(SheetCell());
        cells[c] = cell;
        data.m_columns = qMax(data.m_columns, c + 1);
    }
    if (x.hasError() && !done) throw SheetError(tr8("工作簿文件已损坏：%1").arg(x.errorString()));
    return data;
}

SheetData SheetReader::readXls(const QString &path, int maxColumns, int maxRows)
{
    SheetData data;
    data.m_unreadFrom = XlsFile::readFirstSheet(path, maxColumns, maxRows, [&data](int row, int column, const SheetCell &cell) {
        while (data.m_rows.size() <= row) data.m_rows.append(QList<SheetCell>());
        auto &cells = data.m_rows[row];
        while (cells.size() <= column) cells.append(SheetCell());
        cells[column] = cell;
        data.m_columns = qMax(data.m_columns, column + 1);
    });
    return data;
}
