#include "tests/backoffice/documents/engine/settlefixture.h"
#include "core/db/myadoquery.h"

namespace SettleFixture {
namespace {
// :v0, :v1 ... by name (the statements do not use them in number order).
void setByName(TMyADOQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) q.setParam(QStringLiteral("v%1").arg(i), values.at(i));
}
}

void addPartner(const DocumentSide &side, const QString &id, const QString &name, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("insert into %1 (%2,%3,%4,%5,%6) values (:v0,:v1,'138','联系人',0)")
                  .arg(side.partnerTable, side.partnerTableId, side.partnerTableName, side.partnerTelColumn,
                       side.partnerLinkmanColumn, side.balanceColumn));
    q.setParams(id, name);
    q.ExecQuery();
    TMyADOQuery s(conn);
    s.SQL.Add(QStringLiteral("insert into Settlement (Settlement) select '现金' where not exists "
                             "(select 1 from Settlement where Settlement='现金')"));
    s.ExecQuery();
}

void postHead(const DocumentSide &side, const Head &h, const QString &conn)
{
    TMyADOQuery n(conn);
    n.SQL.Add(QStringLiteral("select %1 from %2 where %3=:v0").arg(side.partnerTableName, side.partnerTable, side.partnerTableId));
    n.setParam(0, h.partner);
    n.OpenQuery();
    const QString partnerName = n.Fields(0).AsString();
    TMyADOQuery q(conn);
    if (side.isPurchase()) {
        q.SQL.Add(QStringLiteral("select p_SaveRK(:v0,:v1,:v2,:v3,'主仓库','',cast(:v4 as numeric),cast(:v5 as numeric),"
                                 "cast(:v6 as numeric),'李娜','',:v7,'现金',cast(:v5 as numeric),'',cast(:v6 as numeric),"
                                 "'admin','','',cast(:v8 as numeric),'','')"));
        setByName(q, {h.id, h.dateTime, h.partner, partnerName, h.due.toVariant(), h.paid.toVariant(),
                      h.discount.toVariant(), h.kind, h.prepay.toVariant()});
    } else {
        q.SQL.Add(QStringLiteral("select p_SaveCK(:v0,:v1,:v2,:v3,'主仓库','',cast(:v4 as numeric),cast(:v5 as numeric),"
                                 "cast(:v6 as numeric),'李娜','',:v7,'现金',cast(:v5 as numeric),'','',cast(:v6 as numeric),"
                                 "cast(:v9 as numeric),0,0,0,'admin',0,'','',cast(:v8 as numeric),'','')"));
        setByName(q, {h.id, h.dateTime, h.partner, partnerName, h.due.toVariant(), h.paid.toVariant(),
                      h.discount.toVariant(), h.kind, h.prepay.toVariant(), h.cash.toVariant()});
    }
    q.OpenQuery();
}

Currency value(const QString &sql, const QString &param, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    if (q.ParamCount() > 0) q.setParam(0, param);
    q.OpenQuery();
    return q.IsEmpty() ? Currency() : q.Fields(0).AsCurrency();
}

void exec(const QString &sql, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.ExecQuery();
}

int count(const QString &sql, const QString &param, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    if (q.ParamCount() > 0) q.setParam(0, param);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}

Currency balance(const DocumentSide &side, const QString &partner, const QString &conn)
{
    return value(QStringLiteral("select %1 from %2 where %3=:v0").arg(side.balanceColumn, side.partnerTable, side.partnerTableId),
                 partner, conn);
}

Currency headBalance(const DocumentSide &side, const QString &partner, const QString &conn)
{
    return value(QStringLiteral("select coalesce(sum(%1-%2-%3),0) from %4 where %5=:v0")
                     .arg(side.dueColumn, side.paidColumn, side.discountColumn, side.headTable, side.partnerIdColumn),
                 partner, conn);
}

Currency debtOf(const DocumentSide &side, const QString &id, const QString &conn)
{
    return value(QStringLiteral("select %1 from %2 where id=:v0").arg(side.debtExpr(), side.headTable), id, conn);
}

Settlement::Request cashPayment(const QString &partnerId, const QString &partnerName, int amount, const QDate &date)
{
    Settlement::Request r;
    r.partnerId = partnerId;
    r.partnerName = partnerName;
    r.date = date;
    r.amount = amount;
    r.amountText = QString::number(amount);
    r.discountText = QStringLiteral("0");
    r.settlement = QStringLiteral("现金");
    r.handler = QStringLiteral("李娜");
    r.operatorName = QStringLiteral("admin");
    return r;
}
}
