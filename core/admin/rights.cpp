#include "core/admin/rights.h"
#include "core/base/globals.h"

namespace Rights {
bool Granted(int k, int n)
{
    if (Globals::CurrentUserName == AdminName) return true;
    if (k < 1 || k > 7 || n < 1) return false;
    const QString &s = Globals::UserRights[size_t(k)];
    return n <= s.size() && s.at(n - 1) != u'0';
}

QString EmptyRights(int k)
{
    if (k < 1 || k > 7) return {};
    return QString(Positions[k], u'0');
}
}
