// Orders without a screen: numbering per kind and day over all operators, the list
// and its filters, copying an order's lines back into work lines.
#include "backoffice/documents/engine/orders.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"

void PrintTo(const Currency &c, std::ostream *os) { *os << c.toSqlText().toStdString(); }

namespace {

class OrdersTest : public PostingFixture::BooksChecked<TestSupport::DbTest> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        PostingFixture::addGoods({QStringLiteral("A1"), QStringLiteral("可乐")});
        PostingFixture::addGoods({QStringLiteral("B1"), QStringLiteral("雪碧")});
        PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("恒信商行"));
        PostingFixture::addCustomer(QStringLiteral("K1"), QStringLiteral("李四"));
        DMx::ExeSQL(QStringLiteral("update ProvideBasic set Provide_Tel = '5550001', Provide_NameShort = 'hxsh'"));
    }
    // One stored order row.
    static void row(const QString &id, int zt, const QString &partner, const QString &date, const QString &goods, int sl,
                    const char *dj = "1", const char *dzl = "1", int saveZt = 0)
    {
        DMx::ExeSQL(QStringLiteral("insert into TempSheet (id, P_ID, sl, dj, dzl, zt, SaveZT, Provide_id, Date_Time, YFJE)"
                                   " values (:v0, :v1, :v2, :v3::numeric, :v4::numeric, :v5, :v6, :v7, :v8, 5)"),
                    {id, goods, sl, QString::fromLatin1(dj), QString::fromLatin1(dzl), zt, saveZt, partner, date});
    }
    static QStringList listed(const Orders::Kind &k, const Orders::Filter &f)
    {
        TMyADOQuery q;
        Orders::openList(q, k, f);
        QStringList ids;
        for (; !q.Eof(); q.Next()) ids << q.FieldByName(QStringLiteral("id")).AsString();
        return ids;
    }
};

TEST_F(OrdersTest, NumbersCountPerKindAndDayOverAllOperators)
{
    const QDate day(2024, 5, 6);
    EXPECT_EQ(Orders::nextNumber(Orders::purchase(), day, QStringLiteral("01")), QStringLiteral("CD2024050601-0001"));
    row(QStringLiteral("CD2024050602-0007"), 22, QStringLiteral("S1"), QStringLiteral("2024-05-06"), QStringLiteral("A1"), 1);
    row(QStringLiteral("CD2024050702-0020"), 22, QStringLiteral("S1"), QStringLiteral("2024-05-07"), QStringLiteral("A1"), 1);
    row(QStringLiteral("XD2024050601-0030"), 44, QStringLiteral("K1"), QStringLiteral("2024-05-06"), QStringLiteral("A1"), 1);
    row(QStringLiteral("CD-hand-made"), 22, QStringLiteral("S1"), QStringLiteral("2024-05-06"), QStringLiteral("A1"), 1);
    // another operator's serial of that day counts; other days and kinds do not
    EXPECT_EQ(Orders::nextNumber(Orders::purchase(), day, QStringLiteral("01")), QStringLiteral("CD2024050601-0008"));
    EXPECT_EQ(Orders::nextNumber(Orders::sales(), day, QStringLiteral("03")), QStringLiteral("XD2024050603-0031"));
    EXPECT_EQ(Orders::nextNumber(Orders::sales(), day.addDays(1), QStringLiteral("03")), QStringLiteral("XD2024050703-0001"));
}

TEST_F(OrdersTest, ListFiltersAndTotals)
{
    row(QStringLiteral("CD1"), 22, QStringLiteral("S1"), QStringLiteral("2024-05-06"), QStringLiteral("A1"), 2, "8", "0.9");
    row(QStringLiteral("CD1"), 22, QStringLiteral("S1"), QStringLiteral("2024-05-06"), QStringLiteral("B1"), 1, "3");
    row(QStringLiteral("CD2"), 22, QStringLiteral("S1"), QStringLiteral("2024-05-07"), QStringLiteral("A1"), 1, "1", "1", 1);
    row(QStringLiteral("CD3"), 22, QStringLiteral("GONE"), QStringLiteral("2024-05-06"), QStringLiteral("A1"), 1);
    row(QStringLiteral("XD1"), 44, QStringLiteral("K1"), QStringLiteral("2024-05-06"), QStringLiteral("A1"), 1);
    Orders::Filter f{QDate(2024, 5, 1), QDate(2024, 5, 31), {}, false};
    EXPECT_EQ(listed(Orders::purchase(), f), QStringList{QStringLiteral("CD1")});
    f.withTakenOver = true;
    EXPECT_EQ(listed(Orders::purchase(), f), (QStringList{QStringLiteral("CD1"), QStringLiteral("CD2")}));
    f.to = QDate(2024, 5, 6);
    EXPECT_EQ(listed(Orders::purchase(), f), QStringList{QStringLiteral("CD1")});
    struct Case { QString text; int rows; } cases[] = {
        {QStringLiteral("恒信"), 1}, {QStringLiteral("5550"), 1}, {QStringLiteral("HXSH"), 1}, {QStringLiteral("s1"), 1},
        {QStringLiteral("远方"), 0}, {QStringLiteral("%"), 0},
    };
    for (const Case &c : cases) {
        f.text = c.text;
        EXPECT_EQ(listed(Orders::purchase(), f).size(), c.rows) << c.text.toStdString();
    }
    // the list total carries the rate, the details do not
    TMyADOQuery q;
    Orders::openList(q, Orders::purchase(), {QDate(2024, 5, 6), QDate(2024, 5, 6), {}, false});
    EXPECT_EQ(q.FieldByName(QStringLiteral("zje")).AsCurrency(), Currency::fromString(u"17.4"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("zsl")).AsCurrency(), Currency(3));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Provide_Tel")).AsString(), QStringLiteral("5550001"));
    TMyADOQuery d;
    Orders::openDetails(d, Orders::purchase(), QStringLiteral("CD1"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("zje")).AsCurrency(), Currency(16));
    // the sales list reads customers
    EXPECT_EQ(listed(Orders::sales(), {QDate(2024, 5, 1), QDate(2024, 5, 31), QStringLiteral("李"), false}),
              QStringList{QStringLiteral("XD1")});
}

TEST_F(OrdersTest, CopyToWorkLinesKeepsRatesAndCanSkipDeliveredLines)
{
    row(QStringLiteral("XD1"), 44, QStringLiteral("K1"), QStringLiteral("2024-05-06"), QStringLiteral("A1"), 2, "8", "0.9");
    row(QStringLiteral("XD1"), 44, QStringLiteral("K1"), QStringLiteral("2024-05-06"), QStringLiteral("B1"), 0, "3");
    EXPECT_EQ(Orders::copyToWorkLines(Orders::sales(), QStringLiteral("XD1"), QStringLiteral("CK1"), QStringLiteral("admin"), true), 1);
    const auto taken = WorkTables::lines(QStringLiteral("CK1"));
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken[0].dzl, Currency::fromString(u"0.9"));
    EXPECT_EQ(Orders::copyToWorkLines(Orders::sales(), QStringLiteral("XD1"), QStringLiteral("XD1"), QStringLiteral("admin"), false), 2);
}

TEST_F(OrdersTest, LineRefusals)
{
    struct Case { const char *sl, *dj, *dzl; EngineError::Code code; } cases[] = {
        {"1", "0", "1", EngineError::Code::None},
        {"0", "1", "1", EngineError::Code::QuantityNotPositive},
        {"-1", "1", "1", EngineError::Code::QuantityNotPositive},
        {"1", "-0.01", "1", EngineError::Code::NegativePrice},
        {"1", "1", "-0.1", EngineError::Code::NegativeRate},
    };
    for (const Case &c : cases) {
        DocLines::Line l;
        l.sl = Currency::fromString(QString::fromLatin1(c.sl));
        l.dj = Currency::fromString(QString::fromLatin1(c.dj));
        l.dzl = Currency::fromString(QString::fromLatin1(c.dzl));
        EXPECT_EQ(Orders::lineRefusal(l), c.code) << c.sl << ' ' << c.dj << ' ' << c.dzl;
    }
}
}
