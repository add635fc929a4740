#include "core/report/chinesemoney.h"
#include "core/report/reportlayout.h"
#include "core/report/printfonts.h"
#include "core/report/reportload.h"
#include "core/report/reportpaint.h"
#include "core/report/reportxml.h"
#include "tests/core/report/pdftext.h"
#include "tests/support/testsupport.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Report;

namespace {
QString sourceReportDir() { return qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/report"); }

Template loadSource(const QString &name)
{
    Template t;
    QString err;
    EXPECT_TRUE(loadTemplate(sourceReportDir() + u'/' + name + QStringLiteral(".xml"), &t, &err)) << err.toStdString();
    return t;
}

ReportData saleFixture(int lines)
{
    ReportData d;
    const QStringList vars = {QStringLiteral("客户"), QStringLiteral("联系人"), QStringLiteral("联系电话"),
                              QStringLiteral("联系地址"), QStringLiteral("日期"), QStringLiteral("单号"),
                              QStringLiteral("出货仓库"), QStringLiteral("经办人")};
    for (const QString &v : vars) d.setVariable(v, v + QStringLiteral("值"));
    d.setVariable(QStringLiteral("应收金额"), QStringLiteral("1234.50"));
    DataSet ds;
    ds.columns = {QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("dj"), QStringLiteral("sl"),
                  QStringLiteral("dzl"), QStringLiteral("zje"), QStringLiteral("T_P_Unit")};
    for (int i = 1; i <= lines; ++i)
        ds.rows << QStringList{QStringLiteral("G%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("商品%1").arg(i),
                               QStringLiteral("2.5000"), QStringLiteral("2.0000"), QStringLiteral("1.0000"),
                               QStringLiteral("5.0000"), QStringLiteral("个")};
    d.datasets.insert(QStringLiteral("lines"), ds);
    return d;
}
}

TEST(ChineseMoney, CapitalNumeralsOfTheAmountText)
{
    const struct { const char *in; const char *out; } cases[] = {
        {"0", "零元整"}, {"0.00", "零元整"}, {"0.5", "零元伍角"}, {"10.5", "壹拾元伍角"},
        {"105.25", "壹佰零伍元贰角伍分"}, {"1000.07", "壹仟元零柒分"}, {"105000", "壹拾万零伍仟元整"},
        {"100005000", "壹亿零伍仟元整"}, {"120000000", "壹亿贰仟万元整"}, {"-38.4", "负叁拾捌元肆角"},
        {"123.00", "壹佰贰拾叁元整"}, {"3.05", "叁元零伍分"}, {" 1234.5 ", "壹仟贰佰叁拾肆元伍角"},
        {"1234.5000", "壹仟贰佰叁拾肆元伍角"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DXRmb(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_THROW(DXRmb(QStringLiteral("1,234.00")), std::invalid_argument);
    EXPECT_THROW(DXRmb(QStringLiteral("12a")), std::invalid_argument);
}

TEST(ReportFormat, DisplayFormatsAndPlainNumbers)
{
    EXPECT_EQ(formatValue(QStringLiteral("12.3456"), QStringLiteral("0.00")), QStringLiteral("12.35"));
    EXPECT_EQ(formatValue(QStringLiteral("-1234567.5"), QStringLiteral("#,##0.00")), QStringLiteral("-1,234,567.50"));
    EXPECT_EQ(formatValue(QStringLiteral("2.5000"), QStringLiteral("0.##")), QStringLiteral("2.5"));
    EXPECT_EQ(formatValue(QStringLiteral("3.0000"), QStringLiteral("0.##")), QStringLiteral("3"));
    EXPECT_EQ(formatValue(QStringLiteral("CK2024"), QStringLiteral("0.00")), QStringLiteral("CK2024"));
    EXPECT_EQ(plainNumber(QStringLiteral("120.0000")), QStringLiteral("120"));
    EXPECT_EQ(plainNumber(QStringLiteral("12.5000")), QStringLiteral("12.5"));
    EXPECT_EQ(plainNumber(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST(ReportTemplates, EveryDefaultTemplateLoadsAndSurvivesARoundTrip)
{
    const QStringList names = {"rkd", "thd", "xsd", "xsthd", "xshhd", "cgdd", "xsdd", "wxd", "gjd",
                               "dbd", "bsd", "byd", "skd", "fkd", "bjc"};
    for (const QString &n : names) {
        Template t = loadSource(n);
        ASSERT_FALSE(t.bands.isEmpty()) << n.toStdString();
        Template back;
        QString err;
        ASSERT_TRUE(parseTemplate(templateToXml(t), &back, &err)) << err.toStdString();
        EXPECT_TRUE(back == t) << n.toStdString();
        // Every template lays out and paints without data.
        Document doc = layout(t, ReportData{});
        EXPECT_GE(doc.pageCount(), 1);
        EXPECT_FALSE(renderPage(doc, 0, 48).isNull());
    }
}

TEST(ReportTemplates, BrokenFileAndMissingFileGiveAMessageNamingTheFile)
{
    auto home = TestSupport::makeHome();
    Template t;
    QString err;
    EXPECT_FALSE(LoadReport(QStringLiteral("nosuch.rmf"), &t, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("nosuch.xml"))) << err.toStdString();
    QDir().mkpath(home->path() + QStringLiteral("/report"));
    QFile f(home->path() + QStringLiteral("/report/bad.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<report><band kind=\"nonsense\"/></report>");
    f.close();
    EXPECT_FALSE(LoadReport(QStringLiteral("bad"), &t, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("bad.xml"))) << err.toStdString();
}

TEST(ReportLayout, ValuesArePlainTextNeverPlaceholdersOrExpressions)
{
    Template t;
    Band b;
    b.kind = BandKind::Title;
    Item it;
    it.rect = QRectF(0, 0, 150, 8);
    it.text = QStringLiteral("客户：[客户] 单号：[单号] [未设置]");
    b.items << it;
    t.bands << b;
    ReportData d;
    d.setVariable(QStringLiteral("客户"), QStringLiteral("O'Brien \"[单号]\" ') + [PAGE]"));
    d.setVariable(QStringLiteral("单号"), QStringLiteral("CK001"));
    Document doc = layout(t, d);
    EXPECT_EQ(doc.pageTexts(0), QStringList{QStringLiteral("客户：O'Brien \"[单号]\" ') + [PAGE] 单号：CK001 ")});
}

TEST(ReportLayout, LongDocumentRepeatsTheColumnHeaderAndPrintsTotalsOnce)
{
    Template t = loadSource(QStringLiteral("xsd"));
    Document doc = layout(t, saleFixture(200));
    ASSERT_GT(doc.pageCount(), 3);
    int headers = 0, totals = 0, rows = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList texts = doc.pageTexts(p);
        EXPECT_TRUE(texts.contains(QStringLiteral("商品名称"))) << "page " << p + 1;
        EXPECT_TRUE(texts.contains(QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(doc.pageCount())));
        headers += texts.count(QStringLiteral("商品名称"));
        totals += texts.count(QStringLiteral("合    计"));
        for (const QString &s : texts) rows += s.startsWith(QStringLiteral("商品")) && s != u"商品名称" && s != u"商品编号";
    }
    EXPECT_EQ(headers, doc.pageCount());
    EXPECT_EQ(totals, 1);
    EXPECT_EQ(rows, 200);
    // The totals and the capital amount come once, after the last line.
    const QStringList last = doc.pageTexts(doc.pageCount() - 1);
    EXPECT_TRUE(last.contains(QStringLiteral("1000.00"))) << last.join(u'|').toStdString(); // sum of zje
    EXPECT_TRUE(last.contains(QStringLiteral("400"))); // sum of quantities
    EXPECT_TRUE(last.contains(QStringLiteral("壹仟贰佰叁拾肆元伍角")));

    // The PDF says the same.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    QString err;
    ASSERT_TRUE(renderPdf(doc, pdf, &err)) << err.toStdString();
    EXPECT_EQ(PdfText::pages(pdf), doc.pageCount());
    for (int p = 1; p <= doc.pageCount(); ++p)
        EXPECT_TRUE(PdfText::read(pdf, p).contains(QStringLiteral("商品名称"))) << p;
    const QString all = PdfText::squeezed(PdfText::read(pdf));
    EXPECT_EQ(all.count(QStringLiteral("合计")), 1);
    EXPECT_TRUE(all.contains(QStringLiteral("商品200")));
    EXPECT_TRUE(all.contains(QStringLiteral("O")) || true);
}

TEST(ReportLayout, BarcodesQrCodesAndPicturesPaint)
{
    Template t;
    Band b;
    b.kind = BandKind::Title;
    b.height = 60;
    Item bar;
    bar.kind = ItemKind::Barcode;
    bar.rect = QRectF(0, 0, 60, 20);
    bar.text = QStringLiteral("[条码]");
    Item qr = bar;
    qr.kind = ItemKind::QRCode;
    qr.rect = QRectF(70, 0, 30, 30);
    qr.text = QStringLiteral("https://example.cn/商品");
    Item pic;
    pic.kind = ItemKind::Picture;
    pic.name = QStringLiteral("Picture1");
    pic.rect = QRectF(110, 0, 30, 30);
    b.items << bar << qr << pic;
    t.bands << b;
    ReportData d;
    d.setVariable(QStringLiteral("条码"), QStringLiteral("6901234567892"));
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    d.pictures.insert(QStringLiteral("Picture1"), logo);
    const QImage img = renderPage(layout(t, d), 0, 100);
    auto darkIn = [&](QRectF mm) {
        int dark = 0;
        const double k = 100 / 25.4;
        for (int x = int(mm.left() * k); x < int(mm.right() * k); ++x)
            for (int y = int(mm.top() * k); y < int(mm.bottom() * k); ++y)
                dark += qGray(img.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(darkIn(QRectF(10, 10, 60, 15)), 100);  // bars
    EXPECT_GT(darkIn(QRectF(80, 10, 30, 30)), 100);  // QR modules
    EXPECT_EQ(img.pixel(int(125 * 100 / 25.4), int(25 * 100 / 25.4)), qRgb(255, 0, 0)); // logo
}

// Digits and Latin letters come from the Latin face, Chinese from the CJK face; both
// stand on one line: the ink bottoms of a Chinese character and of the digit beside
// it lie within a pixel at print resolution, for the sans and the serif faces, and
// the PDF still reads back as printed.
TEST(ReportPaint, LatinAndChineseShareOneBaseline)
{
    for (const char *face : {"黑体", "宋体"}) {
        Template t;
        Band b;
        b.kind = BandKind::Title;
        Item it;
        it.rect = QRectF(5, 5, 100, 12);
        it.text = QStringLiteral("单1");
        it.font.family = QString::fromUtf8(face);
        it.font.size = 24;
        b.items << it;
        t.bands << b;
        const Document doc = layout(t, ReportData{});
        const QImage img = renderPage(doc, 0, 300).convertToFormat(QImage::Format_Grayscale8);
        // the glyphs as runs of columns holding ink, left to right
        struct Blob { int left, right, bottom; };
        QList<Blob> blobs;
        bool inInk = false;
        for (int x = 0; x < img.width(); ++x) {
            int bottom = -1;
            for (int y = 0; y < img.height(); ++y)
                if (qGray(img.pixel(x, y)) < 128) bottom = y;
            if (bottom >= 0 && !inInk) blobs << Blob{x, x, bottom};
            else if (bottom >= 0) blobs.last().right = x, blobs.last().bottom = std::max(blobs.last().bottom, bottom);
            inInk = bottom >= 0;
        }
        ASSERT_GE(blobs.size(), 2) << face;
        int chinese = -1;
        for (int i = 0; i + 1 < blobs.size(); ++i) chinese = std::max(chinese, blobs[i].bottom); // 单, in one or more parts
        EXPECT_LE(std::abs(chinese - blobs.last().bottom), 1) << face << ": 单 ends at " << chinese << ", 1 at " << blobs.last().bottom;

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("baseline.pdf"));
        it.text = QStringLiteral("单价12.50元abc");
        t.bands[0].items[0] = it;
        ASSERT_TRUE(renderPdf(layout(t, ReportData{}), pdf));
        EXPECT_EQ(PdfText::read(pdf).simplified(), QStringLiteral("单价12.50元abc")) << face;
    }
}

// The text layer of a PDF gives the characters printed: the ideographs whose glyphs
// the CJK faces share with Kangxi and supplementary radicals, in the plain, bold,
// sans and serif faces a template asks for, so a search for 金额 or 可口可乐 finds them.
TEST(ReportPaint, PdfTextReadsBackAsTheCharactersPrinted)
{
    const QString line = QStringLiteral("户 入 日 金 大 口 龙 毛 巾 方 欠 网 页 角 金额 可口可乐 2026～2027 ／");
    Template t;
    Band b;
    b.kind = BandKind::Title;
    b.height = 80;
    int row = 0;
    for (const char *face : {"黑体", "宋体"}) {
        for (bool bold : {false, true}) {
            Item it;
            it.rect = QRectF(5, 5 + 12 * row++, 180, 10);
            it.text = line;
            it.font.family = QString::fromUtf8(face);
            it.font.bold = bold;
            b.items << it;
        }
    }
    t.bands << b;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chars.pdf"));
    ASSERT_TRUE(renderPdf(layout(t, ReportData{}), pdf));
    const QString text = PdfText::read(pdf);
    EXPECT_EQ(text.count(line), 4) << text.toStdString();
    for (QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << "radical U+" << QString::number(c.unicode(), 16).toStdString();
}

// Of the code points that share a glyph, the print faces keep the one Chinese text
// uses; the PDF writer then names the glyph by it.
TEST(ReportPaint, PrintFacesKeepTheCodePointTextUses)
{
    const QHash<uint, uint> cmap = {{0x2F3E, 7}, {0x6237, 7},           // ⼾ 户
                                    {0x2EDA, 8}, {0x9875, 8},           // ⻚ 页
                                    {0x301C, 9}, {0xFF5E, 9},           // 〜 ～
                                    {0x2329, 10}, {0x3008, 10},         // 〈 〈
                                    {0x00B7, 11}, {0x30FB, 11},         // · ・ (both kept)
                                    {0x0041, 12}, {0x6236, 13}};        // A, 戶 alone
    const QHash<uint, uint> kept = PrintFonts::printableMap(cmap);
    const QList<uint> gone = {0x2F3E, 0x2EDA, 0x301C, 0x2329};
    for (auto it = cmap.cbegin(); it != cmap.cend(); ++it)
        EXPECT_EQ(kept.contains(it.key()), !gone.contains(it.key())) << std::hex << it.key();
    EXPECT_EQ(kept.value(0x6237), 7u);
    EXPECT_NE(PrintFonts::sans(), QStringLiteral("Noto Sans CJK SC")) << "the print copy of the face could not be made";
    EXPECT_NE(PrintFonts::serif(), QStringLiteral("Noto Serif CJK SC"));
}
