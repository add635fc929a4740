#include "pos/engine/posprintbmp.h"
#include <QBuffer>
#include <QFileInfo>
#include <stdexcept>

namespace Pos {

bool TPosPrintBmp::printed(int r, int g, int b)
{
    // grey in hundredths, rounded to a whole value with halves to the even neighbour
    const int h = 30 * r + 59 * g + 11 * b;
    int grey = h / 100;
    const int rest = h % 100;
    if (rest > 50 || (rest == 50 && grey % 2 == 1)) ++grey;
    return grey < 127;
}

QImage TPosPrintBmp::LoadImage(const QString &fileName)
{
    const bool jpeg = QFileInfo(fileName).suffix().toUpper() == QLatin1String("JPG");
    QImage image;
    image.load(fileName, jpeg ? "JPG" : "BMP");
    return image;
}

TPosPrintBmp::Bits TPosPrintBmp::LoadBits(const QString &fileName)
{
    const QImage image = LoadImage(fileName);
    if (image.isNull())
        throw std::runtime_error(QStringLiteral("无法读取图片：%1").arg(fileName).toStdString());
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bits bits;
    bits.width = rgb.width();
    bits.height = rgb.height();
    bits.dots.resize(qsizetype(bits.width) * bits.height);
    for (int y = 0; y < bits.height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < bits.width; ++x)
            bits.dots[qsizetype(y) * bits.width + x] = printed(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
    }
    return bits;
}

void TPosPrintBmp::BuildBitImage(const Bits &bits, QIODevice &out)
{
    out.write("\x0A\x1B\x33\x18", 4);
    const int w = bits.width;
    QByteArray band;
    for (int top = 0; top < bits.height; top += 24) {
        band.resize(5 + 3 * qsizetype(w));
        band[0] = '\x1B';
        band[1] = '\x2A';
        band[2] = '\x21';
        band[3] = char(w % 256);
        band[4] = char((w / 256) % 256);
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                unsigned char byte = 0;
                for (int i = 0; i < 8; ++i)
                    if (bits.at(x, top + 8 * k + i)) byte |= 0x80 >> i;
                band[5 + 3 * x + k] = char(byte);
            }
        out.write(band);
        if (top + 24 < bits.height) out.write("\x0A", 1);
    }
    out.write("\x1B\x33\x1E", 3);
}

QByteArray TPosPrintBmp::BuildBitImage(const Bits &bits)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BuildBitImage(bits, buffer);
    return bytes;
}

QByteArray TPosPrintBmp::GetBuffer()
{
    const Bits bits = LoadBits(m_fileName);
    QByteArray bytes("\x1B\x40", 2);
    bytes += BuildBitImage(bits);
    bytes += '\x0A';
    m_length = int(bytes.size());
    return bytes;
}
}
