// The ledgers' page of every account reads the kept partner totals (suppliers on the
// purchase side, customers per handler on the sales side): after every kind of write
// of the heads its rows equal the grouping of the heads (the page over a date range
// that holds every head), filters included. The sales side adds its new heads when
// the queue is folded (the page folds first), so the writes include heads changed
// while they still wait and after they were added.
#include "backoffice/documents/engine/ledgerqueries.h"
#include "backoffice/documents/engine/settlement.h"
#include "backoffice/masterdata/engine/partners.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "tests/backoffice/documents/engine/settlefixture.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"

using namespace SettleFixture;

namespace {

// The rows of a statement, a line each: codes and names as they are, amounts as exact
// values (a missing one as "-").
std::string rows(const Ledger::Statement &st)
{
    TMyADOQuery q;
    st.bind(q);
    q.OpenQuery();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList cells;
        for (int i = 0; i < q.FieldCount(); ++i)
            cells << (q.Fields(i).IsNull() ? QStringLiteral("-")
                      : i < 2          ? q.Fields(i).AsString()
                                       : q.Fields(i).AsCurrency().toSqlText());
        out << cells.join(u'|');
    }
    return out.join(u'\n').toStdString();
}

class PartnerLedgerTest : public TestSupport::DbTest, public ::testing::WithParamInterface<bool> {
protected:
    static const DocumentSide &side() { return GetParam() ? DocumentSides::purchase() : DocumentSides::sales(); }
    static QString keptTable() { return GetParam() ? QStringLiteral("kv_SupplierLedger") : QStringLiteral("kv_CustomerLedger"); }
    void SetUp() override
    {
        DbTest::SetUp();
        addPartner(side(), QStringLiteral("S1"), QStringLiteral("恒信商行"));
        addPartner(side(), QStringLiteral("S2"), QStringLiteral("远方商行"));
        addPartner(side(), QStringLiteral("S3"), QStringLiteral("东升批发"));
        if (!side().isPurchase()) exec(QStringLiteral("update CustomerBasic set C_Type = '批发' where C_ID in ('S1', 'S3')"));
        post(QStringLiteral("H1"), QStringLiteral("S1"), 1, 300, 0, 0, 0);
        post(QStringLiteral("H2"), QStringLiteral("S1"), 1, 120, 20, 5, 0);
        post(QStringLiteral("H3"), QStringLiteral("S2"), 3, 0, 100, 0, 0); // a prepayment
        post(QStringLiteral("H4"), QStringLiteral("S2"), 1, 80, 0, 0, 100); // took more than it owed
        post(QStringLiteral("H5"), QStringLiteral("S3"), 1, 50, 50, 0, 0);
    }
    static void post(const QString &id, const QString &partner, int kind, int due, int paid, int discount, int prepay)
    {
        postHead(side(), {id, partner, kind, due, paid, discount, prepay, QStringLiteral("2024-05-03 10:00:00"), {}});
    }
    // Page 0 over all dates against the same page over a range that holds every head,
    // plain, debtors only and one partner's name, and on the sales side (which keeps
    // them for all accounts) one handler and customer types; and the kept totals
    // against a fresh sum.
    static void expectKeptEqualsGrouped(const std::string &step)
    {
        struct Case {
            const char *what;
            Ledger::Filter filter;
        };
        std::vector<Case> cases{{"", {}}, {", debtors only", {}}, {", one name", {}}};
        cases[1].filter.debtorsOnly = true;
        cases[2].filter.partnerName = QStringLiteral("恒信商行");
        if (!side().isPurchase()) {
            for (const char *handler : {"李娜", "王强"}) {
                cases.push_back({", one handler", {}});
                cases.back().filter.handler = QString::fromUtf8(handler);
            }
            cases.push_back({", one customer type", {}});
            cases.back().filter.typeCodes = {QStringLiteral("批发")};
            cases.push_back({", one customer type, debtors only, one handler", cases.back().filter});
            cases.back().filter.debtorsOnly = true;
            cases.back().filter.handler = QStringLiteral("李娜");
        }
        for (Case &c : cases) {
            c.filter.allAccounts = true;
            Ledger::Filter grouped = c.filter;
            grouped.allAccounts = false;
            grouped.from = QDate(1900, 1, 1);
            grouped.to = QDate(2100, 12, 31);
            const Ledger::Statement k = Ledger::Partners(side(), c.filter);
            ASSERT_TRUE(k.sql.contains(keptTable())) << k.sql.toStdString();
            EXPECT_EQ(rows(k), rows(Ledger::Partners(side(), grouped))) << step << c.what;
        }
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0) << step;
    }
};

INSTANTIATE_TEST_SUITE_P(Sides, PartnerLedgerTest, ::testing::Values(true, false),
                         [](const auto &i) { return i.param ? "Suppliers" : "Customers"; });

TEST_P(PartnerLedgerTest, AllAccountsEqualTheHeadsGroupedAfterEveryKindOfWrite)
{
    expectKeptEqualsGrouped("as posted");
    // (the figures as set up, by hand: S1 owes 420-20-5, S2 took 20 more than it owed
    // and prepaid 100, S3 owes nothing)
    Ledger::Filter all;
    all.allAccounts = true;
    EXPECT_EQ(rows(Ledger::Partners(side(), all)),
              "S1|恒信商行|420.0000|20.0000|5.0000|0.0000|395.0000|0.0000|395.0000\n"
              "S2|远方商行|80.0000|100.0000|0.0000|100.0000|0.0000|120.0000|-20.0000\n"
              "S3|东升批发|50.0000|50.0000|0.0000|0.0000|0.0000|0.0000|0.0000");

    // a payment over S1's open documents, saved as the settle dialog saves it
    SettleSpread spread;
    spread.setDocuments(Settlement::OpenDocuments(side(), QStringLiteral("S1")));
    spread.setAmount(310);
    spread.setAll(true);
    const Settlement::Request r = cashPayment(QStringLiteral("S1"), QStringLiteral("恒信商行"), 310, QDate(2024, 6, 3));
    ASSERT_EQ(Settlement::Save(side(), r, spread).status, Settlement::Result::Saved);
    expectKeptEqualsGrouped("a payment over S1's documents");

    // a document posted and paid over before anything read the totals
    post(QStringLiteral("P1"), QStringLiteral("S3"), 1, 60, 0, 0, 0);
    SettleSpread later;
    later.setDocuments(Settlement::OpenDocuments(side(), QStringLiteral("S3")));
    later.setAmount(45);
    later.setAll(true);
    ASSERT_EQ(Settlement::Save(side(), cashPayment(QStringLiteral("S3"), QStringLiteral("东升批发"), 45, QDate(2024, 6, 4)), later)
                  .status,
              Settlement::Result::Saved);
    expectKeptEqualsGrouped("a document posted and paid before a read");

    // Statements over the side's heads: {heads}, {code}, {name}, {due}, {paid} stand for
    // its head table and columns.
    struct Write {
        const char *step;
        const char *sql; // statements separated by "; "
        bool salesOnly = false;
    };
    const Write writes[] = {
        {"a document settled later", "update {heads} set {paid} = 80, YH_je = 0 where id = 'H4'"},
        {"a document's amounts edited, its payment missing", "update {heads} set {due} = 90, {paid} = null where id = 'H2'"},
        {"a head moved to another partner", "update {heads} set {code} = 'S3', {name} = '东升批发' where id = 'H1'"},
        {"a head given to another handler", "update {heads} set Personnel_Name = '王强' where id = 'H5'"},
        {"a head without a handler", "update {heads} set Personnel_Name = null where id = 'H2'"},
        {"a head renumbered", "update {heads} set id = 'H9' where id = 'H5'"},
        {"a head struck (removed)", "delete from {heads} where id = 'H2'"},
        {"a partner's last head removed", "delete from {heads} where {code} = 'S2'"},
        {"a head without a partner code, and one naming no partner",
         "insert into {heads} (id, Date_Time, {code}, {name}, {due}, {paid}, YH_je, yfk_je, Dj_zt, Personnel_Name)"
         " values ('H6', '2024-05-04 10:00:00', null, '零散往来', 40, 0, 0, 0, 1, '李娜'),"
         " ('H7', '2024-05-04 10:00:00', 'S1', '', 70, 0, 0, 0, 1, '李娜')"},
        {"the head without a code given one", "update {heads} set {code} = 'S4' where id = 'H6'"},
        {"the head naming no partner given the name", "update {heads} set {name} = '恒信商行' where id = 'H7'"},
        {"a head whose every amount is missing",
         "insert into {heads} (id, Date_Time, {code}, {name}, Dj_zt, Personnel_Name) values ('H8', '2024-05-05 10:00:00', 'S5', '新往来', 1, '王强')"},
        {"a head of a code no customer has (a member at the counter)",
         "insert into {heads} (id, Date_Time, {code}, {name}, {due}, {paid}, YH_je, yfk_je, Dj_zt, Personnel_Name)"
         " values ('H10', '2024-05-06 10:00:00', 'M0001', '会员甲', 25, 5, 0, 0, 1, '李娜')"},
        {"a customer's type changed", "update CustomerBasic set C_Type = '批发' where C_ID = 'S2'", true},
        // heads changed before anything read the totals (on the sales side while they
        // wait to be added)
        {"a head posted, then its amounts edited",
         "insert into {heads} (id, Date_Time, {code}, {name}, {due}, {paid}, YH_je, yfk_je, Dj_zt, Personnel_Name)"
         " values ('P2', '2024-05-07 10:00:00', 'S1', '恒信商行', 35, 0, 0, 0, 1, '李娜'); "
         "update {heads} set {due} = 40, {paid} = 10 where id = 'P2'"},
        {"a head posted, then moved to another partner and handler",
         "insert into {heads} (id, Date_Time, {code}, {name}, {due}, {paid}, YH_je, yfk_je, Dj_zt, Personnel_Name)"
         " values ('P3', '2024-05-07 10:00:00', 'S1', '恒信商行', 15, 0, 0, 0, 1, '李娜'); "
         "update {heads} set {name} = '新往来' where id = 'P3'; update {heads} set Personnel_Name = '王强' where id = 'P3'; "
         "update {heads} set {code} = 'S5' where id = 'P3'"},
        {"a head posted, then struck",
         "insert into {heads} (id, Date_Time, {code}, {name}, {due}, {paid}, YH_je, yfk_je, Dj_zt, Personnel_Name)"
         " values ('P4', '2024-05-07 10:00:00', 'S1', '恒信商行', 22, 0, 0, 0, 1, '李娜'); delete from {heads} where id = 'P4'"},
        {"a head struck and its number posted again, both before a read",
         "insert into {heads} (id, Date_Time, {code}, {name}, {due}, {paid}, YH_je, yfk_je, Dj_zt, Personnel_Name)"
         " values ('P5', '2024-05-07 10:00:00', 'S1', '恒信商行', 18, 0, 0, 0, 1, '李娜'); delete from {heads} where id = 'P5'; "
         "insert into {heads} (id, Date_Time, {code}, {name}, {due}, {paid}, YH_je, yfk_je, Dj_zt, Personnel_Name)"
         " values ('P5', '2024-05-07 11:00:00', 'S1', '恒信商行', 12, 2, 0, 0, 1, '王强')"},
        {"a customer gone from the master data", "delete from CustomerBasic where C_ID = 'S3'", true},
    };
    const DocumentSide &s = side();
    for (const Write &w : writes) {
        if (w.salesOnly && s.isPurchase()) continue;
        const QString sql = QString::fromUtf8(w.sql)
                                .replace(QStringLiteral("{heads}"), s.headTable)
                                .replace(QStringLiteral("{code}"), s.partnerIdColumn)
                                .replace(QStringLiteral("{name}"), s.partnerNameColumn)
                                .replace(QStringLiteral("{due}"), s.dueColumn)
                                .replace(QStringLiteral("{paid}"), s.paidColumn);
        for (const QString &statement : sql.split(QStringLiteral("; "), Qt::SkipEmptyParts)) exec(statement);
        expectKeptEqualsGrouped(w.step);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2=:v0").arg(keptTable(), s.partnerIdColumn), QStringLiteral("S2")), 0)
        << "a partner without heads keeps no row";

    // the partner renamed in the master data (the sales side's S1 still is a customer):
    // every head of it follows
    PartnerStore(s).RenameCascade(QStringLiteral("S1"), QStringLiteral("恒信商贸"));
    expectKeptEqualsGrouped("S1 renamed");
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2=:v0").arg(keptTable(), s.partnerNameColumn), QStringLiteral("恒信商行")), 0);

    // (one of them posted since the last read)
    post(QStringLiteral("P6"), QStringLiteral("S1"), 1, 9, 0, 0, 0);
    exec(QStringLiteral("truncate ") + s.headTable);
    expectKeptEqualsGrouped("every head gone at once");
    post(QStringLiteral("P7"), QStringLiteral("S1"), 1, 7, 0, 0, 0);
    expectKeptEqualsGrouped("a head posted after them");
}

// An account set from the build before has no kept totals: the objects' pass sums the
// heads there are once, and the triggers keep them from then on.
TEST_P(PartnerLedgerTest, AnAccountSetFromBeforeSumsItsHeadsOnce)
{
    exec(QStringLiteral("drop table ") + keptTable());
    exec(QStringLiteral("drop trigger if exists %1_insert on %2").arg(keptTable().toLower(), side().headTable));
    post(QStringLiteral("H11"), QStringLiteral("S3"), 1, 25, 0, 0, 0); // written while nothing kept the totals
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    expectKeptEqualsGrouped("after the objects' pass");
    post(QStringLiteral("H12"), QStringLiteral("S3"), 1, 5, 0, 0, 0);
    expectKeptEqualsGrouped("a posting after it");
}

// The build before added each sales head to the customer totals inside its posting
// (a row trigger) while the heads were queued for the other figures, and its fold left
// these totals out: after the objects' pass a head that was still queued then counts
// once, and the heads posted later are added by the fold.
TEST_P(PartnerLedgerTest, CustomerTotalsKeptAtEachPostingBeforeCountAQueuedHeadOnce)
{
    if (side().isPurchase()) GTEST_SKIP() << "the supplier totals add each head inside its posting";
    exec(QStringLiteral("select kv_SummaryTriggersMake(array['customerledger'])"));
    exec(QStringLiteral("comment on table kv_CustomerLedger is 'customer ledger 1'"));
    exec(QStringLiteral("create trigger kv_customerledger_insert after insert on PJ_CK for each row when (new.C_Name <> '')"
                        " execute function kv_CustomerLedger_head()"));
    post(QStringLiteral("H11"), QStringLiteral("S3"), 1, 25, 0, 0, 0); // added at once, and queued
    ASSERT_EQ(count(QStringLiteral("select count(*) from kv_SumQueue where head and id = :v0"), QStringLiteral("H11")), 1);
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    expectKeptEqualsGrouped("after the objects' pass");
    post(QStringLiteral("H12"), QStringLiteral("S3"), 1, 5, 0, 0, 0);
    expectKeptEqualsGrouped("a posting after it");
}
} // namespace
