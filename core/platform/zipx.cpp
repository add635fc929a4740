#include "core/platform/zipx.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zlib.h>
#include <vector>

namespace Zipx {
namespace {
constexpr qint64 kChunk = 256 * 1024;

QString fileError(const QString &what, const QFileDevice &f) { return what + f.fileName() + QStringLiteral("（") + f.errorString() + QStringLiteral("）"); }

// Backups hold the whole account set: compressed or expanded, the owner's eyes only.
void openPrivate(QSaveFile &out)
{
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ZipxError(fileError(QStringLiteral("创建文件失败："), out));
}

void writeAll(QSaveFile &out, const char *data, qint64 n)
{
    if (out.write(data, n) != n) throw ZipxError(fileError(QStringLiteral("写入文件失败："), out));
}
}

void Compress(const QString &source, const QString &target, const Progress &progress)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) throw ZipxError(fileError(QStringLiteral("打开文件失败："), in));
    const qint64 total = in.size();
    QSaveFile out(target);
    openPrivate(out);
    const quint32 len = quint32(quint64(total) & 0xffffffffu);
    const unsigned char head[4] = {uchar(len), uchar(len >> 8), uchar(len >> 16), uchar(len >> 24)};
    writeAll(out, reinterpret_cast<const char *>(head), 4);

    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) throw ZipxError(QStringLiteral("压缩失败"));
    struct End { z_stream &z; ~End() { deflateEnd(&z); } } end{z};
    std::vector<char> inBuf(kChunk), outBuf(kChunk);
    qint64 done = 0;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 n = in.read(inBuf.data(), kChunk);
        if (n < 0) throw ZipxError(fileError(QStringLiteral("读取文件失败："), in));
        done += n;
        flush = in.atEnd() || n == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef *>(inBuf.data());
        z.avail_in = uInt(n);
        do {
            z.next_out = reinterpret_cast<Bytef *>(outBuf.data());
            z.avail_out = uInt(kChunk);
            if (deflate(&z, flush) == Z_STREAM_ERROR) throw ZipxError(QStringLiteral("压缩失败"));
            writeAll(out, outBuf.data(), kChunk - z.avail_out);
        } while (z.avail_out == 0);
        if (progress) progress(done, total);
    } while (flush != Z_FINISH);
    if (!out.commit()) throw ZipxError(fileError(QStringLiteral("写入文件失败："), out));
}

void Expand(const QString &source, const QString &target, const Progress &progress)
{
    const QString bad = QStringLiteral("备份文件已损坏或不完整，无法解压：") + source;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) throw ZipxError(fileError(QStringLiteral("打开文件失败："), in));
    const qint64 total = in.size();
    unsigned char head[4];
    if (in.read(reinterpret_cast<char *>(head), 4) != 4) throw ZipxError(bad);
    const quint32 expected = quint32(head[0]) | quint32(head[1]) << 8 | quint32(head[2]) << 16 | quint32(head[3]) << 24;

    QSaveFile out(target);
    openPrivate(out);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw ZipxError(bad);
    struct End { z_stream &z; ~End() { inflateEnd(&z); } } end{z};
    std::vector<char> inBuf(kChunk), outBuf(kChunk);
    quint64 written = 0;
    qint64 done = 4;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        const qint64 n = in.read(inBuf.data(), kChunk);
        if (n < 0) throw ZipxError(fileError(QStringLiteral("读取文件失败："), in));
        if (n == 0) throw ZipxError(bad); // the stream ends before its end mark
        done += n;
        z.next_in = reinterpret_cast<Bytef *>(inBuf.data());
        z.avail_in = uInt(n);
        do {
            z.next_out = reinterpret_cast<Bytef *>(outBuf.data());
            z.avail_out = uInt(kChunk);
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw ZipxError(bad);
            const qint64 produced = kChunk - z.avail_out;
            writeAll(out, outBuf.data(), produced);
            written += quint64(produced);
        } while (z.avail_out == 0 && rc != Z_STREAM_END);
        if (rc == Z_STREAM_END && (z.avail_in > 0 || !in.atEnd())) throw ZipxError(bad); // data after the stream
        if (progress) progress(done, total);
    }
    if (quint32(written & 0xffffffffu) != expected) throw ZipxError(bad);
    if (!out.commit()) throw ZipxError(fileError(QStringLiteral("写入文件失败："), out));
}

QString ZipxFile(const QString &fileName, const Progress &progress)
{
    const QString target = fileName + QStringLiteral(".zipx");
    try {
        Compress(fileName, target, progress);
        return target;
    } catch (const ZipxError &) {
        return fileName;
    }
}

QString UnzipxFile(const QString &fileName, const Progress &progress)
{
    QString target = fileName;
    if (target.endsWith(QLatin1String(".zipx"))) target.chop(5);
    else target += QStringLiteral(".unzipped");
    Expand(fileName, target, progress);
    return target;
}
}
