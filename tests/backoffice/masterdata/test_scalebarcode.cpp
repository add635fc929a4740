// Scale barcodes: decoding by prefix and mode, and the stored settings.
#include "backoffice/masterdata/engine/scalebarcode.h"
#include "core/base/refusal.h"
#include "core/db/myadoquery.h"
#include "tests/support/testsupport.h"

using namespace ScaleBarcode;

TEST(ScaleBarcodeDecode, PrefixLengthAndValueDecideAndDecode)
{
    const Settings weight{Weight, QStringLiteral("99")}, amount{Amount, QStringLiteral("99")},
        other{Weight, QStringLiteral("28")};
    const struct {
        const char *code;
        Settings s;
        bool scale;
        const char *goods, *quantity, *price; // price empty: none
    } cases[] = {
        {"9912345012508", weight, true, "12345", "1.25", ""},
        {"9912345012508", amount, true, "12345", "1", "12.5"},
        {" 9912345012508 ", weight, true, "12345", "1.25", ""},   // scanned with blanks
        {"9912345999998", weight, true, "12345", "99.999", ""},
        {"9912345999998", amount, true, "12345", "1", "999.99"},
        {"9912345000008", weight, true, "12345", "0", ""},
        {"99A1B2C012508", weight, true, "A1B2C", "1.25", ""},     // goods part as entered
        {"9912345012509", weight, true, "12345", "1.25", ""},     // check digit not verified
        {"2812345012508", other, true, "12345", "1.25", ""},
        {"9912345012508", other, false, "", "", ""},              // another prefix
        {"991234501250", weight, false, "", "", ""},              // 12 characters
        {"99123450125080", weight, false, "", "", ""},            // 14 characters
        {"6901234567892", weight, false, "", "", ""},             // an ordinary barcode
        {"99123450125X8", weight, false, "", "", ""},             // value not digits
    };
    for (const auto &c : cases) {
        const auto d = Decode(QString::fromLatin1(c.code), c.s);
        ASSERT_EQ(d.has_value(), c.scale) << c.code;
        if (!d) continue;
        EXPECT_EQ(d->goodsBarcode, QString::fromLatin1(c.goods)) << c.code;
        EXPECT_EQ(d->quantity, Currency::fromString(QString::fromLatin1(c.quantity))) << c.code;
        EXPECT_EQ(d->price.has_value(), *c.price != 0) << c.code;
        if (d->price) EXPECT_EQ(*d->price, Currency::fromString(QString::fromLatin1(c.price))) << c.code;
    }
}

using ScaleSettings = TestSupport::DbTest;
TEST_F(ScaleSettings, StoredPrefixAndModeReadBack)
{
    Settings s = Load();
    EXPECT_EQ(s.mode, Weight);
    EXPECT_EQ(s.prefix, QStringLiteral("99"));
    Save({Amount, QStringLiteral("28")});
    s = Load();
    EXPECT_EQ(s.mode, Amount);
    EXPECT_EQ(s.prefix, QStringLiteral("28"));
    for (const char *bad : {"2", "281", ""}) {
        try {
            Save({Weight, QString::fromLatin1(bad)});
            ADD_FAILURE() << bad;
        } catch (const Refusal &r) {
            EXPECT_EQ(r.message(), QStringLiteral("电子秤标识码只有是两位的数字！"));
        }
    }
    EXPECT_EQ(Load().prefix, QStringLiteral("28"));
}
