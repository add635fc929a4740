// The ".zipx" file: its header, the round trip, and files that are not whole.
#include "core/platform/zipx.h"
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
// 10 MB of text-like data with some noise, so the stream spans many buffers.
QByteArray sample(qint64 size)
{
    QByteArray data;
    data.reserve(size);
    QRandomGenerator rng(7);
    while (data.size() < size) data += "row " + QByteArray::number(rng.bounded(100000)) + ";商品;";
    data.truncate(size);
    return data;
}
}

TEST(Zipx, HeaderHoldsTheLengthAndTheFileComesBackIdentical)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("2024_3_5_9_7.Dat"));
    const QByteArray data = sample(10485760);
    write(backup, data);
    qint64 lastDone = 0;
    const QString zipx = Zipx::ZipxFile(backup, [&](qint64 done, qint64) { lastDone = done; });
    ASSERT_EQ(zipx, backup + QStringLiteral(".zipx"));
    EXPECT_EQ(lastDone, data.size());
    const QByteArray packed = readAll(zipx);
    ASSERT_GT(packed.size(), 4);
    EXPECT_EQ(packed.left(4), QByteArray::fromHex("0000a000")); // 10485760 little-endian
    EXPECT_LT(packed.size(), data.size());

    QFile::remove(backup);
    EXPECT_EQ(Zipx::UnzipxFile(zipx), backup); // x.Dat.zipx expands to x.Dat beside it
    EXPECT_TRUE(readAll(backup) == data);
}

TEST(Zipx, EmptyFileRoundTrip)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("e.Dat"));
    write(f, {});
    const QString z = Zipx::ZipxFile(f);
    EXPECT_EQ(readAll(z).left(4), QByteArray(4, '\0'));
    QFile::remove(f);
    EXPECT_EQ(Zipx::UnzipxFile(z), f);
    EXPECT_TRUE(QFile::exists(f));
    EXPECT_TRUE(readAll(f).isEmpty());
}

TEST(Zipx, DamagedFilesAreRefusedAndLeaveNothingBehind)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("a.Dat"));
    write(src, sample(300000));
    const QByteArray good = readAll(Zipx::ZipxFile(src));
    QByteArray wrongLength = good;
    wrongLength[0] = char(wrongLength[0] ^ 1);
    QByteArray flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x55);
    struct Case { const char *what; QByteArray bytes; };
    const Case cases[] = {
        {"truncated", good.left(good.size() / 2)},
        {"header only", good.left(4)},
        {"shorter than a header", good.left(2)},
        {"header disagrees with contents", wrongLength},
        {"corrupt stream", flipped},
        {"data after the stream", good + "tail"},
        {"not compressed at all", QByteArray("PGDMP plain backup bytes that are no zlib stream")},
    };
    for (const Case &c : cases) {
        const QString z = dir.filePath(QStringLiteral("b.Dat.zipx"));
        const QString out = dir.filePath(QStringLiteral("b.Dat"));
        QFile::remove(out);
        write(z, c.bytes);
        EXPECT_THROW(Zipx::UnzipxFile(z), ZipxError) << c.what;
        EXPECT_FALSE(QFile::exists(out)) << c.what;
    }
}

TEST(Zipx, CompressingAMissingFileGivesTheNameBack)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.Dat"));
    EXPECT_EQ(Zipx::ZipxFile(missing), missing);
    EXPECT_FALSE(QFile::exists(missing + QStringLiteral(".zipx")));
}
