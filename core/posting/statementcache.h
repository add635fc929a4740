#pragma once
// The statements of one connection kept prepared across postings, so every call of a
// procedure is one round trip. Not shared between threads.
#include "core/db/myadoquery.h"
#include <QString>
#include <map>
#include <memory>

namespace Posting {
struct StatementCache {
    QString conn;
    std::map<QString, std::unique_ptr<TMyADOQuery>> stmts;

    // The statement of that text, prepared once, closed for its next use.
    TMyADOQuery &stmt(const QString &sql)
    {
        auto &q = stmts[sql];
        if (!q) {
            q = std::make_unique<TMyADOQuery>(conn);
            q->SQL.Add(sql);
        }
        q->CloseQuery();
        return *q;
    }
};
}
