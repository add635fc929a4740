// Printing a saved counter receipt: read back from the server or the offline file by
// its number, in every style, with the document's own member.
#include "core/base/gbcodec.h"
#include "core/base/inifile.h"
#include "pos/engine/localfile.h"
#include "pos/engine/posdevices.h"
#include "pos/engine/receipt.h"
#include "tests/pos/capture.h"
#include "tests/pos/posfixture.h"
#include "tests/support/cupsqueue.h"
#include <QFile>
#include <QImage>

using namespace PosTest;

namespace {
class ReceiptPrint : public CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        capture = std::make_unique<PrinterCapture>(home->filePath(QStringLiteral("lp0")));
        printer = capture->path();
        IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
        ini.WriteInteger(QStringLiteral("F_xp"), QStringLiteral("RadioButton1"), Pos::Raw58);
        ini.WriteString(QStringLiteral("F_xp"), QStringLiteral("Print_Name"), printer);
        ini.WriteInteger(QStringLiteral("F_xp"), QStringLiteral("kh"), 0);
    }
    // A receipt as the sale saves it: head and one movement row a line.
    void saveReceipt(const QString &no, const QString &member)
    {
        checkBooks = false; // written by hand, outside any posting
        exec(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, Personnel_Name, bz,"
                            " dj_zt, Settlement, SS, sm, YH, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, U_Name, XS_CB, Chain_ID, jf, FK_JF,"
                            " XF_JF) values (:v0, '2024-05-17 10:00:00', :v1, '', '主仓库', 12.5, 12.5, 0, '张三', 'POS销售', 1,"
                            " '现金', 12.5, '', 0, 2.5, 10, 0, 0, '收银三', 0, '02', 6, 0, 0)"),
             {no, member});
        exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, dzl, T_P_Unit,"
                            " T_P_Tm, bz, Unit_SL, T_SL) values (:v0, 4, 'POS销售', 'F1', 2.5, 5, 0,"
                            " '2024-05-17 10:00:00', '收银三', '主仓库', 1, '个', '', '销售', 5, 5)"),
             {no});
    }
    QString printed() { return GbCodec::fromGbk(capture->take()); }
    Pos::TicketFigures figures(const QString &no)
    {
        Pos::TicketFigures f;
        f.number = no;
        f.points = 6;
        f.receivable = Currency::fromString(u"12.5");
        f.change = Currency::fromString(u"7.5");
        f.cash = Currency::fromString(u"2.5");
        f.storedValue = 10;
        return f;
    }
    std::unique_ptr<PrinterCapture> capture;
    QString printer;
};
}

TEST_F(ReceiptPrint, RawReceiptFromTheServer)
{
    saveReceipt(QStringLiteral("LS2024051703-0001"), QStringLiteral("M1"));
    saveReceipt(QStringLiteral("LS2024051703-0002"), QString());
    Pos::PosDevices devices;
    ASSERT_TRUE(devices.PrintTicket(figures(QStringLiteral("LS2024051703-0001"))));
    const QString first = printed();
    EXPECT_TRUE(first.contains(QStringLiteral("单号:LS2024051703-0001\n消费时间:2024-05-17 10:00:00\n经办人:张三\n操作员:收银三\n")));
    EXPECT_TRUE(first.contains(QStringLiteral("先进商品  原价:2.50\nF1         2.50    5     12.50\n")));
    EXPECT_TRUE(first.contains(QStringLiteral("实收金额：20.00元\n找零金额：7.50元\n现金付款：2.50元\n储值卡付款：10.00元\n")));
    // the document's member, with its figures after the sale
    EXPECT_TRUE(first.contains(QStringLiteral("会员卡号：M1\n会员姓名：会员一\n累计消费：0.00\n累计积分：100\n卡内余额：500.00元\n")));

    // a document without member prints no member block; a reprint has no change
    ASSERT_TRUE(Pos::PrintSavedTicket(devices, QStringLiteral("LS2024051703-0002")));
    const QString second = printed();
    EXPECT_FALSE(second.contains(QStringLiteral("会员")));
    EXPECT_TRUE(second.contains(QStringLiteral("实收金额：12.50元\n现金付款：2.50元\n储值卡付款：10.00元\n")));
    EXPECT_FALSE(Pos::PrintSavedTicket(devices, QStringLiteral("LS2024051703-0099")));

    // pictures: a logo that does not load prints nothing at all
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteBool(QStringLiteral("xp"), QStringLiteral("CheckBox2"), true);
    ini.WriteString(QStringLiteral("xp"), QStringLiteral("AdvEdit11"), home->filePath(QStringLiteral("none.bmp")));
    EXPECT_FALSE(devices.PrintTicket(figures(QStringLiteral("LS2024051703-0002"))));
    EXPECT_TRUE(printed().isEmpty());
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::black);
    ASSERT_TRUE(dot.save(home->filePath(QStringLiteral("logo.bmp")), "BMP"));
    ini.WriteString(QStringLiteral("xp"), QStringLiteral("AdvEdit11"), home->filePath(QStringLiteral("logo.bmp")));
    QImage qr(2, 30, QImage::Format_RGB32);
    qr.fill(Qt::white);
    qr.setPixel(1, 29, qRgb(0, 0, 0));
    ASSERT_TRUE(qr.save(home->filePath(QStringLiteral("qr.bmp")), "BMP"));
    ini.WriteBool(QStringLiteral("xp"), QStringLiteral("CheckBox3"), true);
    ini.WriteString(QStringLiteral("xp"), QStringLiteral("AdvEdit12"), home->filePath(QStringLiteral("qr.bmp")));
    ini.WriteString(QStringLiteral("F_xp"), QStringLiteral("jz1"), QStringLiteral("谢谢"));
    EXPECT_TRUE(devices.PrintTicket(figures(QStringLiteral("LS2024051703-0002"))));
    const QByteArray bytes = capture->take();
    // the logo first; the QR code after the footer, the last thing with no blank lines
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x1B\x40\x0A\x1B\x33\x18\x1B\x2A\x21\x01\x00\x80\x00\x00\x1B\x33\x1E\x0A", 18)));
    const QByteArray qrBands = QByteArray("\x1B\x40\x0A\x1B\x33\x18", 6) + QByteArray("\x1B\x2A\x21\x02\x00", 5)
                               + QByteArray(6, '\0') + '\x0A' + QByteArray("\x1B\x2A\x21\x02\x00", 5)
                               + QByteArray("\x00\x00\x00\x04\x00\x00", 6) + QByteArray("\x1B\x33\x1E\x0A", 4);
    EXPECT_TRUE(bytes.endsWith(GbCodec::toGb18030(QStringLiteral("谢谢\n")) + qrBands)) << bytes.right(40).toHex(' ').toStdString();

    // no printer: nothing printed, no error
    ini.WriteString(QStringLiteral("F_xp"), QStringLiteral("Print_Name"), QString());
    EXPECT_FALSE(devices.PrintTicket(figures(QStringLiteral("LS2024051703-0002"))));
}

// A receipt sent to a CUPS queue is found there by its number.
TEST_F(ReceiptPrint, ACupsJobIsNamedAfterTheReceipt)
{
    CupsQueue queue;
    ASSERT_TRUE(queue.ok()) << queue.error().toStdString();
    IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteString(QStringLiteral("F_xp"), QStringLiteral("Print_Name"), queue.queue());
    saveReceipt(QStringLiteral("LS2024051703-0001"), QString());
    Pos::PosDevices devices;
    ASSERT_TRUE(devices.PrintTicket(figures(QStringLiteral("LS2024051703-0001"))));
    EXPECT_EQ(queue.jobNames(), QStringList{QStringLiteral("LS2024051703-0001 销售小票")});
}

TEST_F(ReceiptPrint, TemplateStyles)
{
    saveReceipt(QStringLiteral("LS2024051703-0001"), QStringLiteral("M1"));
    exec(QStringLiteral("delete from Company"));
    exec(QStringLiteral("insert into Company (C_Name, C_Address, C_Tel) values ('岚拓商店', '人民路1号', '010-1234')"));
    QList<Report::ReportData> shown;
    QList<Report::Template> templates;
    Pos::PosDevices devices([&](const Report::Template &t, const Report::ReportData &d) {
        templates << t;
        shown << d;
    });
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteInteger(QStringLiteral("F_xp"), QStringLiteral("RadioButton1"), Pos::Roll76);
    ASSERT_TRUE(devices.PrintTicket(figures(QStringLiteral("LS2024051703-0001"))));
    ini.WriteInteger(QStringLiteral("F_xp"), QStringLiteral("RadioButton1"), Pos::DocumentStyle);
    ASSERT_TRUE(devices.PrintTicket(figures(QStringLiteral("LS2024051703-0001"))));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(templates[0].pageWidth, 76);
    for (const Report::ReportData &d : shown) {
        EXPECT_EQ(d.variables.value(QStringLiteral("单号")), QStringLiteral("LS2024051703-0001"));
        EXPECT_EQ(d.variables.value(QStringLiteral("经办人")), QStringLiteral("张三"));
        EXPECT_EQ(d.variables.value(QStringLiteral("实收金额")), QStringLiteral("20.00"));
        EXPECT_EQ(d.variables.value(QStringLiteral("会员编号")), QStringLiteral("M1"));
        EXPECT_EQ(d.variables.value(QStringLiteral("会员类型")), QStringLiteral("普通"));
        EXPECT_EQ(d.variables.value(QStringLiteral("本次积分")), QStringLiteral("6"));
        EXPECT_EQ(d.variables.value(QStringLiteral("会员积分")), QStringLiteral("100"));
        EXPECT_EQ(d.datasets.value(QStringLiteral("lines")).value(0, QStringLiteral("P_Name")), QStringLiteral("先进商品"));
    }
    EXPECT_FALSE(shown[0].variables.contains(QStringLiteral("单位名称")));
    EXPECT_EQ(shown[1].variables.value(QStringLiteral("单位名称")), QStringLiteral("岚拓商店"));
    EXPECT_EQ(shown[1].variables.value(QStringLiteral("出货仓库")), QStringLiteral("主仓库"));

    // style 0 and unknown styles print nothing
    for (int style : {0, 7}) {
        ini.WriteInteger(QStringLiteral("F_xp"), QStringLiteral("RadioButton1"), style);
        EXPECT_TRUE(devices.PrintTicket(figures(QStringLiteral("LS2024051703-0001"))));
    }
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(ReceiptPrint, OfflineReceipt)
{
    pos->OpenLocal();
    OfflineReceipt r;
    r.number = QStringLiteral("LS2024051703-5001");
    r.member = QStringLiteral("M1");
    r.ys = r.ss = r.fkXj = Currency::fromString(u"7.5");
    r.lines << SoldLine{QStringLiteral("A1"), 3, Currency::fromString(u"2.5"), QStringLiteral("个")};
    saveOffline(r);
    localExec(QStringLiteral("insert into PartBasic (p_id, p_name) values ('A1', '平均商品')"));
    localExec(QStringLiteral("insert into Member (m_id, m_name, m_type, m_consume, m_money, m_integral, m_state)"
                             " values ('M1', '会员一', '普通', ?, ?, 88, 0)"),
              {Pos::LocalFile::toLocal(Currency::fromString(u"7.5")), Pos::LocalFile::toLocal(Currency(42))});
    Pos::PosDevices devices;
    Pos::TicketFigures f;
    f.number = r.number;
    f.receivable = f.cash = Currency::fromString(u"7.5");
    ASSERT_TRUE(devices.PrintTicket(f));
    const QString out = printed();
    EXPECT_TRUE(out.contains(QStringLiteral("A1         2.50    3     7.50\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("累计消费：7.50\n")));
    // the member's points are whole points on the file too
    EXPECT_TRUE(out.contains(QStringLiteral("累计积分：88\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("卡内余额：42.00元\n")));
    // the reprint reads the head's figures from the file
    ASSERT_TRUE(Pos::PrintSavedTicket(devices, r.number));
    const QString again = printed();
    EXPECT_TRUE(again.contains(QStringLiteral("实收金额：7.50元\n现金付款：7.50元\n")));
    EXPECT_TRUE(again.contains(QStringLiteral("累计积分：88\n")));
    // the template styles and their reprints show the same points
    QList<Report::ReportData> shown;
    Pos::PosDevices templates([&](const Report::Template &, const Report::ReportData &d) { shown << d; });
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    for (int style : {Pos::Roll76, Pos::DocumentStyle}) {
        ini.WriteInteger(QStringLiteral("F_xp"), QStringLiteral("RadioButton1"), style);
        ASSERT_TRUE(templates.PrintTicket(f));
        ASSERT_TRUE(Pos::PrintSavedTicket(templates, r.number));
    }
    ASSERT_EQ(shown.size(), 4);
    for (const Report::ReportData &d : shown) {
        EXPECT_EQ(d.variables.value(QStringLiteral("会员积分")), QStringLiteral("88"));
        EXPECT_EQ(d.variables.value(QStringLiteral("卡内余额")), QStringLiteral("42.00"));
    }
}
