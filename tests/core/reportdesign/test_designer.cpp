// The template designer: every shipped template opens and saves back unchanged;
// edits by keys and mouse, undo, redo, copy and paste reach the saved file, and the
// engine prints the saved file exactly as designed; unreadable templates are not
// overwritten and missing ones open empty.
#include "core/base/korvexhome.h"
#include "core/report/labels.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/report/reportxml.h"
#include "core/reportdesign/designcanvas.h"
#include "core/reportdesign/reportdesigner.h"
#include "tests/support/testsupport_ui.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace Report;

namespace {
QString source(const QString &folder) { return qEnvironmentVariable("KORVEX_SOURCE_DIR") + u'/' + folder; }

Template load(const QString &path)
{
    Template t;
    QString err;
    EXPECT_TRUE(loadTemplate(path, &t, &err)) << err.toStdString();
    return t;
}

// The engine's pages of a template with sample labels, as images.
QList<QImage> printed(const Template &t)
{
    DmServices::LabelRecord r{QStringLiteral("00012"), QStringLiteral("可乐"), QStringLiteral("6901234567892"),
                              QStringLiteral("3.50")};
    QString why;
    Labels::fill({{r, 2}}, &why);
    ReportData d = Labels::data(2);
    d.setVariable(QStringLiteral("单位名称"), QStringLiteral("示例商店"));
    const Document doc = layout(t, d, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    QList<QImage> out;
    for (int i = 0; i < doc.pageCount(); ++i) out << renderPage(doc, i, 150);
    return out;
}

using Designer = TestSupport::HomeTest;
}

TEST_F(Designer, EveryShippedTemplateSavesBackUnchanged)
{
    QStringList files;
    for (const QString &folder : {QStringLiteral("report"), QStringLiteral("BarCode")})
        for (const QString &f : QDir(source(folder)).entryList({QStringLiteral("*.xml")}, QDir::Files))
            files << source(folder) + u'/' + f;
    ASSERT_GE(files.size(), 20);
    for (const QString &path : files) {
        const QString copy = home->path() + QStringLiteral("/") + QFileInfo(path).fileName();
        TestSupport::answerNextDialogOf<TF_ReportDesigner>([](TF_ReportDesigner *d) {
            QTest::keyClick(d, Qt::Key_F5);
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        ASSERT_TRUE(ReportDesign::edit(path, copy, Template())) << path.toStdString();
        const Template saved = load(copy);
        EXPECT_EQ(saved, load(path)) << path.toStdString();
        EXPECT_EQ(printed(saved).size(), printed(load(path)).size());
    }
}

TEST_F(Designer, KeyAndMouseEditsReachTheFileAndPrintAsDesigned)
{
    const QString path = home->path() + QStringLiteral("/label.xml");
    ASSERT_TRUE(QFile::copy(source(QStringLiteral("BarCode")) + QStringLiteral("/roll_40x30_code128.xml"), path));
    const Template original = load(path);
    Template designed;
    TestSupport::answerNextDialogOf<TF_ReportDesigner>([&](TF_ReportDesigner *d) {
        d->show();
        DesignCanvas *c = d->canvas();
        d->select(0, 0); // the name text at (0, 0)
        QTest::keyClick(d, Qt::Key_Right);
        QTest::keyClick(d, Qt::Key_Down);
        QTest::keyClick(d, Qt::Key_Down);
        QTest::keyClick(d, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(d->reportTemplate().bands.at(0).items.at(0).rect, QRectF(1, 2, 37, 5));
        // undo two steps, redo one
        QTest::keyClick(d, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(d, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(d->reportTemplate().bands.at(0).items.at(0).rect, QRectF(1, 1, 38, 5));
        QTest::keyClick(d, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(d->reportTemplate().bands.at(0).items.at(0).rect, QRectF(1, 2, 38, 5));
        // copy and paste the barcode: a second one two grid steps further
        d->select(0, 4);
        QTest::keyClick(d, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(d, Qt::Key_V, Qt::ControlModifier);
        const auto &items = d->reportTemplate().bands.at(0).items;
        EXPECT_EQ(items.size(), original.bands.at(0).items.size() + 1);
        EXPECT_EQ(items.last().kind, ItemKind::Barcode);
        EXPECT_EQ(items.last().rect.topLeft(), items.at(4).rect.topLeft() + QPointF(2, 2));
        QTest::keyClick(d, Qt::Key_Delete);
        EXPECT_EQ(d->reportTemplate().bands.at(0).items.size(), original.bands.at(0).items.size());
        // drag the price text 3 mm right and 1 mm down with the mouse
        const QRectF before = d->reportTemplate().bands.at(0).items.at(3).rect;
        const double k = c->pxPerMm();
        const QPoint from = c->itemPos(0, 3) + QPoint(int(2 * k), int(2 * k));
        QTest::mousePress(c, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(int(3 * k), int(1 * k))), c->mapToGlobal(QPointF(from)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c, &move);
        QTest::mouseRelease(c, Qt::LeftButton, {}, from + QPoint(int(3 * k), int(1 * k)));
        EXPECT_EQ(d->reportTemplate().bands.at(0).items.at(3).rect, before.translated(3, 1));
        // a property typed into the panel
        d->select(0, 3);
        auto *text = d->propertyPanel()->findChild<QLineEdit *>(QStringLiteral("PropText"));
        EXPECT_NE(text, nullptr);
        if (text) {
            text->setText(QStringLiteral("售价[单价]"));
            emit text->editingFinished();
        }
        EXPECT_TRUE(d->isModified());
        designed = d->reportTemplate();
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_FALSE(d->isModified());
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    ASSERT_TRUE(ReportDesign::edit(path, {}, Template()));
    const Template saved = load(path);
    EXPECT_EQ(saved, designed);
    EXPECT_NE(saved, original);
    EXPECT_EQ(saved.bands.at(0).items.at(3).text, QStringLiteral("售价[单价]"));
    // The engine prints the saved file as the designer held it.
    EXPECT_EQ(printed(saved), printed(designed));
    EXPECT_NE(printed(saved), printed(original));
}

TEST_F(Designer, UnreadableTemplatesAreKeptAndMissingOnesOpenEmpty)
{
    const QString broken = home->path() + QStringLiteral("/broken.xml");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<report pageWidth=\"x\"><band kind=\"nonsense\"/></report>");
    f.close();
    EXPECT_FALSE(ReportDesign::edit(broken, {}, Template()));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("不能设计")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<report pageWidth=\"x\"><band kind=\"nonsense\"/></report>"));
    f.close();

    // A label template that does not exist opens empty (A4, 10 mm margins) and is
    // created in the data folder's label folder on saving.
    TestSupport::answerNextDialogOf<TF_ReportDesigner>([](TF_ReportDesigner *d) {
        EXPECT_EQ(d->reportTemplate().pageWidth, 210);
        EXPECT_EQ(d->reportTemplate().marginLeft, 10);
        EXPECT_TRUE(d->reportTemplate().isLabelSheet());
        d->addItem(ItemKind::Barcode);
        // closing with changes asks to save; Yes saves
        TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否保存"));
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_TRUE(ReportDesign::editLabelTemplate(QStringLiteral("新标签.xml")));
    const Template created = load(Labels::userFolder() + QStringLiteral("/新标签.xml"));
    ASSERT_EQ(created.bands.size(), 1);
    EXPECT_EQ(created.bands.at(0).items.at(0).text, QStringLiteral("[条码]"));
    // A name that leaves the label folder is refused.
    EXPECT_FALSE(ReportDesign::editLabelTemplate(QStringLiteral("../report/xsd.xml")));
}
