#include "backoffice/reports/engine/salerankings.h"
#include "backoffice/reports/engine/reportsql.h"
#include "backoffice/reports/engine/salesums.h"
#include "core/base/datetext.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"
#include <QMap>

namespace SaleRank {
namespace {
using SaleSums::Bound;

QString kindsOf(int docType)
{
    switch (docType) {
    case 1: return QStringLiteral("{4}");
    case 2: return QStringLiteral("{5}");
    default: return QStringLiteral("{4,5}");
    }
}

// The goods lines of the filter: whole months from the month summary, other days from
// the journal; the journal alone when a filter needs columns the summary lacks.
QString goodsSource(Bound &b, const GoodsFilter &f)
{
    b.bind(QStringLiteral("kinds"), kindsOf(f.docType));
    const QString extra = SaleSums::lineFilters(b, f.partner, f.warehouse, f.handler);
    if (!extra.isEmpty()) return SaleSums::journalLines(b, f.from, f.to, QStringLiteral("j"), extra);
    return SaleSums::goodsLines(b, f.from, f.to);
}

void goodsConditions(Bound &b, const GoodsFilter &f)
{
    SaleSums::addContains(b, {QStringLiteral("s.P_ID"), QStringLiteral("p.P_Name"), QStringLiteral("p.P_NameShort"), QStringLiteral("p.P_Tm")},
                          f.goodsText, QStringLiteral("goods"));
    if (!f.classes.isEmpty()) {
        b.add(QStringLiteral("p.P_Specifications = any(:classes::text[])"));
        b.bind(QStringLiteral("classes"), DMx::TextArray(f.classes));
    }
}

const char *Figures = "sum(s.uq) as xssl, sum(s.v) as xsje, sum(s.w) as xscb, sum(s.v) - sum(s.w) as lr";

void run(TMyADOQuery &q, const QString &sql, const Bound &b, const QStringList &settings = {})
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    b.bindAll(q);
    ReportSql::OpenWithSettings(q, settings);
}

// Partner or handler rows of the day summary for the period.
QString partySource(Bound &b, const QString &dim, const QDate &from, const QDate &to, bool backOfficeOnly)
{
    b.bind(QStringLiteral("dfrom"), DateText::date(from));
    b.bind(QStringLiteral("dto"), DateText::date(to));
    return QStringLiteral("select s.Code, s.Name, s.Zt, s.q, s.uq, s.v, s.w from kv_SalePartyDay s where s.Dim = '%1'"
                          " and s.Zt in (4, 5) and s.Day >= :dfrom and s.Day <= :dto%2")
        .arg(dim, backOfficeOnly ? QStringLiteral(" and s.Pos = 0") : QString());
}

// Sales and returns apart, as the spending and staff summaries show them; quantities in
// base units (uq), as every sales report counts them.
const char *SplitFigures =
    "sum(case when s.Zt = 4 then s.uq else 0 end) as xssl, sum(case when s.Zt = 4 then s.v else 0 end) as xsje,"
    " -sum(case when s.Zt = 5 then s.uq else 0 end) as thsl, -sum(case when s.Zt = 5 then s.v else 0 end) as thje,"
    " sum(s.uq) as zsl, sum(s.v) as zje, sum(s.w) as cb, sum(s.v) - sum(s.w) as lr";

void spendConditions(Bound &b, const SpendFilter &f)
{
    if (!f.types.isEmpty()) {
        b.add(QStringLiteral("b.C_Type = any(:types::text[])"));
        b.bind(QStringLiteral("types"), DMx::TextArray(f.types));
    }
    if (!f.customer.trimmed().isEmpty()) {
        b.add(QStringLiteral("s.Name = :customer"));
        b.bind(QStringLiteral("customer"), f.customer.trimmed());
    }
}
} // namespace

void OpenGoods(TMyADOQuery &q, const GoodsFilter &f)
{
    Bound b;
    const QString source = goodsSource(b, f);
    goodsConditions(b, f);
    run(q,
        QStringLiteral("select s.P_ID, p.P_Name, p.P_Unit as T_P_Unit, p.P_Type, p.P_Specifications, k.NoteName, %1,"
                       " case when sum(s.v) = 0 then 0 else round((sum(s.v) - sum(s.w)) * 100 / sum(s.v), 4) end as ll"
                       " from (%2) s join PartBasic p on p.P_ID = s.P_ID join Part_Class k on k.Child_Num = p.P_Specifications"
                       " where true%3 group by s.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Specifications, k.NoteName order by s.P_ID")
            .arg(QLatin1String(Figures), source, b.andAll()),
        // The goods and their classes are joined with the period's rows as whole sets:
        // with the goods' class statistics out of date the planner expects one classed
        // goods item and reads every month row and journal line of the period again for
        // each of the thousands there are.
        b, SessionSettings::WholeSets());
}

QVector<QVector<QVariant>> ClassRows(TMyADOQuery &goods)
{
    struct Sums {
        QString name;
        Currency xssl, xsje, xscb, lr;
    };
    QMap<QString, Sums> byClass;
    for (goods.First(); !goods.Eof(); goods.Next()) {
        Sums &c = byClass[goods.FieldByName(QStringLiteral("P_Specifications")).AsString()];
        c.name = goods.FieldByName(QStringLiteral("NoteName")).AsString();
        c.xssl += goods.FieldByName(QStringLiteral("xssl")).AsCurrency();
        c.xsje += goods.FieldByName(QStringLiteral("xsje")).AsCurrency();
        c.xscb += goods.FieldByName(QStringLiteral("xscb")).AsCurrency();
        c.lr += goods.FieldByName(QStringLiteral("lr")).AsCurrency();
    }
    QVector<QVector<QVariant>> rows;
    for (auto it = byClass.cbegin(); it != byClass.cend(); ++it)
        rows << QVector<QVariant>{it.key(), it->name, QVariant::fromValue(it->xssl), QVariant::fromValue(it->xsje), QVariant::fromValue(it->xscb),
                                  QVariant::fromValue(it->lr)};
    return rows;
}

void OpenCustomers(TMyADOQuery &q, const CustomerFilter &f)
{
    Bound b;
    const QString source = partySource(b, QStringLiteral("C"), f.from, f.to, false);
    if (!f.types.isEmpty()) {
        b.add(QStringLiteral("b.C_Type = any(:types::text[])"));
        b.bind(QStringLiteral("types"), DMx::TextArray(f.types));
    }
    SaleSums::addContains(b, {QStringLiteral("s.Code"), QStringLiteral("s.Name"), QStringLiteral("b.C_Tel"), QStringLiteral("b.C_NameShort")},
                          f.text, QStringLiteral("text"));
    run(q,
        QStringLiteral("select s.Code as DW_ID, s.Name as DW_Name, %1 from (%2) s join CustomerBasic b on b.C_ID = s.Code"
                       " where true%3 group by s.Code, s.Name order by s.Code, s.Name")
            .arg(QLatin1String(Figures), source, b.andAll()),
        b);
}

void OpenCustomerTypes(TMyADOQuery &q, const CustomerFilter &f)
{
    Bound b;
    const QString source = partySource(b, QStringLiteral("C"), f.from, f.to, false);
    if (!f.types.isEmpty()) {
        b.add(QStringLiteral("b.C_Type = any(:types::text[])"));
        b.bind(QStringLiteral("types"), DMx::TextArray(f.types));
    }
    run(q,
        QStringLiteral("select b.C_Type, t.NoteName, %1 from (%2) s join CustomerBasic b on b.C_ID = s.Code"
                       " join Customer_Type t on t.Child_Num = b.C_Type where true%3 group by b.C_Type, t.NoteName order by b.C_Type")
            .arg(QLatin1String(Figures), source, b.andAll()),
        b);
}

void OpenHandlers(TMyADOQuery &q, const HandlerFilter &f)
{
    Bound b;
    const QString source = partySource(b, QStringLiteral("E"), f.from, f.to, true);
    if (!f.text.trimmed().isEmpty()) {
        b.add(QStringLiteral("s.Code in (select e.Personnel_Name from PersonnelBasic e where e.Personnel_id ilike :text"
                             " or e.Personnel_Name ilike :text or e.Personnel_NameShort ilike :text)"));
        b.bind(QStringLiteral("text"), DMx::ContainsPattern(f.text.trimmed()));
    }
    run(q,
        QStringLiteral("select s.Code as Personnel_Name, %1 from (%2) s where true%3 group by s.Code order by xssl desc, s.Code")
            .arg(QLatin1String(Figures), source, b.andAll()),
        b);
}

namespace {
void openSpend(TMyADOQuery &q, const SpendFilter &f, bool byType)
{
    Bound b;
    const QString source = partySource(b, QStringLiteral("C"), f.from, f.to, true);
    spendConditions(b, f);
    // rows keyed by customer code, or by type name (two types of one name share a row)
    const QString keyed = byType ? QStringLiteral("t.NoteName as khlx, '' as khid")
                                 : QStringLiteral("s.Code as khid, min(s.Name) as khmc");
    const QString join = byType ? QStringLiteral(" join Customer_Type t on t.Child_Num = b.C_Type") : QString();
    const QString key = byType ? QStringLiteral("t.NoteName") : QStringLiteral("s.Code");
    run(q,
        QStringLiteral("select %1, %2 from (%3) s join CustomerBasic b on b.C_ID = s.Code%4 where true%5 group by %6 order by zje desc, %6")
            .arg(keyed, QLatin1String(SplitFigures), source, join, b.andAll(), key),
        b);
}
} // namespace

void OpenSpendByCustomer(TMyADOQuery &q, const SpendFilter &f) { openSpend(q, f, false); }
void OpenSpendByType(TMyADOQuery &q, const SpendFilter &f) { openSpend(q, f, true); }

void OpenStaffSummary(TMyADOQuery &q, const StaffFilter &f)
{
    Bound b;
    QString source;
    if (f.classes.isEmpty()) {
        source = partySource(b, QStringLiteral("E"), f.from, f.to, false);
        if (!f.handler.isEmpty()) {
            b.add(QStringLiteral("s.Code = :handler"));
            b.bind(QStringLiteral("handler"), f.handler);
        }
    } else {
        Bound period;
        period.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to, QStringLiteral("p"));
        for (const auto &[name, v] : period.values) b.bind(name, v);
        source = QStringLiteral("select coalesce(c.Personnel_Name, '') as Code, c.Zt, coalesce(c.Unit_SL, 0) as uq, %1 as v, %2 as w"
                                " from StockChange c join PartBasic p on p.P_ID = c.P_ID where c.Zt in (4, 5) and %3"
                                " and p.P_Specifications = any(:classes::text[])%4")
                     .arg(SaleSums::amountOf(), SaleSums::costOf(), period.conditions.join(QStringLiteral(" and ")),
                          f.handler.isEmpty() ? QString() : QStringLiteral(" and c.Personnel_Name = :handler"));
        b.bind(QStringLiteral("classes"), DMx::TextArray(f.classes));
        if (!f.handler.isEmpty()) b.bind(QStringLiteral("handler"), f.handler);
    }
    run(q,
        QStringLiteral("select case when s.Code = '' then '无经办人' else s.Code end as ygmc, %1 from (%2) s where true%3"
                       " group by 1 order by zje desc, 1")
            .arg(QLatin1String(SplitFigures), source, b.andAll()),
        b);
}
}
