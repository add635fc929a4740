// Faults a sales posting must never show: a late failing line leaves nothing behind,
// bad lines are refused, the exchange needs the warehouse it gives out from, typed
// costs reach returns and exchanges, numbers are never shared.
#include "backoffice/sales/engine/saleschecks.h"
#include "core/base/engineerror.h"
#include "tests/backoffice/sales/engine/salesfixture.h"

using namespace PostingFixture;

namespace {
Currency c(const char16_t *t) { return Currency::fromString(t); }
}

// A document whose last line fails inside the transaction changes nothing: no stock,
// layer, journal row, head, balance, receipt or log row, and the form's work lines
// stay under their number.
TEST_F(SalesTest, LateFailingLineChangesNothing)
{
    struct Case {
        const char *what;
        QString (*save)(const Posting::Document &, const QString &);
        QList<Posting::Line> lines;
        EngineError::Code code;
    };
    const QList<Case> cases = {
        {"sale: first-in first-out line above the stock", &SalesSave::SaveXS,
         {line(QStringLiteral("A"), 1, 9), line(QStringLiteral("F"), 5, 3, 1, true)}, EngineError::Code::FifoShortage},
        {"return: manual-cost goods without stock and without a typed cost", &SalesSave::SaveXSTH,
         {line(QStringLiteral("A"), 1, 9), line(QStringLiteral("H"), 1, 9)}, EngineError::Code::CostNeeded},
        {"exchange: given-out first-in first-out line above the stock", &SalesSave::SaveHH,
         {line(QStringLiteral("A"), -1, 9), line(QStringLiteral("W"), 1, 9), line(QStringLiteral("F"), 5, 3, 1, true)},
         EngineError::Code::FifoShortage},
    };
    const QString before = text(QStringLiteral(
        "select (select string_agg(P_ID || ':' || Part_SL || ':' || Part_CB, ',' order by P_ID) from Stock)"
        " || (select count(*) from StockChange) || ':' || (select sum(t_sl) from StockChange)"
        " || (select count(*) from PJ_CK) || (select count(*) from KhFk) || (select count(*) from UseLog)"
        " || (select string_agg(C_Money::text, ',' order by C_ID) from CustomerBasic)"));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Posting::Document d = doc(QStringLiteral("C1"), {}, 10, 10);
        d.number = QStringLiteral("XX20260101%1-0001").arg(int(k.code));
        d.returnWarehouse = W;
        d.allowNegative = true;
        for (const Posting::Line &l : k.lines)
            exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) select '%1', P_ID, %2, %3, 1,"
                                " case when %4 then P_A_Unit else P_Unit end from PartBasic where P_ID='%5'")
                     .arg(d.number, l.sl.toSqlText(), l.dj.toSqlText(), QLatin1String(l.auxUnit ? "true" : "false"), l.goods));
        try {
            k.save(d, DbConnection::mainConnectionName());
            ADD_FAILURE() << "posted";
        } catch (const Refusal &e) {
            EXPECT_EQ(e.code(), k.code);
        }
        EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id=:v0"), d.number), k.lines.size());
        exec(QStringLiteral("delete from T_Table"));
    }
    EXPECT_EQ(text(QStringLiteral(
                  "select (select string_agg(P_ID || ':' || Part_SL || ':' || Part_CB, ',' order by P_ID) from Stock)"
                  " || (select count(*) from StockChange) || ':' || (select sum(t_sl) from StockChange)"
                  " || (select count(*) from PJ_CK) || (select count(*) from KhFk) || (select count(*) from UseLog)"
                  " || (select string_agg(C_Money::text, ',' order by C_ID) from CustomerBasic)")),
              before);
}

// Lines that would corrupt stock and layers are refused by the posting itself, and the
// exchange refuses given-out goods without the warehouse they leave.
TEST_F(SalesTest, BadLinesAreRefused)
{
    struct Case {
        const char *what;
        QString (*save)(const Posting::Document &, const QString &);
        Posting::Line bad;
        QString outWarehouse;
        QString message;
    };
    const QList<Case> cases = {
        {"sale quantity 0", &SalesSave::SaveXS, line(QStringLiteral("A"), 0, 9), W, QStringLiteral("数量必须大于0！")},
        {"return negative quantity", &SalesSave::SaveXSTH, line(QStringLiteral("A"), -1, 9), W, QStringLiteral("数量必须大于0！")},
        {"return negative price", &SalesSave::SaveXSTH, line(QStringLiteral("A"), 1, -9), W, QStringLiteral("单价不能小于0！")},
        {"exchange quantity 0", &SalesSave::SaveHH, line(QStringLiteral("A"), 0, 9), W, QStringLiteral("数量必须大于0！")},
        {"exchange negative rate", &SalesSave::SaveHH, line(QStringLiteral("A"), -1, 9, c(u"-0.1")), W,
         QStringLiteral("折扣率不能小于0！")},
        {"exchange gives out without a warehouse", &SalesSave::SaveHH, line(QStringLiteral("A"), 1, 9), QString(),
         QStringLiteral("请选择换出仓库！")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Posting::Document d = doc(QStringLiteral("C1"), {line(QStringLiteral("B"), 1, 9), k.bad}, 9, 9);
        d.warehouse = k.outWarehouse;
        d.returnWarehouse = W;
        try {
            k.save(d, DbConnection::mainConnectionName());
            ADD_FAILURE() << "posted";
        } catch (const Refusal &e) {
            EXPECT_EQ(e.message(), k.message);
        }
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK")), 0);
    // taking goods back only, the exchange needs no outgoing warehouse
    Posting::Document d = doc(QStringLiteral("C1"), {line(QStringLiteral("A"), -1, 9)}, 9, 9);
    d.warehouse.clear();
    d.returnWarehouse = W;
    const QString no = SalesSave::SaveHH(d);
    EXPECT_EQ(value(QStringLiteral("select YS_je from PJ_CK where id=:v0 and coalesce(W_Name, '')=''"), no), Currency(-9));
    expectInvariants();
}

// Goods without a Stock row: the cost typed for a manual-cost goods item reaches the
// return and the exchange (per main unit, times the factor on an auxiliary-unit line);
// other goods come back at their net price; goods that keep no stock cost nothing.
TEST_F(SalesTest, CostsOfGoodsWithoutStock)
{
    exec(QStringLiteral("update PartBasic set P_A_Unit='箱', Unit_Connec=6 where P_ID='H'"));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values"
                        " ('XT-1','H',1,60,0.5,'箱'), ('XT-1','S',1,20,1,'次')"));
    const QList<WorkTables::CostNeed> needs = SalesChecks::costNeeds(QStringLiteral("XT-1"), W);
    ASSERT_EQ(needs.size(), 1);
    EXPECT_EQ(needs[0].goods, QStringLiteral("H"));
    EXPECT_EQ(needs[0].basePrice, Currency(5)); // 60 / 6 x 0.5
    Posting::Document d = doc(QStringLiteral("C1"), {}, 50, 50);
    d.number = QStringLiteral("XT-1");
    d.typedCosts.insert(QStringLiteral("H"), Currency(4));
    SalesSave::SaveXSTH(d);
    EXPECT_EQ(value(QStringLiteral("select Cb from StockChange where id='XT-1' and P_ID='H'")), Currency(24));
    EXPECT_EQ(value(QStringLiteral("select Part_CB from Stock where P_ID='H'")), Currency(4));
    EXPECT_EQ(value(QStringLiteral("select Part_SL from Stock where P_ID='H'")), Currency(6));
    EXPECT_EQ(value(QStringLiteral("select Cb from StockChange where id='XT-1' and P_ID='S'")), Currency());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Stock where P_ID='S'")), 0);

    // an exchange taking back goods the return warehouse never held
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('HH-1','A',-2,7,0.5,'个')"));
    Posting::Document e = doc(QStringLiteral("C1"), {}, 7, 7);
    e.number = QStringLiteral("HH-1");
    e.returnWarehouse = QStringLiteral("二号仓库");
    EXPECT_TRUE(SalesChecks::costNeeds(e.number, e.warehouse, e.returnWarehouse).isEmpty());
    SalesSave::SaveHH(e);
    EXPECT_EQ(value(QStringLiteral("select Part_CB from Stock where P_ID='A' and W_Name='二号仓库'")), c(u"3.5"));
    EXPECT_EQ(value(QStringLiteral("select Part_SL from Stock where P_ID='A' and W_Name='二号仓库'")), Currency(2));
    expectInvariants();
}

// The number a sheet shows passes over numbers whose work lines another open sheet
// keeps; a date change moves the sheet's lines to the new day's number; the exchange
// counts its own serials.
TEST_F(SalesTest, SheetNumbers)
{
    const QDate day(2026, 3, 5);
    const QString first = SalesSave::NextNumber(SalesSave::Sheet::Sale, day, QStringLiteral("admin"), QStringLiteral("01"));
    EXPECT_EQ(first, QStringLiteral("CK2026030501-0001"));
    exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ) values ('%1','A',1,9)").arg(first));
    EXPECT_EQ(SalesSave::NextNumber(SalesSave::Sheet::Sale, day, QStringLiteral("admin"), QStringLiteral("01")),
              QStringLiteral("CK2026030501-0002"));
    const QString moved = SalesSave::Renumber(SalesSave::Sheet::Sale, first, day.addDays(1), QStringLiteral("admin"),
                                              QStringLiteral("01"));
    EXPECT_EQ(moved, QStringLiteral("CK2026030601-0001"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id=:v0"), moved), 1);

    Posting::Document d = doc(QStringLiteral("C1"), {line(QStringLiteral("A"), 1, 9)}, 9, 9);
    d.returnWarehouse = W;
    d.date = day;
    EXPECT_EQ(SalesSave::SaveHH(d), QStringLiteral("HH2026030501-0001"));
    EXPECT_EQ(SalesSave::NextNumber(SalesSave::Sheet::Exchange, day, QStringLiteral("admin"), QStringLiteral("01")),
              QStringLiteral("HH2026030501-0002"));
    EXPECT_EQ(SalesSave::NextNumber(SalesSave::Sheet::Return, day, QStringLiteral("admin"), QStringLiteral("01")),
              QStringLiteral("XT2026030501-0001"));
}
