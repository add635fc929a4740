#pragma once
// The customer a sales-side document form works for: loaded by code, or the default
// customer (the first one marked mr) when no code is given. The form takes its name,
// contact data, balance, default discount rate and price level from the row.
#include "backoffice/masterdata/engine/partners.h"
#include <optional>

namespace SalesCustomer {
// The customer `id`, or the default customer when `id` is empty; nullopt when there
// is none. Throws DbError.
std::optional<PartnerRow> Load(const QString &id);
// The customer's name as stored now (empty when the customer is gone).
QString CurrentName(const QString &id);
// The discount rate a document takes from the customer: xszk to four decimals,
// 1 when it is not above 0 and at most 1.
Currency DiscountOf(const PartnerRow &c);
}
