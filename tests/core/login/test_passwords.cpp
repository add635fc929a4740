// Password records: hash form, plain values of older databases, exact comparison.
#include "core/admin/passwords.h"
#include "core/platform/sms.h"
#include <gtest/gtest.h>

using Passwords::Check;

TEST(PasswordRecord, VerifiesAsTypedAgainstEveryStoredForm)
{
    const QString rec = Passwords::MakeRecord(QStringLiteral("秘密 1'"));
    EXPECT_TRUE(Passwords::IsRecord(rec));
    EXPECT_FALSE(rec.contains(QStringLiteral("秘密")));
    EXPECT_NE(rec, Passwords::MakeRecord(QStringLiteral("秘密 1'"))); // salted per record
    EXPECT_LE(rec.size(), 255);                                       // fits Users.U_Pass
    EXPECT_TRUE(Passwords::MakeRecord(QString()).isEmpty());

    struct Case { QString typed, stored; Check expect; };
    const Case cases[] = {
        {QString(), QString(), Check::Accepted},                           // no password
        {QStringLiteral("x"), QString(), Check::Refused},                  // none set: only empty logs in
        {QStringLiteral("秘密 1'"), rec, Check::Accepted},
        {QStringLiteral("秘密 1"), rec, Check::Refused},
        {QStringLiteral(" 秘密 1'"), rec, Check::Refused},                 // compared as typed, not trimmed
        {QString(), rec, Check::Refused},
        {QStringLiteral("old"), QStringLiteral("old"), Check::AcceptedPlain}, // older database: plain value
        {QStringLiteral("old "), QStringLiteral("old"), Check::Refused},
        {QStringLiteral("ol"), QStringLiteral("old"), Check::Refused},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Passwords::Verify(c.typed, c.stored), c.expect) << c.typed.toStdString() << " / " << c.stored.toStdString();
}

TEST(SmsTexts, ResultCodesAndGbkCuts)
{
    struct Case { int code; const char *text; };
    const Case cases[] = {{0, "发送完成！"}, {7001, "数据校验错误！"}, {7020, "余额不足！"}, {7035, "短信内容无效！"},
                          {7061, "部分号码或全部号码群发被拒绝！"}, {-10054, "用户未登录，请先登录！"},
                          {-3, "发送格式不正确！"}, {-2, "号码为空或发送内容为空！"}, {-1, "网络错误，或调用组件错误！"}, {42, ""}};
    for (const Case &c : cases) EXPECT_EQ(Sms::SendResultText(c.code), QString::fromUtf8(c.text)) << c.code;
    EXPECT_EQ(Sms::LoginStatusText(0, 95), QStringLiteral("短信用户登录成功;剩余条数:9条"));
    EXPECT_EQ(Sms::LoginStatusText(7010, 0), QStringLiteral("短信用户登录失败:用户名不存在或错误！"));
    EXPECT_EQ(Sms::LoginStatusText(7011, 0), QStringLiteral("短信用户登录失败:密码错误！"));
    EXPECT_TRUE(Sms::LoginStatusText(123, 0).isEmpty());

    EXPECT_EQ(Sms::toGbk(QStringLiteral("a短信")).size(), 5);
    EXPECT_EQ(Sms::fromGbk(Sms::toGbk(QStringLiteral("短信ab"))), QStringLiteral("短信ab"));
    EXPECT_EQ(Sms::toGbkCut(QStringLiteral("a短信"), 4), Sms::toGbk(QStringLiteral("a短"))); // never half a character
    EXPECT_EQ(Sms::toGbkCut(QStringLiteral("a短信"), 2), Sms::toGbk(QStringLiteral("a")));
}

TEST(SmsClient, WithoutGatewayAnswersLikeAnUnreachableService)
{
    Sms::SkLogout();
    EXPECT_EQ(Sms::SkInit(QString(), QStringLiteral("shop"), QStringLiteral("pw")), Sms::NetworkError);
    int balance = 0;
    EXPECT_EQ(Sms::SkQueryAccu(balance), Sms::NotLoggedIn);
    EXPECT_EQ(Sms::Get_Str(QStringLiteral("你好")), QStringLiteral("用户未登录，请先登录！"));
    QString msg = QStringLiteral("unchanged");
    EXPECT_FALSE(Sms::SMS_Send(QStringLiteral("  "), QStringLiteral("x"), msg));
    EXPECT_EQ(msg, QStringLiteral("发送手机号为空"));
    EXPECT_FALSE(Sms::SMS_Send(QStringLiteral("13800000001"), QStringLiteral(" "), msg));
    EXPECT_EQ(msg, QStringLiteral("短信内容为空"));
    EXPECT_FALSE(Sms::SMS_Send(QStringLiteral("13800000001"), QStringLiteral("你好"), msg));
    EXPECT_EQ(msg, QStringLiteral("用户未登录，请先登录！"));
    EXPECT_EQ(Sms::SkModifyPwd(QStringLiteral("n")), Sms::NotLoggedIn);
}
