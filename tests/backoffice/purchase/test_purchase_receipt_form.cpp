// The purchase receipt form driven by keys, docked in its tab and modal over an order:
// lines by barcode and dialog, bad input, rights, hold and post, atomicity, numbers.
#include "backoffice/documents/p_excel_in.h"
#include "backoffice/masterdata/p_set_warehouse.h"
#include "backoffice/purchase/p_p_purchase.h"
#include <QPushButton>
#include "core/admin/sysparams.h"
#include "core/reportui/documentprinter.h"
#include "core/reportui/reportpreview.h"
#include "tests/backoffice/purchase/docformfixture.h"
#include "tests/support/missingprinter.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QScreen>

namespace {
class ReceiptFormTest : public DocFormTest {
protected:
    TF_P_Purchase *openReceipt() { return open<TF_P_Purchase>(QStringLiteral("F_P_Purchase"), QStringLiteral("TF_P_Purchase")); }
};
}

TEST_F(ReceiptFormTest, ScanChangePostKeepsStockAndBalance)
{
    QList<Report::ReportData> printed;
    DocumentPrinter::setDefaultSink([&](const Report::Template &, const Report::ReportData &d) { printed << d; });
    auto *f = openReceipt();
    EXPECT_TRUE(f->number().startsWith(QStringLiteral("RK") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                       QStringLiteral("01-0001")));
    EXPECT_EQ(f->AdvEdit1->text(), QStringLiteral("恒信商行")); // the default supplier
    scan(f, QStringLiteral("6901"));          // a piece at the last price 10
    scan(f, QStringLiteral("6902"));          // a carton at 12 × 10
    scan(f, QStringLiteral("6902"));          // scanned twice: two lines
    ASSERT_EQ(f->lines()->rowCount(), 3);
    EXPECT_EQ(f->lines()->line(1).unit, QStringLiteral("箱"));
    EXPECT_EQ(f->lines()->line(1).dj, Currency(120));
    EXPECT_EQ(f->AdvEdit8->value(), Currency(250));
    EXPECT_EQ(f->AdvEdit9->value(), Currency(250)); // paid follows the due amount

    // F9 on the first line: 5 pieces at 9
    f->DBGridEh1->setCurrentRow(0);
    answerLine(QStringLiteral("9"), QStringLiteral("5"));
    press(f, Qt::Key_F9);
    EXPECT_EQ(f->lines()->line(0).sl, Currency(5));
    EXPECT_EQ(f->AdvEdit8->value(), Currency(285));
    // F10 deletes the third line after asking
    f->DBGridEh1->setCurrentRow(2);
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该商品信息?"));
    press(f, Qt::Key_F10);
    ASSERT_EQ(f->lines()->rowCount(), 2);
    // typed paid and discount
    f->AdvEdit9->setFocus();
    f->AdvEdit9->selectAll();
    QTest::keyClicks(f->AdvEdit9, QStringLiteral("150"));
    f->AdvEdit10->selectAll();
    QTest::keyClicks(f->AdvEdit10, QStringLiteral("15"));
    EXPECT_EQ(f->AdvEdit11->text(), QStringLiteral("0.00"));
    f->AdvEdit10->selectAll();
    QTest::keyClicks(f->AdvEdit10, QStringLiteral("5"));
    EXPECT_EQ(f->AdvEdit11->text(), QStringLiteral("10.00")); // 165 - 150 - 5

    const QString no = f->number();
    answerHint(false);
    press(f, Qt::Key_F5);
    EXPECT_EQ(scalar("select count(*) from PJ_RK where Dj_zt=1"), Currency(1)) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(scalar("select YF_je from PJ_RK"), Currency(165));
    EXPECT_EQ(scalar("select SF_je from PJ_RK"), Currency(150));
    EXPECT_EQ(scalar("select Part_SL from Stock where P_ID='00001'"), Currency(17)); // 5 + 12
    EXPECT_EQ(scalar("select Provide_Money from ProvideBasic where Provide_id='S1'"), Currency(10));
    EXPECT_EQ(scalar("select count(*) from T_Table"), Currency(0));
    expectInvariants();
    // printed after the commit with the posted number, plain values
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("单号")), no);
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("应付金额")), QStringLiteral("165.00"));
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("供货商欠款")), QStringLiteral("我方欠款：10.00"));
    EXPECT_EQ(printed[0].datasets.value(QStringLiteral("lines")).rowCount(), 2);
    // the next receipt: a new number, no lines, the default supplier again
    EXPECT_NE(f->number(), no);
    EXPECT_EQ(f->lines()->rowCount(), 0);
    DocumentPrinter::setDefaultSink({});
}

// "保存后打印单据" without a printer that opens: the operator hears the receipt was
// saved, then that it was not printed, never the printer's failure alone.
TEST_F(ReceiptFormTest, APrintAfterPostingWithoutAPrinterSaysTheReceiptWasSaved)
{
    const TestSupport::MissingPrinter noPrinter;
    auto *f = openReceipt();
    f->CheckBox2->setChecked(true);
    scan(f, QStringLiteral("6901"));
    const QString no = f->number();
    answerHint(false);
    press(f, Qt::Key_F5);
    EXPECT_EQ(scalar("select count(*) from PJ_RK where Dj_zt=1"), Currency(1));
    EXPECT_TRUE(TestSupport::toldSavedNotPrinted(no));
}

TEST_F(ReceiptFormTest, BadQuantitiesAndPricesAreRefused)
{
    auto *f = openReceipt();
    scan(f, QStringLiteral("6901"));
    ASSERT_EQ(f->lines()->rowCount(), 1);
    struct Case { const char *field, *text, *message; };
    const Case cases[] = {
        {"sl", "0", "数量必须大于0！"},
        {"sl", "-2", "数量必须大于0！"},
        {"dj", "-1", "单价不能小于0！"},
    };
    for (const Case &c : cases) {
        typeCell(f, 0, QString::fromLatin1(c.field), QString::fromLatin1(c.text));
        QCoreApplication::processEvents();
        EXPECT_TRUE(TestSupport::wasShown(QString::fromUtf8(c.message))) << c.field << c.text;
        EXPECT_EQ(f->lines()->line(0).sl, Currency(1));
        EXPECT_EQ(f->lines()->line(0).dj, Currency(10));
    }
    // the line dialog refuses them too
    f->DBGridEh1->setCurrentRow(0);
    answerLine({}, QStringLiteral("0"));
    press(f, Qt::Key_F9);
    EXPECT_EQ(f->lines()->line(0).sl, Currency(1));
    // a line written around the form is refused by the posting, nothing posted
    exec("update T_Table set SL=0");
    TestSupport::answerNextDialogOf<TF_Hint>([](TF_Hint *h) {
        h->RadioButton2->setChecked(true);
        QTest::keyClick(h, Qt::Key_F5);
        return h->result();
    });
    press(f, Qt::Key_F5);
    EXPECT_EQ(TestSupport::shownTexts().last(), QStringLiteral("数量必须大于0！"));
    EXPECT_EQ(scalar("select count(*) from PJ_RK"), Currency(0));
    EXPECT_EQ(scalar("select count(*) from T_Table"), Currency(1));
}

TEST_F(ReceiptFormTest, WithoutPriceAndPostRightsOnlyHolding)
{
    Globals::CurrentUserName = QStringLiteral("李四");
    Globals::UserRights[2] = QStringLiteral("1011111011111111111111"); // neither 2 (prices) nor 8 (posting)
    auto *f = openReceipt();
    scan(f, QStringLiteral("6901"));
    ASSERT_EQ(f->lines()->rowCount(), 1);
    auto *g = f->DBGridEh1->model();
    EXPECT_FALSE(g->flags(g->index(0, g->columnOf(QStringLiteral("dj")))) & Qt::ItemIsEditable);
    typeCell(f, 0, QStringLiteral("dj"), QStringLiteral("3"));
    EXPECT_EQ(f->lines()->line(0).dj, Currency(10));
    bool priceEnabled = true;
    f->DBGridEh1->setCurrentRow(0);
    answerLine(QStringLiteral("3"), QStringLiteral("2"), &priceEnabled);
    press(f, Qt::Key_F9);
    EXPECT_FALSE(priceEnabled);
    EXPECT_EQ(f->lines()->line(0).dj, Currency(10));
    EXPECT_EQ(f->lines()->line(0).sl, Currency(2));
    bool postEnabled = true;
    answerHint(false, &postEnabled);
    press(f, Qt::Key_F5);
    EXPECT_FALSE(postEnabled);
    EXPECT_EQ(scalar("select count(*) from PJ_RK"), Currency(0));
    EXPECT_EQ(scalar("select sum(sl) from TempSheet where zt=2"), Currency(2));
    EXPECT_EQ(f->lines()->rowCount(), 0);
}

TEST_F(ReceiptFormTest, ALateFailureLeavesEverythingAndTheLines)
{
    auto *f = openReceipt();
    scan(f, QStringLiteral("6901"));
    scan(f, QStringLiteral("6903"));
    ASSERT_EQ(f->lines()->rowCount(), 2);
    // the second line's stock row cannot be written
    exec("alter table Stock add constraint no_second check (P_ID <> '00002')");
    answerHint(false);
    press(f, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::shownMessages().last().request.caption == QStringLiteral("保存失败"));
    for (const char *t : {"PJ_RK", "StockChange", "Stock", "GhsFk"})
        EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select count(*) from ") + QString::fromLatin1(t)), Currency(0)) << t;
    EXPECT_EQ(scalar("select Provide_Money from ProvideBasic where Provide_id='S1'"), Currency(0));
    EXPECT_EQ(f->lines()->rowCount(), 2);
    EXPECT_EQ(scalar("select count(*) from T_Table"), Currency(2));
}

TEST_F(ReceiptFormTest, PrepaidSupplierIsDeducted)
{
    exec("update ProvideBasic set Provide_Money=-100");
    auto *f = openReceipt();
    EXPECT_EQ(f->BalanceLabel->text(), QStringLiteral("我方预付："));
    scan(f, QStringLiteral("6901"));
    f->DBGridEh1->setCurrentRow(0);
    answerLine({}, QStringLiteral("8"));
    press(f, Qt::Key_F9);
    EXPECT_TRUE(f->CheckBox3->isChecked());
    EXPECT_EQ(f->AdvEdit13->text(), QStringLiteral("80.00"));
    EXPECT_EQ(f->AdvEdit9->value(), Currency());
    EXPECT_EQ(f->AdvEdit11->text(), QStringLiteral("0.00"));
    answerHint(false);
    press(f, Qt::Key_F5);
    EXPECT_EQ(scalar("select Provide_Money from ProvideBasic where Provide_id='S1'"), Currency(-20));
    EXPECT_EQ(scalar("select YFK_JE from PJ_RK"), Currency(80));
}

TEST_F(ReceiptFormTest, DateChangeMovesLinesAndClosingRemovesThem)
{
    auto *f = openReceipt();
    scan(f, QStringLiteral("6901"));
    const QDate yesterday = QDate::currentDate().addDays(-1);
    f->DateTimePicker2->setDate(yesterday);
    EXPECT_TRUE(f->number().contains(yesterday.toString(QStringLiteral("yyyyMMdd"))));
    EXPECT_EQ(f->lines()->rowCount(), 1);
    EXPECT_EQ(f->AdvEdit8->value(), Currency(10));
    const QString no = f->number();
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("有商品正在入库是否确认要退出?"));
    press(f, Qt::Key_Escape);
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select count(*) from T_Table where id='") + no + QStringLiteral("'")), Currency(1));
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("有商品正在入库是否确认要退出?"));
    press(f, Qt::Key_Escape);
    EXPECT_EQ(scalar("select count(*) from T_Table"), Currency(0));
}

TEST_F(ReceiptFormTest, ReceivingAnOrderModallyBesideTheTab)
{
    exec("insert into TempSheet (id, P_ID, sl, dj, zt, SaveZT, YFJE, W_Name, Provide_id, Provide_Name, Personnel_Name, Settlement,"
         " T_P_Unit, T_P_Tm) values"
         " ('CD1', '00001', 2, 120, 22, 0, 0, '主仓库', 'S1', '恒信商行', '张三', '现金', '箱', '6902'),"
         " ('CD1', '00002', 0, 4, 22, 0, 0, '主仓库', 'S1', '恒信商行', '张三', '现金', '个', '6903')");
    auto *tab = openReceipt();
    scan(tab, QStringLiteral("6903"));
    QString modalNumber;
    int modalLines = -1;
    TestSupport::answerNextDialog([&](QDialog *d) {
        auto *f = d->findChild<TF_P_Purchase *>();
        modalNumber = f->number();
        modalLines = f->lines()->rowCount();
        EXPECT_EQ(f->orderId(), QStringLiteral("CD1"));
        // receive 1 of the 2 cartons
        f->DBGridEh1->setCurrentRow(0);
        answerLine({}, QStringLiteral("1"));
        QTest::keyClick(f, Qt::Key_F9);
        answerHint(false);
        QTest::keyClick(f, Qt::Key_F5);
        QTest::keyClick(f, Qt::Key_Escape);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(TF_P_Purchase::receiveOrder(QStringLiteral("CD1"), tab));
    EXPECT_EQ(modalLines, 1); // only the line with a quantity left
    EXPECT_NE(modalNumber, tab->number());
    EXPECT_EQ(scalar("select Part_SL from Stock where P_ID='00001'"), Currency(12));
    EXPECT_EQ(scalar("select sl from TempSheet where id='CD1' and P_ID='00001'"), Currency(1));
    EXPECT_EQ(scalar("select max(SaveZT) from TempSheet where id='CD1'"), Currency(0));
    // the tab kept its own line under its own number
    tab->OpenPJ();
    ASSERT_EQ(tab->lines()->rowCount(), 1);
    EXPECT_EQ(tab->lines()->line(0).goods, QStringLiteral("00002"));
    expectInvariants();
}

TEST_F(ReceiptFormTest, ImportAsksFirstWhileLinesExist)
{
    auto *f = openReceipt();
    EXPECT_TRUE(f->Button_Import->isEnabled());
    TestSupport::answerNextDialogOf<TF_Excel_IN>([](TF_Excel_IN *) { return int(QDialog::Rejected); });
    f->Button_Import->click(); // no lines: straight to the dialog
    scan(f, QStringLiteral("6901"));
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("有商品正在入库是否要导入Excel文件?"));
    f->Button_Import->click(); // No: no dialog
    EXPECT_EQ(f->lines()->rowCount(), 1);
}

TEST_F(ReceiptFormTest, PreviewIsTitledWithTheDocumentAndFitsTheScreen)
{
    auto *f = openReceipt();
    scan(f, QStringLiteral("6901"));
    QString title;
    QRect frame, free;
    TestSupport::answerNextDialogOf<TF_ReportPreview>([&](TF_ReportPreview *p) {
        p->show();
        title = p->windowTitle();
        frame = p->frameGeometry();
        free = p->screen()->availableGeometry();
        return int(QDialog::Rejected);
    });
    f->Button_Print->click();
    EXPECT_EQ(title, QStringLiteral("采购入库单"));
    EXPECT_TRUE(free.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

TEST_F(ReceiptFormTest, AWarehouseAddedWhileOpenJoinsTheListAndIsTaken)
{
    // the operator has no warehouse yet: the list is empty
    Globals::UserWareList.clear();
    auto *f = qobject_cast<TF_P_Purchase *>(
        host->OpenInTab(QStringLiteral("F_P_Purchase"), [] { return FunctionRegistry::create(QStringLiteral("TF_P_Purchase")); }));
    ASSERT_TRUE(f);
    pages->show();
    EXPECT_EQ(f->AdvComboBox1->count(), 0);
    TF_Set_Ware_Add ware; // the warehouse list's editor, elsewhere in the program
    ware.AdvEdit1->setText(QStringLiteral("三号仓"));
    ASSERT_TRUE(ware.Button1Click());
    EXPECT_EQ(f->AdvComboBox1->count(), 1);
    EXPECT_EQ(f->AdvComboBox1->currentText(), QStringLiteral("三号仓")); // the only one: taken
    // a second one joins the list; the choice stays
    TF_Set_Ware_Add second;
    second.AdvEdit1->setText(QStringLiteral("四号仓"));
    ASSERT_TRUE(second.Button1Click());
    EXPECT_EQ(f->AdvComboBox1->count(), 2);
    EXPECT_EQ(f->AdvComboBox1->currentText(), QStringLiteral("三号仓"));
}

TEST_F(ReceiptFormTest, DeleteInTheLinesAsksThenDeletes)
{
    auto *f = openReceipt();
    scan(f, QStringLiteral("6901"));
    scan(f, QStringLiteral("6903"));
    ASSERT_EQ(f->lines()->rowCount(), 2);
    f->DBGridEh1->view()->setFocus();
    f->DBGridEh1->setCurrentRow(0);
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("是否要删除该商品信息?"));
    QTest::keyClick(f->DBGridEh1->view(), Qt::Key_Delete);
    EXPECT_EQ(f->lines()->rowCount(), 2);
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该商品信息?"));
    QTest::keyClick(f->DBGridEh1->view(), Qt::Key_Delete);
    ASSERT_EQ(f->lines()->rowCount(), 1);
    EXPECT_EQ(f->lines()->line(0).goods, QStringLiteral("00002"));
}

TEST_F(ReceiptFormTest, GoodsNeverBoughtComeInAtPlannedPriceOne)
{
    exec("update PartBasic set Lately_PurchasePrice=0, P_PurchasePrice1=2 where P_ID in ('00001','00002')");
    auto *f = openReceipt();
    scan(f, QStringLiteral("6903")); // the piece
    scan(f, QStringLiteral("6902")); // a carton of 12
    ASSERT_EQ(f->lines()->rowCount(), 2);
    EXPECT_EQ(f->lines()->line(0).dj, Currency(2));
    EXPECT_EQ(f->lines()->line(1).dj, Currency(24));
    // bought once: its last price again
    exec("update PartBasic set Lately_PurchasePrice=3 where P_ID='00002'");
    scan(f, QStringLiteral("6903"));
    EXPECT_EQ(f->lines()->line(2).dj, Currency(3));
}

TEST_F(ReceiptFormTest, EveryFieldReadableOnShopScreens)
{
    auto *f = openReceipt();
    for (int width : {1366, 1024}) {
        pages->resize(TestSupport::tabWidgetSize(width));
        QCoreApplication::processEvents();
        EXPECT_EQ(TestSupport::layoutFaults(f).join(QStringLiteral("; ")).toStdString(), "") << width;
    }
}

// F5 reads the lines, the supplier's current row and the questions' rows (price alert,
// typed costs) in one statement before the prompt (prepared once per connection); the price alert then lists the
// lines above the last price by more than the setting, No keeps everything, and a
// posting carries the supplier's name as it stands at the save.
TEST_F(ReceiptFormTest, SaveReadsOnlyThePartnerThenAsksThePriceAlert)
{
    struct Case {
        const char *price;
        bool alert;
    };
    Globals::SysPurchasePrice_TS = Currency(1);
    for (const Case &c : {Case{"12", true}, Case{"11", false}}) {
        auto *f = openReceipt();
        scan(f, QStringLiteral("6901"));
        answerLine(QString::fromLatin1(c.price), QStringLiteral("2"));
        press(f, Qt::Key_F9);
        exec("update ProvideBasic set Provide_Name='恒信商行二店' where Provide_id='S1'");
        const quint64 before = DMx::StatementsSent();
        quint64 atPrompt = 0;
        TestSupport::answerNextDialogOf<TF_Hint>([&](TF_Hint *h) {
            atPrompt = DMx::StatementsSent();
            h->RadioButton2->setChecked(true);
            QTest::keyClick(h, Qt::Key_F5);
            return h->result();
        });
        if (c.alert)
            TestSupport::answerNextQuestion(Msg::No, QStringLiteral("下列商品进货价出现异常，请确认是否继续过账？\r"
                                                                    "商品名称：可乐  最近进价：10.0000元  本次进价：12.0000元\r"));
        press(f, Qt::Key_F5);
        // before the prompt only the partner's current name (kept since the form
        // opened); the price alert's read rides on the posting
        EXPECT_EQ(atPrompt - before, 1u) << c.price;
        EXPECT_EQ(f->AdvEdit1->text(), QStringLiteral("恒信商行二店"));
        EXPECT_EQ(scalar("select count(*) from PJ_RK where Dj_zt=1"), Currency(c.alert ? 0 : 1)) << c.price;
        EXPECT_EQ(f->lines()->rowCount(), c.alert ? 1 : 0) << c.price;
        if (!c.alert) {
            EXPECT_EQ(scalar("select count(*) from PJ_RK where Provide_Name='恒信商行二店'"), Currency(1));
        }
        host.reset();
        exec("delete from T_Table");
        exec("update ProvideBasic set Provide_Name='恒信商行' where Provide_id='S1'");
        host = std::make_unique<FormHost>(pages.get());
    }
    Globals::SysPurchasePrice_TS = Currency();
}
