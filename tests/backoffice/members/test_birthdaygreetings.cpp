#include "backoffice/members/engine/birthdaygreetings.h"
#include "backoffice/members/engine/calendar.h"
#include "core/db/myadoquery.h"
#include "tests/support/adminfixture.h"
#include <QStringList>

using AdminFixture::count;

namespace {
class BirthdayGreetingsTest : public AdminTest {};
QString value(const QString &sql) { return AdminFixture::value(sql).toString(); }
}

TEST_F(BirthdayGreetingsTest, GreetsTodaysMembersOncePerYear)
{
    const QDateTime now(QDate(2023, 2, 28), QTime(9, 0));
    const QString lunar = Calendar::LunarDateText(1, now.date());
    struct Row { const char *id; const char *tel; int state; QString birthday; const char *greeted; };
    const Row rows[] = {
        {"M1", "13800000001", 0, QStringLiteral("02-28"), ""},      // Gregorian today
        {"M2", "13800000002", 0, QStringLiteral("02-29"), nullptr}, // leap-day child, no leap year
        {"M3", "13800000003", 1, lunar, ""},                        // lunar today
        {"M4", "13800000004", 0, QStringLiteral("02-28"), "2023"},  // greeted this year already
        {"M5", "   ", 0, QStringLiteral("02-28"), ""},              // no phone
        {"M6", "13800000006", 0, QStringLiteral("03-01"), ""},      // not today
        {"M7", "13800000007", 0, QStringLiteral("02-28"), "2022"},  // sending fails
    };
    for (const Row &r : rows) {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("insert into Member(M_ID, M_Name, M_Tel, BirState, M_Birthday, SrSMS_ZT, M_Money, M_Consume, M_Integral) "
                                 "values (:v0, :v1, :v2, :v3, :v4, :v5, 12.5, 100, 7)"));
        q.setParams(QString::fromLatin1(r.id), QStringLiteral("会员") + QString::fromLatin1(r.id), QString::fromLatin1(r.tel), r.state, r.birthday,
                    r.greeted ? QVariant(QString::fromLatin1(r.greeted)) : QVariant(QMetaType(QMetaType::QString)));
        q.ExecQuery();
    }
    QStringList sentTo, texts;
    const int reached = BirthdayGreetings::Run(now, QStringLiteral("<会员姓名>您好，<生日日期>生日快乐！余额<卡内余额>，积分<当前积分>，<当前日期>"),
                                               QStringLiteral("admin"), [&](const QString &tel, const QString &text, QString &status) {
                                                   sentTo << tel;
                                                   texts << text;
                                                   status = tel.endsWith(u'7') ? QStringLiteral("发送失败") : QStringLiteral("发送成功");
                                                   return !tel.endsWith(u'7');
                                               });
    EXPECT_EQ(reached, 3);
    sentTo.sort();
    EXPECT_EQ(sentTo, (QStringList{QStringLiteral("13800000001"), QStringLiteral("13800000002"), QStringLiteral("13800000003"), QStringLiteral("13800000007")}));
    EXPECT_TRUE(texts.contains(QStringLiteral("会员M1您好，公历02-28生日快乐！余额12.50，积分7，2023-02-28")));
    EXPECT_TRUE(texts.contains(QStringLiteral("会员M3您好，农历%1生日快乐！余额12.50，积分7，2023-02-28").arg(lunar)));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record where bz='生日提醒' and U_Name='admin' and sl=1")), 4);
    EXPECT_EQ(value(QStringLiteral("select string_agg(M_ID, ',' order by M_ID) from Member where SrSMS_ZT='2023'")), QStringLiteral("M1,M2,M3,M4"));
    EXPECT_EQ(BirthdayGreetings::Run(now, QStringLiteral("x"), QStringLiteral("admin"), [&](const QString &, const QString &, QString &) { return true; }), 1);

    QString from, to;
    BirthdayGreetings::GregorianBounds(QDate(2024, 2, 28), &from, &to); // leap year: the 29th comes itself
    EXPECT_EQ(to, QStringLiteral("02-28"));
}
