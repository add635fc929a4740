#pragma once
// One money write: one statement calling one function, atomic on its own (its own
// transaction when the connection has none open, so a save is one round trip), the
// engine's refusals (KV060..KV063 and the rest of the table) turned into
// Refusal, any other database error thrown as DbError.
#include "core/base/currency.h"
#include "core/base/engineerror.h"
#include "core/db/dberror.h"
#include "core/db/serverrefusal.h"
#include "core/db/myadoquery.h"
#include <QString>

namespace MoneyCall {

template <typename F>
auto run(const QString &conn, F &&body)
{
    try {
        TMyADOQuery q(conn);
        auto result = body(q);
        q.CloseQuery();
        return result;
    } catch (const DbError &e) {
        ServerRefusal::rethrow(e);
    }
}

// An amount as the operation log writes it: no trailing zeros ("1200", "12.5", "-3").
QString plainAmount(Currency v);
}
