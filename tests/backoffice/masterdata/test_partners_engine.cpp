// Customers and suppliers: numbering, saves with their opening heads, the rename
// cascade of each side, deletes and searches, against the real database.
#include "backoffice/masterdata/engine/partners.h"
#include "bench/reports/benchplans.h"
#include "core/db/rmohelper.h"
#include "tests/backoffice/masterdata/partnerfixture.h"
#include "tests/support/adminfixture.h"

using namespace AdminFixture;

namespace {
class PartnersTest : public AdminTest {};

PartnerRecord rec(const QString &id, const QString &name, Currency opening = {})
{
    PartnerRecord r;
    r.id = id;
    r.name = name;
    r.opening = opening;
    return r;
}

// Saves in a transaction of its own, as the editors do.
QString save(const PartnerStore &s, const PartnerRecord &r, bool adding, const QString &oldName = {}, bool openingField = true)
{
    TransactionGuard tx(RmoHelper());
    const QString code = s.Save(r, adding, oldName, openingField);
    tx.commit();
    return code;
}


struct SideCase {
    const char *label;
    PartnerStore store;
    QString table, id, money, qcje, head, headId, due, paid, prefix;
};
QList<SideCase> sides()
{
    return {{"customer", PartnerStore::customers(), "CustomerBasic", "C_ID", "C_Money", "Customer_Qcje", "PJ_CK", "C_id", "YS_je",
             "SS_je", "SK"},
            {"supplier", PartnerStore::suppliers(), "ProvideBasic", "Provide_id", "Provide_Money", "Provide_Qcje", "PJ_RK",
             "Provide_id", "YF_je", "SF_je", "FK"}};
}
}

TEST_F(PartnersTest, NextCodeFollowsTheHighestWholeNumber)
{
    struct Case { QStringList codes; const char *next; } cases[] = {
        {{}, "00001"},
        {{"00001", "00009"}, "00010"},
        {{"00003", "A01"}, ""},
        {{"99999"}, "100000"},
        {{" 00012 "}, "00013"},
    };
    for (const SideCase &s : sides())
        for (const Case &c : cases) {
            exec(QStringLiteral("delete from %1").arg(s.table));
            for (const QString &code : c.codes) putRow(s.table, s.id, code);
            EXPECT_EQ(s.store.NextCode(), QLatin1String(c.next)) << s.label << " " << c.codes.join(u',').toStdString();
        }
}

TEST_F(PartnersTest, NextCodeSkipsCodesThatDocumentsStillCarry)
{
    const PartnerStore sup = PartnerStore::suppliers();
    save(sup, rec(QStringLiteral("00001"), QStringLiteral("甲")), true);
    save(sup, rec(QStringLiteral("00002"), QStringLiteral("乙"), Currency(80)), true);
    sup.Delete(QStringLiteral("00002")); // its opening head stays
    exec(QStringLiteral("insert into StockChange(id,Zt,DW_ID,DW_Name) values('RK1',2,'00003','丙')"));
    EXPECT_EQ(sup.NextCode(), QStringLiteral("00004"));
    // a typed code that documents carry is refused as well
    EXPECT_FALSE(refusalOf([&] { save(sup, rec(QStringLiteral("00002"), QStringLiteral("丁")), true); }).isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from ProvideBasic where Provide_id='00002'")), 0);
    // the customer side numbers on its own
    EXPECT_EQ(PartnerStore::customers().NextCode(), QStringLiteral("00001"));
}

TEST_F(PartnersTest, NewPartnerBooksItsOpeningBalanceAsAHead)
{
    struct Case { const char *amount; const char *due; const char *paid; } cases[] = {
        {"100", "100", "0"}, {"-50", "0", "50"}, {"0", nullptr, nullptr}};
    for (const SideCase &s : sides()) {
        int n = 0;
        for (const Case &c : cases) {
            const QString code = QStringLiteral("0000%1").arg(++n);
            const Currency amount = Currency::fromString(QString::fromLatin1(c.amount));
            save(s.store, rec(code, QStringLiteral("名%1").arg(n), amount), true);
            const QString where = QStringLiteral(" from %1 where %2=:v0").arg(s.table, s.id);
            EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select ") + s.money + where, {code})), amount) << s.label;
            EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select ") + s.qcje + where, {code})), amount) << s.label;
            const QString head = QStringLiteral(" from %1 where %2=:v0").arg(s.head, s.headId);
            if (!c.due) {
                EXPECT_EQ(count(QStringLiteral("select count(*)") + head, {code}), 0) << s.label;
                continue;
            }
            EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select ") + s.due + head, {code})), Currency::fromString(QString::fromLatin1(c.due)));
            EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select ") + s.paid + head, {code})), Currency::fromString(QString::fromLatin1(c.paid)));
            EXPECT_EQ(value(QStringLiteral("select Dj_zt") + head, {code}).toInt(), 3);
            EXPECT_EQ(value(QStringLiteral("select sm") + head, {code}).toString(), QStringLiteral("期初建账"));
            EXPECT_EQ(value(QStringLiteral("select U_Name") + head, {code}).toString(), QStringLiteral("admin"));
            EXPECT_TRUE(value(QStringLiteral("select id") + head, {code}).toString().startsWith(s.prefix));
        }
        // heads made within one second still get distinct numbers
        EXPECT_EQ(count(QStringLiteral("select count(distinct id) from %1").arg(s.head)), 2) << s.label;
    }
}

TEST_F(PartnersTest, ChangingTheOpeningBalanceKeepsTheHeadInStep)
{
    for (const SideCase &s : sides()) {
        const QString head = QStringLiteral(" from %1 where %2='00001'").arg(s.head, s.headId);
        save(s.store, rec(QStringLiteral("00001"), QStringLiteral("甲")), true);
        EXPECT_EQ(count(QStringLiteral("select count(*)") + head), 0);
        // still untouched: a change writes a zero head when there is none
        save(s.store, rec(QStringLiteral("00001"), QStringLiteral("甲")), false, QStringLiteral("甲"));
        EXPECT_EQ(count(QStringLiteral("select count(*)") + head), 1) << s.label;
        EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select ") + s.due + head)), Currency());
        // a new opening balance moves the same head
        save(s.store, rec(QStringLiteral("00001"), QStringLiteral("甲"), Currency(-30)), false, QStringLiteral("甲"));
        EXPECT_EQ(count(QStringLiteral("select count(*)") + head), 1);
        EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select ") + s.paid + head)), Currency(30)) << s.label;
        EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select %1 from %2 where %3='00001'").arg(s.money, s.table, s.id))), Currency(-30));
        // once business has moved the balance, the opening balance stays as it is
        exec(QStringLiteral("update %1 set %2=500 where %3='00001'").arg(s.table, s.money, s.id));
        save(s.store, rec(QStringLiteral("00001"), QStringLiteral("甲"), Currency(70)), false, QStringLiteral("甲"));
        EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select %1 from %2 where %3='00001'").arg(s.money, s.table, s.id))), Currency(500));
        EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select %1 from %2 where %3='00001'").arg(s.qcje, s.table, s.id))), Currency(-30));
        EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select ") + s.paid + head)), Currency(30)) << s.label;
    }
}

TEST_F(PartnersTest, CodesAndDefaultsAreChecked)
{
    for (const SideCase &s : sides()) {
        PartnerRecord a = rec(QStringLiteral("A01"), QStringLiteral("甲"));
        a.isDefault = true;
        save(s.store, a, true);
        EXPECT_EQ(refusalOf([&] { save(s.store, rec(QStringLiteral(" a01 "), QStringLiteral("乙")), true); }), s.store.idTakenText());
        PartnerRecord b = rec(QStringLiteral("B01"), QStringLiteral("乙"));
        b.isDefault = true;
        EXPECT_EQ(refusalOf([&] { save(s.store, b, true); }), s.store.defaultTakenText()) << s.label;
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(s.table)), 1);
        // the default partner itself may keep its flag
        a.name = QStringLiteral("甲一");
        EXPECT_TRUE(refusalOf([&] { save(s.store, a, false, QStringLiteral("甲")); }).isEmpty());
        EXPECT_EQ(refusalOf([&] { save(s.store, rec(QString(), QStringLiteral("丙")), true); }),
                  s.store.word() + QStringLiteral("编号不能为空，请重新输入！"));
    }
    // a second workstation adding the same code meets the unique index
    EXPECT_THROW(exec(QStringLiteral("insert into CustomerBasic(C_ID,C_Name) values('a01 ','x')")), DbError);
}

TEST_F(PartnersTest, DiscountOutsideItsRangeBecomesOne)
{
    struct Case { const char *in, *stored; } cases[] = {{"0", "1"}, {"-0.5", "1"}, {"1.2", "1"}, {"0.95", "0.95"}, {"1", "1"}};
    int n = 0;
    for (const Case &c : cases) {
        PartnerRecord r = rec(QStringLiteral("0000%1").arg(++n), QStringLiteral("客%1").arg(n));
        r.discount = Currency::fromString(QString::fromLatin1(c.in));
        save(PartnerStore::customers(), r, true);
        EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select xszk from CustomerBasic where C_ID=:v0"), {r.id})),
                  Currency::fromString(QString::fromLatin1(c.stored)))
            << c.in;
    }
}

namespace {
// One customer and one supplier with code 00001, each named on every table of its
// cascade; the other side's rows carry the same code.
void putBothSides()
{
    save(PartnerStore::customers(), rec(QStringLiteral("00001"), QStringLiteral("客户甲"), Currency(10)), true);
    save(PartnerStore::suppliers(), rec(QStringLiteral("00001"), QStringLiteral("供货商甲"), Currency(10)), true);
    exec(QStringLiteral("insert into Del_pj(id,dw_id,dw_Name) values('CK1','00001','客户甲'),('RK1','00001','供货商甲')"));
    exec(QStringLiteral("insert into Del_StockChange(id,Zt,DW_ID,DW_Name) values('CK1',4,'00001','客户甲'),('RK1',2,'00001','供货商甲')"));
    exec(QStringLiteral("insert into StockChange(id,Zt,DW_ID,DW_Name) values('CK2',5,'00001','客户甲'),('CT2',3,'00001','供货商甲')"));
    exec(QStringLiteral("insert into TempSheet(id,zt,Provide_id,Provide_Name) values('H1',44,'00001','客户甲'),('H2',22,'00001','供货商甲')"));
    exec(QStringLiteral("insert into KhFk(Fk_ID,C_id,C_Name) values('SK1','00001','客户甲')"));
    exec(QStringLiteral("insert into GhsFk(Fk_ID,Provide_id,Provide_Name) values('FK1','00001','供货商甲')"));
    exec(QStringLiteral("insert into Quotations(id,C_ID,C_Name) values('BJ1','00001','客户甲')"));
}
int named(const QString &name)
{
    int n = 0;
    for (const char *t : {"Del_pj", "Del_StockChange", "StockChange"})
        n += count(QStringLiteral("select count(*) from %1 where dw_Name=:v0").arg(QLatin1String(t)), {name});
    n += count(QStringLiteral("select count(*) from TempSheet where Provide_Name=:v0"), {name});
    for (const char *t : {"KhFk", "PJ_CK", "Quotations"})
        n += count(QStringLiteral("select count(*) from %1 where C_Name=:v0").arg(QLatin1String(t)), {name});
    for (const char *t : {"GhsFk", "PJ_RK"})
        n += count(QStringLiteral("select count(*) from %1 where Provide_Name=:v0").arg(QLatin1String(t)), {name});
    return n;
}
}

TEST_F(PartnersTest, RenameReachesOnlyItsOwnSide)
{
    putBothSides();
    save(PartnerStore::customers(), rec(QStringLiteral("00001"), QStringLiteral(" 客户乙 ")), false, QStringLiteral("客户甲"));
    EXPECT_EQ(named(QStringLiteral("客户乙")), 7); // Del_pj, Del_StockChange, StockChange, TempSheet, KhFk, PJ_CK, Quotations
    EXPECT_EQ(named(QStringLiteral("供货商甲")), 6);
    save(PartnerStore::suppliers(), rec(QStringLiteral("00001"), QStringLiteral("供货商乙")), false, QStringLiteral("供货商甲"), false);
    EXPECT_EQ(named(QStringLiteral("供货商乙")), 6); // Del_pj, Del_StockChange, StockChange, TempSheet, GhsFk, PJ_RK
    EXPECT_EQ(named(QStringLiteral("客户乙")), 7);
}

TEST_F(PartnersTest, FailureInTheCascadeLeavesEverythingAsItWas)
{
    putBothSides();
    failOn(QStringLiteral("TempSheet"));
    EXPECT_THROW(save(PartnerStore::customers(), rec(QStringLiteral("00001"), QStringLiteral("客户乙"), Currency(99)), false,
                      QStringLiteral("客户甲")),
                 DbError);
    EXPECT_EQ(named(QStringLiteral("客户乙")), 0);
    EXPECT_EQ(value(QStringLiteral("select C_Name from CustomerBasic where C_ID='00001'")).toString(), QStringLiteral("客户甲"));
    EXPECT_EQ(Currency::fromVariant(value(QStringLiteral("select YS_je from PJ_CK where C_id='00001'"))), Currency(10));
}

namespace {
void clearCustomers()
{
    for (const char *t : {"CustomerBasic", "PJ_CK", "KhFk", "StockChange"}) exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
}
}

TEST_F(PartnersTest, DeletingKeepsMoneyHistory)
{
    const PartnerStore cust = PartnerStore::customers();
    struct Case { const char *label; const char *sql; } refused[] = {
        {"stock movement of a supplier with the same code", "insert into StockChange(id,Zt,DW_ID) values('RK9',2,'00001')"},
        {"receipt head", "insert into PJ_CK(id,C_id,Dj_zt,sm) values('SK20240101000000','00001',3,'收款')"},
        {"prepayment row", "insert into KhFk(Fk_ID,C_id,zt) values('SK9','00001',3)"},
    };
    for (const Case &c : refused) {
        clearCustomers();
        save(cust, rec(QStringLiteral("00001"), QStringLiteral("甲"), Currency(100)), true);
        exec(QString::fromUtf8(c.sql));
        EXPECT_EQ(refusalOf([&] { cust.Delete(QStringLiteral("00001")); }), cust.inUseText()) << c.label;
        EXPECT_EQ(count(QStringLiteral("select count(*) from CustomerBasic")), 1) << c.label;
    }
    // only the opening head: the customer and its head go together
    clearCustomers();
    save(cust, rec(QStringLiteral("00001"), QStringLiteral("甲"), Currency(100)), true);
    cust.Delete(QStringLiteral("00001"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from CustomerBasic")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK")), 0);

    // a supplier's heads stay
    const PartnerStore sup = PartnerStore::suppliers();
    save(sup, rec(QStringLiteral("00001"), QStringLiteral("乙"), Currency(80)), true);
    sup.Delete(QStringLiteral("00001"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ProvideBasic")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_RK where Provide_id='00001'")), 1);
}

TEST_F(PartnersTest, SearchMatchesTypedTextAsValue)
{
    const PartnerStore cust = PartnerStore::customers();
    save(cust, rec(QStringLiteral("00001"), QStringLiteral("O'Brien 商行")), true);
    save(cust, rec(QStringLiteral("00002"), QStringLiteral("百分之50%折")), true);
    PartnerRecord stopped = rec(QStringLiteral("00003"), QStringLiteral("停用客户"));
    stopped.stopped = true;
    stopped.tel = QStringLiteral("13800001111");
    save(cust, stopped, true);
    struct Case { const char *text; bool withStopped; QStringList ids; } cases[] = {
        {"'", false, {"00001"}},   {"%", false, {"00002"}},      {"o'b", false, {"00001"}}, {"", false, {"00001", "00002"}},
        {"0001111", false, {}},    {"0001111", true, {"00003"}}, {"_", false, {}},
    };
    for (const Case &c : cases) {
        QStringList ids;
        for (const PartnerRow &r : cust.Search(QString::fromUtf8(c.text), c.withStopped)) ids << r.id;
        EXPECT_EQ(ids, c.ids) << c.text;
    }
    EXPECT_EQ(cust.Search(QStringLiteral("SH"), false).value(0).id, QStringLiteral("00001")); // short code of 商行
}

// The pickers' search of two characters or more goes through the two-character index
// of its side (the search text and the index are one function), and finds what the
// contained-in tests find: car numbers only when asked, case folded alike, one
// character without the index.
TEST_F(PartnersTest, SearchByPiecesFindsWhatTheTextTestsFind)
{
    const PartnerStore cust = PartnerStore::customers();
    save(cust, rec(QStringLiteral("00001"), QStringLiteral("Abc商行")), true);
    save(cust, rec(QStringLiteral("00002"), QStringLiteral("乙客户")), true);
    exec(QStringLiteral("update CustomerBasic set CarNO = '粤B12345' where C_ID = '00002'"));
    struct Case { const char *text; bool car; QStringList ids; } cases[] = {
        {"ABC", false, {"00001"}}, {"bc商", false, {"00001"}}, {"粤b123", true, {"00002"}}, {"粤b123", false, {}},
        {"2345", true, {"00002"}}, {"b", false, {"00001"}},    {"商客", false, {}},
    };
    for (const Case &c : cases) {
        TMyADOQuery q;
        cust.OpenPage(q, QString::fromUtf8(c.text), false, {}, QVariant(), 200, c.car);
        QStringList ids;
        for (; !q.Eof(); q.Next()) ids << q.FieldByName(QStringLiteral("C_ID")).AsString();
        EXPECT_EQ(ids, c.ids) << c.text << " car " << c.car;
    }
    // (a table this small is read whole, or in code order for the page's limit)
    exec(QStringLiteral("set enable_seqscan = off"));
    exec(QStringLiteral("set enable_indexscan = off"));
    for (const SideCase &s : sides()) {
        TMyADOQuery q;
        s.store.OpenPage(q, QStringLiteral("粤B1"), false, {}, QVariant(), 200, true);
        // with the values in place: a prepared statement cannot be explained
        TMyADOQuery e;
        e.SQL.Add(QStringLiteral("explain ") + BenchPlans::literal(q));
        e.OpenQuery();
        QString plan;
        for (; !e.Eof(); e.Next()) plan += e.Fields(0).AsString() + u'\n';
        EXPECT_TRUE(plan.contains(s.id == QLatin1String("C_ID") ? QLatin1String("ix_customerbasic_search") : QLatin1String("ix_providebasic_search")))
            << s.label << "\n" << qPrintable(plan);
    }
    exec(QStringLiteral("reset enable_seqscan"));
    exec(QStringLiteral("reset enable_indexscan"));
}
