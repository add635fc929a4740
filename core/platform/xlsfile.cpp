#include "core/platform/xlsfile.h"
#include <QFile>
#include <QHash>
#include <QLocale>
#include <cstring>

namespace XlsFile {
namespace {

constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kNoSector = 0xFFFFFFFF;

QString tr8(const char *s) { return QString::fromUtf8(s); }
[[noreturn]] void broken(const char *what) { throw SheetError(tr8("工作簿文件已损坏：%1").arg(tr8(what))); }

quint16 u16(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size()) broken("记录过短");
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}
quint32 u32(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size()) broken("记录过短");
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}
double f64(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 8 > b.size()) broken("记录过短");
    quint64 bits = quint64(u32(b, at)) | quint64(u32(b, at + 4)) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// ---- the compound document ----

class Compound {
public:
    explicit Compound(QByteArray file) : m_file(std::move(file))
    {
        if (m_file.size() < 512 || !m_file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) broken("不是复合文档");
        const quint16 shift = u16(m_file, 0x1E), miniShift = u16(m_file, 0x20);
        if (shift != 9 && shift != 12) broken("扇区大小");
        if (miniShift != 6) broken("小扇区大小");
        m_sector = 1 << shift;
        const quint32 fatCount = u32(m_file, 0x2C);
        m_firstDir = u32(m_file, 0x30);
        m_cutoff = u32(m_file, 0x38);
        m_firstMiniFat = u32(m_file, 0x3C);
        quint32 difat = u32(m_file, 0x44);
        const quint32 difatCount = u32(m_file, 0x48);
        // the sectors of the allocation table: 109 in the header, the rest in DIFAT sectors
        QList<quint32> fatSectors;
        for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i) fatSectors << u32(m_file, 0x4C + 4 * i);
        for (quint32 n = 0; n < difatCount && difat < kEndOfChain && quint32(fatSectors.size()) < fatCount; ++n) {
            const QByteArray s = sector(difat);
            const int per = m_sector / 4 - 1;
            for (int i = 0; i < per && quint32(fatSectors.size()) < fatCount; ++i) fatSectors << u32(s, 4 * i);
            difat = u32(s, 4 * per);
        }
        for (quint32 s : fatSectors) {
            const QByteArray b = sector(s);
            for (int i = 0; i < m_sector / 4; ++i) m_fat << u32(b, 4 * i);
        }
    }

    // The stream of the named directory entry (a stream, type 2); empty when none.
    std::optional<QByteArray> stream(const QString &name)
    {
        const QByteArray dir = chain(m_fat, m_firstDir, [this](quint32 s) { return sector(s); });
        std::optional<QByteArray> out;
        quint32 rootStart = kEndOfChain;
        quint64 rootSize = 0;
        for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
            const int nameBytes = qMin<int>(u16(dir, at + 64), 64);
            const quint8 type = quint8(dir[at + 66]);
            const quint32 start = u32(dir, at + 116);
            const quint64 size = u32(dir, at + 120);
            if (type == 5) rootStart = start, rootSize = size;
            if (type != 2 || nameBytes < 2) continue;
            const QString entry = QString::fromUtf16(reinterpret_cast<const char16_t *>(dir.constData() + at), nameBytes / 2 - 1);
            if (entry.compare(name, Qt::CaseInsensitive) != 0) continue;
            QByteArray data;
            if (size < m_cutoff) {
                // a small stream lives in the mini stream, the root entry's stream
                const QByteArray mini = chain(m_fat, rootStart, [this](quint32 s) { return sector(s); }).left(qsizetype(rootSize));
                QList<quint32> miniFat;
                const QByteArray mf = chain(m_fat, m_firstMiniFat, [this](quint32 s) { return sector(s); });
                for (qsizetype i = 0; i + 4 <= mf.size(); i += 4) miniFat << u32(mf, i);
                data = chain(miniFat, start, [&mini](quint32 s) {
                    if (qint64(s) * 64 + 64 > mini.size()) broken("小扇区越界");
                    return mini.mid(qsizetype(s) * 64, 64);
                });
            } else {
                data = chain(m_fat, start, [this](quint32 s) { return sector(s); });
            }
            if (quint64(data.size()) < size) broken("数据流不完整");
            out = data.left(qsizetype(size));
        }
        return out;
    }

private:
    QByteArray sector(quint32 s) const
    {
        const qint64 at = (qint64(s) + 1) * m_sector;
        if (s >= kEndOfChain || at + m_sector > m_file.size()) broken("扇区越界");
        return m_file.mid(qsizetype(at), m_sector);
    }
    template <typename Read> static QByteArray chain(const QList<quint32> &table, quint32 start, Read read)
    {
        QByteArray out;
        qsizetype steps = 0;
        for (quint32 s = start; s < kEndOfChain; s = table.value(qsizetype(s), kNoSector)) {
            if (s >= quint32(table.size()) || ++steps > table.size()) broken("扇区链");
            out += read(s);
        }
        return out;
    }

    QByteArray m_file;
    int m_sector = 512;
    quint32 m_firstDir = 0, m_cutoff = 4096, m_firstMiniFat = kEndOfChain;
    QList<quint32> m_fat;
};

// ---- BIFF8 records ----

// A record with the CONTINUE records after it, read as one sequence of bytes in which
// a string's characters may go on in the next part after a new option byte.
class Parts {
public:
    explicit Parts(QList<QByteArray> parts) : m_parts(std::move(parts)) {}
    quint8 byte()
    {
        nextIfDone();
        if (m_part >= m_parts.size()) broken("记录过短");
        return quint8(m_parts[m_part][m_at++]);
    }
    quint16 word() { quint16 lo = byte(); return quint16(lo | byte() << 8); }
    quint32 dword() { quint32 lo = word(); return lo | quint32(word()) << 16; }
    void skip(qint64 n) { while (n-- > 0) byte(); }
    // cch characters, one or two bytes each by `highByte`; a part that ends inside
    // them is followed by one option byte that says the width of the rest.
    QString chars(int cch, bool highByte)
    {
        QString out;
        out.reserve(cch);
        while (cch > 0) {
            if (m_part >= m_parts.size() || m_at >= m_parts[m_part].size()) {
                ++m_part;
                m_at = 0;
                if (m_part >= m_parts.size()) broken("字符串不完整");
                highByte = byte() & 1;
            }
            const QByteArray &p = m_parts[m_part];
            if (highByte) {
                if (m_at + 2 > p.size()) broken("字符串不完整");
                out += QChar(char16_t(quint8(p[m_at]) | quint8(p[m_at + 1]) << 8));
                m_at += 2;
            } else {
                out += QChar(char16_t(quint8(p[m_at])));
                m_at += 1;
            }
            --cch;
        }
        return out;
    }
    // An XLUnicodeString or a rich extended string: length, options, runs, extension.
    QString string(bool wideLength = true)
    {
        const int cch = wideLength ? word() : byte();
        const quint8 flags = byte();
        const int runs = flags & 0x08 ? word() : 0;
        const quint32 ext = flags & 0x04 ? dword() : 0;
        QString s = chars(cch, flags & 1);
        skip(qint64(runs) * 4 + ext);
        return s;
    }

private:
    void nextIfDone()
    {
        while (m_part < m_parts.size() && m_at >= m_parts[m_part].size()) ++m_part, m_at = 0;
    }
    QList<QByteArray> m_parts;
    qsizetype m_part = 0, m_at = 0;
};

struct Record {
    quint16 type = 0;
    QList<QByteArray> parts; // the record's data, then each CONTINUE's
    const QByteArray &data() const { return parts.first(); }
};

class Records {
public:
    Records(const QByteArray &stream, qsizetype at) : m_s(stream), m_at(at) {}
    bool next(Record &r)
    {
        if (m_at + 4 > m_s.size()) return false;
        r.type = u16(m_s, m_at);
        r.parts = {body()};
        while (m_at + 4 <= m_s.size() && u16(m_s, m_at) == 0x003C) r.parts << body();
        return true;
    }

private:
    QByteArray body()
    {
        const quint16 len = u16(m_s, m_at + 2);
        if (m_at + 4 + len > m_s.size()) broken("记录越界");
        QByteArray b = m_s.mid(m_at + 4, len);
        m_at += 4 + len;
        return b;
    }
    const QByteArray &m_s;
    qsizetype m_at;
};

struct Style { bool date = false; int zeroPad = 0; };

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
    }
}

// A number cell by its style: a date, or the exact decimal text of `text` (the decimal
// form of the stored value) with the style's zero padding.
SheetCell numberCell(double value, const QString &text, const Style &st, bool date1904)
{
    SheetCell c;
    if (st.date) {
        const QDate d = SheetReader::serialDate(value, date1904);
        if (d.isValid()) {
            c.kind = SheetCell::Kind::Date;
            c.date = d;
            c.value = d.toString(QStringLiteral("yyyy-MM-dd"));
            return c;
        }
    }
    c.kind = SheetCell::Kind::Number;
    c.value = SheetReader::plainDecimal(text);
    c.zeroPad = st.zeroPad > 1 ? st.zeroPad : 0;
    return c;
}

QString shortest(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }

} // namespace

int readFirstSheet(const QString &path, int maxColumns, int maxRows, const CellFn &put)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw SheetError(tr8("文件无法打开：%1").arg(f.errorString()));
    if (f.size() > kMaxFileBytes) throw SheetError(tr8("工作簿文件过大"));
    Compound doc(f.readAll());
    std::optional<QByteArray> book = doc.stream(QStringLiteral("Workbook"));
    if (!book) {
        if (doc.stream(QStringLiteral("Book"))) throw SheetError(tr8("不支持Excel 95及更早版本的工作簿，请另存为.xls或.xlsx后再导入"));
        throw SheetError(tr8("工作簿中没有工作表"));
    }
    const QByteArray &s = *book;

    // the globals: version, date system, formats, cell styles, shared strings, sheets
    bool date1904 = false;
    QHash<int, QString> formats;
    QList<int> xfFormat;
    QStringList strings;
    qint64 sheetAt = -1;
    Record r;
    Records globals(s, 0);
    bool first = true;
    while (globals.next(r)) {
        if (first) {
            if (r.type != 0x0809 || u16(r.data(), 0) != 0x0600)
                throw SheetError(tr8("不支持Excel 95及更早版本的工作簿，请另存为.xls或.xlsx后再导入"));
            first = false;
            continue;
        }
        if (r.type == 0x000A) break; // EOF
        switch (r.type) {
        case 0x002F: throw SheetError(tr8("工作簿已加密，无法读取"));
        case 0x0022: date1904 = u16(r.data(), 0) == 1; break;
        case 0x041E: { // FORMAT
            Parts p(r.parts);
            const int id = p.word();
            formats.insert(id, p.string());
            break;
        }
        case 0x00E0: xfFormat << u16(r.data(), 2); break; // XF
        case 0x00FC: { // SST
            Parts p(r.parts);
            p.dword();
            const quint32 unique = p.dword();
            for (quint32 i = 0; i < unique; ++i) strings << p.string();
            break;
        }
        case 0x0085: // BOUNDSHEET: the first worksheet (type 0)
            if (sheetAt < 0 && r.data().size() >= 6 && quint8(r.data()[5]) == 0) sheetAt = u32(r.data(), 0);
            break;
        default: break;
        }
    }
    if (sheetAt < 0 || sheetAt >= s.size()) throw SheetError(tr8("工作簿中没有工作表"));

    QList<Style> styles;
    for (int id : xfFormat) {
        const QString code = formats.value(id);
        styles << Style{SheetReader::isDateFormat(id, code), SheetReader::zeroPadWidth(code)};
    }
    auto styleOf = [&](const QByteArray &d) { return styles.value(u16(d, 4)); };

    int unreadFrom = 0;
    auto store = [&](int row, int col, const SheetCell &c) {
        if (c.isEmpty() || col >= maxColumns) return;
        if (row >= maxRows) {
            if (unreadFrom == 0) unreadFrom = maxRows + 1;
            return;
        }
        put(row, col, c);
    };
    auto text = [](const QString &t) {
        SheetCell c;
        c.kind = SheetCell::Kind::Text;
        c.value = t;
        return c;
    };

    Records sheet(s, qsizetype(sheetAt));
    if (!sheet.next(r) || r.type != 0x0809) broken("工作表起始记录");
    int pendingRow = -1, pendingCol = -1; // a formula whose text result follows
    while (sheet.next(r)) {
        const QByteArray &d = r.data();
        if (r.type == 0x000A) break;
        switch (r.type) {
        case 0x00FD: { // LABELSST
            const quint32 i = u32(d, 6);
            if (i < quint32(strings.size())) store(u16(d, 0), u16(d, 2), text(strings[qsizetype(i)]));
            break;
        }
        case 0x0204: case 0x00D6: { // LABEL, RSTRING
            Parts p(r.parts);
            p.skip(6);
            const int cch = p.word();
            const quint8 flags = p.byte();
            store(u16(d, 0), u16(d, 2), text(p.chars(cch, flags & 1)));
            break;
        }
        case 0x0203: { // NUMBER
            const double v = f64(d, 6);
            store(u16(d, 0), u16(d, 2), numberCell(v, shortest(v), styleOf(d), date1904));
            break;
        }
        case 0x027E: case 0x00BD: { // RK, MULRK
            const bool multi = r.type == 0x00BD;
            const int row = u16(d, 0);
            int col = u16(d, 2);
            const qsizetype count = multi ? (d.size() - 6) / 6 : 1;
            for (qsizetype k = 0; k < count; ++k, ++col) {
                const qsizetype at = 4 + 6 * k;
                const Style st = styles.value(u16(d, at));
                const quint32 rk = u32(d, at + 2);
                const bool x100 = rk & 1;
                double v;
                QString t;
                if (rk & 2) {
                    const qint32 n = qint32(rk) >> 2;
                    v = x100 ? n / 100.0 : double(n);
                    t = x100 ? QString::number(n / 100) + u'.' + QString::number(qAbs(n % 100)).rightJustified(2, u'0') : QString::number(n);
                    if (x100 && n < 0 && n / 100 == 0) t.prepend(u'-');
                } else {
                    const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
                    std::memcpy(&v, &bits, sizeof v);
                    if (x100) v /= 100;
                    t = shortest(v);
                }
                store(row, col, numberCell(v, t, st, date1904));
            }
            break;
        }
        case 0x0205: { // BOOLERR
            SheetCell c;
            if (d.size() >= 8 && quint8(d[7]) == 0) {
                c.kind = SheetCell::Kind::Boolean;
                c.value = quint8(d[6]) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (d.size() >= 8) {
                c.kind = SheetCell::Kind::Error;
                c.value = errorText(quint8(d[6]));
            }
            store(u16(d, 0), u16(d, 2), c);
            break;
        }
        case 0x0006: { // FORMULA: its stored result
            if (d.size() < 14) broken("公式记录");
            const int row = u16(d, 0), col = u16(d, 2);
            SheetCell c;
            if (quint8(d[12]) == 0xFF && quint8(d[13]) == 0xFF) {
                switch (quint8(d[6])) {
                case 0: pendingRow = row, pendingCol = col; break; // the STRING record follows
                case 1:
                    c.kind = SheetCell::Kind::Boolean;
                    c.value = quint8(d[8]) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    break;
                case 2:
                    c.kind = SheetCell::Kind::Error;
                    c.value = errorText(quint8(d[8]));
                    break;
                default: break; // an empty text
                }
            } else {
                const double v = f64(d, 6);
                c = numberCell(v, shortest(v), styleOf(d), date1904);
            }
            store(row, col, c);
            break;
        }
        case 0x0207: { // STRING: the text result of the formula before it
            if (pendingRow < 0) break;
            Parts p(r.parts);
            const QString t = p.string();
            if (!t.isEmpty()) store(pendingRow, pendingCol, text(t));
            pendingRow = pendingCol = -1;
            break;
        }
        default: break;
        }
    }
    return unreadFrom;
}
}
