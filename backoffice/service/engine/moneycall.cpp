#include "backoffice/service/engine/moneycall.h"

namespace MoneyCall {

QString plainAmount(Currency v)
{
    QString t = v.format(4);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}
}
