// Purchase receipts and returns through the purchase engine against the real
// database: the costing scenarios, refused quantities and prices, the return's head,
// line texts in the journal, the log rows and renumbering on a date change.
#include "backoffice/purchase/engine/documentsave.h"
#include "core/db/myadoquery.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <optional>

using namespace PostingFixture;
using namespace Posting;

namespace {
const QString W = QStringLiteral("主仓库");

class PurchasePosting : public PostingFixture::BooksChecked<TestSupport::DbTest> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ensureSchema();
        addSettlement(QStringLiteral("现金"), Currency(1000));
        addSupplier(QStringLiteral("S1"), QStringLiteral("供应商一"));
        addCustomer(QStringLiteral("C1"), QStringLiteral("客户一"));
    }
    static Document doc(const QList<Line> &lines)
    {
        Document d;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商一");
        d.lines = lines;
        return d;
    }
    Currency value(const QString &sql, const QString &arg)
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.setParam(0, arg);
        q.OpenQuery();
        return q.IsEmpty() ? Currency() : q.Fields(0).AsCurrency();
    }
    QString text(const QString &sql, const QString &arg)
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.setParam(0, arg);
        q.OpenQuery();
        return q.IsEmpty() ? QString() : q.Fields(0).AsString();
    }
    void expectInvariants(const QString &goods, const char *where)
    {
        EXPECT_EQ(stockOf(goods, W), movementSum(goods, W)) << where;
        EXPECT_EQ(badLayers(), 0) << where;
        EXPECT_EQ(scalar(QStringLiteral("select Provide_Money from ProvideBasic where Provide_id='S1'")),
                  scalar(QStringLiteral("select coalesce(sum(YF_je-SF_je-YH_je),0) from PJ_RK where Provide_id='S1'")))
            << where;
    }
};

Currency c(const char *t) { return Currency::fromString(QString::fromLatin1(t)); }
}

// F first in first out, A weighted average, M manual; 1 箱 = 12 个.
TEST_F(PurchasePosting, CostingScenarios)
{
    enum Op { In, Return, Sell };
    struct Step {
        Op op;
        Currency sl, dj;
        bool carton = false;
        int day = 0;                      // days from today
        std::optional<Currency> typed;    // the cost the user types (asked for exactly then)
        Currency cb, stock, partCb;       // the line's Cb, then the warehouse's stock and cost
    };
    struct Scenario {
        const char *name;
        QString costing;
        bool allowNegative;
        QList<Step> steps;
        QString layers; // open remainders of the receipts in posting order, "" to skip
    } scenarios[] = {
        {"F cartons", Fifo, false,
         {{In, 2, 120, true, 0, {}, 10, 24, 10}, {Return, 12, 10, false, 0, {}, 10, 12, 10},
          {Return, 1, 120, true, 0, {}, 120, 0, 10}}, QStringLiteral("0")},
        {"A cartons", Average, false,
         {{In, 2, 120, true, 0, {}, 10, 24, 10}, {Return, 12, 10, false, 0, {}, 10, 12, 10},
          {Return, 1, 120, true, 0, {}, 120, 0, 10}}, {}},
        {"F return after a sale", Fifo, false,
         {{In, 10, 5, false, 0, {}, 5, 10, 5}, {In, 10, 6, false, 0, {}, 6, 20, 6}, {Sell, 4, 9, false, 0, {}, 5, 16, 6},
          {Return, 8, 6, false, 0, {}, c("5.25"), 8, 6}}, QStringLiteral("0/8")},
        {"A return after a sale", Average, false,
         {{In, 10, 5, false, 0, {}, 5, 10, 5}, {In, 10, 6, false, 0, {}, c("5.5"), 20, c("5.5")},
          {Sell, 4, 9, false, 0, {}, c("5.5"), 16, c("5.5")}, {Return, 8, 6, false, 0, {}, c("5.5"), 8, c("5.5")}}, {}},
        {"A receipt onto negative stock", Average, true,
         {{In, 6, 5, false, 0, {}, 5, 6, 5}, {Return, 10, 5, false, 0, {}, 5, -4, 5}, {In, 10, 6, false, 0, {}, 6, 6, 6}}, {}},
        {"F layers in posting order", Fifo, false,
         {{In, 10, 5, false, 0, {}, 5, 10, 5}, {In, 10, 6, false, -1, {}, 6, 20, 6},
          {Return, 12, 6, false, 0, {}, c("5.1667"), 8, 6}}, QStringLiteral("0/8")},
        {"M typed once", Manual, false,
         {{In, 10, 5, false, 0, c("4.80"), c("4.8"), 10, c("4.8")}, {In, 10, 6, false, 0, {}, c("4.8"), 20, c("4.8")},
          {Return, 5, 6, false, 0, {}, c("4.8"), 15, c("4.8")}}, {}},
    };
    int n = 0;
    for (const Scenario &s : scenarios) {
        const QString g = QStringLiteral("G%1").arg(++n);
        addGoods({g, g, s.costing, QStringLiteral("个"), QStringLiteral("箱"), 12});
        int stepNo = 0;
        for (const Step &st : s.steps) {
            const std::string where = std::string(s.name) + " step " + std::to_string(++stepNo);
            Document d = doc({{g, st.sl, st.dj, Currency(1), st.carton}});
            d.date = QDate::currentDate().addDays(st.day);
            d.allowNegative = s.allowNegative;
            const QList<int> needing = LinesNeedingCost(d);
            EXPECT_EQ(needing, st.typed ? QList<int>{0} : QList<int>{}) << where;
            if (st.typed) d.lines[0].cost = st.typed;
            QString no;
            if (st.op == In) no = PurchaseSave::SaveRK(d);
            else if (st.op == Return) no = PurchaseSave::SaveTH(d);
            else {
                d.partnerId = QStringLiteral("C1");
                no = postSale(d);
            }
            EXPECT_EQ(no.mid(2, 8), d.date.toString(QStringLiteral("yyyyMMdd"))) << where;
            EXPECT_EQ(value(QStringLiteral("select Cb from StockChange where id=:v0"), no), st.cb) << where;
            EXPECT_EQ(stockOf(g, W), st.stock) << where;
            EXPECT_EQ(value(QStringLiteral("select Part_CB from Stock where P_ID=:v0"), g), st.partCb) << where;
            expectInvariants(g, where.c_str());
        }
        if (!s.layers.isEmpty())
            EXPECT_EQ(text(QStringLiteral("select string_agg(t_sl::numeric(19,0)::text, '/' order by Auto_ID)"
                                          " from StockChange where P_ID=:v0 and Zt=2"), g), s.layers) << s.name;
    }
}

// Quantities of 0 or below, negative prices and rates are refused by the posting
// itself, whatever the form let through; nothing is written.
TEST_F(PurchasePosting, BadLinesAreRefused)
{
    addGoods({QStringLiteral("A1"), QStringLiteral("平均商品"), Average});
    PurchaseSave::SaveRK(doc({{QStringLiteral("A1"), 10, 5}}));
    struct Case {
        Line line;
        EngineError::Code code;
        QString text;
    } cases[] = {
        {{QStringLiteral("A1"), 0, 5}, EngineError::Code::QuantityNotPositive, QStringLiteral("数量必须大于0！")},
        {{QStringLiteral("A1"), -2, 5}, EngineError::Code::QuantityNotPositive, QStringLiteral("数量必须大于0！")},
        {{QStringLiteral("A1"), 1, -5}, EngineError::Code::NegativePrice, QStringLiteral("单价不能小于0！")},
        {{QStringLiteral("A1"), 1, 5, c("-0.5")}, EngineError::Code::NegativeRate, QStringLiteral("折扣率不能小于0！")},
    };
    for (bool receipt : {true, false})
        for (const Case &k : cases) {
            // a good line first: the bad one must still stop the whole document
            const Document d = doc({{QStringLiteral("A1"), 1, 5}, k.line});
            try {
                receipt ? PurchaseSave::SaveRK(d) : PurchaseSave::SaveTH(d);
                ADD_FAILURE() << qPrintable(k.text) << " posted";
            } catch (const Refusal &r) {
                EXPECT_EQ(r.code(), k.code);
                EXPECT_EQ(r.message(), k.text);
            }
        }
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(10));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_RK")), Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency());
}

// The return's head stores the form's amounts negated and moves the supplier's balance
// down by what is left; the receipt it was built from is marked returned; line texts
// and the invoice reach the journal (a return keeps no expiry text).
TEST_F(PurchasePosting, ReturnHeadAndLineTexts)
{
    addGoods({QStringLiteral("A1"), QStringLiteral("平均商品"), Average});
    Document in = doc({{QStringLiteral("A1"), 20, 5, Currency(1), false, QStringLiteral("一号"), QStringLiteral("6901"),
                        QStringLiteral("2027-06-30")}});
    in.invoiceNo = QStringLiteral("FP001");
    in.due = 100;
    const QString rk = PurchaseSave::SaveRK(in);
    EXPECT_EQ(text(QStringLiteral("select bz || '|' || T_P_Tm || '|' || Useful_Life || '|' || InvoiceNO from StockChange"
                                  " where id=:v0"), rk),
              QStringLiteral("一号|6901|2027-06-30|FP001"));
    Document back = doc({{QStringLiteral("A1"), 4, 25, Currency(1), false, QStringLiteral("坏"), QStringLiteral("6901"),
                          QStringLiteral("2027-06-30")}});
    back.due = 100;
    back.paid = 60;
    back.discount = 10;
    back.sourceId = rk;
    const QString ct = PurchaseSave::SaveTH(back);
    EXPECT_TRUE(ct.startsWith(QStringLiteral("CT")));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select YF_je, SF_je, YH_je, Dj_zt from PJ_RK where id=:v0"));
    q.setParam(0, ct);
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsCurrency(), Currency(-100));
    EXPECT_EQ(q.Fields(1).AsCurrency(), Currency(-60));
    EXPECT_EQ(q.Fields(2).AsCurrency(), Currency(-10));
    EXPECT_EQ(q.Fields(3).AsInteger(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select Provide_Money from ProvideBasic where Provide_id='S1'")), Currency(70));
    EXPECT_EQ(value(QStringLiteral("select Fk_je from GhsFk where Fk_ID=:v0 and zt=2"), ct), Currency(-60));
    EXPECT_EQ(value(QStringLiteral("select th_zt from PJ_RK where id=:v0"), rk), Currency(1));
    // one log row each, with the amounts as the form shows them
    const QString log = QStringLiteral("select string_agg(Content, '|') from UseLog where Content like '%单据号:' || :v0 || ';%'");
    EXPECT_EQ(text(log, rk), QStringLiteral("操作员:admin;商品入库;单据号:%1;商品数:1入库数量:20应付金额:100.00实付金额:0.00"
                                           "优惠金额:0.00").arg(rk));
    EXPECT_EQ(text(log, ct), QStringLiteral("操作员:admin;商品退货;单据号:%1;商品数:1退货数量:4应收金额:100.00实收金额:60.00"
                                           "优惠金额:10.00").arg(ct));
    EXPECT_EQ(text(QStringLiteral("select Sl || '|' || Unit_SL || '|' || KC_sl || '|' || bz || '|' || Useful_Life || '|' || Ztsm"
                                  " from StockChange where id=:v0"), ct),
              QStringLiteral("-4.0000|-4.0000|16.0000|坏||商品退货"));
    // a return never changes the cost nor the last purchase price
    EXPECT_EQ(value(QStringLiteral("select Lately_PurchasePrice from PartBasic where P_ID=:v0"), QStringLiteral("A1")), Currency(5));
    expectInvariants(QStringLiteral("A1"), "return");
    // shortage texts of a return
    try {
        PurchaseSave::SaveTH(doc({{QStringLiteral("A1"), 30, 5}}));
        ADD_FAILURE() << "returned more than in stock";
    } catch (const Refusal &r) {
        EXPECT_EQ(r.code(), EngineError::Code::ReturnShortageList);
        EXPECT_TRUE(r.message().startsWith(QStringLiteral("下列商品库存数量小于退货数量。"))) << qPrintable(r.message());
    }
}

// A date change gives the form the next number of the new day and moves its work
// lines with it.
TEST_F(PurchasePosting, RenumberMovesTheWorkLines)
{
    addGoods({QStringLiteral("A1"), QStringLiteral("平均商品"), Average});
    const QDate yesterday = QDate::currentDate().addDays(-1);
    Document old = doc({{QStringLiteral("A1"), 1, 5}});
    old.date = yesterday;
    const QString first = PurchaseSave::SaveRK(old); // yesterday's 0001
    const QString today = QStringLiteral("RK") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("01-0001");
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values (:v0, 'A1', 2, 5, 1, '个')"));
    q.setParam(0, today);
    q.ExecQuery();
    const QString moved = PurchaseSave::Renumber(today, yesterday, true, QStringLiteral("admin"), QStringLiteral("01"));
    EXPECT_EQ(moved, first.left(first.size() - 4) + QStringLiteral("0002"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table where id=:v0"), moved), Currency(1));
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table where id=:v0"), today), Currency());
    Document kept = doc({});
    kept.number = moved;
    kept.date = yesterday;
    EXPECT_EQ(PurchaseSave::SaveRK(kept), moved);
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W), Currency(3));
}
