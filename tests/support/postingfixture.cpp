#include "tests/support/postingfixture.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QFile>
#include <QStringList>
#include <QRegularExpression>

namespace PostingFixture {

static const char *kObjects[] = {
    "p_S_Stock", "p_Insert_Stock", "p_Update_Stock", "p_Insert_StockSP", "p_SaveRK", "p_SaveCK", "p_SavePOSCK",
    "p_UpdataStock", "p_GetBcjf", "p_Getid", "p_S_StockSL", "p_S_StockKbSL", "p_S_MinimumPrice", "p_PurchasePrice",
    "p_SaveDJ", "p_PostLines", "p_FifoConsume", "p_ReduceHeld", "p_Getdqje", "insert_CK_dqje", "update_CK_dqje", "insert_RK_dqje", "update_RK_dqje",
};

Currency scalar(const QString &sql, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.IsEmpty() ? Currency() : q.Fields(0).AsCurrency();
}

int pagesRead(const QString &call, const QString &conn)
{
    static const QRegularExpression hits(QStringLiteral("shared hit=(\\d+)"));
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("explain (analyze, buffers, costs off, timing off) select ") + call);
    int pages = -1;
    for (int i = 0; i < 2; ++i) {
        q.OpenQuery();
        pages = -1;
        for (; !q.Eof() && !q.Fields(0).AsString().startsWith(QLatin1String("Planning")); q.Next())
            if (const auto m = hits.match(q.Fields(0).AsString()); m.hasMatch() && pages < 0) pages = m.captured(1).toInt();
    }
    return pages;
}

static void exec(const QString &conn, const QString &sql, const QList<QVariant> &params = {})
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    for (int i = 0; i < params.size(); ++i) q.setParam(i, params[i]);
    q.ExecQuery();
}

void installObject(const QString &name, const QString &conn)
{
    QFile f(QStringLiteral(":/sql/objects/%1.sql").arg(name));
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("missing object script ") + name);
    TRmoHelper h(conn);
    h.RunScript(QString::fromUtf8(f.readAll()));
}

void ensureSchema(const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select to_regclass('stockchange') is not null, to_regclass('settlement_balance') is not null,"
                             " to_regproc('p_savedj') is not null and to_regproc('p_claimnumber') is not null"
                             " and to_regproc('p_postlines') is not null"));
    q.OpenQuery();
    const bool tables = q.Fields(0).AsBoolean(), balance = q.Fields(1).AsBoolean(), objects = q.Fields(2).AsBoolean();
    if (!tables) throw DbError(QStringLiteral("the database holds no account-set tables"));
    if (!objects || !balance)
        for (const char *o : kObjects) installObject(QString::fromLatin1(o), conn);
}

void addGoods(const Goods &g, const QString &conn)
{
    exec(conn, QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Unit, P_A_Unit, Unit_Connec, P_Costing, Kc_SP, tc, Tc_Money,"
                              " P_MinimumPrice, Lately_PurchasePrice, P_jf, P_jf_zt) values (:v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7,:v8,:v9,0,0,0)"),
         {g.id, g.name.isEmpty() ? g.id : g.name, g.unit, g.auxUnit, g.unitConnec, g.costing, g.kcSp, g.tc,
          g.tcMoney.toVariant(), g.minimumPrice.toVariant()});
}

void addSettlement(const QString &name, Currency opening, const QString &conn)
{
    exec(conn, QStringLiteral("insert into Settlement (Settlement, S_Money, dqje) values (:v0, :v1, :v1)"), {name, opening.toVariant()});
}

void addCustomer(const QString &id, const QString &name, const QString &conn)
{
    exec(conn, QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_Money) values (:v0, :v1, 0)"), {id, name});
}

void addSupplier(const QString &id, const QString &name, const QString &conn)
{
    exec(conn, QStringLiteral("insert into ProvideBasic (Provide_id, Provide_Name, Provide_Money) values (:v0, :v1, 0)"), {id, name});
}

Currency stockOf(const QString &goods, const QString &warehouse, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select coalesce(sum(Part_SL),0) from Stock where P_ID=:v0 and W_Name=:v1"));
    q.setParams(goods, warehouse);
    q.OpenQuery();
    return q.Fields(0).AsCurrency();
}

Currency movementSum(const QString &goods, const QString &warehouse, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select coalesce(sum(case when Zt in (1,2,5,8,10,12,13) then abs(Unit_SL)"
                             " when Zt = 4 then -Unit_SL else -abs(Unit_SL) end),0) from StockChange where P_ID=:v0 and W_Name=:v1"));
    q.setParams(goods, warehouse);
    q.OpenQuery();
    return q.Fields(0).AsCurrency();
}

Currency openLayers(const QString &goods, const QString &warehouse, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select coalesce(sum(t_sl),0) from StockChange where P_ID=:v0 and W_Name=:v1 and t_sl>0"
                             " and (Zt in (1,2,5,8,10,12,13) or (Zt = 4 and Unit_SL < 0))"));
    q.setParams(goods, warehouse);
    q.OpenQuery();
    return q.Fields(0).AsCurrency();
}

int badLayers(const QString &conn)
{
    // (a remainder out of range, or the spent flag not following it)
    return int(scalar(QStringLiteral("select count(*) from StockChange where (Zt in (1,2,5,8,10,12,13) or (Zt = 4 and Unit_SL < 0))"
                                     " and (t_sl < 0 or t_sl > abs(Unit_SL)"
                                     " or (coalesce(t_sl, 0) > 0) = coalesce(Layer_Spent, false))"), conn).toDouble());
}

// The rows where kept summary `table` and the same summary written afresh from the whole
// journal (by `statement`, its upkeep statement's text, which inserts "into <table> as
// <alias>") differ.
static int freshDifferences(const QString &conn, const QString &table, const QString &alias, const QString &statement)
{
    const QString fresh = QStringLiteral("kv_fresh_") + table;
    exec(conn, QStringLiteral("drop table if exists %1").arg(fresh));
    exec(conn, QStringLiteral("create temp table %1 (like %2 including all)").arg(fresh, table));
    exec(conn, QStringLiteral("do $$ begin execute replace(%1, 'insert into %2 as %3', 'insert into %4 as %3'); end $$")
                   .arg(statement, table, alias, fresh));
    return int(scalar(QStringLiteral("select count(*) from ((select * from %1 except select * from %2)"
                                     " union all (select * from %2 except select * from %1)) x").arg(fresh, table), conn).toDouble());
}

// The same for a summary kept in writer slots (`table` with alias d): its rows added
// over the slots per `keys` against a fresh sum (a slot row that came back to nothing
// stays, so only totals with something in them count).
static int slotDifferences(const QString &conn, const QString &table, const QString &statement, const QString &keys,
                           const QStringList &sums)
{
    const QString fresh = QStringLiteral("kv_fresh_") + table;
    exec(conn, QStringLiteral("drop table if exists %1").arg(fresh));
    exec(conn, QStringLiteral("create temp table %1 (like %2 including all)").arg(fresh, table));
    exec(conn, QStringLiteral("do $$ begin execute replace(%1, 'insert into %2 as d', 'insert into %3 as d'); end $$")
                   .arg(statement, table, fresh));
    QStringList summed, sizes;
    for (const QString &c : sums) {
        summed << QStringLiteral("sum(%1)").arg(c);
        if (c != QLatin1String("n")) sizes << QStringLiteral("abs(%1)").arg(c);
    }
    const QString overSlots = QStringLiteral("(select %1, %2 from %3 group by %1 having sum(n) <> 0 or sum(%4) <> 0)")
                                  .arg(keys, summed.join(u','), QStringLiteral("%1"), sizes.join(u'+'));
    const QString kept = overSlots.arg(table), made = overSlots.arg(fresh);
    return int(scalar(QStringLiteral("select count(*) from ((%1 except %2) union all (%2 except %1)) x").arg(kept, made), conn).toDouble());
}

int summaryDifferences(const QString &conn)
{
    const int days = freshDifferences(conn, QStringLiteral("StockDaySum"), QStringLiteral("d"), QStringLiteral("kv_StockDaySumSql('StockChange', 1)"));
    // the totals per day or month, warehouse and kind
    const int periods = slotDifferences(conn, QStringLiteral("StockPeriodSum"), QStringLiteral("kv_StockPeriodSumSql('StockChange', 1, '0')"),
                                        QStringLiteral("Lvl, Day, W_Name, Zt"),
                                        {QStringLiteral("n"), QStringLiteral("q"), QStringLiteral("v"), QStringLiteral("w"),
                                         QStringLiteral("dsl"), QStringLiteral("dje"), QStringLiteral("sl")});
    // what each goods item ever received and sold per warehouse
    const int lives = freshDifferences(conn, QStringLiteral("StockLifeSum"), QStringLiteral("l"), QStringLiteral("kv_StockLifeSumSql('StockChange', 1)"));
    // purchases and sales per month, goods item, line unit and kind
    const int goodsMonths = freshDifferences(conn, QStringLiteral("kv_GoodsUnitMonth"), QStringLiteral("g"),
                                             QStringLiteral("kv_GoodsMonthSql('StockChange', 1)"));
    // purchases and sales per year, goods item and kind, over every warehouse and per
    // warehouse (a database as an earlier build left it has none of the later figures
    // until its upgrade)
    const auto made = [&conn](const char *table) {
        return scalar(QStringLiteral("select count(*) from pg_class where relname = '%1'"
                                     " and relnamespace = current_schema()::regnamespace").arg(QLatin1String(table)), conn) > Currency();
    };
    const int goodsYears = made("kv_goodsyearsum") ? freshDifferences(conn, QStringLiteral("kv_GoodsYearSum"), QStringLiteral("y"),
                                                                      QStringLiteral("kv_GoodsYearSql('StockChange', 1)"))
                                                   : 0;
    // the same sums per year, goods item, line unit and kind
    const int goodsUnitYears = made("kv_goodsunityear") ? freshDifferences(conn, QStringLiteral("kv_GoodsUnitYear"), QStringLiteral("g"),
                                                                           QStringLiteral("kv_GoodsUnitYearSql('StockChange', 1)"))
                                                        : 0;
    // purchases per day, goods item and supplier
    const int supplierGoods = made("kv_suppliergoodsday")
                                  ? freshDifferences(conn, QStringLiteral("kv_SupplierGoodsDay"), QStringLiteral("s"),
                                                     QStringLiteral("kv_SupplierGoodsSql('StockChange', 1)"))
                                  : 0;
    // the goods and repair item lines of sales-side documents per day
    const int lines = slotDifferences(conn, QStringLiteral("SalesLineDaySum"),
                                      QStringLiteral("kv_SalesLineDaySumSql(kv_SalesLinesAll(), 1)"),
                                      QStringLiteral("Src, Day"),
                                      {QStringLiteral("n"), QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr"), QStringLiteral("ze")});
    // the rankings' sums per day, partner or handler, kind and counter flag
    const int parties = slotDifferences(conn, QStringLiteral("kv_SalePartyDay"), QStringLiteral("kv_SaleSumSql('StockChange', 1, '0')"),
                                        QStringLiteral("Day, Dim, Code, Name, Zt, Pos"),
                                        {QStringLiteral("n"), QStringLiteral("q"), QStringLiteral("uq"), QStringLiteral("v"),
                                         QStringLiteral("w"), QStringLiteral("t")});
    // the partner rows of those sums over all days, kept from the day rows
    const int partnersAllDays =
        made("kv_salepartyall")
            ? freshDifferences(conn, QStringLiteral("kv_SalePartyAll"), QStringLiteral("a"),
                               QStringLiteral("kv_SalePartyAllSql('kv_SalePartyDay')"))
            : 0;
    // the sales heads' totals per customer and, per day, warehouse and operator, their
    // amounts and payments (the member deposits that share the second aside)
    const int customers = slotDifferences(conn, QStringLiteral("kv_CustomerSpend"), QStringLiteral("kv_CustomerSpendSql('PJ_CK')"),
                                          QStringLiteral("C_id"), {QStringLiteral("n"), QStringLiteral("ys"), QStringLiteral("qk")});
    // (with the business history's rows of the heads, per row kind)
    const int takings = slotDifferences(conn, QStringLiteral("TakingsDaySum"), QStringLiteral("kv_TakingsHeadsSql('PJ_CK', '0')"),
                                        QStringLiteral("Day, W_Name, U_Name, Kind, RowKind"),
                                        {QStringLiteral("n"), QStringLiteral("ys"), QStringLiteral("ss"), QStringLiteral("yh"),
                                         QStringLiteral("yfk"), QStringLiteral("cb"), QStringLiteral("qk"), QStringLiteral("xj"),
                                         QStringLiteral("czk"), QStringLiteral("xyk"), QStringLiteral("djq"), QStringLiteral("jf"),
                                         QStringLiteral("hn"), QStringLiteral("hys"), QStringLiteral("hss"), QStringLiteral("hyh"),
                                         QStringLiteral("hyfk")});
    // the purchase-side heads' business history rows per day and row kind
    const int purchaseRows = made("kv_purchaserowsday")
                                 ? slotDifferences(conn, QStringLiteral("kv_PurchaseRowsDay"),
                                                   QStringLiteral("kv_PurchaseRowsDaySql('PJ_RK', '0')"), QStringLiteral("Day, RowKind"),
                                                   {QStringLiteral("n"), QStringLiteral("hn"), QStringLiteral("hys"), QStringLiteral("hss"),
                                                    QStringLiteral("hyh"), QStringLiteral("hyfk")})
                                 : 0;
    // the purchase-side heads' totals per supplier over all dates (the payables ledger)
    const int suppliers = made("kv_supplierledger")
                              ? freshDifferences(conn, QStringLiteral("kv_SupplierLedger"), QStringLiteral("d"),
                                                 QStringLiteral("kv_SupplierLedgerSql('PJ_RK')"))
                              : 0;
    // the sales-side heads' totals per customer and handler over all dates (the receivables ledger)
    const int customerLedger = made("kv_customerledger")
                                   ? freshDifferences(conn, QStringLiteral("kv_CustomerLedger"), QStringLiteral("d"),
                                                      QStringLiteral("kv_CustomerLedgerSql('PJ_CK')"))
                                   : 0;
    return days + periods + lives + goodsMonths + goodsUnitYears + goodsYears + supplierGoods + lines + parties + partnersAllDays +
           customers + takings + purchaseRows + suppliers + customerLedger;
}

QStringList booksFaults(const QString &conn)
{
    QStringList faults;
    const auto collect = [&](const QString &what, const QString &sql) {
        TMyADOQuery q(conn);
        q.SQL.Add(sql);
        q.OpenQuery();
        for (; !q.Eof(); q.Next()) {
            QStringList cols;
            for (int i = 0; i < q.FieldCount(); ++i) cols << q.Fields(i).AsString();
            faults << what + QStringLiteral(": ") + cols.join(QStringLiteral(" | "));
        }
    };
    // the movements of goods kept in stock (a repair's labour is no goods movement),
    // each with its direction and its value in (+) or out (-)
    const QString moves = QStringLiteral(
        "with m as (select c.P_ID, c.W_Name, p.P_Costing,"
        "   case when c.Zt in (1,2,5,8,10,12,13) then abs(coalesce(c.Unit_SL, 0))"
        "        when c.Zt = 4 then -coalesce(c.Unit_SL, 0) else -abs(coalesce(c.Unit_SL, 0)) end as q,"
        "   case when c.Zt in (1,2,5,8,10,12,13) then abs(coalesce(c.CB_JE, round(coalesce(c.Cb, 0) * coalesce(c.Sl, 0), 4)))"
        "        when c.Zt = 4 then -coalesce(c.CB_JE, round(coalesce(c.Cb, 0) * coalesce(c.Sl, 0), 4))"
        "        else -abs(coalesce(c.CB_JE, round(coalesce(c.Cb, 0) * coalesce(c.Sl, 0), 4))) end as v"
        "   from StockChange c join PartBasic p on p.P_ID = c.P_ID"
        "  where coalesce(p.Kc_SP, 0) = 0 and coalesce(c.wx_zt, 0) <> 1"
        // an average-cost change moves the value by what it keeps, without a journal row
        "  union all select x.P_ID, x.W_Name, p.P_Costing, 0,"
        "         coalesce(x.CB_JE, round((coalesce(x.H_CB, 0) - coalesce(x.y_cb, 0)) * coalesce(x.SL, 0), 4))"
        "    from CB_Change x join PartBasic p on p.P_ID = x.P_ID where coalesce(p.Kc_SP, 0) = 0),"
        " t as (select P_ID, W_Name, sum(q) as q, sum(v) as v from m group by P_ID, W_Name),"
        " s as (select s.P_ID, s.W_Name, p.P_Costing, coalesce(s.Part_SL, 0) as sl, coalesce(s.Part_CB, 0) as cb,"
        "              coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4)) as zje,"
        "              kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE) as value"
        "         from Stock s join PartBasic p on p.P_ID = s.P_ID where coalesce(p.Kc_SP, 0) = 0),"
        " l as (select c.P_ID, c.W_Name, sum(c.t_sl) as q,"
        "              sum(kv_LayerValue(kv_LayerFullValue(c.Zt, c.Dj, c.Sl, c.dzl, c.Cb, c.CB_JE, c.Layer_JE), abs(c.Unit_SL), c.t_sl)) as v"
        "         from StockChange c where c.t_sl > 0 and (c.Zt in (1,2,5,8,10,12,13) or (c.Zt = 4 and c.Unit_SL < 0))"
        "        group by c.P_ID, c.W_Name)");
    collect(QStringLiteral("stock is not the sum of its movements (goods, warehouse, stock, movements)"),
            moves + QStringLiteral(" select coalesce(s.P_ID, t.P_ID), coalesce(s.W_Name, t.W_Name), s.sl, t.q"
                                   " from s full join t on t.P_ID = s.P_ID and t.W_Name = s.W_Name"
                                   " where coalesce(s.sl, 0) <> coalesce(t.q, 0) order by 1, 2"));
    collect(QStringLiteral("first-in first-out layers do not hold the stock (goods, warehouse, stock, layers, value, layers' value)"),
            moves + QStringLiteral(" select s.P_ID, s.W_Name, s.sl, coalesce(l.q, 0), s.value, coalesce(l.v, 0)"
                                   " from s left join l on l.P_ID = s.P_ID and l.W_Name = s.W_Name"
                                   " where s.P_Costing = '先进先出法' and (coalesce(l.q, 0) <> greatest(s.sl, 0)"
                                   "       or (s.sl >= 0 and s.value <> coalesce(l.v, 0))) order by 1, 2"));
    collect(QStringLiteral("value is not quantity × unit cost (goods, warehouse, stock, unit cost, value)"),
            moves + QStringLiteral(" select s.P_ID, s.W_Name, s.sl, s.cb, s.zje from s"
                                   " where s.P_Costing <> '先进先出法'"
                                   "   and abs(s.zje - round(s.sl * s.cb, 4)) > abs(s.sl) * 0.00005 + 0.0001 order by 1, 2"));
    collect(QStringLiteral("value without quantity (goods, warehouse, value)"),
            moves + QStringLiteral(" select s.P_ID, s.W_Name, s.zje from s where s.sl = 0 and s.zje <> 0 order by 1, 2"));
    collect(QStringLiteral("value created or lost: in less out is not the stock value (goods, warehouse, in - out, value)"),
            moves + QStringLiteral(" select coalesce(s.P_ID, t.P_ID), coalesce(s.W_Name, t.W_Name), t.v, s.zje"
                                   " from s full join t on t.P_ID = s.P_ID and t.W_Name = s.W_Name"
                                   " where coalesce(s.zje, 0) <> coalesce(t.v, 0) order by 1, 2"));
    // (naming the summary folds what the postings queued for it first)
    collect(QStringLiteral("per-goods stock totals are not the stock rows summed (goods, kept rows, quantity, value both ways,"
                           " summed rows, quantity, value both ways)"),
            QStringLiteral(
                "with kept as (select P_ID, sum(n) as n, sum(sl) as sl, sum(fv) as fv, sum(av) as av from StockGoodsSum"
                "  group by P_ID having sum(n) <> 0 or sum(sl) <> 0 or sum(fv) <> 0 or sum(av) <> 0),"
                " anew as (select coalesce(P_ID, '') as P_ID, count(*) as n, sum(coalesce(Part_SL, 0)) as sl,"
                "  sum(coalesce(Part_ZJE, round(coalesce(Part_SL, 0) * coalesce(Part_CB, 0), 4))) as fv,"
                "  sum(round(coalesce(Part_SL, 0) * coalesce(Part_CB, 0), 4)) as av from Stock group by 1)"
                " select coalesce(k.P_ID, a.P_ID), k.n, k.sl, k.fv, k.av, a.n, a.sl, a.fv, a.av"
                " from kept k full join anew a on a.P_ID = k.P_ID"
                " where (k.n, k.sl, k.fv, k.av) is distinct from (a.n, a.sl, a.fv, a.av) order by 1"));
    const int layers = badLayers(conn);
    if (layers > 0) faults << QStringLiteral("layers out of range: %1").arg(layers);
    // what a head keeps of the business history's rows, whoever wrote the count (the
    // head's trigger or a posting that brings it; an account set from before the count
    // has none)
    if (scalar(QStringLiteral("select count(*) from pg_proc where proname = 'kv_historyrowsrk'"), conn) > Currency())
        collect(QStringLiteral("a head's history rows are not what its lines give (head, kept rows, kind, counted rows, kind)"),
                QStringLiteral(
                    "select h.id, h.kv_rows, h.kv_zt, x.n, x.kind from PJ_CK h cross join lateral kv_HistoryRows(h.id, h.Date_Time) x"
                    " where (h.kv_rows, h.kv_zt) is distinct from (x.n, x.kind)"
                    " union all select h.id, h.kv_rows, h.kv_zt, x.n, x.kind from PJ_RK h"
                    " cross join lateral kv_HistoryRowsRK(h.id, h.Date_Time) x where (h.kv_rows, h.kv_zt) is distinct from (x.n, x.kind)"
                    " order by 1"));
    collect(QStringLiteral("account balance is not its opening plus its movements (account, kept, movements)"),
            QStringLiteral(
                "with m as (select Settlement as a, -coalesce(SF, 0) as je from PJ_RK"
                " union all select Settlement, case when left(coalesce(id, ''), 2) = 'LS' and Dj_zt = 1"
                "                                   then coalesce(FK_Xj, 0) + coalesce(FK_Xyk, 0) else coalesce(SS, 0) end from PJ_CK"
                " union all select Settlement, coalesce(S_Money, 0) from Settlement"
                " union all select mc, coalesce(je, 0) from Xj_Yh_jl"
                " union all select Settlement, case zt when 0 then -coalesce(je, 0) when 1 then coalesce(je, 0) else 0 end from Fy_Sr_jl"
                " union all select Settlement, coalesce(M_M_Money, 0) from M_Money),"
                " t as (select a, sum(je) as je from m where a is not null group by a)"
                " select coalesce(b.Settlement, t.a), b.Balance, t.je from Settlement_Balance b full join t on t.a = b.Settlement"
                " where coalesce(b.Balance, 0) <> coalesce(t.je, 0) order by 1"));
    return faults;
}
}
