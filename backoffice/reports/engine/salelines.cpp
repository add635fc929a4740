#include "backoffice/reports/engine/salelines.h"
#include "backoffice/reports/engine/salesums.h"
#include "core/base/datetext.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace SaleLines {
namespace {
using SaleSums::Bound;

Bound conditionsOf(const Filter &f)
{
    Bound b;
    b.add(QStringLiteral("c.Zt in (4, 5)"));
    b.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to, QStringLiteral("p"));
    if (!f.handler.isEmpty()) {
        b.add(QStringLiteral("c.Personnel_Name = :handler"));
        b.bind(QStringLiteral("handler"), f.handler);
    }
    if (!f.classes.isEmpty()) {
        b.add(QStringLiteral("p.P_Specifications = any(:classes::text[])"));
        b.bind(QStringLiteral("classes"), DMx::TextArray(f.classes));
    }
    if (f.customersOnly) {
        b.add(QStringLiteral("c.id not like 'LS%'"));
        QString customer = QStringLiteral("exists (select 1 from CustomerBasic b where b.C_ID = c.DW_ID");
        if (!f.types.isEmpty()) {
            customer += QStringLiteral(" and b.C_Type = any(:types::text[])");
            b.bind(QStringLiteral("types"), DMx::TextArray(f.types));
        }
        b.add(customer + u')');
        if (!f.customer.trimmed().isEmpty()) {
            b.add(QStringLiteral("c.DW_Name = :customer"));
            b.bind(QStringLiteral("customer"), f.customer.trimmed());
        }
    }
    return b;
}
} // namespace

void PreparePage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    Bound b = conditionsOf(f);
    const QStringList key = after.toString().split(u'\t');
    if (!after.isNull() && key.size() == 2) {
        b.add(QStringLiteral("c.Date_Time <= :adate and (c.Date_Time, c.Auto_ID) < (:adate, :aid::int)"));
        b.bind(QStringLiteral("adate"), key[0]);
        b.bind(QStringLiteral("aid"), key[1]);
    }
    b.bind(QStringLiteral("limit"), limit);
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select c.id, c.Zt, c.Ztsm, c.P_ID, p.P_Name, c.T_P_Unit, c.dzl, c.Dj, c.Sl as sl, %1 as zje, %1 - %2 as lr,"
                             " c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.bz,"
                             " c.Date_Time || chr(9) || c.Auto_ID as kv_key"
                             " from StockChange c join PartBasic p on p.P_ID = c.P_ID where true%3"
                             " order by c.Date_Time desc, c.Auto_ID desc limit :limit")
                  .arg(SaleSums::amountOf(), SaleSums::costOf(), b.andAll()));
    b.bindAll(q);
}

void OpenPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    PreparePage(q, f, after, limit);
    q.OpenQuery();
}

namespace {
// Without a class the footer is read from the kept day summary of handlers or
// partners (ix_salerank.sql), which holds the same sums per day.
void prepareSummaryTotals(TMyADOQuery &q, const Filter &f)
{
    Bound b;
    b.add(f.customersOnly ? QStringLiteral("s.Dim = 'C' and s.Pos = 0") : QStringLiteral("s.Dim = 'E'"));
    b.add(QStringLiteral("s.Zt in (4, 5) and s.Day >= :dfrom and s.Day <= :dto"));
    b.bind(QStringLiteral("dfrom"), DateText::date(f.from));
    b.bind(QStringLiteral("dto"), DateText::date(f.to));
    if (!f.handler.isEmpty()) {
        b.add(f.customersOnly ? QStringLiteral("false") : QStringLiteral("s.Code = :handler"));
        if (!f.customersOnly) b.bind(QStringLiteral("handler"), f.handler);
    }
    if (f.customersOnly) {
        QString customer = QStringLiteral("exists (select 1 from CustomerBasic b where b.C_ID = s.Code");
        if (!f.types.isEmpty()) {
            customer += QStringLiteral(" and b.C_Type = any(:types::text[])");
            b.bind(QStringLiteral("types"), DMx::TextArray(f.types));
        }
        b.add(customer + u')');
        if (!f.customer.trimmed().isEmpty()) {
            b.add(QStringLiteral("s.Name = :customer"));
            b.bind(QStringLiteral("customer"), f.customer.trimmed());
        }
    }
    q.SQL.Add(QStringLiteral("select coalesce(sum(s.n), 0) as n, coalesce(sum(s.q), 0) as sl, coalesce(sum(s.v), 0) as zje,"
                             " coalesce(sum(s.v - s.w), 0) as lr from kv_SalePartyDay s where ") + b.conditions.join(QStringLiteral(" and ")));
    b.bindAll(q);
}
} // namespace

Totals ReadTotals(const Filter &f, const QString &connectionName)
{
    TMyADOQuery q(connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName);
    if (f.classes.isEmpty() && !(f.customersOnly && !f.handler.isEmpty())) {
        prepareSummaryTotals(q, f);
    } else {
        const Bound b = conditionsOf(f);
        q.SQL.Add(QStringLiteral("select count(*) as n, coalesce(sum(c.Sl), 0) as sl, coalesce(sum(%1), 0) as zje,"
                                 " coalesce(sum(%1 - %2), 0) as lr from StockChange c join PartBasic p on p.P_ID = c.P_ID where true%3")
                      .arg(SaleSums::amountOf(), SaleSums::costOf(), b.andAll()));
        b.bindAll(q);
    }
    q.OpenQuery();
    Totals t;
    t.count = q.FieldByName(QStringLiteral("n")).AsLargeInt();
    for (const char *field : {"sl", "zje", "lr"})
        t.sums.insert(QLatin1String(field), q.FieldByName(QLatin1String(field)).AsCurrency());
    return t;
}

void OpenCommissionLines(TMyADOQuery &q, const QString &handler, const QDate &from, const QDate &to)
{
    Bound b;
    b.addDayRange(QStringLiteral("c.Date_Time"), from, to, QStringLiteral("p"));
    b.bind(QStringLiteral("handler"), handler);
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select c.P_ID, p.P_Name, p.P_Unit, c.Dj as dj, c.Sl as sl, round(c.Dj * c.Sl, 4) as zje, c.tcje"
                             " from StockChange c join PartBasic p on p.P_ID = c.P_ID"
                             " where c.Zt in (4, 5) and c.Personnel_Name = :handler%1 order by c.Date_Time, c.Auto_ID")
                  .arg(b.andAll()));
    b.bindAll(q);
    q.OpenQuery();
}
}
