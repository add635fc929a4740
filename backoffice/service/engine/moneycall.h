#pragma once
// One money write: a function call inside its own transaction on the connection, the
// engine's refusals (KV060..KV063 and the rest of the table) turned into
// Refusal, any other database error thrown as DbError.
#include "core/base/currency.h"
#include "core/base/engineerror.h"
#include "core/db/dberror.h"
#include "core/db/serverrefusal.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QString>

namespace MoneyCall {

template <typename F>
auto run(const QString &conn, F &&body)
{
    TRmoHelper h(conn);
    try {
        TMyADOQuery q(conn); // outlives the guard, so it is freed after the rollback
        TransactionGuard g(h);
        auto result = body(q);
        q.CloseQuery();
        g.commit();
        return result;
    } catch (const DbError &e) {
        ServerRefusal::rethrow(e);
    }
}

// An amount as the operation log writes it: no trailing zeros ("1200", "12.5", "-3").
QString plainAmount(Currency v);
}
