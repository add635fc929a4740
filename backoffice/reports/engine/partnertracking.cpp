#include "backoffice/reports/engine/partnertracking.h"
#include "backoffice/reports/engine/salesums.h"
#include "core/base/datetext.h"
#include "core/db/dbconnection.h"
#include "core/db/myadoquery.h"

namespace EventTracking {
namespace {
using SaleSums::Bound;

struct Head {
    const char *table, *partnerId, *partnerName, *due, *paid, *sm;
};
Head headOf(Side side)
{
    return side == Side::Supplier ? Head{"PJ_RK", "Provide_id", "Provide_Name", "YF_je", "SF_je", "Sm"}
                                  : Head{"PJ_CK", "C_id", "C_Name", "YS_je", "SS_je", "sm"};
}

Bound conditionsOf(Side side, const Filter &f)
{
    const Head h = headOf(side);
    Bound b;
    b.addDayRange(QStringLiteral("h.Date_Time"), f.from, f.to, QStringLiteral("p"));
    if (f.type >= 1 && f.type <= 3) {
        b.add(QStringLiteral("h.Dj_zt = :kind"));
        b.bind(QStringLiteral("kind"), f.type);
    }
    if (!f.partner.trimmed().isEmpty()) {
        b.add(QStringLiteral("h.%1 = :partner").arg(QLatin1String(h.partnerName)));
        b.bind(QStringLiteral("partner"), f.partner);
    }
    return b;
}

QString debtOf(const Head &h)
{
    return QStringLiteral("coalesce(h.%1, 0) - coalesce(h.%2, 0) - coalesce(h.YH_je, 0) - coalesce(h.yfk_je, 0)")
        .arg(QLatin1String(h.due), QLatin1String(h.paid));
}
} // namespace

QString eventText(Side side, int kind)
{
    static const char *supplier[] = {"采购进货", "采购退货", "我方付款"};
    static const char *customer[] = {"销售出库", "销售退货", "客户付款"};
    if (kind < 1 || kind > 3) return {};
    return QString::fromUtf8((side == Side::Supplier ? supplier : customer)[kind - 1]);
}

QStringList typeNames(Side side)
{
    if (side == Side::Supplier)
        return {QStringLiteral("所有事件"), QStringLiteral("进货事件"), QStringLiteral("退货事件"), QStringLiteral("付款事件")};
    return {QStringLiteral("所有事件"), QStringLiteral("销售事件"), QStringLiteral("退货事件"), QStringLiteral("收款事件")};
}

void PreparePage(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit)
{
    const Head h = headOf(side);
    Bound b = conditionsOf(side, f);
    const QStringList key = after.toString().split(u'\t');
    if (!after.isNull() && key.size() == 2) {
        b.add(QStringLiteral("h.Date_Time <= :adate and (h.Date_Time, h.id) < (:adate, :aid)"));
        b.bind(QStringLiteral("adate"), key[0]);
        b.bind(QStringLiteral("aid"), key[1]);
    }
    b.bind(QStringLiteral("limit"), limit);
    QString events = QStringLiteral("case h.Dj_zt");
    for (int k = 1; k <= 3; ++k) events += QStringLiteral(" when %1 then '%2'").arg(k).arg(eventText(side, k));
    events += QStringLiteral(" else '' end");
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select h.id, %1 as sjlx, h.Date_Time, h.%2, h.%3, h.W_Name, h.InvoiceNO, h.Personnel_Name, h.Settlement,"
                             " h.bz, h.Dj_zt, h.%4 as sm, coalesce(h.%5, 0) as %5, coalesce(h.%6, 0) as %6,"
                             " coalesce(h.YH_je, 0) as YH_je, coalesce(h.yfk_je, 0) as yfk_je, %7 as qk,"
                             " h.Date_Time || chr(9) || h.id as kv_key from %8 h where true%9"
                             " order by h.Date_Time desc, h.id desc limit :limit")
                  .arg(events, QLatin1String(h.partnerId), QLatin1String(h.partnerName), QLatin1String(h.sm), QLatin1String(h.due),
                       QLatin1String(h.paid), debtOf(h), QLatin1String(h.table), b.andAll()));
    b.bindAll(q);
}

void OpenPage(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit)
{
    PreparePage(q, side, f, after, limit);
    q.OpenQuery();
}

Totals ReadTotals(Side side, const Filter &f, const QString &connectionName)
{
    const Head h = headOf(side);
    const Bound b = conditionsOf(side, f);
    TMyADOQuery q(connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName);
    q.SQL.Add(QStringLiteral("select count(*) as n, coalesce(sum(h.%1), 0) as %1, coalesce(sum(h.%2), 0) as %2,"
                             " coalesce(sum(h.YH_je), 0) as YH_je, coalesce(sum(h.yfk_je), 0) as yfk_je, coalesce(sum(%3), 0) as qk"
                             " from %4 h where true%5")
                  .arg(QLatin1String(h.due), QLatin1String(h.paid), debtOf(h), QLatin1String(h.table), b.andAll()));
    b.bindAll(q);
    q.OpenQuery();
    Totals t;
    t.count = q.FieldByName(QStringLiteral("n")).AsLargeInt();
    for (const char *field : {h.due, h.paid, "YH_je", "yfk_je", "qk"})
        t.sums.insert(QLatin1String(field), q.FieldByName(QLatin1String(field)).AsCurrency());
    return t;
}
}

namespace CustomerTracking {
QList<Row> Load(const QString &connectionName)
{
    TMyADOQuery q(connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName);
    // The last back-office sale is the newest "CK" sale head of the customer (its
    // lines carry the head's date and customer), the last entry of the customer in the
    // index of posted sale heads by customer and date (ix_customertracking.sql); the
    // totals are kept per customer by the head triggers.
    q.SQL.Add(QStringLiteral(
        "select b.C_ID, b.C_Name, t.NoteName, b.C_Linkman, b.C_Tel, b.C_Personnel_Name, b.C_Address,"
        " coalesce((select max(k.Date_Time) from PJ_CK k where k.C_id = b.C_ID and k.id like 'CK%' and k.Dj_zt = 1), '') as xsrq,"
        " coalesce(s.ys, 0) as xsje, coalesce(s.qk, 0) as qkje"
        " from CustomerBasic b left join Customer_Type t on t.Child_Num = b.C_Type"
        " left join kv_CustomerSpend s on s.C_id = b.C_ID order by b.C_ID"));
    q.OpenQuery();
    QList<Row> rows;
    for (; !q.Eof(); q.Next()) {
        Row r;
        r.c_id = q.FieldByName(QStringLiteral("C_ID")).AsString();
        r.c_name = q.FieldByName(QStringLiteral("C_Name")).AsString();
        r.khlx = q.FieldByName(QStringLiteral("NoteName")).AsString();
        r.lxr = q.FieldByName(QStringLiteral("C_Linkman")).AsString();
        r.lxdh = q.FieldByName(QStringLiteral("C_Tel")).AsString();
        r.ywy = q.FieldByName(QStringLiteral("C_Personnel_Name")).AsString();
        r.lxdz = q.FieldByName(QStringLiteral("C_Address")).AsString();
        r.xsrq = q.FieldByName(QStringLiteral("xsrq")).AsString();
        r.xsje = q.FieldByName(QStringLiteral("xsje")).AsCurrency();
        r.qkje = q.FieldByName(QStringLiteral("qkje")).AsCurrency();
        rows << r;
    }
    return rows;
}

namespace {
bool compare(Currency v, Compare op, Currency amount)
{
    switch (op) {
    case Compare::Greater: return v > amount;
    case Compare::Less: return v < amount;
    case Compare::NotEqual: return v != amount;
    default: return v == amount;
    }
}
} // namespace

bool matches(const Row &r, const Condition &c, const QDate &today)
{
    switch (c.page) {
    case Page::Time:
        if (c.never) return r.xsrq.isEmpty();
        return r.xsrq.isEmpty() || r.xsrq <= DateText::date(today.addDays(-c.days));
    case Page::Amount:
        return compare(r.xsje, c.op, c.amount);
    case Page::Debt:
        if (c.never) return r.qkje <= Currency();
        return compare(r.qkje, c.op, c.amount);
    }
    return false;
}
}

namespace GoodsTracking {
void PreparePage(TMyADOQuery &q, bool neverSold, int days, const QVariant &after, int limit)
{
    SaleSums::Bound b;
    const QStringList key = after.toString().split(u'\t');
    QString from;
    if (!after.isNull() && key.size() == 2) {
        from = QStringLiteral(" where P_ID >= :apid");
        b.add(QStringLiteral("(g.P_ID, x.DW_Name) > (:apid, :adw)"));
        b.bind(QStringLiteral("apid"), key[0]);
        b.bind(QStringLiteral("adw"), key[1]);
    }
    if (neverSold) {
        b.add(QStringLiteral("s.xsrq is null"));
    } else {
        b.add(QStringLiteral("(s.xsrq is null or s.xsrq > to_char(x.jhrq::timestamp + :days * interval '1 day', 'YYYY-MM-DD HH24:MI:SS'))"));
        b.bind(QStringLiteral("days"), days);
    }
    b.bind(QStringLiteral("limit"), limit);
    q.CloseQuery();
    q.SQL.Clear();
    // goods in code order with their stock; per goods its suppliers' last purchases and
    // its last sale, each read through the journal's goods index
    q.SQL.Add(QStringLiteral(
                  "select g.P_ID as p_id, p.P_Name as p_name, p.P_Unit as dw, p.P_Type as gg, g.kcsl, x.jhrq,"
                  " coalesce(s.xsrq, '') as xsrq, x.DW_Name as dwname, p.P_BZ as bz, g.P_ID || chr(9) || x.DW_Name as kv_key"
                  " from (select P_ID, sum(coalesce(Part_SL, 0)) as kcsl from Stock%1 group by P_ID) g"
                  " join PartBasic p on p.P_ID = g.P_ID"
                  " cross join lateral (select coalesce(c.DW_Name, '') as DW_Name, max(c.Date_Time) as jhrq from StockChange c"
                  "  where c.P_ID = g.P_ID and c.Zt = 2 group by 1) x"
                  " left join lateral (select max(c.Date_Time) as xsrq from StockChange c where c.P_ID = g.P_ID and c.Zt = 4) s on true"
                  " where true%2 order by g.P_ID, x.DW_Name limit :limit")
                  .arg(from, b.andAll()));
    b.bindAll(q);
}

void OpenPage(TMyADOQuery &q, bool neverSold, int days, const QVariant &after, int limit)
{
    PreparePage(q, neverSold, days, after, limit);
    q.OpenQuery();
}
}
