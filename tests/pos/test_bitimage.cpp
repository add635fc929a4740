// Pictures as receipt-printer bit images: the exact bytes, the grey threshold, the
// kind of file by its extension, and the bands read back into the picture they print
// (a QR code among them, which must still scan as its text).
#include "pos/engine/posprintbmp.h"
#include "tests/core/report/barcodescan.h"
#include "tests/support/testsupport.h"
#include <QImage>
#include <QTemporaryDir>
#include <stdexcept>
#include <zint.h>

using Pos::TPosPrintBmp;

namespace {
class BitImage : public TestSupport::HomeTest {
protected:
    QString save(const QImage &image, const QString &name, const char *format = "BMP")
    {
        const QString path = home->filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    static QImage filled(int w, int h, QRgb colour)
    {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(colour);
        return i;
    }
};

// The bands of a sequence (as GetBuffer makes it) turned back into a picture.
QImage bandsToImage(const QByteArray &seq)
{
    const QByteArray head("\x1B\x40\x0A\x1B\x33\x18", 6);
    if (!seq.startsWith(head) || !seq.endsWith(QByteArray("\x1B\x33\x1E\x0A", 4))) return {};
    QList<QList<bool>> columns; // per band: 24 rows × width, column-major
    int width = -1, bands = 0, pos = 6;
    QImage out;
    QList<QByteArray> data;
    while (pos + 5 <= seq.size() && seq.mid(pos, 3) == QByteArray("\x1B\x2A\x21", 3)) {
        const int w = uchar(seq[pos + 3]) + 256 * uchar(seq[pos + 4]);
        if (width >= 0 && w != width) return {};
        width = w;
        data << seq.mid(pos + 5, 3 * w);
        pos += 5 + 3 * w;
        ++bands;
        if (pos < seq.size() && seq[pos] == '\x0A') ++pos;
    }
    if (pos != seq.size() - 4 || width < 0) return {};
    out = QImage(width, 24 * bands, QImage::Format_RGB32);
    out.fill(Qt::white);
    for (int b = 0; b < bands; ++b)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 8; ++i)
                    if (uchar(data[b][3 * x + k]) & (0x80 >> i)) out.setPixel(x, 24 * b + 8 * k + i, qRgb(0, 0, 0));
    return out;
}

// The thresholded source as a black and white picture padded to whole bands.
QImage thresholded(const TPosPrintBmp::Bits &bits)
{
    QImage out(bits.width, (bits.height + 23) / 24 * 24, QImage::Format_RGB32);
    out.fill(Qt::white);
    for (int y = 0; y < bits.height; ++y)
        for (int x = 0; x < bits.width; ++x)
            if (bits.at(x, y)) out.setPixel(x, y, qRgb(0, 0, 0));
    return out;
}

QImage qrCode(const QByteArray &text)
{
    zint_symbol *s = ZBarcode_Create();
    s->symbology = BARCODE_QRCODE;
    s->scale = 2;
    s->whitespace_width = 4;
    s->whitespace_height = 4;
    EXPECT_LT(ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char *>(text.constData()), int(text.size()), 0),
              ZINT_ERROR);
    QImage image(s->bitmap_width, s->bitmap_height, QImage::Format_RGB32);
    for (int y = 0; y < s->bitmap_height; ++y)
        for (int x = 0; x < s->bitmap_width; ++x) {
            const unsigned char *p = s->bitmap + 3 * (y * s->bitmap_width + x);
            image.setPixel(x, y, qRgb(p[0], p[1], p[2]));
        }
    ZBarcode_Delete(s);
    return image;
}
}

TEST_F(BitImage, ExactBytes)
{
    TPosPrintBmp black(save(filled(1, 1, qRgb(0, 0, 0)), QStringLiteral("black.bmp")));
    const QByteArray expected("\x1B\x40\x0A\x1B\x33\x18\x1B\x2A\x21\x01\x00\x80\x00\x00\x1B\x33\x1E\x0A", 18);
    EXPECT_EQ(black.GetBuffer().toHex(' '), expected.toHex(' '));
    EXPECT_EQ(black.length(), 18);

    // white: one band of zero bytes only
    const QByteArray white = TPosPrintBmp(save(filled(3, 5, qRgb(255, 255, 255)), QStringLiteral("white.bmp"))).GetBuffer();
    EXPECT_EQ(white.mid(6, 5).toHex(' '), QByteArray("1b 2a 21 03 00"));
    EXPECT_EQ(white.mid(11, 9), QByteArray(9, '\0'));
    EXPECT_EQ(white.size(), 2 + 4 + (5 + 9) + 3 + 1);

    // 25 rows: two bands, a line feed between; the second has only its top bit row
    QImage tall = filled(2, 25, qRgb(0, 0, 0));
    const QByteArray two = TPosPrintBmp(save(tall, QStringLiteral("tall.bmp"))).GetBuffer();
    ASSERT_EQ(two.size(), 2 + 4 + 2 * (5 + 6) + 1 + 3 + 1);
    EXPECT_EQ(two.mid(11, 6), QByteArray(6, '\xFF'));
    EXPECT_EQ(two.at(17), '\x0A');
    EXPECT_EQ(two.mid(18, 5).toHex(' '), QByteArray("1b 2a 21 02 00"));
    EXPECT_EQ(two.mid(23, 6).toHex(' '), QByteArray("80 00 00 80 00 00"));

    // a width above 255 is written low byte first
    const QByteArray wide = TPosPrintBmp(save(filled(300, 1, qRgb(255, 255, 255)), QStringLiteral("wide.bmp"))).GetBuffer();
    EXPECT_EQ(wide.mid(9, 2).toHex(' '), QByteArray("2c 01"));
}

TEST_F(BitImage, GreyThresholdAndFileKinds)
{
    struct Case { int r, g, b; bool printed; };
    const Case cases[] = {
        {127, 127, 127, false}, {126, 126, 126, true}, {0, 0, 0, true}, {255, 255, 255, false},
        {255, 0, 0, true},      // 76.5 -> 76
        {0, 0, 255, true},      // 28.05 -> 28
        {0, 215, 0, false},     // 126.85 -> 127
        {0, 214, 2, true},      // 126.48 -> 126
        {5, 210, 0, true},      // 1.5 + 123.9 = 125.4 -> 125
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        EXPECT_EQ(TPosPrintBmp::printed(c.r, c.g, c.b), c.printed);
    }
    // a grey of exactly 126.5 goes to the even 126 and prints; 127.5 goes to 128
    EXPECT_TRUE(TPosPrintBmp::printed(123, 150, 10));  // 3690 + 8850 + 110 = 12650
    EXPECT_FALSE(TPosPrintBmp::printed(130, 150, 0));  // 12750

    const QImage dot = filled(1, 1, qRgb(0, 0, 0));
    // JPEG by its extension (any case); ".jpeg" is read as a bitmap and fails
    save(dot, QStringLiteral("logo.JPG"), "JPG");
    EXPECT_TRUE(TPosPrintBmp::LoadBits(home->filePath(QStringLiteral("logo.JPG"))).dots.value(0));
    save(dot, QStringLiteral("logo.jpeg"), "JPG");
    EXPECT_THROW(TPosPrintBmp::LoadBits(home->filePath(QStringLiteral("logo.jpeg"))), std::runtime_error);
    EXPECT_THROW(TPosPrintBmp(home->filePath(QStringLiteral("missing.bmp"))).GetBuffer(), std::runtime_error);
}

TEST_F(BitImage, BandsPrintTheThresholdedPicture)
{
    // a picture with a grey ramp and odd size, and a QR code
    QImage ramp(37, 53, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    const QString text = QStringLiteral("https://example.com/shop?id=42&n=KORVEX");
    const QImage qr = qrCode(text.toUtf8());
    for (const auto &[name, image] : {std::pair{QStringLiteral("ramp.bmp"), ramp}, std::pair{QStringLiteral("qr.bmp"), qr}}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = save(image, name);
        const TPosPrintBmp::Bits bits = TPosPrintBmp::LoadBits(path);
        TPosPrintBmp bmp(path);
        const QByteArray seq = bmp.GetBuffer();
        const int bands = (bits.height + 23) / 24;
        EXPECT_EQ(seq.size(), 2 + 4 + bands * (5 + 3 * bits.width) + (bands - 1) + 3 + 1);
        const QImage printed = bandsToImage(seq);
        ASSERT_FALSE(printed.isNull());
        EXPECT_EQ(printed, thresholded(bits));
    }
    const QImage printedQr = bandsToImage(TPosPrintBmp(home->filePath(QStringLiteral("qr.bmp"))).GetBuffer());
    EXPECT_EQ(BarcodeScan::texts(printedQr), QStringList{text});
}
