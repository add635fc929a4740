#include "backoffice/members/engine/membersms.h"

namespace MemberSms {

QString Fill(const QString &templ, const Values &v, const QDateTime &now)
{
    QString t = templ;
    const std::pair<const char *, QString> values[] = {
        {"<会员卡号>", v.id},
        {"<会员姓名>", v.name},
        {"<交费金额>", v.paid},
        {"<优惠金额>", v.bonus},
        {"<消费金额>", v.spent},
        {"<累计消费>", v.consume},
        {"<本次积分>", v.earned},
        {"<当前积分>", v.points},
        {"<卡内余额>", v.money},
        {"<当前日期>", now.toString(QStringLiteral("yyyy-MM-dd"))},
        {"<当前时间>", now.toString(QStringLiteral("HH:mm:ss"))},
        {"<生日日期>", v.birthday},
    };
    for (const auto &[key, value] : values) t.replace(QString::fromUtf8(key), value);
    return t;
}

QString TopUpText(const QString &templ, const QString &id, const QString &name, Currency received, Currency bonus,
                  int points, Currency money, const QDateTime &now)
{
    Values v;
    v.id = id;
    v.name = name.trimmed();
    v.paid = received.format(2);
    v.bonus = bonus.format(2);
    v.points = QString::number(points);
    v.money = money.format(2);
    return Fill(templ, v, now);
}
}
