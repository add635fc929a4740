// The one table of engine refusals: server states to codes and texts.
#include "core/base/engineerror.h"
#include <gtest/gtest.h>

using namespace EngineError;

TEST(EngineErrorTable, StatesCodesAndTexts)
{
    struct Case {
        const char *state;
        Code code;
        QString argument;
        QString text;
        Field field;
    } cases[] = {
        {"KV001", Code::ShortageList, QStringLiteral("商品编码：A"), QStringLiteral("下列商品库存数量小于销售数量。\r商品编码：A"), Field::Quantity},
        {"KV003", Code::FifoShortage, QStringLiteral("米"), QStringLiteral("[米]使用的是先进先出法，库存数量小于销售数量不能继续操作。"), Field::Quantity},
        {"KV005", Code::QuantityNotPositive, QStringLiteral("米"), QStringLiteral("数量必须大于0！"), Field::Quantity},
        {"KV006", Code::NegativePrice, {}, QStringLiteral("单价不能小于0！"), Field::Price},
        {"KV007", Code::NegativeRate, {}, QStringLiteral("折扣率不能小于0！"), Field::Rate},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fromSqlState(QString::fromLatin1(c.state)), c.code) << c.state;
        EXPECT_EQ(sqlState(c.code), QString::fromLatin1(c.state));
        EXPECT_EQ(text(c.code, c.argument), c.text) << c.state;
        EXPECT_EQ(field(c.code), c.field) << c.state;
    }
    // states that are not the engine's own
    for (const char *s : {"23505", "KV000", "KV999", "KVabc", "KV01", ""})
        EXPECT_EQ(fromSqlState(QString::fromLatin1(s)), Code::None) << s;
}

TEST(EngineErrorTable, PrimaryMessageOfServerText)
{
    EXPECT_EQ(primaryMessage(QStringLiteral("ERROR:  大米\nCONTEXT:  PL/pgSQL function p_postlines line 3")), QStringLiteral("大米"));
    EXPECT_EQ(primaryMessage(QStringLiteral("ERROR:  a\rb\nDETAIL:  x")), QStringLiteral("a\rb"));
    EXPECT_EQ(primaryMessage(QStringLiteral("plain")), QStringLiteral("plain"));
}
