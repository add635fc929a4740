#pragma once
// GBK, the 8-bit encoding of Simplified Chinese text that the pinyin tables are keyed
// by. Qt 6 has no GBK codec of its own, so this goes through glibc's iconv.
#include <QByteArray>
#include <QString>

namespace Gbk {
// Text to GBK bytes. A character that GBK cannot hold becomes "?", as the Windows
// conversion of the same text did.
QByteArray fromUnicode(const QString &text);
// GBK bytes to text. A byte that starts no valid GBK character becomes U+FFFD.
QString toUnicode(const QByteArray &gbk);
}
