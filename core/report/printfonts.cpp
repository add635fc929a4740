#include "core/report/printfonts.h"
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <tuple>

namespace PrintFonts {
namespace {
// Raised when the way the copies are made changes, so older copies are made again.
constexpr int CopyVersion = 1;

quint16 u16(const QByteArray &d, qsizetype at) { return at + 2 <= d.size() ? qFromBigEndian<quint16>(d.constData() + at) : 0; }
quint32 u32(const QByteArray &d, qsizetype at) { return at + 4 <= d.size() ? qFromBigEndian<quint32>(d.constData() + at) : 0; }
void put16(QByteArray &d, quint16 v) { char b[2]; qToBigEndian(v, b); d.append(b, 2); }
void put32(QByteArray &d, quint32 v) { char b[4]; qToBigEndian(v, b); d.append(b, 4); }

struct Table { quint32 offset = 0, length = 0; };
using Tables = QMap<QByteArray, Table>; // by tag, in the sorted order a font file wants

// The tables of the face whose directory starts at `dir`.
Tables tablesAt(const QByteArray &file, quint32 dir)
{
    Tables t;
    const int n = u16(file, dir + 4);
    for (int i = 0; i < n; ++i) {
        const qsizetype rec = dir + 12 + 16 * i;
        if (rec + 16 > file.size()) return {};
        const Table tab{u32(file, rec + 8), u32(file, rec + 12)};
        if (qsizetype(tab.offset) + tab.length > file.size()) return {};
        t.insert(file.mid(rec, 4), tab);
    }
    return t;
}

QByteArray tableData(const QByteArray &file, const Table &t) { return file.mid(t.offset, t.length); }

// The PostScript name (name ID 6) of a face.
QString postScriptName(const QByteArray &name)
{
    const int count = u16(name, 2), strings = u16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype r = 6 + 12 * i;
        const int platform = u16(name, r), id = u16(name, r + 6), len = u16(name, r + 8), off = u16(name, r + 10);
        if (id != 6) continue;
        const QByteArray raw = name.mid(strings + off, len);
        if (platform == 3 || platform == 0) {
            QString s;
            for (qsizetype k = 0; k + 1 < raw.size(); k += 2) s += QChar(u16(raw, k));
            return s;
        }
        return QString::fromLatin1(raw);
    }
    return {};
}

// The face's map from code point to glyph (its format 12 subtable, else format 4).
QHash<uint, uint> readCmap(const QByteArray &cmap)
{
    QHash<uint, uint> m;
    const int n = u16(cmap, 2);
    qsizetype f12 = -1, f4 = -1;
    for (int i = 0; i < n; ++i) {
        const int platform = u16(cmap, 4 + 8 * i), encoding = u16(cmap, 6 + 8 * i);
        const qsizetype off = u32(cmap, 8 + 8 * i);
        const int format = u16(cmap, off);
        if (format == 12 && (platform == 3 || platform == 0)) f12 = off;
        if (format == 4 && ((platform == 3 && encoding == 1) || platform == 0)) f4 = off;
    }
    if (f12 >= 0) {
        const quint32 groups = u32(cmap, f12 + 12);
        for (quint32 g = 0; g < groups; ++g) {
            const qsizetype r = f12 + 16 + 12 * qsizetype(g);
            const quint32 first = u32(cmap, r), last = u32(cmap, r + 4), glyph = u32(cmap, r + 8);
            if (last < first || last - first > 0x10FFFF) return {};
            for (quint32 c = first; c <= last; ++c) m.insert(c, glyph + (c - first));
        }
        return m;
    }
    if (f4 >= 0) {
        const int segs = u16(cmap, f4 + 6) / 2;
        const qsizetype ends = f4 + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
        for (int s = 0; s < segs; ++s) {
            const uint end = u16(cmap, ends + 2 * s), start = u16(cmap, starts + 2 * s);
            const quint16 delta = u16(cmap, deltas + 2 * s), range = u16(cmap, ranges + 2 * s);
            for (uint c = start; c <= end && c != 0xFFFF; ++c) {
                uint g = 0;
                if (range == 0) g = quint16(c + delta);
                else if (const quint16 raw = u16(cmap, ranges + 2 * s + range + 2 * (c - start)); raw) g = quint16(raw + delta);
                if (g) m.insert(c, g);
            }
        }
    }
    return m;
}

// A character map of format 12 alone (platform 3, encoding 10, and Unicode full
// repertoire), which every reader of OpenType takes.
QByteArray writeCmap(const QHash<uint, uint> &m)
{
    QList<uint> codes = m.keys();
    std::sort(codes.begin(), codes.end());
    QByteArray groups;
    quint32 count = 0;
    for (qsizetype i = 0; i < codes.size();) {
        qsizetype j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1 && m.value(codes[j + 1]) == m.value(codes[j]) + 1) ++j;
        put32(groups, codes[i]);
        put32(groups, codes[j]);
        put32(groups, m.value(codes[i]));
        ++count;
        i = j + 1;
    }
    QByteArray sub;
    put16(sub, 12);
    put16(sub, 0);
    put32(sub, quint32(16 + groups.size()));
    put32(sub, 0);
    put32(sub, count);
    sub += groups;
    QByteArray out;
    put16(out, 0);
    put16(out, 2);
    put16(out, 0); put16(out, 4); put32(out, 4 + 8 * 2);
    put16(out, 3); put16(out, 10); put32(out, 4 + 8 * 2);
    return out + sub;
}

// The name table with the family renamed: the copy never passes for the installed
// face, and the copyright and licence records stay as they were.
QByteArray renamedNames(const QByteArray &name, const QString &family, const QString &style)
{
    struct Rec { quint16 platform, encoding, language, id; QByteArray text; };
    QList<Rec> recs;
    const int count = u16(name, 2), strings = u16(name, 4);
    static const QList<int> replaced = {1, 2, 3, 4, 6, 16, 17, 18, 21, 22};
    for (int i = 0; i < count; ++i) {
        const qsizetype r = 6 + 12 * i;
        const Rec rec{u16(name, r), u16(name, r + 2), u16(name, r + 4), u16(name, r + 6),
                      name.mid(strings + u16(name, r + 10), u16(name, r + 8))};
        if (!replaced.contains(rec.id)) recs << rec;
    }
    const auto utf16 = [](const QString &s) {
        QByteArray b;
        for (QChar c : s) put16(b, c.unicode());
        return b;
    };
    const QString full = family + u' ' + style;
    QString ps = family + u'-' + style;
    ps.remove(u' ');
    const QList<QPair<int, QString>> ours = {{1, family}, {2, style}, {3, full}, {4, full}, {6, ps}};
    for (const auto &[id, text] : ours) recs << Rec{3, 1, 0x409, quint16(id), utf16(text)};
    std::sort(recs.begin(), recs.end(), [](const Rec &a, const Rec &b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
    });
    QByteArray head, text;
    put16(head, 0);
    put16(head, quint16(recs.size()));
    put16(head, quint16(6 + 12 * recs.size()));
    for (const Rec &r : recs) {
        put16(head, r.platform); put16(head, r.encoding); put16(head, r.language); put16(head, r.id);
        put16(head, quint16(r.text.size()));
        put16(head, quint16(text.size()));
        text += r.text;
    }
    return head + text;
}

quint32 checksum(const QByteArray &d)
{
    quint32 sum = 0;
    QByteArray padded = d;
    while (padded.size() % 4) padded.append('\0');
    for (qsizetype i = 0; i < padded.size(); i += 4) sum += u32(padded, i);
    return sum;
}

// A single-face OpenType file of `tables`.
QByteArray writeFont(quint32 version, QMap<QByteArray, QByteArray> tables)
{
    if (tables.contains("head")) {
        QByteArray &h = tables["head"];
        if (h.size() >= 12) h.replace(8, 4, QByteArray(4, '\0')); // checkSumAdjustment, set below
    }
    const int n = int(tables.size());
    int pow2 = 1, log2 = 0;
    while (pow2 * 2 <= n) { pow2 *= 2; ++log2; }
    QByteArray out;
    put32(out, version);
    put16(out, quint16(n));
    put16(out, quint16(pow2 * 16));
    put16(out, quint16(log2));
    put16(out, quint16(n * 16 - pow2 * 16));
    quint32 offset = quint32(12 + 16 * n);
    QByteArray body;
    qsizetype headAt = -1;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        out += it.key();
        put32(out, checksum(it.value()));
        put32(out, offset + quint32(body.size()));
        put32(out, quint32(it.value().size()));
        if (it.key() == "head") headAt = offset + body.size();
        body += it.value();
        while (body.size() % 4) body.append('\0');
    }
    out += body;
    if (headAt >= 0) {
        char b[4];
        qToBigEndian(quint32(0xB1B0AFBA - checksum(out)), b);
        out.replace(headAt + 8, 4, QByteArray(b, 4));
    }
    return out;
}

// Files that may hold the installed Noto CJK faces.
QStringList candidateFiles(const QString &stem)
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    dirs << QStringLiteral("/usr/share/fonts") << QStringLiteral("/usr/local/share/fonts");
    QStringList out;
    for (const QString &d : dirs) {
        QDirIterator it(d, {stem + QStringLiteral("*.ttc"), stem + QStringLiteral("*.otf"), stem + QStringLiteral("*.ttf")},
                        QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString f = QFileInfo(it.next()).canonicalFilePath();
            if (!out.contains(f)) out << f;
        }
    }
    return out;
}

struct Face {
    QString file;
    QByteArray data;
    Tables tables;
    quint32 version = 0;
};

// The face named `psName` ("NotoSansCJKsc-Bold") in the files of `stem`.
Face findFace(const QString &stem, const QString &psName)
{
    for (const QString &path : candidateFiles(stem)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray data = f.readAll();
        QList<quint32> dirs;
        if (data.startsWith("ttcf")) {
            const quint32 n = u32(data, 8);
            for (quint32 i = 0; i < n && i < 64; ++i) dirs << u32(data, 12 + 4 * i);
        } else {
            dirs << 0;
        }
        for (quint32 dir : dirs) {
            const Tables t = tablesAt(data, dir);
            if (!t.contains("name") || !t.contains("cmap")) continue;
            if (postScriptName(tableData(data, t.value("name"))) == psName) return Face{path, data, t, u32(data, dir)};
        }
    }
    return {};
}

struct Wanted {
    const char *stem, *psName, *family, *style;
};

// Makes (when missing or older than the installed face) and registers one copy;
// false when it cannot.
bool provide(const Wanted &w)
{
    const QString family = QString::fromLatin1(w.family), style = QString::fromLatin1(w.style);
    QString base = family + u'-' + style;
    base.remove(u' ');
    // a copy made from the installed faces, shared by every program and account of
    // this user and made again whenever it is missing or older than them
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) cache = QDir::tempPath();
    const QString dir = cache + QStringLiteral("/korvex/fonts");
    const QString target = dir + QStringLiteral("/%1-v%2.otf").arg(base).arg(CopyVersion);
    const QStringList sources = candidateFiles(QString::fromLatin1(w.stem));
    QDateTime newest;
    for (const QString &s : sources) newest = std::max(newest, QFileInfo(s).lastModified());
    const QFileInfo have(target);
    if (!have.isFile() || (newest.isValid() && have.lastModified() < newest)) {
        const Face face = findFace(QString::fromLatin1(w.stem), QString::fromLatin1(w.psName));
        if (face.data.isEmpty()) return false;
        const QHash<uint, uint> cmap = readCmap(tableData(face.data, face.tables.value("cmap")));
        if (cmap.isEmpty()) return false;
        QMap<QByteArray, QByteArray> tables;
        for (auto it = face.tables.cbegin(); it != face.tables.cend(); ++it)
            if (it.key() != "DSIG") tables.insert(it.key(), tableData(face.data, it.value()));
        tables["cmap"] = writeCmap(printableMap(cmap));
        tables["name"] = renamedNames(tables.value("name"), family, style);
        QDir().mkpath(dir);
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly)) return false;
        out.write(writeFont(face.version, tables));
        if (!out.commit()) return false;
    }
    return QFontDatabase::addApplicationFont(target) >= 0;
}

struct Families {
    QString sans, serif;
};

Families families()
{
    static QMutex lock;
    static bool done = false;
    static Families f;
    QMutexLocker locker(&lock);
    if (done) return f;
    done = true;
    static const Wanted sansFaces[] = {{"NotoSansCJK", "NotoSansCJKsc-Regular", "Korvex Print Sans SC", "Regular"},
                                       {"NotoSansCJK", "NotoSansCJKsc-Bold", "Korvex Print Sans SC", "Bold"}};
    static const Wanted serifFaces[] = {{"NotoSerifCJK", "NotoSerifCJKsc-Regular", "Korvex Print Serif SC", "Regular"},
                                        {"NotoSerifCJK", "NotoSerifCJKsc-Bold", "Korvex Print Serif SC", "Bold"}};
    // the regular face decides; a missing bold face is drawn bold from the regular one
    if (provide(sansFaces[0])) {
        f.sans = QString::fromLatin1(sansFaces[0].family);
        provide(sansFaces[1]);
    } else {
        f.sans = QStringLiteral("Noto Sans CJK SC");
    }
    if (provide(serifFaces[0])) {
        f.serif = QString::fromLatin1(serifFaces[0].family);
        provide(serifFaces[1]);
    } else {
        f.serif = QStringLiteral("Noto Serif CJK SC");
    }
    return f;
}

// The block a code point belongs to, in the order Chinese text prefers them when
// several share one glyph: ideographs, then full-width forms, then CJK punctuation,
// then everything else, radicals last.
int preference(uint c)
{
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x3FFFF)) return 0;
    if (c >= 0xFF01 && c <= 0xFFEF) return 1;
    if (c >= 0x3000 && c <= 0x303F) return 2;
    if (c >= 0x2E80 && c <= 0x2FDF) return 9;
    return 3;
}
}

QHash<uint, uint> printableMap(const QHash<uint, uint> &cmap)
{
    QHash<uint, QList<uint>> byGlyph;
    for (auto it = cmap.cbegin(); it != cmap.cend(); ++it) byGlyph[it.value()] << it.key();
    QHash<uint, uint> out = cmap;
    for (auto it = byGlyph.cbegin(); it != byGlyph.cend(); ++it) {
        if (it.value().size() < 2) continue;
        const auto best = *std::min_element(it.value().cbegin(), it.value().cend(), [](uint a, uint b) {
            return std::pair(preference(a), a) < std::pair(preference(b), b);
        });
        // the PDF writer takes the lowest code point of a glyph: whatever lies below
        // the preferred one goes
        for (uint c : it.value())
            if (c < best) out.remove(c);
    }
    return out;
}

QString sans() { return families().sans; }
QString serif() { return families().serif; }
}
