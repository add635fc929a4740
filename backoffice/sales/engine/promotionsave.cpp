#include "backoffice/sales/engine/promotionsave.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/rmohelper.h"
#include <QSet>

namespace PromotionSave {

std::optional<Currency> NormalizeDiscount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return Currency(1);
    const auto v = Currency::parse(t);
    if (!v || *v < Currency(0)) return std::nullopt;
    return *v > Currency(1) ? Currency(1) : *v;
}

Period MakePeriod(int kind, const QDate &from, const QDate &to, const QString &mask)
{
    Period p;
    p.rqZt = kind;
    if (kind == 1) {
        p.rq1 = from.toString(QStringLiteral("yyyy-MM-dd"));
        p.rq2 = to.toString(QStringLiteral("yyyy-MM-dd"));
    } else if (kind == 2) {
        p.rq3 = mask;
    }
    return p;
}

QString WeekdayMask(const bool (&sundayFirst)[7])
{
    QString m;
    for (bool on : sundayFirst) m += on ? u'1' : u'0';
    return m;
}

QString CheckPeriod(bool special, int kind, const QDate &from, const QDate &to, const QString &mask, bool requireDay)
{
    if (!special) return {};
    if (kind == 1 && to < from) return BadDateRangeText;
    if (kind == 2 && requireDay && !mask.contains(u'1')) return NoWeekdayText;
    return {};
}

QString ItemLogText(const ItemSave &s)
{
    QString t = QStringLiteral("[零售价格:%1];[会员售价:%2];[零售折扣:%3]")
                    .arg(s.retailPrice.format(2), s.memberPrice.format(2), s.dzl.format(3));
    if (s.special)
        t += QStringLiteral(";启用特价.[普通特价:%1];[会员特价:%2]").arg(s.tjje.format(2), s.hytjje.format(2));
    else
        t += QStringLiteral(";未启用特价.");
    return t;
}

QString BatchLogText(const BatchSave &b)
{
    QString t = QStringLiteral("批量调价,[零售折扣:%1];").arg(b.dzl.format(3));
    if (b.special)
        t += QStringLiteral("启用特价,[普通折扣:%1],[会员折扣:%2]").arg(b.normalFactor.format(3), b.memberFactor.format(3));
    else
        t += QStringLiteral("未启用特价.");
    return t;
}

namespace {
// The goods of one class (its own code only, no sub-classes, stopped goods included).
const QString ClassGoods = QStringLiteral("select distinct P_ID from PartBasic where P_Specifications=any(%1::text[])");

void writeLog(const QStringList &codes, const QString &text)
{
    DMx::ExeSQL(QStringLiteral("insert into Part_Money_mx(p_id,rq,u_name,bz,Chain_ID) "
                               "select c,:v0,:v1,:v2,:v3 from unnest(:v4::text[]) with ordinality u(c,n) order by n"),
                {DateText::now(), Globals::CurrentUserName, text, Globals::CurrentChainId, DMx::TextArray(codes)});
}
}

void SaveItem(const ItemSave &s)
{
    const QString chain = Globals::CurrentChainId;
    const QString classList = DMx::TextArray({s.classCode});
    TransactionGuard tx(RmoHelper());
    DMx::ExeSQL(QStringLiteral("update PartBasic set P_RetailPrice=:v0, P_Member_Price=:v1 where P_ID=:v2"),
                {s.retailPrice.toVariant(), s.memberPrice.toVariant(), s.code});
    DMx::ExeSQL(QStringLiteral(
                    "insert into Part_Money(P_ID,dzl,sptj,tjje,hytjje,rq_zt,rq1,rq2,rq3,dxzk,Chain_ID,zsz_zt) "
                    "values(:v0,:v1,:v2,:v3,:v4,:v5,coalesce(:v6::varchar,''),coalesce(:v7::varchar,''),coalesce(:v8::varchar,''),0,:v9,:v10) on conflict (P_ID) do update set "
                    "dzl=excluded.dzl, sptj=excluded.sptj, tjje=excluded.tjje, hytjje=excluded.hytjje, rq_zt=excluded.rq_zt, "
                    "rq1=excluded.rq1, rq2=excluded.rq2, rq3=excluded.rq3, dxzk=0, Chain_ID=excluded.Chain_ID, "
                    "zsz_zt=excluded.zsz_zt"),
                {s.code, s.dzl.toVariant(), s.special ? 1 : 0, s.tjje.toVariant(), s.hytjje.toVariant(), s.period.rqZt,
                 s.period.rq1, s.period.rq2, s.period.rq3, chain, s.zszZt});
    if (s.discountToClass) {
        DMx::ExeSQL(QStringLiteral("update Part_Money m set dzl=:v0 where m.P_ID in (") + ClassGoods.arg(QStringLiteral(":v1"))
                        + QStringLiteral(")"),
                    {s.dzl.toVariant(), classList});
        DMx::ExeSQL(QStringLiteral("insert into Part_Money(P_ID,dzl,sptj,tjje,hytjje,rq_zt,rq1,rq2,rq3,dxzk,Chain_ID) "
                                   "select P_ID,:v0,0,0,0,0,'','','',0,:v1 from (")
                        + ClassGoods.arg(QStringLiteral(":v2")) + QStringLiteral(") g on conflict (P_ID) do nothing"),
                    {s.dzl.toVariant(), chain, classList});
    }
    for (const TypeRate &r : s.typeRates) {
        if (s.typeScheme) {
            // the rows of the item (or of the class) for that type become exactly the grid's discount
            const QString goods = s.typesToClass ? ClassGoods.arg(QStringLiteral(":v2")) : QStringLiteral("select :v2::varchar");
            DMx::ExeSQL(QStringLiteral("insert into Member_dzl(hylx,P_ID,dzl) select :v0,g.c,:v1 from (") + goods
                            + QStringLiteral(") g(c) on conflict (P_ID,hylx) do update set dzl=excluded.dzl"),
                        {r.typeName, r.dzl.toVariant(), s.typesToClass ? QVariant(classList) : QVariant(s.code)});
        } else if (s.typesToClass) {
            DMx::ExeSQL(QStringLiteral("delete from Member_dzl where hylx=:v0 and P_ID in (") + ClassGoods.arg(QStringLiteral(":v1"))
                            + QStringLiteral(")"),
                        {r.typeName, classList});
        } else {
            DMx::ExeSQL(QStringLiteral("delete from Member_dzl where hylx=:v0 and P_ID=:v1"), {r.typeName, s.code});
        }
    }
    writeLog({s.code}, ItemLogText(s));
    tx.commit();
}

void SaveBatch(const BatchSave &b, const QList<BatchItem> &items)
{
    QStringList codes, normal, member;
    QSet<QString> seen;
    for (const BatchItem &i : items) {
        if (seen.contains(i.code)) continue;
        seen.insert(i.code);
        codes << i.code;
        normal << (b.normalFactor * i.retailPrice).toSqlText();
        member << (b.memberFactor * i.retailPrice).toSqlText();
    }
    if (codes.isEmpty()) return;
    TransactionGuard tx(RmoHelper());
    // zsz_zt is not written: new rows take its default 0, existing rows keep theirs
    DMx::ExeSQL(QStringLiteral(
                    "insert into Part_Money(P_ID,dzl,sptj,tjje,hytjje,rq_zt,rq1,rq2,rq3,dxzk,Chain_ID) "
                    "select c,:v0,:v1,t::numeric,h::numeric,:v2,coalesce(:v3::varchar,''),coalesce(:v4::varchar,''),coalesce(:v5::varchar,''),0,:v6 "
                    "from unnest(:v7::text[],:v8::text[],:v9::text[]) with ordinality u(c,t,h,n) order by n "
                    "on conflict (P_ID) do update set dzl=excluded.dzl, sptj=excluded.sptj, tjje=excluded.tjje, "
                    "hytjje=excluded.hytjje, rq_zt=excluded.rq_zt, rq1=excluded.rq1, rq2=excluded.rq2, rq3=excluded.rq3, "
                    "dxzk=0, Chain_ID=excluded.Chain_ID"),
                {b.dzl.toVariant(), b.special ? 1 : 0, b.period.rqZt, b.period.rq1, b.period.rq2, b.period.rq3,
                 Globals::CurrentChainId, DMx::TextArray(codes), DMx::TextArray(normal), DMx::TextArray(member)});
    writeLog(codes, BatchLogText(b));
    tx.commit();
}
}
