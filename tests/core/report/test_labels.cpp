// Label mode of the report engine: labels across and down the page, the label
// buffer of a run with its capacity, the content rule, template names, and the
// default templates printing barcodes a scanner reads back.
#include "core/report/labels.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/report/reportxml.h"
#include "tests/core/report/barcodescan.h"
#include "tests/core/report/pdftext.h"
#include "tests/support/outsidereader.h"
#include "tests/support/testsupport.h"
#include <QDir>
#include <QTemporaryDir>

using namespace Report;

namespace {
QString sourceLabelDir() { return qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/BarCode"); }

DmServices::LabelRecord record(const QString &code, const QString &name, const QString &barcode)
{
    DmServices::LabelRecord r;
    r[0] = code;
    r[1] = name;
    r[2] = barcode;
    r[3] = QStringLiteral("12.50");
    r[4] = QStringLiteral("11.00");
    r[5] = QStringLiteral("瓶");
    return r;
}

Template sheet(int columns, double gapX, double gapY)
{
    Template t;
    t.pageWidth = 100;
    t.pageHeight = 50;
    t.marginLeft = t.marginTop = t.marginRight = t.marginBottom = 5;
    t.labels.columns = columns;
    t.labels.gapX = gapX;
    t.labels.gapY = gapY;
    Band b;
    b.kind = BandKind::Data;
    b.dataset = QStringLiteral("labels");
    b.height = 18;
    Item it;
    it.rect = QRectF(1, 1, 20, 5);
    it.text = QStringLiteral("[商品名称] [单价]");
    b.items << it;
    t.bands << b;
    return t;
}
}

TEST(LabelLayout, LabelsFillRowsAcrossThenDownThenPages)
{
    QList<Labels::Item> items;
    for (int i = 1; i <= 5; ++i) items << Labels::Item{record(QString::number(i), QStringLiteral("品%1").arg(i), {}), 1};
    QString why;
    ASSERT_EQ(Labels::fill(items, &why), 5);
    // 90 mm content, three labels with 3 mm gaps: 28 mm each; two rows of 18 mm
    // plus a 2 mm gap fit the 40 mm page body, so five labels fit one page.
    Document d = layout(sheet(3, 3, 2), Labels::data(5));
    ASSERT_EQ(d.pageCount(), 1);
    const auto &p = d.pages.at(0).items;
    ASSERT_EQ(p.size(), 5);
    const double xs[] = {6, 37, 68, 6, 37};
    const double ys[] = {6, 6, 6, 26, 26};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(p.at(i).item.rect.x(), xs[i], 1e-9) << i;
        EXPECT_NEAR(p.at(i).item.rect.y(), ys[i], 1e-9) << i;
        EXPECT_EQ(p.at(i).text(1, 1), QStringLiteral("品%1 12.50").arg(i + 1));
    }
    // A third row does not fit: seven labels take two pages (six, then one).
    items << Labels::Item{record(QStringLiteral("6"), QStringLiteral("品6"), {}), 2};
    ASSERT_EQ(Labels::fill(items, &why), 7);
    d = layout(sheet(3, 3, 2), Labels::data(7));
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(d.pages.at(0).items.size(), 6);
    ASSERT_EQ(d.pages.at(1).items.size(), 1);
    EXPECT_NEAR(d.pages.at(1).items.at(0).item.rect.topLeft().y(), 6, 1e-9);
    // A document template (no label sheet) keeps reading bare names as variables.
    Template doc = sheet(3, 0, 0);
    doc.labels = {};
    EXPECT_EQ(layout(doc, Labels::data(1)).pages.at(0).items.at(0).text(1, 1), QStringLiteral(" "));
}

TEST(LabelBuffer, RunsFillFromRecordOneAndRefuseOverCapacity)
{
    QString why;
    // Two items with 2 and 1 labels: records 1, 2 and 3; record 0 stays empty.
    ASSERT_EQ(Labels::fill({{record("A", "甲", "111"), 2}, {record("B", "乙", "222"), 1}, {record("C", "丙", "333"), 0}},
                           &why), 3);
    const auto &buf = DmServices::LabelRecords();
    EXPECT_EQ(buf[1][0], QStringLiteral("A"));
    EXPECT_EQ(buf[2][0], QStringLiteral("A"));
    EXPECT_EQ(buf[3][0], QStringLiteral("B"));
    EXPECT_TRUE(buf[0][0].isEmpty());
    EXPECT_TRUE(buf[4][0].isEmpty());
    QString v;
    ASSERT_TRUE(DmServices::frxReport4GetValue(QStringLiteral("条码"), 2, &v));
    EXPECT_EQ(v, QStringLiteral("222"));

    // A run of exactly the capacity fills every record; one more is refused before
    // anything is written, and says so.
    ASSERT_EQ(Labels::fill({{record("D", "丁", "444"), Labels::Capacity}}, &why), Labels::Capacity);
    EXPECT_EQ(buf[size_t(Labels::Capacity)][0], QStringLiteral("D"));
    EXPECT_EQ(Labels::fill({{record("E", "戊", "555"), 600}, {record("F", "己", "666"), 401}}, &why), -1);
    EXPECT_EQ(why, Labels::overCapacityText(1001));
    EXPECT_TRUE(why.contains(QStringLiteral("1001")) && why.contains(QStringLiteral("1000")));
    EXPECT_EQ(buf[1][0], QStringLiteral("D"));
    // A shorter run empties what the longer one left.
    ASSERT_EQ(Labels::fill({{record("G", "庚", "777"), 1}}, &why), 1);
    EXPECT_TRUE(buf[2][0].isEmpty());
    EXPECT_EQ(Labels::data(1).datasets.value(QStringLiteral("labels")).value(0, QStringLiteral("商品名称")),
              QStringLiteral("庚"));
}

TEST(LabelBuffer, ContentModeChoosesTheBarcodeText)
{
    const struct { int mode; const char *tm, *id; bool gets; const char *out; } cases[] = {
        {0, "6901", "A1", true, "6901"}, {0, "", "A1", false, ""},
        {1, "6901", "A1", true, "A1"},   {1, "6901", "", false, ""},
        {2, "6901", "A1", true, "6901"}, {2, "", "A1", true, "A1"},
    };
    for (const auto &c : cases) {
        QString out;
        EXPECT_EQ(Labels::barcodeFor(c.mode, QString::fromUtf8(c.tm), QString::fromUtf8(c.id), &out), c.gets) << c.mode << c.tm;
        if (c.gets) EXPECT_EQ(out, QString::fromUtf8(c.out));
    }
}

TEST(LabelTemplates, OnlyPlainFileNamesOfTheLabelFolder)
{
    const struct { const char *name; bool plain; } cases[] = {
        {"roll_40x30_code128.xml", true}, {"价签.xml", true}, {"", false}, {".", false}, {"..", false},
        {"../report/xsd.xml", false}, {"/etc/passwd", false}, {"a\\b.xml", false}, {"C:x.xml", false},
        {".hidden.xml", false}, {"sub/x.xml", false},
    };
    for (const auto &c : cases) EXPECT_EQ(Labels::isPlainFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
    Template t;
    QString why;
    EXPECT_FALSE(Labels::load(QStringLiteral("../report/xsd.xml"), &t, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("无效")));
}

TEST(LabelTemplates, DefaultTemplatesPrintBarcodesAScannerReads)
{
    const QStringList files = QDir(sourceLabelDir()).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_GE(files.size(), 5);
    QString why;
    ASSERT_EQ(Labels::fill({{record("00012", "可口可乐500ml", "6901234567892"), 2},
                            {record("00013", "矿泉水", "6923450657713"), 2}},
                           &why), 4);
    for (const QString &f : files) {
        Template t;
        ASSERT_TRUE(loadTemplate(sourceLabelDir() + u'/' + f, &t, &why)) << why.toStdString();
        ASSERT_TRUE(t.isLabelSheet()) << f.toStdString();
        EXPECT_EQ(parseTemplate(templateToXml(t), &t, &why), true);
        const Document d = layout(t, Labels::data(4));
        ASSERT_GE(d.pageCount(), 1);
        // Label printers print at 203 dpi; sheets of labels go through an A4 printer.
        const double dpi = t.pageWidth > 150 ? 300 : 203;
        // Every barcode on every page is read on its own, with a few millimetres of
        // its surroundings as a scanner would see it.
        QStringList read;
        for (int p = 0; p < d.pageCount(); ++p) {
            const QImage page = renderPage(d, p, dpi);
            for (const PlacedItem &pi : d.pages.at(p).items) {
                if (pi.item.kind != ItemKind::Barcode) continue;
                const QRectF mm = pi.item.rect.adjusted(-1, -1, 1, 1);
                const double k = dpi / 25.4;
                const QRect px = QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k).toRect();
                read << BarcodeScan::texts(page.copy(px.intersected(page.rect())));
            }
        }
        read.sort();
        EXPECT_EQ(read, (QStringList{"6901234567892", "6901234567892", "6923450657713", "6923450657713"}))
            << f.toStdString();
    }
}

// A barcode whose check digit is wrong for EAN-13 is named before printing and still
// gets bars: Code 128, which a scanner reads as the digits printed.
TEST(LabelTemplates, AnInvalidEanIsNamedAndPrintedInCode128)
{
    QString why;
    ASSERT_EQ(Labels::fill({{record("00012", "可口可乐500ml", "6901234567890"), 1},
                            {record("00013", "矿泉水", "6923450657713"), 1},
                            {record("00014", "毛巾", "12345"), 1}},
                           &why), 3);
    Template t;
    ASSERT_TRUE(loadTemplate(sourceLabelDir() + QStringLiteral("/roll_40x30_ean13.xml"), &t, &why)) << why.toStdString();
    const QStringList refused = Labels::unprintableBarcodes(t, 3);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("00012 可口可乐500ml（6901234567890）"), QStringLiteral("00014 毛巾（12345）")}));
    EXPECT_TRUE(Labels::unprintableText(refused).contains(QStringLiteral("00012 可口可乐500ml（6901234567890）")));
    EXPECT_TRUE(Labels::unprintableText({}).isEmpty());

    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/labels.pdf");
    ASSERT_TRUE(renderPdf(layout(t, Labels::data(3)), pdf, &why)) << why.toStdString();
    const QStringList read = OutsideReader::pdfBarcodes(pdf, &why);
    EXPECT_EQ(read, (QStringList{QStringLiteral("CODE-128:12345"), QStringLiteral("CODE-128:6901234567890"),
                                 QStringLiteral("EAN-13:6923450657713")}))
        << why.toStdString();
    // and the label's text reads back as printed
    const QString text = PdfText::squeezed(PdfText::read(pdf));
    EXPECT_TRUE(text.contains(QStringLiteral("可口可乐500ml"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("毛巾")));
    EXPECT_TRUE(text.contains(QStringLiteral("单位：瓶")));
}
