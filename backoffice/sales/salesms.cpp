#include "backoffice/sales/salesms.h"
#include "core/base/globals.h"
#include "core/forms/p_send_sms.h"
#include "core/platform/smsrecord.h"

namespace SaleSms {

bool wanted(const QString &phone)
{
    return Globals::SmsKhxf && !phone.trimmed().isEmpty() && !Globals::SmsName.isEmpty() && !Globals::SmsPass.isEmpty();
}

void afterPosting(QWidget *parent, const QString &customerId, const QString &customerName, const QString &phone,
                  const QString &text)
{
    if (!wanted(phone)) return;
    TF_Send_SMS::Message m;
    m.customer = true;
    m.number = customerId;
    m.name = customerName;
    m.phone = phone.trimmed();
    m.content = text;
    m.kind = SmsRecord::CustomerSale;
    m.unnamedRecord = true;
    try {
        TF_Send_SMS::Confirm(parent, m);
    } catch (...) {
        // the sale is posted; a message that could not go out is only not sent
    }
}
}
