// The raw 58 mm receipt byte for byte: columns, titles, payment block, member block,
// copies and drawer pulse, returns, pictures; and the data of the template receipts.
#include "core/base/gbcodec.h"
#include "core/report/reportlayout.h"
#include "core/report/reportload.h"
#include "core/report/reportpaint.h"
#include "pos/engine/receipt.h"
#include "tests/core/report/pdftext.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Pos;

namespace {
QByteArray text(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) out += GbCodec::toGb18030(l) + '\x0A';
    return out;
}
const QString kDashes(32, u'-');
const QByteArray kPulse("\x1B\x70\x00\x3C\xFF", 5);

ReceiptLine line(const char *code, const QString &name, Currency dj, Currency sl, Currency dzl = 1)
{
    ReceiptLine l;
    l.code = QString::fromLatin1(code);
    l.name = name;
    l.dj = dj;
    l.sl = sl;
    l.dzl = dzl;
    l.zhj = dj * dzl;
    l.zje = dj * dzl * sl;
    return l;
}

ReceiptRecord sale()
{
    ReceiptRecord r;
    r.number = QStringLiteral("LS2024051703-0001");
    r.dateTime = QStringLiteral("2024-05-17 10:00:00");
    r.handler = QStringLiteral("张三");
    r.cashier = QStringLiteral("收银三");
    r.lines << line("A1", QStringLiteral("可口可乐汽水"), Currency::fromString(u"3.5"), 2)
            << line(" 1234567890", QStringLiteral("面包"), 5, Currency::fromString(u"1.5"), Currency::fromString(u"0.9"));
    r.figures.number = r.number;
    r.figures.receivable = Currency::fromString(u"13.75");
    r.figures.change = Currency::fromString(u"6.25");
    r.figures.cash = Currency::fromString(u"13.75");
    return r;
}

// A return at the counter: one line taken back, paid back partly in cash, partly onto
// the member's card, as the sale saves it (amounts below 0).
ReceiptRecord goodsTakenBack()
{
    ReceiptRecord r = sale();
    r.lines = {line("A1", QStringLiteral("可乐"), Currency::fromString(u"3.5"), -1)};
    r.figures.receivable = Currency::fromString(u"-3.5");
    r.figures.cash = -2;
    r.figures.storedValue = Currency::fromString(u"-1.5");
    r.figures.change = Currency::fromString(u"-0.5");
    return r;
}

ReceiptSettings settings()
{
    ReceiptSettings s;
    s.style = Raw58;
    s.printer = QStringLiteral("/dev/usb/lp0");
    s.title1 = QStringLiteral("欢迎光临");
    s.title2 = QStringLiteral("Korvex 超市");
    s.footer1 = QStringLiteral("谢谢惠顾");
    s.blankLines = 3;
    return s;
}

// The lines between "实收金额" and the next dashes.
QStringList paymentBlock(const QByteArray &receipt)
{
    const QStringList all = GbCodec::fromGbk(receipt).split(u'\n');
    QStringList out;
    int i = 0;
    while (i < all.size() && !all[i].startsWith(QStringLiteral("实收金额："))) ++i;
    for (++i; i < all.size() && all[i] != kDashes; ++i) out << all[i];
    return out;
}
}

TEST(RawReceipt, WholeReceipt)
{
    // the text bytes are GBK's for Chinese characters
    EXPECT_EQ(GbCodec::toGb18030(QStringLiteral("单号:")).toHex(' '), QByteArray("b5 a5 ba c5 3a"));
    const QByteArray expected = QByteArray("\x1B\x21\x30", 3) + text({QStringLiteral("    欢迎光临")})
                                + QByteArray("\x1B\x21\x00", 3)
                                + text({QStringLiteral("           Korvex 超市"),
                                        kDashes,
                                        QStringLiteral("单号:LS2024051703-0001"),
                                        QStringLiteral("消费时间:2024-05-17 10:00:00"),
                                        QStringLiteral("经办人:张三"),
                                        QStringLiteral("操作员:收银三"),
                                        kDashes,
                                        QStringLiteral("商品名称  原价/售价 数量   金额"),
                                        kDashes,
                                        QStringLiteral("可口可乐汽水原价:3.50"),
                                        QStringLiteral("A1         3.50    2     7.00"),
                                        QStringLiteral("面包      原价:5.00"),
                                        QStringLiteral("123456     4.50    1.5   6.75"),
                                        kDashes,
                                        QStringLiteral("消费共 2项  总数量:3.5"),
                                        QStringLiteral("总金额:13.75元"),
                                        QStringLiteral("实收金额：20.00元"),
                                        QStringLiteral("找零金额：6.25元"),
                                        QStringLiteral("现金付款：13.75元"),
                                        kDashes,
                                        QStringLiteral("谢谢惠顾")})
                                + QByteArray(3, '\x0A');
    EXPECT_EQ(GbCodec::fromGbk(RawReceipt(sale(), settings())).toStdString(), GbCodec::fromGbk(expected).toStdString());
    EXPECT_EQ(RawReceipt(sale(), settings()), expected);
}

// A goods line of the 58 mm roll never runs past its 32 columns: a name that leaves
// no room for the price goes on a line of its own (a name wider than the roll wraps
// at a character), the price under it from column 11.
TEST(RawReceipt, ALongGoodsNameWrapsWithinTheRoll)
{
    struct Case { QString name; QStringList rows; };
    const Case cases[] = {
        {QStringLiteral("可口可乐汽水"), {QStringLiteral("可口可乐汽水原价:12.50")}},                  // 12 + 10 columns
        {QStringLiteral("乐事薯片原味大礼包装"), {QStringLiteral("乐事薯片原味大礼包装原价:12.50")}}, // 20 + 10 columns
        {QStringLiteral("乐事薯片原味大礼包超值装"),
         {QStringLiteral("乐事薯片原味大礼包超值装"), QStringLiteral("          原价:12.50")}},
        {QStringLiteral("乐事薯片原味大礼包超值装特惠组合十八"),
         {QStringLiteral("乐事薯片原味大礼包超值装特惠组合"), QStringLiteral("十八"), QStringLiteral("          原价:12.50")}},
        {QStringLiteral("Lay's potato chips original 200g"),
         {QStringLiteral("Lay's potato chips original 200g"), QStringLiteral("          原价:12.50")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ReceiptRecord r = sale();
        r.lines = {line("A1", c.name, Currency::fromString(u"12.5"), 1)};
        const QStringList all = GbCodec::fromGbk(RawReceipt(r, settings())).split(u'\n');
        for (const QString &l : all) EXPECT_LE(GbCodec::columns(l), 32) << l.toStdString();
        const qsizetype at = all.indexOf(QStringLiteral("商品名称  原价/售价 数量   金额")) + 2;
        ASSERT_GT(at, 1);
        EXPECT_EQ(all.mid(at, c.rows.size()), c.rows);
        EXPECT_EQ(all.value(at + c.rows.size()), QStringLiteral("A1         12.50   1     12.50"));
    }
}

TEST(RawReceipt, CopiesPulseAndPayments)
{
    const ReceiptRecord r = sale();
    ReceiptSettings s = settings();
    const QByteArray one = RawReceipt(r, s);
    s.copies = 2;
    s.drawer = true;
    EXPECT_EQ(RawReceipt(r, s), kPulse + one + one); // one pulse, two copies in one block
    s.copies = 0;
    EXPECT_EQ(RawReceipt(r, s), kPulse);

    // change 0 and cash only: only the cash line
    ReceiptRecord exact = r;
    exact.figures.change = 0;
    EXPECT_EQ(paymentBlock(RawReceipt(exact, settings())), QStringList{QStringLiteral("现金付款：13.75元")});

    // every payment kind, in order, each only when not zero
    ReceiptRecord split = r;
    split.figures.cash = 0;
    split.figures.storedValue = 5;
    split.figures.voucher = 2;
    split.figures.discount = Currency::fromString(u"0.25");
    EXPECT_EQ(paymentBlock(RawReceipt(split, settings())),
              (QStringList{QStringLiteral("找零金额：6.25元"), QStringLiteral("储值卡付款：5.00元"),
                           QStringLiteral("代金券付款：2.00元"), QStringLiteral("优惠金额：0.25元")}));
}

TEST(RawReceipt, MemberReturnsAndPictures)
{
    ReceiptRecord r = sale();
    const QString plain = GbCodec::fromGbk(RawReceipt(r, settings()));
    EXPECT_FALSE(plain.contains(QStringLiteral("会员")));

    r.member = ReceiptMember{QStringLiteral("M1"), QStringLiteral("会员一"), QStringLiteral("普通"), {}, {}, 1, 120, 480, 105};
    const QString withMember = GbCodec::fromGbk(RawReceipt(r, settings()));
    EXPECT_TRUE(withMember.contains(QStringLiteral("现金付款：13.75元\n") + kDashes
                                    + QStringLiteral("\n会员卡号：M1\n会员姓名：会员一\n累计消费：120.00\n累计积分：105\n"
                                                     "卡内余额：480.00元\n")
                                    + kDashes + QStringLiteral("\n谢谢惠顾\n")));

    // a return: its line negative as taken back, what went back to the customer as the
    // checkout showed it (positive, 应退/实退, 退款), a negative change prints nothing
    const QString ret = GbCodec::fromGbk(RawReceipt(goodsTakenBack(), settings()));
    EXPECT_TRUE(ret.contains(QStringLiteral("\nA1         3.50    -1    -3.50\n")));
    EXPECT_TRUE(ret.contains(QStringLiteral("消费共 1项  总数量:-1\n应退金额:3.50元\n实退金额：3.50元\n现金退款：2.00元\n"
                                            "储值卡退款：1.50元\n")))
        << ret.toStdString();
    EXPECT_FALSE(ret.contains(QStringLiteral("找零")));
    EXPECT_FALSE(ret.contains(QStringLiteral("付款")));

    // the logo opens every copy, the QR code follows the footers, before the blank lines
    ReceiptSettings s = settings();
    const QByteArray plainBytes = RawReceipt(sale(), s);
    s.logo = s.qrCode = true;
    const QByteArray logo("<LOGO>"), qr("<QR>");
    const QByteArray withPictures = RawReceipt(sale(), s, logo, qr);
    const QByteArray tail = QByteArray(3, '\x0A');
    EXPECT_EQ(withPictures, logo + plainBytes.chopped(3) + qr + tail);
}

TEST(RawReceipt, TemplateData)
{
    ReceiptRecord r = sale();
    r.warehouse = QStringLiteral("主仓库");
    Report::ReportData d = ReceiptReportData(r, Roll76);
    EXPECT_EQ(d.variables.value(QStringLiteral("单号")), r.number);
    EXPECT_EQ(d.variables.value(QStringLiteral("实收金额")), QStringLiteral("20.00"));
    EXPECT_EQ(d.variables.value(QStringLiteral("找零金额")), QStringLiteral("6.25"));
    EXPECT_EQ(d.variables.value(QStringLiteral("收银员")), QStringLiteral("收银三"));
    EXPECT_FALSE(d.variables.contains(QStringLiteral("出货仓库")));
    EXPECT_FALSE(d.variables.contains(QStringLiteral("会员编号")));
    EXPECT_FALSE(d.variables.contains(QStringLiteral("本次积分")));
    const Report::DataSet &lines = d.datasets[QStringLiteral("lines")];
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(Currency::fromString(lines.value(1, QStringLiteral("zje"))), Currency::fromString(u"6.75"));
    EXPECT_EQ(Currency::fromString(lines.value(1, QStringLiteral("zhj"))), Currency::fromString(u"4.5"));

    r.member = ReceiptMember{QStringLiteral("M1"), QStringLiteral("会员一"), QStringLiteral("金卡"), QStringLiteral("139"),
                             QStringLiteral("北京"), Currency::fromString(u"0.9"), 120, 480, 105};
    r.figures.points = 7;
    d = ReceiptReportData(r, DocumentStyle);
    EXPECT_EQ(d.variables.value(QStringLiteral("出货仓库")), QStringLiteral("主仓库"));
    EXPECT_EQ(d.variables.value(QStringLiteral("会员折扣")), QStringLiteral("0.9"));
    EXPECT_EQ(d.variables.value(QStringLiteral("会员积分")), QStringLiteral("105"));
    EXPECT_EQ(d.variables.value(QStringLiteral("本次积分")), QStringLiteral("7"));
    EXPECT_EQ(d.variables.value(QStringLiteral("卡内余额")), QStringLiteral("480.00"));
    EXPECT_EQ(d.variables.value(QStringLiteral("联系地址")), QStringLiteral("北京"));
}

TEST(RawReceipt, TemplatesPrintTheReceipt)
{
    ReceiptRecord r = sale();
    r.warehouse = QStringLiteral("主仓库");
    r.member = ReceiptMember{QStringLiteral("M1"), QStringLiteral("会员一"), QStringLiteral("金卡"), QStringLiteral("139"),
                             QStringLiteral("北京"), Currency::fromString(u"0.9"), 120, 480, 105};
    QTemporaryDir dir;
    for (int style : {int(Roll76), int(DocumentStyle)}) {
        SCOPED_TRACE(style);
        Report::Template t;
        QString error;
        ASSERT_TRUE(Report::LoadReport(ReceiptTemplate(style), &t, &error)) << error.toStdString();
        Report::ReportData d = ReceiptReportData(r, style);
        if (style == DocumentStyle) Report::setCompanyBlock(d, {QStringLiteral("岚拓商店"), {}, {}, {}, {}, {}, {}});
        const Report::Document doc = Report::layout(t, d);
        const QString pdf = dir.filePath(QStringLiteral("r%1.pdf").arg(style));
        ASSERT_TRUE(Report::renderPdf(doc, pdf));
        if (qEnvironmentVariableIsSet("KORVEX_KEEP_RECEIPT_PNG"))
            Report::renderPage(doc, 0, 150).save(QStringLiteral("/tmp/receipt-style%1.png").arg(style));
        const QString text = PdfText::squeezed(PdfText::read(pdf)); // exactly as printed
        for (const char16_t *part : {u"LS2024051703-0001", u"可口可乐汽水", u"面包", u"6.75", u"13.75", u"实收金额：20.00",
                                     u"会员姓名：会员一", u"会员折扣：0.9"})
            EXPECT_TRUE(text.contains(QString::fromUtf16(part))) << QString::fromUtf16(part).toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("岚拓商店")), style == DocumentStyle);

        // a return prints what went back to the customer as the checkout showed it
        Report::ReportData back = ReceiptReportData(goodsTakenBack(), style);
        const struct { const char *name, *caption, *value; } figures[] = {
            {"实收金额", "实退金额", "3.50"}, {"现金付款", "现金退款", "2.00"}, {"储值卡付款", "储值卡退款", "1.50"},
            {"积分付款", "积分退款", "0.00"}, {"找零金额", "找零金额", "0.00"},
        };
        for (const auto &f : figures) {
            EXPECT_EQ(back.variables.value(QString::fromUtf8(f.name)), QString::fromUtf8(f.value)) << f.name;
            EXPECT_EQ(back.variables.value(QString::fromUtf8(f.name) + QStringLiteral("名称")), QString::fromUtf8(f.caption)) << f.name;
        }
        if (style == DocumentStyle) Report::setCompanyBlock(back, {QStringLiteral("岚拓商店"), {}, {}, {}, {}, {}, {}});
        const QString backPdf = dir.filePath(QStringLiteral("back%1.pdf").arg(style));
        ASSERT_TRUE(Report::renderPdf(Report::layout(t, back), backPdf));
        const QString backText = PdfText::squeezed(PdfText::read(backPdf));
        for (const char16_t *part : {u"实退金额：3.50", u"现金退款：2.00", u"储值卡退款：1.50", u"-3.50"})
            EXPECT_TRUE(backText.contains(QString::fromUtf16(part))) << QString::fromUtf16(part).toStdString() << "\n"
                                                                     << backText.toStdString();
        for (const char16_t *part : {u"实收", u"付款", u"-2.00", u"-1.50"})
            EXPECT_FALSE(backText.contains(QString::fromUtf16(part))) << QString::fromUtf16(part).toStdString();
    }
}
