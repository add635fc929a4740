// The sales engine against the database: the shop's scenario of sales, a return, an
// exchange and the checks before posting, row by row with the exact results each row
// leaves, and the invariants after every row.
#include "backoffice/sales/engine/saleschecks.h"
#include "backoffice/sales/engine/salesprices.h"
#include "tests/backoffice/sales/engine/salesfixture.h"
#include <functional>

using namespace PostingFixture;
using SalesSave::SaveHH;
using SalesSave::SaveXS;
using SalesSave::SaveXSTH;

namespace {
Currency c(const char16_t *t) { return Currency::fromString(t); }
const QString F = QStringLiteral("F");

// What each row posted, for the rows after it.
struct Posted {
    QString sale1, return2, exchange3;
};
struct Row {
    const char *what;
    std::function<void(SalesTest &, Posted &)> run;
};
} // namespace

TEST_F(SalesTest, ScenarioTable)
{
    auto *t = this;
    auto row = [t](const char *sql, const QString &no) { return t->value(QString::fromLatin1(sql), no); };
    const QList<Row> rows = {
        {"sale of 2 boxes of first-in first-out goods at 36.00 x0.9", [&](SalesTest &, Posted &p) {
             Posting::Document d = t->doc(QStringLiteral("C1"), {t->line(F, 2, 36, c(u"0.9"), true)}, c(u"64.8"), 50, c(u"0.8"));
             p.sale1 = SaveXS(d);
             EXPECT_EQ(row("select Cb from StockChange where id=:v0", p.sale1), Currency(27));
             EXPECT_EQ(row("select tcje from StockChange where id=:v0", p.sale1), Currency(1));
             EXPECT_EQ(row("select XS_CB from PJ_CK where id=:v0", p.sale1), Currency(54));
             EXPECT_EQ(t->text(QStringLiteral("select string_agg(trim_scale(t_sl)::text, '/' order by Auto_ID) from StockChange"
                                              " where P_ID='F' and Zt=2")),
                       QStringLiteral("0/12"));
             EXPECT_EQ(row("select C_Money from CustomerBasic where C_ID='C1'", {}), Currency(14));
             EXPECT_EQ(t->text(QStringLiteral("select Content from UseLog where Content like '%' || :v0 || '%'"), p.sale1),
                       QStringLiteral("操作员:admin;商品销售;单据号:%1;商品数:1销售数量:2应收金额:64.80实收金额:50.00优惠金额:0.80")
                           .arg(p.sale1));
         }},
        {"return of 1 box copied from that sale", [&](SalesTest &, Posted &p) {
             Posting::Document d = t->doc(QStringLiteral("C1"), {t->line(F, 1, 36, c(u"0.9"), true)}, c(u"32.4"), c(u"32.4"));
             d.sourceId = p.sale1;
             p.return2 = SaveXSTH(d);
             EXPECT_EQ(row("select Unit_SL from StockChange where id=:v0", p.return2), Currency(-12));
             EXPECT_EQ(row("select t_sl from StockChange where id=:v0", p.return2), Currency(12));
             EXPECT_EQ(row("select Cb from StockChange where id=:v0", p.return2), Currency(27));
             EXPECT_EQ(row("select tcje from StockChange where id=:v0", p.return2), c(u"-0.5"));
             EXPECT_EQ(row("select Part_CB from Stock where P_ID='F'", {}), c(u"2.5"));
             EXPECT_EQ(row("select Fk_je from KhFk where Fk_ID=:v0", p.return2), c(u"-32.4"));
             EXPECT_EQ(row("select th_zt from PJ_CK where id=:v0", p.sale1), Currency(1));
             EXPECT_EQ(row("select YS_je from PJ_CK where id=:v0 and Dj_zt=2", p.return2), c(u"-32.4"));
             EXPECT_EQ(t->count(QStringLiteral("select count(*) from UseLog where Content like '%;销售退货;单据号:' || :v0"
                                               " || ';商品数:1退货数量:1应付金额:32.40实付金额:32.40优惠金额:0.00'"),
                                p.return2),
                       1);
         }},
        {"exchange in the refund direction: 6 pieces back, 1 average goods out", [&](SalesTest &, Posted &p) {
             Posting::Document d = t->doc(QStringLiteral("C2"), {t->line(F, -6, 3), t->line(QStringLiteral("W"), 1, 8)}, 10, 6);
             d.returnWarehouse = SalesTest::W;
             d.prepay = 4; // the prepayment is never deducted from a refund
             p.exchange3 = SaveHH(d);
             auto leg = [&](const char *col, const char *goods) {
                 return t->value(QStringLiteral("select %1 from StockChange where id=:v0 and P_ID='%2'")
                                     .arg(QLatin1String(col), QLatin1String(goods)),
                                 p.exchange3);
             };
             EXPECT_EQ(leg("Cb", "F"), c(u"2.5"));
             EXPECT_EQ(leg("tcje", "F"), Currency(-3));
             EXPECT_EQ(leg("Unit_SL", "F"), Currency(-6));
             EXPECT_EQ(leg("Zt", "F"), Currency(4));
             EXPECT_EQ(leg("Cb", "W"), Currency(5));
             EXPECT_EQ(leg("tcje", "W"), c(u"0.3"));
             EXPECT_EQ(row("select YS_je from PJ_CK where id=:v0", p.exchange3), Currency(-10));
             EXPECT_EQ(row("select SS_je from PJ_CK where id=:v0", p.exchange3), Currency(-6));
             EXPECT_EQ(row("select YFK_JE from PJ_CK where id=:v0", p.exchange3), Currency());
             EXPECT_EQ(row("select XS_CB from PJ_CK where id=:v0", p.exchange3), Currency(-10));
             EXPECT_EQ(row("select Dj_zt from PJ_CK where id=:v0", p.exchange3), Currency(1));
             EXPECT_EQ(row("select C_Money from CustomerBasic where C_ID='C2'", {}), Currency(-54));
             EXPECT_EQ(row("select Fk_je from KhFk where Fk_ID=:v0", p.exchange3), Currency(-6));
             EXPECT_TRUE(p.exchange3.startsWith(QStringLiteral("HH")));
             EXPECT_EQ(t->count(QStringLiteral("select count(*) from UseLog where Content like '%' || :v0 || '%'"), p.exchange3), 0);
             EXPECT_EQ(t->text(QStringLiteral("select string_agg(Ztsm, ',' order by Auto_ID) from StockChange where id=:v0"),
                               p.exchange3),
                       QStringLiteral("销售换货退回,销售换货换出"));
         }},
        {"sale of 30 pieces takes the layers oldest first", [&](SalesTest &, Posted &) {
             const QString no = SaveXS(t->doc(QStringLiteral("C1"), {t->line(F, 30, 3)}, 90, 90));
             // 12 x 2.50 (receipt), 12 x 2.25 (the return at the sale's cost), 6 x 2.50 (the exchange)
             EXPECT_EQ(row("select Cb from StockChange where id=:v0", no), c(u"2.4"));
             EXPECT_EQ(openLayers(F, SalesTest::W), Currency());
         }},
        {"customer of price level 2 with rate 0.95: prices, rate 0.9, scanning", [&](SalesTest &, Posted &) {
             const Currency a = SalesPrices::levelPrice(QStringLiteral("A"), 2, QStringLiteral("C3"));
             const Currency b = SalesPrices::levelPrice(QStringLiteral("B"), 2, QStringLiteral("C3"));
             EXPECT_EQ(a, Currency(8));
             EXPECT_EQ(b, Currency(15));
             EXPECT_EQ(SalesPrices::levelPrice(QStringLiteral("A"), 4, QStringLiteral("C3")), Currency());
             const QString no = SaveXS(t->doc(QStringLiteral("C3"),
                                              {t->line(QStringLiteral("A"), 3, a, c(u"0.9")),
                                               t->line(QStringLiteral("B"), 2, b, c(u"0.9"))},
                                              c(u"48.6"), c(u"48.6")));
             EXPECT_EQ(row("select YS_je from PJ_CK where id=:v0", no), c(u"48.6"));
             EXPECT_EQ(row("select sum(round(Dj * Sl * dzl, 4)) from StockChange where id=:v0", no), c(u"48.6"));
             EXPECT_EQ(row("select count(*) from StockChange where id=:v0 and dzl = 0.9", no), Currency(2));
             WorkTables::BarcodeHit hit;
             hit.goods = QStringLiteral("A"), hit.mainUnit = QStringLiteral("个"), hit.retail = 10;
             const SalesPrices::ScanLine scan = SalesPrices::scanLine(hit, QStringLiteral("C3"), c(u"0.95"));
             EXPECT_EQ(scan.dj, Currency(8));
             EXPECT_EQ(scan.dzl, c(u"0.95"));
             EXPECT_EQ(SalesPrices::levelPrice(QStringLiteral("A"), 4, QStringLiteral("C3")), Currency(8));
         }},
        {"minimum price and stock cost compare the net price per main unit", [&](SalesTest &, Posted &) {
             const QString no = QStringLiteral("CK-CHECK");
             t->exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values"
                                    " ('CK-CHECK','M',1,10,0.85,'个'), ('CK-CHECK','M',1,100,1,'箱'), ('CK-CHECK','M',1,9,1,'个')"));
             SalesChecks::Switches sw;
             sw.allowNegative = true;
             sw.askMinimumPrice = true;
             QList<SalesChecks::Question> q = SalesChecks::beforeSale(no, SalesTest::W, sw);
             ASSERT_EQ(q.size(), 1);
             EXPECT_EQ(q[0].kind, SalesChecks::Question::YesNo);
             EXPECT_EQ(q[0].text, QStringLiteral("下列商品销售价低于最低售价，请确认是否继续过账？\r"
                                                 "商品名称：限价商品  最低售价：9.0000元  本次售价：8.5000元\r"
                                                 "商品名称：限价商品  最低售价：9.0000元  本次售价：8.3333元\r"));
             sw.askMinimumPrice = false;
             sw.refuseBelowCost = true;
             q = SalesChecks::beforeSale(no, SalesTest::W, sw);
             ASSERT_EQ(q.size(), 1);
             EXPECT_EQ(q[0].kind, SalesChecks::Question::Refusal);
             EXPECT_EQ(q[0].text, QStringLiteral("下列商品销售价低于成本价，请修改后再保存！\r"
                                                 "商品编号：M  成本价：8.4000元  本次售价：8.3333元\r"));
             // asking wrote nothing
             EXPECT_EQ(t->count(QStringLiteral("select count(*) from T_Table where id=:v0"), no), 3);
             EXPECT_EQ(t->count(QStringLiteral("select count(*) from StockChange where id=:v0"), no), 0);
             t->exec(QStringLiteral("delete from T_Table where id='CK-CHECK'"));
         }},
        {"sale taking over an order of 2 at 8.00 x0.9", [&](SalesTest &, Posted &) {
             t->exec(QStringLiteral("insert into TempSheet (id, P_ID, sl, dj, dzl, W_Name, Provide_id, Provide_Name, zt, SaveZT)"
                                    " values ('XD-7','A',2,8,0.9,'主仓库','C1','客户C1',44,0)"));
             Posting::Document d = t->doc(QStringLiteral("C1"), {t->line(QStringLiteral("A"), 2, 8, c(u"0.9"))}, c(u"14.4"),
                                          c(u"14.4"));
             d.orderId = QStringLiteral("XD-7");
             const QString no = SaveXS(d);
             EXPECT_EQ(row("select YS_je from PJ_CK where id=:v0", no), c(u"14.4"));
             EXPECT_EQ(row("select dzl from StockChange where id=:v0", no), c(u"0.9"));
             EXPECT_EQ(row("select SaveZT from TempSheet where id='XD-7'", {}), Currency(1));
         }},
    };
    Posted posted;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        r.run(*this, posted);
        expectInvariants();
    }
}
