#include "core/posting/stockposting.h"
#include "core/db/myadoquery.h"
#include "core/db/serverrefusal.h"
#include "core/db/rmohelper.h"
#include "core/posting/statementcache.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

namespace Posting {

QString stockPrefix(StockDocKind k)
{
    switch (k) {
    case StockDocKind::Transfer: return QStringLiteral("DB");
    case StockDocKind::Loss: return QStringLiteral("BS");
    case StockDocKind::Overflow: return QStringLiteral("BY");
    }
    return {};
}

int stockJournalKind(StockDocKind k)
{
    switch (k) {
    case StockDocKind::Transfer: return 7;
    case StockDocKind::Loss: return 9;
    case StockDocKind::Overflow: return 10;
    }
    return 0;
}

namespace {
// The given lines as one JSON text, which the statement unpacks into work lines.
QString linesJson(const QList<Line> &lines)
{
    QJsonArray a;
    for (const Line &l : lines)
        a.append(QJsonObject{{QStringLiteral("p"), l.goods}, {QStringLiteral("s"), l.sl.toSqlText()},
                             {QStringLiteral("j"), l.dj.toSqlText()}, {QStringLiteral("a"), l.auxUnit},
                             {QStringLiteral("b"), l.bz}, {QStringLiteral("m"), l.barcode}});
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QString goodsCostsJson(const QMap<QString, Currency> &costs)
{
    QJsonObject o;
    for (auto it = costs.cbegin(); it != costs.cend(); ++it) o.insert(it.key(), it.value().toSqlText());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
} // namespace

struct StockSession::Impl : StatementCache {};

StockSession::StockSession(const QString &conn) : d(std::make_unique<Impl>()) { d->conn = conn; }
StockSession::~StockSession() = default;

QString StockSession::post(StockDocument doc)
{
    const int kind = stockJournalKind(doc.kind);
    const bool drawn = doc.number.isEmpty();
    const bool ownLines = !doc.lines.isEmpty();
    const QString day = doc.date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString dt = day + QTime::currentTime().toString(QStringLiteral(" HH:mm:ss"));
    TRmoHelper h(d->conn);
    h.BeginTrans();
    try {
        // the number given claimed, or without one the next of the kind, operator and day
        // drawn under the same numbering lock (one statement either way)
        TMyADOQuery &c = drawn ? d->stmt(QStringLiteral(
                                     "select kv_DrawNumber(cast(:v0 as varchar), cast(:v1 as varchar), cast(:v2 as int),"
                                     " cast(:v3 as varchar), cast(:v4 as varchar), false, cast(:v5 as boolean))"))
                               : d->stmt(QStringLiteral("select p_ClaimNumber(:v0, cast(:v1 as boolean))"));
        if (drawn) c.setParams(stockPrefix(doc.kind), day, kind, doc.operatorName, doc.operatorCode,
                               QString::fromLatin1(ownLines ? "true" : "false"));
        else c.setParams(doc.number, QString::fromLatin1(ownLines ? "true" : "false"));
        c.OpenQuery();
        const QString number = c.Fields(0).AsString();
        if (number.isEmpty()) throw Refusal(EngineError::Code::NumbersUsedUp);
        if (ownLines) {
            // (each line's goods looked up by its code: a join to the goods was planned as
            // a scan of the whole catalogue for the hundred lines the planner guesses)
            TMyADOQuery &w = d->stmt(QStringLiteral(
                "insert into T_Table (id, P_ID, SL, DJ, dzl, U_Name, T_P_Unit, bz, T_P_Tm)"
                " select :v0, t.p, t.s, t.j, 1, :v1, case when t.a then g.P_A_Unit else g.P_Unit end, t.b, t.m"
                " from rows from (jsonb_to_recordset(cast(:v2 as jsonb))"
                "  as (p varchar, s numeric, j numeric, a boolean, b varchar, m varchar)) with ordinality as t(p, s, j, a, b, m, n)"
                " left join lateral (select g.P_Unit, g.P_A_Unit from PartBasic g where g.P_ID = t.p limit 1) g on true"
                " order by t.n"));
            w.setParams(number, doc.operatorName, linesJson(doc.lines));
            w.ExecQuery();
        } else if (!drawn && number != doc.number) {
            TMyADOQuery &m = d->stmt(QStringLiteral("update T_Table set id=:v0 where id=:v1"));
            m.setParams(number, doc.number);
            m.ExecQuery();
        }
        // typed costs per goods, laid out by line as the posting reads them
        TMyADOQuery &p = d->stmt(QStringLiteral(
            "select p_PostStockLines(cast(:v0 as varchar), cast(:v1 as int), :v2, :v3, :v4, :v5, :v6, :v7, :v8, cast(:v9 as boolean),"
            " array(select cast(cast(:v10 as jsonb) ->> t.P_ID as numeric) from T_Table t where t.id = (select cast(:v0 as varchar))"
            "  order by t.Auto_ID))"));
        p.setParams(number, kind, dt, doc.operatorName, doc.warehouse,
                    doc.kind == StockDocKind::Transfer ? doc.toWarehouse : QString(), doc.handler, doc.remark,
                    doc.chainId, QString::fromLatin1(doc.allowNegative ? "true" : "false"),
                    goodsCostsJson(doc.typedCosts));
        p.OpenQuery();
        h.CommitTrans();
        return number;
    } catch (const DbError &e) {
        h.RollbackTrans();
        ServerRefusal::rethrow(e);
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
}

QString postStockDocument(StockDocument d, const QString &conn) { return StockSession(conn).post(std::move(d)); }

QString ShortageList(const QString &number, const QString &warehouse, const QString &word, const QString &conn,
                     QString *firstGoods)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select coalesce(string_agg(line, '' order by P_ID), ''), min(P_ID)"
                             " from p_StockShortList(:v0, :v1, :v2)"));
    q.setParams(number, warehouse, word);
    q.OpenQuery();
    if (firstGoods) *firstGoods = q.Fields(1).AsString();
    return q.Fields(0).AsString();
}
}
