#include "backoffice/sales/engine/salescustomer.h"
#include "core/db/exesql.h"

namespace SalesCustomer {

std::optional<PartnerRow> Load(const QString &id)
{
    const PartnerStore store = PartnerStore::customers();
    if (!id.isEmpty()) return store.Find(id);
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select C_ID from CustomerBasic where coalesce(mr,0)<>0 and C_ID<>'' order by C_ID limit 1"));
    if (q.IsEmpty()) return std::nullopt;
    return store.Find(q.Fields(0).AsString());
}

QString CurrentName(const QString &id)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select C_Name from CustomerBasic where C_ID=:v0"), {id});
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

Currency DiscountOf(const PartnerRow &c)
{
    return ClampDiscount(c.discount.rounded(4));
}
}
