#include "backoffice/documents/engine/heldlists.h"
#include "core/base/codes.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace HeldLists {
namespace {
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
int dateFlag(const Filter &f) { return f.byDate ? 1 : 0; }
}

void openHeld(TMyADOQuery &q, int kind, const Filter &f)
{
    DMx::OpenSQL(q, QStringLiteral("select * from p_OpenTemp(:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8)"),
                 {kind, f.id, f.partner, f.handler, dateFlag(f), day(f.from), day(f.to), f.showTaken ? 1 : 0, f.chainId});
}

void openPostedPurchases(TMyADOQuery &q, const Filter &f)
{
    DMx::OpenSQL(q, QStringLiteral("select * from p_OpenTemp2(:v0, :v1, :v2, :v3, :v4, :v5, :v6)"),
                 {f.id, f.partner, f.handler, dateFlag(f), day(f.from), day(f.to), f.chainId});
}

void openPostedSales(TMyADOQuery &q, const Filter &f)
{
    DMx::OpenSQL(q, QStringLiteral("select * from p_OpenTemp3(:v0, :v1, :v2, :v3, :v4, :v5, :v6)"),
                 {f.id, f.partner, f.handler, dateFlag(f), day(f.from), day(f.to), f.chainId});
}

void openQuotations(TMyADOQuery &q, const Filter &f)
{
    DMx::OpenSQL(q, QStringLiteral(
        "select * from (select distinct on (x.id) x.id, x.Date_Time, x.C_ID, x.C_Name, x.CarNO, x.C_Type, x.Fault, x.bz,"
        "  x.Personnel_Name, x.pj_je, x.wx_je, x.Other_je,"
        "  (coalesce(x.pj_je, 0) + coalesce(x.wx_je, 0) + coalesce(x.Other_je, 0))::numeric(19,4) as zje"
        " from Quotations x where x.WX_ZT = :v0"
        "  and (:v1 = '' or x.id ilike :v2) and (:v3 = '' or x.C_Name ilike :v4) and (:v5 = '' or x.Personnel_Name ilike :v6)"
        "  and (:v7 = 0 or left(x.Date_Time, 10) between :v8 and :v9)"
        " order by x.id, x.Date_Time) t order by t.Date_Time desc, t.id desc"),
        {Codes::RepairLine::Part, f.id, DMx::ContainsPattern(f.id), f.partner, DMx::ContainsPattern(f.partner), f.handler,
         DMx::ContainsPattern(f.handler), dateFlag(f), day(f.from), day(f.to)});
}

void openOrders(TMyADOQuery &q, int kind, const Filter &f)
{
    const bool purchase = kind == Codes::HeldKind::PurchaseOrder;
    const QString partner = purchase
        ? QStringLiteral("left join ProvideBasic p on p.Provide_id = s.Provide_id")
        : QStringLiteral("left join CustomerBasic p on p.C_ID = s.Provide_id");
    const QString name = purchase ? QStringLiteral("p.Provide_Name") : QStringLiteral("p.C_Name");
    const QString contact = purchase ? QStringLiteral("p.Provide_Linkman as Linkman, p.Provide_Tel as Tel, p.Provide_Address as Address")
                                     : QStringLiteral("p.C_Linkman as Linkman, p.C_Tel as Tel, p.C_Address as Address");
    DMx::OpenSQL(q, QStringLiteral(
        "select s.id, s.W_Name, s.Provide_id, %1 as Provide_Name, s.Date_Time, s.Personnel_Name, s.Settlement, s.U_Name,"
        " s.JhRQ, sum(kv_LineAmount(s.dj, s.sl, s.dzl))::numeric(19,4) as zje, sum(s.sl)::numeric(19,4) as zsl,"
        " max(s.YFJE)::numeric(19,4) as yfje, s.SaveZT, %2, s.dj_bz"
        " from TempSheet s %3"
        " where s.zt = :v0 and s.SaveZT = :v1"
        "  and (:v2 = '' or s.id ilike :v3)"
        "  and (:v4 = '' or s.Provide_id ilike :v5 or %1 ilike :v5)"
        "  and (:v6 = '' or s.Personnel_Name ilike :v7)"
        "  and (:v8 = 0 or left(s.Date_Time, 10) between :v9 and :v10)"
        " group by s.id, s.W_Name, s.Provide_id, %1, s.Date_Time, s.Personnel_Name, s.Settlement, s.U_Name, s.JhRQ,"
        "  s.SaveZT, Linkman, Tel, Address, s.dj_bz"
        " order by s.Date_Time desc, s.id desc").arg(name, contact, partner),
        {kind, Codes::SaveZt::Open, f.id, DMx::ContainsPattern(f.id), f.partner, DMx::ContainsPattern(f.partner), f.handler,
         DMx::ContainsPattern(f.handler), dateFlag(f), day(f.from), day(f.to)});
}

void openDetail(TMyADOQuery &q, DetailOf of, const QString &id)
{
    const QString goods = QStringLiteral(
        "p.P_Name, x.T_P_Unit, p.P_Type, x.dj, coalesce(x.dzl, 1)::numeric(19,4) as dzl");
    if (of == DetailOf::Posted)
        DMx::OpenSQL(q, QStringLiteral("select x.P_ID, %1, x.Sl as sl, kv_LineAmount(x.Dj, x.Sl, x.dzl)::numeric(19,4) as zje"
                                       " from StockChange x left join PartBasic p on p.P_ID = x.P_ID"
                                       " where x.id = :v0 order by x.Auto_ID").arg(goods),
                     {id});
    else
        // a held repair order's repair items (wx_zt 1) carry a repair item's code and their fee in ze
        DMx::OpenSQL(q, QStringLiteral("select x.P_ID, %1, %2 as sl,"
                                       " (case when x.wx_zt = 1 then x.ze else kv_LineAmount(x.dj, %2, x.dzl) end)::numeric(19,4) as zje"
                                       " from TempSheet x left join PartBasic p on p.P_ID = x.P_ID and coalesce(x.wx_zt, 0) = 0"
                                       " left join RepairBasic r on r.R_ID = x.P_ID and x.wx_zt = 1"
                                       " where x.id = :v0 and coalesce(x.sl, 0) <> 0 order by x.ctid")
                            .arg(QString(goods).replace(QStringLiteral("p.P_Name"), QStringLiteral("coalesce(p.P_Name, r.R_Name) as P_Name")),
                                 of == DetailOf::Held ? QStringLiteral("abs(x.sl)") : QStringLiteral("x.sl")),
                     {id});
}

QStringList activePartnerNames(bool customers, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(customers ? QStringLiteral("select C_Name from CustomerBasic where coalesce(C_Stop, 0) = 0 order by C_ID")
                        : QStringLiteral("select Provide_Name from ProvideBasic where coalesce(Provide_Stop, 0) = 0 order by Provide_id"));
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}
}
