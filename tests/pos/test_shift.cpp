// The counter's shift work on the server and on the offline file: quick-pick windows,
// held sales (only the cashier's counter holds, window edges, take-over), returns
// written all or nothing, the shift records and the handover figures (only the
// cashier's "LS" receipts, base quantities, negative returns), and the lock password.
#include "backoffice/documents/engine/worktables.h"
#include "core/admin/passwords.h"
#include "pos/engine/localrefresh.h"
#include "pos/engine/possale.h"
#include "pos/engine/posshift.h"
#include "pos/engine/possql.h"
#include "pos/engine/returnlist.h"
#include "tests/pos/posfixture.h"
#include "tests/support/postingfixture.h"
#include <QSqlQuery>

using namespace Pos;

namespace {
Currency C(const char *t) { return Currency::fromString(QString::fromLatin1(t)); }
const QString U = QStringLiteral("收银三");

using PosTest::NoLog;

enum Side { Server, File };

class ShiftTest : public PosTest::CounterTest, public ::testing::WithParamInterface<Side> {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        PostingFixture::addGoods({QStringLiteral("X1"), QStringLiteral("无库存行商品")});
        exec(QStringLiteral("update PartBasic set Kc_SP = 1 where P_ID = 'F1'")); // kept without stock
        exec(QStringLiteral("update PartBasic set P_Specifications = 'c''1', P_RetailPrice = 10 where P_ID = 'A1'"));
        exec(QStringLiteral("update PartBasic set P_Specifications = '0002' where P_ID = 'B1'"));
        exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', 'c''1', '甲类'), ('0', '0002', '乙类')"));
        stockUp({{QStringLiteral("A1"), 100, 4}, {QStringLiteral("B1"), 120, 2}});
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', '主仓库')"));
        exec(QStringLiteral("insert into Users (id, U_Name, U_Pass, U_Ht, U_Qt, U_POS) values ('04', '收银四', :v0, 0, 1, '1')"),
             {Passwords::MakeRecord(QStringLiteral("123"))});
        if (GetParam() == File) {
            nameServerInSettings();
            NoLog log;
            ASSERT_TRUE(UpdateLocalData(TestSupport::cluster(), dbName, RefreshChoice{}, log));
            pos->OpenLocal();
        }
    }
    QSqlQuery run(const QString &sql, const QVariantList &v = {}) { return PosSql::run(sql, v); }
    int count(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q = run(sql, v);
        return q.next() ? q.value(0).toInt() : -1;
    }
    void held(const QString &id, int zt, const QString &user, const QString &when, const char *goods, const char *dj,
              const char *sl, const char *dzl = "1")
    {
        run(QStringLiteral("insert into TempSheet (id, Zt, U_Name, Date_Time, W_Name, Personnel_Name, Provide_id, Provide_Name, P_ID,"
                           " dj, sl, dzl, bz, T_P_Unit) values (:v0, :v1, :v2, :v3, '主仓库', '张三', 'M1', '会员一', :v4, :v5,"
                           " :v6, :v7, '销售', '个')"),
            {id, zt, user, when, QString::fromLatin1(goods), PosSql::money(C(dj)), PosSql::money(C(sl)), PosSql::money(C(dzl))});
    }
    void receipt(const QString &id, const QString &user, const QString &when, const char *ys, const char *cash)
    {
        checkBooks = false; // written by hand, outside any posting
        run(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, FK_Xj, FK_Czk, FK_Xyk, FK_Djq,"
                           " fk_jf, U_Name, Dj_zt, Personnel_Name, bz) values (:v0, :v1, 'M1', '会员一', '主仓库', :v2, :v2, 0, :v3,"
                           " 0, 0, 0, 0, :v4, 1, '张三', 'POS销售')"),
            {id, when, PosSql::money(C(ys)), PosSql::money(C(cash)), user});
    }
    void line(const QString &id, const QString &user, const QString &when, const char *goods, const char *unit, const char *dj,
              const char *sl)
    {
        checkBooks = false; // written by hand, outside any posting
        run(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, dzl, Cb, Date_Time, U_Name, W_Name, T_P_Unit, DW_ID,"
                           " DW_Name, Personnel_Name, t_sl, Unit_SL) values (:v0, 4, 'POS销售', :v1, :v2, :v3, :v4, 0, :v5, :v6,"
                           " '主仓库', :v7, 'M1', '会员一', '张三', 0, 0)"),
            {id, QString::fromLatin1(goods), PosSql::money(C(dj)), PosSql::money(C(sl)), PosSql::money(C("1")), when, user,
             QString::fromUtf8(unit)});
    }
};
} // namespace

INSTANTIATE_TEST_SUITE_P(BothSides, ShiftTest, ::testing::Values(Server, File),
                         [](const auto &i) { return i.param == Server ? std::string("Server") : std::string("File"); });

TEST(ShiftWindows, QuickPicks)
{
    const QDateTime now(QDate(2024, 5, 15), QTime(10, 20, 30)); // a Wednesday
    const Shift::Window current{QStringLiteral("2024-05-01 00:01:01"), QStringLiteral("2024-05-02 18:00:00")};
    struct Case {
        Shift::Pick pick;
        const char *heldFrom, *heldTo, *shiftFrom;
    };
    const Case cases[] = {
        {Shift::Pick::Today, "2024-05-15 00:01:01", "2024-05-15 18:00:00", "2024-05-15 00:00:00"},
        {Shift::Pick::Yesterday, "2024-05-14 00:01:01", "2024-05-14 23:59:59", "2024-05-14 00:00:00"},
        {Shift::Pick::ThisWeek, "2024-05-13 00:01:01", "2024-05-15 23:59:59", "2024-05-13 00:00:00"},
        {Shift::Pick::ThisMonth, "2024-05-01 00:01:01", "2024-05-15 23:59:59", "2024-05-01 00:00:00"},
        {Shift::Pick::ThisYear, "2023-05-16 00:01:01", "2024-05-15 23:59:59", "2024-01-01 00:00:00"}, // the last 365 days
        {Shift::Pick::All, "2000-01-01 00:01:01", "2024-05-15 23:59:59", "2000-01-01 00:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heldFrom);
        const Shift::Window h = Shift::HeldPick(c.pick, now, current);
        EXPECT_EQ(h.from, QString::fromLatin1(c.heldFrom));
        EXPECT_EQ(h.to, QString::fromLatin1(c.heldTo));
        EXPECT_EQ(Shift::ShiftPick(c.pick, now).from, QString::fromLatin1(c.shiftFrom));
    }
}

TEST_P(ShiftTest, HeldSalesOfTheCashierAndTheirTakeOver)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString h1 = QStringLiteral("03") + today.split(u'-').join(QString()) + QStringLiteral("100000");
    held(h1, 4, U, today + QStringLiteral(" 10:00:00"), "A1", "10", "2", "0.9");
    held(h1, 4, U, today + QStringLiteral(" 10:00:00"), "F1", "20", "1");
    held(h1, 4, U, today + QStringLiteral(" 10:00:00"), "X1", "5", "1");
    held(QStringLiteral("RKHELD"), 2, U, today + QStringLiteral(" 09:00:00"), "A1", "4", "10"); // a purchase held in the back office
    held(QStringLiteral("ADMINHELD"), 4, QStringLiteral("admin"), today + QStringLiteral(" 09:00:00"), "A1", "10", "1");
    held(QStringLiteral("EARLY"), 4, U, yesterday + QStringLiteral(" 00:01:00"), "A1", "10", "1");

    const QDateTime now = QDateTime::currentDateTime();
    const Shift::Window todayWindow{today + QStringLiteral(" 00:01:01"), today + QStringLiteral(" 23:59:59")};
    struct Case {
        const char *name;
        Shift::Window window;
        const char *handler, *number;
        QStringList ids;
    };
    const Case cases[] = {
        {"today: the cashier's counter hold only", todayWindow, "", "", {h1}},
        {"by handler", todayWindow, "李四", "", {}},
        {"by part of the number", todayWindow, "张三", "1000", {h1}},
        {"yesterday starts at 00:01:01", Shift::HeldPick(Shift::Pick::Yesterday, now, todayWindow), "", "", {}},
        {"both ends included", {yesterday + QStringLiteral(" 00:01:00"), today + QStringLiteral(" 10:00:00")}, "", "",
         {h1, QStringLiteral("EARLY")}},
        {"an empty window", {today + QStringLiteral(" 11:00:00"), today + QStringLiteral(" 10:00:00")}, "", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Shift::Rows r = Shift::HeldList(U, {c.window, QString::fromUtf8(c.handler), QString::fromLatin1(c.number)});
        QStringList ids;
        for (int i = 0; i < r.size(); ++i) ids << r.text(i, QStringLiteral("id"));
        EXPECT_EQ(ids, c.ids);
    }
    const Shift::Rows list = Shift::HeldList(U, {todayWindow, {}, {}});
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.money(0, QStringLiteral("zje")), C("43")); // 10 × 2 × 0.9 + 20 + 5
    EXPECT_EQ(Shift::HeldLines(h1).size(), 3);

    // a purchase held under the cashier's name is never taken as sale lines
    EXPECT_FALSE(WorkTables::takeOverCounterHeld(QStringLiteral("RKHELD"), U, QStringLiteral("S1")));
    const auto head = WorkTables::takeOverCounterHeld(h1, U, QStringLiteral("S1"));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->warehouse, QStringLiteral("主仓库"));
    EXPECT_EQ(head->handler, QStringLiteral("张三"));
    EXPECT_EQ(head->memberId, QStringLiteral("M1"));
    EXPECT_EQ(head->lines, 2); // X1 has no Stock row in the held warehouse
    QSqlQuery t = run(QStringLiteral("select P_ID, dj, dzl, sl, Part_SL, U_Name from T_Table where id = 'S1' order by Auto_ID"));
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString(), QStringLiteral("A1"));
    EXPECT_EQ(PosSql::money(t.value(2)), C("0.9"));
    EXPECT_EQ(PosSql::money(t.value(4)), C("100"));
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString(), QStringLiteral("F1"));
    EXPECT_EQ(PosSql::money(t.value(4)), Currency()); // kept without stock: stock 0
    EXPECT_EQ(t.value(5).toString(), U);
    EXPECT_FALSE(t.next());
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0"), {h1}), 3); // until the sale is saved

    Shift::DeleteHeld(h1, QStringLiteral("admin")); // another cashier's delete takes nothing
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0"), {h1}), 3);
    Shift::DeleteHeld(h1, U);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0"), {h1}), 0);
}

TEST_P(ShiftTest, ReturnLinesAreCheckedAndWrittenAllOrNothing)
{
    ReturnList list;
    list.append({QStringLiteral("A1"), QStringLiteral("平均商品"), QStringLiteral("个"), C("10"), C("1"), C("1"), C("10"), C("100"), {}});
    struct Case {
        const char *dj, *dzl, *sl;
        const char *refusal;
        const char *zje;
    };
    const Case cases[] = {
        {"8", "0.5", "3", "", "12"},
        {"8", "1", "0", "数量必须大于0！", "12"},
        {"8", "1", "-1", "数量必须大于0！", "12"},
        {"-1", "1", "1", "单价不能小于0！", "12"},
        {"0", "1", "2.5", "", "0"},
        {"9.99", "0.85", "1.333", "", "11.3192"}, // 9.99 × 0.85 × 1.333 rounded to four decimals
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dj) + " " + c.sl);
        QString shown;
        try {
            list.setLine(0, C(c.dj), C(c.dzl), C(c.sl));
        } catch (const Refusal &r) {
            shown = r.message();
        }
        EXPECT_EQ(shown, QString::fromUtf8(c.refusal));
        EXPECT_EQ(list.lines()[0].zje, C(c.zje));
    }
    list.setLine(0, C("10"), C("1"), C("2"));
    list.append({QStringLiteral("F1"), QStringLiteral("先进商品"), QStringLiteral("个"), C("20"), C("1"), C("1"), C("20"), C("0"), {}});

    // a line the table refuses: nothing of the return is written
    if (GetParam() == Server)
        exec(QStringLiteral("create function kv_test_refuse() returns trigger language plpgsql as $$ begin"
                            " if new.P_ID = 'F1' then raise exception 'refused'; end if; return new; end $$;"
                            " create trigger kv_test_refuse before insert on T_Table for each row execute function kv_test_refuse()"));
    else
        run(QStringLiteral("create trigger kv_test_refuse before insert on T_Table when new.P_ID = 'F1'"
                           " begin select raise(abort, 'refused'); end"));
    EXPECT_ANY_THROW(list.Save(QStringLiteral("S2"), U));
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id = 'S2'")), 0);
    if (GetParam() == Server) exec(QStringLiteral("drop trigger kv_test_refuse on T_Table"));
    else run(QStringLiteral("drop trigger kv_test_refuse"));

    list.Save(QStringLiteral("S2"), U);
    QSqlQuery t = run(QStringLiteral("select P_ID, sl, bz, Part_SL, T_P_Unit from T_Table where id = 'S2' order by Auto_ID"));
    const char *expected[][2] = {{"A1", "-2"}, {"F1", "-1"}};
    for (const auto &e : expected) {
        ASSERT_TRUE(t.next());
        EXPECT_EQ(t.value(0).toString(), QString::fromLatin1(e[0]));
        EXPECT_EQ(PosSql::money(t.value(1)), C(e[1]));
        EXPECT_EQ(t.value(2).toString(), QStringLiteral("退货"));
        EXPECT_EQ(t.value(4).toString(), QStringLiteral("个"));
    }
    EXPECT_FALSE(t.next());
}

TEST_P(ShiftTest, ShiftRecordsAndHandoverCountOnlyTheCashiersCounterSales)
{
    const QString a = QStringLiteral("LS20240517") + QStringLiteral("03-0001"), b = QStringLiteral("LS2024051703-0002");
    receipt(a, U, QStringLiteral("2024-05-17 10:00:00"), "59", "59");
    line(a, U, QStringLiteral("2024-05-17 10:00:00"), "A1", "个", "10", "2");
    line(a, U, QStringLiteral("2024-05-17 10:00:00"), "B1", "箱", "30", "1");
    line(a, U, QStringLiteral("2024-05-17 10:00:00"), "B1", "瓶", "3", "3");
    receipt(b, U, QStringLiteral("2024-05-17 11:00:00"), "-10", "-10");
    line(b, U, QStringLiteral("2024-05-17 11:00:00"), "A1", "个", "10", "-1");
    // never counted: another cashier, a back-office sale, outside the shift
    receipt(QStringLiteral("LS2024051701-0001"), QStringLiteral("admin"), QStringLiteral("2024-05-17 10:30:00"), "5", "5");
    line(QStringLiteral("LS2024051701-0001"), QStringLiteral("admin"), QStringLiteral("2024-05-17 10:30:00"), "A1", "个", "5", "1");
    receipt(QStringLiteral("XS2024051703-0001"), U, QStringLiteral("2024-05-17 10:40:00"), "7", "7");
    line(QStringLiteral("XS2024051703-0001"), U, QStringLiteral("2024-05-17 10:40:00"), "A1", "个", "7", "1");
    receipt(QStringLiteral("LS2024051603-0001"), U, QStringLiteral("2024-05-16 23:59:59"), "9", "9");
    line(QStringLiteral("LS2024051603-0001"), U, QStringLiteral("2024-05-16 23:59:59"), "A1", "个", "9", "1");

    const Shift::Window shift{QStringLiteral("2024-05-17 00:00:00"), QStringLiteral("2024-05-17 11:00:00")};
    const Shift::Rows docs = Shift::RecordDocuments(U, {shift, {}, {}});
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs.text(0, QStringLiteral("id")), b); // newest first
    EXPECT_EQ(Shift::RecordDocuments(U, {shift, QStringLiteral("0002"), {}}).size(), 1);
    EXPECT_EQ(Shift::RecordDocuments(U, {shift, {}, {QStringLiteral("0002")}}).size(), 2); // no class filter on receipts

    // per goods and unit; the class codes are values, a quote in one included
    const Shift::Rows summary = Shift::RecordSummary(U, {shift, {}, {}});
    ASSERT_EQ(summary.size(), 3);
    const Shift::Rows aOnly = Shift::RecordSummary(U, {shift, {}, {QStringLiteral("c'1")}});
    ASSERT_EQ(aOnly.size(), 1);
    EXPECT_EQ(aOnly.money(0, QStringLiteral("xssl")), C("1"));
    EXPECT_EQ(aOnly.money(0, QStringLiteral("xsje")), C("10"));
    EXPECT_EQ(Shift::RecordLines(U, {shift, QStringLiteral("会员一"), {QStringLiteral("0002")}}).size(), 2);

    // the handover: base quantities under the base unit, returns taken off
    const Shift::Rows hz = Shift::ShiftSummary(U, shift);
    ASSERT_EQ(hz.size(), 2);
    for (int r = 0; r < hz.size(); ++r) {
        const bool boxes = hz.text(r, QStringLiteral("P_ID")) == QLatin1String("B1");
        EXPECT_EQ(hz.money(r, QStringLiteral("zsl")), boxes ? C("15") : C("1")); // 1 箱 of 12 and 3 瓶
        EXPECT_EQ(hz.money(r, QStringLiteral("zje")), boxes ? C("39") : C("10"));
        EXPECT_EQ(hz.text(r, QStringLiteral("P_Unit")), boxes ? QStringLiteral("瓶") : QStringLiteral("个"));
    }
    const Shift::HandoverTotals t = Shift::ShiftTotals(U, shift);
    EXPECT_EQ(t.ys, C("49"));
    EXPECT_EQ(t.xj, C("49"));
    EXPECT_EQ(t.quantity, C("16"));
    EXPECT_EQ(Shift::ShiftLines(U, shift).size(), 4);
    // a shift with only a return
    const Shift::HandoverTotals back = Shift::ShiftTotals(U, {QStringLiteral("2024-05-17 10:59:59"), QStringLiteral("2024-05-17 23:59:59")});
    EXPECT_EQ(back.ss, C("-10"));
    EXPECT_EQ(back.quantity, C("-1"));
}

TEST_P(ShiftTest, OnlyTheOperatorsOwnPasswordUnlocks)
{
    struct Case {
        const char *user, *typed;
        bool matches;
    };
    const Case cases[] = {
        {"收银三", "", true},     // an empty stored password takes the empty one
        {"收银三", "123", false},
        {"收银四", "", false},
        {"收银四", "123", true},
        {"收银四", "1234", false},
        {"没有此人", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.typed);
        EXPECT_EQ(Shift::OperatorPasswordMatches(QString::fromUtf8(c.user), QString::fromLatin1(c.typed)), c.matches);
    }
}
