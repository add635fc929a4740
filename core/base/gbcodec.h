#pragma once
// The 8-bit encodings of Simplified Chinese text: GBK (SMS gateways, the pinyin
// tables) and GB18030 (receipt printers; the same bytes as GBK for every character
// GBK holds, four bytes for the rest). Qt 6 has no codec for them, so this goes
// through glibc's iconv.
#include <QByteArray>
#include <QString>

namespace GbCodec {
// Text to GBK bytes. A character that GBK cannot hold becomes "?", as the Windows
// conversion of the same text did.
QByteArray toGbk(const QString &text);
// GBK bytes to text. A byte that starts no valid GBK character becomes U+FFFD.
QString fromGbk(const QByteArray &gbk);
// Text to GB18030 bytes (every character has a form).
QByteArray toGb18030(const QString &text);
// The width of a text on a fixed-pitch printer: one column per ASCII character, two
// per other character (a Chinese character is two bytes in GBK, two columns wide).
int columns(const QString &text);
}
