#include "backoffice/documents/engine/settlement.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "tests/backoffice/documents/engine/settlefixture.h"
#include "tests/support/bookstest.h"
#include "tests/support/testsupport.h"
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QThread>

using namespace SettleFixture;

void PrintTo(const Currency &c, std::ostream *os) { *os << c.toSqlText().toStdString(); }

namespace {

Currency M(const char *s) { return Currency::fromString(QString::fromLatin1(s)); }

class SettleTest : public PostingFixture::BooksChecked<TestSupport::DbTest>, public ::testing::WithParamInterface<bool> {
protected:
    const DocumentSide &side() const { return GetParam() ? DocumentSides::purchase() : DocumentSides::sales(); }
    void SetUp() override
    {
        DbTest::SetUp();
        addPartner(side(), QStringLiteral("P1"), QStringLiteral("恒信商行"));
        addPartner(side(), QStringLiteral("P2"), QStringLiteral("远方商行"));
    }
    void post(const QString &id, const char *due, const char *paid = "0", const char *discount = "0",
              const char *prepay = "0", int kind = 1, const QString &partner = QStringLiteral("P1"),
              const QString &at = QStringLiteral("2024-05-01 10:00:00"))
    {
        postHead(side(), {id, partner, kind, M(due), M(paid), M(discount), M(prepay), at, {}});
    }
    // Prepares a payment as the form does (list, typed values, ticks in order) and saves it.
    Settlement::Result pay(const char *amount, const char *discount, const QStringList &ticks,
                           const QString &conn = DbConnection::mainConnectionName(),
                           const QString &partner = QStringLiteral("P1"))
    {
        SettleSpread s;
        s.setDocuments(Settlement::OpenDocuments(side(), partner, conn));
        s.setAmount(M(amount));
        s.setDiscount(M(discount));
        for (const QString &id : ticks) {
            const int i = s.indexOf(id);
            EXPECT_GE(i, 0) << id.toStdString() << " is not open";
            if (i >= 0) s.tick(i);
        }
        return Settlement::Save(side(), request(amount, discount, partner), s, conn);
    }
    Settlement::Request request(const char *amount, const char *discount, const QString &partner = QStringLiteral("P1"))
    {
        Settlement::Request r = cashPayment(partner, partner == u"P1" ? QStringLiteral("恒信商行") : QStringLiteral("远方商行"), 0,
                                            QDate(2024, 6, 3));
        r.amount = M(amount);
        r.discount = M(discount);
        r.amountText = QString::fromLatin1(amount);
        r.discountText = QString::fromLatin1(discount);
        r.note = QStringLiteral("五月货款");
        return r;
    }
    void expectIdentity(const QString &partner = QStringLiteral("P1"))
    {
        EXPECT_EQ(balance(side(), partner), headBalance(side(), partner)) << "balance identity of " << partner.toStdString();
    }
    QString head(const QString &col, const QString &id)
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select %1 from %2 where id=:v0").arg(col, side().headTable));
        q.setParam(0, id);
        q.OpenQuery();
        return q.Fields(0).AsString();
    }
    int rows(const QString &where, const QString &param)
    {
        return count(QStringLiteral("select count(*) from %1 where %2").arg(side().paymentTable, where), param);
    }
    Currency rowSum(const QString &col, const QString &fkId)
    {
        return value(QStringLiteral("select coalesce(sum(%1),0) from %2 where Fk_ID=:v0").arg(col, side().paymentTable), fkId);
    }
};

INSTANTIATE_TEST_SUITE_P(Sides, SettleTest, ::testing::Values(true, false),
                         [](const auto &i) { return i.param ? "Purchase" : "Sales"; });

TEST_P(SettleTest, NothingTickedMakesThePaymentAPrepayment)
{
    const auto res = pay("100", "0", {});
    ASSERT_EQ(res.status, Settlement::Result::Saved);
    EXPECT_TRUE(res.number.startsWith(side().settlePrefix.toString()));
    EXPECT_EQ(Currency::fromString(head(side().paidColumn, res.number)), 100);
    EXPECT_EQ(Currency::fromString(head(side().accountMoneyColumn, res.number)), 100);
    EXPECT_EQ(head(side().headKindColumn, res.number), QStringLiteral("3"));
    if (!side().cashColumn.isEmpty()) {
        EXPECT_EQ(Currency::fromString(head(side().cashColumn, res.number)), 100);
    }
    EXPECT_EQ(rows(QStringLiteral("Fk_ID=:v0 and FkTo_ID=Fk_ID and Fk_je=100 and zt=3"), res.number), 1);
    EXPECT_EQ(balance(side(), QStringLiteral("P1")), -100);
    EXPECT_EQ(debtOf(side(), res.number), -100);
    expectIdentity();
    EXPECT_TRUE(head(QStringLiteral("Date_Time"), res.number).startsWith(QStringLiteral("2024-06-03 ")));
}

TEST_P(SettleTest, AmountClosesTheFirstDocumentAndPartlyPaysTheSecond)
{
    post(QStringLiteral("D1"), "50");
    post(QStringLiteral("D2"), "80", "0", "0", "0", 1, QStringLiteral("P1"), QStringLiteral("2024-05-02 10:00:00"));
    const auto res = pay("100", "0", {QStringLiteral("D1"), QStringLiteral("D2")});
    ASSERT_EQ(res.status, Settlement::Result::Saved);
    EXPECT_EQ(debtOf(side(), QStringLiteral("D1")), 0);
    EXPECT_EQ(debtOf(side(), QStringLiteral("D2")), 30);
    EXPECT_EQ(rows(QStringLiteral("Fk_ID=:v0"), res.number), 2); // no rest row
    EXPECT_EQ(rowSum(QStringLiteral("Fk_je"), res.number), 100);
    EXPECT_EQ(Currency::fromString(head(side().paidColumn, res.number)), 0);
    EXPECT_EQ(head(QStringLiteral("sm"), res.number),
              (side().isPurchase() ? QStringLiteral("付款:[现金]付款给[恒信商行]100元.分配给：D1;D2;")
                                   : QStringLiteral("收款:[现金]收款于[恒信商行]100元.分配给：D1;D2;")));
    EXPECT_EQ(balance(side(), QStringLiteral("P1")), 30);
    expectIdentity();
    // the working columns of the shared heads stay untouched
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where T_YH_je is not null or T_%2 is not null or fk_zt is not null")
                        .arg(side().headTable, side().paidColumn), {}), 0);
}

TEST_P(SettleTest, DiscountAboveTheDebtLeavesItsRestOnTheHead)
{
    post(QStringLiteral("D1"), "80");
    const auto res = pay("0", "100", {QStringLiteral("D1")});
    ASSERT_EQ(res.status, Settlement::Result::Saved);
    EXPECT_EQ(debtOf(side(), QStringLiteral("D1")), 0);
    EXPECT_EQ(Currency::fromString(head(QStringLiteral("YH_je"), res.number)), 20);
    EXPECT_EQ(balance(side(), QStringLiteral("P1")), -20);
    // the purchase side records the rest of discount in a row; the sales side keeps it on the head only
    EXPECT_EQ(rows(QStringLiteral("Fk_ID=:v0 and FkTo_ID=Fk_ID and Yh_je=20 and Fk_je=0"), res.number),
              side().isPurchase() ? 1 : 0);
    expectIdentity();
}

TEST_P(SettleTest, TickedDocumentWithoutShareGetsNoRowButIsNamed)
{
    post(QStringLiteral("D1"), "50");
    post(QStringLiteral("D2"), "80", "0", "0", "0", 1, QStringLiteral("P1"), QStringLiteral("2024-05-02 10:00:00"));
    const auto res = pay("50", "0", {QStringLiteral("D1"), QStringLiteral("D2")});
    EXPECT_EQ(rows(QStringLiteral("Fk_ID=:v0"), res.number), 1);
    EXPECT_TRUE(head(QStringLiteral("sm"), res.number).endsWith(QStringLiteral("D1;D2;")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content=:v0"),
                    side().isPurchase() ? QStringLiteral("操作员:admin;采购付款付款金额:50优惠金额:0")
                                        : QStringLiteral("操作员:admin;销售收款收款金额:50优惠金额:0")),
              1);
}

TEST_P(SettleTest, OpenDocumentsAreTheOpenKindsWithADebtByDateAndNumber)
{
    post(QStringLiteral("D3"), "10", "0", "0", "0", 1, QStringLiteral("P1"), QStringLiteral("2024-05-03 10:00:00"));
    post(QStringLiteral("D2"), "10", "0", "0", "0", 1, QStringLiteral("P1"), QStringLiteral("2024-05-01 10:00:00"));
    post(QStringLiteral("D1"), "10", "0", "0", "0", 1, QStringLiteral("P1"), QStringLiteral("2024-05-01 10:00:00"));
    post(QStringLiteral("PAID"), "10", "10");                     // settled
    post(QStringLiteral("PRE"), "10", "0", "0", "10");            // settled by a deducted prepayment
    post(QStringLiteral("RET"), "-10", "0", "0", "0", 2);          // return
    post(QStringLiteral("OPEN"), "-10", "-30", "0", "0", 3);       // opening head with a debt
    post(QStringLiteral("WX"), "10", "0", "0", "0", 4, QStringLiteral("P1"), QStringLiteral("2024-05-04 10:00:00")); // repair order: sales side only
    post(QStringLiteral("OTHER"), "10", "0", "0", "0", 1, QStringLiteral("P2"));
    QStringList ids;
    for (const OpenDocument &d : Settlement::OpenDocuments(side(), QStringLiteral("P1"))) ids << d.id;
    QStringList expected{QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")};
    if (!side().isPurchase()) expected << QStringLiteral("WX");
    EXPECT_EQ(ids, expected);
}

TEST_P(SettleTest, PartnerFiguresShowTheBalanceOfTheHeads)
{
    // a purchase of 300 that deducted 100 of prepayment, next to the payment that prepaid it
    post(QStringLiteral("D1"), "300", "0", "0", "100");
    ASSERT_EQ(pay("100", "0", {}).status, Settlement::Result::Saved);
    const auto p = Settlement::LoadPartner(side(), QStringLiteral("P1"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->name, QStringLiteral("恒信商行"));
    EXPECT_EQ(p->due, 300);
    EXPECT_EQ(p->paid, 100);
    EXPECT_EQ(p->prepay, 100);
    EXPECT_EQ(p->balance, 200);
    EXPECT_EQ(p->balance, balance(side(), QStringLiteral("P1")));
    EXPECT_FALSE(Settlement::LoadPartner(side(), QStringLiteral("NONE")).has_value());
}

// After any sequence of postings and settlings the partner's stored balance equals
// what its heads leave open.
TEST_P(SettleTest, BalanceIdentityOverASequence)
{
    struct Step {
        const char *what;
        std::function<void()> run;
        const char *balance; // expected stored balance afterwards
    };
    const Step steps[] = {
        {"purchase 300 paid 100 discount 10", [&] { post(QStringLiteral("D1"), "300", "100", "10"); }, "190"},
        {"prepayment of 50", [&] { pay("50", "0", {}); }, "140"},
        {"purchase 200 deducting the prepayment", [&] { post(QStringLiteral("D2"), "200", "0", "0", "50", 1, QStringLiteral("P1"), QStringLiteral("2024-05-02 10:00:00")); }, "340"},
        {"return of 40 refunded 15", [&] { post(QStringLiteral("R1"), "-40", "-15", "0", "0", 2); }, "315"},
        {"payment 100 discount 5 over both", [&] { pay("100", "5", {QStringLiteral("D1"), QStringLiteral("D2")}); }, "210"},
        {"payment larger than the debts", [&] { pay("300", "0", {QStringLiteral("D1"), QStringLiteral("D2")}); }, "-90"},
        {"purchase 500, nothing paid", [&] { post(QStringLiteral("D3"), "500", "0", "0", "0", 1, QStringLiteral("P1"), QStringLiteral("2024-05-04 10:00:00")); }, "410"},
        {"negative payment (money back from the partner)", [&] { pay("-60", "0", {QStringLiteral("D3")}); }, "470"},
        {"a payment prepared and cancelled writes nothing", [&] {
             SettleSpread s;
             s.setDocuments(Settlement::OpenDocuments(side(), QStringLiteral("P1")));
             s.setAmount(70);
             s.setAll(true);
         }, "470"},
        {"discount only, with its rest", [&] { pay("0", "600", {QStringLiteral("D3")}); }, "-130"},
        {"other partner untouched", [&] { post(QStringLiteral("X1"), "70", "0", "0", "0", 1, QStringLiteral("P2")); }, "-130"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        EXPECT_EQ(balance(side(), QStringLiteral("P1")), M(s.balance));
        expectIdentity();
        expectIdentity(QStringLiteral("P2"));
    }
    // every payment's rows add up to its amount and discount
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select h.id,h.%1,h.YH,(select coalesce(sum(Fk_je),0) from %2 f where f.Fk_ID=h.id),"
                             "(select coalesce(sum(Yh_je),0) from %2 f where f.Fk_ID=h.id),h.YH_je from %3 h where h.%4=3")
                  .arg(side().accountMoneyColumn, side().paymentTable, side().headTable, side().headKindColumn));
    q.OpenQuery();
    ASSERT_EQ(q.RecordCount(), 5);
    for (q.First(); !q.Eof(); q.Next()) {
        EXPECT_EQ(q.Fields(2).AsCurrency() - q.Fields(4).AsCurrency(),
                  side().restRowForDiscount ? Currency() : q.Fields(5).AsCurrency())
            << q.Fields(0).AsString().toStdString();
        EXPECT_EQ(q.Fields(1).AsCurrency(), q.Fields(3).AsCurrency()) << q.Fields(0).AsString().toStdString();
    }
}

TEST_P(SettleTest, TwoClerksOnTheSameDocument)
{
    post(QStringLiteral("D1"), "80");
    post(QStringLiteral("D2"), "40", "0", "0", "0", 1, QStringLiteral("P1"), QStringLiteral("2024-05-02 10:00:00"));
    openSecondConnection(QStringLiteral("clerkB"));
    const QString b = QStringLiteral("clerkB");

    // both prepare 50 on D1; A saves first
    SettleSpread sb;
    sb.setDocuments(Settlement::OpenDocuments(side(), QStringLiteral("P1"), b));
    sb.setAmount(50);
    sb.tick(sb.indexOf(QStringLiteral("D1")));
    ASSERT_EQ(pay("50", "0", {QStringLiteral("D1")}).status, Settlement::Result::Saved);

    // B's save is refused and writes nothing
    const auto refused = Settlement::Save(side(), request("50", "0"), sb, b);
    EXPECT_EQ(refused.status, Settlement::Result::DebtChanged);
    EXPECT_EQ(refused.changed, QStringList{QStringLiteral("D1")});
    EXPECT_EQ(refused.message, QStringLiteral("单据[D1]的欠款金额已经改变，请重新选择单据！"));
    EXPECT_EQ(debtOf(side(), QStringLiteral("D1")), 30);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2=3").arg(side().headTable, side().headKindColumn), {}), 1);

    // B reloads (30 left) and pays 50 again: D1 closed, 20 left as prepayment
    const auto res = pay("50", "0", {QStringLiteral("D1")}, b);
    ASSERT_EQ(res.status, Settlement::Result::Saved);
    EXPECT_EQ(debtOf(side(), QStringLiteral("D1")), 0);
    EXPECT_EQ(debtOf(side(), res.number), -20);
    EXPECT_EQ(balance(side(), QStringLiteral("P1")), 40 - 20);
    expectIdentity();

    // ticking different documents, both saves go through
    post(QStringLiteral("D3"), "60", "0", "0", "0", 1, QStringLiteral("P1"), QStringLiteral("2024-05-03 10:00:00"));
    SettleSpread sa;
    sa.setDocuments(Settlement::OpenDocuments(side(), QStringLiteral("P1")));
    sa.setAmount(40);
    sa.tick(sa.indexOf(QStringLiteral("D2")));
    SettleSpread sb2;
    sb2.setDocuments(Settlement::OpenDocuments(side(), QStringLiteral("P1"), b));
    sb2.setAmount(60);
    sb2.tick(sb2.indexOf(QStringLiteral("D3")));
    EXPECT_EQ(Settlement::Save(side(), request("40", "0"), sa).status, Settlement::Result::Saved);
    EXPECT_EQ(Settlement::Save(side(), request("60", "0"), sb2, b).status, Settlement::Result::Saved);
    EXPECT_EQ(debtOf(side(), QStringLiteral("D2")), 0);
    EXPECT_EQ(debtOf(side(), QStringLiteral("D3")), 0);
    expectIdentity();
}

// A payment saved while a posting of the same partner is under way (it has moved the
// partner's balance and has its head still to write) waits for the posting, and both
// go through: the payment takes the partner's row before it writes any head, as a
// posting does, so neither holds what the other waits for.
TEST_P(SettleTest, APaymentWaitsForAPostingOfThePartnerUnderWay)
{
    post(QStringLiteral("D1"), "80");
    const QString b = QStringLiteral("clerkB");
    openSecondConnection(b);
    TRmoHelper posting(b);
    posting.BeginTrans();
    TMyADOQuery first(b);
    first.SQL.Add(QStringLiteral("update %1 set %2=coalesce(%2,0) where %3='P1'")
                      .arg(side().partnerTable, side().balanceColumn, side().partnerTableId));
    first.ExecQuery();

    Settlement::Result paid;
    QThread *payer = QThread::create([&] {
        const QString conn = QStringLiteral("clerkA");
        {
            openSecondConnection(conn);
            try {
                paid = pay("80", "0", {QStringLiteral("D1")}, conn);
            } catch (const std::exception &e) {
                ADD_FAILURE() << "payment: " << e.what();
            }
        }
        QSqlDatabase::removeDatabase(conn);
    });
    payer->start();
    // the payment waits on the partner's row
    QElapsedTimer waited;
    waited.start();
    while (count(QStringLiteral("select count(*) from pg_stat_activity where datname=current_database() and wait_event_type='Lock'"), {}) == 0
           && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_LT(waited.elapsed(), 10000) << "the payment never waited";
    try {
        postHead(side(), {QStringLiteral("D2"), QStringLiteral("P1"), 1, 40, 0, 0, 0, QStringLiteral("2024-05-02 10:00:00"), {}}, b);
        posting.CommitTrans();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "posting: " << e.what();
        posting.RollbackTrans();
    }
    payer->wait();
    delete payer;
    EXPECT_EQ(paid.status, Settlement::Result::Saved);
    EXPECT_EQ(debtOf(side(), QStringLiteral("D1")), 0);
    EXPECT_EQ(debtOf(side(), QStringLiteral("D2")), 40);
    expectIdentity();
}

TEST_P(SettleTest, ManyDocumentsFitTheDescription)
{
    QStringList ticks;
    for (int i = 0; i < 20; ++i) {
        const QString id = QStringLiteral("RK2024050101-%1").arg(i, 4, 10, QLatin1Char('0'));
        post(id, "10");
        ticks << id;
    }
    const auto res = pay("200", "0", ticks);
    ASSERT_EQ(res.status, Settlement::Result::Saved);
    EXPECT_EQ(head(QStringLiteral("sm"), res.number).size(), 250);
    EXPECT_EQ(rows(QStringLiteral("Fk_ID=:v0"), res.number), 20);
    expectIdentity();
}

TEST_P(SettleTest, HistoryListsEveryRowThatPaidADocument)
{
    post(QStringLiteral("D1"), "100", "30");
    pay("20", "5", {QStringLiteral("D1")});
    const auto h = Settlement::History(side(), QStringLiteral("D1"));
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h[0].paymentId, QStringLiteral("D1")); // paid when posted
    EXPECT_EQ(h[0].kind, 1);
    EXPECT_EQ(h[0].amount, 30);
    EXPECT_EQ(h[1].kind, 3);
    EXPECT_EQ(h[1].amount, 20);
    EXPECT_EQ(h[1].discount, 5);
}

class ReceiptTest : public PostingFixture::BooksChecked<TestSupport::DbTest> {};

// A receipt adds what it received to the cash part of the ticked sales only; other
// open sales keep their card and voucher split.
TEST_F(ReceiptTest, CashPartGrowsOnTickedSalesOnly)
{
    const DocumentSide &s = DocumentSides::sales();
    addPartner(s, QStringLiteral("C1"), QStringLiteral("张三"));
    postHead(s, {QStringLiteral("S1"), QStringLiteral("C1"), 1, 100, 40, 0, 0, QStringLiteral("2024-05-01 10:00:00"), 10});
    postHead(s, {QStringLiteral("S2"), QStringLiteral("C1"), 1, 100, 40, 0, 0, QStringLiteral("2024-05-02 10:00:00"), 10});
    postHead(s, {QStringLiteral("W1"), QStringLiteral("C1"), 4, 50, 0, 0, 0, QStringLiteral("2024-05-03 10:00:00"), 0});
    SettleSpread sp;
    sp.setDocuments(Settlement::OpenDocuments(s, QStringLiteral("C1")));
    sp.setAmount(80);
    sp.tick(sp.indexOf(QStringLiteral("S1")));
    sp.tick(sp.indexOf(QStringLiteral("W1")));
    const Settlement::Request r = cashPayment(QStringLiteral("C1"), QStringLiteral("张三"), 80, QDate(2024, 6, 1));
    ASSERT_EQ(Settlement::Save(s, r, sp).status, Settlement::Result::Saved);
    EXPECT_EQ(value(QStringLiteral("select FK_xj from PJ_CK where id=:v0"), QStringLiteral("S1")), 70);
    EXPECT_EQ(value(QStringLiteral("select FK_xj from PJ_CK where id=:v0"), QStringLiteral("S2")), 10);
    EXPECT_EQ(value(QStringLiteral("select FK_xj from PJ_CK where id=:v0"), QStringLiteral("W1")), 20);
    EXPECT_EQ(debtOf(s, QStringLiteral("W1")), 30);
    EXPECT_EQ(balance(s, QStringLiteral("C1")), 120 + 50 - 80);
}
}
