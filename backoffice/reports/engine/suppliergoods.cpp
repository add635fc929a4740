#include "backoffice/reports/engine/suppliergoods.h"
#include "backoffice/reports/engine/salesums.h"
#include "core/db/myadoquery.h"

namespace SupplierGoods {
void Open(TMyADOQuery &q, const Filter &f)
{
    SaleSums::Bound b;
    SaleSums::addPeriod(b, QStringLiteral("c"), f.from, f.to);
    SaleSums::Bound pur = b;
    if (!f.supplier.trimmed().isEmpty()) {
        pur.add(QStringLiteral("c.DW_Name = :supplier"));
        pur.bind(QStringLiteral("supplier"), f.supplier);
    }
    SaleSums::addContains(pur, {QStringLiteral("c.P_ID"), QStringLiteral("p.P_Name"), QStringLiteral("p.P_NameShort"), QStringLiteral("p.P_Tm")},
                          f.goodsText, QStringLiteral("goods"));
    // Sales and stock are those of the goods bought (for a supplier: goods it delivered,
    // which is all the merge keeps).
    const QString sql = QStringLiteral(
        "with pur as (select c.DW_ID, c.DW_Name, c.P_ID, p.P_Name, p.P_Unit, p.P_Type,"
        "  sum(coalesce(c.Unit_SL, 0)) as jhsl, sum(%1) as jhzje"
        "  from StockChange c join PartBasic p on p.P_ID = c.P_ID where c.Zt in (2, 3) and %3"
        "  group by c.DW_ID, c.DW_Name, c.P_ID, p.P_Name, p.P_Unit, p.P_Type),"
        " sal as (select c.P_ID, sum(coalesce(c.Unit_SL, 0)) as xssl, sum(%1) as xszje, sum(%2) as xscb"
        "  from StockChange c where c.Zt in (4, 5) and %4 and c.P_ID in (select P_ID from pur) group by c.P_ID),"
        " stk as (select s.P_ID, sum(coalesce(s.Part_SL, 0)) as kcsl,"
        "  sum(coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4))) as kczje"
        "  from Stock s where s.P_ID in (select P_ID from pur) group by s.P_ID)"
        " select pur.P_ID as spid, pur.P_Name as spmc, pur.P_Unit as dw, pur.P_Type as gg, pur.DW_ID as ghsid,"
        " pur.DW_Name as ghsmc, pur.jhsl, pur.jhzje, coalesce(sal.xssl, 0) as xssl, coalesce(sal.xszje, 0) as xszje,"
        " coalesce(sal.xscb, 0) as xscb, coalesce(sal.xszje, 0) - coalesce(sal.xscb, 0) as xslr,"
        " coalesce(stk.kcsl, 0) as kcsl, coalesce(stk.kczje, 0) as kczje"
        " from pur left join sal on sal.P_ID = pur.P_ID left join stk on stk.P_ID = pur.P_ID"
        " order by pur.P_ID, pur.DW_Name, pur.DW_ID")
                            .arg(SaleSums::amountOf(), SaleSums::costOf(), pur.conditions.join(QStringLiteral(" and ")),
                                 b.conditions.join(QStringLiteral(" and ")));
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    pur.bindTo(q);
    q.OpenQuery();
}

void OpenLines(TMyADOQuery &q, const QString &goods, const QDate &from, const QDate &to, int which)
{
    SaleSums::Bound b;
    SaleSums::addPeriod(b, QStringLiteral("c"), from, to);
    b.bind(QStringLiteral("goods"), goods);
    const char *kinds = which == 1 ? "(2, 3)" : which == 2 ? "(4, 5)" : "(2, 3, 4, 5)";
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select c.Auto_ID, c.id, c.Zt, c.Ztsm, c.P_ID, p.P_Name, c.T_P_Unit, c.Dj, c.dzl, c.Sl as sl, %1 as zje,"
                             " c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Compare_ZW"
                             " from StockChange c join PartBasic p on p.P_ID = c.P_ID where c.P_ID = :goods and c.Zt in %2%3"
                             " order by c.Date_Time, c.Auto_ID")
                  .arg(SaleSums::amountOf(), QLatin1String(kinds), b.andAll()));
    b.bindTo(q);
    q.OpenQuery();
}
}
