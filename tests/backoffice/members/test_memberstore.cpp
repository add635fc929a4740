// The member store against the real database: stored value and points stay journals
// through every operation and counter sales, concurrent top-ups lose nothing, and the
// refusals write nothing.
#include "backoffice/members/engine/memberimport.h"
#include "backoffice/members/engine/memberstore.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockcosting.h"
#include "tests/support/adminfixture.h"
#include "tests/support/postingfixture.h"
#include <QTemporaryDir>
#include <QThread>
#include <xlsxwriter.h>
#include <atomic>
#include <functional>

using namespace AdminFixture;
using Members::Store;

namespace {
Currency cur(const char *text) { return Currency::fromString(QString::fromLatin1(text)); }

class MemberStoreTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        PostingFixture::addGoods({QStringLiteral("G1"), QStringLiteral("毛巾")});
        PostingFixture::addSettlement(QStringLiteral("银行"), Currency());
        exec(QStringLiteral("insert into Member_Type(M_T_Name,Dzl,M_T_Jf) values('金卡',0.9,10),('银卡',0.95,20)"));
    }
    static Members::Record member(const QString &id, int points = 0, Currency money = {})
    {
        Members::Record m;
        m.id = id;
        m.name = QStringLiteral("会员") + id;
        m.type = QStringLiteral("金卡");
        m.points = points;
        m.money = money;
        m.joined = QStringLiteral("2026-01-01");
        return m;
    }
    // A counter sale to the member paid partly from the card.
    static QString counterSale(const QString &id, Currency due, Currency card, int earned, int spent,
                               const QString &conn = DbConnection::mainConnectionName())
    {
        Posting::Document d;
        d.partnerId = id;
        d.partnerName = QStringLiteral("会员") + id;
        d.allowNegative = true;
        d.lines = {{QStringLiteral("G1"), 1, due}};
        d.due = due;
        d.paid = due;
        d.cardPaid = card;
        d.pointsEarned = earned;
        d.pointsSpent = spent;
        return Posting::postCounterSale(d, conn);
    }
    // Both journals of every member add up to what the member holds; the account the
    // top-ups went to grew by the money received only, and its last stamp is its balance.
    static void expectIdentities()
    {
        EXPECT_EQ(count(QStringLiteral(
                      "select count(*) from Member m where coalesce(m.M_Money,0) <>"
                      " coalesce((select sum(coalesce(M_M_Money,0)+coalesce(M_Yh_Money,0)) from M_Money a where a.M_ID=m.M_ID),0)"
                      " - coalesce((select sum(FK_Czk) from PJ_CK p where p.C_id=m.M_ID and p.id like 'LS%'),0)")),
                  0)
            << "stored value";
        EXPECT_EQ(count(QStringLiteral(
                      "select count(*) from Member m where coalesce(m.M_Integral,0) <>"
                      " coalesce((select sum(Integral) from M_Integral i where i.M_id=m.M_ID),0)"
                      " + coalesce((select sum(jf-XF_JF) from PJ_CK p where p.C_id=m.M_ID and p.id like 'LS%'),0)")),
                  0)
            << "points";
        EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("银行")),
                  PostingFixture::scalar(QStringLiteral("select coalesce(sum(M_M_Money),0) from M_Money where Settlement='银行'")));
        EXPECT_TRUE(value(QStringLiteral("select not exists(select 1 from M_Money where Settlement='银行') or exists(select 1"
                                         " from M_Money where Settlement='银行' and dqje=(select Balance from Settlement_Balance"
                                         " where Settlement='银行'))")).toBool());
    }
    Store store;
};

SheetData sheetOf(const QList<QStringList> &rows);
} // namespace

TEST_F(MemberStoreTest, EveryOperationKeepsBothJournals)
{
    struct Step {
        const char *what;
        std::function<void(Store &)> run;
        const char *member;
        const char *money;
        int points;
    };
    const Step steps[] = {
        {"add: card 100, received 90, points 10",
         [](Store &s) { s.Add(member("M1", 10, 100), Members::Deposit{90, QStringLiteral("银行")}, true); }, "M1", "100", 10},
        {"top-up 100 + 20", [](Store &s) { s.TopUp("M1", 100, 20, QStringLiteral("银行"), QStringLiteral("交费")); }, "M1", "220", 10},
        {"negative top-up", [](Store &s) { s.TopUp("M1", cur("-30.5"), 0, QStringLiteral("银行"), {}); }, "M1", "189.5", 10},
        {"counter sale paid 50 from the card, 5 earned, 3 spent", [](Store &) { counterSale("M1", 80, 50, 5, 3); }, "M1", "139.5", 12},
        {"points added", [](Store &s) { s.AdjustPoints("M1", 7, QStringLiteral("赠送")); }, "M1", "139.5", 19},
        {"points deducted", [](Store &s) { s.AdjustPoints("M1", -4, {}); }, "M1", "139.5", 15},
        {"editor changes the points shown (15) to 25",
         [](Store &s) {
             Members::Record m = member("M1", 25);
             s.Edit(m, true, 15, {});
         },
         "M1", "139.5", 25},
        {"card replaced", [](Store &s) { s.ChangeCard("M1", QStringLiteral(" M9 "), QStringLiteral("丢失")); }, "M9", "139.5", 25},
        {"a sale on the new card", [](Store &) { counterSale("M9", 10, 10, 1, 0); }, "M9", "129.5", 26},
        {"import: money 40, points 6",
         [](Store &) {
             const SheetData sheet = sheetOf({{"会员编号", "会员姓名", "卡内金额", "会员积分"}, {"M2", "二号", "40", "6"}});
             QList<int> map(MemberImport::FieldCount, -1);
             map[MemberImport::Id] = 0;
             map[MemberImport::Name] = 1;
             map[MemberImport::Money] = 2;
             map[MemberImport::Points] = 3;
             EXPECT_EQ(MemberImport::Run(sheet, map, [](const QString &) {}).ok, 1);
         },
         "M2", "40", 6},
        {"clear-all", [](Store &s) { s.ClearAll(true, true); }, "M9", "129.5", 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.run(store);
        EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select M_Money from Member where M_ID=:v0").replace(":v0", QStringLiteral("'%1'").arg(QLatin1String(step.member)))),
                  cur(step.money));
        EXPECT_EQ(value(QStringLiteral("select M_Integral from Member where M_ID=:v0"), {QString::fromLatin1(step.member)}).toInt(),
                  step.points);
        expectIdentities();
    }
    // the journals followed the card; the clear-all left one row per member holding points
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Integral where M_id='M1'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK where C_id='M9'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange where DW_ID='M9'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Integral where Integral_bz='清除所有会员积分'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Integral where Integral_bz='修改会员积分' and Integral=10")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Money where M_M_bz='添加会员时交费' and M_M_Money=90 and M_Yh_Money=10")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content='会员换卡：由卡号M1 换成M9 备注：丢失'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Member where M_Consume<>0")), 0);
}

TEST_F(MemberStoreTest, RefusalsWriteNothing)
{
    store.Add(member("A1", 3), std::nullopt, true);
    store.Add(member("A2"), std::nullopt, false);
    store.TopUp("A2", 50, 0, QStringLiteral("银行"), {});
    struct Case {
        const char *what;
        std::function<void()> run;
        const char *message;
    };
    const Case cases[] = {
        {"a number taken, in another case and with blanks", [&] { store.Add(member(" a1 "), std::nullopt, false); },
         "该会员编号已经存在，请重新输入！"},
        {"deducting more than the member holds now", [&] { store.AdjustPoints("A1", -4, {}); }, "会员积分小于要减少的积分，请重新输入！"},
        {"top-up of a member gone", [&] { store.TopUp("X", 10, 0, QStringLiteral("银行"), {}); }, "该会员已经不存在！"},
        {"points of a member gone", [&] { store.AdjustPoints("X", 1, {}); }, "该会员已经不存在！"},
        {"deleting a member with received money", [&] { store.Delete("A2"); }, "该会员已经有交费记录，不能删除！"},
        {"new card number taken", [&] { store.ChangeCard("A1", QStringLiteral("A2"), {}); }, "该会员卡号已经存在，请重新输入！"},
        {"new card number empty", [&] { store.ChangeCard("A1", QStringLiteral("  "), {}); }, "更换的新卡号不能为空！"},
        {"type name repeated", [&] { store.SaveType({0, QStringLiteral(" 金卡")}); }, "该会员类型已经存在，请重新输入！"},
        {"type renamed to another's name", [&] {
             store.SaveType({value(QStringLiteral("select id from Member_Type where M_T_Name='银卡'")).toInt(), QStringLiteral("金卡")});
         }, "该会员类型已经存在，请重新输入！"},
        {"type in use", [&] { store.DeleteType(value(QStringLiteral("select id from Member_Type where M_T_Name='金卡'")).toInt()); },
         "该类型已经有会员在使用，不能删除！"},
    };
    const int journalRows = count(QStringLiteral("select (select count(*) from M_Money)+(select count(*) from M_Integral)"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.run();
            ADD_FAILURE() << "not refused";
        } catch (const Refusal &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(count(QStringLiteral("select (select count(*) from M_Money)+(select count(*) from M_Integral)")), journalRows);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Member")), 2);
        EXPECT_EQ(value(QStringLiteral("select M_Integral from Member where M_ID='A1'")).toInt(), 3);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Member_Type")), 2);
    }
    // deducting exactly what is there leaves 0
    store.AdjustPoints("A1", -3, {});
    EXPECT_EQ(value(QStringLiteral("select M_Integral from Member where M_ID='A1'")).toInt(), 0);
}

TEST_F(MemberStoreTest, DeleteTakesTheMembersJournalsWithIt)
{
    store.Add(member("D1", 5), std::nullopt, true);
    store.Add(member("D2", 5, 20), Members::Deposit{0, QStringLiteral("银行")}, true); // a gift card: nothing received
    store.Delete("D1");
    store.Delete("D2");
    EXPECT_EQ(count(QStringLiteral("select (select count(*) from Member)+(select count(*) from M_Money)+(select count(*) from M_Integral)")), 0);
    // a later member of the same number starts clean
    store.Add(member("D1"), std::nullopt, false);
    expectIdentities();
    store.Add(member("B1"), std::nullopt, false);
    counterSale("B1", 5, 0, 0, 0);
    try {
        store.Delete("B1");
        ADD_FAILURE();
    } catch (const Refusal &e) {
        EXPECT_EQ(e.message(), QStringLiteral("该会员已经发生过业务，不能删除！"));
    }
}

TEST_F(MemberStoreTest, TypeRenameAndDeleteCarryTheDiscounts)
{
    exec(QStringLiteral("insert into Member_Type(M_T_Name,Dzl) values('铜卡',1)"));
    exec(QStringLiteral("insert into Member_dzl(P_ID,hylx,dzl) values('G1','银卡',0.8),('G1','铜卡',0.7)"));
    store.Add(member("T1"), std::nullopt, false);
    exec(QStringLiteral("update Member set M_Type='银卡'"));
    const int silver = value(QStringLiteral("select id from Member_Type where M_T_Name='银卡'")).toInt();
    store.SaveType({silver, QStringLiteral(" 白银卡 "), cur("0.9"), {}, 1000, 5000});
    EXPECT_EQ(value(QStringLiteral("select M_Type from Member")).toString(), QStringLiteral("白银卡"));
    EXPECT_EQ(value(QStringLiteral("select hylx from Member_dzl where dzl=0.8")).toString(), QStringLiteral("白银卡"));
    EXPECT_EQ(value(QStringLiteral("select sjbz from Member_Type where id=:v0"), {silver}).toString(),
              QStringLiteral("升级区间为：1000.00元至5000.00元"));
    store.DeleteType(value(QStringLiteral("select id from Member_Type where M_T_Name='铜卡'")).toInt());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Member_dzl")), 1);
    // a type of that name added later gets no discounts of the old one
    store.SaveType({0, QStringLiteral("铜卡")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from Member_dzl where hylx='铜卡'")), 0);
    EXPECT_EQ(value(QStringLiteral("select sjbz from Member_Type where M_T_Name='铜卡'")).toString(), QStringLiteral("无"));
}

TEST_F(MemberStoreTest, SchemeClassPointsAndNumbers)
{
    const Members::Scheme fresh = store.LoadScheme();
    EXPECT_EQ(fresh.mode, 1);
    EXPECT_EQ(fresh.multiplier, 0);
    EXPECT_TRUE(fresh.pointsPerYuan.isZero());
    exec(QStringLiteral("insert into Part_Class(Father_Num,Child_Num,NoteName) values('0','00000001','全部'),"
                        "('00000001','0001','饮料'),('0001','00010001','碳酸'),('00010001','000100010001','可乐')"));
    EXPECT_EQ(store.SetClassPoints(QStringLiteral("0001"), cur("2.5"), true), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Part_Class where jf=2")), 2); // the class and its child only
    store.SaveDoublePoints(0, QStringLiteral("2026-01-01"), QStringLiteral("2026-01-31"), QStringLiteral("0100010"), true, 2);
    const Members::Scheme s = store.LoadScheme();
    EXPECT_EQ(s.doubleMode, 0);
    EXPECT_EQ(s.weekdays, QStringLiteral("0100010"));
    EXPECT_TRUE(s.birthday);

    EXPECT_EQ(store.NextMemberId(), QStringLiteral("00001"));
    for (int i = 1; i <= 9; ++i) store.Add(member(QStringLiteral("0000%1").arg(i)), std::nullopt, false);
    EXPECT_EQ(store.NextMemberId(), QStringLiteral("00010"));
    store.Add(member(QStringLiteral("99999")), std::nullopt, false);
    EXPECT_EQ(store.NextMemberId(), QStringLiteral("100000"));
    store.Add(member(QStringLiteral("A7")), std::nullopt, false);
    EXPECT_EQ(store.NextMemberId(), QString());

    struct Birthday { int m, d, year; std::optional<QString> text; };
    const Birthday birthdays[] = {
        {0, 0, 2025, QString()}, {5, 17, 2025, QStringLiteral("05-17")}, {2, 29, 2025, std::nullopt},
        {2, 29, 2028, QStringLiteral("02-29")}, {2, 30, 2028, std::nullopt}, {0, 15, 2028, std::nullopt},
    };
    for (const Birthday &b : birthdays) EXPECT_EQ(Members::BirthdayText(b.m, b.d, b.year), b.text) << b.m << "-" << b.d;
}

TEST_F(MemberStoreTest, ImportRowsAsTheSheetHoldsThem)
{
    const SheetData sheet = sheetOf({
        {"会员编号", "会员姓名", "卡内金额", "会员积分", "会员生日", "到期日期"},
        {"I1", "甲", "abc", "", "1990-05-17", "2030-12-31"},
        {"I2", "乙", "0", "0", "17/05/1990", ""},
        {"I3", "丙", "10", "2.5", "", ""},
        {"I1", "丁", "5", "1", "", ""},
        {"", "", "", "", "", ""},
        {"I5", "戊", "", "", "", ""},
    });
    QList<int> map(MemberImport::FieldCount, -1);
    const QList<int> columns{MemberImport::Id, MemberImport::Name, MemberImport::Money, MemberImport::Points,
                             MemberImport::Birthday, MemberImport::Expiry};
    for (int c = 0; c < columns.size(); ++c) map[columns[c]] = c;
    QStringList log;
    const SheetImport::Outcome o = MemberImport::Run(sheet, map, [&](const QString &l) { log << l; });
    EXPECT_EQ(o.ok, 2);
    EXPECT_EQ(o.failed, 2); // the fractional points and the repeated number; nothing read below the empty number
    EXPECT_EQ(value(QStringLiteral("select M_Birthday||'|'||End_Data||'|'||M_Money from Member where M_ID='I1'")).toString(),
              QStringLiteral("05-17|2030-12-31|0.0000"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Money where M_ID='I1'")), 0);
    EXPECT_EQ(value(QStringLiteral("select M_Birthday from Member where M_ID='I2'")).toString(), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Money where M_ID='I2' and M_M_Money=0 and M_M_bz='导入会员时交费'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from M_Integral where M_id='I2' and Integral_bz='导入会员时增加积分'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Member where M_ID in ('I3','I5')")), 0);
    EXPECT_EQ(value(QStringLiteral("select M_Name from Member where M_ID='I1'")).toString(), QStringLiteral("甲"));
    EXPECT_TRUE(log.last().contains(QStringLiteral("导入会员完成；导入成功2个，导入失败2个")));
    expectIdentities();
}

// Two workstations top up one card 100 times each while a counter pays from it: every
// change counts.
TEST_F(MemberStoreTest, ConcurrentTopUpsAndCounterPaymentsLoseNothing)
{
    store.Add(member("C1"), std::nullopt, false);
    const int rounds = 100;
    std::atomic<int> failures{0};
    QList<QThread *> workers;
    for (int t = 0; t < 3; ++t) {
        workers << QThread::create([&, t] {
            const QString conn = QStringLiteral("member%1").arg(t);
            {
                QSqlDatabase db = openSecondConnection(conn);
                Q_UNUSED(db);
                try {
                    Store s(conn);
                    for (int i = 0; i < rounds; ++i) {
                        if (t < 2) s.TopUp(QStringLiteral("C1"), 10, 1, QStringLiteral("银行"), {});
                        else if (i % 2 == 0) counterSale(QStringLiteral("C1"), 3, 3, 1, 0, conn);
                    }
                } catch (const std::exception &e) {
                    ADD_FAILURE() << e.what();
                    ++failures;
                }
            }
            QSqlDatabase::removeDatabase(conn);
        });
        workers.last()->start();
    }
    for (QThread *w : workers) {
        w->wait();
        delete w;
    }
    ASSERT_EQ(failures.load(), 0);
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select M_Money from Member")), Currency(2 * rounds * 11 - rounds / 2 * 3));
    EXPECT_EQ(value(QStringLiteral("select M_Integral from Member")).toInt(), rounds / 2);
    EXPECT_EQ(StockCosting::Getdqje(QStringLiteral("银行")), Currency(2 * rounds * 10));
    // every top-up's stamp is the account balance after it: all different
    EXPECT_EQ(count(QStringLiteral("select count(distinct dqje) from M_Money")), 2 * rounds);
    expectIdentities();
}

namespace {
// A workbook of text cells written and read back as the import reads it; row 0 holds
// the headers.
SheetData sheetOf(const QList<QStringList> &rows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("members.xlsx"));
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "导入");
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty()) worksheet_write_string(ws, r, c, rows[r][c].toUtf8().constData(), nullptr);
    workbook_close(wb);
    return SheetReader::read(path, SheetImport::MaxColumns);
}
}

// The list finds a text in the number, name, short code or phone, the points and money
// journals in the number, name or short code only; each narrows by the two-character
// pieces of just its columns (its own index), so a number typed into a journal is not
// matched through a phone number.
TEST_F(MemberStoreTest, ListAndJournalsSearchTheirOwnColumns)
{
    Members::Record a = member(QStringLiteral("M1"), 5);
    a.tel = QStringLiteral("13812345678");
    store.Add(a, Members::Deposit{0, QStringLiteral("银行")}, true);
    Members::Record b = member(QStringLiteral("A12345"), 7);
    store.Add(b, Members::Deposit{0, QStringLiteral("银行")}, true);
    const struct {
        const char *text;
        QStringList list, journal;
    } cases[] = {
        {"2345", {"A12345", "M1"}, {"A12345"}}, {"a123", {"A12345"}, {"A12345"}}, {"会员m", {"M1"}, {"M1"}},
        {"5678", {"M1"}, {}},                   {"1", {"A12345", "M1"}, {"A12345", "M1"}},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        TMyADOQuery q;
        store.OpenListPage(q, Members::ListFilter{text}, QVariant(), 100);
        QStringList list;
        for (; !q.Eof(); q.Next()) list << q.FieldByName(QStringLiteral("M_ID")).AsString();
        EXPECT_EQ(list, c.list) << c.text << " list";
        QStringList journal = store.MatchingMembers(text).first;
        journal.sort();
        EXPECT_EQ(journal, c.journal) << c.text << " journal members";
        store.OpenPointsJournal(q, QDate(2000, 1, 1), QDate::currentDate(), text);
        QStringList points;
        for (; !q.Eof(); q.Next()) points << q.FieldByName(QStringLiteral("M_ID")).AsString();
        points.sort();
        points.removeDuplicates();
        EXPECT_EQ(points, c.journal) << c.text << " points journal";
    }
}
