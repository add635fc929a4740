#include "backoffice/stock/engine/stockviews.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"


namespace StockViews {
namespace {
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The first-in first-out layer rows: inbound rows that open a layer, and goods an
// exchange took back.
const QString kLayerRows = QStringLiteral("(c.Zt in (1, 2, 5, 8, 10, 12, 13) or (c.Zt = 4 and c.Unit_SL < 0))");
} // namespace

QString PlainText(Currency v)
{
    QString t = v.format(4);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.'))) t.chop(1);
    return t;
}

QMap<QPair<QString, QString>, StockValue> StockValues(const QList<QPair<QString, QString>> &pairs, const QString &conn)
{
    QStringList goods, wares;
    for (const auto &p : pairs) {
        goods << p.first;
        wares << p.second;
    }
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select P_ID, W_Name, Part_SL, kv_StockUnitCost(zje, Part_SL, Part_CB), zje"
                             " from kv_StockValues(cast(:v0 as varchar[]), cast(:v1 as varchar[]))"));
    q.setParams(DMx::TextArray(goods), DMx::TextArray(wares));
    q.OpenQuery();
    QMap<QPair<QString, QString>, StockValue> out;
    for (; !q.Eof(); q.Next())
        out.insert({q.Fields(0).AsString(), q.Fields(1).AsString()},
                   {q.Fields(2).AsCurrency(), q.Fields(3).AsCurrency(), q.Fields(4).AsCurrency()});
    return out;
}

void StockList(TMyADOQuery &q, bool hideZero, const QString &warehouse, const QString &text, const QStringList &classes,
               const QVariant &after, int limit)
{
    DMx::OpenSQL(q, QStringLiteral("select * from p_S_Stock1(:v0, :v1, :v2, cast(:v3 as text[]), '', cast(:v4 as text), cast(:v5 as int))"),
                 {hideZero ? 1 : 0, warehouse, text.trimmed(), DMx::TextArray(classes), after.isNull() ? QVariant() : after,
                  limit > 0 ? QVariant(limit) : QVariant()});
}

Totals ReadTotals(TMyADOQuery &q, const QStringList &fields)
{
    Totals t;
    t.count = q.Fields(0).AsLargeInt();
    for (int i = 0; i < fields.size(); ++i) t.sums.insert(fields[i], q.Fields(i + 1).AsCurrency());
    return t;
}

Totals StockListTotals(bool hideZero, const QString &warehouse, const QString &text, const QStringList &classes,
                       const QString &conn)
{
    TMyADOQuery q(conn);
    if (text.trimmed().isEmpty()) {
        // every goods item: the stock rows added up as they lie, without grouping them by goods
        q.SQL.Add(QStringLiteral("select n, zsl, zje, xsze from kv_S_Stock1Totals(:v0, :v1, cast(:v2 as text[]))"));
        q.setParams(hideZero ? 1 : 0, warehouse, DMx::TextArray(classes));
    } else {
        // a search: the goods it finds, added up
        q.SQL.Add(QStringLiteral("select count(*), coalesce(sum(zsl), 0), coalesce(sum(zje), 0), coalesce(sum(xsze), 0)"
                                 " from p_S_Stock1(:v0, :v1, :v2, cast(:v3 as text[]), '')"));
        q.setParams(hideZero ? 1 : 0, warehouse, text.trimmed(), DMx::TextArray(classes));
    }
    q.OpenQuery();
    return ReadTotals(q, {QStringLiteral("zsl"), QStringLiteral("zje"), QStringLiteral("xsze")});
}

void Movements(TMyADOQuery &q, const QString &warehouse, const QString &text, const QDate &from, const QDate &to,
               const QDate &today, const QString &chainId)
{
    DMx::OpenSQL(q, QStringLiteral("select * from p_S_Stock3(:v0, :v1, :v2, :v3, :v4, :v5)"),
                 {warehouse, text.trimmed(), day(from), day(to), day(today), chainId});
}

QStringList MovementSumFields()
{
    return {QStringLiteral("qcsl"),   QStringLiteral("qcje"),   QStringLiteral("cg_sl"),  QStringLiteral("cg_je"),
            QStringLiteral("xt_sl"),  QStringLiteral("xt_je"),  QStringLiteral("by_sl"),  QStringLiteral("by_je"),
            QStringLiteral("dr_sl"),  QStringLiteral("dr_je"),  QStringLiteral("cf_slr"), QStringLiteral("cf_cbr"),
            QStringLiteral("kb_slr"), QStringLiteral("kb_cbr"), QStringLiteral("rksl"),   QStringLiteral("rkje"),
            QStringLiteral("xs_sl"),  QStringLiteral("xs_je"),  QStringLiteral("ct_sl"),  QStringLiteral("ct_je"),
            QStringLiteral("bs_sl"),  QStringLiteral("bs_je"),  QStringLiteral("dc_sl"),  QStringLiteral("dc_je"),
            QStringLiteral("cf_slc"), QStringLiteral("cf_cbc"), QStringLiteral("kb_slc"), QStringLiteral("kb_cbc"),
            QStringLiteral("cksl"),   QStringLiteral("ckje"),   QStringLiteral("qmsl"),   QStringLiteral("qmje")};
}

void MovementPage(TMyADOQuery &q, const MovementFilter &f, const QVariant &after, int limit)
{
    // the text goes as typed: the summary treats a text of blanks as no search
    DMx::OpenSQL(q, QStringLiteral("select * from p_S_Stock3(:v0, :v1, :v2, :v3, :v4, '', cast(:v5 as text), cast(:v6 as int))"),
                 {f.warehouse, f.text, day(f.from), day(f.to), day(f.today), after.isNull() ? QVariant() : after, limit});
}

Totals MovementTotals(const MovementFilter &f, const QString &conn)
{
    const QStringList fields = MovementSumFields();
    TMyADOQuery q(conn);
    if (f.text.trimmed().isEmpty()) {
        // every goods item: the kept totals per warehouse and kind
        q.SQL.Add(QStringLiteral("select n, ") + fields.join(QStringLiteral(", "))
                  + QStringLiteral(" from kv_S_Stock3Totals(:v0, :v1, :v2, :v3, '')"));
        q.setParams(f.warehouse, day(f.from), day(f.to), day(f.today));
    } else {
        // a search: the goods it finds, added up
        QString sql = QStringLiteral("select count(*)");
        for (const QString &c : fields) sql += QStringLiteral(", coalesce(sum(%1), 0)").arg(c);
        q.SQL.Add(sql + QStringLiteral(" from p_S_Stock3(:v0, :v1, :v2, :v3, :v4, '')"));
        q.setParams(f.warehouse, f.text, day(f.from), day(f.to), day(f.today));
    }
    q.OpenQuery();
    return ReadTotals(q, fields);
}

void WarehouseSummary(TMyADOQuery &q, const QStringList &warehouses)
{
    DMx::OpenSQL(q,
                 QStringLiteral("select s.W_Name as w_name, coalesce(sum(s.Part_SL), 0) as zsl,"
                                " coalesce(sum(kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)), 0) as zcb,"
                                " coalesce(sum(round(s.Part_SL * coalesce(p.P_RetailPrice, 0), 4)), 0) as zje"
                                " from Stock s join PartBasic p on p.P_ID = s.P_ID"
                                " where s.W_Name = any(cast(:v0 as varchar[]))"
                                " group by s.W_Name order by array_position(cast(:v0 as varchar[]), s.W_Name::varchar)"),
                 {DMx::TextArray(warehouses)});
}

void ClassSummary(TMyADOQuery &q, const QStringList &classes)
{
    DMx::OpenSQL(q,
                 // summed per class code first (one hash group per class in a parallel
                 // pass), then named: grouping the joined rows by name and code as well
                 // is planned as a sort of every stock row
                 QStringLiteral("select c.NoteName, x.P_Specifications, x.zsl, x.zcb, x.zje from ("
                                "select p.P_Specifications, coalesce(sum(s.Part_SL), 0) as zsl,"
                                " coalesce(sum(kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)), 0) as zcb,"
                                " coalesce(sum(round(s.Part_SL * coalesce(p.P_RetailPrice, 0), 4)), 0) as zje"
                                " from Stock s join PartBasic p on p.P_ID = s.P_ID"
                                " where (cardinality(cast(:v0 as varchar[])) = 0 or p.P_Specifications = any(cast(:v0 as varchar[])))"
                                " group by p.P_Specifications) x"
                                " join Part_Class c on c.Child_Num = x.P_Specifications order by x.P_Specifications"),
                 {DMx::TextArray(classes)});
}

QList<Warehouse> Warehouses(const QStringList &names)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select W_Name, id from WareBasic where W_Name = any(cast(:v0 as varchar[]))"),
                 {DMx::TextArray(names)});
    QMap<QString, QString> ids;
    for (; !q.Eof(); q.Next()) ids.insert(q.Fields(0).AsString(), q.Fields(1).AsString());
    QList<Warehouse> out;
    for (const QString &n : names)
        if (ids.contains(n)) out.append({n, ids.value(n)});
    return out;
}

QString DistributionField(const QString &wareId, const char *suffix)
{
    return QStringLiteral("F_") + wareId + QLatin1String(suffix);
}

namespace {
// The goods the distribution lists: every goods item whose code, name or short code
// contains the text (:v1 empty: all), :v0 the pattern.
const char *kDistributionGoods = "(coalesce(:v1, '') = '' or p.P_ID ilike :v0 or p.P_Name ilike :v0 or p.P_NameShort ilike :v0)";

// The stock rows of the warehouses shown (:v2 ..), for one goods item (`goods`, an
// expression) or, when empty, grouped by goods; `extra` adds aggregates.
QString shownStock(int count, const QString &goods, const QString &extra)
{
    QStringList all;
    for (int i = 0; i < count; ++i) all << QStringLiteral(":v%1").arg(i + 2);
    return QStringLiteral("select s.P_ID, sum(s.Part_SL) as sl,"
                          " sum(kv_StockValue(g.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)) as v,"
                          " sum(round(coalesce(s.Part_SL, 0) * coalesce(g.P_RetailPrice, 0), 4)) as r")
           + extra
           + QStringLiteral(" from Stock s join PartBasic g on g.P_ID = s.P_ID where s.W_Name in (%1)").arg(all.join(QStringLiteral(", ")))
           + (goods.isEmpty() ? QStringLiteral(" group by s.P_ID") : QStringLiteral(" and s.P_ID = %1 group by s.P_ID").arg(goods));
}

void bindDistribution(TMyADOQuery &q, const QList<Warehouse> &shown, const QString &text)
{
    const QString t = text.trimmed();
    q.setParam(QStringLiteral("v0"), DMx::ContainsPattern(t));
    q.setParam(QStringLiteral("v1"), t);
    for (int i = 0; i < shown.size(); ++i) q.setParam(QStringLiteral("v%1").arg(i + 2), shown[i].name);
}
} // namespace

void Distribution(TMyADOQuery &q, const QList<Warehouse> &shown, const QString &text, const QVariant &after, int limit)
{
    // :v0 pattern, :v1 the text, :v2.. the warehouses shown, then the page's key and size
    QString sums, cols;
    for (int i = 0; i < shown.size(); ++i) {
        const QString w = QStringLiteral(":v%1").arg(i + 2);
        const QString n = QString::number(i);
        sums += QStringLiteral(", sum(s.Part_SL) filter (where s.W_Name = %1) as sl%2,"
                               " sum(kv_StockValue(g.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)) filter (where s.W_Name = %1) as v%2,"
                               " max(s.Part_CB) filter (where s.W_Name = %1) as cb%2, count(*) filter (where s.W_Name = %1) as n%2")
                    .arg(w, n);
        auto as = [&](const char *suffix) {
            return QStringLiteral(" as \"%1\"").arg(DistributionField(shown[i].id, suffix).replace(u'"', QLatin1String("\"\"")));
        };
        cols += QStringLiteral(", coalesce(x.sl%1, 0)").arg(n) + as("_sl")
              + QStringLiteral(", kv_StockUnitCost(x.v%1, x.sl%1, x.cb%1)").arg(n) + as("_cb")
              + QStringLiteral(", coalesce(x.v%1, 0)").arg(n) + as("_cbzj")
              + QStringLiteral(", case when coalesce(x.n%1, 0) > 0 then coalesce(p.P_RetailPrice, 0) else 0 end").arg(n) + as("_xsj")
              + QStringLiteral(", round(coalesce(x.sl%1, 0) * coalesce(p.P_RetailPrice, 0), 4)").arg(n) + as("_xszj");
    }
    const QString key = QStringLiteral(":v%1").arg(shown.size() + 2), size = QStringLiteral(":v%1").arg(shown.size() + 3);
    const bool paged = limit > 0;
    // the goods first (a page of them in code order), then each one's stock rows
    QString goods = QStringLiteral("select p.* from PartBasic p where ") + QLatin1String(kDistributionGoods);
    if (paged && !after.isNull()) goods += QStringLiteral(" and p.P_ID > ") + key;
    goods += QStringLiteral(" order by p.P_ID");
    if (paged) goods += QStringLiteral(" limit ") + size;
    QString sql = QStringLiteral("select p.P_ID, p.P_Name, p.P_Unit, p.P_Type, coalesce(c.NoteName, '') as NoteName, p.P_NameShort")
                  + cols
                  + QStringLiteral(", coalesce(x.sl, 0) as sl, coalesce(x.v, 0) as cbzj, coalesce(x.r, 0) as xszj,"
                                   " coalesce(p.P_RetailPrice, 0) as P_RetailPrice from (")
                  + goods + QStringLiteral(") p left join Part_Class c on c.Child_Num = p.P_Specifications");
    // a page reads its goods' stock rows one goods item at a time; the whole list
    // groups every stock row once
    if (!shown.isEmpty() && paged)
        sql += QStringLiteral(" left join lateral (") + shownStock(int(shown.size()), QStringLiteral("p.P_ID"), sums)
               + QStringLiteral(") x on true");
    else if (!shown.isEmpty())
        sql += QStringLiteral(" left join (") + shownStock(int(shown.size()), QString(), sums) + QStringLiteral(") x on x.P_ID = p.P_ID");
    else
        sql += QStringLiteral(" left join (select null::varchar as P_ID, 0::numeric as sl, 0::numeric as v, 0::numeric as r) x on false");
    sql += QStringLiteral(" order by p.P_ID");
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    bindDistribution(q, shown, text);
    if (paged && !after.isNull()) q.setParam(key.mid(1), after);
    if (paged) q.setParam(size.mid(1), limit);
    q.OpenQuery();
}

DistributionSums DistributionTotals(const QList<Warehouse> &shown, const QString &text, const QString &conn)
{
    // the goods counted apart; the stock rows of the shown warehouses added up as they
    // lie (one parallel pass of the table, no grouping by goods)
    QStringList all;
    for (int i = 0; i < shown.size(); ++i) all << QStringLiteral(":v%1").arg(i + 2);
    QString sql = QStringLiteral("select (select count(*) from PartBasic p where ") + QLatin1String(kDistributionGoods) + u')';
    if (!shown.isEmpty())
        sql += QStringLiteral(", coalesce(sum(s.Part_SL), 0), coalesce(sum(kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)), 0),"
                              " coalesce(sum(round(coalesce(s.Part_SL, 0) * coalesce(p.P_RetailPrice, 0), 4)), 0)"
                              " from Stock s join PartBasic p on p.P_ID = s.P_ID where s.W_Name in (%1) and ")
                   .arg(all.join(QStringLiteral(", ")))
               + QLatin1String(kDistributionGoods);
    else
        sql += QStringLiteral(", 0, 0, 0");
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    bindDistribution(q, shown, text);
    q.OpenQuery();
    DistributionSums out;
    out.count = q.Fields(0).AsLargeInt();
    out.quantity = q.Fields(1).AsCurrency();
    out.cost = q.Fields(2).AsCurrency();
    out.retail = q.Fields(3).AsCurrency();
    return out;
}

void ChangeAverageCost(const CostChange &c, const QString &conn)
{
    TRmoHelper h(conn);
    TransactionGuard tx(h);
    TMyADOQuery r(conn);
    // the quantity, the value shown and the exact value kept
    r.SQL.Add(QStringLiteral("select s.Part_SL, kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE), p.P_Costing,"
                             " coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4))"
                             " from Stock s join PartBasic p on p.P_ID = s.P_ID"
                             " where s.P_ID = :v0 and s.W_Name = :v1 for update of s"));
    r.setParams(c.goods, c.warehouse);
    r.OpenQuery();
    if (r.Eof()) throw DbError(QStringLiteral("该商品在此仓库中没有库存记录！"));
    if (r.Fields(2).AsString() == Codes::Costing::Fifo.toString()) throw Refusal(EngineError::Code::FifoCostChange);
    const Currency sl = r.Fields(0).AsCurrency();
    const Currency value = r.Fields(1).AsCurrency();
    const Currency kept = r.Fields(3).AsCurrency();
    // the unit cost as the overview shows it: value ÷ quantity, 0 without quantity; the
    // new value quantity × the new cost, both rounded once
    TMyADOQuery o(conn);
    o.SQL.Add(QStringLiteral("select case when cast(:v0 as numeric) = 0 then 0 else round(cast(:v1 as numeric) / cast(:v0 as numeric), 4) end,"
                             " round(cast(:v0 as numeric) * cast(:v2 as numeric), 4)"));
    o.setParams(sl.toSqlText(), value.toSqlText(), c.newCost.toSqlText());
    o.OpenQuery();
    const Currency old = o.Fields(0).AsCurrency();
    const Currency revalued = o.Fields(1).AsCurrency();
    TMyADOQuery u(conn);
    u.SQL.Add(QStringLiteral("update Stock set Part_CB = cast(:v0 as numeric), Part_ZJE = cast(:v1 as numeric)"
                             " where P_ID = :v2 and W_Name = :v3"));
    u.setParams(c.newCost.toSqlText(), revalued.toSqlText(), c.goods, c.warehouse);
    u.ExecQuery();
    // the change keeps what it moved the value by (CB_JE), as a posting's journal row
    // does, so what came in less what went out plus the changes is the value kept
    const QString now = DateText::now();
    TMyADOQuery l(conn);
    l.SQL.Add(QStringLiteral("insert into CB_Change (Date_Time, P_ID, Y_CB, H_CB, SL, U_Name, W_Name, CB_JE)"
                             " values (:v0, :v1, cast(:v2 as numeric), cast(:v3 as numeric), cast(:v4 as numeric), :v5, :v6,"
                             " cast(:v7 as numeric))"));
    l.setParams(now, c.goods, old.toSqlText(), c.newCost.toSqlText(), sl.toSqlText(), c.operatorName, c.warehouse,
                (revalued - kept).toSqlText());
    l.ExecQuery();
    TMyADOQuery g(conn);
    g.SQL.Add(QStringLiteral("insert into UseLog (Date_Time, U_Name, Content) values (:v0, :v1, :v2)"));
    g.setParams(now, c.operatorName,
                QStringLiteral("[调整均价]商品编码：") + c.goods + QStringLiteral(" 由") + PlainText(old)
                    + QStringLiteral("元调整至") + c.newCostText + QStringLiteral("元"));
    g.ExecQuery();
    tx.commit();
}

QList<int> DetailKinds(int position)
{
    switch (position) {
    case 1: return {1};
    case 2: return {2};
    case 3: return {3};
    case 4: return {4};
    case 5: return {5};
    case 6: return {7, 8};
    case 7: return {9};
    case 8: return {10};
    case 9: return {11, 12};
    case 10: return {13, 14};
    default: return {};
    }
}

void Detail(TMyADOQuery &q, const DetailFilter &f)
{
    // :v0 from, :v1 to, :v2 the day after (a range the journal's date index reads),
    // :v3 warehouse, :v4 kinds, :v5 goods, :v6 pattern, :v7 text
    QString sql = QStringLiteral(
        "select c.id, c.Zt as zt, c.Ztsm as ztsm, c.P_ID, p.P_Name as p_name, round(c.Dj * coalesce(c.dzl, 1), 4) as sj,"
        " c.KC_sl, c.Cb, c.Date_Time, c.T_P_Unit, c.U_Name, c.W_Name, c.Personnel_Name, c.Settlement, c.bz,"
        " kv_LineAmount(c.Dj, abs(c.Sl), c.dzl) as zje, m.rsl, round(c.Dj * coalesce(c.dzl, 1), 4) as rsj,"
        " kv_LineAmount(c.Dj, m.rsl, c.dzl) as rzje, m.csl, round(c.Dj * coalesce(c.dzl, 1), 4) as csj,"
        " kv_LineAmount(c.Dj, m.csl, c.dzl) as czje, round(coalesce(c.KC_sl, 0) * coalesce(c.Cb, 0), 4) as cbzje"
        " from StockChange c join PartBasic p on p.P_ID = c.P_ID"
        " cross join lateral (select case when c.Zt in (1, 2, 5, 8, 10, 12, 13) then abs(c.Sl) else 0 end as rsl,"
        "  case when c.Zt in (3, 6, 7, 9, 11, 14) then abs(c.Sl) when c.Zt = 4 then c.Sl else 0 end as csl) m"
        " where c.Date_Time >= :v0 and c.Date_Time < :v2 and left(c.Date_Time, 10) between :v0 and :v1");
    if (!f.warehouse.isEmpty()) sql += QStringLiteral(" and c.W_Name = :v3");
    const QList<int> kinds = DetailKinds(f.kindPosition);
    if (!kinds.isEmpty()) sql += QStringLiteral(" and c.Zt = any(cast(:v4 as int[]))");
    const QString text = f.text.trimmed();
    if (!f.goods.isEmpty()) {
        sql += QStringLiteral(" and c.P_ID = :v5");
    } else if (!text.isEmpty()) {
        sql += QStringLiteral(" and kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm) ilike :v6");
        // candidates through the two-character index first; ILIKE decides
        if (text.size() >= 2)
            sql += QStringLiteral(" and kv_Bigrams(kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm))"
                                  " @> kv_Bigrams(cast(:v7 as text))");
    }
    sql += QStringLiteral(" order by c.Date_Time, c.Auto_ID");
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    q.setParam(QStringLiteral("v0"), day(f.from));
    q.setParam(QStringLiteral("v1"), day(f.to));
    q.setParam(QStringLiteral("v2"), day(f.to.addDays(1)));
    if (!f.warehouse.isEmpty()) q.setParam(QStringLiteral("v3"), f.warehouse);
    if (!kinds.isEmpty()) {
        QStringList k;
        for (int v : kinds) k << QString::number(v);
        q.setParam(QStringLiteral("v4"), QStringLiteral("{") + k.join(u',') + u'}');
    }
    if (!f.goods.isEmpty()) {
        q.setParam(QStringLiteral("v5"), f.goods);
    } else if (!text.isEmpty()) {
        q.setParam(QStringLiteral("v6"), DMx::ContainsPattern(text));
        if (text.size() >= 2) q.setParam(QStringLiteral("v7"), text);
    }
    q.OpenQuery();
}

Currency StockQuantity(const QString &goods, const QString &warehouse)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select coalesce(sum(Part_SL), 0) from Stock where P_ID = :v0 and (coalesce(:v1, '') = '' or W_Name = :v1)"),
                 {goods, warehouse});
    return q.Fields(0).AsCurrency();
}

QString Costing(const QString &goods)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select P_Costing from PartBasic where P_ID = :v0"), {goods});
    return q.Eof() ? QString() : q.Fields(0).AsString();
}

void GoodsStock(TMyADOQuery &q, const QString &goods, const QStringList &warehouses)
{
    DMx::OpenSQL(q,
                 QStringLiteral("select s.W_Name as w_name, s.Part_SL, kv_StockUnitCost(s.v, s.Part_SL, s.Part_CB) as Part_CB, s.v as zje"
                                " from (select s.W_Name, coalesce(s.Part_SL, 0) as Part_SL, s.Part_CB,"
                                "  kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE) as v"
                                "  from Stock s join PartBasic p on p.P_ID = s.P_ID"
                                "  where s.P_ID = :v0 and s.W_Name = any(cast(:v1 as varchar[]))) s"
                                " order by array_position(cast(:v1 as varchar[]), s.W_Name::varchar)"),
                 {goods, DMx::TextArray(warehouses)});
}

SalesFigures Sales(const QString &goods, const QString &chainId, const QDate &today)
{
    const QString d = day(today), month = day(QDate(today.year(), today.month(), 1)), year = day(QDate(today.year(), 1, 1));
    TMyADOQuery q;
    QString sql = QStringLiteral("select");
    const char *from[] = {":v1", ":v2", ":v3"};
    for (int i = 0; i < 3; ++i) {
        const QString cond = QStringLiteral("filter (where left(c.Date_Time, 10) between %1 and :v1)").arg(QLatin1String(from[i]));
        sql += QStringLiteral("%1 coalesce(sum(c.Unit_SL) %2, 0), coalesce(sum(kv_LineAmount(c.Dj, c.Sl, c.dzl)) %2, 0),"
                              " coalesce(sum(kv_LineAmount(c.Dj, c.Sl, c.dzl) - coalesce(c.CB_JE, round(c.Cb * c.Sl, 4))) %2, 0)")
                   .arg(i == 0 ? QString() : QStringLiteral(","), cond);
    }
    sql += QStringLiteral(" from StockChange c where c.P_ID = :v0 and c.Zt in (4, 5) and coalesce(c.Chain_ID, '') = coalesce(:v4, '')"
                          " and c.Date_Time >= :v3 and c.Date_Time < :v5");
    q.SQL.Add(sql);
    const QVariant values[] = {goods, d, month, year, chainId, day(today.addDays(1))};
    for (int i = 0; i < 6; ++i) q.setParam(QStringLiteral("v%1").arg(i), values[i]);
    q.OpenQuery();
    SalesFigures s;
    for (int i = 0; i < 3; ++i) {
        s.quantity[i] = q.Fields(i * 3).AsCurrency();
        s.amount[i] = q.Fields(i * 3 + 1).AsCurrency();
        s.profit[i] = q.Fields(i * 3 + 2).AsCurrency();
    }
    return s;
}

void Batches(TMyADOQuery &q, const QString &goods, const QString &warehouse)
{
    DMx::OpenSQL(q,
                 QStringLiteral("select c.id, c.Date_Time, c.T_P_Unit, c.T_P_Tm, c.Dj, c.dzl, c.Sl,"
                                " kv_LineAmount(c.Dj, c.Sl, c.dzl) as zje, c.W_Name, c.Useful_Life, c.Zt as zt, c.t_sl"
                                " from StockChange c where c.P_ID = :v0 and (coalesce(:v1, '') = '' or c.W_Name = :v1) and ")
                     + kLayerRows + QStringLiteral(" order by c.Date_Time, c.Auto_ID"),
                 {goods, warehouse});
}
}
