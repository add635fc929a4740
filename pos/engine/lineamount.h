#pragma once
// The figures of a counter line, one rule wherever the counter shows, prints or adds
// them (the sale screen, the receipt, the shift records, the handover, held sales and
// reprints): the sale price dj × dzl and the amount dj × sl × dzl, each rounded to two
// decimals. A total is the sum of the rounded amounts, which is what the sale posts
// as its YS_je, so the customer's receipt and the cashier's lists agree with it.
#include "core/lines/docline.h"

namespace Pos {
inline Currency LinePrice(Currency dj, Currency dzl) { return (dj * dzl).rounded(2); }
inline Currency LineAmount(Currency dj, Currency sl, Currency dzl) { return DocLines::product3(dj, sl, dzl).rounded(2); }
}
