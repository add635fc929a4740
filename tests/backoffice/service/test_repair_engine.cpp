// Repair orders without a screen: numbers, repair items, the work lines of the order
// and its picker, holding and taking over, the lists asked before posting, and the
// posting itself with the invariants every posting keeps.
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/service/engine/repairitems.h"
#include "backoffice/service/engine/repairorder.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/documentposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"

using namespace PostingFixture;
namespace WR = WorkTables::Repair;

namespace {
const QString W1 = QStringLiteral("主仓库");
const QDate Day(2026, 3, 5);

void exec(const char *sql) { DMx::ExeSQL(QString::fromUtf8(sql)); }
QString text(const QString &sql)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql);
    return q.Eof() ? QString() : q.Fields(0).AsString();
}

class RepairEngine : public PostingFixture::BooksTest {
public:
    RepairEngine() : BooksTest(Currency(100)) {}
    void SetUp() override
    {
        BooksTest::SetUp();
        addCustomer(QStringLiteral("K1"), QStringLiteral("车主一"));
        addGoods({QStringLiteral("A1"), QStringLiteral("机油"), Average});
        Goods fifo{QStringLiteral("F1"), QStringLiteral("刹车片"), Fifo};
        fifo.minimumPrice = Currency(20);
        addGoods(fifo);
        addGoods({QStringLiteral("N1"), QStringLiteral("雨刮"), Average});
        exec("insert into RepairBasic (R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ)"
             " values ('A1', '保养', 'BY', 1, 45, 5, ''), ('R2', '换刹车片', 'HSCP', 2, 30, 8, '')");
        // stock: A1 10 at 10.00; F1 two layers, 3 at 4.00 and 5 at 6.00
        receive(QStringLiteral("A1"), 10, 10);
        receive(QStringLiteral("F1"), 3, 4);
        receive(QStringLiteral("F1"), 5, 6);
    }
    void receive(const QString &goods, int sl, int dj)
    {
        Posting::Document d;
        d.warehouse = W1;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商一");
        Posting::Line l;
        l.goods = goods;
        l.sl = sl;
        l.dj = dj;
        d.lines = {l};
        Posting::postPurchase(d);
    }
    // One part line through the picker's path, one labour line through the item picker.
    void part(const QString &number, const QString &goods, Currency sl, Currency dj)
    {
        WorkTables::StagedLine s;
        s.goods = goods;
        s.sl = sl;
        s.dj = dj;
        WorkTables::stage(WorkTables::Side::Repair, number, QStringLiteral("admin"), s);
        WorkTables::savePicker(WorkTables::Side::Repair, number);
    }
    void labour(const QString &number, const QString &item, Currency hours, Currency perHour, const QString &tech = {})
    {
        WR::stageItem(number, QStringLiteral("admin"), item, perHour, hours, (hours * perHour).rounded(2));
        WR::savePicker(number);
        if (!tech.isEmpty())
            DMx::ExeSQL(QStringLiteral("update T_Table set Personnel_Name = :v0 where id = :v1 and wx_zt = 1"), {tech, number});
    }
    RepairOrder::Order order(const QString &number, Currency paid, Currency discount = Currency())
    {
        RepairOrder::Order o;
        o.number = number;
        o.date = Day;
        o.time = QTime(9, 30, 15);
        o.warehouse = W1;
        o.customerId = QStringLiteral("K1");
        o.customerName = QStringLiteral("车主一");
        o.settlement = QStringLiteral("现金");
        o.handler = QStringLiteral("张三");
        o.carNo = QStringLiteral("粤A12345");
        o.paid = paid;
        o.discount = discount;
        return o;
    }
    Currency num(const QString &sql) { return scalar(sql); }
    void expectBooksKept()
    {
        for (const char *g : {"A1", "F1", "N1"})
            EXPECT_EQ(stockOf(QString::fromLatin1(g), W1), movementSum(QString::fromLatin1(g), W1)) << g;
        EXPECT_EQ(openLayers(QStringLiteral("F1"), W1), stockOf(QStringLiteral("F1"), W1));
        EXPECT_EQ(badLayers(), 0);
        EXPECT_EQ(summaryDifferences(), 0);
    }
};

TEST_F(RepairEngine, NumbersCountPostedStruckAndHeldOrdersOfTheDay)
{
    EXPECT_EQ(RepairOrder::NextOrderNumber(Day, QTime(10, 0, 7)), QStringLiteral("WX2026030507-0001"));
    exec("insert into PJ_CK (id, Date_Time, Dj_zt) values ('WX2026030511-0004', '2026-03-05 10:00:11', 4)");
    exec("insert into Del_pj (id, Date_Time, dj_zt) values ('WX2026030559-0006', '2026-03-05 10:00:59', 4)");
    EXPECT_EQ(RepairOrder::NextOrderNumber(Day, QTime(10, 0, 0)), QStringLiteral("WX2026030500-0007"));
    exec("insert into TempSheet (id, zt, Date_Time, SaveZT) values ('WX2026030501-0009', 6, '2026-03-05', 0)");
    EXPECT_EQ(RepairOrder::NextOrderNumber(Day, QTime(10, 0, 42)), QStringLiteral("WX2026030542-0010"));
    // other days and kinds do not count
    exec("insert into PJ_CK (id, Date_Time, Dj_zt) values ('WX2026030611-0050', '2026-03-06 10:00:11', 4)");
    EXPECT_EQ(RepairOrder::NextOrderNumber(Day.addDays(-1), QTime(0, 0, 0)), QStringLiteral("WX2026030400-0001"));
}

// Statistics taken while the account set had no repair orders make the index of all
// repair orders by date look cheapest: the day's serials must still be read one step
// down their own index, or every posting reads every repair order ever posted.
TEST_F(RepairEngine, TheDaysSerialsAreReadByTheirIndexWhateverTheStatistics)
{
    exec("insert into PJ_CK (id, Date_Time, Dj_zt) select 'CK20260305-' || lpad(g::text, 4, '0'), '2026-03-05 08:00:00', 1"
         " from generate_series(1, 300) g");
    exec("analyze PJ_CK");
    exec("insert into PJ_CK (id, Date_Time, Dj_zt) select 'WX20260305' || lpad((g % 60)::text, 2, '0') || '-'"
         " || lpad(g::text, 4, '0'), '2026-03-05 09:00:00', 4 from generate_series(1, 2000) g");
    EXPECT_EQ(num("select p_RepairSerial('20260305')"), Currency(2000));
    EXPECT_EQ(num("select case when p_RepairSerialTaken('WX2026030559-1500', '') then 1 else 0 end"), Currency(1));
    EXPECT_EQ(num("select case when p_RepairSerialTaken('WX2026030559-2001', '') then 1 else 0 end"), Currency(0));
    // (one step down the index reads a few pages; the read of all 2,000 orders, some 1,500)
    for (const char *call : {"p_RepairSerial('20260305')", "p_RepairSerialTaken('WX2026030559-1500', '')"}) {
        const int pages = pagesRead(QString::fromLatin1(call));
        EXPECT_GE(pages, 0) << call;
        EXPECT_LT(pages, 40) << call;
    }
}

TEST_F(RepairEngine, ItemsAreUniqueByCodeAndNameAsTheIndexesDecide)
{
    // refused: the text and the editor field it sends the focus to (none: added)
    struct Case { const char *code, *name, *refusal, *field; } cases[] = {
        {" X1 ", "喷漆", "", ""},
        {"", "空代码", "维修代码不能为空，请重新输入！", "AdvEdit1"},
        {"X2", "  ", "维修名称不能为空，请重新输入！", "AdvEdit2"},
        {"x1", "别的名字", "该维修代码已经存在，请重新输入！", "AdvEdit1"},   // case and blanks aside
        {"X3", " 喷漆", "该维修名称已经存在，请重新输入！", "AdvEdit2"},
    };
    for (const Case &c : cases) {
        RepairItems::Item it;
        it.code = QString::fromUtf8(c.code);
        it.name = QString::fromUtf8(c.name);
        it.hours = 2;
        it.perHour = Currency::fromString(u"45.5");
        QString refusal, field;
        try {
            RepairItems::add(it);
        } catch (const Refusal &r) {
            refusal = r.message();
            field = r.field();
        }
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal)) << c.code << " " << c.name;
        EXPECT_EQ(field, QString::fromLatin1(c.field)) << c.code << " " << c.name;
    }
    EXPECT_EQ(num("select count(*) from RepairBasic"), Currency(3));
    EXPECT_EQ(text("select R_ID || '|' || R_Name || '|' || R_NameShort from RepairBasic where R_ID='X1'"),
              QStringLiteral("X1|喷漆|PQ"));
    TMyADOQuery q;
    RepairItems::searchPage(q, QStringLiteral("hscp"), QVariant(), 0);
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("R2"));
    RepairItems::searchPage(q, QStringLiteral("zzz"), QVariant(), 0);
    EXPECT_TRUE(q.Eof());
}

TEST_F(RepairEngine, LinesAreCheckedAtEntryAndStagedItemsCarryTheirFee)
{
    const QString n = QStringLiteral("WX2026030501-0001");
    labour(n, QStringLiteral("R2"), Currency::fromString(u"1.5"), 45);
    EXPECT_EQ(num("select ze from T_Table where wx_zt = 1"), Currency::fromString(u"67.5"));
    part(n, QStringLiteral("A1"), 1, 10);
    const int id = num("select Auto_ID from T_Table where wx_zt = 0").raw() / Currency::Scale;
    struct Case { const char *sl; const char *dj; bool refused; const char *stored; } cases[] = {
        {"2.5", "12", false, "2"}, {"3.5", "12", false, "4"}, {"0.4", "12", true, "4"},
        {"-1", "12", true, "4"}, {"1", "-0.01", true, "4"},
    };
    for (const Case &c : cases) {
        bool refused = false;
        try {
            WR::setPart(id, Currency::fromString(QString::fromLatin1(c.dj)), Currency::fromString(QString::fromLatin1(c.sl)));
        } catch (const Refusal &) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.sl << " " << c.dj;
        EXPECT_EQ(num("select SL from T_Table where wx_zt = 0"), Currency::fromString(QString::fromLatin1(c.stored))) << c.sl;
    }
    const int lab = num("select Auto_ID from T_Table where wx_zt = 1").raw() / Currency::Scale;
    WR::setLabourHours(lab, 2);
    EXPECT_EQ(num("select ze from T_Table where wx_zt = 1"), Currency(90));
}

TEST_F(RepairEngine, HoldTakeOverAndQuotation)
{
    const QString n = QStringLiteral("WX2026030501-0001"), m = QStringLiteral("WX2026030502-0002");
    part(n, QStringLiteral("A1"), 2, 15);
    labour(n, QStringLiteral("R2"), 2, 30);
    WR::hold(n, {W1, QStringLiteral("K1"), QStringLiteral("车主一"), QStringLiteral("2026-03-05"), QStringLiteral("FP1"),
                 QStringLiteral("张三"), QStringLiteral("粤A12345"), QStringLiteral("01")});
    EXPECT_EQ(num("select count(*) from T_Table"), Currency(0));
    EXPECT_EQ(text("select string_agg(P_ID || ':' || wx_zt || ':' || coalesce(trim_scale(ze)::text, '-') || ':' || CarNO"
                   " || ':' || zt || ':' || SaveZT, ',' order by ctid) from TempSheet"),
              QStringLiteral("A1:0:-:粤A12345:6:0,R2:1:60:粤A12345:6:0"));
    part(m, QStringLiteral("N1"), 1, 5);
    WR::takeOverHeld(m, n, QStringLiteral("admin"));
    EXPECT_EQ(text("select string_agg(id || ':' || P_ID, ',' order by Auto_ID) from T_Table"),
              QStringLiteral("WX2026030501-0001:A1,WX2026030501-0001:R2"));
    // posting the taken-over order marks its held rows
    RepairOrder::post(order(n, 90));
    EXPECT_EQ(num("select min(SaveZT) from TempSheet where id = 'WX2026030501-0001'"), Currency(1));
    EXPECT_THROW(WR::takeOverHeld(m, n, QStringLiteral("admin")), Refusal);

    exec("insert into Quotations (id, P_ID, dj, sl, zje, bz, WX_ZT) values"
         " ('GJ1', 'A1', 15, 1, 15, '报价备注', 0), ('GJ1', 'R2', 30, 1, 30, '报价备注', 1)");
    WR::takeOverQuotation(m, QStringLiteral("WX2026030503-0003"), QStringLiteral("GJ1"), QStringLiteral("admin"));
    EXPECT_EQ(text("select string_agg(id || ':' || P_ID || ':' || bz || ':' || trim_scale(coalesce(ze, 0)), ',' order by Auto_ID)"
                   " from T_Table"),
              QStringLiteral("WX2026030503-0003:A1:报价备注:15,WX2026030503-0003:R2:报价备注:30"));
    EXPECT_EQ(num("select count(*) from Quotations"), Currency(2));
}

TEST_F(RepairEngine, ListsBeforePostingTakePartLinesOnly)
{
    const QString n = QStringLiteral("WX2026030501-0001");
    part(n, QStringLiteral("A1"), 6, 12);
    part(n, QStringLiteral("A1"), 5, 12);           // summed: 11 > 10
    part(n, QStringLiteral("N1"), 1, 8);            // no stock row: never short
    part(n, QStringLiteral("F1"), 1, 19);           // below 20
    labour(n, QStringLiteral("A1"), 50, 1);         // a labour code equal to a goods code
    EXPECT_EQ(RepairOrder::shortageList(n, W1), QStringLiteral("配件编码：A1  库存数量：10  销售数量：11\r"));
    EXPECT_EQ(RepairOrder::belowMinimumList(n), QStringLiteral("配件名称：刹车片  最低售价：20元  本次售价：19元\r"));
}

// The posting's own refusal, read under the row locks: the goods whose summed lines
// exceed the stock, in code order; a row the posting had to make is not listed, and
// nothing is written.
TEST_F(RepairEngine, PostingRefusesAShortageWithTheListReadUnderTheLocks)
{
    const QString n = QStringLiteral("WX2026030501-0001");
    part(n, QStringLiteral("F1"), 9, 20);  // 9 > 8
    part(n, QStringLiteral("A1"), 6, 12);
    part(n, QStringLiteral("N1"), 2, 8);   // no stock row: made, never short
    part(n, QStringLiteral("A1"), 5, 12);  // summed: 11 > 10
    labour(n, QStringLiteral("A1"), 50, 1); // a labour code equal to a goods code moves nothing
    try {
        RepairOrder::post(order(n, 0));
        ADD_FAILURE() << "posted";
    } catch (const Refusal &r) {
        EXPECT_EQ(r.code(), EngineError::Code::RepairShortageList);
        EXPECT_EQ(r.argument(), QStringLiteral("配件编码：A1  库存数量：10  销售数量：11\r配件编码：F1  库存数量：8  销售数量：9\r"));
    }
    EXPECT_EQ(num("select count(*) from PJ_CK where id like 'WX%'"), Currency(0));
    EXPECT_EQ(num("select count(*) from Stock where P_ID = 'N1'"), Currency(0));
    EXPECT_EQ(num("select count(*) from T_Table where id = 'WX2026030501-0001'"), Currency(5));
    expectBooksKept();
}

TEST_F(RepairEngine, PostingWritesHeadLinesStockAndMoney)
{
    const QString n = QStringLiteral("WX2026030501-0001");
    part(n, QStringLiteral("A1"), 3, 15);                           // 45, cost 3 x 10
    part(n, QStringLiteral("F1"), Currency::fromString(u"4.5"), 20); // 4 (half to even): 3 x 4 + 1 x 6
    part(n, QStringLiteral("N1"), 2, 7);                            // no row: cost 7, stock -2
    labour(n, QStringLiteral("R2"), 2, 30, QStringLiteral("李四"));   // 60
    RepairOrder::Order o = order(n, 100, 5);
    o.other = 10;
    o.repayDate = Day.addMonths(1);
    EXPECT_EQ(RepairOrder::post(o), n);
    // head: due 45 + 80 + 14 + 60 + 10 = 209; debt 104
    EXPECT_EQ(text("select YS_je||'|'||SS_je||'|'||YH_je||'|'||SS||'|'||pj_je||'|'||wx_je||'|'||XS_CB||'|'||Dj_zt||'|'||"
                   "HK_Date_Time||'|'||sm||'|'||dqje from PJ_CK where id='WX2026030501-0001'"),
              QStringLiteral("209.0000|100.0000|5.0000|100.0000|139.0000|60.0000|62.0000|4|2026-04-05|"
                             "维修销售:[现金]收款于[车主一]100.00元|200.0000"));
    EXPECT_EQ(num("select C_Money from CustomerBasic where C_ID='K1'"), Currency(104));
    EXPECT_EQ(text("select Fk_je||'|'||zt||'|'||Yh_je from KhFk where Fk_ID='WX2026030501-0001'"),
              QStringLiteral("100.0000|1|5.0000"));
    EXPECT_EQ(text("select string_agg(P_ID||':'||trim_scale(Sl)||':'||trim_scale(Unit_SL)||':'||trim_scale(Cb)||':'||"
                   "trim_scale(KC_sl)||':'||wx_zt, ',' order by Auto_ID) from StockChange where id='WX2026030501-0001'"
                   " and wx_zt = 0"),
              QStringLiteral("A1:3:3:10:7:0,F1:4:4:4.5:4:0,N1:2:2:7:-2:0"));
    EXPECT_EQ(text("select P_ID||':'||trim_scale(Sl)||':'||trim_scale(ze)||':'||Personnel_Name_wx||':'||tc||':'||Cb"
                   " from StockChange where id='WX2026030501-0001' and wx_zt = 1"),
              QStringLiteral("R2:2:60:李四:8:0.0000"));
    EXPECT_EQ(num("select Part_CB from Stock where P_ID='N1'"), Currency(7));
    EXPECT_EQ(num("select count(*) from StockLayerUse where id='WX2026030501-0001'"), Currency(2));
    EXPECT_EQ(num("select count(*) from T_Table"), Currency(0));
    expectBooksKept();
}

// Two lines of the same goods: each makes its own movement and stock change, the
// second seeing the stock the first left.
TEST_F(RepairEngine, TwoLinesOfTheSameGoodsMoveStockInTurn)
{
    const QString n = QStringLiteral("WX2026030501-0001");
    part(n, QStringLiteral("A1"), 3, 15);
    part(n, QStringLiteral("F1"), 2, 20); // 2 of the layer at 4.00
    part(n, QStringLiteral("A1"), 4, 15);
    part(n, QStringLiteral("F1"), 2, 20); // 1 at 4.00 and 1 at 6.00
    EXPECT_EQ(RepairOrder::post(order(n, 130)), n);
    EXPECT_EQ(text("select string_agg(P_ID||':'||trim_scale(Sl)||':'||trim_scale(Cb)||':'||trim_scale(KC_sl), ','"
                   " order by Auto_ID) from StockChange where id='WX2026030501-0001'"),
              QStringLiteral("A1:3:10:7,F1:2:4:6,A1:4:10:3,F1:2:5:4"));
    EXPECT_EQ(num("select XS_CB from PJ_CK where id='WX2026030501-0001'"), Currency(30 + 8 + 40 + 10));
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W1), Currency(3));
    EXPECT_EQ(stockOf(QStringLiteral("F1"), W1), Currency(4));
    expectBooksKept();
}

// First-in first-out parts cost what they took from their layers, whether a goods
// item's oldest layer covers its line or not, with other such goods in the order or
// the same goods on a later line. Each case on goods of its own: P with layers of 3 at
// 4.00 then 5 at 6.00, Q with 2 at 9.00, N new to the warehouse (costed at its price).
TEST_F(RepairEngine, FirstInFirstOutPartsCostWhatTheirLayersHeld)
{
    struct Case {
        const char *what;
        QList<std::pair<char, int>> lines; // goods letter, quantity; each line priced 20
        const char *journal;               // goods:quantity:unit cost:cost, in line order
        int takings;                       // layer takings recorded
    } cases[] = {
        {"the oldest layer covers it", {{'P', 2}}, "P:2:4:8", 1},
        {"two goods, each covered by its oldest layer", {{'P', 3}, {'Q', 1}}, "P:3:4:12,Q:1:9:9", 2},
        {"beyond the oldest layer", {{'P', 5}}, "P:5:4.8:24", 2},
        {"two goods, one beyond its oldest layer", {{'Q', 1}, {'P', 4}}, "Q:1:9:9,P:4:4.5:18", 3},
        {"the same goods on two lines", {{'P', 2}, {'Q', 2}, {'P', 2}}, "P:2:4:8,Q:2:9:18,P:2:5:10", 4},
        {"new to the warehouse", {{'N', 1}, {'P', 1}}, "N:1:20:20,P:1:4:4", 1},
    };
    int serial = 1;
    for (const Case &c : cases) {
        const QString prefix = QString::number(serial);
        auto goods = [&prefix](char letter) { return prefix + QLatin1Char(letter); };
        for (char letter : {'P', 'Q', 'N'})
            addGoods({goods(letter), goods(letter), Fifo});
        receive(goods('P'), 3, 4);
        receive(goods('P'), 5, 6);
        receive(goods('Q'), 2, 9);
        const QString n = QStringLiteral("WX2026030501-%1").arg(serial++, 4, 10, QLatin1Char('0'));
        for (const auto &[letter, sl] : c.lines) part(n, goods(letter), sl, 20);
        EXPECT_EQ(RepairOrder::post(order(n, 0)), n) << c.what;
        EXPECT_EQ(text(QStringLiteral("select string_agg(right(P_ID, 1)||':'||trim_scale(Sl)||':'||trim_scale(Cb)||':'||"
                                      "trim_scale(CB_JE), ',' order by Auto_ID) from StockChange where id = '%1'").arg(n)),
                  QString::fromLatin1(c.journal))
            << c.what;
        EXPECT_EQ(num(QStringLiteral("select XS_CB - (select sum(CB_JE) from StockChange where id = '%1') from PJ_CK"
                                     " where id = '%1'").arg(n)),
                  Currency(0))
            << c.what;
        EXPECT_EQ(num(QStringLiteral("select count(*) from StockLayerUse where id = '%1'").arg(n)), Currency(c.takings))
            << c.what;
        for (char letter : {'P', 'Q'}) {
            EXPECT_EQ(openLayers(goods(letter), W1), stockOf(goods(letter), W1)) << c.what << ' ' << letter;
            EXPECT_EQ(stockOf(goods(letter), W1), movementSum(goods(letter), W1)) << c.what << ' ' << letter;
        }
    }
    expectBooksKept();
}

TEST_F(RepairEngine, PostingEdgeCases)
{
    struct Case {
        const char *what;
        std::function<void(RepairEngine *, const QString &)> lines;
        Currency paid;
        bool allowNegative;
        EngineError::Code refusal;
        const char *named = nullptr; // the code the refusal names
    } cases[] = {
        {"labour only", [](RepairEngine *t, const QString &n) { t->labour(n, QStringLiteral("R2"), 1, 30); }, Currency(0), false,
         EngineError::Code::None},
        {"short", [](RepairEngine *t, const QString &n) { t->part(n, QStringLiteral("A1"), 11, 1); }, Currency(0), false,
         EngineError::Code::RepairShortageList},
        {"short allowed", [](RepairEngine *t, const QString &n) { t->part(n, QStringLiteral("A1"), 11, 1); }, Currency(11), true,
         EngineError::Code::None},
        {"zero after rounding", [](RepairEngine *t, const QString &n) {
             t->part(n, QStringLiteral("A1"), 1, 1);
             DMx::ExeSQL(QStringLiteral("update T_Table set SL = 0.5 where id = :v0"), {n});
         }, Currency(0), true, EngineError::Code::QuantityNotPositive},
        {"negative price", [](RepairEngine *t, const QString &n) {
             t->part(n, QStringLiteral("A1"), 1, 1);
             DMx::ExeSQL(QStringLiteral("update T_Table set DJ = -1 where id = :v0"), {n});
         }, Currency(0), true, EngineError::Code::NegativePrice},
        {"unknown goods after a good line", [](RepairEngine *t, const QString &n) {
             t->part(n, QStringLiteral("A1"), 1, 1);
             t->part(n, QStringLiteral("A1"), 1, 1);
             DMx::ExeSQL(QStringLiteral("update T_Table set P_ID = 'NOPE' where Auto_ID = (select max(Auto_ID) from T_Table"
                                        " where id = :v0)"), {n});
         }, Currency(0), true, EngineError::Code::UnknownGoods, "NOPE"},
        {"unknown repair item", [](RepairEngine *t, const QString &n) {
             t->labour(n, QStringLiteral("R2"), 1, 30);
             DMx::ExeSQL(QStringLiteral("update T_Table set P_ID = 'NOPE' where id = :v0"), {n});
         }, Currency(0), true, EngineError::Code::UnknownGoods, "NOPE"},
        // the journal takes the parts before the labour; the refusal names the first
        // unknown line as entered
        {"unknown repair item entered before unknown goods", [](RepairEngine *t, const QString &n) {
             t->labour(n, QStringLiteral("R2"), 1, 30);
             DMx::ExeSQL(QStringLiteral("update T_Table set P_ID = 'NOPE1' where id = :v0"), {n});
             t->part(n, QStringLiteral("A1"), 1, 1);
             DMx::ExeSQL(QStringLiteral("update T_Table set P_ID = 'NOPE2' where id = :v0 and coalesce(wx_zt, 0) = 0"), {n});
         }, Currency(0), true, EngineError::Code::UnknownGoods, "NOPE1"},
    };
    int serial = 1;
    for (const Case &c : cases) {
        const QString n = QStringLiteral("WX2026030501-%1").arg(serial++, 4, 10, QLatin1Char('0'));
        c.lines(this, n);
        const Currency heads = num("select count(*) from PJ_CK"), money = num("select C_Money from CustomerBasic where C_ID='K1'");
        RepairOrder::Order o = order(n, c.paid);
        o.allowNegative = c.allowNegative;
        o.repayDate = Day.addMonths(1); // "还款日期" ticked: stored only where a debt is left
        EngineError::Code got = EngineError::Code::None;
        QString shown;
        try {
            RepairOrder::post(o);
        } catch (const Refusal &r) {
            got = r.code();
            shown = r.message();
        }
        EXPECT_EQ(got, c.refusal) << c.what;
        if (c.named) EXPECT_TRUE(shown.endsWith(QString::fromLatin1(c.named))) << c.what << ": " << shown.toStdString();
        if (c.refusal != EngineError::Code::None) {
            EXPECT_EQ(num("select count(*) from PJ_CK"), heads) << c.what;
            EXPECT_GT(num(QStringLiteral("select count(*) from T_Table where id = '%1'").arg(n)), Currency(0)) << c.what;
            DMx::ExeSQL(QStringLiteral("delete from T_Table where id = :v0"), {n});
        } else {
            EXPECT_EQ(num(QStringLiteral("select count(*) from KhFk where Fk_ID = '%1'").arg(n)), Currency(c.paid.isZero() ? 0 : 1));
            EXPECT_EQ(text(QStringLiteral("select HK_Date_Time from PJ_CK where id = '%1'").arg(n)).isEmpty(), !c.paid.isZero())
                << c.what;
        }
        if (c.paid.isZero() && c.refusal == EngineError::Code::None)
            EXPECT_EQ(num("select C_Money from CustomerBasic where C_ID='K1'"), money + Currency(30)) << c.what;
    }
    EXPECT_EQ(num("select XS_CB from PJ_CK where id = 'WX2026030501-0001'"), Currency(0));
    expectBooksKept();
}

TEST_F(RepairEngine, ANumberTakenMeanwhileMovesToTheNextFreeSerial)
{
    exec("insert into Del_pj (id, Date_Time, dj_zt) values ('WX2026030544-0003', '2026-03-05 09:00:44', 4)");
    const QString n = QStringLiteral("WX2026030501-0001");
    labour(n, QStringLiteral("R2"), 1, 30);
    RepairOrder::post(order(n, 30));
    // a second form drew the same serial under other seconds
    const QString m = QStringLiteral("WX2026030559-0001");
    labour(m, QStringLiteral("R2"), 1, 30);
    EXPECT_EQ(RepairOrder::post(order(m, 30)), QStringLiteral("WX2026030559-0004"));
    EXPECT_EQ(num("select count(*) from StockChange where id = 'WX2026030559-0004'"), Currency(1));
    EXPECT_EQ(num("select count(*) from T_Table"), Currency(0));
}

// Postings on several workstations at once: a serial another open posting has claimed
// is skipped at once (no posting waits for another's commit to learn its number), the
// clerk's number is kept whenever its serial is free, and a serial whose posting
// rolled back is free again.
TEST_F(RepairEngine, SerialsClaimedByOpenPostingsAreSkippedWithoutWaiting)
{
    const QString second = QStringLiteral("repair-second");
    openSecondConnection(second);
    auto claim = [&second](const char *number) {
        TMyADOQuery q(second);
        DMx::OpenSQL(q, QStringLiteral("select p_ClaimRepairSerial(:v0, '')"), {QString::fromLatin1(number)});
        return q.Fields(0).AsString();
    };
    TRmoHelper other(second);
    other.BeginTrans();
    EXPECT_EQ(claim("WX2026030507-0001"), QStringLiteral("WX2026030507-0001"));
    EXPECT_EQ(claim("WX2026030507-0002"), QStringLiteral("WX2026030507-0002"));
    const QString n = QStringLiteral("WX2026030501-0001");
    labour(n, QStringLiteral("R2"), 1, 30);
    EXPECT_EQ(RepairOrder::post(order(n, 30)), QStringLiteral("WX2026030501-0003"));
    EXPECT_EQ(num("select count(*) from StockChange where id = 'WX2026030501-0003'"), Currency(1));
    other.RollbackTrans();
    // the serials of the posting rolled back are free again: the clerk's number stands
    const QString m = QStringLiteral("WX2026030530-0001");
    labour(m, QStringLiteral("R2"), 1, 30);
    EXPECT_EQ(RepairOrder::post(order(m, 30)), m);
    expectBooksKept();
}
} // namespace
