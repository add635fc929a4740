#include "backoffice/sales/engine/promotionlist.h"
#include "core/db/exesql.h"
#include <QJsonDocument>
#include <QJsonObject>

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
    "m.rq1, m.rq2, m.rq3, m.Chain_ID, coalesce(m.zsz_zt,0) as zsz_zt, m.id as money_id, "
    "(select json_object_agg(d.hylx, d.dzl::text) from Member_dzl d where d.P_ID=p.P_ID)::text as type_rates "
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
    const QList<Item> items = ItemsOf(q);
    if (items.isEmpty()) return std::nullopt;
    return items.first();
}

QList<Item> ItemsOf(TMyADOQuery &q)
{
    // the field positions are looked up once: a look-up by name per value would cost
    // more than the rows themselves
    enum F { Code, Name, Unit, Cx, Type, Brand, Class, Retail, Member, MoneyId, Dzl, Sptj, Tjje, Hytjje, RqZt, Rq1, Rq2, Rq3,
             ZszZt, Rates, Count };
    static const char *const fieldNames[Count] = {"p_id", "p_name", "p_unit", "cx", "p_type", "p_brand", "p_specifications",
                                                  "p_retailprice", "p_member_price", "money_id", "dzl", "sptj", "tjje", "hytjje",
                                                  "rq_zt", "rq1", "rq2", "rq3", "zsz_zt", "type_rates"};
    const QStringList names = q.FieldNames();
    int pos[Count];
    for (int n = 0; n < Count; ++n) {
        pos[n] = -1;
        for (int k = 0; pos[n] < 0 && k < names.size(); ++k)
            if (names.at(k).compare(QLatin1String(fieldNames[n]), Qt::CaseInsensitive) == 0) pos[n] = k;
    }
    auto f = [&q, &pos](F n) { return q.Fields(pos[n]); };
    QList<Item> items;
    items.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next()) {
        Item i;
        i.code = f(Code).AsString();
        i.name = f(Name).AsString();
        i.unit = f(Unit).AsString();
        i.className = f(Cx).AsString();
        i.type = f(Type).AsString();
        i.brand = f(Brand).AsString();
        i.classCode = f(Class).AsString();
        i.retailPrice = f(Retail).AsCurrency();
        i.memberPrice = f(Member).AsCurrency();
        if (!f(MoneyId).IsNull()) {
            PromotionPrice::CounterSettings s;
            s.dzl = f(Dzl).AsCurrency();
            s.sptj = f(Sptj).AsInteger() != 0;
            s.tjje = f(Tjje).AsCurrency();
            s.hytjje = f(Hytjje).AsCurrency();
            s.rqZt = f(RqZt).AsInteger();
            s.rq1 = f(Rq1).AsString();
            s.rq2 = f(Rq2).AsString();
            s.rq3 = f(Rq3).AsString();
            s.zszZt = f(ZszZt).AsInteger();
            i.settings = s;
        }
        const QString rates = f(Rates).AsString();
        if (!rates.isEmpty()) {
            const QJsonObject o = QJsonDocument::fromJson(rates.toUtf8()).object();
            for (auto it = o.begin(); it != o.end(); ++it) i.typeRates.insert(it.key(), Currency::fromString(it.value().toString()));
        }
        items << std::move(i);
    }
    return items;
}

QList<MemberType> MemberTypes()
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select M_T_Name, Dzl from Member_Type order by id"));
    QList<MemberType> out;
    for (; !q.Eof(); q.Next()) out << MemberType{q.Fields(0).AsString(), q.Fields(1).AsCurrency()};
    return out;
}

QList<QStringList> Preview(const Item &item, const QList<MemberType> &types)
{
    QList<QStringList> rows;
    const PromotionPrice::CounterSettings s = item.settings.value_or(PromotionPrice::CounterSettings{});
    auto add = [&](const QString &typeName, const std::optional<PromotionPrice::Member> &member, const QString &typeDiscount,
                   const QString &mode, const QString &typeRate) {
        PromotionPrice::Input in;
        in.settings = item.settings;
        in.member = member;
        in.retailPrice = item.retailPrice;
        in.memberPrice = item.memberPrice;
        const PromotionPrice::Result r = PromotionPrice::GetPrice(in);
        rows << QStringList{typeName, item.name, item.retailPrice.format(2), item.memberPrice.format(2),
                            s.dzl.format(3), typeDiscount, mode, typeRate, s.sptj ? QStringLiteral("是") : QStringLiteral("否"),
                            s.tjje.format(2), s.hytjje.format(2), r.rate.format(3), r.finalPrice().format(2)};
    };
    const QString none = QStringLiteral("无");
    add(QStringLiteral("非会员"), std::nullopt, QStringLiteral("1.000"), none, none);
    const QString mode = s.zszZt != 0 ? QStringLiteral("按折上折方式") : QStringLiteral("按折扣率最低方式");
    for (const MemberType &t : types) {
        PromotionPrice::Member m;
        m.typeDiscount = t.discount;
        const auto rate = item.typeRates.constFind(t.name);
        if (rate != item.typeRates.constEnd()) m.itemTypeRate = *rate;
        add(t.name, m, t.discount.format(3), mode, m.itemTypeRate ? m.itemTypeRate->format(3) : none);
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
