#include "backoffice/reports/engine/commissions.h"
#include "backoffice/reports/engine/salesums.h"
#include "core/base/datetext.h"
#include "core/db/dbconnection.h"
#include "core/db/myadoquery.h"
#include <QHash>
#include <algorithm>

namespace Commission {
QString modeText(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("不提成");
    case 1: return QStringLiteral("按商品销售提成");
    case 2: return QStringLiteral("按销售额分等级百分比提成");
    case 3: return QStringLiteral("按销售利润百分比提成");
    case 4: return QStringLiteral("按销售额分等级固定金额提成");
    default: return {};
    }
}

const Tier *matchTier(const QList<Tier> &tiers, Currency sales)
{
    const Tier *best = nullptr;
    for (const Tier &t : tiers) {
        if (t.low > sales || t.high < sales) continue;
        if (!best || t.low < best->low || (t.low == best->low && t.high < best->high)) best = &t;
    }
    return best;
}

QString shortText(Currency v)
{
    QString s = v.format(4);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

Currency percentOf(Currency amount, Currency percent)
{
    // raw × raw carries eight decimals; four go, and two more for the per cent
    const __int128 p = __int128(amount.raw()) * percent.raw();
    const __int128 d = __int128(Currency::Scale) * 100;
    __int128 q = p / d;
    const __int128 r = p % d;
    if (2 * (r < 0 ? -r : r) >= d) q += p < 0 ? -1 : 1;
    return Currency::fromRaw(int64_t(q));
}

Row evaluate(const Employee &e, Currency sales, Currency profit, Currency lineCommission, const QList<Tier> &tiers, Variant v)
{
    Row r;
    r.name = e.name;
    r.mode = e.mode;
    r.sales = sales;
    r.profit = profit;
    const bool stats = v == Variant::Statistics;
    switch (e.mode) {
    case 0:
        r.modeText = modeText(0);
        break;
    case 1:
        r.modeText = modeText(1);
        r.commission = lineCommission;
        if (stats) r.explanation = QStringLiteral("双击查看提成明细");
        break;
    case 2:
    case 4: {
        r.modeText = modeText(e.mode);
        if (const Tier *t = matchTier(tiers, sales)) {
            r.commission = e.mode == 2 ? percentOf(sales, t->amount) : t->amount;
            r.explanation = t->text;
        } else {
            r.explanation = QStringLiteral("销售金额不在提成等级中");
        }
        break;
    }
    case 3:
        r.modeText = modeText(3);
        r.commission = percentOf(profit, e.percent);
        r.explanation = QStringLiteral("按销售利润的") + shortText(e.percent) + QStringLiteral("%提成");
        break;
    default:
        if (stats) r.known = false;
        else r.modeText = modeText(0);
        break;
    }
    return r;
}

Result Compute(const QDate &from, const QDate &to, const QString &handler, Variant v, const QString &connectionName)
{
    const QString conn = connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName;
    const bool one = !handler.isEmpty();
    auto open = [&](TMyADOQuery &q, const QString &sql, bool period) {
        q.SQL.Add(sql);
        if (one) q.setParam(QStringLiteral("handler"), handler);
        if (period) {
            // whole days, from the first up to the day after the last
            q.setParam(QStringLiteral("dfrom"), DateText::date(from));
            q.setParam(QStringLiteral("dnext"), BoundSql::dayAfter(to));
        }
        q.OpenQuery();
    };
    QList<Employee> staff;
    {
        TMyADOQuery q(conn);
        QString where = v == Variant::Statistics ? QStringLiteral(" where coalesce(Personnel_Stop, 0) = 0") : QStringLiteral(" where true");
        if (one) where += QStringLiteral(" and Personnel_Name = :handler");
        open(q, QStringLiteral("select Personnel_Tc, Personnel_Tc_Je, Personnel_Name, Personnel_id from PersonnelBasic") + where +
                    QStringLiteral(" order by Personnel_id, Personnel_Name"),
             false);
        for (; !q.Eof(); q.Next())
            staff << Employee{q.FieldByName(QStringLiteral("Personnel_Name")).AsString(), q.FieldByName(QStringLiteral("Personnel_id")).AsString(),
                              q.FieldByName(QStringLiteral("Personnel_Tc")).AsInteger(), q.FieldByName(QStringLiteral("Personnel_Tc_Je")).AsCurrency()};
    }
    const QString who = one ? QStringLiteral(" and Personnel_Name = :handler") : QString();
    QHash<QString, QPair<Currency, Currency>> heads;
    {
        TMyADOQuery q(conn);
        open(q, QStringLiteral("select Personnel_Name, sum(coalesce(YS_je, 0) - coalesce(YH_je, 0)) as xs,"
                               " sum(coalesce(YS_je, 0) - coalesce(YH_je, 0) - coalesce(XS_CB, 0)) as lr from PJ_CK"
                               " where Dj_zt in (1, 2) and Date_Time >= :dfrom and Date_Time < :dnext%1"
                               " group by Personnel_Name").arg(who),
             true);
        for (; !q.Eof(); q.Next())
            heads.insert(q.FieldByName(QStringLiteral("Personnel_Name")).AsString(),
                         {q.FieldByName(QStringLiteral("xs")).AsCurrency(), q.FieldByName(QStringLiteral("lr")).AsCurrency()});
    }
    QHash<QString, Currency> lines;
    {
        // the lines' commissions per handler, from the kept day summary
        TMyADOQuery q(conn);
        open(q, QStringLiteral("select Code, sum(t) as tc from kv_SalePartyDay where Dim = 'E' and Zt in (4, 5) and Day >= :dfrom and Day < :dnext%1"
                               " group by Code").arg(one ? QStringLiteral(" and Code = :handler") : QString()),
             true);
        for (; !q.Eof(); q.Next()) lines.insert(q.FieldByName(QStringLiteral("Code")).AsString(), q.FieldByName(QStringLiteral("tc")).AsCurrency());
    }
    QHash<QString, QList<Tier>> tiers;
    {
        TMyADOQuery q(conn);
        open(q, QStringLiteral("select Personnel_Name, Tc_SX, Tc_XX, Tc_JE, Tc_bz from Personnel_Tc where true%1").arg(who), false);
        for (; !q.Eof(); q.Next())
            tiers[q.FieldByName(QStringLiteral("Personnel_Name")).AsString()]
                << Tier{q.FieldByName(QStringLiteral("Tc_SX")).AsCurrency(), q.FieldByName(QStringLiteral("Tc_XX")).AsCurrency(),
                        q.FieldByName(QStringLiteral("Tc_JE")).AsCurrency(), q.FieldByName(QStringLiteral("Tc_bz")).AsString()};
    }
    Result out;
    for (const Employee &e : staff) {
        const auto h = heads.value(e.name);
        const Row r = evaluate(e, h.first, h.second, lines.value(e.name), tiers.value(e.name), v);
        out.sales += r.sales;
        out.profit += r.profit;
        if (r.known) out.commission += r.commission;
        out.rows << r;
    }
    return out;
}
}
