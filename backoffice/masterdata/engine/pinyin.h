#pragma once
// Pinyin short codes of names (goods, customers, suppliers, staff, members, repair
// items): the pinyin initials of the Chinese characters, with letters and digits kept,
// so that 中国商品 is found by typing ZGSP. Works on the GBK bytes of the text over
// constant tables; no state, no database.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Pinyin {
// Option bits.
enum Option {
    WholeSyllables = 1, // whole syllables in capitals instead of initials
    MarkUnknown = 2,    // a two-byte character without a reading gives "?"
    KeepAll = 4,        // keep every single-byte and full-width character, not only letters and digits
};
// The length every editor and import passes.
inline constexpr int ShortCodeLength = 50;

// Converts GBK text (read up to its end or a zero byte) into `result`, cut to
// maxLength bytes. A negative options value gives an empty result.
void PinyinCodeStr(QByteArrayView gbk, int options, int maxLength, QByteArray &result);

// The short code of a text: converts it to GBK and runs PinyinCodeStr.
QString PinyinCode(const QString &text, int options = 0, int maxLength = ShortCodeLength);
}
