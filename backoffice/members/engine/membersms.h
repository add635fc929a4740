#pragma once
// The texts of the automatic member messages: a template with its placeholders
// replaced by one member's values. Values not given keep their neutral text ("0.00",
// "0", empty). GUI-free.
#include "core/base/currency.h"
#include <QDateTime>
#include <QString>

namespace MemberSms {

struct Values {
    QString id, name;                                  // <会员卡号>, <会员姓名>
    QString paid = QStringLiteral("0.00");             // <交费金额>
    QString bonus = QStringLiteral("0.00");            // <优惠金额>
    QString spent = QStringLiteral("0.00");            // <消费金额>
    QString consume = QStringLiteral("0.00");          // <累计消费>
    QString earned = QStringLiteral("0");              // <本次积分>
    QString points = QStringLiteral("0");              // <当前积分>
    QString money = QStringLiteral("0.00");            // <卡内余额>
    QString birthday;                                  // <生日日期>
};

// Every occurrence of every placeholder replaced; <当前日期> and <当前时间> from `now`.
QString Fill(const QString &templ, const Values &v, const QDateTime &now);

// The top-up message: received and bonus, the card's points and stored value after
// the top-up.
QString TopUpText(const QString &templ, const QString &id, const QString &name, Currency received, Currency bonus,
                  int points, Currency money, const QDateTime &now);
}
