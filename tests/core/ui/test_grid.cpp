#include "core/base/inifile.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/listform.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_settitle.h"
#include "core/base/globals.h"
#include "tests/support/outsidereader.h"
#include "tests/support/testsupport_ui.h"
#include <QAbstractItemModelTester>
#include <QStandardItemModel>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
QList<KvGridColumn> columns()
{
    return {KvGridColumn(QStringLiteral("code"), QStringLiteral("编号")),
            KvGridColumn(QStringLiteral("name"), QStringLiteral("名称"), KvGridColumn::Text, 140),
            KvGridColumn(QStringLiteral("qty"), QStringLiteral("数量"), KvGridColumn::Quantity).withBand(QStringLiteral("库存")).withSum(),
            KvGridColumn(QStringLiteral("amount"), QStringLiteral("金额"), KvGridColumn::Money).withBand(QStringLiteral("库存")).withSum().withDecimals(2),
            KvGridColumn(QStringLiteral("stop"), QStringLiteral("停用"), KvGridColumn::Check)};
}
QVector<QVector<QVariant>> rows()
{
    return {{"003", "苹果", "2.5", "10.05", 0},
            {"001", "香蕉", "10", "9.95", 1},
            {"002", "Apple pie", "1.125", "100.10", 0}};
}
void fill(TKvGrid &g)
{
    g.setColumns(columns());
    g.model()->setRows(rows());
}
}

using GridTest = TestSupport::HomeTest;

TEST_F(GridTest, ModelSortsNumbersByValueFiltersAndSums)
{
    TKvGrid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester proxyTester(g.proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    fill(g);
    g.resize(700, 300);
    g.show();
    EXPECT_EQ(g.model()->index(0, 3).data().toString(), QStringLiteral("10.05"));
    EXPECT_EQ(g.model()->index(0, 2).data().toString(), QStringLiteral("2.500"));
    EXPECT_EQ(g.model()->index(1, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // clicking the title of 金额 sorts by value, not by text ("100.10" < "9.95" as text)
    QHeaderView *h = g.view()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(3) + 5, h->height() / 2));
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.model()->value(g.sourceRow(0), QStringLiteral("code")).toString(), QStringLiteral("001"));
    EXPECT_EQ(g.model()->value(g.sourceRow(2), QStringLiteral("code")).toString(), QStringLiteral("002"));

    EXPECT_EQ(g.footerText(0), QStringLiteral("记录数：3"));
    EXPECT_EQ(g.footerText(3), QStringLiteral("120.10"));
    EXPECT_EQ(g.footerText(2), QStringLiteral("13.625"));
    EXPECT_EQ(g.footerText(1), QString());

    // the filter row works over the loaded rows, without case; footer follows it
    g.setFilterRowVisible(true);
    QTest::keyClicks(g.filterEdit(1), QStringLiteral("APPLE"));
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.footerText(0), QStringLiteral("记录数：1"));
    EXPECT_EQ(g.footerText(3), QStringLiteral("100.10"));
    g.setFilterRowVisible(false);
    EXPECT_EQ(g.rowCount(), 3);

    // frozen leading columns: an overlay showing only those columns
    g.setFrozenColumns(2);
    EXPECT_TRUE(g.frozenView()->isVisible());
    EXPECT_FALSE(g.frozenView()->isColumnHidden(1));
    EXPECT_TRUE(g.frozenView()->isColumnHidden(2));
}

// An edited cell repaints the footer, whose sums it changes.
TEST_F(GridTest, FooterRepaintsWhenACellChanges)
{
    TKvGrid g;
    QList<KvGridColumn> cols = columns();
    cols[3] = cols[3].withEditable();
    g.setColumns(cols);
    g.model()->setRows(rows());
    g.resize(700, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    auto *footer = g.findChild<QWidget *>(QStringLiteral("DBGridEh1Footer"));
    ASSERT_NE(footer, nullptr);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    QCoreApplication::processEvents();
    footer->installEventFilter(&counter);
    ASSERT_TRUE(g.model()->setData(g.model()->index(0, 3), QStringLiteral("20.05")));
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(g.footerText(3), QStringLiteral("130.10"));
    footer->removeEventFilter(&counter);
}

// The frozen leading columns take the grid's full height, with rows or without, when
// set before the grid is first shown (as forms set them) or after, and after a resize.
TEST_F(GridTest, FrozenColumnsTakeTheGridsFullHeightWithOrWithoutRows)
{
    struct Case { int rows; bool frozenBeforeShow; };
    for (const Case c : {Case{0, true}, Case{0, false}, Case{3, true}, Case{3, false}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, frozen before show " << c.frozenBeforeShow);
        QWidget window;
        auto *g = new TKvGrid(&window);
        g->setColumns(columns());
        if (c.rows) g->model()->setRows(rows());
        if (c.frozenBeforeShow) g->setFrozenColumns(2);
        g->setGeometry(0, 0, 700, 300);
        window.resize(700, 300);
        window.show();
        QApplication::processEvents();
        if (!c.frozenBeforeShow) g->setFrozenColumns(2);
        const auto fullHeight = [g] { return g->view()->viewport()->height() + g->view()->horizontalHeader()->height(); };
        ASSERT_TRUE(g->frozenView()->isVisible());
        EXPECT_EQ(g->frozenView()->height(), fullHeight());
        EXPECT_GT(g->frozenView()->height(), 200);
        g->resize(700, 420);
        QApplication::processEvents();
        EXPECT_EQ(g->frozenView()->height(), fullHeight());
        EXPECT_GT(g->frozenView()->height(), 320);
    }
}

TEST_F(GridTest, LayoutKeptInGridIniUnderFormNameAndErasedSectionRestoresDesign)
{
    {
        TKvGrid g;
        fill(g);
        g.view()->setColumnWidth(1, 222);
        g.setColumnVisible(4, false);
        g.view()->horizontalHeader()->moveSection(2, 0); // 数量 first
        g.saveLayout(QStringLiteral("F_Test"));
    }
    TKvGrid g;
    fill(g);
    g.restoreLayout(QStringLiteral("F_Test"));
    EXPECT_EQ(g.view()->columnWidth(1), 222);
    EXPECT_FALSE(g.isColumnVisible(4));
    EXPECT_EQ(g.visibleColumnsInOrder().first(), 2);

    IniFile::inHome(QStringLiteral("Grid.ini")).EraseSection(QStringLiteral("F_Test"));
    TKvGrid fresh;
    fill(fresh);
    fresh.restoreLayout(QStringLiteral("F_Test"));
    EXPECT_EQ(fresh.view()->columnWidth(1), 140);
    EXPECT_TRUE(fresh.isColumnVisible(4));
    EXPECT_EQ(fresh.visibleColumnsInOrder(), (QList<int>{0, 1, 2, 3, 4}));
}

TEST_F(GridTest, ColumnChooserNeedsRightAndSetsVisibility)
{
    TKvGrid g;
    fill(g);
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[6] = QStringLiteral("11111111011111");
    TestSupport::answerNextDialog([](QDialog *d) { EXPECT_EQ(d->windowTitle(), QStringLiteral("提示")); return int(QDialog::Accepted); });
    GridServices::SeTtitle(&g);
    EXPECT_TRUE(g.isColumnVisible(0));

    Globals::UserRights[6] = QString(13, u'1');
    TestSupport::answerNextDialogOf<TF_SeTtitle>([](TF_SeTtitle *d) {
        EXPECT_EQ(d->CheckListBox1->count(), 5);
        EXPECT_EQ(d->CheckListBox1->item(1)->text(), QStringLiteral("名称"));
        for (int i = 0; i < d->CheckListBox1->count(); ++i) d->CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
        return int(QDialog::Accepted);
    });
    GridServices::SeTtitle(&g);
    EXPECT_TRUE(g.visibleColumnsInOrder().isEmpty());
    Globals::CurrentUserName.clear();
}

TEST_F(GridTest, ExportWritesWorkbookWithXlsxAppended)
{
    TKvGrid g;
    fill(g);
    const QString base = home->path() + QStringLiteral("/list");
    TestSupport::answerNextDialogOf<QFileDialog>([&](QFileDialog *d) {
        d->selectFile(base);
        return int(QDialog::Accepted);
    });
    GridIO::Export(g, nullptr);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("导出完成！")));
    QString error;
    const auto cells = OutsideReader::workbookCells(base + QStringLiteral(".xlsx"), &error);
    ASSERT_FALSE(cells.isEmpty()) << error.toStdString();
    EXPECT_EQ(cells.value(QStringLiteral("B4")).value, QStringLiteral("香蕉"));
    EXPECT_EQ(cells.value(QStringLiteral("A6")).value, QStringLiteral("记录数：3"));

    // an empty grid exports nothing and asks nothing
    TKvGrid empty;
    empty.setColumns(columns());
    GridIO::Export(empty, nullptr);
}

// What a spreadsheet program makes of the cells: dates and times are dates, amounts,
// quantities and the footer's sums and count are numbers, codes and barcodes stay
// text with every digit.
TEST_F(GridTest, ExportWritesDatesAsDatesAndNumbersAsNumbers)
{
    TKvGrid g;
    g.setColumns({KvGridColumn(QStringLiteral("code"), QStringLiteral("编号")).withFooter(KvGridColumn::FooterText, QStringLiteral("记录数：")),
                  KvGridColumn(QStringLiteral("txm"), QStringLiteral("条码")).withFooter(KvGridColumn::FooterCount),
                  KvGridColumn(QStringLiteral("rq"), QStringLiteral("日期时间")),
                  KvGridColumn(QStringLiteral("day"), QStringLiteral("日期"), KvGridColumn::Date),
                  KvGridColumn(QStringLiteral("qty"), QStringLiteral("数量"), KvGridColumn::Quantity).withFooter(KvGridColumn::FooterSum),
                  KvGridColumn(QStringLiteral("amount"), QStringLiteral("金额"), KvGridColumn::Money).withDecimals(2).withFooter(KvGridColumn::FooterSum),
                  KvGridColumn(QStringLiteral("n"), QStringLiteral("件数"), KvGridColumn::Integer).withFooter(KvGridColumn::FooterSum)});
    g.model()->setRows({{"00012", "6901234567892", "2026-12-24 17:55:40", "2026-12-24 00:00:00", "93", "1349.00", 7}});
    const QString path = home->path() + QStringLiteral("/typed.xlsx");
    ASSERT_TRUE(GridIO::exportXlsx(g, path));
    QString error;
    const auto cells = OutsideReader::workbookCells(path, &error);
    ASSERT_FALSE(cells.isEmpty()) << error.toStdString();
    // "number": int or float, as the file's figure happens to read
    struct Expect { const char *cell, *type, *value; };
    const Expect table[] = {
        {"A2", "str", "00012"},
        {"B2", "str", "6901234567892"},
        {"C2", "datetime", "2026-12-24 17:55:40"},
        {"D2", "datetime", "2026-12-24 00:00:00"},
        {"E2", "number", "93"},
        {"F2", "number", "1349"},
        {"G2", "number", "7"},
        {"A3", "str", "记录数："},
        {"B3", "number", "1"},
        {"E3", "number", "93"},
        {"F3", "number", "1349"},
        {"G3", "number", "7"},
    };
    for (const Expect &e : table) {
        const auto c = cells.value(QString::fromLatin1(e.cell));
        if (QByteArray(e.type) == "number") {
            EXPECT_TRUE(c.type == u"int" || c.type == u"float") << e.cell << " is " << c.type.toStdString() << " " << c.value.toStdString();
            EXPECT_EQ(c.value.toDouble(), QString::fromLatin1(e.value).toDouble()) << e.cell;
        } else {
            EXPECT_EQ(c.type, QString::fromLatin1(e.type)) << e.cell << " " << c.value.toStdString();
            EXPECT_EQ(c.value, QString::fromUtf8(e.value)) << e.cell;
        }
    }
    EXPECT_EQ(cells.value(QStringLiteral("F2")).format, QStringLiteral("0.00"));
    EXPECT_EQ(cells.value(QStringLiteral("E3")).format, QStringLiteral("0.000"));
    EXPECT_EQ(cells.value(QStringLiteral("D2")).format, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(cells.value(QStringLiteral("C2")).format, QStringLiteral("yyyy-mm-dd hh:mm:ss"));
}

// A wide list printed on A4: its columns shrink to the page and the text with them,
// so no title, figure or footer loses a character.
TEST_F(GridTest, APrintedWideGridCutsNoText)
{
    QList<KvGridColumn> cols{KvGridColumn(QStringLiteral("code"), QStringLiteral("商品编号"), KvGridColumn::Text, 70),
                             KvGridColumn(QStringLiteral("name"), QStringLiteral("商品名称"), KvGridColumn::Text, 120)};
    for (int i = 0; i < 12; ++i)
        cols << KvGridColumn(QStringLiteral("q%1").arg(i), i % 2 ? QStringLiteral("辅助单位") : QStringLiteral("库存数量"),
                             KvGridColumn::Quantity, 60).withSum(i == 0 || i == 2);
    TKvGrid g;
    g.setColumns(cols);
    QVector<QVariant> row{QStringLiteral("00012"), QStringLiteral("可口可乐500ml")};
    for (int i = 0; i < 12; ++i) row << (i == 2 ? QVariant("2449041") : QVariant("93"));
    g.model()->setRows({row});
    g.resize(1300, 300);
    g.show();
    const QString pdf = home->path() + QStringLiteral("/wide.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_EQ(GridIO::render(g, &printer, QStringLiteral("库存状况")), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QString squeezed = text;
    squeezed.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(squeezed.count(QStringLiteral("库存数量")), 6) << text.toStdString();
    EXPECT_EQ(squeezed.count(QStringLiteral("辅助单位")), 6);
    EXPECT_TRUE(squeezed.contains(QStringLiteral("可口可乐500ml")));
    EXPECT_TRUE(squeezed.contains(QStringLiteral("记录数：1")));
    EXPECT_GE(squeezed.count(QStringLiteral("2449041.000")), 2); // the cell and its sum
    EXPECT_GE(squeezed.count(QStringLiteral("93.000")), 11);
}

// A sum wider than its footer cell runs on over the empty footer cell before it
// rather than losing its leading digits (2449041.000 shown as 449041.000).
TEST_F(GridTest, AFooterFigureTooWideForItsCellIsNotCut)
{
    TKvGrid g;
    g.setColumns({KvGridColumn(QStringLiteral("code"), QStringLiteral("编号"), KvGridColumn::Text, 90),
                  KvGridColumn(QStringLiteral("name"), QStringLiteral("名称"), KvGridColumn::Text, 80),
                  KvGridColumn(QStringLiteral("qty"), QStringLiteral("数量"), KvGridColumn::Quantity, 40).withSum()});
    g.model()->setRows({{"001", "", "2449041"}});
    g.resize(400, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    auto *footer = g.findChild<QWidget *>(g.objectName() + QStringLiteral("Footer"));
    ASSERT_TRUE(footer);
    ASSERT_EQ(g.footerText(2), QStringLiteral("2449041.000"));
    const QImage img = footer->grab().toImage();
    // the empty cell before the sum: its part away from the borders holds ink now
    const QHeaderView *h = g.view()->horizontalHeader();
    const int left = footer->mapFrom(&g, h->viewport()->mapTo(&g, QPoint(h->sectionViewportPosition(1), 0))).x();
    const int right = left + h->sectionSize(1);
    int ink = 0;
    for (int x = left + 3; x < right - 3; ++x)
        for (int y = 3; y < img.height() - 3; ++y)
            if (qGray(img.pixel(x, y)) < 120) ++ink;
    EXPECT_GT(ink, 10);
}

// A remark longer than its printed column goes on over more lines of its row, and
// the rows after it move down, instead of being cut at the cell's edge or shrinking
// the whole table to an unreadable size.
TEST_F(GridTest, APrintedLongRemarkWrapsWithinItsRow)
{
    using C = KvGridColumn;
    TKvGrid g;
    g.setColumns({C(QStringLiteral("rq"), QStringLiteral("调价日期"), C::Text, 140), C(QStringLiteral("p_id"), QStringLiteral("商品编号")),
                  C(QStringLiteral("p_name"), QStringLiteral("商品名称"), C::Text, 160), C(QStringLiteral("u_name"), QStringLiteral("操作员")),
                  C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 150)});
    const QString remark = QStringLiteral("[零售价格:12.50];[会员售价:11.00];[零售折扣:1.000];启用特价.[普通特价:9.90];[会员特价:8.80]"
                                          "；节日促销期间限购每人每日两件，超出部分按零售价格结算，会员积分照常累计");
    g.model()->setRows({{"2026-12-20 10:15:00", "00012", QStringLiteral("可口可乐500ml"), QStringLiteral("张三"), remark},
                        {"2026-12-21 09:00:00", "00013", QStringLiteral("雪碧500ml"), QStringLiteral("李四"), QStringLiteral("未启用特价.")}});
    g.resize(900, 300);
    g.show();
    const QString pdf = home->path() + QStringLiteral("/remark.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_EQ(GridIO::render(g, &printer, QStringLiteral("商品促销记录表")), 1);
    // the text in the order it was painted: the remark's lines one after the other
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    QString squeezed = QString::fromUtf8(p.readAllStandardOutput());
    squeezed.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(squeezed.contains(remark)) << squeezed.toStdString();
    EXPECT_TRUE(squeezed.contains(QStringLiteral("可口可乐500ml")));
    EXPECT_TRUE(squeezed.contains(QStringLiteral("雪碧500ml李四未启用特价.")));
    EXPECT_TRUE(squeezed.contains(QStringLiteral("记录数：2")));

    // where each word was painted: the remark's lines stay within the page and above
    // the next row
    QProcess b;
    b.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(b.waitForFinished());
    const QString boxes = QString::fromUtf8(b.readAllStandardOutput());
    const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    qreal remarkBottom = 0, nextRowTop = 0;
    int remarkLines = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext();) {
        const auto w = m.next();
        if (w.captured(5) == u"00013") nextRowTop = w.captured(2).toDouble();
        if (w.captured(5).size() < 6 || !remark.contains(w.captured(5))) continue;
        ++remarkLines;
        remarkBottom = std::max(remarkBottom, w.captured(4).toDouble());
        EXPECT_LE(w.captured(3).toDouble(), 595.0) << w.captured(5).toStdString();
    }
    EXPECT_GE(remarkLines, 2);
    EXPECT_LE(remarkBottom, nextRowTop);
}

TEST_F(GridTest, PrintFitsPageWidthWithTitleAndPageFooter)
{
    TKvGrid g;
    g.setColumns(columns());
    QVector<QVector<QVariant>> many;
    for (int i = 0; i < 120; ++i) many << QVector<QVariant>{QString::number(i), QStringLiteral("商品%1").arg(i), "1", "2.00", 0};
    g.model()->setRows(many);
    const QString pdf = home->path() + QStringLiteral("/grid.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const int pages = GridIO::render(g, &printer, QStringLiteral("商品信息表"));
    EXPECT_GE(pages, 2);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished());
    // the text layer gives the characters printed (页, not the radical ⻚)
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("商品信息表")));
    EXPECT_TRUE(text.contains(QStringLiteral("第1页/共%1页").arg(pages))) << text.mid(text.indexOf(QStringLiteral("打印时间")) - 30, 60).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("打印时间：")));
    EXPECT_TRUE(text.contains(QStringLiteral("商品119")));
    EXPECT_TRUE(text.contains(QStringLiteral("记录数：120")));
    EXPECT_EQ(GridIO::pageFooter(2, 5, QStringLiteral("2026-01-02 03:04:05")),
              QStringLiteral("第2页/共5页     打印时间：2026-01-02 03:04:05 "));

    // the print queue shows the job under the list's title
    QString jobName;
    TestSupport::answerNextDialogOf<QPrintPreviewDialog>([&](QPrintPreviewDialog *d) {
        jobName = d->printer()->docName();
        return int(QDialog::Rejected);
    });
    GridIO::PrintPreview(g, QStringLiteral("商品信息表"), nullptr);
    EXPECT_EQ(jobName, QStringLiteral("商品信息表"));
}

namespace {
class TF_Probe : public TKvListForm {
public:
    TF_Probe()
    {
        setObjectName(QStringLiteral("F_Probe"));
        setCaption(QStringLiteral("测试列表"));
        setShowDisabledText(QStringLiteral("显示禁用项"));
        grid()->setColumns(columns());
        Refresh();
    }
    void Refresh() override { ++refreshed; grid()->model()->setRows(showDisabled() ? rows() : rows().mid(0, 2)); }
    void Add() override { ++added; }
    void Edit() override { ++edited; }
    void Delete() override { ++deleted; }
    int refreshed = 0, added = 0, edited = 0, deleted = 0;
    QWidget *toolRowWidget() const { return toolRow(); }
};
}

// A narrow form keeps its tool row from overlapping: the commands drop their icons, then
// the search box some width; a wide one has them back.
TEST_F(GridTest, ListFormToolRowFitsANarrowForm)
{
    TF_Probe f;
    auto *add = f.findChild<QToolButton *>(QStringLiteral("btnAdd"));
    auto *search = f.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    ASSERT_TRUE(add && search);
    f.resize(1200, 400);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(add->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    const int wide = f.toolRowWidget()->layout()->minimumSize().width();
    for (const int narrow : {wide - 20, wide - 140}) {
        f.setFixedWidth(narrow);
        QApplication::processEvents();
        EXPECT_EQ(add->toolButtonStyle(), Qt::ToolButtonTextOnly) << narrow;
        EXPECT_EQ(add->text(), QStringLiteral("添加(F2)"));
        EXPECT_LE(f.toolRowWidget()->layout()->minimumSize().width(), narrow - 8) << narrow;
    }
    EXPECT_LT(search->minimumWidth(), 180);
    f.setMinimumWidth(0);
    f.setMaximumWidth(QWIDGETSIZE_MAX);
    f.resize(1200, 400);
    QApplication::processEvents();
    EXPECT_EQ(add->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(search->minimumWidth(), 180);
}

TEST_F(GridTest, ListFormKeysAndShowDisabledBox)
{
    TF_Probe f;
    f.resize(800, 400);
    f.show();
    QTest::keyClick(&f, Qt::Key_F2);
    QTest::keyClick(&f, Qt::Key_F3);
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(f.added, 1);
    EXPECT_EQ(f.edited, 1);
    EXPECT_EQ(f.deleted, 1);
    EXPECT_EQ(f.grid()->rowCount(), 2);
    f.showDisabledBox()->setChecked(true);
    EXPECT_EQ(f.grid()->rowCount(), 3);

    // F6: print preview through the Modal seam
    TestSupport::answerNextDialog([](QDialog *d) { EXPECT_EQ(d->windowTitle(), QStringLiteral("打印预览")); return int(QDialog::Rejected); });
    QTest::keyClick(&f, Qt::Key_F6);

    // a double click on a row edits it
    QTableView *v = f.grid()->view();
    QApplication::processEvents();
    const QRect r = v->visualRect(f.grid()->proxy()->index(0, 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(f.edited, 2);

    // Esc closes and keeps the layout under the form's Name
    f.grid()->view()->setColumnWidth(0, 177);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(IniFile::inHome(QStringLiteral("Grid.ini")).ReadString(QStringLiteral("F_Probe"), QStringLiteral("DBGridEh1.code")).startsWith(QStringLiteral("0,177,")));
}

// A grid over another model holds no rows of its own: resets, inserts, removals and
// changed rows of the source show at once, and a typed cell is what the cellEdited
// handler reads before it writes the source.
TEST_F(GridTest, GridIsAViewOnASourceModel)
{
    QStandardItemModel source;
    source.appendRow({new QStandardItem(QStringLiteral("A")), new QStandardItem(QStringLiteral("1.5"))});
    TKvGrid g(nullptr, QStringLiteral("SourceGrid"));
    g.setColumns({KvGridColumn(QStringLiteral("code"), QStringLiteral("编号")),
                  KvGridColumn(QStringLiteral("qty"), QStringLiteral("数量"), KvGridColumn::Quantity).withEditable().withSum()});
    TKvGridModel *m = g.model();
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Warning);
    m->setSource(&source, [&source](int row, int column) { return source.item(row, column)->text(); });
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->value(0, QStringLiteral("qty")).value<Currency>(), Currency::fromString(QStringLiteral("1.5")));

    source.appendRow({new QStandardItem(QStringLiteral("B")), new QStandardItem(QStringLiteral("2"))});
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(g.columnSum(1), Currency::fromString(QStringLiteral("3.5")));

    // the handler sees the typed value and writes the source; the grid shows the source
    QString seen;
    QObject::connect(m, &TKvGridModel::cellEdited, [&](int row, int column) {
        seen = m->value(row, column).value<Currency>().format(3);
        source.item(row, column)->setText(QStringLiteral("7"));
    });
    EXPECT_TRUE(m->setData(m->index(1, 1), QStringLiteral("4")));
    EXPECT_EQ(seen, QStringLiteral("4.000"));
    EXPECT_EQ(m->value(1, 1).value<Currency>(), Currency(7));

    source.removeRow(0);
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->value(0, 0).toString(), QStringLiteral("B"));
    source.clear();
    EXPECT_EQ(m->rowCount(), 0);
}

// A footer text too long for its cell runs on over the empty cells after it: a narrow
// first column shows "记录数：300000", never a cut "记录数：3000".
TEST_F(GridTest, FooterCountTooLongForItsCellRunsOnOverTheEmptyCells)
{
    struct Case { int firstWidth; bool runsOn; };
    const Case cases[] = {{40, true}, {260, false}};
    for (const Case &c : cases) {
        TKvGrid g;
        g.setColumns({KvGridColumn(QStringLiteral("id"), QStringLiteral("编号"), KvGridColumn::Text, c.firstWidth),
                      KvGridColumn(QStringLiteral("name"), QStringLiteral("名称"), KvGridColumn::Text, 200),
                      KvGridColumn(QStringLiteral("amount"), QStringLiteral("金额"), KvGridColumn::Money, 100).withSum()});
        g.setFooterTotals(300000, {{QStringLiteral("amount"), Currency::fromInt(5)}});
        g.resize(500, 200);
        g.show();
        QApplication::processEvents();
        auto *footer = g.findChild<QWidget *>(QStringLiteral("DBGridEh1Footer"));
        ASSERT_NE(footer, nullptr);
        const QImage shot = footer->grab().toImage();
        // text ink inside the second column's cell
        const QPoint inGrid = g.view()->viewport()->mapTo(&g, QPoint(g.view()->horizontalHeader()->sectionViewportPosition(1), 0));
        const int x0 = footer->mapFrom(&g, inGrid).x();
        int ink = 0;
        for (int x = x0 + 6; x < x0 + 150 && x < shot.width(); ++x)
            for (int y = 2; y < shot.height() - 2; ++y)
                if (qGray(shot.pixel(x, y)) < 120) ++ink;
        EXPECT_EQ(ink > 0, c.runsOn) << c.firstWidth;
    }
}

// By keys alone: Tab leaves the grid for the next control, the arrows reach a column past
// the right edge (the grid scrolls to it), the widened columns show a large value whole,
// and the menu key opens the grid's context menu.
TEST_F(GridTest, KeysLeaveReachAndOpenWhatTheMouseDoes)
{
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *g = new TKvGrid(&w);
    auto *after = new QLineEdit(&w);
    lay->addWidget(g);
    lay->addWidget(after);
    fill(*g);
    g->model()->setRows({{"001", "苹果", "2449041", "99999999.99", 0}});
    w.resize(260, 300);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    g->setCurrentRow(0);
    g->view()->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(g->view(), Qt::Key_Right);
    EXPECT_EQ(g->view()->currentIndex().column(), 4);
    EXPECT_TRUE(g->view()->viewport()->rect().intersects(g->view()->visualRect(g->view()->currentIndex())));
    EXPECT_GT(g->view()->horizontalScrollBar()->value(), 0);

    g->widenColumnsToContents();
    for (const auto &[c, text] : {std::pair{2, "2449041.000"}, std::pair{3, "99999999.99"}})
        EXPECT_GT(g->view()->columnWidth(c), g->view()->fontMetrics().horizontalAdvance(QLatin1String(text))) << c;

    int asked = 0;
    g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(g->view(), &QWidget::customContextMenuRequested, [&](const QPoint &) { ++asked; });
    QTest::keyClick(g->view(), Qt::Key_Menu);
    EXPECT_EQ(asked, 1);

    QTest::keyClick(g->view(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
}
