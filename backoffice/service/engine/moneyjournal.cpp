#include "backoffice/service/engine/moneyjournal.h"
#include "backoffice/service/engine/moneycall.h"
#include "core/base/datetext.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace MoneyJournal {

namespace {
QString stamp(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The seven sources of an account's balance as statement rows, each limited to the
// range (rows whose date text lies in [from, to], compared by its first 10
// characters: date >= from and date < the day after to) and, with :v2 not empty, to
// one account. Columns: Settlement, rq, zje, dqje, Personnel_Name, sm, bz, T_ID, and
// kv_k, the tie-break of rows of one date. Counter receipts move the account by their
// cash part (kv_CkAccountAmount), as the balance does.
QString statementRows(bool oneAccount)
{
    QString s = QStringLiteral(
        "select Settlement, ''::varchar as rq, coalesce(S_Money, 0) as zje, coalesce(dqje, 0) as dqje,"
        " ''::varchar as Personnel_Name, '期初建账'::varchar as sm, ''::varchar as bz, ''::varchar as T_ID,"
        " ('S' || coalesce(Settlement, ''))::text as kv_k"
        " from Settlement where (:v2 = '' or Settlement = :v2)"
        " union all select mc, rq, coalesce(je, 0), coalesce(dqje, 0), Personnel_Name, sm, bz, T_ID, kv_MoneyRowKey('X', id)"
        " from Xj_Yh_jl where rq >= :v0 and rq < :v1 and (:v2 = '' or mc = :v2)"
        " union all select Settlement, Date_Time, -coalesce(SF, 0), coalesce(dqje, 0), Personnel_Name, Sm, bz, '', id"
        " from PJ_RK where Date_Time >= :v0 and Date_Time < :v1 and (:v2 = '' or Settlement = :v2)"
        " union all select Settlement, Date_Time, kv_CkAccountAmount(id, Dj_zt, SS, FK_Xj), coalesce(dqje, 0), Personnel_Name, sm, bz, '', id"
        " from PJ_CK where Date_Time >= :v0 and Date_Time < :v1 and (:v2 = '' or Settlement = :v2)"
        " union all select Settlement, rq, -coalesce(je, 0), coalesce(dqje, 0), Personnel_Name, '费用支出', bz, '', kv_MoneyRowKey('F', id)"
        " from Fy_Sr_jl where zt = 0 and rq >= :v0 and rq < :v1 and (:v2 = '' or Settlement = :v2)"
        " union all select Settlement, rq, coalesce(je, 0), coalesce(dqje, 0), Personnel_Name, '其它收入', bz, '', kv_MoneyRowKey('F', id)"
        " from Fy_Sr_jl where zt = 1 and rq >= :v0 and rq < :v1 and (:v2 = '' or Settlement = :v2)"
        " union all select Settlement, M_DataTime, coalesce(M_M_Money, 0), coalesce(dqje, 0), '', '会员交费', M_M_bz, '', 'M' || coalesce(M_ID, '')"
        " from M_Money where M_DataTime >= :v0 and M_DataTime < :v1 and (:v2 = '' or Settlement = :v2)");
    // written out per case, so each source's plan reads its own index
    s.replace(QStringLiteral("(:v2 = '' or Settlement = :v2)"), oneAccount ? QStringLiteral("Settlement = :v2") : QStringLiteral("true"));
    s.replace(QStringLiteral("(:v2 = '' or mc = :v2)"), oneAccount ? QStringLiteral("mc = :v2") : QStringLiteral("true"));
    return s;
}

QVariantList rangeParams(const Filter &f)
{
    QVariantList p{DateText::date(f.from), DateText::date(f.to.addDays(1))};
    if (!f.account.isEmpty()) p << f.account;
    return p;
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
    DMx::OpenSQL(q, QStringLiteral("select Settlement, sum(zje) as je from (") + statementRows(!f.account.isEmpty())
                        + QStringLiteral(") t where Settlement is not null group by Settlement order by Settlement"),
                 rangeParams(f));
}

void openStatementPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    QVariantList p = rangeParams(f);
    const qint64 offset = after.isNull() ? 0 : after.toLongLong();
    p << offset << limit;
    QString sql = QStringLiteral("select x.Settlement, x.rq, x.zje, x.dqje, x.Personnel_Name, x.sm, x.bz, x.T_ID,"
                                 " cast(:v3 as bigint) + row_number() over () as kv_pos from (")
        + statementRows(true) + QStringLiteral(" order by 2, 9 offset cast(:v3 as bigint) limit cast(:v4 as int)) x");
    if (f.account.isEmpty()) sql = QStringLiteral("select x.Settlement, x.rq, x.zje, x.dqje, x.Personnel_Name, x.sm, x.bz, x.T_ID,"
                                                  " cast(:v2 as bigint) + row_number() over () as kv_pos from (")
        + statementRows(false) + QStringLiteral(" order by 2, 9 offset cast(:v2 as bigint) limit cast(:v3 as int)) x");
    DMx::OpenSQL(q, sql, p);
}

Totals statementTotals(const Filter &f, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select count(*), coalesce(sum(zje), 0) from (") + statementRows(!f.account.isEmpty()) + QStringLiteral(") t"),
                 rangeParams(f));
    return Totals{q.Fields(0).AsLargeInt(), q.Fields(1).AsCurrency()};
}
}
