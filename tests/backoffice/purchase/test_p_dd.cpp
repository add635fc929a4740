// The purchase order form docked in its tab, driven by keys against the database:
// entry by barcode, the save checks and the overwrite question, the list with change,
// delete and the taken-over refusal, rights, refused quantities and prices, printing.
#include "backoffice/documents/p_selectprice.h"
#include "backoffice/documents/p_sl.h"
#include "backoffice/masterdata/p_yxq.h"
#include "backoffice/documents/p_hint.h"
#include "backoffice/purchase/p_p_dd.h"
#include "backoffice/purchase/p_p_purchase.h"
#include "core/formkit/moneyedit.h"
#include "core/report/reportdata.h"
#include "core/reportui/documentprinter.h"
#include "tests/support/orderformfixture.h"
#include "tests/support/missingprinter.h"
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

void PrintTo(const Currency &c, std::ostream *os) { *os << c.toSqlText().toStdString(); }

namespace {
using namespace OrderFormFixture;

class PurchaseOrderTest : public OrderFormTest {
protected:
    void SetUp() override
    {
        OrderFormTest::SetUp();
        PostingFixture::addGoods({QStringLiteral("A1"), QStringLiteral("可乐"), PostingFixture::Average, QStringLiteral("个"),
                                  QStringLiteral("箱"), 12});
        PostingFixture::addGoods({QStringLiteral("B1"), QStringLiteral("雪碧")});
        PostingFixture::addGoods({QStringLiteral("N1"), QStringLiteral("服务费"), PostingFixture::Average, QStringLiteral("次"),
                                  {}, 0, 1});
        DMx::ExeSQL(QStringLiteral("update PartBasic set P_StopUse = 0, P_Tm = P_ID || '-T', Lately_PurchasePrice = 2.5,"
                                   " P_PurchasePrice1 = 2.2, P_Useful_Life = 0"));
        DMx::ExeSQL(QStringLiteral("update PartBasic set P_Tm1 = 'A1-BOX', Unit_Connec_BZ = '1箱=12个' where P_ID = 'A1'"));
        PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("恒信商行"));
        PostingFixture::addSupplier(QStringLiteral("S2"), QStringLiteral("远方商行"));
        DMx::ExeSQL(QStringLiteral("update ProvideBasic set mr = 1, Provide_Money = -30, Provide_Tel = '5550001' where Provide_id = 'S1'"));
        DMx::ExeSQL(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '张三', 0)"));
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        OrderFormTest::TearDown();
    }
    TF_p_DD *open() { return openForm<TF_p_DD>(QStringLiteral("F_p_DD"), QStringLiteral("TF_p_DD")); }
    static void fillHead(TOrderForm *f)
    {
        f->AdvComboBox1->setCurrentIndex(0);
        f->AdvComboBox2->setCurrentIndex(0);
    }
};

TEST_F(PurchaseOrderTest, BarcodeLinesSaveAndNextNumber)
{
    TF_p_DD *f = open();
    // the default supplier with its prepayment shown as such
    EXPECT_EQ(f->AdvEdit1->text(), QStringLiteral("恒信商行"));
    EXPECT_EQ(f->BalanceLabel->text(), QStringLiteral("我方预付："));
    EXPECT_EQ(f->AdvEdit4->text(), QStringLiteral("30.00"));
    EXPECT_EQ(f->AdvEdit6->text(), QStringLiteral("CD") + today() + QStringLiteral("01-0001"));

    scan(f, QStringLiteral("A1-T"));
    scan(f, QStringLiteral("A1-BOX"));
    scan(f, QStringLiteral("N1-T")); // goods kept out of stock are not bought
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("商品不存在，请重新输入！")));
    scan(f, QStringLiteral("nothing"));
    ASSERT_EQ(f->Lines->rowCount(), 2);
    EXPECT_EQ(f->Lines->line(0).dj, Currency::fromString(u"2.5"));
    EXPECT_EQ(f->Lines->line(1).unit, QStringLiteral("箱"));
    EXPECT_EQ(f->Lines->line(1).dj, Currency(30));
    EXPECT_EQ(f->AdvEdit8->text(), QStringLiteral("32.50"));

    fillHead(f);
    f->AdvEdit9->setValue(Currency(10));
    f->AdvComboBox3->setCurrentIndex(0);
    f->AdvEdit12->setText(QStringLiteral("月底前到货"));
    f->CheckBox2->setChecked(false);
    press(f, Qt::Key_F5);
    const QString first = QStringLiteral("CD") + today() + QStringLiteral("01-0001");
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0 and zt = 22 and SaveZT = 0"), {first}), 2)
        << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(money(QStringLiteral("select max(YFJE) from TempSheet where id = :v0"), {first}), Currency(10));
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0 and W_Name = '主仓库' and Personnel_Name = '张三'"
                                   " and Settlement = '现金' and dj_bz = '月底前到货' and Provide_id = 'S1' and JhRQ = :v1"),
                    {first, today("yyyy-MM-dd")}), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table")), 0);
    // the next order: next serial, lines, deposit and remark cleared, head lists kept
    EXPECT_EQ(f->AdvEdit6->text(), QStringLiteral("CD") + today() + QStringLiteral("01-0002"));
    EXPECT_EQ(f->Lines->rowCount(), 0);
    EXPECT_EQ(f->AdvEdit9->value(), Currency());
    EXPECT_TRUE(f->AdvEdit12->text().isEmpty());
    EXPECT_EQ(f->AdvComboBox2->currentText(), QStringLiteral("张三"));
}

TEST_F(PurchaseOrderTest, SaveChecksInOrder)
{
    struct Case {
        const char *what;
        bool lines, supplier, warehouse, handler;
        int deposit;
        bool settlement;
        QString message; // empty: saved
    } cases[] = {
        {"no lines", false, true, true, true, 0, false, QStringLiteral("请选择商品信息！")},
        {"no supplier", true, false, true, true, 0, false, QStringLiteral("请选择供货商！")},
        {"no warehouse", true, true, false, true, 0, false, QStringLiteral("请选择仓库！")},
        {"no handler", true, true, true, false, 0, false, QStringLiteral("请选择经办人！")},
        {"deposit without payment method", true, true, true, true, 5, false, QStringLiteral("请选择付款方式！")},
        {"negative deposit without payment method", true, true, true, true, -5, false, QStringLiteral("请选择付款方式！")},
        {"no deposit, no payment method", true, true, true, true, 0, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::resetScripts();
        DMx::ExeSQL(QStringLiteral("delete from TempSheet"));
        TF_p_DD *f = open();
        if (c.lines) scan(f, QStringLiteral("B1-T"));
        if (!c.supplier) f->SelectPartner(QStringLiteral("nobody"));
        if (c.warehouse) f->AdvComboBox1->setCurrentIndex(0);
        else f->AdvComboBox1->setCurrentIndex(-1);
        if (c.handler) f->AdvComboBox2->setCurrentIndex(0);
        else f->AdvComboBox2->setCurrentIndex(-1);
        f->AdvComboBox3->setCurrentIndex(c.settlement ? 0 : -1);
        f->AdvEdit9->setValue(Currency(c.deposit));
        f->CheckBox2->setChecked(false);
        press(f, Qt::Key_F5);
        const int stored = count(QStringLiteral("select count(*) from TempSheet where zt = 22"));
        if (c.message.isEmpty()) {
            EXPECT_EQ(stored, 1);
        } else {
            EXPECT_EQ(stored, 0);
            EXPECT_TRUE(TestSupport::wasShown(c.message)) << TestSupport::shownTexts().join(u'|').toStdString();
        }
        close(f);
    }
}

TEST_F(PurchaseOrderTest, QuantitiesAndPricesRefusedAtEntryAndSave)
{
    TF_p_DD *f = open();
    scan(f, QStringLiteral("B1-T"));
    ASSERT_EQ(f->Lines->rowCount(), 1);
    struct Case { const char *field; QString text; QString message; } cases[] = {
        {"sl", QStringLiteral("0"), QStringLiteral("数量必须大于0！")},
        {"sl", QStringLiteral("-2"), QStringLiteral("数量必须大于0！")},
        {"dj", QStringLiteral("-1"), QStringLiteral("单价不能小于0！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TestSupport::resetScripts();
        typeCell(f->DBGridEh1, 0, c.field, c.text);
        EXPECT_TRUE(TestSupport::wasShown(c.message));
        EXPECT_EQ(money(QStringLiteral("select SL from T_Table")), Currency(1));
        EXPECT_EQ(money(QStringLiteral("select DJ from T_Table")), Currency::fromString(u"2.5"));
    }
    // accepted values are written by the line
    typeCell(f->DBGridEh1, 0, "sl", QStringLiteral("3"));
    typeCell(f->DBGridEh1, 0, "dj", QStringLiteral("2"));
    EXPECT_EQ(f->AdvEdit8->text(), QStringLiteral("6.00"));

    // a line that reached the work table another way is refused at save
    DMx::ExeSQL(QStringLiteral("update T_Table set SL = 0"));
    fillHead(f);
    TestSupport::resetScripts();
    press(f, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("数量必须大于0！")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table")), 1);
    QApplication::setActiveWindow(f->window());
    TestSupport::typeAtCursor(f->DBGridEh1, QStringLiteral("2"));
    EXPECT_EQ(money(QStringLiteral("select SL from T_Table")), Currency(2));
}

// A quantity refused in the line dialog leaves the focus on the line; a print after the
// save without a printer says the order was saved before saying it was not printed.
TEST_F(PurchaseOrderTest, ARefusedLineTakesTheFocusAndAFailedPrintSaysTheOrderWasSaved)
{
    TF_p_DD *f = open();
    scan(f, QStringLiteral("B1-T"));
    ASSERT_EQ(f->Lines->rowCount(), 1);
    QApplication::setActiveWindow(f->window());
    f->AdvComboBox2->setFocus();
    TestSupport::answerNextDialogOf<TF_sl>([](TF_sl *d) {
        d->AdvEdit3->setText(QStringLiteral("0"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    press(f, Qt::Key_F9);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("数量必须大于0！")));
    EXPECT_EQ(money(QStringLiteral("select SL from T_Table")), Currency(1));
    // the keys are on the line's quantity: typed at once it is mended
    TestSupport::typeAtCursor(f->DBGridEh1, QStringLiteral("4"));
    EXPECT_EQ(money(QStringLiteral("select SL from T_Table")), Currency(4));

    const TestSupport::MissingPrinter noPrinter;
    fillHead(f);
    f->CheckBox2->setChecked(true);
    const QString id = f->Number;
    TestSupport::resetScripts();
    press(f, Qt::Key_F5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0"), {id}), 1);
    EXPECT_TRUE(TestSupport::toldSavedNotPrinted(id));
}

TEST_F(PurchaseOrderTest, OverwriteQuestionWhenChangingAStoredOrder)
{
    TF_p_DD *f = open();
    const QString id = saveOrder(f, QStringLiteral("A1-T"));
    ASSERT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0"), {id}), 1);

    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    ASSERT_EQ(f->DBGridEh2->rowCount(), 1);
    EXPECT_EQ(f->DetailCaption->text(), QStringLiteral("该单据的订货明细  单据号：") + id);
    EXPECT_EQ(f->DBGridEh3->rowCount(), 1);
    QTest::mouseClick(f->ChangeButton, Qt::LeftButton);
    EXPECT_EQ(f->PageControl1->currentIndex(), 0);
    EXPECT_EQ(f->Number, id);
    ASSERT_EQ(f->Lines->rowCount(), 1);
    typeCell(f->DBGridEh1, 0, "sl", QStringLiteral("5"));

    // No: the stored order stays, the lines stay on the form
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("该订货单已经存在，请确认要覆盖掉该订货单吗?"));
    press(f, Qt::Key_F5);
    EXPECT_EQ(money(QStringLiteral("select sl from TempSheet where id = :v0"), {id}), Currency(1));
    EXPECT_EQ(f->Lines->rowCount(), 1);
    // Yes replaces it
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("该订货单已经存在"));
    press(f, Qt::Key_F5);
    EXPECT_EQ(money(QStringLiteral("select sl from TempSheet where id = :v0"), {id}), Currency(5));
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet")), 1);
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the form's pages from wherever the keys are: the
// order entry's boxes and lines, the list page's search box and list.
TEST_F(PurchaseOrderTest, CtrlTabTurnsThePagesFromAnyControl)
{
    TF_p_DD *f = open();
    scan(f, QStringLiteral("A1-T"));
    QApplication::setActiveWindow(f->window());
    const auto turn = [f](QWidget *from, bool back) {
        from->setFocus();
        QApplication::processEvents();
        if (back) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        return f->PageControl1->currentIndex();
    };
    for (QWidget *entry : {static_cast<QWidget *>(f->AdvEdit16), static_cast<QWidget *>(f->DBGridEh1->view()),
                           static_cast<QWidget *>(f->AdvComboBox1)}) {
        f->PageControl1->setCurrentIndex(0);
        EXPECT_EQ(turn(entry, false), 1) << entry->objectName().toStdString();
        EXPECT_EQ(turn(f->AdvEdit7, true), 0) << entry->objectName().toStdString();
        EXPECT_EQ(turn(entry, true), 1) << "back from " << entry->objectName().toStdString();
        EXPECT_EQ(turn(f->DBGridEh2->view(), false), 0);
    }
}

TEST_F(PurchaseOrderTest, ListChangeDeleteAndTakenOverOrders)
{
    TF_p_DD *f = open();
    const QString id = saveOrder(f, QStringLiteral("A1-T"));
    // a second order of another supplier, then taken over by a receipt
    f->SelectPartner(QStringLiteral("S2"));
    scan(f, QStringLiteral("B1-T"));
    const QString other = f->Number;
    press(f, Qt::Key_F5);
    DMx::ExeSQL(QStringLiteral("update TempSheet set SaveZT = 1 where id = :v0"), {other});

    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(f->DBGridEh2->rowCount(), 1); // taken over ones are hidden
    QTest::mouseClick(f->CheckBox3, Qt::LeftButton);
    EXPECT_EQ(f->DBGridEh2->rowCount(), 2);
    f->AdvEdit7->setText(QStringLiteral("远方"));
    QTest::keyClick(f->AdvEdit7, Qt::Key_Return);
    ASSERT_EQ(f->DBGridEh2->rowCount(), 1);
    EXPECT_EQ(f->DBGridEh2->currentValue(QStringLiteral("id")).toString(), other);

    // a taken-over order cannot be changed
    QTest::mouseClick(f->ChangeButton, Qt::LeftButton);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该订单已经入库，不能再修改了！")));
    EXPECT_EQ(f->PageControl1->currentIndex(), 1);

    // but deleted after the question; No keeps it
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("是否要删除该订单信息?"));
    QTest::mouseClick(f->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0"), {other}), 1);
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该订单信息?"));
    QTest::mouseClick(f->DeleteButton, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0"), {other}), 0);
    EXPECT_EQ(f->DBGridEh2->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0"), {id}), 1);
}

TEST_F(PurchaseOrderTest, ChangeAsksBeforeDroppingUnsavedLines)
{
    TF_p_DD *f = open();
    const QString id = saveOrder(f, QStringLiteral("A1-T"));
    scan(f, QStringLiteral("B1-T")); // unsaved lines of the next order
    const QString pending = f->Number;
    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);

    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("未保存的商品"));
    QTest::mouseClick(f->ChangeButton, Qt::LeftButton);
    EXPECT_EQ(f->Number, pending);
    EXPECT_EQ(f->Lines->rowCount(), 1);
    EXPECT_EQ(f->Lines->line(0).goods, QStringLiteral("B1"));

    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("未保存的商品"));
    QTest::mouseClick(f->ChangeButton, Qt::LeftButton);
    EXPECT_EQ(f->Number, id);
    ASSERT_EQ(f->Lines->rowCount(), 1);
    EXPECT_EQ(f->Lines->line(0).goods, QStringLiteral("A1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id = :v0"), {pending}), 0);
}

TEST_F(PurchaseOrderTest, RightsGuardSaveListChangeAndPrices)
{
    // without 12: no save
    setRights(Rights::Purchase, {12});
    {
        TF_p_DD *f = open();
        scan(f, QStringLiteral("A1-T"));
        fillHead(f);
        bool refused = false;
        expectNoRight(&refused);
        press(f, Qt::Key_F5);
        EXPECT_TRUE(refused);
        EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet")), 0);
        close(f);
    }
    // a stored order for the list
    Globals::CurrentUserName = QStringLiteral("admin");
    {
        TF_p_DD *f = open();
        saveOrder(f, QStringLiteral("A1-T"));
        close(f);
    }
    ASSERT_EQ(count(QStringLiteral("select count(*) from TempSheet")), 1);
    struct Case { int denied; const char *button; } cases[] = {{15, "BitBtn2"}, {13, "ChangeButton"}, {13, "DeleteButton"}, {14, "TakeOverButton"}, {1, "TakeOverButton"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " without " + std::to_string(c.denied));
        setRights(Rights::Purchase, {});
        TF_p_DD *f = open();
        f->PageControl1->setCurrentIndex(1);
        QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
        ASSERT_EQ(f->DBGridEh2->rowCount(), 1);
        Globals::UserRights[Rights::Purchase][c.denied - 1] = u'0';
        bool refused = false;
        expectNoRight(&refused);
        QTest::mouseClick(f->findChild<QPushButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
        EXPECT_TRUE(refused);
        EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet")), 1);
        EXPECT_EQ(f->PageControl1->currentIndex(), 1);
        close(f);
    }

    // without 2: the price cell takes nothing and the line dialog's price is disabled
    setRights(Rights::Purchase, {2});
    TF_p_DD *f = open();
    scan(f, QStringLiteral("A1-T"));
    const QModelIndex price = f->DBGridEh1->model()->index(0, column(f->DBGridEh1, "dj"));
    EXPECT_FALSE(f->DBGridEh1->model()->flags(price) & Qt::ItemIsEditable);
    QApplication::setActiveWindow(f->DBGridEh1->window());
    f->DBGridEh1->view()->setFocus();
    f->DBGridEh1->view()->setCurrentIndex(f->DBGridEh1->proxy()->mapFromSource(price));
    QTest::keyClicks(f->DBGridEh1->view(), QStringLiteral("9"));
    EXPECT_EQ(QApplication::focusWidget(), f->DBGridEh1->view()); // no editor opened
    EXPECT_EQ(money(QStringLiteral("select DJ from T_Table")), Currency::fromString(u"2.5"));
    bool priceEnabled = true;
    TestSupport::answerNextDialogOf<TF_sl>([&](TF_sl *d) {
        priceEnabled = d->AdvEdit2->isEnabled();
        d->AdvEdit3->setText(QStringLiteral("4"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    press(f, Qt::Key_F9);
    EXPECT_FALSE(priceEnabled);
    EXPECT_EQ(money(QStringLiteral("select SL from T_Table")), Currency(4));
    EXPECT_EQ(money(QStringLiteral("select DJ from T_Table")), Currency::fromString(u"2.5"));
}

TEST_F(PurchaseOrderTest, DateChangeMovesLinesAndCloseAsks)
{
    TF_p_DD *f = open();
    scan(f, QStringLiteral("A1-T"));
    const QDate tomorrow = QDate::currentDate().addDays(1);
    f->DateTimePicker2->setDate(tomorrow);
    EXPECT_EQ(f->Number, QStringLiteral("CD") + tomorrow.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("01-0001"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id = :v0"), {f->Number}), 1);
    EXPECT_EQ(f->Lines->rowCount(), 1);

    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("有商品正在订单中是否确认要退出?"));
    press(f, Qt::Key_Escape);
    EXPECT_EQ(pages->count(), 2);
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("有商品正在订单中是否确认要退出?"));
    press(f, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(pages->count(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table")), 0);
}

TEST_F(PurchaseOrderTest, PrintsAfterSavingAndFromTheList)
{
    QList<Report::ReportData> printed;
    DocumentPrinter::setDefaultSink([&](const Report::Template &, const Report::ReportData &d) { printed << d; });
    TF_p_DD *f = open();
    scan(f, QStringLiteral("A1-BOX"));
    fillHead(f);
    f->AdvEdit9->setValue(Currency(8));
    f->AdvComboBox3->setCurrentIndex(0);
    f->CheckBox2->setChecked(true);
    const QString id = f->Number;
    press(f, Qt::Key_F5);
    ASSERT_EQ(printed.size(), 1);
    const Report::ReportData &d = printed.first();
    EXPECT_EQ(d.variables.value(QStringLiteral("单号")), id);
    EXPECT_EQ(d.variables.value(QStringLiteral("供货商")), QStringLiteral("恒信商行"));
    EXPECT_EQ(d.variables.value(QStringLiteral("收货仓库")), QStringLiteral("主仓库"));
    EXPECT_EQ(d.variables.value(QStringLiteral("订货金额")), QStringLiteral("30.00"));
    EXPECT_EQ(d.variables.value(QStringLiteral("预付订金")), QStringLiteral("8.00"));
    EXPECT_EQ(d.variables.value(QStringLiteral("供货商欠款")), QStringLiteral("我方预付：30.00"));
    EXPECT_EQ(d.datasets.value(QStringLiteral("lines")).rowCount(), 1);
    EXPECT_EQ(d.datasets.value(QStringLiteral("lines")).value(0, QStringLiteral("T_P_Unit")), QStringLiteral("箱"));

    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    QTest::mouseClick(f->ViewButton, Qt::LeftButton);
    ASSERT_EQ(printed.size(), 2);
    const Report::ReportData &l = printed.last();
    EXPECT_EQ(l.variables.value(QStringLiteral("单号")), id);
    EXPECT_EQ(l.variables.value(QStringLiteral("联系电话")), QStringLiteral("5550001"));
    EXPECT_EQ(l.variables.value(QStringLiteral("订货金额")), QStringLiteral("30.00"));
    EXPECT_EQ(l.variables.value(QStringLiteral("供货商欠款")), QStringLiteral("我方预付：30.00"));
    EXPECT_EQ(l.datasets.value(QStringLiteral("lines")).value(0, QStringLiteral("sl")).toDouble(), 1.0);
}
}

namespace {
TEST_F(PurchaseOrderTest, PriceListSetsEveryLineOfTheGoodsAndShelfLifeCancelAddsNothing)
{
    TF_p_DD *f = open();
    scan(f, QStringLiteral("A1-T"));
    scan(f, QStringLiteral("B1-T"));
    scan(f, QStringLiteral("A1-T"));
    ASSERT_EQ(f->Lines->rowCount(), 3);
    // the "..." of the first line's price cell: 计划进价1 for both lines of A1
    TestSupport::answerNextDialogOf<TF_SelectPrice>([](TF_SelectPrice *d) {
        EXPECT_EQ(d->AdvStringGrid1->item(0, 0)->text(), QStringLiteral("计划进价1"));
        d->AdvStringGrid1->setCurrentCell(0, 1);
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        return d->result();
    });
    f->DBGridEh1->setCurrentRow(0);
    const QModelIndex price = f->DBGridEh1->model()->index(0, column(f->DBGridEh1, "dj"));
    f->DBGridEh1->view()->setCurrentIndex(f->DBGridEh1->proxy()->mapFromSource(price));
    f->DBGridEh1->view()->edit(f->DBGridEh1->proxy()->mapFromSource(price));
    auto *button = f->DBGridEh1->view()->findChild<QToolButton *>(QStringLiteral("PriceButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where P_ID = 'A1' and DJ = 2.2")), 2);
    EXPECT_EQ(money(QStringLiteral("select DJ from T_Table where P_ID = 'B1'")), Currency::fromString(u"2.5"));

    // goods with a shelf life ask for the production date; cancel adds no line
    DMx::ExeSQL(QStringLiteral("update PartBasic set P_Useful_Life = 30 where P_ID = 'B1'"));
    TestSupport::answerNextDialogOf<TF_Yxq>([](TF_Yxq *) { return int(QDialog::Rejected); });
    scan(f, QStringLiteral("B1-T"));
    EXPECT_EQ(f->Lines->rowCount(), 3);
    TestSupport::answerNextDialogOf<TF_Yxq>([](TF_Yxq *) { return int(QDialog::Accepted); });
    scan(f, QStringLiteral("B1-T"));
    ASSERT_EQ(f->Lines->rowCount(), 4);
    EXPECT_FALSE(f->Lines->line(3).usefulLife.isEmpty());
}
}

namespace {
// Answers the receipt opened modally by "订单入库": `edit` changes its lines, then it
// is posted (F5, "保存入库") and closed; `lines` receives how many lines it opened with.
void answerReceipt(int *lines, std::function<void(TF_P_Purchase *)> edit)
{
    TestSupport::answerNextDialog([lines, edit](QDialog *d) {
        auto *r = d->findChild<TF_P_Purchase *>();
        if (!r) {
            ADD_FAILURE() << "no receipt form in the dialog";
            return int(QDialog::Rejected);
        }
        *lines = r->lines()->rowCount();
        if (edit) edit(r);
        TestSupport::answerNextDialogOf<TF_Hint>([](TF_Hint *h) {
            h->RadioButton2->setChecked(true);
            QTest::keyClick(h, Qt::Key_F5);
            return h->result();
        });
        QTest::keyClick(r, Qt::Key_F5);
        QTest::keyClick(r, Qt::Key_Escape);
        return int(QDialog::Accepted);
    });
}

TEST_F(PurchaseOrderTest, ReceivingTheOrderThroughTheReceiptForm)
{
    // order 2 箱 of A1 and 3 of B1
    TF_p_DD *f = open();
    scan(f, QStringLiteral("A1-BOX"));
    scan(f, QStringLiteral("B1-T"));
    typeCell(f->DBGridEh1, 0, "sl", QStringLiteral("2"));
    typeCell(f->DBGridEh1, 1, "sl", QStringLiteral("3"));
    f->AdvComboBox3->setCurrentIndex(0);
    const QString id = saveOrder(f, QString());
    ASSERT_EQ(count(QStringLiteral("select count(*) from TempSheet where id = :v0"), {id}), 2);
    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    ASSERT_EQ(f->DBGridEh2->rowCount(), 1);

    // first receipt: 12 个 for the carton line, all of B1
    int opened = 0;
    answerReceipt(&opened, [](TF_P_Purchase *r) {
        r->DBGridEh1->setCurrentRow(0);
        TestSupport::answerNextDialogOf<TF_sl>([](TF_sl *d) {
            d->ColumnComboBox1->setCurrentIndex(0);
            d->ColumnComboBox1Change(0);
            d->AdvEdit3->setText(QStringLiteral("12"));
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        QTest::keyClick(r, Qt::Key_F9);
    });
    QTest::mouseClick(f->TakeOverButton, Qt::LeftButton);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A1"), QStringLiteral("主仓库")), Currency(12))
        << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(money(QStringLiteral("select sl from TempSheet where id = :v0 and P_ID = 'A1'"), {id}), Currency(1));
    EXPECT_EQ(money(QStringLiteral("select sl from TempSheet where id = :v0 and P_ID = 'B1'"), {id}), Currency());
    EXPECT_EQ(count(QStringLiteral("select max(SaveZT) from TempSheet where id = :v0"), {id}), 0);
    // the list was read again: still open
    ASSERT_EQ(f->DBGridEh2->rowCount(), 1);

    // second receipt: only the carton left, received as it comes; the order is taken over
    answerReceipt(&opened, {});
    QTest::mouseClick(f->TakeOverButton, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A1"), QStringLiteral("主仓库")), Currency(24));
    EXPECT_EQ(count(QStringLiteral("select min(SaveZT) from TempSheet where id = :v0"), {id}), 1);
    EXPECT_EQ(f->DBGridEh2->rowCount(), 0);
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("B1"), QStringLiteral("主仓库")),
              PostingFixture::movementSum(QStringLiteral("B1"), QStringLiteral("主仓库")));
}
}
