// The keyed text scrambler and member-card reading over the simulated reader.
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/base/textscramble.h"
#include "core/platform/cardreader.h"
#include "core/platform/cardreading.h"
#include "tests/support/testsupport.h"

namespace {
// Scrambling with a fixed start byte, as the algorithm defines it, to check the
// program's output pair by pair.
QString scrambleFrom(int s, const QByteArray &text, const QByteArray &key)
{
    QString out = QStringLiteral("%1").arg(s, 2, 16, QChar(u'0')).toUpper();
    for (qsizetype i = 0; i < text.size(); ++i) {
        s = ((s + quint8(text.at(i))) % 255) ^ quint8(key.at(i % key.size()));
        out += QStringLiteral("%1").arg(s, 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}
}

using Scrambler = TestSupport::HomeTest;
TEST_F(Scrambler, RoundTripsWithItsKeyOnly)
{
    EXPECT_EQ(ScrambleKeys::cardKey(), QStringLiteral("qendur"));
    EXPECT_EQ(ScrambleKeys::defaultKey(), QStringLiteral("fenrow"));
    const QString abc = ScrambleText(QStringLiteral("abc"), QStringLiteral("qendur"));
    ASSERT_EQ(abc.size(), 8);
    EXPECT_EQ(abc, abc.toUpper());
    // Every pair after the random first one follows from it.
    EXPECT_EQ(abc, scrambleFrom(abc.left(2).toInt(nullptr, 16), "abc", "qendur"));
    EXPECT_EQ(UnscrambleText(abc, QStringLiteral("qendur")), QStringLiteral("abc"));
    EXPECT_NE(UnscrambleText(abc, QStringLiteral("fenrow")), QStringLiteral("abc"));
    // Fixed vectors: what an existing installation wrote reads back.
    const struct { const char *scrambled, *key, *plain; } fixed[] = {
        {"00", "qendur", ""}, {"", "qendur", ""},
        {"00101714", "qendur", "abc"},           // s = 0: 97^113 = 16, (16+98)^101 = 23, (23+99)^110 = 20
        {"FF1017", "qendur", "ab"},              // a start byte of 255 counts as 0 (mod 255)
        {"ab63ac7d87988c", "qendur", "ffffff"},  // lower-case digits
        {"3CC44EDA33F62A", "fenrow", "ffffff"},
        {"3CC44EDA33F62A", "", "ffffff"},        // no key: the default key
    };
    for (const auto &f : fixed)
        EXPECT_EQ(UnscrambleText(QString::fromLatin1(f.scrambled), QString::fromLatin1(f.key)), QString::fromUtf8(f.plain))
            << f.scrambled;
    // An empty key is the default key; a printable password of every length
    // round-trips, also longer than the key.
    for (const char *pwd : {"ffffff", "ffffffffffff", "A1b2C3d4E5f6g7", "~!@#$%^&*()_+"}) {
        const QString p = QString::fromLatin1(pwd);
        EXPECT_EQ(UnscrambleText(ScrambleText(p, {}), QStringLiteral("fenrow")), p);
        EXPECT_EQ(UnscrambleText(ScrambleText(p, QStringLiteral("qendur")), QStringLiteral("qendur")), p);
    }
    // Digits that are not hexadecimal, or an odd count, are an error for the caller.
    for (const char *bad : {"0G10", "001", "zz"})
        EXPECT_THROW(UnscrambleText(QString::fromLatin1(bad), QStringLiteral("qendur")), std::invalid_argument) << bad;
    // The keys are settings: another key makes the old texts unreadable.
    SettingsFiles::sys_Setup().WriteString(QStringLiteral("Scramble"), QStringLiteral("CardKey"), QStringLiteral("zzzzzz"));
    EXPECT_EQ(ScrambleKeys::cardKey(), QStringLiteral("zzzzzz"));
}

namespace {
class CardReading_ : public TestSupport::HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        image = home->path() + QStringLiteral("/card.img");
        reader = std::make_shared<CardReader::SimulatedReader>(image);
        CardReader::install(reader, reader);
    }
    void TearDown() override
    {
        CardReader::install(nullptr, nullptr);
        HomeTest::TearDown();
    }
    void settings(bool on, int kind, const QString &password)
    {
        IniFile ini = SettingsFiles::sys_Setup();
        ini.WriteBool(QStringLiteral("IC"), QStringLiteral("ICzt"), on);
        ini.WriteInteger(QStringLiteral("IC"), QStringLiteral("IClx"), kind);
        ini.WriteString(QStringLiteral("IC"), QStringLiteral("ICPWD"),
                        password.isEmpty() ? QString() : ScrambleText(password, ScrambleKeys::cardKey()));
        ini.WriteInteger(QStringLiteral("IC"), QStringLiteral("SecNr"), 2);
        ini.WriteInteger(QStringLiteral("IC"), QStringLiteral("adr"), 9);
    }
    QString image;
    std::shared_ptr<CardReader::SimulatedReader> reader;
};
}

TEST_F(CardReading_, ContactCardsGiveTheirNumberOrTheReasonTheyCannot)
{
    QString no = QStringLiteral("keep");
    // Reading switched off, or an unknown card type: false at once, nothing shown.
    settings(false, 0, {});
    EXPECT_FALSE(CardReading::Read_IC(&no));
    settings(true, 5, {});
    EXPECT_FALSE(CardReading::Read_IC(&no));
    EXPECT_TRUE(TestSupport::shownTexts().isEmpty());

    settings(true, 0, {});
    EXPECT_FALSE(CardReading::Read_IC(&no)); // no card image yet
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("没找到卡片，请插入4442卡！")));

    const struct { QByteArray memory; const char *number; } cards[] = {
        {QByteArray("  00012345\0rest", 15), "00012345"},
        {QByteArray("12345678901234567890"), "12345678901234567890"}, // 20 characters, no end byte
        {QByteArray("\t0815\r\n"), "0815"},
    };
    for (const auto &c : cards) {
        // 20 bytes are read: what lies beyond them is not part of the number.
        QByteArray mem = c.memory.left(20);
        ASSERT_TRUE(CardReader::SimulatedReader::write4442(image, mem.leftJustified(20, '\0') + "TAIL", QByteArray("\xff\xff\xff", 3)));
        ASSERT_TRUE(CardReading::Read_IC(&no));
        EXPECT_EQ(no, QString::fromLatin1(c.number));
    }
    // The configured password must match the card's.
    ASSERT_TRUE(CardReader::SimulatedReader::write4442(image, "00012345", QByteArray("\x12\x34\x56", 3)));
    no = QStringLiteral("keep");
    EXPECT_FALSE(CardReading::Read_IC(&no));
    EXPECT_EQ(no, QStringLiteral("keep"));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("卡片密码错误！")));
    settings(true, 0, QStringLiteral("123456"));
    ASSERT_TRUE(CardReading::Read_IC(&no));
    EXPECT_EQ(no, QStringLiteral("00012345"));

    // No reader at all.
    auto none = std::make_shared<CardReader::NoReader>();
    CardReader::install(none, none);
    EXPECT_FALSE(CardReading::Read_IC(&no));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("打开读卡器失败！")));
}

TEST_F(CardReading_, ContactlessCardsReadTheirBlockUpToTheEndByte)
{
    settings(true, 1, {});
    QString no;
    EXPECT_FALSE(CardReading::Read_IC(&no));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("没有发现IC卡或读卡器关闭！")));

    const QByteArray factory(6, char(0xff));
    ASSERT_TRUE(CardReader::SimulatedReader::writeM1(image, 9, QByteArray("00012345") + QByteArray(8, char(0xff)), 2, factory));
    ASSERT_TRUE(CardReading::Read_IC(&no));
    EXPECT_EQ(no, QStringLiteral("00012345"));
    // A full block without an end byte is read whole.
    ASSERT_TRUE(CardReader::SimulatedReader::writeM1(image, 9, "ABCDEFGHIJKLMNOP", 2, factory));
    ASSERT_TRUE(CardReading::Read_IC(&no));
    EXPECT_EQ(no, QStringLiteral("ABCDEFGHIJKLMNOP"));

    // A sector key other than the configured one: the read fails without a message.
    const int shown = int(TestSupport::shownTexts().size());
    ASSERT_TRUE(CardReader::SimulatedReader::writeM1(image, 9, "00012345", 2, QByteArray("\x01\x02\x03\x04\x05\x06", 6)));
    EXPECT_FALSE(CardReading::Read_IC(&no));
    EXPECT_EQ(TestSupport::shownTexts().size(), shown);
    settings(true, 1, QStringLiteral("010203040506"));
    ASSERT_TRUE(CardReading::Read_IC(&no));
    EXPECT_EQ(no, QStringLiteral("00012345"));
    // A block outside the authenticated sector cannot be read.
    SettingsFiles::sys_Setup().WriteInteger(QStringLiteral("IC"), QStringLiteral("adr"), 1);
    EXPECT_FALSE(CardReading::Read_IC(&no));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("读IC卡失败！")));
}
