#pragma once
// The one rule that decides what a customer pays for a goods item at the counter:
// the item's counter settings (retail discount, special price and its period, member
// discount mode), the member's type discount and the item's own discount for that
// type. The promotion list's preview calls it without a day (the special's period is
// ignored); the counter calls it with today. No database, no widgets.
#include "core/base/currency.h"
#include <QDate>
#include <QString>
#include <optional>

namespace PromotionPrice {

// The item's Part_Money row.
struct CounterSettings {
    Currency dzl = Currency(1);  // retail discount, a factor
    bool sptj = false;           // special price on
    Currency tjje;               // normal special price (non-members)
    Currency hytjje;             // member special price
    int rqZt = 0;                // special period: 0 always, 1 date range, 2 weekdays
    QString rq1, rq2;            // date range "yyyy-mm-dd", both days included
    QString rq3;                 // weekday mask, 7 characters "0"/"1", position 1 Sunday
    int zszZt = 0;               // member discount mode: 0 lowest rate, 1 discount on discount
};

// The member buying, if any.
struct Member {
    Currency typeDiscount = Currency(1);   // K: the member type's discount
    std::optional<Currency> itemTypeRate;  // L: the item's own discount for that type (Member_dzl)
};

struct Input {
    std::optional<CounterSettings> settings; // none: the item has no counter settings
    std::optional<Member> member;            // none: a customer without card
    Currency retailPrice;                    // R
    Currency memberPrice;                    // M
    std::optional<QDate> day;                // none: ignore the special's period
};

struct Result {
    Currency price;        // the unit price the rate applies to
    Currency rate;         // the final discount rate
    bool special = false;  // the special price applies
    // price x rate, rounded to four decimals
    Currency finalPrice() const { return price * rate; }
};

// True when a special with this period applies on `day` (no day: always). A period
// date or weekday mask that cannot be read means no special.
bool SpecialApplies(const CounterSettings &s, const std::optional<QDate> &day);

Result GetPrice(const Input &in);
}
