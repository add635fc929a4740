#pragma once
// A picture (BMP, or JPEG by the extension ".JPG") turned into the ESC/POS bytes that
// print it on a receipt printer as 24-dot bit-image bands: the logo at the top and the
// QR code at the end of a raw receipt.
#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QList>
#include <QString>

namespace Pos {

class TPosPrintBmp {
public:
    // The picture as printed: one flag per pixel, row after row (y * width + x),
    // true for a printed (dark) pixel.
    struct Bits {
        int width = 0, height = 0;
        QList<bool> dots;
        bool at(int x, int y) const { return x < width && y < height && dots[y * width + x]; }
    };

    explicit TPosPrintBmp(const QString &fileName) : m_fileName(fileName) {}

    // The whole sequence: initialise, the bands, a line feed; exactly its bytes.
    // Throws std::runtime_error when the picture cannot be loaded.
    QByteArray GetBuffer();
    // Length of the last sequence GetBuffer made.
    int length() const { return m_length; }

    // Loads the picture and marks every pixel whose grey (0.3 R + 0.59 G + 0.11 B,
    // rounded half to even) is below 127. Throws std::runtime_error when the file
    // cannot be loaded as the kind its extension names.
    static Bits LoadBits(const QString &fileName);
    // Loads the picture only (the same rule for its kind); a null image on failure.
    static QImage LoadImage(const QString &fileName);
    // The bands of `bits`: a line feed, line spacing 24, one ESC * 33 band per 24 rows
    // (line feeds between them), line spacing 30.
    static void BuildBitImage(const Bits &bits, QIODevice &out);
    static QByteArray BuildBitImage(const Bits &bits);

    // Whether grey (r, g, b) prints.
    static bool printed(int r, int g, int b);

private:
    QString m_fileName;
    int m_length = 0;
};
}
