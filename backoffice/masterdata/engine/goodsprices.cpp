#include "backoffice/masterdata/engine/goodsprices.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace GoodsPrices {

const std::array<QString, 9> PriceColumns = {
    QStringLiteral("P_PurchasePrice1"), QStringLiteral("P_PurchasePrice2"), QStringLiteral("P_PurchasePrice3"),
    QStringLiteral("P_TradePrice1"),    QStringLiteral("P_TradePrice2"),    QStringLiteral("P_TradePrice3"),
    QStringLiteral("P_RetailPrice"),    QStringLiteral("P_MinimumPrice"),   QStringLiteral("P_Member_Price")};
const std::array<QString, 9> PriceCaptions = {
    QStringLiteral("计划进价1"), QStringLiteral("计划进价2"), QStringLiteral("计划进价3"),
    QStringLiteral("批发价格1"), QStringLiteral("批发价格2"), QStringLiteral("批发价格3"),
    QStringLiteral("零售价格"),  QStringLiteral("最低售价"),  QStringLiteral("会员售价")};
const std::array<QString, 9> LogLabels = {
    QStringLiteral("]计划进价1="), QStringLiteral("]计划进价2="), QStringLiteral("]计划进价3="),
    QStringLiteral("]批发价格1="), QStringLiteral("]批发价格2="), QStringLiteral("]批发价格3="),
    QStringLiteral("]零售价格="),  QStringLiteral("]最低售价="),  QStringLiteral("]会员售价=")};

void ApplyRules(const QStringList &codes, const std::array<Rule, 9> &rules)
{
    TransactionGuard tx(RmoHelper());
    const QString list = DMx::TextArray(codes);
    for (size_t line = 0; line < rules.size(); ++line) {
        const Rule &r = rules[line];
        if (r.source < 1 || r.source > 9) continue;
        // one set statement per line: every line is applied to all goods before the
        // next, so a later line reads the values the earlier ones stored
        const Currency factor = Currency(r.percent) / Currency(100);
        TMyADOQuery u;
        u.SQL.Add(QStringLiteral("update PartBasic set %1=round(coalesce(%2,0)*:v0::numeric,4) where P_ID=any(:v1::text[])")
                      .arg(PriceColumns[line], PriceColumns[size_t(r.source - 1)]));
        u.setParams(factor, list);
        u.ExecQuery();
        TMyADOQuery log;
        log.SQL.Add(QStringLiteral("insert into UseLog(Date_Time,U_Name,Content) "
                                   "select :v0,:v1,'批量调价：商品编码：['||c||:v2 from unnest(:v3::text[]) with ordinality u(c,n) order by n"));
        log.setParams(DateText::now(), Globals::CurrentUserName,
                      LogLabels[line] + PriceCaptions[size_t(r.source - 1)] + QStringLiteral("X") + QString::number(r.percent)
                          + QStringLiteral("%"),
                      list);
        RmoHelper().TryExec(log);
    }
    tx.commit();
}

QString SptjTable(const QString &operatorName) { return DMx::WorkTableName(QStringLiteral("T_") + operatorName + QStringLiteral("_Sptj")); }

void BuildSptj(const QString &table, const std::function<void(int)> &progress)
{
    auto step = [&progress](int p) { if (progress) progress(p); };
    RmoHelper().TryExec(QStringLiteral("drop table if exists %1").arg(table));
    step(10);
    RmoHelper().TryExec(QStringLiteral(
        "create table %1 (P_id varchar(100), P_Name varchar(200), P_NameShort varchar(200), P_Unit varchar(50), "
        "P_Tm varchar(50), P_Specifications varchar(50), Lately_PurchasePrice numeric(19,4), "
        "P_PurchasePrice1 numeric(19,4), P_PurchasePrice2 numeric(19,4), P_PurchasePrice3 numeric(19,4), "
        "P_TradePrice1 numeric(19,4), P_TradePrice2 numeric(19,4), P_TradePrice3 numeric(19,4), "
        "P_RetailPrice numeric(19,4), P_MinimumPrice numeric(19,4), P_Member_Price numeric(19,4))").arg(table));
    step(30);
    RmoHelper().TryExec(QStringLiteral(
        "insert into %1 select p.P_ID, p.P_Name, p.P_NameShort, p.P_Unit, p.P_Tm, c.NoteName, p.Lately_PurchasePrice, "
        "p.P_PurchasePrice1, p.P_PurchasePrice2, p.P_PurchasePrice3, p.P_TradePrice1, p.P_TradePrice2, p.P_TradePrice3, "
        "p.P_RetailPrice, p.P_MinimumPrice, p.P_Member_Price "
        "from PartBasic p left join Part_Class c on c.Child_Num = p.P_Specifications where coalesce(p.P_StopUse,0)=0 "
        "order by p.P_ID").arg(table));
    step(60);
}

QString SptjSelect(const QString &table, bool byClass)
{
    const QString base = QStringLiteral("select * from %1").arg(table);
    if (byClass) return base + QStringLiteral(" where P_Specifications=any(:v0::text[]) order by P_id");
    return base + QStringLiteral(" where (:v0='' or P_id ilike :v1 or P_Name ilike :v1 or P_NameShort ilike :v1 or P_Tm ilike :v1)"
                                 " order by P_id");
}

void WriteSptjRow(const QString &table, const QString &code, const std::array<Currency, 9> &prices)
{
    QStringList sets;
    for (size_t i = 0; i < PriceColumns.size(); ++i) sets << QStringLiteral("%1=:v%2").arg(PriceColumns[i]).arg(i);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update %1 set %2 where P_id=:v9").arg(table, sets.join(u',')));
    for (size_t i = 0; i < prices.size(); ++i) q.setParam(int(i), prices[i]);
    q.setParam(9, code);
    q.ExecQuery();
}

int SaveSptj(const QString &table, const QStringList &codes)
{
    if (codes.isEmpty()) return 0;
    QStringList sets;
    for (const QString &c : PriceColumns) sets << QStringLiteral("%1=w.%1").arg(c);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update PartBasic p set %1 from %2 w where w.P_id=p.P_ID and w.P_id=any(:v0::text[])")
                  .arg(sets.join(u','), table));
    q.setParam(0, DMx::TextArray(codes));
    return q.ExecQuery();
}
}
