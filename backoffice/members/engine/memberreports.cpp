#include "backoffice/members/engine/memberreports.h"
#include "core/db/boundsql.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace MemberReports {
namespace {
const QString Day = QStringLiteral("yyyy-MM-dd");

void salesConditions(TMyADOQuery &q, const SalesFilter &f, bool withGoods)
{
    // the days as whole days on the date text itself, which the journal's date index serves
    BoundSql days;
    days.addDayRange(QStringLiteral("s.Date_Time"), f.from, f.to);
    q.SQL.Add(QStringLiteral("where s.id like 'LS%' and coalesce(s.DW_ID, '') <> '' and ") + days.sql());
    days.bindAll(q);
    if (!f.member.trimmed().isEmpty()) {
        q.SQL.Add(QStringLiteral("and (s.DW_ID ilike :v2 or s.DW_Name ilike :v2)"));
        q.setParam(QStringLiteral("v2"), DMx::ContainsPattern(f.member.trimmed()));
    }
    if (withGoods && !f.goods.trimmed().isEmpty()) {
        q.SQL.Add(QStringLiteral("and (s.P_ID ilike :v3 or p.P_Name ilike :v3 or p.P_NameShort ilike :v3)"));
        q.setParam(QStringLiteral("v3"), DMx::ContainsPattern(f.goods.trimmed()));
    }
}
} // namespace

void Tracking(TMyADOQuery &q, const TrackFilter &f)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select M_ID, M_Name, End_Rq, M_Type, M_Integral, M_Money, M_Consume,"
                             " case when M_State = 1 then '停用' else '正常' end as M_State, Add_RQ, M_Sex,"
                             " M_Birthday, End_Data, M_Tel, M_Credentials, m_Address, M_Bz from Member"));
    switch (f.kind) {
    case Track::NotSeen:
        q.SQL.Add(QStringLiteral("where coalesce(End_Rq, '') = '' or left(End_Rq, 10) <= :v0"));
        q.setParam(QStringLiteral("v0"), f.today.addDays(-f.days).toString(Day));
        break;
    case Track::Expiring:
        q.SQL.Add(QStringLiteral("where left(End_Data, 10) >= :v0 and left(End_Data, 10) < :v1"));
        q.setParam(QStringLiteral("v0"), f.today.toString(Day));
        q.setParam(QStringLiteral("v1"), f.today.addDays(f.days).toString(Day));
        break;
    case Track::LowBalance:
        q.SQL.Add(QStringLiteral("where M_Money <= :v0"));
        q.setParam(QStringLiteral("v0"), f.amount.toVariant());
        break;
    }
    q.SQL.Add(QStringLiteral("order by M_ID"));
}

void ConsumptionDetail(TMyADOQuery &q, const SalesFilter &f)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select s.id, s.Date_Time, s.DW_ID, s.DW_Name, s.P_ID, p.P_Name, p.P_Unit, s.Dj, s.dzl,"
                             " round(s.Dj * coalesce(s.dzl, 1), 4) as zhj, s.Sl as sl, kv_LineAmount(s.Dj, s.Sl, s.dzl) as zje"
                             " from StockChange s left join PartBasic p on p.P_ID = s.P_ID"));
    salesConditions(q, f, true);
    q.SQL.Add(QStringLiteral("order by s.Date_Time desc, s.id desc, s.Auto_ID"));
}

void ConsumptionSummary(TMyADOQuery &q, const SalesFilter &f)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select s.DW_ID, s.DW_Name, sum(s.Sl) as xssl, sum(kv_LineAmount(s.Dj, s.Sl, s.dzl)) as xsje,"
                             " sum(round(coalesce(s.Cb, 0) * s.Sl, 4)) as xscb,"
                             " sum(kv_LineAmount(s.Dj, s.Sl, s.dzl) - round(coalesce(s.Cb, 0) * s.Sl, 4)) as lr"
                             " from StockChange s"));
    salesConditions(q, f, false);
    q.SQL.Add(QStringLiteral("group by s.DW_ID, s.DW_Name order by s.DW_ID, s.DW_Name"));
}
}
