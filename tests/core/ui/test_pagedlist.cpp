// The grid over a paged list: the first page only until the view scrolls, the rest
// on demand, and sorting or a filter text over the whole list.
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "tests/support/testsupport.h"
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
class PagedListTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // 23 rows; codes in code-point order, amounts descending so sorting by amount reverses them
        DMx::ExeSQL(QStringLiteral("create table PagedRows (code text primary key, amount numeric(19,4))"));
        DMx::ExeSQL(QStringLiteral("insert into PagedRows select lpad(g::text, 3, '0'), 100 - g from generate_series(1, 23) g"));
    }
    // the reader as a picker's list gives it: rows after the last code shown, one page
    void loadPaged(TKvGrid &g, int pageSize)
    {
        g.setColumns({{QStringLiteral("code"), QStringLiteral("编号")},
                      {QStringLiteral("amount"), QStringLiteral("金额"), KvGridColumn::Money}});
        g.model()->loadPaged([this](TMyADOQuery &q, const QVariant &after, int limit) {
            ++reads;
            DMx::OpenSQL(q, QStringLiteral("select code, amount from PagedRows where :v0::text is null or code > :v0::text"
                                           " order by code limit :v1"), {after, limit});
        }, QStringLiteral("code"), pageSize);
    }
    int reads = 0;
};
}

TEST_F(PagedListTest, ReadsPagesOnDemandAndWholeListForSortAndFilter)
{
    TKvGrid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(g.proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    loadPaged(g, 5);
    EXPECT_EQ(g.model()->rowCount(), 5);
    EXPECT_TRUE(g.model()->isPaged());
    EXPECT_TRUE(g.model()->canFetchMore());
    EXPECT_TRUE(g.proxy()->canFetchMore({}));
    g.proxy()->fetchMore({});
    EXPECT_EQ(g.model()->rowCount(), 10);
    EXPECT_EQ(g.model()->value(9, 0).toString(), QStringLiteral("010"));
    EXPECT_EQ(reads, 2);

    // a filter text reads the rest first, so it finds rows beyond the pages read
    g.setFilterRowVisible(true);
    g.filterEdit(0)->setText(QStringLiteral("02"));
    EXPECT_EQ(g.model()->rowCount(), 23);
    EXPECT_FALSE(g.model()->canFetchMore());
    EXPECT_EQ(g.rowCount(), 5); // 002, 020..023
    g.filterEdit(0)->clear();

    // sorting works on every row
    loadPaged(g, 5);
    reads = 0;
    g.proxy()->sort(1, Qt::AscendingOrder);
    EXPECT_EQ(g.model()->rowCount(), 23);
    EXPECT_EQ(g.proxy()->index(0, 0).data().toString(), QStringLiteral("023"));
    EXPECT_EQ(reads, 4); // pages 2..5; the last is short
    g.proxy()->sort(-1);
}

TEST_F(PagedListTest, ExactPageMultipleEndsWithAnEmptyPageAndLoadEndsPaging)
{
    TKvGrid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    DMx::ExeSQL(QStringLiteral("delete from PagedRows where code > '020'"));
    loadPaged(g, 10);
    g.model()->fetchAll();
    EXPECT_EQ(g.model()->rowCount(), 20);
    EXPECT_EQ(reads, 3); // two full pages, then an empty one tells the end
    EXPECT_FALSE(g.model()->canFetchMore());

    // an empty first page
    DMx::ExeSQL(QStringLiteral("delete from PagedRows"));
    loadPaged(g, 10);
    EXPECT_EQ(g.model()->rowCount(), 0);
    EXPECT_FALSE(g.model()->canFetchMore());

    // a full load replaces a paged one and reads nothing more
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select '1' as code, 5 as amount"));
    g.model()->load(q);
    EXPECT_FALSE(g.model()->isPaged());
    EXPECT_FALSE(g.model()->canFetchMore());
}

TEST_F(PagedListTest, ScrollingTheViewReadsTheNextPage)
{
    TKvGrid g;
    g.resize(400, 300);
    g.show();
    loadPaged(g, 5);
    // the view fills its height: it asks for pages until the rows overflow it
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.model()->rowCount() > 5; }));
    const int afterShow = g.model()->rowCount();
    if (g.model()->canFetchMore()) {
        QScrollBar *bar = g.view()->verticalScrollBar();
        bar->setValue(bar->maximum());
        EXPECT_TRUE(QTest::qWaitFor([&] { return g.model()->rowCount() > afterShow; }));
    }
}

// Ctrl+End reads the pages not read yet and lands on the list's last row, in the
// current column; Ctrl+Home goes to the first. Lists of one page and of many, in and
// out of sort order, and an empty one.
TEST_F(PagedListTest, CtrlEndReadsToTheLastRowOfTheWholeListAndCtrlHomeGoesToTheFirst)
{
    struct Case { int pageSize; const char *keep; bool sorted; const char *first, *last; };
    const Case cases[] = {
        {5, "", false, "001", "023"},       // five pages to read
        {50, "", false, "001", "023"},      // the whole list on the first page
        {5, "", true, "023", "001"},        // sorted by amount: the whole list is read already
        {10, "020", false, "001", "020"},   // ends with an empty page (rows after 020 deleted)
        {5, "none", false, nullptr, nullptr}, // no rows: nowhere to go
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageSize << " " << c.keep << (c.sorted ? " sorted" : ""));
        if (QByteArray(c.keep) == "none") DMx::ExeSQL(QStringLiteral("delete from PagedRows"));
        else if (*c.keep) DMx::ExeSQL(QStringLiteral("delete from PagedRows where code > :v0"), {QString::fromLatin1(c.keep)});
        TKvGrid g;
        QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        g.resize(400, 120);
        g.show();
        QApplication::setActiveWindow(&g);
        loadPaged(g, c.pageSize);
        g.setFrozenColumns(1);
        if (c.sorted) g.sortByTitle(1);
        g.view()->setFocus();
        g.view()->setCurrentIndex(g.proxy()->index(qMin(1, g.rowCount() - 1), 1)); // the amount column
        const int readBefore = reads;
        QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !g.isReadingToEnd(); }));
        EXPECT_FALSE(g.model()->canFetchMore());
        if (!c.last) {
            EXPECT_EQ(g.currentRow(), -1);
            continue;
        }
        EXPECT_EQ(g.currentValue(QStringLiteral("code")).toString(), QLatin1String(c.last));
        EXPECT_EQ(g.view()->currentIndex().row(), g.rowCount() - 1);
        EXPECT_EQ(g.view()->currentIndex().column(), 1);
        // the frozen column shows the same rows as the rest
        QApplication::processEvents();
        EXPECT_GT(g.view()->verticalScrollBar()->value(), 0);
        EXPECT_EQ(g.frozenView()->verticalScrollBar()->value(), g.view()->verticalScrollBar()->value());
        if (c.pageSize == 5 && !c.sorted) EXPECT_EQ(reads - readBefore, 1); // the rest in one read of ten pages
        QTest::keyClick(g.view(), Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(g.currentValue(QStringLiteral("code")).toString(), QLatin1String(c.first));
        EXPECT_EQ(g.view()->currentIndex().column(), 1);
    }
}

// While the pages for Ctrl+End come in, the current row stays where it is (rows are
// added after it); a list loaded anew meanwhile ends the reading where the new list
// starts, without jumping.
TEST_F(PagedListTest, ReadingToTheEndKeepsTheCurrentRowAndEndsWithANewList)
{
    TKvGrid g;
    g.resize(400, 120);
    g.show();
    QApplication::setActiveWindow(&g);
    loadPaged(g, 5);
    g.setCurrentRow(2);
    int seenAway = 0;
    QObject::connect(g.model(), &QAbstractItemModel::rowsInserted, &g, [&] {
        if (g.currentValue(QStringLiteral("code")).toString() != QLatin1String("003")) ++seenAway;
    });
    g.view()->setFocus();
    QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !g.isReadingToEnd(); }));
    EXPECT_EQ(seenAway, 0);
    EXPECT_EQ(g.currentValue(QStringLiteral("code")).toString(), QStringLiteral("023"));

    // a new list while reading: the reading stops, nothing is selected for it
    loadPaged(g, 5);
    g.goToLastRow();
    QSignalSpy finished(&g, &TKvGrid::readToEndFinished);
    ASSERT_TRUE(g.isReadingToEnd()); // it goes on from the event loop
    loadPaged(g, 5);
    EXPECT_FALSE(g.isReadingToEnd());
    EXPECT_EQ(finished.count(), 1);
    QApplication::processEvents();
    EXPECT_LT(g.model()->rowCount(), 23); // only what the view asks for to fill its height
    EXPECT_NE(g.currentValue(QStringLiteral("code")).toString(), QStringLiteral("023"));
}

// Locating a row of a paged list reads on until the row comes; by the pages' key it
// stops at the first later key.
TEST_F(PagedListTest, LocateReadsOnUntilTheRowComesOrALaterKeyDoes)
{
    struct Case { const char *field, *value; bool found; const char *current; bool moreLeft; };
    const Case cases[] = {
        {"code", "002", true, "002", true},    // on the first page: nothing read on
        {"code", "021", true, "021", true},    // read on as far as its page
        {"code", "0205", false, nullptr, true}, // between 020 and 021: stops at 021
        {"code", "999", false, nullptr, false}, // past the last key: the whole list read
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << "=" << c.value);
        TKvGrid g;
        loadPaged(g, 2);
        EXPECT_EQ(g.locate(QLatin1String(c.field), QString::fromLatin1(c.value)), c.found);
        if (c.current) EXPECT_EQ(g.currentValue(QStringLiteral("code")).toString(), QLatin1String(c.current));
        EXPECT_EQ(g.model()->canFetchMore(), c.moreLeft);
    }
}
