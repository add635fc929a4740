#include "backoffice/documents/engine/docnumbers.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/base/engineerror.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/numbering.h"

namespace DocNumbers {
namespace {
// One above the highest posted serial of the day and operator.
QString postedNext(const Kind &k, const QDate &date, const QString &operatorName, const QString &operatorCode,
                   const QString &conn)
{
    return k.kind == 0 ? Numbering::NextSalesHeadNumber(k.prefix, date, operatorName, operatorCode, conn)
                       : Numbering::NextSequenceNumber(k.prefix, k.kind, date, operatorName, operatorCode, conn);
}

// The first free number from `wanted` on: p_ClaimNumber skips numbers that posted
// heads, movements or work lines carry; numbers other open forms show are skipped here.
QString firstFree(QString wanted, const Kind &k, const QDate &date, const QString &operatorCode,
                  const QSet<QString> &inUse, const QString &conn)
{
    for (;;) {
        TMyADOQuery claim(conn);
        claim.SQL.Add(QStringLiteral("select p_ClaimNumber(:v0, true)"));
        claim.setParam(0, wanted);
        claim.OpenQuery();
        const QString n = claim.Fields(0).AsString();
        if (n.isEmpty()) throw Refusal(EngineError::Code::NumbersUsedUp);
        if (!inUse.contains(n)) return n;
        const int serial = n.right(4).toInt() + 1;
        if (serial > 9999) throw Refusal(EngineError::Code::NumbersUsedUp);
        wanted = Numbering::SequenceNumber(k.prefix, date, operatorCode, serial);
    }
}
}

QString next(const Kind &k, const QDate &date, const QString &operatorName, const QString &operatorCode,
             const QSet<QString> &inUse, const QString &conn)
{
    const QString wanted = postedNext(k, date, operatorName, operatorCode, conn);
    return firstFree(wanted, k, date, operatorCode, inUse, conn);
}

QString renumber(const QString &number, const Kind &k, const QDate &date, const QString &operatorName,
                 const QString &operatorCode, const QSet<QString> &inUse, const QString &conn)
{
    TRmoHelper h(conn);
    h.BeginTrans();
    try {
        QSet<QString> others = inUse;
        others.remove(number);
        const QString wanted = postedNext(k, date, operatorName, operatorCode, conn);
        const QString n = firstFree(wanted, k, date, operatorCode, others, conn);
        if (n != number) {
            WorkTables::moveLines(number, n, conn);
        }
        h.CommitTrans();
        return n;
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
}

QSet<QString> &shownNumbers()
{
    static QSet<QString> s;
    return s;
}
}
