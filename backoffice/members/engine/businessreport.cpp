#include "backoffice/members/engine/businessreport.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/platform/sms.h"
#include "core/platform/smsrecord.h"

namespace BusinessReport {
namespace {
struct Bounds {
    QString from, to; // "yyyy-mm-dd" of the first and last day
    int width;        // 10 or 7
};
Bounds boundsOf(bool monthly, const QString &from, const QString &to)
{
    if (!monthly) return {from, to, 10};
    return {from.left(7) + QStringLiteral("-01"), to.left(7) + QStringLiteral("-31"), 7};
}

QString wareTest(bool ware) { return ware ? QStringLiteral(" and W_Name = :v2") : QString(); }

// Per period unit and kind: a = Σ dj·sl, b = Σ dj·sl·dzl, c = Σ dj·|sl|,
// d = Σ dj·|sl|·dzl. The period summary StockPeriodSum (per day or month, warehouse
// and kind, no goods) holds v, which for kinds 2, 8 and 10 is dj·sl (a) and for sales
// (kind 4) dj·sl·dzl (b): those kinds, nearly every movement, are read from its few
// rows per day. The other kinds need the day summary's sa, sv and sd: kinds 1, 3, 7
// and 9 from its in-and-out index, sales returns (5) from its trade index, each by kind
// and day from the index alone and summed per kind and day in the index's order (no
// hashing of many rows), then per period unit. Repair labour rows, which both
// summaries leave out, come from the journal (those of kind 6, as the repair posting
// writes them, count in no figure).
QString kindSums(int width, bool ware)
{
    return QStringLiteral("select rq, Zt, sum(a) as a, sum(b) as b, sum(c) as c, sum(d) as d from ("
                          "select left(Day, %1) as rq, Zt, 0 as a, sum(sv) as b, 0 as c, 0 as d from StockDaySum"
                          " where Zt = 5 and Day between :v0 and :v1%2 group by Zt, Day"
                          " union all "
                          "select left(Day, %1), Zt, sum(sa), 0, sum(v), sum(sd) from StockDaySum"
                          " where Zt in (1, 3, 7, 9) and Day between :v0 and :v1%2 group by Zt, Day"
                          " union all "
                          "select Day, Zt, case when Zt = 4 then 0 else sum(v) end, case when Zt = 4 then sum(v) else 0 end, 0, 0"
                          " from StockPeriodSum where Lvl = %3 and Zt in (2, 4, 8, 10)"
                          " and Day between left(:v0, %1) and left(:v1, %1)%2 group by Day, Zt) s"
                          " group by 1, 2"
                          " union all "
                          "select left(Date_Time, %1) collate \"C\", Zt, sum(kv_LineAmount(Dj, Sl)), sum(kv_LineAmount(Dj, Sl, dzl)),"
                          " sum(kv_LineAmount(Dj, abs(Sl))), sum(kv_LineAmount(Dj, abs(Sl), dzl)) from StockChange"
                          " where wx_zt = 1 and Zt <> 6 and left(Date_Time, 10) between :v0 and :v1%2 group by 1, 2")
        .arg(width)
        .arg(wareTest(ware))
        .arg(width == 7 ? 1 : 0);
}

// The sales heads' money per period unit, from the takings summary.
QString receiptSums(int width, bool ware)
{
    return QStringLiteral("select left(Day, %1) as rq, sum(ys) as ys, sum(yh) as yh, sum(cb) as cb, sum(qk) as qk,"
                          " sum(xj) as xj, sum(czk) as czk, sum(xyk) as xyk, sum(djq) as djq, sum(jf) as jf"
                          " from TakingsDaySum where Day between :v0 and :v1%2 group by 1")
        .arg(width)
        .arg(wareTest(ware));
}

// Member deposits per period unit (every warehouse).
QString depositSums(int width)
{
    return QStringLiteral("select left(Day, %1) as rq, sum(hyjf) as hyjf from TakingsDaySum"
                          " where Day between :v0 and :v1 and nd <> 0 group by 1")
        .arg(width);
}

void bind(TMyADOQuery &q, const Bounds &b, const QString &warehouse)
{
    q.setParam(QStringLiteral("v0"), b.from);
    q.setParam(QStringLiteral("v1"), b.to);
    if (!warehouse.isEmpty()) q.setParam(QStringLiteral("v2"), warehouse);
}
} // namespace

void Rows(TMyADOQuery &q, const Period &p)
{
    const Bounds b = boundsOf(p.monthly, p.from, p.to);
    const bool ware = !p.warehouse.isEmpty();
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral(
                  "with k as (%1), m as (%2), j as (%3), u as ("
                  " select rq,"
                  "  sum(case when Zt in (1, 2, 3, 8, 10) then a else 0 end) as rkje,"
                  "  sum(case when Zt in (7, 9) then d when Zt in (4, 5) then b else 0 end) as ckje,"
                  "  sum(case when Zt = 9 then a else 0 end) as bsje, sum(case when Zt = 10 then a else 0 end) as byje,"
                  "  0 as xsje, 0 as xscb, 0 as yhje, 0 as qkje, 0 as lrje, 0 as yyje, 0 as hyjf from k group by rq"
                  " union all"
                  " select rq, 0, 0, 0, 0, ys, cb, yh, qk, ys - yh - cb, xj + xyk + djq + jf, 0 from m"
                  " union all"
                  " select rq, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, hyjf from j)"
                  " select rq, sum(rkje) as rk_je, sum(ckje) as ck_je, sum(bsje) as bs_je, sum(byje) as by_je,"
                  " sum(xsje) - sum(yhje) as xs_je, sum(xscb) as xs_cb, sum(yhje) as yh_je, sum(qkje) as qk_je,"
                  " sum(hyjf) as jfje, sum(lrje) + sum(bsje) + sum(byje) as lr_je, sum(hyjf) + sum(yyje) as yyzz"
                  " from u group by rq order by rq")
                  .arg(kindSums(b.width, ware), receiptSums(b.width, ware), depositSums(b.width)));
    bind(q, b, p.warehouse);
}

Detail DetailOf(const QString &rq, const QString &warehouse, const QString &connection)
{
    const bool monthly = rq.size() == 7;
    const Bounds b = boundsOf(monthly, rq, rq);
    const bool ware = !warehouse.isEmpty();
    Detail r;
    TMyADOQuery q = connection.isEmpty() ? TMyADOQuery() : TMyADOQuery(connection);
    q.SQL.Add(QStringLiteral("select Zt, sum(a) as a, sum(b) as b, sum(c) as c, sum(d) as d from (%1) k group by Zt")
                  .arg(kindSums(b.width, ware)));
    bind(q, b, warehouse);
    q.OpenQuery();
    Currency rk, ck, bs, by;
    for (; !q.Eof(); q.Next()) {
        const int zt = q.FieldByName(QStringLiteral("Zt")).AsInteger();
        const Currency a = q.FieldByName(QStringLiteral("a")).AsCurrency(), bb = q.FieldByName(QStringLiteral("b")).AsCurrency(),
                       c = q.FieldByName(QStringLiteral("c")).AsCurrency(), d = q.FieldByName(QStringLiteral("d")).AsCurrency();
        switch (zt) {
        case 1: r.qcjz += a; break;
        case 2: r.jhrk += a; break;
        case 3: r.cgth -= a; break;
        case 8: r.dbrk += a; break;
        case 10: r.byrk += a; by += a; break;
        case 4: r.xsck += bb; ck += bb; break;
        case 5: r.xsth -= bb; ck += bb; break;
        case 7: r.dbck += c; ck += d; break;
        case 9: r.bsck += c; ck += d; bs += a; break;
        default: break;
        }
        if (zt == 1 || zt == 2 || zt == 3 || zt == 8 || zt == 10) rk += a;
    }
    r.rkze = rk;
    r.ckze = ck;
    r.bs = bs.abs();
    r.by = by;
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(receiptSums(b.width, ware));
    bind(q, b, warehouse);
    q.OpenQuery();
    Currency ys, yh;
    for (; !q.Eof(); q.Next()) {
        ys += q.FieldByName(QStringLiteral("ys")).AsCurrency();
        yh += q.FieldByName(QStringLiteral("yh")).AsCurrency();
        r.xscb += q.FieldByName(QStringLiteral("cb")).AsCurrency();
        r.qkje += q.FieldByName(QStringLiteral("qk")).AsCurrency();
        r.xj += q.FieldByName(QStringLiteral("xj")).AsCurrency();
        r.czk += q.FieldByName(QStringLiteral("czk")).AsCurrency();
        r.xyk += q.FieldByName(QStringLiteral("xyk")).AsCurrency();
        r.djq += q.FieldByName(QStringLiteral("djq")).AsCurrency();
        r.jf += q.FieldByName(QStringLiteral("jf")).AsCurrency();
    }
    r.xsje = ys - yh;
    r.lr = ys - yh - r.xscb + bs + by;
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(depositSums(b.width));
    bind(q, b, QString());
    q.OpenQuery();
    for (; !q.Eof(); q.Next()) r.hyjf += q.FieldByName(QStringLiteral("hyjf")).AsCurrency();
    r.yyze = r.hyjf + r.xj + r.xyk + r.djq + r.jf;
    return r;
}

QString OwnerSmsText(bool monthly, const RowText &r)
{
    const QString day = monthly ? QStringLiteral("当月") : QStringLiteral("当日");
    return (monthly ? QStringLiteral("(营业月报表)日期:") : QStringLiteral("(营业日报表)日期:")) + r.rq +
           QStringLiteral("入库金额:") + r.rk.format(2) + QStringLiteral("出库金额:") + r.ck.format(2) +
           QStringLiteral("销售金额:") + r.xs.format(2) + QStringLiteral("销售成本:") + r.cb.format(2) +
           QStringLiteral("销售欠款:") + r.qk.format(2) + QStringLiteral("会员交费:") + r.jf.format(2) + day +
           QStringLiteral("利润:") + r.lr.format(2) + day + QStringLiteral("营业额:") + r.yyzz.format(2);
}

QString Phones()
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select Tel from Sys_Setup limit 1"));
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

void SetPhones(const QString &phones)
{
    DMx::ExeSQL(QStringLiteral("update Sys_Setup set Tel = :v0"), {phones.trimmed()});
}

QString SendToOwner(const QString &phones, const QString &text)
{
    const QString tel = phones.trimmed();
    QString result;
    Sms::SMS_Send(tel, text.trimmed(), result);
    SmsRecord::Write(tel, text, QString(), result, OwnerSmsKind);
    return result;
}
}
