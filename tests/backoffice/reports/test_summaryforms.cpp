// The purchase and sales summaries, the price analysis with its trend window, the
// daily and monthly sales reports and the monthly analyses, opened from the main
// window's menu items and worked by keys over the March 2024 fixture: grids, details,
// bar and line values, no query on a tab or display switch, prints read back from PDF.
#include "backoffice/main/unit1.h"
#include "backoffice/reports/p_p_cghz.h"
#include "backoffice/reports/p_p_jhyfx.h"
#include "backoffice/reports/p_p_jjfx.h"
#include "backoffice/reports/p_p_jjfx_tb.h"
#include "backoffice/reports/p_s_xshz.h"
#include "backoffice/reports/p_s_xsrb.h"
#include "backoffice/reports/reportpanels.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/partnerpanel.h"
#include "core/formkit/reportchart.h"
#include "tests/backoffice/reports/tradefixture.h"
#include "tests/core/report/pdftext.h"
#include "tests/support/testsupport_ui.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

inline void PrintTo(const QString &s, std::ostream *os) { *os << s.toStdString(); }

namespace {
// The shown rows of a grid as "a|b" texts of the given fields, as displayed.
QStringList shown(const TKvGrid *g, const QStringList &fields)
{
    QStringList out;
    const TKvGridModel *m = g->model();
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (const QString &f : fields) {
            const int c = m->columnOf(f);
            cells << m->displayText(c, m->value(g->sourceRow(r), c));
        }
        out << cells.join(u'|');
    }
    return out;
}

QStringList chartPoints(const ReportChart *c)
{
    QStringList out;
    for (const ReportChart::Point &p : c->points()) out << p.label + u'=' + p.text;
    return out;
}

class SummaryFormsTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        TradeFixture::build();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentUserId = QStringLiteral("01");
        Globals::UserWareList = {QStringLiteral("主仓库"), QStringLiteral("二号库")};
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        DateText::setClockForTests(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
        window = std::make_unique<TForm1>();
        ASSERT_TRUE(window->AfterLogin());
        window->resize(1366, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
        window->close();
        window.reset();
        DateText::setClockForTests({});
        Globals::CurrentUserName.clear();
        Globals::UserWareList.clear();
        DbTest::TearDown();
    }
    template <typename F> F *openFromMenu(const char *item, const char *name)
    {
        window->menuItem(QLatin1String(item))->trigger();
        auto *f = window->findChild<F *>(QLatin1String(name));
        if (f) QApplication::setActiveWindow(window.get());
        return f;
    }
    static void key(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(w, Qt::Key(k), mods); }
    static void march(TKvQueryForm *f)
    {
        f->DateTimePicker1->setDate(QDate(2024, 3, 1));
        f->DateTimePicker2->setDate(QDate(2024, 3, 31));
    }
    std::unique_ptr<TForm1> window;
};
} // namespace

TEST_F(SummaryFormsTest, PurchaseSummaryQueriesOnlyTheActiveTabAndFollowsItsOrder)
{
    auto *f = openFromMenu<TF_P_cghz>("P_cghz", "F_P_cghz");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AdvEditBtn1->text(), QStringLiteral("所有类型"));
    march(f);
    f->AdvEdit1->setFocus();
    key(f->AdvEdit1, Qt::Key_Return);
    const TKvGrid *goods = f->tab(0).totals;
    EXPECT_EQ(shown(goods, {"spid", "dw", "jhsl", "thsl", "zsl", "dj", "zje"}),
              (QStringList{"A1|个|15.000|2.000|13.000|10.00|130.00", "B1|个|15.000|0.000|15.000|7.47|112.00"}));
    EXPECT_EQ(goods->footerText(goods->model()->columnOf(QStringLiteral("zje"))), QStringLiteral("242.00"));
    EXPECT_EQ(chartPoints(f->tab(0).chart), (QStringList{"可乐=130.00", "毛巾=112.00"}));
    EXPECT_EQ(f->tab(0).chart->chart()->title(), QStringLiteral("商品汇总图表"));

    // another tab: nothing until it is queried itself
    f->pageControl()->setCurrentIndex(2);
    EXPECT_TRUE(f->tab(2).totals->isVisible());
    EXPECT_GT(f->tab(2).totals->height(), 150);
    EXPECT_EQ(f->tab(2).totals->rowCount(), 0);
    key(f->AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(shown(f->tab(2).totals, {"ghsmc", "jhsl", "jhje", "thsl", "thje", "zsl", "zje"}),
              (QStringList{"宏达|22.000|200.00|2.000|20.00|20.000|180.00", "远方|10.000|72.00|0.000|0.00|10.000|72.00"}));
    EXPECT_EQ(f->printTitle(), QStringLiteral("按供货商汇总"));

    // details of a row chosen by keys; the supplier's lines of every goods item
    QAbstractItemView *v = f->tab(2).totals->view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(1, 0));
    key(v, Qt::Key_Return);
    EXPECT_EQ(f->tab(2).detailValue->text(), QStringLiteral("远方"));
    EXPECT_EQ(shown(f->tab(2).detail, {"id", "dj", "sl", "zje"}), QStringList{"RK2|8.00|10.000|80.00"});

    // the display switch and the chart figure run no query; the chart follows the sort
    TradeFixture::exec(QStringLiteral("delete from StockChange"));
    f->RadioButton2->click();
    EXPECT_EQ(f->tab(0).stack->currentIndex(), 1);
    EXPECT_EQ(f->tab(2).stack->currentIndex(), 1);
    f->tab(0).byQuantity->click();
    EXPECT_EQ(chartPoints(f->tab(0).chart), (QStringList{"可乐=13.00", "毛巾=15.00"}));
    f->tab(0).totals->sortByTitle(goods->model()->columnOf(QStringLiteral("zje")));
    f->tab(0).byAmount->click();
    EXPECT_EQ(chartPoints(f->tab(0).chart), (QStringList{"毛巾=112.00", "可乐=130.00"}));
    f->RadioButton1->click();
    EXPECT_EQ(f->tab(1).stack->currentIndex(), 0);
    EXPECT_EQ(goods->rowCount(), 2);
}

TEST_F(SummaryFormsTest, PurchaseSummaryClassPanelAndSupplierBox)
{
    auto *f = openFromMenu<TF_P_cghz>("P_cghz", "F_P_cghz");
    ASSERT_NE(f, nullptr);
    march(f);
    // Enter in the class box opens the tree; Enter on 饮料 chooses it and its sub-classes
    f->AdvEditBtn1->setFocus();
    key(f->AdvEditBtn1, Qt::Key_Return);
    ASSERT_TRUE(f->ClassPanel->isVisible());
    TKvClassTree *tree = f->ClassPanel->tree();
    const auto found = tree->findItems(QStringLiteral("饮料"), Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    tree->setCurrentItem(found.first());
    key(tree, Qt::Key_Return);
    EXPECT_FALSE(f->ClassPanel->isVisible());
    EXPECT_EQ(f->AdvEditBtn1->text(), QStringLiteral("饮料"));
    EXPECT_EQ(shown(f->tab(0).totals, {"spid", "zje"}), QStringList{"A1|130.00"});

    // a supplier typed and found: one row is chosen and every tab restricts to it
    f->AdvEditBtn2->setFocus();
    QTest::keyClicks(f->AdvEditBtn2, QStringLiteral("yf"));
    key(f->AdvEditBtn2, Qt::Key_Return);
    EXPECT_EQ(f->AdvEditBtn2->text(), QStringLiteral("远方"));
    EXPECT_EQ(f->tab(0).totals->rowCount(), 0); // 远方 sold no 饮料
    f->AdvEditBtn1->setFocus();
    key(f->AdvEditBtn1, Qt::Key_Return);
    tree->setCurrentItem(tree->topLevelItem(0));
    key(tree, Qt::Key_Return);
    EXPECT_EQ(shown(f->tab(0).totals, {"spid", "jhsl", "zje"}), QStringList{"B1|10.000|72.00"});

    // the kind list queries at once: returns only
    f->AdvEditBtn2->clear();
    f->AdvComboBox1->setCurrentIndex(2);
    EXPECT_EQ(shown(f->tab(0).totals, {"spid", "jhsl", "zsl", "zje"}), QStringList{"A1|0.000|-2.000|-20.00"});
    EXPECT_EQ(chartPoints(f->tab(0).chart), QStringList{"可乐=-20.00"});
    // everything fits at 1366 × 768 (the buttons Qt draws inside the edits size themselves)
    QStringList faults = TestSupport::layoutFaults(f, 4);
    faults.removeIf([](const QString &s) { return s.startsWith(QStringLiteral("QLineEditIconButton")); });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u',').toStdString();
}

TEST_F(SummaryFormsTest, SalesSummaryFourTabsWithProfitAndRowsWithoutPartnerOrHandler)
{
    auto *f = openFromMenu<TF_s_xshz>("s_xshz", "F_s_xshz");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tabCount(), 4);
    march(f);
    const QStringList figures{"xssl", "xsje", "thsl", "thje", "zsl", "zje", "cb", "lr"};
    const QStringList titles{"商品汇总图表", "商品汇总图表", "客户汇总图表", "员工汇总图表"};
    const QStringList expected[] = {
        {"可乐|13.000|135.00|120.00|15.00", "毛巾|3.000|30.00|24.00|6.00"},
        {"碳酸饮料|14.000|150.00|1.000|15.00|13.000|135.00|120.00|15.00", "日用品|3.000|30.00|0.000|0.00|3.000|30.00|24.00|6.00"},
        {"客户甲|14.000|150.00|1.000|15.00|13.000|135.00|120.00|15.00", "无卡会员|3.000|30.00|0.000|0.00|3.000|30.00|24.00|6.00"},
        {"张三|14.000|150.00|1.000|15.00|13.000|135.00|120.00|15.00", "无经办人|3.000|30.00|0.000|0.00|3.000|30.00|24.00|6.00"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        f->pageControl()->setCurrentIndex(i);
        f->BitBtn1->click();
        const QString name = Summaries::NameField(Summaries::Side::Sales, Summaries::Tab(i));
        const QStringList fields = i == 0 ? QStringList{"spmc", "zsl", "zje", "cb", "lr"} : QStringList{name} + figures;
        EXPECT_EQ(shown(f->tab(i).totals, fields), expected[i]);
        EXPECT_EQ(f->tab(i).chart->chart()->title(), titles[i]);
        EXPECT_EQ(f->tab(i).chart->points().size(), 2);
    }
    // the employee row without a handler lists the lines without one
    QAbstractItemView *v = f->tab(3).totals->view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(1, 0));
    key(v, Qt::Key_Return);
    EXPECT_EQ(f->tab(3).detailValue->text(), QStringLiteral("无经办人"));
    EXPECT_EQ(shown(f->tab(3).detail, {"id", "P_ID", "dj", "zje"}), QStringList{"LS1|B1|10.00|30.00"});
}

TEST_F(SummaryFormsTest, PriceAnalysisTrendAndPrintedPageHeader)
{
    auto *f = openFromMenu<TF_p_jjfx>("p_jjfx", "F_p_jjfx");
    ASSERT_NE(f, nullptr);
    march(f);
    f->AdvEdit1->setFocus();
    key(f->AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(shown(f->DBGridEh3, {"id", "P_ID", "T_P_Unit", "dj", "sl", "zje"}),
              (QStringList{"RK1|A1|箱|120.00|1.000|120.00", "RK1|A1|个|10.00|3.000|30.00", "RK1|B1|个|8.00|5.000|40.00",
                           "RK1|C1|个|5.00|2.000|10.00", "RK2|B1|个|8.00|10.000|80.00"}));
    EXPECT_EQ(f->DBGridEh3->footerText(f->DBGridEh3->model()->columnOf(QStringLiteral("zje"))), QStringLiteral("280.00"));

    // B1's trend: its two lines in grid order, colours counted over its points only;
    // two points of one day keep their own places on the axis
    QAbstractItemView *v = f->DBGridEh3->view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(2, 0));
    QStringList points;
    QString title;
    TestSupport::answerNextDialogOf<TF_p_jjfx_tb>([&](TF_p_jjfx_tb *w) {
        w->show();
        title = w->Chart3->chart()->title();
        for (const ReportChart::Point &p : w->Chart3->points()) points << p.label + u'=' + p.text + u'/' + p.color.name();
        EXPECT_EQ(w->size(), QSize(935, 537));
        return int(QDialog::Rejected);
    });
    key(v, Qt::Key_F4);
    EXPECT_EQ(title, QStringLiteral("进价走势图(商品名称：毛巾)"));
    EXPECT_EQ(points, (QStringList{"2024-03-01=8.00/#ff0000", "2024-03-03=8.00/#800000"}));
    EXPECT_EQ(f->DBGridEh3->currentRow(), 4);
    int categories = 0;
    TestSupport::answerNextDialogOf<TF_p_jjfx_tb>([&](TF_p_jjfx_tb *w) {
        w->show();
        const auto axes = w->Chart3->chart()->axes(Qt::Horizontal);
        if (!axes.isEmpty()) categories = int(static_cast<QBarCategoryAxis *>(axes.first())->count());
        return int(QDialog::Rejected);
    });
    v->setCurrentIndex(v->model()->index(0, 0));
    f->SpeedButton13Click();
    EXPECT_EQ(categories, 2); // A1 twice on 2024-03-01

    // the caption as the header of the printed page
    const QString pdf = home->path() + QStringLiteral("/jjfx.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    GridIO::render(*f->DBGridEh3, &printer, GridIO::PrintLayout{f->printTitle(), f->printHeadingLines(), true});
    const QString text = PdfText::squeezed(PdfText::read(pdf));
    EXPECT_TRUE(text.contains(QStringLiteral("商品进价分析"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RK2"))) << text.toStdString();

    // an empty result: the trend does nothing
    f->DateTimePicker1->setDate(QDate(2030, 1, 1));
    f->DateTimePicker2->setDate(QDate(2030, 1, 1));
    f->BitBtn1->click();
    key(f->DBGridEh3->view(), Qt::Key_F4); // an unexpected window would fail the test
}

TEST_F(SummaryFormsTest, DailyReportEveryDayLinesOfAllOperatorsAndChart)
{
    auto *f = openFromMenu<TF_s_xsrb>("s_xsrb", "F_s_xsrb");
    ASSERT_NE(f, nullptr);
    f->DateTimePicker1->setDate(QDate(2024, 3, 5));
    f->DateTimePicker2->setDate(QDate(2024, 3, 4));
    f->BitBtn1->click();
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("开始日期不能大于截止日期！")));
    EXPECT_EQ(f->grid()->rowCount(), 0);

    f->DateTimePicker1->setDate(QDate(2024, 2, 27));
    f->DateTimePicker2->setDate(QDate(2024, 3, 5));
    f->AdvComboBox1->setCurrentIndex(f->AdvComboBox1->findText(QStringLiteral("pos1")));
    EXPECT_EQ(f->grid()->rowCount(), 8);
    EXPECT_EQ(shown(f->grid(), {"rq", "xssl", "xsje", "xscb", "xslr", "ysje", "xj", "czk"}).last(),
              QStringLiteral("2024-03-05|3.000|30.00|24.00|6.00|30.00|10.00|20.00"));
    // the lines of a day: every operator's
    QAbstractItemView *v = f->grid()->view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(7, 0));
    key(v, Qt::Key_Return);
    EXPECT_EQ(f->LabelCurrent->text(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(shown(f->DBGridEh4, {"id", "dzl", "sl", "zje"}), (QStringList{"XT1|1.00|-1.000|-15.00", "LS1|1.00|3.000|30.00"}));

    f->AdvComboBox1->setCurrentIndex(0);
    EXPECT_EQ(shown(f->grid(), {"rq", "xssl", "xsje", "xslr"}).mid(6),
              (QStringList{"2024-03-04|14.000|150.00|20.00", "2024-03-05|2.000|15.00|1.00"}));
    f->RadioButton2->click();
    EXPECT_EQ(f->PageStack->currentIndex(), 1);
    f->RadioButton8->click();
    EXPECT_EQ(f->DBChart1->points().size(), 8);
    EXPECT_EQ(f->DBChart1->points().last().label + u'=' + f->DBChart1->points().last().text, QStringLiteral("2024-03-05=1.00"));
    EXPECT_EQ(f->DBChart1->points()[2].label, QStringLiteral("2024-02-29"));
    EXPECT_EQ(f->DBChart1->points()[1].color, ReportChart::color(1));
}

TEST_F(SummaryFormsTest, MonthlyReportPicksMonths)
{
    auto *f = openFromMenu<TF_s_xsyb>("s_xsyb", "F_s_xsyb");
    ASSERT_NE(f, nullptr);
    QMenu *picks = f->SpeedButton1->menu();
    ASSERT_EQ(picks->actions().size(), 4);
    picks->actions()[1]->trigger(); // 上月: 2024-02-20 both
    EXPECT_EQ(shown(f->grid(), {"rq", "xssl", "xsje", "xslr", "ssje"}), QStringList{"2024-02|1.000|20.00|12.00|20.00"});
    picks->actions()[2]->trigger(); // 本年
    EXPECT_EQ(shown(f->grid(), {"rq", "xsje"}), (QStringList{"2024-01|0.00", "2024-02|20.00", "2024-03|165.00"}));
    EXPECT_EQ(f->DBChart1->chart()->title(), QStringLiteral("销售月报图表"));
    QAbstractItemView *v = f->grid()->view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(1, 0));
    key(v, Qt::Key_Return);
    EXPECT_EQ(shown(f->DBGridEh4, {"id", "P_ID"}), QStringList{"XS2|B1"});
}

TEST_F(SummaryFormsTest, MonthAnalysesShowMonthsUpToTheCurrentAndChartTwelve)
{
    auto *f = openFromMenu<TMonthAnalysis>("p_jhyfx", "F_p_jhyfx");
    ASSERT_NE(f, nullptr);
    const TKvGridModel *m = f->DBGridEh2->model();
    EXPECT_TRUE(f->DBGridEh2->isColumnVisible(m->columnOf(QStringLiteral("je3"))));
    EXPECT_FALSE(f->DBGridEh2->isColumnVisible(m->columnOf(QStringLiteral("sl4"))));
    f->AdvEdit1->setFocus();
    key(f->AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(shown(f->DBGridEh2, {"spid", "zsl", "zje", "sl3", "je3"}),
              (QStringList{"A1|13.000|130.00|13.000|130.00", "B1|19.000|136.00|19.000|136.00", "C1|2.000|10.00|2.000|10.00"}));
    QAbstractItemView *v = f->DBGridEh2->view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(1, 0));
    QStringList points;
    TestSupport::answerNextDialogOf<TF_p_jjfx_tb>([&](TF_p_jjfx_tb *w) {
        w->show();
        EXPECT_EQ(w->Chart3->chart()->title(), QStringLiteral("商品月分析图(商品名称：毛巾)"));
        for (const ReportChart::Point &p : w->Chart3->points()) points << p.label + u'=' + p.text;
        EXPECT_EQ(w->Chart3->points()[9].color, ReportChart::color(0)); // 十月 takes the first colour again
        return int(QDialog::Rejected);
    });
    key(v, Qt::Key_F4);
    ASSERT_EQ(points.size(), 12);
    EXPECT_EQ(points[2], QStringLiteral("三月=136.00"));
    EXPECT_EQ(points[11], QStringLiteral("十二月=0.00"));
    TestSupport::answerNextDialogOf<TF_p_jjfx_tb>([&](TF_p_jjfx_tb *w) {
        EXPECT_EQ(w->points()[2].value, 19.0);
        return int(QDialog::Rejected);
    });
    f->SpeedButton14->menu()->actions()[1]->trigger(); // 按数量显示

    auto *s = openFromMenu<TMonthAnalysis>("s_xsyfx", "F_s_xsyfx");
    ASSERT_NE(s, nullptr);
    s->PartnerEdit->setFocus();
    QTest::keyClicks(s->PartnerEdit, QStringLiteral("khj"));
    key(s->PartnerEdit, Qt::Key_Return);
    EXPECT_EQ(s->PartnerEdit->text(), QStringLiteral("客户甲"));
    EXPECT_EQ(shown(s->DBGridEh2, {"spid", "zsl", "zje", "sl2", "je3"}), (QStringList{"A1|13.000|135.00|0.000|135.00", "B1|1.000|20.00|1.000|0.00"}));
}
