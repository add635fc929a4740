// The report frame's kit: quick picks, export names, named footers and totals, title
// sorting over several columns, find, fit, bands across column changes, charts.
#include "core/base/datetext.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/kvheaderview.h"
#include "core/formkit/queryform.h"
#include "core/formkit/reportchart.h"
#include "tests/support/testsupport_ui.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QAction>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {
using C = KvGridColumn;
QList<C> columns()
{
    return {C(QStringLiteral("id"), QStringLiteral("单据号")).withFooter(C::FooterText, QStringLiteral("记录数：")),
            C(QStringLiteral("kind"), QStringLiteral("类型")).withFooter(C::FooterCount),
            C(QStringLiteral("qty"), QStringLiteral("数量"), C::Quantity).withBand(QStringLiteral("销售")),
            C(QStringLiteral("amount"), QStringLiteral("金额"), C::Money).withBand(QStringLiteral("销售")).withFooter(C::FooterSum).withDecimals(2)};
}
void fill(TKvGrid &g)
{
    g.setColumns(columns());
    g.model()->setRows({{"A3", "销售", "2", "10.00"}, {"A1", "退货", "1", "-3.50"}, {"A2", "销售", "5", "7.25"}, {"A4", "退货", "1", "7.25"}});
}
QStringList ids(const TKvGrid &g)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r) out << g.model()->value(g.sourceRow(r), QStringLiteral("id")).toString();
    return out;
}
class GridFrameTest : public TestSupport::HomeTest {};
}

TEST(QuickPicks, RangesByDayOfTheWeekMonthAndYear)
{
    using QuickPicks::Days;
    using QuickPicks::Months;
    struct Case { QuickPicks::Set set; int item; QDate today, from, to; };
    const QDate monday(2024, 5, 13), sunday(2024, 5, 19), first(2024, 5, 1), newYear(2024, 1, 1), march31(2024, 3, 31);
    const Case cases[] = {
        {Days, 0, monday, monday, monday},                    // 今天
        {Days, 1, first, QDate(2024, 4, 30), QDate(2024, 4, 30)}, // 昨天 across a month
        {Days, 2, monday, monday, monday},                    // 本周 on a Monday
        {Days, 2, sunday, monday, sunday},                    // 本周 on a Sunday: the Monday six days earlier
        {Days, 3, first, first, first},                       // 本月 on the 1st: that day alone
        {Days, 4, newYear, newYear, newYear},                 // 本年 on 1 January
        {Days, 5, sunday, QDate(2000, 1, 1), sunday},         // 所有
        {Months, 0, sunday, sunday, sunday},                  // 本月: today
        {Months, 1, march31, QDate(2024, 2, 29), QDate(2024, 2, 29)}, // 上月: the same day a month back
        {Months, 2, sunday, newYear, sunday},
        {Months, 3, sunday, QDate(2000, 1, 1), sunday},
    };
    for (const Case &c : cases) {
        const DateText::Range r = QuickPicks::range(c.set, c.item, c.today);
        EXPECT_EQ(r.from, c.from) << QuickPicks::names(c.set)[c.item].toStdString() << " " << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.to, c.to) << QuickPicks::names(c.set)[c.item].toStdString();
    }
}

TEST(GridExport, FileNameGetsTheWorkbookEndingOnlyWhenItLacksIt)
{
    const QPair<const char *, const char *> cases[] = {
        {"/t/a", "/t/a.xlsx"}, {"/t/a.xlsx", "/t/a.xlsx"}, {"/t/a.XLSX", "/t/a.XLSX"}, {"/t/a.xls", "/t/a.xlsx"}, {"/t/报表.Xls", "/t/报表.xlsx"}};
    for (const auto &[typed, written] : cases) EXPECT_EQ(GridIO::exportFileName(QString::fromUtf8(typed)), QString::fromUtf8(written)) << typed;
}

TEST_F(GridFrameTest, NamedFootersAndTotalsOfTheWholeResult)
{
    TKvGrid g;
    fill(g);
    EXPECT_EQ(g.footerText(0), QStringLiteral("记录数："));
    EXPECT_EQ(g.footerText(1), QStringLiteral("4"));
    EXPECT_EQ(g.footerText(2), QString()); // no footer named
    EXPECT_EQ(g.footerText(3), QStringLiteral("21.00"));
    // totals read with one aggregate stand for the rows not read yet ...
    g.setFooterTotals(1200, {{QStringLiteral("AMOUNT"), Currency::fromInt(5000)}});
    EXPECT_EQ(g.footerText(1), QStringLiteral("1200"));
    EXPECT_EQ(g.footerText(3), QStringLiteral("5000.00"));
    // ... until the filter row narrows the rows, and until the next load
    g.setFilterRowVisible(true);
    g.filterEdit(1)->setText(QStringLiteral("退货"));
    EXPECT_EQ(g.footerText(1), QStringLiteral("2"));
    EXPECT_EQ(g.footerText(3), QStringLiteral("3.75"));
    g.setFilterRowVisible(false);
    fill(g);
    EXPECT_FALSE(g.hasFooterTotals());
    EXPECT_EQ(g.footerText(1), QStringLiteral("4"));
}

TEST_F(GridFrameTest, TitleClicksSortAscendingThenTurnAndCtrlAddsKeysWithMarkers)
{
    TKvGrid g;
    fill(g);
    g.resize(700, 300);
    g.show();
    QHeaderView *h = g.view()->horizontalHeader();
    auto click = [&](int c, Qt::KeyboardModifiers m = {}) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, m, QPoint(h->sectionViewportPosition(c) + 8, h->height() - 6));
    };
    click(0);
    EXPECT_EQ(ids(g), (QStringList{"A1", "A2", "A3", "A4"}));
    click(0);
    EXPECT_EQ(ids(g), (QStringList{"A4", "A3", "A2", "A1"}));
    click(3); // a new title starts ascending
    EXPECT_EQ(ids(g).first(), QStringLiteral("A1"));
    // 金额 ascending, then with Ctrl 单据号 as second key, turned to descending by a second Ctrl click
    click(0, Qt::ControlModifier);
    EXPECT_EQ(ids(g), (QStringList{"A1", "A2", "A4", "A3"}));
    click(0, Qt::ControlModifier);
    EXPECT_EQ(ids(g), (QStringList{"A1", "A4", "A2", "A3"}));
    const auto marks = static_cast<TKvHeaderView *>(h)->sortMarkers();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0], qMakePair(3, Qt::AscendingOrder));
    EXPECT_EQ(marks[1], qMakePair(0, Qt::DescendingOrder));
    // a plain click ends the multi-column sort
    click(1);
    EXPECT_EQ(static_cast<TKvHeaderView *>(h)->sortMarkers().size(), 1);
}

TEST_F(GridFrameTest, FindFitsAndBandsSurviveNewColumns)
{
    TKvGrid g;
    fill(g);
    g.resize(700, 300);
    g.show();
    // find moves from the current row on and wraps
    EXPECT_TRUE(g.findNext(QStringLiteral("退货")));
    EXPECT_EQ(g.currentValue(QStringLiteral("id")).toString(), QStringLiteral("A1"));
    EXPECT_TRUE(g.findNext(QStringLiteral("退货")));
    EXPECT_EQ(g.currentValue(QStringLiteral("id")).toString(), QStringLiteral("A4"));
    EXPECT_TRUE(g.findNext(QStringLiteral("退货")));
    EXPECT_EQ(g.currentValue(QStringLiteral("id")).toString(), QStringLiteral("A1"));
    EXPECT_FALSE(g.findNext(QStringLiteral("没有")));
    // Ctrl+F opens the find dialog
    bool asked = false;
    TestSupport::answerNextDialog([&](QDialog *d) { asked = d->windowTitle() == QStringLiteral("查找"); return int(QDialog::Rejected); });
    QTest::keyClick(g.view(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(asked);

    // a double click on a title's right border fits the column to its contents
    QHeaderView *h = g.view()->horizontalHeader();
    g.view()->setColumnWidth(0, 300);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 299, h->height() / 2));
    EXPECT_LT(g.view()->columnWidth(0), 300);

    // fitted to the width: the visible columns fill the view
    g.setFitToWidth(true);
    int total = 0;
    for (int c : g.visibleColumnsInOrder()) total += g.view()->columnWidth(c);
    EXPECT_EQ(total, g.view()->viewport()->width());

    // columns that change from one query to the next keep their bands
    QList<C> more = columns();
    more.insert(3, C(QStringLiteral("w2"), QStringLiteral("二号库"), C::Quantity).withBand(QStringLiteral("销售")));
    g.setColumns(more);
    EXPECT_TRUE(static_cast<TKvHeaderView *>(h)->hasBands());
    EXPECT_EQ(g.model()->column(3).band, QStringLiteral("销售"));
    g.setColumns(columns().mid(0, 2));
    EXPECT_FALSE(static_cast<TKvHeaderView *>(h)->hasBands());
}

TEST_F(GridFrameTest, ChartsColourInTurnAndLabelFromTheModelOrder)
{
    TKvGrid g;
    g.setColumns({C(QStringLiteral("name"), QStringLiteral("名称")), C(QStringLiteral("v"), QStringLiteral("金额"), C::Money)});
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < 10; ++i) rows << QVector<QVariant>{QStringLiteral("商品%1").arg(i), QString::number(i + 1)};
    g.model()->setRows(rows);
    g.sortByTitle(1);
    g.sortByTitle(1); // descending: 商品9 first
    ReportChart chart;
    chart.showBars(g.proxy(), 0, 1);
    ASSERT_EQ(chart.points().size(), 10);
    EXPECT_EQ(chart.points()[0].label, QStringLiteral("商品9"));
    EXPECT_EQ(chart.points()[0].text, QStringLiteral("10.00"));
    EXPECT_EQ(chart.points()[0].color, QColor(255, 0, 0));
    EXPECT_EQ(chart.points()[8].color, QColor(0, 255, 255));
    EXPECT_EQ(chart.points()[9].color, QColor(255, 0, 0)); // from entry 0 again
    chart.showLine(g.proxy(), 0, 1);
    EXPECT_EQ(chart.points()[1].color, QColor(128, 0, 0));
    g.model()->setRows({{"甲", "30"}, {"乙", "10"}});
    chart.showPie(g.proxy(), 0, 1);
    ASSERT_EQ(chart.points().size(), 2);
    EXPECT_EQ(chart.points()[0].text, QStringLiteral("甲 75.00% 30.00"));
}

namespace {
class ProbeQuery : public TKvQueryForm {
public:
    int runs = 0;
protected:
    void Query() override { ++runs; }
};
QAction *pick(QToolButton *b, const QString &name)
{
    for (QAction *a : b->menu()->actions())
        if (a->text() == name) return a;
    return nullptr;
}
}

TEST_F(GridFrameTest, DateVariantsAndQuickPickButtons)
{
    DateText::setClockForTests(QDateTime(QDate(2024, 3, 31), QTime(10, 0))); // a Sunday
    ProbeQuery f;
    EXPECT_EQ(f.DateTimePicker1->date(), QDate(2024, 3, 31));
    pick(f.SpeedButton1, QStringLiteral("本周"))->trigger();
    EXPECT_EQ(f.dateFrom(), QDate(2024, 3, 25));
    EXPECT_EQ(f.runs, 1);
    EXPECT_EQ(f.dateRangeLine(), QStringLiteral("查询日期：2024-03-25至2024-03-31"));
    // month picks: 上月 sets both pickers to the same day a month back
    f.setDateMode(TKvQueryForm::MonthPicks);
    ASSERT_EQ(f.SpeedButton1->menu()->actions().size(), 4);
    pick(f.SpeedButton1, QStringLiteral("上月"))->trigger();
    EXPECT_EQ(f.dateFrom(), QDate(2024, 2, 29));
    EXPECT_EQ(f.dateTo(), QDate(2024, 2, 29));
    EXPECT_EQ(f.runs, 2);
    // a single date, a date-and-time range without picks, no dates at all
    f.setDateMode(TKvQueryForm::SingleDate);
    EXPECT_FALSE(f.DateTimePicker2->isVisibleTo(&f));
    EXPECT_EQ(f.dateTo(), f.dateFrom());
    f.setDateMode(TKvQueryForm::DateTimeRange);
    ASSERT_NE(f.AdvDateTimePicker1, nullptr);
    EXPECT_TRUE(f.AdvDateTimePicker1->isVisibleTo(&f));
    EXPECT_FALSE(f.SpeedButton1->isVisibleTo(&f));
    f.AdvDateTimePicker1->setDateTime(QDateTime(QDate(2024, 3, 30), QTime(8, 0)));
    EXPECT_EQ(f.dateFrom(), QDate(2024, 3, 30));
    f.setDateMode(TKvQueryForm::NoDates);
    EXPECT_FALSE(f.DateTimePicker1->isVisibleTo(&f));
    EXPECT_FALSE(f.LabelDate->isVisibleTo(&f));
    // a page with its own pickers and picks
    QWidget page;
    auto *from = new QDateEdit(&page), *to = new QDateEdit(&page);
    int pageRuns = 0;
    QToolButton *own = QuickPicks::button(&page, from, to, QuickPicks::Days, [&] { ++pageRuns; });
    pick(own, QStringLiteral("所有"))->trigger();
    EXPECT_EQ(from->date(), QDate(2000, 1, 1));
    EXPECT_EQ(to->date(), QDate(2024, 3, 31));
    EXPECT_EQ(pageRuns, 1);
    // F2 on an empty grid asks nothing; F3 still previews it
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    f.FormKeyDown(&f2);
    bool previewed = false;
    TestSupport::answerNextDialog([&](QDialog *d) { previewed = d->objectName() == QStringLiteral("PrintPreview"); return int(QDialog::Rejected); });
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    f.FormKeyDown(&f3);
    EXPECT_TRUE(previewed);
    DateText::setClockForTests(QDateTime());
}
