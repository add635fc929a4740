// The counter receipt query from the menu and the shift summary from F7, opened as
// the main window opens them: the three counter pages and their line lists; the
// shift summary's figures as a scenario table with and without an operator, the
// report printed and read back from PDF, F7 again, and the shift handover.
#include "backoffice/reports/engine/posreceipts.h"
#include "backoffice/reports/p_jb.h"
#include "backoffice/reports/p_pos_xscx.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/forms/p_login.h"
#include "core/formkit/formhost.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/reportui/documentprinter.h"
#include "tests/core/report/pdftext.h"
#include "tests/backoffice/reports/reportformtest.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;

namespace {
class PosShiftTest : public ReportFormTest {
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        exec(QStringLiteral("update Users set U_Qt = 1 where U_Name = 'admin'"));
        exec(QStringLiteral("insert into Users (id, U_Name, U_Pass, U_Ht, U_Qt) values ('02', '王五', '', 1, 1), ('03', '赵六', '', 1, 0)"));
        exec(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '张三', 0), ('002', '李四', 0)"));
        exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Tm) values ('A1', '可乐', 'KL', '瓶', '6900001'),"
                            " ('B1', '毛巾', 'MJ', '个', '6900002')"));
        DocumentPrinter::setDefaultSink([this](const Report::Template &t, const Report::ReportData &d) {
            const QString pdf = home->path() + QStringLiteral("/out%1.pdf").arg(printed.size());
            QString err;
            EXPECT_TRUE(Report::renderPdf(Report::layout(t, d), pdf, &err)) << err.toStdString();
            printed << PdfText::read(pdf);
        });
    }

public:
    static void head(const char *id, int djZt, const char *at, const char *user, const char *handler, const char *member, double ys,
                     double ss, double yh, double yfk, double cb, const QVariantList &pay)
    {
        exec(QStringLiteral("insert into PJ_CK (id, Dj_zt, Date_Time, U_Name, Personnel_Name, C_Name, C_id, W_Name, YS_je, SS_je, YH_je,"
                            " yfk_je, XS_CB, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, fk_jf, bz) values (:v0, :v1, :v2, :v3, :v4, :v5, 'M1', '主仓库',"
                            " :v6, :v7, :v8, :v9, :v10, :v11, :v12, :v13, :v14, :v15, 'POS销售')"),
             QVariantList{QLatin1String(id), djZt, QLatin1String(at), QString::fromUtf8(user), QString::fromUtf8(handler),
                          QString::fromUtf8(member), ys, ss, yh, yfk, cb} + pay);
    }
    static void line(const char *id, int zt, const char *goods, double dj, double sl, const QVariant &dzl, const char *at, const char *user,
                     const char *handler = "", int wx = 0)
    {
        exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, Unit_SL, Cb, dzl, Date_Time, U_Name, Personnel_Name, W_Name,"
                            " DW_ID, DW_Name, wx_zt) values (:v0, :v1, :v2, :v3, :v4, :v4, 1, :v5, :v6, :v7, :v8, '主仓库', 'M1', '会员丁', :v9)"),
             {QLatin1String(id), zt, QLatin1String(goods), dj, sl, dzl, QLatin1String(at), QString::fromUtf8(user), QString::fromUtf8(handler), wx});
    }

protected:
    static QStringList column(TKvGrid *g, const QString &field) { return rows(g, {field}); }
    QStringList printed;
};
const QVariantList Cash(double v) { return {v, 0, 0, 0, 0}; }
} // namespace

TEST_F(PosShiftTest, CounterReceiptPages)
{
    head("LS1", 1, "2024-05-04 10:00:00", "admin", "张三", "会员丁", 10, 10, 0, 0, 4, Cash(10));
    head("LS2", 1, "2024-05-05 10:00:00", "王五", "李四", "", 20, 20, 1, 0, 8, {5, 15, 0, 0, 0});
    head("LS3", 2, "2024-05-06 10:00:00", "王五", "李四", "", -5, -5, 0, 0, -2, Cash(-5));
    head("CK1", 1, "2024-05-06 11:00:00", "admin", "张三", "会员丁", 99, 99, 0, 0, 0, Cash(99));
    head("LS9", 1, "2024-06-01 10:00:00", "admin", "张三", "", 7, 7, 0, 0, 0, Cash(7));
    line("LS1", 4, "A1", 5, 2, 1, "2024-05-04 10:00:00", "admin", "张三");
    line("LS1", 5, "B1", 3, -1, 1, "2024-05-04 10:00:00", "admin", "张三"); // a line of another kind under a receipt
    line("LS2", 4, "B1", 21, 1, 1, "2024-05-05 10:00:00", "王五", "李四");
    line("LS3", 5, "B1", 5, -1, 1, "2024-05-06 10:00:00", "王五", "李四");
    line("CK1", 4, "A1", 99, 1, 1, "2024-05-06 11:00:00", "admin", "张三");
    start();
    QAction *menu = window->menuItem(QStringLiteral("POS1"));
    ASSERT_TRUE(menu);
    menu->trigger();
    auto *f = qobject_cast<TF_POS_xscx *>(window->host()->activeForm());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->objectName(), QStringLiteral("F_POS_xscx"));
    EXPECT_EQ(f->AdvComboBox2->count(), 3); // 所有操作员, admin, 王五 (赵六 is no cashier)
    f->DateTimePicker1->setDate(QDate(2024, 5, 1));
    f->DateTimePicker2->setDate(QDate(2024, 5, 31));
    f->BitBtn1->click();
    // receipts: kind 1 only, "LS" only, newest first; the lines of the chosen one, any kind
    EXPECT_EQ(column(f->grid(), QStringLiteral("id")), (QStringList{QStringLiteral("LS2"), QStringLiteral("LS1")}));
    f->grid()->locate(QStringLiteral("id"), QStringLiteral("LS1"));
    EXPECT_EQ(f->Label_Number->text(), QStringLiteral("LS1"));
    EXPECT_EQ(column(f->DBGridEh2, QStringLiteral("P_ID")), (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));
    f->AdvEdit1->setText(QStringLiteral("会员"));
    QTest::keyClick(f->AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(column(f->grid(), QStringLiteral("id")), QStringList{QStringLiteral("LS1")});
    f->AdvEdit1->clear();
    // the flow: kind 4 only; a change of the handler re-runs the flow page alone
    f->setActivePage(1);
    f->BitBtn1->click();
    EXPECT_EQ(column(f->DBGridEh3, QStringLiteral("id")), (QStringList{QStringLiteral("LS2"), QStringLiteral("LS1")}));
    EXPECT_EQ(column(f->grid(), QStringLiteral("id")), QStringList{QStringLiteral("LS1")});
    f->AdvComboBox1->setCurrentIndex(f->AdvComboBox1->findText(QStringLiteral("李四")));
    EXPECT_EQ(column(f->DBGridEh3, QStringLiteral("id")), QStringList{QStringLiteral("LS2")});
    EXPECT_EQ(column(f->grid(), QStringLiteral("id")), QStringList{QStringLiteral("LS1")});
    f->AdvComboBox1->setCurrentIndex(0);
    // per cashier over heads of any kind; the lower grid every kind of the cashier's lines
    f->setActivePage(2);
    f->BitBtn1->click();
    EXPECT_EQ(column(f->DBGridEh4, QStringLiteral("u_name")), (QStringList{QStringLiteral("admin"), QStringLiteral("王五")}));
    EXPECT_EQ(column(f->DBGridEh4, QStringLiteral("YS")), (QStringList{QStringLiteral("10.00"), QStringLiteral("15.00")}));
    EXPECT_EQ(column(f->DBGridEh4, QStringLiteral("Czk")), (QStringList{QStringLiteral("0.00"), QStringLiteral("15.00")}));
    f->DBGridEh4->locate(QStringLiteral("u_name"), QStringLiteral("王五"));
    EXPECT_EQ(f->Label_Cashier->text(), QStringLiteral("王五"));
    EXPECT_EQ(column(f->DBGridEh5, QStringLiteral("id")), (QStringList{QStringLiteral("LS3"), QStringLiteral("LS2")}));
    f->AdvComboBox2->setCurrentIndex(f->AdvComboBox2->findText(QStringLiteral("admin")));
    EXPECT_EQ(column(f->DBGridEh4, QStringLiteral("u_name")), QStringList{QStringLiteral("admin")});
    EXPECT_EQ(f->printTitle(), QStringLiteral("收银员收款统计"));
}

// The flow page's footers from the per-day sale summary equal those summed from the
// lines, for periods, a handler, a cashier and a search text, also after a line is
// removed and one moved to another day.
TEST_F(PosShiftTest, FlowFootersFromTheSummaryEqualTheLines)
{
    line("LS1", 4, "A1", 5, 2, 1, "2024-05-04 10:00:00", "admin", "张三");
    line("LS1", 5, "B1", 3, -1, 1, "2024-05-04 10:00:00", "admin", "张三");
    line("LS2", 4, "B1", 21, 1, 0.9, "2024-05-05 10:00:00", "王五", "李四");
    line("LS2", 4, "A1", 4, 3, 1, "2024-05-05 10:00:00", "王五", "李四");
    line("CK1", 4, "A1", 99, 1, 1, "2024-05-06 11:00:00", "admin", "张三");
    line("LS9", 4, "A1", 7, 1, 1, "2024-06-01 10:00:00", "admin", "");
    struct Case {
        QDate from, to;
        const char *handler, *cashier, *search;
    };
    const Case cases[] = {{QDate(2024, 5, 1), QDate(2024, 5, 31), "", "", ""},
                          {QDate(2024, 5, 5), QDate(2024, 6, 1), "", "", ""},
                          {QDate(2000, 1, 1), QDate(2030, 12, 31), "", "", ""},
                          {QDate(2024, 5, 1), QDate(2024, 6, 30), "李四", "", ""},
                          {QDate(2024, 5, 1), QDate(2024, 6, 30), "", "王五", ""},
                          {QDate(2024, 5, 1), QDate(2024, 6, 30), "", "", "可乐"}};
    auto compare = [&](const char *stage) {
        for (const Case &c : cases) {
            PosReceipts::Filter f;
            f.from = c.from;
            f.to = c.to;
            f.handler = QString::fromUtf8(c.handler);
            f.cashier = QString::fromUtf8(c.cashier);
            f.search = QString::fromUtf8(c.search);
            const DocQuery::Totals best = PosReceipts::FlowTotals(f);
            const DocQuery::Totals lines = PosReceipts::FlowTotals(f, {}, ReportSql::ReadFrom::Lines);
            const std::string at = std::string(stage) + ' ' + c.from.toString(Qt::ISODate).toStdString() + ' ' + c.handler + c.cashier + c.search;
            EXPECT_EQ(best.count, lines.count) << at;
            EXPECT_EQ(best.sums.value(QStringLiteral("sl")), lines.sums.value(QStringLiteral("sl"))) << at;
            EXPECT_EQ(best.sums.value(QStringLiteral("zje")), lines.sums.value(QStringLiteral("zje"))) << at;
        }
    };
    PosReceipts::Filter may;
    may.from = QDate(2024, 5, 1);
    may.to = QDate(2024, 5, 31);
    const DocQuery::Totals t = PosReceipts::FlowTotals(may);
    EXPECT_EQ(t.count, 3); // kind 4 of the "LS" receipts only
    EXPECT_EQ(t.sums.value(QStringLiteral("zje")), Currency::fromString(u"40.9"));
    compare("posted");
    exec(QStringLiteral("delete from StockChange where id = 'LS2' and P_ID = 'A1'"));
    exec(QStringLiteral("update StockChange set Date_Time = '2024-06-02 10:00:00' where id = 'LS1'"));
    EXPECT_EQ(PosReceipts::FlowTotals(may).count, 1);
    compare("changed");
}

namespace {
// One shift: every movement kind, a repair order with a labour line, receipts paid by
// each means (one head with an empty voucher column), a top-up, a loss; another
// operator's sale and top-up; rows one second outside.
void shiftFixture()
{
    const char *at = "2024-05-10 10:00:00";
    for (const auto &[zt, dj, sl] : {std::tuple{1, 2.0, 10.0}, {2, 3.0, 10.0}, {3, 3.0, -2.0}, {8, 1.0, 5.0}, {10, 4.0, 1.0},
                                     {5, 10.0, -1.0}, {7, 1.0, -5.0}, {9, 2.0, -3.0}})
        PosShiftTest::line("D1", zt, "A1", dj, sl, 1, at, "admin");
    PosShiftTest::line("S1", 4, "A1", 10, 3, 0.9, at, "admin");
    PosShiftTest::line("W1", 6, "A1", 20, 1, 1, at, "admin");
    PosShiftTest::line("W1", 6, "R1", 50, 2, QVariant(), at, "admin", "", 1); // labour, no discount factor
    PosShiftTest::line("O1", 4, "B1", 100, 1, 1, "2024-05-10 12:00:00", "王五");
    PosShiftTest::line("X1", 4, "B1", 1000, 1, 1, "2024-05-10 16:00:01", "admin");
    PosShiftTest::head("S1", 1, at, "admin", "", "", 27, 20, 2, 1, 12, {10, 5, 3, 2, 0});
    PosShiftTest::head("R1", 2, at, "admin", "", "", -10, -10, 0, 0, -4, {-10, 0, 0, 0, 0});
    PosShiftTest::head("W1", 4, at, "admin", "", "", 120, 120, 0, 0, 20, {120, QVariant(), QVariant(), QVariant(), 0});
    PosShiftTest::head("LS1", 1, at, "admin", "", "", 5, 5, 0, 0, 2, {0, 0, 0, 0, 5});
    PosShiftTest::head("O1", 1, "2024-05-10 12:00:00", "王五", "", "", 100, 100, 0, 0, 50, Cash(100));
    PosShiftTest::head("X1", 1, "2024-05-10 16:00:01", "admin", "", "", 1000, 1000, 0, 0, 0, Cash(1000));
    exec(QStringLiteral("insert into M_Money (M_ID, M_DataTime, M_M_Money, U_Name, Settlement) values"
                        " ('M1', '2024-05-10 09:00:00', 200, 'admin', '现金'), ('M1', '2024-05-10 09:30:00', 50, '王五', '现金'),"
                        " ('M1', '2024-05-10 07:59:59', 999, 'admin', '现金')"));
}
} // namespace

TEST_F(PosShiftTest, ShiftFiguresWithAndWithoutAnOperator)
{
    shiftFixture();
    SettingsFiles::setShiftStart(QStringLiteral("2024-05-10 08:00:00"));
    start();
    press(Qt::Key_F7);
    auto *f = qobject_cast<TF_jb *>(FormHost::formNamed(QStringLiteral("F_jb")));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->AdvDateTimePicker1->dateTime(), QDateTime(QDate(2024, 5, 10), QTime(8, 0)));
    EXPECT_EQ(f->AdvComboBox2->currentText(), QStringLiteral("admin"));
    EXPECT_TRUE(f->hasReport());
    f->AdvDateTimePicker2->setDateTime(QDateTime(QDate(2024, 5, 10), QTime(16, 0)));
    struct Row {
        const char *name;
        const char *admin, *all;
    };
    const Row rows[] = {
        {"入库总额", "53.00", "53.00"},       {"期初建帐", "20.00", "20.00"},       {"进货入库", "30.00", "30.00"},
        {"采购退货", "-6.00", "-6.00"},       {"调拔入库", "5.00", "5.00"},         {"报溢入库", "4.00", "4.00"},
        {"出库总额", "28.00", "128.00"},      {"销售出库", "27.00", "127.00"},      {"销售退货", "-10.00", "-10.00"},
        {"商品退货金额", "-10.00", "-10.00"}, {"商品销售金额", "147.00", "247.00"}, {"调拔出库", "5.00", "5.00"},
        {"报损出库", "6.00", "6.00"},         {"营业总额", "140.00", "240.00"},     {"优惠金额", "2.00", "2.00"},
        {"欠款金额", "4.00", "4.00"},         {"销售成本", "30.00", "80.00"},       {"商品销售成本", "34.00", "84.00"},
        {"商品退货成本", "-4.00", "-4.00"},   {"当日报损", "6.00", "6.00"},         {"当日报溢", "4.00", "4.00"},
        {"当日毛利", "108.00", "158.00"},     {"现金收费", "120.00", "220.00"},     {"储值卡收费", "5.00", "5.00"},
        {"信用卡收费", "3.00", "3.00"},       {"代金券收费", "2.00", "2.00"},       {"积分收费", "5.00", "5.00"},
        {"会员交费", "200.00", "250.00"},     {"当日营业额", "330.00", "480.00"},
    };
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "所有操作员" : "admin");
        f->AdvComboBox2->setCurrentIndex(all ? 0 : f->AdvComboBox2->findText(QStringLiteral("admin")));
        f->BitBtn1->click();
        for (const Row &r : rows)
            EXPECT_EQ(f->reportData().variables.value(QString::fromUtf8(r.name)), QLatin1String(all ? r.all : r.admin)) << r.name;
        EXPECT_EQ(f->reportData().variables.value(QStringLiteral("操作员")), all ? QStringLiteral("所有操作员") : QStringLiteral("admin"));
    }
    // the printed report, read back
    f->Button2->click();
    ASSERT_EQ(printed.size(), 1);
    const QString text = PdfText::squeezed(printed[0]);
    // exactly as printed: full-width colons and yen sign
    for (const char *part : {"操作员交班统计", "当班时间：2024-05-1008:00:00至2024-05-1016:00:00", "当班操作员：所有操作员", "当日营业额￥480.00",
                             "积分消费(不属于营业额)￥5.00", "当日毛利￥158.00", "打印日期："})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // F7 again only brings the tab forward: the report is not computed again
    exec(QStringLiteral("insert into M_Money (M_ID, M_DataTime, M_M_Money, U_Name) values ('M1', '2024-05-10 11:00:00', 1, 'admin')"));
    window->pages()->setCurrentIndex(0);
    press(Qt::Key_F7);
    EXPECT_EQ(window->host()->activeForm(), f);
    EXPECT_EQ(f->reportData().variables.value(QStringLiteral("会员交费")), QStringLiteral("250.00"));
}

TEST_F(PosShiftTest, HandoverLogsTheNextOperatorIn)
{
    SettingsFiles::setLastOperator(QStringLiteral("admin"));
    SettingsFiles::setShiftStart(QStringLiteral("2024-05-10 08:00:00"));
    start();
    press(Qt::Key_F7);
    auto *f = qobject_cast<TF_jb *>(FormHost::formNamed(QStringLiteral("F_jb")));
    ASSERT_TRUE(f);
    // cancelled: nothing changes
    answerNextDialogOf<TF_Login>([](TF_Login *) { return int(QDialog::Rejected); });
    f->Button3->click();
    EXPECT_TRUE(FormHost::formNamed(QStringLiteral("F_jb")));
    EXPECT_EQ(Globals::CurrentUserName, QStringLiteral("admin"));
    // the same operator again keeps the shift start
    const auto relogin = [&](const QString &name) {
        answerNextDialogOf<TF_Login>([name](TF_Login *d) {
            d->AdvComboBox1->setCurrentIndex(d->AdvComboBox1->findText(name));
            d->AdvEdit1->clear();
            d->AdvShapeButton1->click();
            return d->result();
        });
        FormHost::formNamed(QStringLiteral("F_jb"))->findChild<QPushButton *>(QStringLiteral("Button3"))->click();
    };
    relogin(QStringLiteral("admin"));
    EXPECT_FALSE(FormHost::formNamed(QStringLiteral("F_jb")));
    EXPECT_EQ(SettingsFiles::shiftStart(), QStringLiteral("2024-05-10 08:00:00"));
    // another operator's shift starts at that login
    press(Qt::Key_F7);
    ASSERT_TRUE(FormHost::formNamed(QStringLiteral("F_jb")));
    relogin(QStringLiteral("王五"));
    EXPECT_EQ(Globals::CurrentUserName, QStringLiteral("王五")) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(window->RzStatusPane1->text(), QStringLiteral("当前操作员：王五"));
    EXPECT_NE(SettingsFiles::shiftStart(), QStringLiteral("2024-05-10 08:00:00"));
    press(Qt::Key_F7);
    auto *next = qobject_cast<TF_jb *>(FormHost::formNamed(QStringLiteral("F_jb")));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->AdvDateTimePicker1->dateTime(), QDateTime::fromString(SettingsFiles::shiftStart(), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(next->AdvComboBox2->currentText(), QStringLiteral("王五"));
}

TEST_F(PosShiftTest, EveryFormReadableOnShopScreens)
{
    start();
    for (const char *name : {"F_S_XS_TH", "F_P_RKTH", "F_POS_xscx"}) ASSERT_TRUE(window->OpenFunction(QLatin1String(name))) << name;
    window->pages()->setCurrentIndex(0); // F7 from the first page
    press(Qt::Key_F7);
    for (int width : {1366, 1024}) {
        window->resize(width, 768);
        for (const char *name : {"F_S_XS_TH", "F_P_RKTH", "F_POS_xscx", "F_jb"}) {
            QWidget *form = FormHost::formNamed(QLatin1String(name));
            ASSERT_TRUE(form) << name;
            window->pages()->setCurrentWidget(FormHost::tabSheetOf(form));
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            // (the partner edit's list button is drawn by the edit itself, two pixels under its own wish)
            const QStringList faults = TestSupport::layoutFaults(form, 3).filter(QRegularExpression(QStringLiteral("^(?!QLineEditIconButton)")));
            EXPECT_EQ(faults.join(QStringLiteral("; ")).toStdString(), "") << name << " " << width;
        }
    }
}
