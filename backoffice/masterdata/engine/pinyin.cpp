#include "backoffice/masterdata/engine/pinyin.h"

#include "backoffice/masterdata/engine/gbk.h"
#include "backoffice/masterdata/engine/pinyintable.h"

namespace Pinyin {
namespace {
constexpr quint8 NumberFormsRow = 0xA2;
constexpr quint8 FullWidthRow = 0xA3;
constexpr quint8 GreekRow = 0xA6;

bool isAsciiLetterOrDigit(quint8 c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(quint8 c)
{
    return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Number forms of GBK row 0xA2: runs of consecutive codes counting from 1.
struct NumberRun {
    quint8 first, last;
};
constexpr NumberRun NumberRuns[] = {
    {0xA1, 0xAA}, // small roman numerals 1-10
    {0xB1, 0xC4}, // digits with a full stop 1-20
    {0xC5, 0xD8}, // parenthesised digits 1-20
    {0xD9, 0xE2}, // circled digits 1-10
    {0xE5, 0xEE}, // parenthesised ideographs one to ten
    {0xF1, 0xFC}, // roman numerals 1-12
};

// Latin letters of the Greek letters (GBK row 0xA6, capitals from 0xA1, small from 0xC1).
constexpr const char *Greek[24] = {"A", "B", "G", "D", "E", "Z", "E", "TH", "I", "K", "L", "M",
                                   "N", "X", "O", "P", "R", "S", "T", "U", "PH", "KH", "PS", "O"};

void appendNoReading(int options, QByteArray &out)
{
    if (options & MarkUnknown)
        out.append('?');
}

void appendNumberForm(quint8 trail, int options, QByteArray &out)
{
    if (trail < 0xA1) {
        appendNoReading(options, out);
        return;
    }
    for (const NumberRun &run : NumberRuns) {
        if (trail >= run.first && trail <= run.last) {
            out.append(QByteArray::number(trail - run.first + 1));
            return;
        }
    }
}

void appendGreek(quint8 trail, int options, QByteArray &out)
{
    if (trail >= 0xA1 && trail <= 0xB8)
        out.append(Greek[trail - 0xA1]);
    else if (trail >= 0xC1 && trail <= 0xD8)
        out.append(Greek[trail - 0xC1]);
    else
        appendNoReading(options, out);
}

void appendHanzi(quint8 lead, quint8 trail, int options, QByteArray &out)
{
    using namespace PinyinTable;
    // Lead 0xFF and trail 0xFF lie outside the table.
    if (lead > LeadLast || trail > TrailLast) {
        appendNoReading(options, out);
        return;
    }
    const int number = CharTable[(lead - LeadFirst) * TrailsPerLead + (trail - TrailFirst)];
    const char *syllable = number > 0 && number <= SyllableCount ? Syllables[number] : "";
    if (!*syllable) {
        appendNoReading(options, out);
        return;
    }
    if (!(options & WholeSyllables)) {
        out.append(upper(quint8(*syllable)));
        return;
    }
    for (const char *p = syllable; *p; ++p)
        out.append(upper(quint8(*p)));
}
}

void PinyinCodeStr(QByteArrayView gbk, int options, int maxLength, QByteArray &result)
{
    result.clear();
    if (options < 0 || maxLength <= 0)
        return;
    result.reserve(qMin<qsizetype>(maxLength, gbk.size() * 2) + 8);
    const auto *s = reinterpret_cast<const quint8 *>(gbk.data());
    const qsizetype n = gbk.size();
    qsizetype i = 0;
    // Once the result is at its maximum, the rest of the text would only be cut off.
    while (i < n && s[i] != 0 && result.size() < maxLength) {
        const quint8 c = s[i];
        const quint8 next = i + 1 < n ? s[i + 1] : 0;
        if (c < 0x81 || next < 0x40) {
            if (isAsciiLetterOrDigit(c) || (options & KeepAll))
                result.append(upper(c));
            ++i;
            continue;
        }
        i += 2;
        switch (c) {
        case NumberFormsRow:
            appendNumberForm(next, options, result);
            break;
        case FullWidthRow: {
            const quint8 ascii = quint8(next - 0x80);
            if (isAsciiLetterOrDigit(ascii) || (options & KeepAll))
                result.append(char(ascii));
            break;
        }
        case GreekRow:
            appendGreek(next, options, result);
            break;
        default:
            appendHanzi(c, next, options, result);
        }
    }
    if (result.size() > maxLength)
        result.truncate(maxLength);
}

QString PinyinCode(const QString &text, int options, int maxLength)
{
    QByteArray code;
    PinyinCodeStr(Gbk::fromUnicode(text), options, maxLength, code);
    return Gbk::toUnicode(code);
}
}
