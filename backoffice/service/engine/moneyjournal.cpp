#include "backoffice/service/engine/moneyjournal.h"
#include "backoffice/service/engine/moneycall.h"
#include "core/base/datetext.h"
#include "core/db/boundsql.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include <algorithm>

namespace MoneyJournal {

namespace {
QString stamp(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
// the sources' texts below hold Chinese words
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// The sources of an account's balance as statement rows: the opening rows first, then
// the six kinds of movement. Each gives the account, the date text (the opening rows
// none: ''), the signed amount as the balance counts it (counter receipts by the money
// paid in cash and by bank card, kv_CkAccountAmount), the shown columns, and a key that orders rows of one
// second the same way on every page and is unique among all rows.
struct Source {
    const char *table;
    const char *where;   // the source's own rows ("" all)
    const char *account;
    const char *date;    // nullptr: the opening rows
    const char *amount;
    const char *shown;   // dqje, Personnel_Name, sm, bz, T_ID
    const char *key;
    // the count of the source's rows per day kept in TakingsDaySum (nullptr: none)
    const char *keptCount = nullptr;
};
const Source kOpening{"Settlement", "", "Settlement", nullptr, "coalesce(S_Money, 0)",
                      "coalesce(dqje, 0), ''::text, '期初建账'::text, ''::text, ''::text", "'S' || coalesce(Settlement, '')"};
const Source kMovements[] = {
    {"Xj_Yh_jl", "", "mc", "rq", "coalesce(je, 0)", "coalesce(dqje, 0), Personnel_Name::text, sm::text, bz::text, T_ID::text",
     "kv_MoneyRowKey('X', id)"},
    {"PJ_RK", "", "Settlement", "Date_Time", "-coalesce(SF, 0)", "coalesce(dqje, 0), Personnel_Name::text, Sm::text, bz::text, ''::text",
     "'R' || id"},
    {"PJ_CK", "", "Settlement", "Date_Time", "kv_CkAccountAmount(id, Dj_zt, SS, FK_Xj, FK_Xyk)",
     "coalesce(dqje, 0), Personnel_Name::text, sm::text, bz::text, ''::text", "'C' || id", "n"},
    {"Fy_Sr_jl", "zt = 0", "Settlement", "rq", "-coalesce(je, 0)",
     "coalesce(dqje, 0), Personnel_Name::text, '费用支出'::text, bz::text, ''::text", "kv_MoneyRowKey('F', id)"},
    {"Fy_Sr_jl", "zt = 1", "Settlement", "rq", "coalesce(je, 0)",
     "coalesce(dqje, 0), Personnel_Name::text, '其它收入'::text, bz::text, ''::text", "kv_MoneyRowKey('F', id)"},
    // a member may top up twice in one second: the row's place breaks the tie
    {"M_Money", "", "Settlement", "M_DataTime", "coalesce(M_M_Money, 0)",
     "coalesce(dqje, 0), ''::text, '会员交费'::text, M_M_bz::text, ''::text", "'M' || coalesce(M_ID, '') || chr(1) || ctid::text", "nd"},
};

QString dateOf(const Source &s) { return s.date ? text(s.date) + QStringLiteral("::text") : QStringLiteral("''::text"); }

// Which of a source's rows a statement reads.
enum class Rows { InRange, OutsideRange };

// The conditions on one source: its own, the day range (the opening rows have no date
// and belong to every range), the account when one is chosen, the page's start. The
// values share their names across sources and are bound once.
BoundSql conditions(const Source &s, const Filter &f, Rows rows, const QVariant &after = {})
{
    BoundSql b;
    if (*s.where) b.add(text(s.where));
    if (s.date && rows == Rows::InRange) b.addDayRange(text(s.date), f.from, f.to);
    if (s.date && rows == Rows::OutsideRange) {
        b.addOutsideDayRange(text(s.date), f.from, f.to);
    }
    if (!s.date && rows == Rows::OutsideRange) b.add(QStringLiteral("false"));
    if (!f.account.isEmpty()) b.add(text(s.account) + QStringLiteral(" = :acct"), QStringLiteral("acct"), f.account);
    b.addAfterKey(dateOf(s), text(s.key), after, false, true);
    return b;
}

QList<const Source *> allSources()
{
    QList<const Source *> out{&kOpening};
    for (const Source &s : kMovements) out << &s;
    return out;
}

// Every source's rows as (acct, je) under `rows`, joined into one union; `values`
// gathers the bound values.
QString amounts(const Filter &f, Rows rows, BoundSql *values, const QString &extra = {})
{
    QStringList parts;
    for (const Source *s : allSources()) {
        BoundSql b = conditions(*s, f, rows);
        if (!extra.isEmpty()) b.add(extra.arg(text(s->account)));
        parts << QStringLiteral("select %1::text as acct, %2 as je from %3 where %4")
                     .arg(text(s->account), text(s->amount), text(s->table), b.sql());
        values->values << b.values;
    }
    return parts.join(QStringLiteral(" union all "));
}
} // namespace

QString description(Kind kind, const QString &account)
{
    return account + (kind == Kind::Deposit ? QStringLiteral("入款") : QStringLiteral("出款"));
}

Saved saveMovement(const Movement &m, const QString &operatorName, const QDateTime &now, const QString &conn)
{
    const Currency signedAmount = m.kind == Kind::Deposit ? m.amount : -m.amount;
    return MoneyCall::run(conn, [&](TMyADOQuery &q) {
        DMx::OpenSQL(q, QStringLiteral("select r_tid, r_dqje from p_MoneyCrkSave(:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, cast(:v8 as timestamp))"),
                     {m.number, m.account, signedAmount.toVariant(), stamp(m.when), m.handler, m.remark,
                      description(m.kind, m.account), operatorName, stamp(now)});
        return Saved{q.Fields(0).AsString(), q.Fields(1).AsCurrency()};
    });
}

QString saveTransfer(const Transfer &t, const QString &operatorName, const QDateTime &now, const QString &conn)
{
    const QString rq = DateText::date(t.day) + u' ' + now.toString(QStringLiteral("HH:mm:ss"));
    return MoneyCall::run(conn, [&](TMyADOQuery &q) {
        DMx::OpenSQL(q, QStringLiteral("select p_MoneyTransferSave(:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, cast(:v8 as timestamp))"),
                     {t.oldNumber, t.from, t.to, t.amount.toVariant(), rq, t.handler, t.remark, operatorName, stamp(now)});
        return q.Fields(0).AsString();
    });
}

void deleteMovement(const QString &number, const QString &account, Currency amount, const QString &operatorName,
                    const QDateTime &now, const QString &conn)
{
    const QString log = QStringLiteral("删除出入款:[账户名称") + account + QStringLiteral("];[金额") + MoneyCall::plainAmount(amount)
        + QStringLiteral("元]");
    MoneyCall::run(conn, [&](TMyADOQuery &q) {
        DMx::OpenSQL(q, QStringLiteral("select p_MoneyJournalDelete(:v0, :v1, :v2, :v3)"), {number, operatorName, stamp(now), log});
        return 0;
    });
}

Legs transferLegs(const QString &number, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select mc, je from Xj_Yh_jl where T_ID = :v0 order by id"), {number});
    Legs l;
    for (q.First(); !q.Eof(); q.Next()) {
        l.found = true;
        if (q.Fields(1).AsCurrency() >= Currency()) l.to = q.Fields(0).AsString();
        else l.from = q.Fields(0).AsString();
    }
    return l;
}

void openSummary(TMyADOQuery &q, const Filter &f)
{
    BoundSql values;
    const QString rows = amounts(f, Rows::InRange, &values);
    values.apply(q, QStringLiteral("select acct as Settlement, coalesce(sum(je), 0) as je, count(*) as n from (") + rows
                        + QStringLiteral(") t group by acct order by acct nulls last"));
    q.OpenQuery();
}

void prepareRowCounts(TMyADOQuery &q, const Filter &f)
{
    BoundSql values;
    QStringList parts;
    for (const Source *s : allSources()) {
        const BoundSql b = conditions(*s, f, Rows::InRange);
        values.values << b.values;
        if (!s->keptCount || !f.account.isEmpty()) {
            parts << QStringLiteral("select %1::text as acct, count(*) as n, true as kv_has from %2 where %3 group by 1")
                         .arg(text(s->account), text(s->table), b.sql());
            continue;
        }
        // over every account: the kept count of the range's days (named under no
        // account), and which accounts have a row in the range, one probe each
        BoundSql day;
        day.addDayRange(QStringLiteral("Day"), f.from, f.to);
        parts << QStringLiteral("select null::text, coalesce(sum(%1), 0), false from TakingsDaySum where %2").arg(text(s->keptCount), day.sql());
        parts << QStringLiteral("select a.Settlement::text, 0, true from Settlement_Balance a"
                                " where exists (select 1 from %1 where %2 = a.Settlement and %3)")
                     .arg(text(s->table), text(s->account), b.sql());
    }
    // the rows the tables hold by the last count of the statistics: only what it
    // chooses depends on it, never a figure
    values.apply(q, QStringLiteral("select acct, sum(n)::bigint as n, bool_or(kv_has) as kv_has,"
                                   " (select coalesce(sum(greatest(reltuples, 0)), 0)::bigint from pg_class where oid in"
                                   " ('settlement'::regclass, 'xj_yh_jl'::regclass, 'pj_rk'::regclass, 'pj_ck'::regclass,"
                                   " 'fy_sr_jl'::regclass, 'm_money'::regclass)) as kv_all"
                                   " from (") + parts.join(QStringLiteral(" union all ")) + QStringLiteral(") t group by acct"));
}

void prepareBalanceAmounts(TMyADOQuery &q, const Filter &f)
{
    BoundSql values;
    const QString outside = amounts(f, Rows::OutsideRange, &values, QStringLiteral("%1 is not null"));
    const QString unnamed = amounts(f, Rows::InRange, &values, QStringLiteral("%1 is null"));
    const QString one = f.account.isEmpty() ? QStringLiteral("true") : QStringLiteral("b.Settlement = :acct");
    values.apply(q, QStringLiteral("select b.Settlement::text as acct, b.Balance - coalesce(o.je, 0) as je from Settlement_Balance b"
                                   " left join (select acct, sum(je) as je from (%1) t group by acct) o on o.acct = b.Settlement"
                                   " where %2"
                                   " union all select null, coalesce(sum(je), 0) from (%3) u")
                         .arg(outside, one, unnamed));
}

Summary readSummary(const Filter &f, const QString &conn, SumPath path)
{
    // the rows of the range (the opening rows included) and the accounts that have any
    TMyADOQuery c(conn);
    prepareRowCounts(c, f);
    c.OpenQuery();
    QStringList listed; // in the order of the names
    qint64 inRange = 0, all = 0;
    for (c.First(); !c.Eof(); c.Next()) {
        inRange += c.Fields(1).AsLargeInt();
        if (!c.Fields(0).IsNull() && c.Fields(2).AsBoolean()) listed << c.Fields(0).AsString();
        all = c.Fields(3).AsLargeInt();
    }
    std::sort(listed.begin(), listed.end());
    if (path == SumPath::Cheaper) path = 2 * inRange > all ? SumPath::Balances : SumPath::Range;

    // the amounts: summed over the range, or, when it holds most rows, each account's
    // running balance less the rows outside it (and the rows naming no account summed)
    QHash<QString, Currency> je;
    Currency unnamedJe;
    TMyADOQuery a(conn);
    if (path == SumPath::Range) openSummary(a, f);
    else {
        prepareBalanceAmounts(a, f);
        a.OpenQuery();
    }
    for (a.First(); !a.Eof(); a.Next()) {
        if (a.Fields(0).IsNull()) unnamedJe += a.Fields(1).AsCurrency();
        else je.insert(a.Fields(0).AsString(), a.Fields(1).AsCurrency());
    }
    Summary s;
    s.totals.count = inRange;
    s.totals.sum = unnamedJe;
    for (const QString &account : listed) {
        s.accounts.append({account, je.value(account)});
        s.totals.sum += je.value(account);
    }
    return s;
}

void prepareStatementPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    // each source's first rows after the key from its own index, then the first of those
    BoundSql values;
    QStringList parts;
    for (const Source *s : allSources()) {
        const BoundSql b = conditions(*s, f, Rows::InRange, after);
        parts << QStringLiteral("(select %1::text as Settlement, %2 as rq, %3 as zje, %4, %5 as kv_k from %6 where %7"
                                " order by 2, 9 limit :limit)")
                     .arg(text(s->account), dateOf(*s), text(s->amount), text(s->shown),
                          text(s->key), text(s->table), b.sql());
        values.values << b.values;
    }
    values.bind(QStringLiteral("limit"), limit);
    values.apply(q, QStringLiteral("select Settlement, rq, zje, dqje, Personnel_Name, sm, bz, T_ID, rq || chr(9) || kv_k as kv_key from (")
                        + parts.join(QStringLiteral(" union all "))
                        + QStringLiteral(") x(Settlement, rq, zje, dqje, Personnel_Name, sm, bz, T_ID, kv_k) order by rq, kv_k limit :limit"));
}

void openStatementPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    prepareStatementPage(q, f, after, limit);
    q.OpenQuery();
}

Totals statementTotals(const Filter &f, const QString &conn)
{
    TMyADOQuery q(conn);
    BoundSql values;
    const QString rows = amounts(f, Rows::InRange, &values);
    values.apply(q, QStringLiteral("select count(*), coalesce(sum(je), 0) from (") + rows + QStringLiteral(") t"));
    q.OpenQuery();
    return Totals{q.Fields(0).AsLargeInt(), q.Fields(1).AsCurrency()};
}
}
