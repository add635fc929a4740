#pragma once
// The customer message after a posted sale: when the customer-purchase message is
// switched on, the customer has a phone and the SMS account is set, the filled
// template goes through the single-message confirmation (TF_Send_SMS) and is sent
// and recorded. Runs only after the commit; a failure changes nothing and is not
// shown, the sale stays posted.
#include <QString>

class QWidget;

namespace SaleSms {
// True when a message would be sent to `phone`.
bool wanted(const QString &phone);
void afterPosting(QWidget *parent, const QString &customerId, const QString &customerName, const QString &phone,
                  const QString &text);
}
