#include "backoffice/sales/engine/promotionlist.h"
#include "core/db/exesql.h"

namespace PromotionList {
QList<TypeRate> TypeRates(const QString &code)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select t.M_T_Name, t.Dzl, d.dzl as item_dzl from Member_Type t "
                                   "left join Member_dzl d on d.hylx=t.M_T_Name and d.P_ID=:v0 order by t.id"),
                 {code});
    QList<TypeRate> out;
    while (!q.Eof()) {
        TypeRate r;
        r.typeName = q.FieldByName(QStringLiteral("M_T_Name")).AsString();
        r.typeDiscount = q.FieldByName(QStringLiteral("Dzl")).AsCurrency();
        if (!q.FieldByName(QStringLiteral("item_dzl")).IsNull()) r.itemRate = q.FieldByName(QStringLiteral("item_dzl")).AsCurrency();
        out << r;
        q.Next();
    }
    return out;
}
}

namespace PromotionList {
namespace {
const QString Contains = QStringLiteral(
    "(%1 = '' or p.P_ID ilike %2 or p.P_Name ilike %2 or p.P_NameShort ilike %2 or p.P_Type ilike %2 "
    "or p.P_Brand ilike %2 or p.P_tm ilike %2)");
const QString GoodsSelect = QStringLiteral(
    "select p.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, p.P_Address, p.P_A_Unit, p.Unit_Connec, p.P_Specifications, "
    "c.NoteName as cx, p.P_TradePrice1, p.P_TradePrice2, p.P_TradePrice3, p.P_RetailPrice, "
    "coalesce(p.P_Member_Price,0) as P_Member_Price, p.P_tm, p.P_tm1, coalesce(m.dzl,1) as dzl, coalesce(m.sptj,0) as sptj, "
    "coalesce(m.tjje,0) as tjje, coalesce(m.hytjje,0) as hytjje, coalesce(m.rq_zt,0) as rq_zt, coalesce(m.dxzk,0) as dxzk, "
    "m.rq1, m.rq2, m.rq3, m.Chain_ID, coalesce(m.zsz_zt,0) as zsz_zt, m.id as money_id "
    "from PartBasic p left join Part_Money m on m.P_ID=p.P_ID "
    "left join lateral (select NoteName from Part_Class where Child_Num=p.P_Specifications limit 1) c on true ");
}

void OpenGoodsPage(TMyADOQuery &q, const QStringList &classCodes, const QString &text, const QVariant &afterCode, int limit)
{
    const QString t = text.trimmed();
    DMx::OpenSQL(q,
                 GoodsSelect
                     + QStringLiteral("where p.P_StopUse=0 and (cardinality(:v0::text[])=0 or p.P_Specifications=any(:v0::text[])) and ")
                     + Contains.arg(QStringLiteral(":v1"), QStringLiteral(":v2"))
                     + QStringLiteral(" and (:v3::varchar is null or p.P_ID > :v3) order by p.P_ID limit :v4"),
                 {DMx::TextArray(classCodes), t, DMx::ContainsPattern(t), afterCode.isNull() ? QVariant(QMetaType::fromType<QString>()) : afterCode,
                  limit});
}

std::optional<Item> ReadItem(const QString &code)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, GoodsSelect + QStringLiteral("where p.P_ID=:v0 limit 1"), {code});
    if (q.Eof()) return std::nullopt;
    auto f = [&q](const char *n) { return q.FieldByName(QString::fromLatin1(n)); };
    Item i;
    i.code = f("P_ID").AsString();
    i.name = f("P_Name").AsString();
    i.unit = f("P_Unit").AsString();
    i.className = f("cx").AsString();
    i.type = f("P_Type").AsString();
    i.brand = f("P_Brand").AsString();
    i.classCode = f("P_Specifications").AsString();
    i.retailPrice = f("P_RetailPrice").AsCurrency();
    i.memberPrice = f("P_Member_Price").AsCurrency();
    if (!f("money_id").IsNull()) {
        PromotionPrice::CounterSettings s;
        s.dzl = f("dzl").AsCurrency();
        s.sptj = f("sptj").AsInteger() != 0;
        s.tjje = f("tjje").AsCurrency();
        s.hytjje = f("hytjje").AsCurrency();
        s.rqZt = f("rq_zt").AsInteger();
        s.rq1 = f("rq1").AsString();
        s.rq2 = f("rq2").AsString();
        s.rq3 = f("rq3").AsString();
        s.zszZt = f("zsz_zt").AsInteger();
        i.settings = s;
    }
    return i;
}

QList<QStringList> Preview(const QString &code)
{
    QList<QStringList> rows;
    const auto item = ReadItem(code);
    if (!item) return rows;
    const PromotionPrice::CounterSettings s = item->settings.value_or(PromotionPrice::CounterSettings{});
    auto add = [&](const QString &typeName, const std::optional<PromotionPrice::Member> &member, const QString &typeDiscount,
                   const QString &mode, const QString &typeRate) {
        PromotionPrice::Input in;
        in.settings = item->settings;
        in.member = member;
        in.retailPrice = item->retailPrice;
        in.memberPrice = item->memberPrice;
        const PromotionPrice::Result r = PromotionPrice::GetPrice(in);
        rows << QStringList{typeName, item->name, item->retailPrice.format(2), item->memberPrice.format(2),
                            s.dzl.format(3), typeDiscount, mode, typeRate, s.sptj ? QStringLiteral("是") : QStringLiteral("否"),
                            s.tjje.format(2), s.hytjje.format(2), r.rate.format(3), r.finalPrice().format(2)};
    };
    const QString none = QStringLiteral("无");
    add(QStringLiteral("非会员"), std::nullopt, QStringLiteral("1.000"), none, none);
    const QString mode = s.zszZt != 0 ? QStringLiteral("按折上折方式") : QStringLiteral("按折扣率最低方式");
    for (const TypeRate &t : TypeRates(item->code)) {
        PromotionPrice::Member m;
        m.typeDiscount = t.typeDiscount;
        m.itemTypeRate = t.itemRate;
        add(t.typeName, m, t.typeDiscount.format(3), mode, t.itemRate ? t.itemRate->format(3) : none);
    }
    return rows;
}

void OpenLog(TMyADOQuery &q, const QDate &from, const QDate &to, const QString &text)
{
    const QString t = text.trimmed();
    DMx::OpenSQL(q,
                 QStringLiteral("select m.rq, m.p_id, p.P_Name as p_name, m.u_name, m.bz from Part_Money_mx m "
                                "join PartBasic p on p.P_ID=m.p_id where left(m.rq,10) between :v0 and :v1 and ")
                     + Contains.arg(QStringLiteral(":v2"), QStringLiteral(":v3")),
                 {from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")), t, DMx::ContainsPattern(t)});
}
}
