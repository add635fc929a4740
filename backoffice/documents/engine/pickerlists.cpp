#include "backoffice/documents/engine/pickerlists.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace PickerLists {

void openGoodsPage(TMyADOQuery &q, const GoodsQuery &g, const QVariant &after, int limit)
{
    const QString classes = DMx::TextArray(g.classes);
    switch (g.side) {
    case DocLines::Side::Purchase:
        DMx::OpenSQL(q, QStringLiteral("select * from p_SelectSpxx(0, :v0::text[], :v1, 0, :v2, :v3)"), {classes, g.text, after, limit});
        return;
    case DocLines::Side::Stock:
        DMx::OpenSQL(q, QStringLiteral("select * from p_S_SelectSP1(:v0::text[], :v1, :v2, :v3, :v4, :v5)"),
                     {classes, g.text, g.warehouse, g.hideZeroStock ? 0 : 1, after, limit});
        return;
    case DocLines::Side::Sales:
    case DocLines::Side::Repair:
        if (g.warehouse.isEmpty())
            DMx::OpenSQL(q, QStringLiteral("select * from p_SelectSpxx(0, :v0::text[], :v1, 1, :v2, :v3)"), {classes, g.text, after, limit});
        else
            DMx::OpenSQL(q, QStringLiteral("select * from p_S_SelectSP1_XS(:v0::text[], :v1, :v2, :v3, :v4, :v5)"),
                         {classes, g.text, g.warehouse, g.hideZeroStock ? 0 : 1, after, limit});
        return;
    }
}

void openPartnerPage(TMyADOQuery &q, const QString &partnerId, int kind, const QString &text, const QStringList &classes,
                     const QVariant &after, int limit)
{
    // the partner's rows by the journal's partner index (it holds only rows that name a
    // partner, hence `DW_ID <> ''`)
    DMx::OpenSQL(q, QStringLiteral(
        "select p.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, c.NoteName as cx, p.P_Tm, p.P_Tm1, p.P_A_Unit,"
        " p.Unit_Connec, p.Unit_Connec_BZ, p.hjwz, p.P_PurchasePrice1, p.P_PurchasePrice2, p.P_PurchasePrice3,"
        " p.P_TradePrice1, p.P_TradePrice2, p.P_TradePrice3, p.P_RetailPrice, p.Lately_PurchasePrice, p.P_A_TradePrice,"
        " p.P_Useful_Life, 0::numeric(19,4) as Part_SL, 0::numeric(19,4) as Part_CB, h.rq"
        " from (select s.P_ID, max(s.Date_Time) as rq from StockChange s where s.DW_ID = :v0 and s.DW_ID <> '' and s.Zt = :v1"
        "       and (:v4::text is null or s.P_ID > :v4::text) group by s.P_ID) h"
        " join PartBasic p on p.P_ID = h.P_ID join Part_Class c on c.Child_Num = p.P_Specifications"
        " where p.P_StopUse = 0 and (cardinality(:v3::text[]) = 0 or p.P_Specifications = any(:v3::text[]))"
        "  and (:v2 = '' or kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm) ilike :v5)"
        " order by p.P_ID limit :v6"),
        {partnerId, kind, text, DMx::TextArray(classes), after, DMx::ContainsPattern(text), limit});
}

void openGoodsHistory(TMyADOQuery &q, const QString &goods, const QList<int> &kinds, int limit)
{
    QStringList k;
    for (int x : kinds) k << QString::number(x);
    DMx::OpenSQL(q, QStringLiteral(
        "select s.id, s.Date_Time, s.DW_Name, s.W_Name, s.Dj, s.Sl, s.dzl, s.T_P_Unit, s.bz,"
        " kv_LineAmount(s.Dj, s.Sl, s.dzl)::numeric(19,4) as zje"
        " from StockChange s where s.P_ID = :v0 and s.Zt = any(:v1::int[]) order by s.Date_Time desc limit :v2"),
        {goods, QStringLiteral("{%1}").arg(k.join(u',')), limit});
}

void openGoodsStock(TMyADOQuery &q, const QString &goods)
{
    DMx::OpenSQL(q, QStringLiteral("select W_Name, Part_SL, Part_CB, (Part_SL * Part_CB)::numeric(19,4) as je"
                                   " from Stock where P_ID = :v0 order by W_Name"), {goods});
}
}
