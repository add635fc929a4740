#pragma once
// The send log of the SMS service (table SMS_Record): one row per automatic or bulk
// send, with its result text.
#include <QString>

namespace SmsRecord {
// Kinds of message as the log shows them.
inline const QString CustomerSale = QStringLiteral("客户消费");
inline const QString MemberSale = QStringLiteral("会员消费");
inline const QString MemberTopUp = QStringLiteral("会员交费");

// Writes one row stamped now by the current operator; a failure is ignored (the
// message has gone out whatever the log says), and returns false.
bool Write(const QString &tel, const QString &content, const QString &name, const QString &status, const QString &kind);
}
