// The transfer, loss and overflow forms worked by keys as the main window opens them:
// header checks in order, barcode entry, the shortage list in base units, negative
// stock with and without the warning, refusals shown after the rollback with the
// lines kept, the cost prompt, closing with lines, the template designer's right, and
// the printed document of each kind.
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/p_cbj.h"
#include "backoffice/documents/p_selectsp1.h"
#include "backoffice/stock/p_bsd.h"
#include "backoffice/stock/p_byd.h"
#include "backoffice/stock/p_kc_change.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/posting/documentposting.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/reportui/documentprinter.h"
#include "tests/core/report/pdftext.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using PostingFixture::scalar;
using PostingFixture::stockOf;

namespace {
const QString W1 = QStringLiteral("主仓库");
const QString W2 = QStringLiteral("二号仓");

class StockFormTest : public PostingFixture::BooksChecked<TestSupport::DbTest> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentUserId = QStringLiteral("01");
        Globals::UserWareList = {W1, W2};
        Globals::SysFkc = false;
        Globals::SysCK_TS = false;
        PostingFixture::Goods cola{QStringLiteral("00001"), QStringLiteral("可乐")};
        cola.auxUnit = QStringLiteral("箱");
        cola.unitConnec = 12;
        PostingFixture::addGoods(cola);
        PostingFixture::addGoods({QStringLiteral("00002"), QStringLiteral("雪碧"), PostingFixture::Fifo});
        PostingFixture::addGoods({QStringLiteral("00003"), QStringLiteral("手工件"), PostingFixture::Manual});
        exec("update PartBasic set P_Tm='6901', P_Tm1='6902', Lately_PurchasePrice=10, P_RetailPrice=15, P_StopUse=0 where P_ID='00001'");
        exec("update PartBasic set P_Tm='6903', Lately_PurchasePrice=4, P_RetailPrice=6, P_StopUse=0 where P_ID='00002'");
        exec("update PartBasic set P_Tm='6904', Lately_PurchasePrice=7, P_RetailPrice=9, P_StopUse=0 where P_ID='00003'");
        exec("insert into WareBasic (id, W_Name) values ('01', '主仓库'), ('02', '二号仓')");
        exec("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '张三', 0)");
        PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("恒信商行"));
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());
        pages = std::make_unique<QTabWidget>();
        pages->addTab(new QWidget, QStringLiteral("首页"));
        host = std::make_unique<FormHost>(pages.get());
        DocumentPrinter::setDefaultSink([this](const Report::Template &t, const Report::ReportData &d) { printed << qMakePair(t, d); });
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        host.reset();
        pages.reset();
        Globals::SysFkc = false;
        Globals::SysCK_TS = false;
        BooksChecked::TearDown();
    }
    static void exec(const char *sql) { DMx::ExeSQL(QString::fromUtf8(sql)); }
    static Currency value(const char *sql) { return scalar(QString::fromUtf8(sql)); }
    void receive(const QString &goods, int sl, int dj, const QString &w = QStringLiteral("主仓库"))
    {
        Posting::Document d;
        d.warehouse = w;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("恒信商行");
        d.lines = {Posting::Line{goods, Currency(sl), Currency(dj)}};
        Posting::postPurchase(d);
    }
    template <typename F> F *open(const QString &name, const QString &cls)
    {
        auto *f = qobject_cast<F *>(host->OpenInTab(name, [cls] { return FunctionRegistry::create(cls); }));
        pages->show();
        return f;
    }
    static void press(TDocFormBase *f, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        f->FormKeyDown(&e);
    }
    static void scan(TDocFormBase *f, const QString &code)
    {
        press(f, Qt::Key_F2);
        QTest::keyClicks(f->AdvEdit16, code);
        QTest::keyClick(f->AdvEdit16, Qt::Key_Return);
    }
    static QString lastMessage() { return TestSupport::shownTexts().value(TestSupport::shownTexts().size() - 1); }
    // The lines as "unit price quantity" of each.
    static QStringList lines(TDocFormBase *f)
    {
        QStringList out;
        for (const DocLines::Line &l : f->lines()->lines()) out << l.unit + u' ' + l.dj.format(0) + u' ' + l.sl.format(0);
        return out;
    }
    void expectConsistent()
    {
        for (const char *g : {"00001", "00002", "00003"})
            for (const QString &w : {W1, W2})
                EXPECT_EQ(stockOf(QString::fromLatin1(g), w), PostingFixture::movementSum(QString::fromLatin1(g), w)) << g;
        EXPECT_EQ(PostingFixture::badLayers(), 0);
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0);
    }
    std::unique_ptr<QTabWidget> pages;
    std::unique_ptr<FormHost> host;
    QList<QPair<Report::Template, Report::ReportData>> printed;
};
} // namespace

TEST_F(StockFormTest, TransferByKeysChecksInOrderAndComparesBaseUnits)
{
    auto *f = open<TF_KC_Change>(QStringLiteral("F_KC_Change"), QStringLiteral("TF_KC_Change"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("库存调拨"));
    EXPECT_TRUE(f->AdvEdit6->text().startsWith(QStringLiteral("DB") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("01-")));
    scan(f, QStringLiteral("6901"));
    EXPECT_EQ(lastMessage(), QStringLiteral("请先选择发货仓库！"));
    press(f, Qt::Key_F8);
    EXPECT_EQ(lastMessage(), QStringLiteral("请选择发货仓库！"));
    f->AdvComboBox1->setCurrentText(W1);
    scan(f, QStringLiteral("6902")); // the carton's barcode: a carton at 12 times the last purchase price
    scan(f, QStringLiteral("6901"));
    scan(f, QStringLiteral("6901")); // never merged
    EXPECT_EQ(lines(f), (QStringList{QStringLiteral("箱 120 1"), QStringLiteral("个 10 1"), QStringLiteral("个 10 1")}));
    EXPECT_FALSE(f->AdvComboBox1->isEnabled());
    f->AdvComboBox2->setCurrentIndex(-1);
    // the checks in their order
    const struct { std::function<void()> before; const char *message; } checks[] = {
        {[] {}, "请选择收货仓库！"},
        {[f] { f->AdvComboBox4->setCurrentText(QStringLiteral("主仓库")); }, "发货仓库与收货仓库不能相同！"},
        {[f] { f->AdvComboBox4->setCurrentText(QStringLiteral("二号仓")); }, "请选择经办人！"},
        {[f] { f->AdvComboBox2->setCurrentText(QStringLiteral("张三")); }, "下列商品库存数量小于调出数量。\r商品编码：00001  库存数量：0  调出数量：14\r"},
    };
    for (const auto &c : checks) {
        c.before();
        press(f, Qt::Key_F5);
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(f->lines()->rowCount(), 3);
    }
    // the shortage leaves the keys on the short goods' quantity
    QApplication::setActiveWindow(f->window());
    EXPECT_EQ(QApplication::focusWidget(), f->DBGridEh1->view());
    EXPECT_EQ(f->lines()->line(f->DBGridEh1->currentRow()).goods, QStringLiteral("00001"));
    TestSupport::typeAtCursor(f->DBGridEh1, QStringLiteral("1"));
    // 13 pieces are one too few for a carton and two pieces
    receive(QStringLiteral("00001"), 13, 10);
    press(f, Qt::Key_F5);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("库存数量：13  调出数量：14")));
    receive(QStringLiteral("00001"), 1, 10);
    const QString number = f->AdvEdit6->text();
    f->AdvEdit12->setText(QStringLiteral(" 补货 "));
    press(f, Qt::Key_F5);
    EXPECT_EQ(stockOf(QStringLiteral("00001"), W1), Currency());
    EXPECT_EQ(stockOf(QStringLiteral("00001"), W2), Currency(14));
    EXPECT_EQ(value("select count(distinct InvoiceNO) from StockChange where Zt in (7, 8) and InvoiceNO = '补货'"), Currency(1));
    // printed after the save, without preview, from the lines as they were
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].second.variables.value(QStringLiteral("单号")), number);
    EXPECT_EQ(printed[0].second.variables.value(QStringLiteral("收货仓库")), W2);
    EXPECT_EQ(printed[0].second.datasets.value(QStringLiteral("lines")).rows.size(), 3);
    EXPECT_EQ(f->lines()->rowCount(), 0);
    EXPECT_NE(f->AdvEdit6->text(), number);
    expectConsistent();
}

// The keys come back to the lines after a refusal about them, though each box takes
// them while it shows: a quantity refused in its cell leaves them on the lines, and a
// shortage at the save puts the cursor on the short goods' line, so what is typed next
// reaches the line.
TEST_F(StockFormTest, TransferRefusalsGiveTheLinesTheKeys)
{
    receive(QStringLiteral("00002"), 5, 4);
    auto *f = open<TF_KC_Change>(QStringLiteral("F_KC_Change"), QStringLiteral("TF_KC_Change"));
    f->AdvComboBox1->setCurrentText(W1);
    scan(f, QStringLiteral("6903")); // 00002, in stock
    scan(f, QStringLiteral("6901")); // 00001, none in stock
    f->AdvComboBox4->setCurrentText(QStringLiteral("二号仓"));
    f->AdvComboBox2->setCurrentText(QStringLiteral("张三"));
    QStringList shown;
    TestSupport::showBoxesAsWindows(f->window(), &shown);
    TestSupport::typeCell(f->DBGridEh1, 0, QStringLiteral("sl"), QStringLiteral("0"));
    QApplication::processEvents();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("数量必须大于0！"));
    EXPECT_EQ(QApplication::focusWidget(), f->DBGridEh1->view());
    f->DBGridEh1->setCurrentRow(0);
    press(f, Qt::Key_F5);
    QApplication::processEvents();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("下列商品库存数量小于调出数量。"))) << shown[1].toStdString();
    EXPECT_EQ(f->DBGridEh1->currentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->DBGridEh1->view());
    TestSupport::resetScripts();
    EXPECT_EQ(f->lines()->rowCount(), 2);
}

// Negative stock allowed: with the warning the shortage is asked (No keeps the
// document), without it the loss posts; a first-in first-out loss beyond the stock is
// refused under the row lock and shown after the rollback, the lines kept.
TEST_F(StockFormTest, LossAsksOrRefusesAndKeepsTheDocument)
{
    receive(QStringLiteral("00001"), 5, 10);
    receive(QStringLiteral("00002"), 3, 4);
    Globals::SysFkc = true;
    auto *f = open<TF_Bsd>(QStringLiteral("F_Bsd"), QStringLiteral("TF_Bsd"));
    f->AdvComboBox1->setCurrentText(W1);
    f->AdvComboBox2->setCurrentText(QStringLiteral("张三"));
    scan(f, QStringLiteral("6901"));
    EXPECT_EQ(lines(f), QStringList{QStringLiteral("个 15 1")}); // the retail price
    // a quantity typed as 0 is refused in the grid
    const QModelIndex cell = f->DBGridEh1->model()->index(0, f->DBGridEh1->model()->columnOf(QStringLiteral("sl")));
    f->DBGridEh1->model()->setData(cell, QStringLiteral("0"), Qt::EditRole);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessage(), QStringLiteral("数量必须大于0！"));
    f->DBGridEh1->model()->setData(cell, QStringLiteral("6"), Qt::EditRole);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(lines(f), QStringList{QStringLiteral("个 15 6")});

    Globals::SysCK_TS = true;
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("下列商品库存数量小于报损数量，请确认是否继续过账？"));
    press(f, Qt::Key_F5);
    EXPECT_EQ(f->lines()->rowCount(), 1);
    EXPECT_EQ(stockOf(QStringLiteral("00001"), W1), Currency(5));
    Globals::SysCK_TS = false;
    press(f, Qt::Key_F5);
    EXPECT_EQ(stockOf(QStringLiteral("00001"), W1), Currency(-1));

    scan(f, QStringLiteral("6903"));
    scan(f, QStringLiteral("6903"));
    scan(f, QStringLiteral("6903"));
    scan(f, QStringLiteral("6903"));
    const QString number = f->AdvEdit6->text();
    press(f, Qt::Key_F5);
    EXPECT_EQ(lastMessage(), QStringLiteral("[雪碧]使用的是先进先出法，库存数量小于报损数量不能继续操作。"));
    EXPECT_EQ(TestSupport::shownMessages().last().request.caption, QStringLiteral("保存失败"));
    EXPECT_EQ(f->lines()->rowCount(), 4);
    EXPECT_EQ(f->AdvEdit6->text(), number);
    EXPECT_EQ(f->AdvComboBox2->currentText(), QStringLiteral("张三"));
    EXPECT_EQ(stockOf(QStringLiteral("00002"), W1), Currency(3));

    // Esc with lines asks; No keeps them, Yes drops them
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("有商品正在进行报损是否确认要退出?"));
    press(f, Qt::Key_Escape);
    EXPECT_EQ(value("select count(*) from T_Table"), Currency(4));
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("有商品正在进行报损是否确认要退出?"));
    press(f, Qt::Key_Escape);
    EXPECT_EQ(value("select count(*) from T_Table"), Currency());
    expectConsistent();
}

// The cost of manual-cost goods new to the overflow warehouse is asked before the
// transaction: Cancel posts nothing and keeps the lines, OK posts at that cost.
TEST_F(StockFormTest, OverflowAsksTheCostOfNewManualGoods)
{
    auto *f = open<TF_Byd>(QStringLiteral("F_Byd"), QStringLiteral("TF_Byd"));
    f->AdvComboBox1->setCurrentText(W2);
    f->AdvComboBox2->setCurrentText(QStringLiteral("张三"));
    scan(f, QStringLiteral("6904"));
    scan(f, QStringLiteral("6904"));
    EXPECT_EQ(lines(f), (QStringList{QStringLiteral("个 7 1"), QStringLiteral("个 7 1")}));
    TestSupport::answerNextDialogOf<TF_Cbj>([](TF_Cbj *d) { return int(QDialog::Rejected); });
    press(f, Qt::Key_F5);
    EXPECT_EQ(f->lines()->rowCount(), 2);
    EXPECT_EQ(value("select count(*) from StockChange"), Currency());
    int asked = 0;
    TestSupport::answerNextDialogOf<TF_Cbj>([&](TF_Cbj *d) {
        ++asked;
        EXPECT_EQ(d->AdvEdit2->value(), Currency(7));
        d->AdvEdit2->setText(QStringLiteral("6.5"));
        return int(QDialog::Accepted);
    });
    press(f, Qt::Key_F5);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stockOf(QStringLiteral("00003"), W2), Currency(2));
    EXPECT_EQ(value("select Part_CB from Stock where P_ID='00003' and W_Name='二号仓'"), Currency::fromString(u"6.5"));
    expectConsistent();
}

// "单据设置" needs right 14 of the settings, as 报表设计 does.
TEST_F(StockFormTest, TemplateSetupNeedsTheDesignRight)
{
    Globals::CurrentUserName = QStringLiteral("店员");
    Globals::UserRights[1] = QString(21, u'0');
    Globals::UserRights[4] = QString(16, u'1');
    auto *f = open<TF_Byd>(QStringLiteral("F_Byd"), QStringLiteral("TF_Byd"));
    QAction *setup = f->PopupMenu1->findChild<QAction *>(QStringLiteral("N_Setup"));
    ASSERT_TRUE(setup);
    bool refused = false;
    TestSupport::answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) {
        refused = true;
        return int(QDialog::Accepted);
    });
    setup->trigger();
    EXPECT_TRUE(refused);
}

// "打印单据" previews the unsaved lines of each kind with its template and variables.
TEST_F(StockFormTest, EachKindPrintsItsDocument)
{
    receive(QStringLiteral("00001"), 50, 10);
    QTemporaryDir dir;
    const struct { const char *name, *cls, *warehouseVar; } kinds[] = {
        {"F_KC_Change", "TF_KC_Change", "发货仓库"}, {"F_Bsd", "TF_Bsd", "报损仓库"}, {"F_Byd", "TF_Byd", "报溢仓库"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.cls);
        printed.clear();
        auto *f = open<TStockDocForm>(QString::fromLatin1(k.name), QString::fromLatin1(k.cls));
        f->AdvComboBox1->setCurrentText(W1);
        f->AdvComboBox2->setCurrentText(QStringLiteral("张三"));
        f->AdvEdit12->setText(QStringLiteral("月底盘查"));
        scan(f, QStringLiteral("6901"));
        f->Button_Print->click();
        ASSERT_EQ(printed.size(), 1);
        const Report::ReportData &d = printed[0].second;
        EXPECT_EQ(d.variables.value(QString::fromUtf8(k.warehouseVar)), W1);
        const QString pdf = dir.path() + u'/' + QLatin1String(k.cls) + QStringLiteral(".pdf");
        QString error;
        ASSERT_TRUE(Report::renderPdf(Report::layout(printed[0].first, d), pdf, &error)) << error.toStdString();
        const QString text = PdfText::squeezed(PdfText::read(pdf));
        for (const QString &part : {QStringLiteral("可乐"), f->AdvEdit6->text(), QStringLiteral("月底盘查"), QStringLiteral("张三")})
            EXPECT_TRUE(text.contains(PdfText::squeezed(part))) << part.toStdString();
        TestSupport::answerNextQuestion(Msg::Yes);
        press(f, Qt::Key_Escape);
    }
}

// A date change moves the lines to the number of the new date and back.
TEST_F(StockFormTest, DateChangeMovesTheLines)
{
    auto *f = open<TF_Bsd>(QStringLiteral("F_Bsd"), QStringLiteral("TF_Bsd"));
    f->AdvComboBox1->setCurrentText(W1);
    scan(f, QStringLiteral("6901"));
    const QString today = f->AdvEdit6->text();
    f->DateTimePicker2->setDate(QDate(2024, 5, 3));
    EXPECT_TRUE(f->AdvEdit6->text().startsWith(QStringLiteral("BS2024050301-")));
    EXPECT_EQ(f->lines()->rowCount(), 1);
    f->DateTimePicker2->setDate(QDate::currentDate());
    EXPECT_EQ(f->AdvEdit6->text(), today);
    EXPECT_EQ(f->lines()->rowCount(), 1);
}

// The goods picker of a stock document opens on the sending warehouse's goods.
TEST_F(StockFormTest, GoodsPickerOpensWithTheWarehousesGoods)
{
    receive(QStringLiteral("00001"), 5, 10);
    receive(QStringLiteral("00002"), 3, 4, W2);
    auto *f = open<TF_KC_Change>(QStringLiteral("F_KC_Change"), QStringLiteral("TF_KC_Change"));
    f->AdvComboBox1->setCurrentText(W1);
    QStringList listed;
    TestSupport::answerNextDialogOf<TF_SelectSP1>([&](TF_SelectSP1 *p) {
        for (int r = 0; r < p->DBGridEh1->rowCount(); ++r)
            listed << p->DBGridEh1->model()->value(p->DBGridEh1->sourceRow(r), QStringLiteral("P_ID")).toString();
        return int(QDialog::Rejected);
    });
    press(f, Qt::Key_F8);
    EXPECT_EQ(listed, QStringList{QStringLiteral("00001")});
}
