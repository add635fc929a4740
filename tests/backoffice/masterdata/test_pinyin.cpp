#include "backoffice/masterdata/engine/gbk.h"
#include "backoffice/masterdata/engine/pinyin.h"
#include "backoffice/masterdata/engine/pinyintable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using namespace Pinyin;

namespace {
QByteArray codeOfBytes(const QByteArray &gbk, int options = 0, int maxLength = 50)
{
    QByteArray out("leftover");
    PinyinCodeStr(gbk, options, maxLength, out);
    return out;
}

int syllableOf(quint8 lead, quint8 trail)
{
    return PinyinTable::CharTable[(lead - 0x81) * 191 + (trail - 0x40)];
}
}

TEST(Pinyin, NamesToShortCodes)
{
    struct Case { const char *text; int options; const char *code; };
    const Case cases[] = {
        {"中国商品", 0, "ZGSP"},
        {"中国商品", WholeSyllables, "ZHONGGUOSHANGPIN"},
        {"长城A4纸", 0, "ZCA4Z"},
        {"三星 Galaxy-S8", 0, "SXGALAXYS8"},           // blank and hyphen dropped
        {"维生素Ｃ（ａ）", 0, "WSSCa"},                 // full-width letters kept as they are
        {"①号", 0, "1H"},
        {"⑿", 0, "12"},
        {"β-胡萝卜素", 0, "BHLBS"},
        {"θ", 0, "TH"},
        {"Θ", WholeSyllables, "TH"},
        {"ΩωΨχφ", 0, "OOPSKHPH"},
        {"", 0, ""},
        {"abc xyz 09", 0, "ABCXYZ09"},
        {"a-b (c)", KeepAll, "A-B (C)"},
        {"（ａ）Ｂ＿", KeepAll, "(a)B_"},
        {"０１９", 0, "019"},
        {"重庆", 0, "ZQ"},
        {"银行", WholeSyllables, "YINHANG"},
        {"居民", WholeSyllables, "JVMIN"},
        {"绿", WholeSyllables, "LV"},
        {"、商", 0, "S"},                               // symbol row: no reading
        {"、商", MarkUnknown, "?S"},
        {"α、", MarkUnknown, "A?"},
        {"😀商", 0, "S"},                               // not in GBK
        {"😀商", KeepAll, "?S"},
        {"€", KeepAll, "€"},
        {"中国", -1, ""},
        // characters with several readings take the one goods names use
        {"茄子", 0, "QZ"},
        {"苏泊尔", 0, "SBE"},
        {"豆豉", 0, "DC"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(PinyinCode(text, c.options), QString::fromUtf8(c.code)) << c.text << " options " << c.options;
    }
    EXPECT_EQ(PinyinCode(QStringLiteral("中国商品")), QStringLiteral("ZGSP")); // default options and length
}

TEST(Pinyin, ReadingsFixedForCharactersWithSeveralReadings)
{
    struct Case { const char *ch; const char *syllable; };
    const Case cases[] = {
        {"长", "ZHANG"}, {"行", "HANG"}, {"都", "DOU"}, {"率", "LV"}, {"重", "ZHONG"}, {"乐", "LE"},
        {"调", "TIAO"}, {"藏", "CANG"}, {"厦", "SHA"}, {"会", "HUI"}, {"啊", "A"}, {"埃", "AI"},
        {"芭", "BA"}, {"中", "ZHONG"}, {"国", "GUO"}, {"商", "SHANG"}, {"品", "PIN"}, {"丂", "YU"},
    };
    for (const Case &c : cases) {
        const QString ch = QString::fromUtf8(c.ch);
        EXPECT_EQ(PinyinCode(ch, WholeSyllables), QString::fromLatin1(c.syllable)) << c.ch;
        EXPECT_EQ(PinyinCode(ch), QString(QLatin1Char(c.syllable[0]))) << c.ch;
    }
}

TEST(Pinyin, NumberFormsFollowTheirGbkPositions)
{
    // Each run of number forms in Unicode, its length, and the number of its first member.
    struct Run { char32_t first; int count; };
    const Run runs[] = {
        {0x2170, 10}, // small roman numerals
        {0x2488, 20}, // digits with a full stop
        {0x2474, 20}, // parenthesised digits
        {0x2460, 10}, // circled digits
        {0x3220, 10}, // parenthesised ideographs
        {0x2160, 12}, // roman numerals
    };
    for (const Run &r : runs) {
        for (int k = 0; k < r.count; ++k) {
            const QString ch = QString::fromUcs4(std::u32string(1, r.first + char32_t(k)).data(), 1);
            ASSERT_EQ(Gbk::fromUnicode(ch).at(0), '\xA2') << int(r.first + k);
            EXPECT_EQ(PinyinCode(ch, MarkUnknown), QString::number(k + 1)) << int(r.first + k);
        }
    }
    // Unused positions of the row give nothing, even when unknown characters are marked;
    // a trail byte below 0xA1 counts as a character without a reading.
    EXPECT_EQ(codeOfBytes("\xA2\xAB", MarkUnknown), QByteArray());
    EXPECT_EQ(codeOfBytes("\xA2\xFE", MarkUnknown), QByteArray());
    EXPECT_EQ(codeOfBytes("\xA2\x50", MarkUnknown), QByteArray("?"));
    EXPECT_EQ(codeOfBytes("\xA2\x50", 0), QByteArray());
}

TEST(Pinyin, GreekRowCapitalsAndSmallLetters)
{
    const char *latin[24] = {"A", "B", "G", "D", "E", "Z", "E", "TH", "I", "K", "L", "M",
                             "N", "X", "O", "P", "R", "S", "T", "U", "PH", "KH", "PS", "O"};
    for (int i = 0; i < 24; ++i) {
        for (char base : {'\xA1', '\xC1'}) {
            QByteArray bytes("\xA6");
            bytes.append(char(base + i));
            EXPECT_EQ(codeOfBytes(bytes), QByteArray(latin[i])) << i;
        }
    }
    // The bytes are the Greek letters in GBK.
    EXPECT_EQ(Gbk::toUnicode("\xA6\xA8"), QStringLiteral("Θ"));
    EXPECT_EQ(Gbk::toUnicode("\xA6\xD8"), QStringLiteral("ω"));
    EXPECT_EQ(codeOfBytes("\xA6\xB9", MarkUnknown), QByteArray("?"));
    EXPECT_EQ(codeOfBytes("\xA6\xB9", 0), QByteArray());
}

TEST(Pinyin, LengthAndByteEdges)
{
    QString longName;
    QString expected;
    for (int i = 0; i < 30; ++i) {
        longName += QStringLiteral("中国");
        expected += QStringLiteral("ZG");
    }
    EXPECT_EQ(PinyinCode(longName).size(), 50);
    EXPECT_EQ(PinyinCode(longName), expected.left(50));
    EXPECT_EQ(PinyinCode(longName, WholeSyllables, 7), QStringLiteral("ZHONGGU"));
    EXPECT_EQ(PinyinCode(QStringLiteral("中国"), 0, 0), QString());
    EXPECT_EQ(PinyinCode(QStringLiteral("中国"), 0, -5), QString());

    EXPECT_EQ(codeOfBytes(QByteArray()), QByteArray());
    // A lone lead byte at the end is a single byte: dropped, or kept under KeepAll.
    EXPECT_EQ(codeOfBytes("AB\xD6"), QByteArray("AB"));
    EXPECT_EQ(codeOfBytes("AB\xD6", KeepAll), QByteArray("AB\xD6"));
    // A lead byte followed by a byte below 0x40 is a single byte too.
    EXPECT_EQ(codeOfBytes("\xD6" "1\xD6\xD0"), QByteArray("1Z"));
    // The text ends at a zero byte.
    EXPECT_EQ(codeOfBytes(QByteArray("A\0B", 3)), QByteArray("A"));
    // User-defined area and codes beyond the table: no reading, and no read past the table.
    EXPECT_EQ(codeOfBytes("\xAA\xA1"), QByteArray());
    EXPECT_EQ(codeOfBytes("\xAA\xA1", MarkUnknown), QByteArray("?"));
    EXPECT_EQ(codeOfBytes("\xFE\xFF\xFF\xFF\xFF\x41", MarkUnknown), QByteArray("???"));
    EXPECT_EQ(codeOfBytes("\xD6\xFF", 0), QByteArray());
    // Full-width row: the character trail - 0x80, unchanged.
    EXPECT_EQ(codeOfBytes("\xA3\xC1\xA3\xE1\xA3\xB0"), QByteArray("Aa0"));
    EXPECT_EQ(codeOfBytes("\xA3\xA8", 0), QByteArray());
    EXPECT_EQ(codeOfBytes("\xA3\xA8", KeepAll), QByteArray("("));
}

TEST(Pinyin, TablesAreWhole)
{
    using namespace PinyinTable;
    static_assert(CharCount == 24066);
    std::set<std::string> seen;
    for (int i = 1; i <= SyllableCount; ++i) {
        const char *s = Syllables[i];
        if (i == 394) {
            EXPECT_STREQ(s, "");
            continue;
        }
        const size_t len = std::strlen(s);
        EXPECT_TRUE(len >= 1 && len <= 6) << i;
        for (size_t k = 0; k < len; ++k)
            EXPECT_TRUE(s[k] >= 'a' && s[k] <= 'z') << i;
        EXPECT_TRUE(seen.insert(s).second) << "twice: " << s;
    }
    for (const char *must : {"m", "n", "ei", "dia", "cen", "nou", "lv", "nv", "jv", "qv", "xv", "lue", "nue"})
        EXPECT_EQ(seen.count(must), 1u) << must;
    for (const char *never : {"lve", "nve", "ju", "qu", "xu"})
        EXPECT_EQ(seen.count(never), 0u) << never;

    int gb2312 = 0, gbk3 = 0, gbk4 = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const int s = syllableOf(quint8(lead), quint8(trail));
            ASSERT_LE(s, SyllableCount);
            ASSERT_NE(s, 394);
            if (!s)
                continue;
            ASSERT_NE(trail, 0x7F);
            if (lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1)
                ++gb2312;
            else if (lead <= 0xA0)
                ++gbk3;
            else if (lead >= 0xAA && trail <= 0xA0)
                ++gbk4;
            else
                ADD_FAILURE() << "reading outside the hanzi areas at " << std::hex << lead << trail;
        }
    }
    // Every hanzi of GB2312 (all positions but the five empty ones at the end of row 0xD7).
    EXPECT_EQ(gb2312, 6763);
    EXPECT_GT(gbk3, 5900);
    EXPECT_GT(gbk4, 7900);
}

TEST(Pinyin, GbkConversion)
{
    EXPECT_EQ(Gbk::fromUnicode(QStringLiteral("中国A")), QByteArray("\xD6\xD0\xB9\xFA" "A"));
    EXPECT_EQ(Gbk::toUnicode("\xD6\xD0\xB9\xFA" "A"), QStringLiteral("中国A"));
    EXPECT_EQ(Gbk::fromUnicode(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(Gbk::toUnicode("a\xAA\xA1" "b"), QStringLiteral("a\uFFFD\uFFFDb"));
    EXPECT_EQ(Gbk::toUnicode("a\xD6"), QStringLiteral("a\uFFFD"));
    QString big;
    for (int i = 0; i < 5000; ++i)
        big += QStringLiteral("商品");
    EXPECT_EQ(Gbk::toUnicode(Gbk::fromUnicode(big)), big);
}
