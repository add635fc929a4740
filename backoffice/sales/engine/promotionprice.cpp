#include "backoffice/sales/engine/promotionprice.h"

namespace PromotionPrice {
namespace {
std::optional<QDate> readDay(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return std::nullopt;
    return d;
}
}

bool SpecialApplies(const CounterSettings &s, const std::optional<QDate> &day)
{
    if (!s.sptj) return false;
    switch (s.rqZt) {
    case 0:
        return true;
    case 1: {
        const auto from = readDay(s.rq1), to = readDay(s.rq2);
        if (!from || !to) return false;
        return !day || (*day >= *from && *day <= *to);
    }
    case 2: {
        const QString &mask = s.rq3;
        if (mask.size() != 7) return false;
        for (QChar c : mask)
            if (c != u'0' && c != u'1') return false;
        if (!day) return true;
        // position 1 is Sunday; Qt numbers Monday 1 ... Sunday 7
        const int position = day->dayOfWeek() % 7; // Sunday 0, Monday 1 ... Saturday 6
        return mask.at(position) == u'1';
    }
    default:
        return false;
    }
}

Result GetPrice(const Input &in)
{
    const CounterSettings s = in.settings.value_or(CounterSettings{});
    const Currency one(1);
    const Currency d = s.dzl.rounded(4);
    if (in.settings && SpecialApplies(s, in.day))
        return {in.member ? s.hytjje : s.tjje, one, true};
    if (!in.member) return {in.retailPrice, d, false};

    const Member &m = *in.member;
    if (m.itemTypeRate) return {in.retailPrice, m.itemTypeRate->rounded(4), false};
    const Currency k = m.typeDiscount.rounded(4);
    if (s.zszZt != 0) return {in.memberPrice, d * k, false};
    // the lower of the two rates; a tie takes the retail discount (the same value)
    return {in.memberPrice, k >= d ? d : k, false};
}
}
