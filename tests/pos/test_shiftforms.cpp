// The shift dialogs opened from the sale screen and worked by keys: taking over a
// held sale, returns, reprints, the shift records (export, print, upload), the
// handover and the screen lock.
#include "core/base/inifile.h"
#include "core/base/msg.h"
#include "core/db/dbconnection.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/platform/sheetreader.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/reportui/documentprinter.h"
#include "pos/engine/counterlogin.h"
#include "pos/engine/localrefresh.h"
#include "pos/engine/posdevices.h"
#include "pos/engine/possql.h"
#include "pos/engine/receipt.h"
#include "pos/ui/p_bdxp.h"
#include "pos/ui/p_hymm.h"
#include "pos/ui/p_jb.h"
#include "pos/ui/p_jz.h"
#include "pos/ui/p_login.h"
#include "pos/ui/p_pos_th.h"
#include "pos/ui/p_pos_th_xg.h"
#include "pos/ui/p_qd.h"
#include "pos/ui/p_sdp.h"
#include "pos/ui/p_selectmember.h"
#include "pos/ui/p_xsjl.h"
#include "pos/ui/unit1.h"
#include "tests/core/report/pdftext.h"
#include "tests/pos/posfixture.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
Currency C(const char *t) { return Currency::fromString(QString::fromLatin1(t)); }
const QString U = QStringLiteral("收银三");
using PosTest::NoLog;

class ShiftForms : public PosTest::CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        pos->OpenServer(TestSupport::cluster(), dbName, QStringLiteral("测试帐套"));
        exec(QStringLiteral("insert into Users (id, U_Name, U_Pass, U_Ht, U_Qt, U_POS, mryg) values ('05', '收银五', '', 0, 1,"
                            " '000000000', '李四')"));
        exec(QStringLiteral("update PartBasic set P_RetailPrice = 10, P_Member_Price = 9, P_Specifications = '0001' where P_ID = 'A1'"));
        exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', '0001', '甲类')"));
        exec(QStringLiteral("update PartBasic set P_RetailPrice = 20, Kc_SP = 1 where P_ID = 'F1'"));
        stockUp({{QStringLiteral("A1"), 100, 4}});
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', '主仓库'), ('2', '二仓库')"));
        exec(QStringLiteral("insert into PersonnelBasic (Personnel_Name) values ('张三'), ('李四')"));
        exec(QStringLiteral("update Sys_Setup set Fkc = 0, SelectMH = 0, POSws = 2, POSws_zt = 0"));
    }
    // The shift start, written after the login (a new cashier's login starts his shift).
    void shiftStarts(const QString &at)
    {
        IniFile::inHome(QStringLiteral("Sys_Setup.ini")).WriteString(QStringLiteral("KvCSPOS"), QStringLiteral("DL_sj"), at);
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        CounterTest::TearDown();
    }
    void logIn(const QString &name)
    {
        for (const auto &o : Pos::LoadCounterOperators())
            if (o.name == name) ASSERT_EQ(Pos::CounterLogIn(o, {}, Pos::LoginKind::Handover), Login::Outcome::LoggedIn);
    }
    std::unique_ptr<Pos::TForm1> screen(const QString &cashier)
    {
        logIn(cashier);
        auto f = std::make_unique<Pos::TForm1>();
        f->StartSale();
        f->AdvComboBox1->setCurrentIndex(0);
        f->show();
        return f;
    }
    void scan(Pos::TForm1 &f, const QString &code)
    {
        QTest::keyClicks(f.AdvEdit1, code);
        QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    }
    // A counter receipt of 收银三 with member M1: 2 × A1 at 10.
    void receipt(const QString &id, const QString &when = QStringLiteral("2024-05-17 10:00:00"))
    {
        checkBooks = false; // a receipt written by hand, outside any posting
        exec(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, FK_Xj, FK_Czk, FK_Xyk,"
                            " FK_Djq, fk_jf, jf, U_Name, Dj_zt, Personnel_Name, bz) values (:v0, :v1, 'M1', '会员一', '主仓库', 20, 20, 0,"
                            " 20, 0, 0, 0, 0, 2, '收银三', 1, '张三', 'POS销售')"),
             {id, when});
        exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, dzl, Cb, Date_Time, U_Name, W_Name, T_P_Unit, DW_ID,"
                            " DW_Name, Personnel_Name, t_sl, Unit_SL) values (:v0, 4, 'POS销售', 'A1', 10, 2, 1, 4, :v1, '收银三',"
                            " '主仓库', '个', 'M1', '会员一', '张三', 0, 2)"),
             {id, when});
    }
    Currency scalarOf(const QString &sql) { return scalar(sql); }
    // Opens the shift records from 收银三's sale screen (one receipt in the shift) with
    // the focus in the search box, and works them by `keys`; true when they closed.
    bool workRecords(const std::function<void(Pos::TF_xsjl *)> &keys)
    {
        receipt(QStringLiteral("LS2024051703-0001"));
        auto f = screen(U);
        shiftStarts(QStringLiteral("2024-05-17 08:00:00"));
        bool closed = false;
        TestSupport::answerNextDialogOf<Pos::TF_xsjl>([&](Pos::TF_xsjl *d) {
            d->show();
            QApplication::setActiveWindow(d);
            d->Edit2->setFocus();
            keys(d);
            closed = !d->isVisible();
            return d->result();
        });
        QTest::keyClick(f->AdvEdit1, Qt::Key_F5);
        return closed;
    }
};
} // namespace

TEST_F(ShiftForms, EndTakesOverAHeldSaleAndTheMemberQuestionComesAfter)
{
    exec(QStringLiteral("update Member set M_Pass = 'x' where M_ID = 'M1'"));
    // (just inside the lists' default window, which opens at 00:01:01: after now only in a
    // day's first minute)
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 00:01:02"));
    const char *sql = "insert into TempSheet (id, Zt, U_Name, Date_Time, W_Name, Personnel_Name, Provide_id, Provide_Name, P_ID, dj, sl,"
                      " dzl, bz, T_P_Unit) values (:v0, :v1, :v2, :v3, '主仓库', '张三', 'M1', '会员一', :v4, :v5, 1, 0.8, '销售', '个')";
    exec(QString::fromUtf8(sql), {QStringLiteral("H1"), 4, U, now, QStringLiteral("A1"), 10});
    exec(QString::fromUtf8(sql), {QStringLiteral("H1"), 4, U, now, QStringLiteral("F1"), 20});
    exec(QString::fromUtf8(sql), {QStringLiteral("RK1"), 2, U, now, QStringLiteral("A1"), 4}); // a purchase held in the back office
    auto f = screen(U);
    f->AdvComboBox2->setCurrentIndex(0);
    TestSupport::answerNextDialogOf<Pos::TF_qd>([](Pos::TF_qd *d) {
        EXPECT_EQ(d->AdvComboBox1->itemText(0), QStringLiteral("所有员工"));
        EXPECT_EQ(d->DBGridEh1->rowCount(), 1);
        EXPECT_EQ(d->DBGridEh2->rowCount(), 2);
        QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
        return d->result();
    });
    // the held member's password question, after the take-over committed: cancelled
    TestSupport::answerNextDialogOf<Pos::TF_hymm>([](Pos::TF_hymm *) { return int(QDialog::Rejected); });
    QTest::keyClick(f->AdvEdit1, Qt::Key_End);
    EXPECT_EQ(f->DBGridEh1->rowCount(), 2); // the lines stay
    EXPECT_EQ(f->LabelTotalJe->text(), QStringLiteral("24.00")); // held prices and rates kept
    EXPECT_EQ(f->sale().heldId, QStringLiteral("H1"));
    EXPECT_FALSE(f->sale().member.isSet());
    EXPECT_EQ(f->AdvComboBox2->currentText(), QStringLiteral("张三"));
    EXPECT_EQ(f->AdvComboBox1->currentText(), QStringLiteral("主仓库"));

    // deleting from the list asks first
    f->sale().DeleteAll();
    f->OpenLines();
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该挂单信息?"));
    TestSupport::answerNextDialogOf<Pos::TF_qd>([](Pos::TF_qd *d) {
        d->N6Click();
        EXPECT_EQ(d->DBGridEh1->rowCount(), 0);
        QTest::keyClick(d->AdvEdit1, Qt::Key_F5); // nothing to take
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_End);
    EXPECT_EQ(scalarOf(QStringLiteral("select count(*) from TempSheet where Zt = 4")), Currency(0));
    EXPECT_EQ(scalarOf(QStringLiteral("select count(*) from TempSheet where Zt = 2")), Currency(1));
}

TEST_F(ShiftForms, CtrlF2ReturnsByGoodsAndBySale)
{
    receipt(QStringLiteral("LS2024051703-0001"));
    receipt(QStringLiteral("LS2024051703-0002"));
    {
        // the right of the returns mode comes first
        auto f = screen(QStringLiteral("收银五"));
        QTest::keyClick(f->AdvEdit1, Qt::Key_F2, Qt::ControlModifier);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("您没有权限操作该功能！")));
    }
    auto f = screen(U);
    scan(*f, QStringLiteral("A1"));
    QTest::keyClick(f->AdvEdit1, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("有商品正在销售不能退货！")));
    f->sale().DeleteAll();
    f->OpenLines();

    TestSupport::answerNextDialogOf<Pos::TF_POS_th>([](Pos::TF_POS_th *d) {
        QTest::keyClicks(d->Edit1, QStringLiteral("A1"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        EXPECT_EQ(d->list()->rowCount(), 1);
        QTest::keyClick(d->Edit1, Qt::Key_F2); // another mode empties the list
        EXPECT_EQ(d->list()->rowCount(), 0);
        QTest::keyClick(d->Edit2, Qt::Key_F1);
        QTest::keyClicks(d->Edit1, QStringLiteral("A1"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        // a quantity of 0 is refused, then 2
        for (const char *q : {"0", "2"}) {
            TestSupport::answerNextDialogOf<Pos::TF_POS_th_xg>([q](Pos::TF_POS_th_xg *x) {
                x->AdvEdit3->setFocus();
                x->AdvEdit3->selectAll();
                QTest::keyClicks(x->AdvEdit3, QString::fromLatin1(q));
                EXPECT_EQ(x->Label9->text(), q == std::string("0") ? QStringLiteral("0.00") : QStringLiteral("20.00"));
                QTest::keyClick(x, Qt::Key_F5);
                if (x->result() != QDialog::Accepted) QTest::keyClick(x, Qt::Key_Escape);
                return x->result();
            });
            QTest::keyClick(d->Edit1, Qt::Key_F4);
        }
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("数量必须大于0！")));
        EXPECT_EQ(d->list()->lines()[0].sl, C("2"));
        QTest::keyClick(d->Edit1, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(f->DBGridEh1->rowCount(), 1);
    EXPECT_EQ(f->DBGridEh1->model()->value(0, QStringLiteral("bz")).toString(), QStringLiteral("退货"));
    EXPECT_EQ(f->LabelTotalJe->text(), QStringLiteral("-20.00"));
    EXPECT_FALSE(f->sale().member.isSet());
    f->sale().DeleteAll();
    f->OpenLines();

    // by sale: a number matching two opens the panel, Enter chooses; the sale's member comes along
    TestSupport::answerNextDialogOf<Pos::TF_POS_th>([](Pos::TF_POS_th *d) {
        QTest::keyClick(d->Edit1, Qt::Key_F2);
        QTest::keyClicks(d->Edit2, QStringLiteral("0517"));
        QTest::keyClick(d->Edit2, Qt::Key_Return);
        EXPECT_EQ(d->DBGridEh3->rowCount(), 2);
        QTest::keyClick(d->DBGridEh3->view(), Qt::Key_Escape); // back to the list, the dialog stays
        EXPECT_EQ(d->Stack->currentIndex(), 0);
        EXPECT_EQ(d->result(), 0);
        QTest::keyClick(d->Edit2, Qt::Key_Return);
        QTest::keyClick(d->DBGridEh3->view(), Qt::Key_Return);
        EXPECT_EQ(d->list()->rowCount(), 1);
        QTest::keyClick(d->Edit2, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(f->DBGridEh1->rowCount(), 1);
    EXPECT_EQ(f->sale().member.id, QStringLiteral("M1"));
    EXPECT_EQ(scalarOf(QStringLiteral("select sum(sl) from T_Table where bz = '退货'")), C("-2"));
}

TEST_F(ShiftForms, F2ReprintsWithTheDocumentsMemberWhenTheRightIsThere)
{
    receipt(QStringLiteral("LS2024051703-0001"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 00:01:02")));
    Pos::ReceiptSettings::WriteStyle(Pos::Roll76);
    QList<Report::ReportData> printed;
    pos->setDevices(std::make_unique<Pos::PosDevices>(
        [&](const Report::Template &, const Report::ReportData &d) { printed << d; }));
    struct Case {
        const char *cashier;
        bool printed;
    };
    for (const Case c : {Case{"收银五", false}, Case{"收银三", true}}) {
        SCOPED_TRACE(c.cashier);
        TestSupport::resetScripts();
        exec(QStringLiteral("update PJ_CK set U_Name = :v0"), {QString::fromUtf8(c.cashier)});
        auto f = screen(QString::fromUtf8(c.cashier));
        TestSupport::answerNextDialogOf<Pos::TF_bdxp>([&](Pos::TF_bdxp *d) {
            EXPECT_EQ(d->DBGridEh1->rowCount(), 1);
            EXPECT_EQ(d->DBGridEh2->rowCount(), 1);
            QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
            if (d->result() != QDialog::Accepted) QTest::keyClick(d->AdvEdit1, Qt::Key_Escape);
            return d->result();
        });
        QTest::keyClick(f->AdvEdit1, Qt::Key_F2);
        EXPECT_EQ(TestSupport::wasShown(QStringLiteral("您没有权限操作该功能！")), !c.printed);
        EXPECT_EQ(printed.size(), c.printed ? 1 : 0);
    }
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("会员姓名")), QStringLiteral("会员一"));
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("找零金额")), QStringLiteral("0.00"));
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("实收金额")), QStringLiteral("20.00"));
}

// A receipt line's 13-digit barcode shows whole in the reprint list's lines.
TEST_F(ShiftForms, TheReprintShowsAWholeBarcode)
{
    receipt(QStringLiteral("LS2024051703-0001"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 00:01:02")));
    exec(QStringLiteral("update StockChange set T_P_Tm = '6901234567890'"));
    auto f = screen(U);
    int needed = 0, shown = 0;
    TestSupport::answerNextDialogOf<Pos::TF_bdxp>([&](Pos::TF_bdxp *d) {
        d->show();
        QApplication::processEvents();
        QTableView *lines = d->DBGridEh2->view();
        for (int c = 0; c < lines->model()->columnCount(); ++c)
            if (lines->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("条码")) {
                needed = static_cast<QAbstractItemView *>(lines)->sizeHintForColumn(c); // what the cells need
                shown = lines->columnWidth(c);
            }
        return int(QDialog::Rejected);
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_F2);
    ASSERT_GT(needed, 0);
    EXPECT_GE(shown, needed);
}

TEST_F(ShiftForms, F5RecordsExportPrintAndStayOnline)
{
    receipt(QStringLiteral("LS2024051703-0001"));
    receipt(QStringLiteral("XS2024051703-0001")); // a back-office sale
    const QString base = home->path() + QStringLiteral("/记录.xls");
    const QString pdf = home->path() + QStringLiteral("/records.pdf");
    auto f = screen(U);
    shiftStarts(QStringLiteral("2024-05-17 08:00:00"));
    TestSupport::answerNextDialogOf<Pos::TF_xsjl>([&](Pos::TF_xsjl *d) {
        EXPECT_TRUE(d->Label1->text().startsWith(QStringLiteral("2024-05-17 08:00:00 至 ")));
        EXPECT_EQ(d->DBGridEh1->rowCount(), 1);
        EXPECT_FALSE(d->N_Upload->isEnabled()); // online
        EXPECT_FALSE(d->Edit1->isEnabled());    // no class filter on receipts
        d->PageControl1->setCurrentIndex(1);
        EXPECT_TRUE(d->Edit1->isEnabled());
        TestSupport::answerNextDialogOf<QFileDialog>([&](QFileDialog *fd) {
            fd->selectFile(base);
            return int(QDialog::Accepted);
        });
        d->ExportClick();
        TestSupport::answerNextDialogOf<QPrintPreviewDialog>([&](QPrintPreviewDialog *p) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            emit p->paintRequested(&printer);
            return int(QDialog::Rejected);
        });
        d->PrintClick();
        d->GoodsDetailClick(); // drill down to the lines of the goods item
        EXPECT_EQ(d->PageControl1->currentIndex(), 2);
        EXPECT_EQ(d->Edit2->text(), QStringLiteral("A1"));
        EXPECT_EQ(d->DBGridEh3->rowCount(), 1);
        QTest::keyClick(d->Edit2, Qt::Key_Escape);
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_F5);
    // one ending, the workbook's own
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".xls")));
    const SheetData sheet = SheetReader::read(home->path() + QStringLiteral("/记录.xlsx"), 10);
    EXPECT_EQ(sheet.cell(0, 0).text(), QStringLiteral("商品编码"));
    EXPECT_EQ(sheet.cell(1, 0).text(), QStringLiteral("A1"));
    EXPECT_EQ(sheet.cell(1, 6).number(), std::optional<Currency>(C("2")));
    const QString text = PdfText::squeezed(PdfText::read(pdf));
    EXPECT_TRUE(text.contains(QStringLiteral("销售汇总表")));
    EXPECT_TRUE(text.contains(QStringLiteral("第1页/共1页")));
}

TEST_F(ShiftForms, OfflineOneReceiptIsUploadedFromTheRecords)
{
    exec(QStringLiteral("insert into Stock (P_ID, W_Name, Part_SL, Part_CB) values ('F1', '主仓库', 0, 0)"));
    nameServerInSettings();
    NoLog log;
    ASSERT_TRUE(Pos::UpdateLocalData(TestSupport::cluster(), dbName, Pos::RefreshChoice{}, log));
    pos->OpenLocal();
    PosTest::OfflineReceipt r;
    r.number = QStringLiteral("LS2024051703-5001");
    r.ys = r.ss = r.fkXj = C("20");
    r.lines << PosTest::SoldLine{QStringLiteral("A1"), C("2"), C("10"), QStringLiteral("个")};
    saveOffline(r);
    auto f = screen(U);
    shiftStarts(QStringLiteral("2024-05-17 08:00:00"));
    for (bool serverThere : {false, true}) {
        SCOPED_TRACE(serverThere);
        TestSupport::resetScripts();
        IniFile::inHome(QStringLiteral("SysSetup.ini"))
            .WriteString(QStringLiteral("POS"), QStringLiteral("DateZT_Name"), serverThere ? dbName : QStringLiteral("kv_no_such_db"));
        TestSupport::answerNextDialogOf<Pos::TF_xsjl>([](Pos::TF_xsjl *d) {
            EXPECT_TRUE(d->N_Upload->isEnabled());
            EXPECT_EQ(d->DBGridEh1->rowCount(), 1);
            d->N_Upload->trigger();
            return int(QDialog::Rejected);
        });
        QTest::keyClick(f->AdvEdit1, Qt::Key_F5);
        EXPECT_EQ(TestSupport::wasShown(QStringLiteral("上传本地数据完成！")), serverThere);
        EXPECT_EQ(TestSupport::wasShown(QStringLiteral("上传本地数据出错，请检查服务器是否正确！")), !serverThere);
    }
    EXPECT_EQ(scalarOf(QStringLiteral("select count(*) from PJ_CK where id = 'LS2024051703-5001'")), Currency(1));
}

// Every pending receipt of the file goes up from the records' "全部上传", the other
// cashier's too, under the notice and its progress; the message counts what went up,
// what took another number and what failed, and the records show the new numbers.
TEST_F(ShiftForms, OfflineEveryPendingReceiptGoesUpUnderTheNotice)
{
    nameServerInSettings();
    NoLog log;
    ASSERT_TRUE(Pos::UpdateLocalData(TestSupport::cluster(), dbName, Pos::RefreshChoice{}, log));
    // another counter of the same cashier uploaded its 5001 first
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, POS_Key) values ('LS2024051703-5001', '2024-05-17 09:00:00',"
                        " 1, '收银三', 'other')"));
    pos->OpenLocal();
    const char *goods[] = {"A1", "A1", "ZZ"};
    for (int i = 0; i < 3; ++i) {
        PosTest::OfflineReceipt r;
        r.number = QStringLiteral("LS2024051703-%1").arg(5001 + i);
        r.ys = r.ss = r.fkXj = C("10");
        r.lines << PosTest::SoldLine{QString::fromLatin1(goods[i]), C("1"), C("10"), QStringLiteral("个")};
        saveOffline(r);
    }
    PosTest::OfflineReceipt other;
    other.number = QStringLiteral("LS2024051705-5001");
    other.ys = other.ss = other.fkXj = C("10");
    other.lines << PosTest::SoldLine{QStringLiteral("A1"), C("1"), C("10"), QStringLiteral("个")};
    saveOffline(other);
    localExec(QStringLiteral("update PJ_CK set U_Name = '收银五' where id = ?"), {other.number});
    auto f = screen(U);
    shiftStarts(QStringLiteral("2024-05-17 08:00:00"));
    bool noticeShown = false;
    TestSupport::answerNextDialogOf<Pos::TF_xsjl>([&](Pos::TF_xsjl *d) {
        EXPECT_EQ(d->DBGridEh1->rowCount(), 3);
        EXPECT_TRUE(d->Button7->isEnabled());
        EXPECT_TRUE(d->N_UploadAll->isEnabled());
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("PanelUpload") && w->isVisible())
                    noticeShown = w->findChild<QLabel *>()->text() == QStringLiteral("正在上传本地数据......");
        });
        // from the search box along the tool row to "全部上传"
        d->Edit2->setFocus();
        for (int i = 0; i < 4; ++i) QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d->focusWidget(), d->Button7);
        QTest::keyClick(d->focusWidget(), Qt::Key_Space);
        EXPECT_EQ(d->focusWidget(), d->Button7); // the focus stays where the key was
        QStringList ids;
        for (int row = 0; row < d->DBGridEh1->rowCount(); ++row) {
            d->DBGridEh1->setCurrentRow(d->DBGridEh1->sourceRow(row));
            ids << d->DBGridEh1->currentValue(QStringLiteral("id")).toString();
        }
        ids.sort();
        EXPECT_EQ(ids, QStringList({"LS2024051703-5002", "LS2024051703-5003", "LS2024051703-5005"}));
        QTest::keyClick(d->Edit2, Qt::Key_Escape);
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_F5);
    EXPECT_TRUE(noticeShown);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("上传本地数据完成！\n已上传3张单据，其中1张改了单号")));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("1张单据上传失败")));
    // on the file the failed receipt waits; on the server the three others are there
    QSqlQuery left = Pos::PosSql::run(QStringLiteral("select id from PJ_CK where POSXS_ZT = 0"));
    ASSERT_TRUE(left.next());
    EXPECT_EQ(left.value(0).toString(), QStringLiteral("LS2024051703-5003"));
    EXPECT_FALSE(left.next());
    const QString srv = QStringLiteral("server-check");
    DbConnection::open(srv, TestSupport::cluster(), dbName);
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select count(*) from PJ_CK where POS_Key <> 'other'"), srv), Currency(3));
    DbConnection::close(srv);
}

TEST_F(ShiftForms, F8HandsOverToAnotherCashierOrTheSame)
{
    receipt(QStringLiteral("LS2024051703-0001"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 00:01:02")));
    QList<Report::Document> printed;
    DocumentPrinter::setDefaultSink(
        [&](const Report::Template &t, const Report::ReportData &d) { printed << Report::layout(t, d); });
    struct Case {
        const char *next;
        const char *handler; // selected afterwards
        bool shiftKept;
    };
    for (const Case c : {Case{"收银三", "张三", true}, Case{"收银五", "李四", false}}) {
        SCOPED_TRACE(c.next);
        TestSupport::resetScripts();
        printed.clear();
        auto f = screen(U);
        const QString start = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        shiftStarts(start);
        IniFile shift = IniFile::inHome(QStringLiteral("Sys_Setup.ini"));
        scan(*f, QStringLiteral("A1"));
        TestSupport::answerNextDialogOf<Pos::TF_jb>([&](Pos::TF_jb *d) {
            const QString totals = d->document(0).pageTexts(0).join(u'|');
            EXPECT_TRUE(totals.contains(QStringLiteral("收银员：收银三"))) << totals.toStdString();
            EXPECT_TRUE(totals.contains(QStringLiteral("实收金额:20.00")));
            EXPECT_TRUE(totals.contains(QStringLiteral("销售数量:2")));
            EXPECT_EQ(d->document(0).pageCount(), 1);
            EXPECT_LT(d->document(0).pageHeight, 120.0); // the roll is as long as its content
            // by keys: Ctrl+Tab to the summary, Tab from the period along the buttons,
            // Enter on "打印" and on "交班"
            d->show();
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            const auto focused = [d]() -> QWidget * { return QApplication::focusWidget() ? QApplication::focusWidget() : d; };
            EXPECT_EQ(focused(), d->DateTimePicker1);
            QTest::keyClick(focused(), Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(d->PageControl1->currentIndex(), 1);
            int step = 0;
            for (QWidget *next : std::initializer_list<QWidget *>{d->DateTimePicker2, d->Button5, d->Button1, d->Button2}) {
                QTest::keyClick(focused(), Qt::Key_Tab);
                EXPECT_EQ(focused(), next) << "Tab " << ++step;
            }
            QTest::keyClick(focused(), Qt::Key_Return);
            QTest::keyClick(focused(), Qt::Key_Tab);
            EXPECT_EQ(focused(), d->Button3);
            TestSupport::answerNextDialogOf<Pos::TF_Login>([&](Pos::TF_Login *w) {
                w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QString::fromUtf8(c.next)));
                w->Image2Click();
                return w->result();
            });
            QTest::keyClick(focused(), Qt::Key_Return);
            return d->result();
        });
        QTest::keyClick(f->AdvEdit1, Qt::Key_F8);
        ASSERT_EQ(printed.size(), 1);
        const QString pdf = home->path() + QStringLiteral("/jb.pdf");
        ASSERT_TRUE(Report::renderPdf(printed[0], pdf));
        const QString text = PdfText::squeezed(PdfText::read(pdf));
        EXPECT_TRUE(text.contains(QStringLiteral("销售汇总"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("记录数:1")));
        EXPECT_EQ(f->Label2->text(), QString::fromUtf8(c.next));
        EXPECT_EQ(f->AdvComboBox2->currentText(), QString::fromUtf8(c.handler));
        EXPECT_EQ(f->DBGridEh1->rowCount(), 0); // a new sale
        EXPECT_EQ(shift.ReadString(QStringLiteral("KvCSPOS"), QStringLiteral("DL_sj")) == start, c.shiftKept);
        if (QString::fromUtf8(c.next) != U) logIn(U);
        f->sale().DeleteAll();
    }
}

TEST_F(ShiftForms, F7LocksUntilTheCashiersOwnPassword)
{
    exec(QStringLiteral("update Users set U_Pass = :v0 where U_Name = '收银五'"), {QStringLiteral("x")});
    auto f = screen(U);
    scan(*f, QStringLiteral("A1"));
    f->sale().heldId = QStringLiteral("H9");
    TestSupport::answerNextDialogOf<Pos::TF_sdp>([&](Pos::TF_sdp *d) {
        QTest::keyClick(d->Edit1, Qt::Key_Escape);
        QCloseEvent close;
        QApplication::sendEvent(d, &close);
        EXPECT_FALSE(close.isAccepted());
        QTest::keyClick(f->AdvEdit1, Qt::Key_Insert); // no key reaches the sale screen
        EXPECT_EQ(f->DBGridEh1->rowCount(), 1);
        for (const char *typed : {"x", "wrong"}) { // another cashier's password, a wrong one
            QTest::keyClicks(d->Edit1, QString::fromLatin1(typed));
            QTest::keyClick(d->Edit1, Qt::Key_Return);
            EXPECT_NE(d->result(), int(QDialog::Accepted));
        }
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("密码不正确！")));
        QTest::keyClick(d->Edit1, Qt::Key_Return); // 收银三's password is empty
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_F7);
    EXPECT_EQ(f->DBGridEh1->rowCount(), 1);
    EXPECT_EQ(f->sale().heldId, QStringLiteral("H9"));
    QTest::keyClick(f->AdvEdit1, Qt::Key_Insert); // keys work again
    EXPECT_EQ(f->DBGridEh1->rowCount(), 0);
}

// The server ends the counter's session (a restart) while a dialog over the sale screen
// shows: the dialog's next key or click works on the connection opened again, with no
// box, and what the dialog hands back reaches the sale screen.
TEST_F(ShiftForms, ADialogGoesOnAfterTheServerRestartedWhileItShowed)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 00:01:02"));
    exec(QStringLiteral("insert into TempSheet (id, Zt, U_Name, Date_Time, W_Name, Personnel_Name, P_ID, dj, sl, dzl, bz, T_P_Unit)"
                        " values ('H1', 4, :v0, :v1, '主仓库', '张三', 'A1', 10, 1, 1, '销售', '个')"),
         {U, now});
    openSecondConnection(QStringLiteral("server-side"));
    const auto restart = [] {
        TestSupport::endServerSession(DbConnection::mainConnectionName(), QStringLiteral("server-side"));
    };
    using Screen = Pos::TForm1;
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](Screen &f) { QTest::keyClick(f.AdvEdit1, Qt::Key(k), m); };
    };
    const auto memberSearch = [](Screen &f) { QTest::mouseClick(f.SpeedButton1, Qt::LeftButton); };
    const auto memberChosen = [](Screen &f) { EXPECT_EQ(f.sale().member.id, QStringLiteral("M1")); };
    struct Case {
        const char *dialog;
        std::function<void(Screen &)> open;    // as the cashier opens it on the sale screen
        std::function<void()> answer;          // queues the dialog's answer: the restart, then the cashier
        std::function<void(Screen &)> after;   // what reached the sale screen
    };
    const Case cases[] = {
        {"returns by goods", key(Qt::Key_F2, Qt::ControlModifier),
         [&] {
             TestSupport::answerNextDialogOf<Pos::TF_POS_th>([&](Pos::TF_POS_th *d) {
                 restart();
                 QTest::keyClicks(d->Edit1, QStringLiteral("A1"));
                 QTest::keyClick(d->Edit1, Qt::Key_Return);
                 EXPECT_EQ(d->list()->rowCount(), 1);
                 QTest::keyClick(d->Edit1, Qt::Key_F5);
                 return d->result();
             });
         },
         [](Screen &f) { EXPECT_EQ(f.LabelTotalJe->text(), QStringLiteral("-10.00")); }},
        {"member search by keys", memberSearch,
         [&] {
             TestSupport::answerNextDialogOf<Pos::TF_SelectMember>([&](Pos::TF_SelectMember *d) {
                 restart();
                 QTest::keyClicks(d->Edit1, QStringLiteral("M1"));
                 QTest::keyClick(d->Edit1, Qt::Key_Return);
                 EXPECT_EQ(d->DBGridEh1->rowCount(), 1);
                 QTest::keyClick(d->DBGridEh1, Qt::Key_Return);
                 return d->result();
             });
         },
         memberChosen},
        {"member search by clicks", memberSearch,
         [&] {
             TestSupport::answerNextDialogOf<Pos::TF_SelectMember>([&](Pos::TF_SelectMember *d) {
                 restart();
                 d->Edit1->setText(QStringLiteral("M1"));
                 QTest::mouseClick(d->Button1, Qt::LeftButton);
                 EXPECT_EQ(d->DBGridEh1->rowCount(), 1);
                 QTest::mouseClick(d->Button2, Qt::LeftButton);
                 return d->result();
             });
         },
         memberChosen},
        {"held sale taken over", key(Qt::Key_End),
         [&] {
             TestSupport::answerNextDialogOf<Pos::TF_qd>([&](Pos::TF_qd *d) {
                 restart();
                 QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
                 return d->result();
             });
         },
         [](Screen &f) {
             EXPECT_EQ(f.sale().heldId, QStringLiteral("H1"));
             EXPECT_EQ(f.DBGridEh1->rowCount(), 1);
         }},
        {"shift records", key(Qt::Key_F5),
         [&] {
             TestSupport::answerNextDialogOf<Pos::TF_xsjl>([&](Pos::TF_xsjl *d) {
                 restart();
                 QTest::keyClicks(d->Edit2, QStringLiteral("A1"));
                 QTest::keyClick(d->Edit2, Qt::Key_Return);
                 QTest::keyClick(d->Edit2, Qt::Key_Escape);
                 return d->result();
             });
         },
         [](Screen &) {}},
        {"screen lock", key(Qt::Key_F7),
         [&] {
             TestSupport::answerNextDialogOf<Pos::TF_sdp>([&](Pos::TF_sdp *d) {
                 restart();
                 QTest::keyClick(d->Edit1, Qt::Key_Return); // 收银三's password is empty
                 EXPECT_EQ(d->result(), int(QDialog::Accepted));
                 return d->result();
             });
         },
         [](Screen &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        auto f = screen(U);
        TestSupport::resetScripts();
        c.answer();
        c.open(*f);
        for (const auto &m : TestSupport::shownMessages()) ADD_FAILURE() << "a box: " << m.request.text.toStdString();
        c.after(*f);
        scan(*f, QStringLiteral("A1")); // and the sale screen's keys go on
        EXPECT_TRUE(TestSupport::shownMessages().isEmpty());
    }
}

// The next cashier's login after the handover opens with the focus on the cashier's
// name, and the box shows it; the arrows choose the name, Enter goes on to the
// password and Enter again logs in.
TEST_F(ShiftForms, TheHandoverLoginShowsWhereTheKeysAre)
{
    auto f = screen(U);
    QApplication::setActiveWindow(f.get());
    bool marked = false;
    TestSupport::answerNextDialogOf<Pos::TF_jb>([&](Pos::TF_jb *d) {
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        TestSupport::answerNextDialogOf<Pos::TF_Login>([&](Pos::TF_Login *w) {
            w->show();
            QApplication::setActiveWindow(w);
            EXPECT_EQ(QApplication::focusWidget(), w->ComboBox1);
            while (w->ComboBox1->currentText() != U && w->ComboBox1->currentIndex() + 1 < w->ComboBox1->count())
                QTest::keyClick(w->ComboBox1, Qt::Key_Down);
            const QImage focused = w->ComboBox1->grab().toImage();
            QTest::keyClick(w->ComboBox1, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), w->Edit1);
            marked = w->ComboBox1->grab().toImage() != focused;
            QTest::keyClick(w->Edit1, Qt::Key_Return); // 收银三's password is empty
            return w->result();
        });
        d->Button3->setFocus();
        QTest::keyClick(d->Button3, Qt::Key_Return);
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_F8);
    EXPECT_TRUE(marked);
    EXPECT_EQ(f->Label2->text(), U);
}

// The shift records are worked by Tab and Enter: Enter in the search box searches,
// and Enter on the button the focus is on presses it (here "退出", which closes them).
TEST_F(ShiftForms, F5RecordsAreWorkedByTabAndEnter)
{
    EXPECT_TRUE(workRecords([](Pos::TF_xsjl *d) {
        QTest::keyClicks(d->Edit2, QStringLiteral("XX"));
        QTest::keyClick(d->Edit2, Qt::Key_Return);
        EXPECT_EQ(d->DBGridEh1->rowCount(), 0);
        EXPECT_TRUE(d->isVisible());
        for (int i = 0; i < 6 && d->focusWidget() != d->Button4; ++i) QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d->focusWidget(), d->Button4);
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    }));
}

namespace {
// Presses `key` in the dialog while a popup menu opened by it is closed again; true when
// the key opened one.
bool keyOpensMenu(QWidget *d, Qt::Key key)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, key);
    return opened;
}
void expectCaptions(std::initializer_list<std::pair<QPushButton *, const char *>> captions)
{
    for (const auto &[button, key] : captions)
        EXPECT_TRUE(button->text().endsWith(QString::fromUtf8(key))) << button->text().toStdString();
}
} // namespace

// The handover window is worked by the keys its buttons show; after the handover the
// previous-sale panel no longer shows the last cashier's sale.
TEST_F(ShiftForms, TheHandoverKeysAndTheNextCashiersEmptyPreviousSale)
{
    QList<Report::Document> printed;
    DocumentPrinter::setDefaultSink(
        [&](const Report::Template &t, const Report::ReportData &d) { printed << Report::layout(t, d); });
    auto f = screen(U);
    shiftStarts(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
    scan(*f, QStringLiteral("A1"));
    TestSupport::answerNextDialogOf<Pos::TF_jz>([](Pos::TF_jz *d) {
        QTest::keyClicks(d->Edit1, QStringLiteral("10"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_Equal);
    ASSERT_EQ(f->LabelPrev[1]->text(), QStringLiteral("10.00"));
    TestSupport::answerNextDialogOf<Pos::TF_jb>([&](Pos::TF_jb *d) {
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        expectCaptions({{d->Button5, "(F3)"}, {d->Button1, "(F5)"}, {d->Button2, "(F7)"}, {d->Button3, "(F8)"}, {d->Button4, "(Esc)"}});
        EXPECT_LE(d->minimumSizeHint().width(), 1024);
        const auto totals = [d] { return d->document(0).pageTexts(0).join(u'|'); };
        EXPECT_TRUE(totals().contains(QStringLiteral("实收金额:10.00"))) << totals().toStdString();
        // F5 counts the period as the pickers show it now: one that ends before the sale
        d->DateTimePicker2->setDateTime(d->DateTimePicker1->dateTime());
        QTest::keyClick(d->focusWidget(), Qt::Key_F5);
        EXPECT_TRUE(totals().contains(QStringLiteral("实收金额:0.00"))) << totals().toStdString();
        QTest::keyClick(d->focusWidget(), Qt::Key_F7);
        EXPECT_EQ(printed.size(), 1);
        EXPECT_TRUE(keyOpensMenu(d, Qt::Key_F3));
        EXPECT_TRUE(d->isVisible());
        TestSupport::answerNextDialogOf<Pos::TF_Login>([&](Pos::TF_Login *w) {
            w->ComboBox1->setCurrentIndex(w->ComboBox1->findText(QStringLiteral("收银五")));
            w->Image2Click();
            return w->result();
        });
        QTest::keyClick(d->focusWidget(), Qt::Key_F8);
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_F8);
    EXPECT_EQ(f->Label2->text(), QStringLiteral("收银五"));
    for (QLabel *l : f->LabelPrev) EXPECT_TRUE(l->text().isEmpty()) << l->text().toStdString();
    logIn(U);
}

// Esc closes the handover window without a handover.
TEST_F(ShiftForms, EscClosesTheHandoverWindow)
{
    auto f = screen(U);
    TestSupport::answerNextDialogOf<Pos::TF_jb>([&](Pos::TF_jb *d) {
        d->show();
        QApplication::setActiveWindow(d);
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(d->handedOver());
        return d->result();
    });
    QTest::keyClick(f->AdvEdit1, Qt::Key_F8);
}

// The shift records' buttons are pressed by the keys their captions show, from the
// search box; the upload key does nothing online, where its button is disabled.
TEST_F(ShiftForms, F5RecordsAnswerTheKeysTheirButtonsShow)
{
    EXPECT_TRUE(workRecords([](Pos::TF_xsjl *d) {
        expectCaptions({{d->Button6, "(F2)"}, {d->Button5, "(F3)"}, {d->Button1, "(F5)"}, {d->Button2, "(F6)"},
                        {d->Button3, "(F7)"}, {d->Button7, "(F8)"}, {d->Button4, "(Esc)"}});
        EXPECT_LE(d->minimumSizeHint().width(), 1024); // the longer captions still fit a 1024-pixel screen
        EXPECT_TRUE(keyOpensMenu(d, Qt::Key_F3));
        // the dialogs of export and print, each answered once
        bool exported = false, previewed = false;
        TestSupport::answerNextDialogOf<QFileDialog>([&](QFileDialog *) {
            exported = true;
            return int(QDialog::Rejected);
        });
        QTest::keyClick(d->Edit2, Qt::Key_F6);
        EXPECT_TRUE(exported);
        TestSupport::answerNextDialogOf<QPrintPreviewDialog>([&](QPrintPreviewDialog *) {
            previewed = true;
            return int(QDialog::Rejected);
        });
        QTest::keyClick(d->Edit2, Qt::Key_F7);
        EXPECT_TRUE(previewed);
        QTest::keyClick(d->Edit2, Qt::Key_F8); // online: no upload, nothing asked
        // F5 searches for what is typed
        QTest::keyClicks(d->Edit2, QStringLiteral("XX"));
        EXPECT_EQ(d->DBGridEh1->rowCount(), 1);
        QTest::keyClick(d->Edit2, Qt::Key_F5);
        EXPECT_EQ(d->DBGridEh1->rowCount(), 0);
        // F2 opens the class tree on a goods tab
        d->PageControl1->setCurrentIndex(1);
        d->Edit2->setFocus();
        QTest::keyClick(d->Edit2, Qt::Key_F2);
        EXPECT_TRUE(d->PanelTree->isVisible());
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    }));
}
