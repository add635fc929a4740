#include "tests/backoffice/sales/engine/salesfixture.h"
#include "core/db/myadoquery.h"

using namespace PostingFixture;

void SalesTest::SetUp()
{
    DbTest::SetUp();
    ensureSchema();
    addSettlement(QStringLiteral("现金"), Currency(1000));
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"));
    for (const char *c : {"C1", "C2", "C3"}) addCustomer(QString::fromLatin1(c), QStringLiteral("客户") + QString::fromLatin1(c));
    exec(QStringLiteral("update CustomerBasic set C_Money=-50 where C_ID='C2'"));
    exec(QStringLiteral("update CustomerBasic set mrsj=2, xszk=0.95 where C_ID='C3'"));
    addGoods({QStringLiteral("F"), QStringLiteral("先进商品"), Fifo, QStringLiteral("个"), QStringLiteral("箱"), 12, 0,
              Codes::CommissionMode::PerUnit, Currency::fromString(u"0.5")});
    addGoods({QStringLiteral("W"), QStringLiteral("平均商品"), Average, QStringLiteral("个"), {}, 0, 0,
              Codes::CommissionMode::PercentProfit, Currency(10)});
    addGoods({QStringLiteral("A"), QStringLiteral("甲商品"), Average});
    addGoods({QStringLiteral("B"), QStringLiteral("乙商品"), Average});
    addGoods({QStringLiteral("M"), QStringLiteral("限价商品"), Average, QStringLiteral("个"), QStringLiteral("箱"), 12, 0, 0, {},
              Currency(9)});
    addGoods({QStringLiteral("H"), QStringLiteral("手工商品"), Manual});
    addGoods({QStringLiteral("S"), QStringLiteral("服务项目"), Average, QStringLiteral("次"), {}, 0, 1});
    exec(QStringLiteral("update PartBasic set P_RetailPrice=10, P_TradePrice2=8 where P_ID='A'"));
    exec(QStringLiteral("update PartBasic set P_RetailPrice=15, P_TradePrice2=15 where P_ID='B'"));
    receive({line(QStringLiteral("F"), 1, 24, 1, true)});
    receive({line(QStringLiteral("F"), 24, Currency::fromString(u"2.5"))});
    receive({line(QStringLiteral("W"), 10, 5), line(QStringLiteral("A"), 20, 5), line(QStringLiteral("B"), 20, 9),
             line(QStringLiteral("M"), 10, Currency::fromString(u"8.4"))});
}

Posting::Document SalesTest::doc(const QString &customer, QList<Posting::Line> lines, Currency due, Currency paid,
                                 Currency discount)
{
    Posting::Document d;
    d.partnerId = customer;
    d.partnerName = QStringLiteral("客户") + customer;
    d.warehouse = W;
    d.handler = QStringLiteral("张三");
    d.lines = std::move(lines);
    d.due = due, d.paid = paid, d.discount = discount;
    return d;
}

void SalesTest::receive(const QList<Posting::Line> &lines)
{
    Posting::Document d;
    d.partnerId = QStringLiteral("S1");
    d.partnerName = QStringLiteral("供应商");
    d.lines = lines;
    Posting::postPurchase(d);
}

void SalesTest::exec(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}

static void open(TMyADOQuery &q, const QString &sql, const QString &arg)
{
    q.SQL.Add(sql);
    if (!arg.isNull()) q.setParam(0, arg);
    q.OpenQuery();
}

Currency SalesTest::value(const QString &sql, const QString &arg)
{
    TMyADOQuery q;
    open(q, sql, arg);
    return q.IsEmpty() ? Currency() : q.Fields(0).AsCurrency();
}

int SalesTest::count(const QString &sql, const QString &arg)
{
    TMyADOQuery q;
    open(q, sql, arg);
    return q.Fields(0).AsInteger();
}

QString SalesTest::text(const QString &sql, const QString &arg)
{
    TMyADOQuery q;
    open(q, sql, arg);
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

void SalesTest::expectInvariants()
{
    for (const char *g : {"F", "W", "A", "B", "M", "H"}) {
        const QString goods = QString::fromLatin1(g);
        EXPECT_EQ(stockOf(goods, W), movementSum(goods, W)) << g;
    }
    EXPECT_EQ(openLayers(QStringLiteral("F"), W), stockOf(QStringLiteral("F"), W));
    EXPECT_EQ(badLayers(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CustomerBasic c where C_Money <> (case when C_ID='C2' then -50 else 0 end)"
                                   " + (select coalesce(sum(YS_je - SS_je - YH_je), 0) from PJ_CK h where h.C_id = c.C_ID)")),
              0);
}
