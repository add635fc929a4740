// The payables' page of every account reads the kept supplier totals: after every kind
// of write of the purchase-side heads its rows equal the grouping of the heads (the
// page over a date range that holds every head), filters included.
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

const DocumentSide &purchase() { return DocumentSides::purchase(); }

void exec(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}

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

class SupplierLedgerTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addPartner(purchase(), QStringLiteral("S1"), QStringLiteral("恒信商行"));
        addPartner(purchase(), QStringLiteral("S2"), QStringLiteral("远方商行"));
        addPartner(purchase(), QStringLiteral("S3"), QStringLiteral("东升批发"));
        post(QStringLiteral("RK1"), QStringLiteral("S1"), 1, 300, 0, 0, 0);
        post(QStringLiteral("RK2"), QStringLiteral("S1"), 1, 120, 20, 5, 0);
        post(QStringLiteral("FK1"), QStringLiteral("S2"), 3, 0, 100, 0, 0); // a prepayment
        post(QStringLiteral("RK3"), QStringLiteral("S2"), 1, 80, 0, 0, 100); // took more than it owed
        post(QStringLiteral("RK4"), QStringLiteral("S3"), 1, 50, 50, 0, 0);
    }
    static void post(const QString &id, const QString &partner, int kind, int due, int paid, int discount, int prepay)
    {
        postHead(purchase(), {id, partner, kind, due, paid, discount, prepay, QStringLiteral("2024-05-03 10:00:00"), {}});
    }
    // Page 0 over all dates against the same page over a range that holds every head,
    // plain, debtors only and one supplier's name; and the kept totals against a fresh sum.
    static void expectKeptEqualsGrouped(const std::string &step)
    {
        Ledger::Filter plain;
        plain.allAccounts = true;
        Ledger::Filter debtors = plain;
        debtors.debtorsOnly = true;
        Ledger::Filter named = plain;
        named.partnerName = QStringLiteral("恒信商行");
        for (const Ledger::Filter &kept : {plain, debtors, named}) {
            Ledger::Filter grouped = kept;
            grouped.allAccounts = false;
            grouped.from = QDate(1900, 1, 1);
            grouped.to = QDate(2100, 12, 31);
            const Ledger::Statement k = Ledger::Partners(purchase(), kept);
            ASSERT_TRUE(k.sql.contains(QStringLiteral("kv_SupplierLedger"))) << k.sql.toStdString();
            EXPECT_EQ(rows(k), rows(Ledger::Partners(purchase(), grouped)))
                << step << (kept.debtorsOnly ? ", debtors only" : kept.partnerName.isEmpty() ? "" : ", one name");
        }
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0) << step;
    }
};

TEST_F(SupplierLedgerTest, AllAccountsEqualTheHeadsGroupedAfterEveryKindOfWrite)
{
    expectKeptEqualsGrouped("as posted");
    // (the figures as set up, by hand: S1 owes 420-20-5, S2 took 20 more than it owed
    // and prepaid 100, S3 owes nothing)
    Ledger::Filter all;
    all.allAccounts = true;
    EXPECT_EQ(rows(Ledger::Partners(purchase(), all)),
              "S1|恒信商行|420.0000|20.0000|5.0000|0.0000|395.0000|0.0000|395.0000\n"
              "S2|远方商行|80.0000|100.0000|0.0000|100.0000|0.0000|120.0000|-20.0000\n"
              "S3|东升批发|50.0000|50.0000|0.0000|0.0000|0.0000|0.0000|0.0000");

    // a payment over S1's open documents, saved as the settle dialog saves it
    SettleSpread spread;
    spread.setDocuments(Settlement::OpenDocuments(purchase(), QStringLiteral("S1")));
    spread.setAmount(310);
    spread.setAll(true);
    const Settlement::Request r = cashPayment(QStringLiteral("S1"), QStringLiteral("恒信商行"), 310, QDate(2024, 6, 3));
    ASSERT_EQ(Settlement::Save(purchase(), r, spread).status, Settlement::Result::Saved);
    expectKeptEqualsGrouped("a payment over S1's documents");

    struct Write {
        const char *step;
        const char *sql; // statements separated by "; "
    };
    const Write writes[] = {
        {"a receipt settled later", "update PJ_RK set SF_je = 80, YH_je = 0 where id = 'RK3'"},
        {"a receipt's amounts edited, its payment missing", "update PJ_RK set YF_je = 90, SF_je = null where id = 'RK2'"},
        {"a head moved to another supplier", "update PJ_RK set Provide_id = 'S3', Provide_Name = '东升批发' where id = 'RK1'"},
        {"a head renumbered", "update PJ_RK set id = 'RK9' where id = 'RK4'"},
        {"a head struck (removed)", "delete from PJ_RK where id = 'RK2'"},
        {"a supplier's last head removed", "delete from PJ_RK where Provide_id = 'S2'"},
        {"a head without a supplier code, and one naming no supplier",
         "insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, YF_je, SF_je, YH_je, yfk_je, Dj_zt)"
         " values ('RK5', '2024-05-04 10:00:00', null, '零散供货', 40, 0, 0, 0, 1),"
         " ('RK6', '2024-05-04 10:00:00', 'S1', '', 70, 0, 0, 0, 1)"},
        {"the head without a code given one", "update PJ_RK set Provide_id = 'S4' where id = 'RK5'"},
        {"the head naming no supplier given the name", "update PJ_RK set Provide_Name = '恒信商行' where id = 'RK6'"},
        {"a head whose every amount is missing",
         "insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, Dj_zt) values ('RK7', '2024-05-05 10:00:00', 'S5', '新供应商', 1)"},
    };
    for (const Write &w : writes) {
        for (const QString &sql : QString::fromUtf8(w.sql).split(QStringLiteral("; "), Qt::SkipEmptyParts)) exec(sql);
        expectKeptEqualsGrouped(w.step);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from kv_SupplierLedger where Provide_id=:v0"), QStringLiteral("S2")), 0)
        << "a supplier without heads keeps no row";

    // the supplier renamed in the master data: every head of it follows
    PartnerStore(purchase()).RenameCascade(QStringLiteral("S1"), QStringLiteral("恒信商贸"));
    expectKeptEqualsGrouped("S1 renamed");
    EXPECT_EQ(count(QStringLiteral("select count(*) from kv_SupplierLedger where Provide_Name=:v0"), QStringLiteral("恒信商行")), 0);

    exec(QStringLiteral("truncate PJ_RK"));
    expectKeptEqualsGrouped("every head gone at once");
}

// An account set from the build before has no kept totals: the objects' pass sums the
// heads there are once, and the triggers keep them from then on.
TEST_F(SupplierLedgerTest, AnAccountSetFromBeforeSumsItsHeadsOnce)
{
    exec(QStringLiteral("drop table kv_SupplierLedger"));
    exec(QStringLiteral("drop trigger kv_supplierledger_insert on PJ_RK"));
    post(QStringLiteral("RK8"), QStringLiteral("S3"), 1, 25, 0, 0, 0); // written while nothing kept the totals
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    expectKeptEqualsGrouped("after the objects' pass");
    post(QStringLiteral("RK9"), QStringLiteral("S3"), 1, 5, 0, 0, 0);
    expectKeptEqualsGrouped("a posting after it");
}
} // namespace
