#include "backoffice/members/engine/reminders.h"
#include "backoffice/members/engine/calendar.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace Reminders {
namespace {
const QString Day = QStringLiteral("yyyy-MM-dd");
}

void Repayments(TMyADOQuery &q, Due due, int days, const QDate &today)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select a.id, a.Date_Time, b.C_Name, b.C_Tel, b.C_Linkman, b.C_Address, a.Personnel_Name,"
                             " coalesce(a.YS_je, 0) - coalesce(a.SS_je, 0) - coalesce(a.YH_je, 0) - coalesce(a.yfk_je, 0) as qk,"
                             " a.HK_Date_Time, a.bz, a.Dj_zt"
                             " from PJ_CK a join CustomerBasic b on b.C_ID = a.C_id"
                             " where a.Dj_zt in (1, 4)"
                             " and coalesce(a.YS_je, 0) - coalesce(a.SS_je, 0) - coalesce(a.YH_je, 0) - coalesce(a.yfk_je, 0) > 0"));
    switch (due) {
    case Due::Today:
        q.SQL.Add(QStringLiteral("and coalesce(left(a.HK_Date_Time, 10), '') = :v0"));
        q.setParam(QStringLiteral("v0"), today.toString(Day));
        break;
    case Due::Overdue:
        q.SQL.Add(QStringLiteral("and coalesce(left(a.HK_Date_Time, 10), '') < :v0"));
        q.setParam(QStringLiteral("v0"), today.toString(Day));
        break;
    case Due::All: break;
    case Due::NextDays:
        q.SQL.Add(QStringLiteral("and coalesce(left(a.HK_Date_Time, 10), '') > :v0 and coalesce(left(a.HK_Date_Time, 10), '') <= :v1"));
        q.setParam(QStringLiteral("v0"), today.toString(Day));
        q.setParam(QStringLiteral("v1"), today.addDays(days).toString(Day));
        break;
    }
    q.SQL.Add(QStringLiteral("order by a.HK_Date_Time, a.Date_Time, a.id"));
}

void CustomerSales(TMyADOQuery &q, bool idleOn, int days, bool totalOn, Currency total, const QDate &today)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select * from (select b.C_ID, b.C_Name, t.rq, coalesce(t.zje, 0) as zje, b.C_Linkman,"
                             " b.C_Tel, b.C_Address, b.C_BZ from CustomerBasic b"
                             " left join (select C_id, max(Date_Time) as rq,"
                             " sum(coalesce(YS_je, 0) - coalesce(YH_je, 0)) as zje from PJ_CK group by C_id) t"
                             " on t.C_id = b.C_ID where coalesce(b.C_Stop, 0) = 0) c where true"));
    if (idleOn) {
        q.SQL.Add(QStringLiteral("and (c.rq is null or left(c.rq, 10) < :v0)"));
        q.setParam(QStringLiteral("v0"), today.addDays(-days).toString(Day));
    }
    if (totalOn) {
        q.SQL.Add(QStringLiteral("and c.zje < :v1"));
        q.setParam(QStringLiteral("v1"), total.toVariant());
    }
    q.SQL.Add(QStringLiteral("order by c.C_ID"));
}

BirthdayDays BirthdayDaysOf(const QDate &today, int days)
{
    BirthdayDays r;
    const int n = qBound(0, days, 366);
    for (int i = 0; i <= n; ++i) {
        const QDate d = today.addDays(i);
        const QString g = d.toString(QStringLiteral("MM-dd"));
        if (!r.gregorian.contains(g)) r.gregorian << g;
        // members born on 29 February: on the 28th in common years
        if (g == QStringLiteral("02-28") && !QDate::isLeapYear(d.year()) && !r.gregorian.contains(QStringLiteral("02-29")))
            r.gregorian << QStringLiteral("02-29");
        const QString l = Calendar::LunarDateText(1, d);
        if (l.isEmpty()) continue;
        if (!r.lunar.contains(l)) r.lunar << l;
        // a short lunar month: when the range runs on into the next month, birthdays
        // on the days the month lacks (up to the 30th) belong to it as well
        if (i < n && Calendar::LunarDateText(1, d.addDays(1)).endsWith(QStringLiteral("-01"))) {
            for (int day = l.mid(3).toInt() + 1; day <= 30; ++day) {
                const QString extra = l.left(3) + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
                if (!r.lunar.contains(extra)) r.lunar << extra;
            }
        }
    }
    return r;
}

void Birthdays(TMyADOQuery &q, const QDate &today, int days)
{
    const BirthdayDays d = BirthdayDaysOf(today, days);
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select M_ID, M_Name, '公历' || M_Birthday as M_Birthday, M_Tel, m_Address, M_Bz from Member"
                             " where BirState = 0 and coalesce(M_Birthday, '') <> '' and M_Birthday = any(:v0::text[])"
                             " union all"
                             " select M_ID, M_Name, '农历' || M_Birthday as M_Birthday, M_Tel, m_Address, M_Bz from Member"
                             " where BirState = 1 and coalesce(M_Birthday, '') <> '' and M_Birthday = any(:v1::text[])"));
    q.setParam(QStringLiteral("v0"), DMx::TextArray(d.gregorian));
    q.setParam(QStringLiteral("v1"), DMx::TextArray(d.lunar));
}
}
