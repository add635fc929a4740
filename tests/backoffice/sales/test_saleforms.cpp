// The sale and the sales return opened as the main window opens them (docked in a
// tab; the sale also modally from an order) and driven by keys, against the database.
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/documents/p_opentempsp.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/documents/p_selectprice.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/documents/p_sl.h"
#include "core/lines/doclinesmodel.h"
#include "backoffice/sales/customerdetails.h"
#include "backoffice/sales/p_s_xs.h"
#include "backoffice/sales/p_s_xsth.h"
#include "core/base/globals.h"
#include "core/forms/p_send_sms.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/posting/customerprice.h"
#include "core/posting/documentposting.h"
#include "core/formkit/kvform.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/gridmodel.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/reportui/documentprinter.h"
#include "tests/backoffice/sales/salesformfixture.h"
#include "tests/core/report/pdftext.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace AdminFixture;
using SalesFixture::money;
using SalesFixture::text;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::shownTexts;
using TestSupport::wasShown;

namespace {
struct Pick {
    const char *search;
    const char *quantity;
};

class SaleFormTest : public SalesFormTest {
protected:
    TF_S_XS *openSale()
    {
        auto *f = qobject_cast<TF_S_XS *>(openTab(QStringLiteral("F_S_XS"), QStringLiteral("TF_S_XS")));
        EXPECT_NE(f, nullptr);
        return f;
    }
    TF_S_XSTH *openReturn()
    {
        auto *f = qobject_cast<TF_S_XSTH *>(openTab(QStringLiteral("F_S_XSTH"), QStringLiteral("TF_S_XSTH")));
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Warehouse, handler and payment method chosen.
    static void fillHeader(TDocFormBase *f)
    {
        TDocFormBase::selectText(f->AdvComboBox1, Warehouse);
        TDocFormBase::selectText(f->AdvComboBox2, Handler);
        TDocFormBase::selectText(f->AdvComboBox3, Payment);
    }
    // F8, then each goods searched, Enter, its quantity typed in the line dialog, F5;
    // F5 saves the picker.
    static void pick(TDocFormBase *f, const QList<Pick> &picks)
    {
        answerNextDialogOf<TF_SelectSPck>([picks](TF_SelectSPck *p) {
            for (const Pick &k : picks) {
                answerNextDialogOf<TF_sl>([k](TF_sl *d) {
                    d->AdvEdit3->setText(QString::fromUtf8(k.quantity));
                    QTest::keyClick(d, Qt::Key_F5);
                    return d->result();
                });
                p->AdvEdit1->setText(QString::fromUtf8(k.search));
                QTest::keyClick(p->AdvEdit1, Qt::Key_Return);
            }
            QTest::keyClick(p, Qt::Key_F5);
            return p->result();
        });
        press(f, Qt::Key_F8);
    }
    // F9 on row `row`: the line dialog's price, rate (empty: unchanged) and unit row.
    static void change(TDocFormBase *f, int row, const QString &price, const QString &rate, int unitRow = -1)
    {
        f->DBGridEh1->setCurrentRow(row);
        answerNextDialogOf<TF_sl>([=](TF_sl *d) {
            if (unitRow >= 0) d->ColumnComboBox1->setCurrentIndex(unitRow);
            if (!price.isEmpty()) d->AdvEdit2->setText(price);
            if (!rate.isEmpty()) d->AdvEdit1->setText(rate);
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        press(f, Qt::Key_F9);
    }
    // The main window hands the keys of a docked form to its key handler.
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
    // F5 answered with "直接保存" (post) or "临时保存" (hold).
    static void save(TDocFormBase *f, bool post = true)
    {
        answerNextDialogOf<TF_Hint>([post](TF_Hint *h) {
            (post ? h->RadioButton2 : h->RadioButton1)->setChecked(true);
            QTest::keyClick(h, Qt::Key_F5);
            return h->result();
        });
        press(f, Qt::Key_F5);
    }
    static int postedCount() { return count(QStringLiteral("select count(*) from PJ_CK where dj_zt in (1,2)")); }
    static int movementCount() { return count(QStringLiteral("select count(*) from StockChange where Zt in (4,5)")); }
};

QList<Currency> rates(TDocFormBase *f)
{
    QList<Currency> r;
    for (const auto &l : f->lines()->lines()) r << l.dzl;
    return r;
}
}

TEST_F(SaleFormTest, OpensWithTheDefaultCustomerAndANumberOfItsOwn)
{
    TF_S_XS *f = openSale();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("商品销售"));
    EXPECT_EQ(f->AdvEdit1->text(), QStringLiteral("客户一"));
    EXPECT_EQ(f->AdvEdit19->text(), QStringLiteral("1.000"));
    EXPECT_TRUE(f->number().startsWith(QStringLiteral("CK") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + "01-"));
    EXPECT_FALSE(f->CheckBox5->isChecked());
    EXPECT_EQ(f->DateTimePicker1->date(), QDate::currentDate().addMonths(1));
    // asking again brings the same tab forward
    EXPECT_EQ(openSale(), f);
    // adding goods needs a warehouse first
    press(f, Qt::Key_F8);
    EXPECT_TRUE(wasShown(QStringLiteral("请先选择仓库！")));
    // importing over lines asks first; No leaves the lines alone
    fillHeader(f);
    scan(f, QStringLiteral("6900001"));
    answerNextQuestion(Msg::No, QStringLiteral("有商品正在销售是否要导入Excel文件?"));
    QTest::mouseClick(f->Button_Import, Qt::LeftButton);
    EXPECT_EQ(f->lines()->rowCount(), 1);
}

// Scenario: C3 (level 2, rate 0.95) picks A 3 and B 2 at its level's prices, F3 "0.9"
// Enter sets 0.9 everywhere, posting stores it; A scanned for C3 afterwards comes at
// the last sale price 8.00 with the customer's rate.
TEST_F(SaleFormTest, CustomerLevelPricesAndTheWholeDocumentRate)
{
    TF_S_XS *f = openSale();
    answerNextDialogOf<TF_SelectKh>([](TF_SelectKh *k) {
        k->AdvEdit1->setText(QStringLiteral("客户三"));
        QTest::keyClick(k->AdvEdit1, Qt::Key_Return);
        QTest::keyClick(k, Qt::Key_Return);
        return k->result();
    });
    f->AdvEdit1->setFocus();
    QTest::keyClick(f->AdvEdit1, Qt::Key_Return);
    ASSERT_EQ(f->partnerId(), QStringLiteral("C3"));
    EXPECT_EQ(f->AdvEdit19->text(), QStringLiteral("0.950"));
    fillHeader(f);
    pick(f, {{"A", "3"}, {"B", "2"}});
    ASSERT_EQ(f->lines()->rowCount(), 2) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(f->lines()->line(0).dj, Currency(8));
    EXPECT_EQ(f->lines()->line(1).dj, Currency(15));
    EXPECT_EQ(rates(f), (QList<Currency>{Currency::fromString(u"0.95"), Currency::fromString(u"0.95")}));
    EXPECT_FALSE(f->AdvComboBox1->isEnabled()); // the warehouse stays while lines exist

    press(f, Qt::Key_F3);
    ASSERT_TRUE(f->AdvEdit19->hasFocus());
    QTest::keyClicks(f->AdvEdit19, QStringLiteral("0.9"));
    QTest::keyClick(f->AdvEdit19, Qt::Key_Return);
    EXPECT_EQ(rates(f), (QList<Currency>{Currency::fromString(u"0.9"), Currency::fromString(u"0.9")}));
    EXPECT_EQ(f->AdvEdit8->value(), Currency::fromString(u"48.60"));
    EXPECT_EQ(f->AdvEdit9->value(), Currency::fromString(u"48.60")); // received follows the receivable

    save(f);
    ASSERT_EQ(postedCount(), 1) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(money(QStringLiteral("select YS_je from PJ_CK where dj_zt=1")), Currency::fromString(u"48.60"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange where Zt=4 and dzl=0.9")), 2);
    EXPECT_EQ(f->lines()->rowCount(), 0);
    EXPECT_EQ(f->AdvEdit19->text(), QStringLiteral("1.000")); // the next sheet: the default customer again

    f->SelectKH(QStringLiteral("C3"));
    scan(f, QStringLiteral("6900001"));
    ASSERT_EQ(f->lines()->rowCount(), 1);
    EXPECT_EQ(f->lines()->line(0).dj, Currency(8));
    EXPECT_EQ(f->lines()->line(0).dzl, Currency::fromString(u"0.95"));
}

TEST_F(SaleFormTest, TheRateBoxKeepsRatesBetweenZeroAndOne)
{
    TF_S_XS *f = openSale();
    fillHeader(f);
    scan(f, QStringLiteral("6900001"));
    scan(f, QStringLiteral("6900002"));
    struct Case {
        const char *typed;
        const char *rate;  // on every line after Enter
        const char *shown; // the box after Enter
    } const cases[] = {
        {"0.85", "0.85", "0.850"},
        {"1.2", "1", "1.000"},
        {"", "1", "1.000"},
        {"0", "0", "0.000"},
        {"-0.5", "0.5", "0.500"}, // no sign can be typed: a rate is never below 0
    };
    for (const Case &c : cases) {
        press(f, Qt::Key_F3);
        QTest::keyClick(f->AdvEdit19, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f->AdvEdit19, Qt::Key_Delete);
        QTest::keyClicks(f->AdvEdit19, QString::fromUtf8(c.typed));
        QTest::keyClick(f->AdvEdit19, Qt::Key_Return);
        const Currency want = Currency::fromString(QString::fromUtf8(c.rate));
        EXPECT_EQ(rates(f), (QList<Currency>{want, want})) << c.typed;
        EXPECT_EQ(f->AdvEdit19->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // the menu item asks through the dialog; 1.2 is refused there, 0.8 taken
    answerNextDialogOf<QDialog>([](QDialog *d) {
        auto *box = d->findChild<QLineEdit *>(QStringLiteral("AdvEdit1"));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("0.8"));
        QTest::keyClick(box, Qt::Key_Return);
        return d->result();
    });
    f->N_Bdzk->trigger();
    const Currency r08 = Currency::fromString(u"0.8");
    EXPECT_EQ(rates(f), (QList<Currency>{r08, r08}));
}

// Bad input in the line dialog and the grid is refused where it is typed.
TEST_F(SaleFormTest, RefusesBadQuantitiesPricesAndRates)
{
    TF_S_XS *f = openSale();
    fillHeader(f);
    scan(f, QStringLiteral("6900001"));
    ASSERT_EQ(f->lines()->rowCount(), 1);
    struct Case {
        int column;
        const char *typed;
        const char *message;
    };
    const int price = f->DBGridEh1->model()->columnOf(QStringLiteral("dj"));
    const int quantity = f->DBGridEh1->model()->columnOf(QStringLiteral("sl"));
    const int rate = f->DBGridEh1->model()->columnOf(QStringLiteral("dzl"));
    const Case cases[] = {
        {quantity, "0", "数量必须大于0！"},
        {quantity, "-2", "数量必须大于0！"},
        {price, "-1", "单价不能小于0！"},
        {rate, "-0.1", "折扣率不能小于0！"},
    };
    for (const Case &c : cases) {
        TestSupport::resetScripts();
        TKvGridModel *m = f->DBGridEh1->model();
        m->setData(m->index(0, c.column), QString::fromUtf8(c.typed), Qt::EditRole); // typed into the cell
        QTest::qWait(0);
        EXPECT_TRUE(wasShown(QString::fromUtf8(c.message))) << c.typed;
        // the stored line keeps its values
        EXPECT_EQ(f->lines()->line(0).sl, Currency(1));
        EXPECT_EQ(f->lines()->line(0).dj, Currency(10));
        EXPECT_EQ(f->lines()->line(0).dzl, Currency(1));
    }
}

// A refusal about the lines puts the cursor on the line refused and the focus in the
// grid, on the cell of the value refused, so a number typed at once mends it: a
// quantity of 0 in the line dialog (the line stays current), a shortage at posting (the
// cursor moves to the short goods).
TEST_F(SaleFormTest, RefusalsAboutTheLinesPutTheFocusOnTheLine)
{
    TF_S_XS *f = openSale();
    fillHeader(f);
    scan(f, QStringLiteral("6900001"));
    scan(f, QStringLiteral("6900002"));
    ASSERT_EQ(f->lines()->rowCount(), 2);
    QTableView *lines = f->DBGridEh1->view();
    const auto changeQuantity = [&](int row, const char *quantity) {
        f->DBGridEh1->setCurrentRow(row);
        f->AdvComboBox3->setFocus();
        answerNextDialogOf<TF_sl>([quantity](TF_sl *d) {
            d->AdvEdit3->setText(QString::fromUtf8(quantity));
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        press(f, Qt::Key_F9);
    };

    changeQuantity(1, "0");
    EXPECT_TRUE(wasShown(QStringLiteral("数量必须大于0！")));
    EXPECT_EQ(f->lines()->line(1).sl, Currency(1));
    EXPECT_EQ(QApplication::focusWidget(), lines);
    EXPECT_EQ(f->DBGridEh1->currentRow(), 1);
    TestSupport::typeAtCursor(f->DBGridEh1, QStringLiteral("3"));
    EXPECT_EQ(f->lines()->line(1).sl, Currency(3));

    changeQuantity(1, "999");
    f->DBGridEh1->setCurrentRow(0);
    f->AdvComboBox3->setFocus();
    TestSupport::resetScripts();
    save(f);
    EXPECT_TRUE(wasShown(QStringLiteral("下列商品库存数量小于销售数量。")));
    EXPECT_EQ(postedCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), lines);
    const int shortRow = f->DBGridEh1->currentRow();
    EXPECT_EQ(f->lines()->line(shortRow).goods, QStringLiteral("B"));
    TestSupport::typeAtCursor(f->DBGridEh1, QStringLiteral("2"));
    EXPECT_EQ(f->lines()->line(shortRow).sl, Currency(2));
}

// Scenario: M (minimum 9.00, 箱 = 12, cost 8.40) sold as 1 个 10.00 × 0.85, 1 箱 100.00
// and 1 个 9.00. The minimum-price question lists the first two and No writes nothing;
// with only the below-cost refusal on, the refusal lists the 箱.
TEST_F(SaleFormTest, MinimumPriceAndBelowCostCompareNetPricesPerPiece)
{
    TF_S_XS *f = openSale();
    fillHeader(f);
    scan(f, QStringLiteral("6900003"));
    scan(f, QStringLiteral("6900013"));
    scan(f, QStringLiteral("6900003"));
    ASSERT_EQ(f->lines()->rowCount(), 3);
    change(f, 0, {}, QStringLiteral("0.85"));
    change(f, 1, QStringLiteral("100"), {});
    change(f, 2, QStringLiteral("9"), {});
    ASSERT_EQ(f->lines()->line(1).unit, QStringLiteral("箱"));
    const int stockMoves = movementCount();

    Globals::SysP_MinimumPrice_TS = true;
    answerNextQuestion(Msg::No, QStringLiteral("下列商品销售价低于最低售价"));
    save(f);
    const QString question = shownTexts().filter(QStringLiteral("最低售价")).value(0);
    EXPECT_EQ(question.count(QStringLiteral("商品名称：")), 2) << question.toStdString();
    EXPECT_EQ(postedCount(), 0);
    EXPECT_EQ(movementCount(), stockMoves);
    EXPECT_EQ(f->lines()->rowCount(), 3);

    Globals::SysP_MinimumPrice_TS = false;
    Globals::SysSet_xscb = true;
    TestSupport::resetScripts();
    save(f);
    const QString refusal = shownTexts().filter(QStringLiteral("下列商品销售价低于成本价，请修改后再保存！")).value(0);
    EXPECT_EQ(refusal.count(QStringLiteral("商品编号：")), 1) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(postedCount(), 0);
    EXPECT_EQ(f->lines()->rowCount(), 3);
    // the keys are on the refused goods' price
    const int refused = f->DBGridEh1->currentRow();
    TestSupport::typeAtCursor(f->DBGridEh1, QStringLiteral("20"));
    EXPECT_EQ(f->lines()->line(refused).dj, Currency(20));
}

// A failure inside the posting changes nothing and keeps the sale on the form.
TEST_F(SaleFormTest, AFailedPostingChangesNothing)
{
    TF_S_XS *f = openSale();
    fillHeader(f);
    scan(f, QStringLiteral("6900001"));
    scan(f, QStringLiteral("6900002"));
    const QString number = f->number();
    failOn(QStringLiteral("PJ_CK"));
    save(f);
    EXPECT_TRUE(TestSupport::shownMessages().last().request.caption == QStringLiteral("保存失败"));
    EXPECT_EQ(movementCount(), 0);
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A"), Warehouse), Currency(20));
    EXPECT_EQ(money(QStringLiteral("select C_Money from CustomerBasic where C_ID='C1'")), Currency());
    EXPECT_EQ(f->number(), number);
    EXPECT_EQ(f->lines()->rowCount(), 2);
}

// Rights of U_Sale: without 2 (sale) or 4 (return) no price or rate changes anywhere;
// without 9 (sale) or 11 (return) only holding; without 6 no customer accounts.
TEST_F(SaleFormTest, Rights)
{
    struct Case {
        bool sale;
        int denied;
        bool pricesLocked, postLocked, accountsLocked;
    } const cases[] = {
        {true, 2, true, false, false},  {true, 9, false, true, false},  {true, 6, false, false, true},
        {false, 4, true, false, false}, {false, 11, false, true, false}, {false, 2, false, false, false},
    };
    Globals::CurrentUserName = QStringLiteral("李娜"); // "admin" holds every right
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sale ? "sale " : "return ") << c.denied);
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        denySale(c.denied);
        TestSupport::resetScripts();
        std::unique_ptr<TSalesDocForm> f;
        if (c.sale) f = std::make_unique<TF_S_XS>();
        else f = std::make_unique<TF_S_XSTH>();
        fillHeader(f.get());
        f->show();
        EXPECT_EQ(!f->AdvEdit19->isEnabled(), c.pricesLocked);
        EXPECT_EQ(!f->N_Bdzk->isEnabled(), c.pricesLocked);
        // the picker's price and rate columns
        answerNextDialogOf<TF_SelectSPck>([&](TF_SelectSPck *p) {
            EXPECT_EQ(p->PriceReadOnly, c.pricesLocked);
            EXPECT_EQ(p->RateReadOnly, c.pricesLocked);
            return int(QDialog::Rejected);
        });
        press(f.get(), Qt::Key_F8);
        // the line dialog's price and rate
        scan(f.get(), QStringLiteral("6900001"));
        ASSERT_EQ(f->lines()->rowCount(), 1);
        answerNextDialogOf<TF_sl>([&](TF_sl *d) {
            EXPECT_EQ(!d->AdvEdit2->isEnabled(), c.pricesLocked);
            EXPECT_EQ(!d->AdvEdit1->isEnabled(), c.pricesLocked);
            return int(QDialog::Rejected);
        });
        press(f.get(), Qt::Key_F9);
        // the save prompt
        answerNextDialogOf<TF_Hint>([&](TF_Hint *h) {
            EXPECT_EQ(!h->RadioButton2->isEnabled(), c.postLocked);
            return int(QDialog::Rejected);
        });
        press(f.get(), Qt::Key_F5);
        // the customer's accounts
        if (c.accountsLocked) {
            answerNextDialogOf<TF_Popedom>([](TF_Popedom *d) { return int(QDialog::Accepted); });
        } else {
            answerNextDialogOf<TKvFormDialog>([](TKvFormDialog *d) {
                EXPECT_EQ(d->form()->objectName(), QStringLiteral("F_SK"));
                return int(QDialog::Rejected);
            });
        }
        f->Panel3->ShowAccounts();
        WorkTables::newDocument(f->number());
    }
    Globals::CurrentUserName = QStringLiteral("admin");
}

// "订单出库": the modal sale takes the order's lines with their rates and never the
// number of the open sale tab; posting it closes the order.
TEST_F(SaleFormTest, SaleFromAnOrder)
{
    TF_S_XS *tab = openSale();
    exec(QStringLiteral("insert into TempSheet(id,P_ID,sl,dj,dzl,W_Name,Provide_id,Provide_Name,zt,Date_Time,SaveZT,"
                        "Personnel_Name,T_P_Unit,T_P_Tm,U_Name,Settlement,YFJE) values"
                        "('XD1','A',2,8,0.9,:v0,'C3','客户三',44,'2026-01-01 10:00:00',0,:v1,'个','6900001','admin',:v2,5)"),
         {Warehouse, Handler, Payment});
    bool shown = false;
    answerNextDialogOf<TKvFormDialog>([&](TKvFormDialog *d) {
        shown = true;
        auto *f = qobject_cast<TF_S_XS *>(d->form());
        EXPECT_NE(f->number(), tab->number());
        EXPECT_EQ(f->partnerId(), QStringLiteral("C3"));
        EXPECT_EQ(f->AdvComboBox1->currentText(), Warehouse);
        EXPECT_EQ(f->AdvEdit8->value(), Currency::fromString(u"14.40"));
        EXPECT_EQ(rates(f), QList<Currency>{Currency::fromString(u"0.9")});
        save(f);
        press(f, Qt::Key_Escape);
        return d->result();
    });
    // as the order list's "订单出库" calls it: through the form registry
    std::unique_ptr<QWidget> sale(FunctionRegistry::create(QStringLiteral("TF_S_XS"), &pages));
    bool opened = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(sale.get(), "openFromOrder", Qt::DirectConnection, Q_RETURN_ARG(bool, opened),
                                          Q_ARG(QString, QStringLiteral("XD1"))));
    ASSERT_TRUE(opened);
    ASSERT_TRUE(shown);
    EXPECT_EQ(money(QStringLiteral("select YS_je from PJ_CK where dj_zt=1")), Currency::fromString(u"14.40"));
    EXPECT_EQ(money(QStringLiteral("select dzl from StockChange where Zt=4")), Currency::fromString(u"0.9"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id='XD1' and SaveZT=1")), 1);
}

// Posting with "保存后打印单据" prints the sale at once; the PDF carries its values.
TEST_F(SaleFormTest, PrintsThePostedSale)
{
    QList<QPair<Report::Template, Report::ReportData>> printed;
    DocumentPrinter::setDefaultSink([&](const Report::Template &t, const Report::ReportData &d) { printed << qMakePair(t, d); });
    TF_S_XS *f = openSale();
    f->CheckBox2->setChecked(true);
    fillHeader(f);
    scan(f, QStringLiteral("6900001"));
    const QString number = f->number();
    save(f);
    DocumentPrinter::setDefaultSink([](const Report::Template &, const Report::ReportData &) {});
    ASSERT_EQ(printed.size(), 1) << shownTexts().join(u'|').toStdString();
    const QString pdf = home->path() + QStringLiteral("/xsd.pdf");
    QString err;
    ASSERT_TRUE(Report::renderPdf(Report::layout(printed[0].first, printed[0].second), pdf, &err)) << err.toStdString();
    const QString t = PdfText::squeezed(PdfText::read(pdf));
    for (const QString &want : {number, QStringLiteral("客户一"), QStringLiteral("商品A"), QStringLiteral("10.00"), Handler})
        EXPECT_TRUE(t.contains(want)) << want.toStdString() << " in " << t.toStdString();
}

// The customer's message goes out after the commit when switched on; the confirmation
// cancelled sends nothing, and the sale stays posted either way.
TEST_F(SaleFormTest, CustomerMessageAfterTheSale)
{
    Globals::SmsKhxf = true;
    Globals::SmsName = QStringLiteral("shop");
    Globals::SmsPass = QStringLiteral("secret");
    Globals::SmsKhxfText = QStringLiteral("<客户名称>您好，本次消费<消费金额>元");
    Globals::SysSMS_Tx = true;
    TF_S_XS *f = openSale();
    f->SelectKH(QStringLiteral("C3"));
    fillHeader(f);
    scan(f, QStringLiteral("6900001"));
    QString offered;
    answerNextDialogOf<TF_Hint>([](TF_Hint *h) {
        h->RadioButton2->setChecked(true);
        QTest::keyClick(h, Qt::Key_F5);
        return h->result();
    });
    answerNextDialogOf<TF_Send_SMS>([&](TF_Send_SMS *d) {
        offered = d->Memo1->toPlainText();
        return int(QDialog::Rejected);
    });
    press(f, Qt::Key_F5);
    EXPECT_EQ(postedCount(), 1);
    EXPECT_EQ(offered, QStringLiteral("客户三您好，本次消费9.50元"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record")), 0);
    Globals::SmsKhxf = false;
    Globals::SmsName.clear();
    Globals::SmsPass.clear();
    Globals::SmsKhxfText.clear();
    Globals::SysSMS_Tx = false;
}

// The return: the refund follows the lines, a negative amount left open is refused,
// and posting brings the goods back.
TEST_F(SaleFormTest, ReturnRefusesANegativeOpenAmountAndPosts)
{
    TF_S_XSTH *f = openReturn();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("销售退货"));
    EXPECT_TRUE(f->number().startsWith(QStringLiteral("XT")));
    scan(f, QStringLiteral("6900001")); // no warehouse needed to add goods
    ASSERT_EQ(f->lines()->rowCount(), 1);
    EXPECT_EQ(f->AdvEdit9->value(), Currency(10));
    press(f, Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("请选择出货仓库！")));
    fillHeader(f);
    f->AdvEdit10->setFocus();
    f->AdvEdit10->selectAll();
    QTest::keyClicks(f->AdvEdit10, QStringLiteral("5"));
    EXPECT_EQ(f->AdvEdit11->text(), QStringLiteral("-5.00"));
    press(f, Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("欠款金额不能为负数，请调整后再保存！")));
    EXPECT_EQ(postedCount(), 0);
    f->AdvEdit9->setFocus();
    f->AdvEdit9->selectAll();
    QTest::keyClicks(f->AdvEdit9, QStringLiteral("5"));
    save(f);
    ASSERT_EQ(postedCount(), 1) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A"), Warehouse), Currency(21));
    EXPECT_EQ(money(QStringLiteral("select YS_je from PJ_CK where dj_zt=2")), Currency(-10));
    EXPECT_EQ(f->lines()->rowCount(), 0);
}

// Closing with lines asks first; No keeps everything, Yes removes the work lines.
TEST_F(SaleFormTest, ClosingWithLinesAsks)
{
    TF_S_XS *f = openSale();
    fillHeader(f);
    scan(f, QStringLiteral("6900001"));
    const QString number = f->number();
    answerNextQuestion(Msg::No, QStringLiteral("有商品正在销售是否确认要退出?"));
    press(f, Qt::Key_Escape);
    EXPECT_EQ(pages.count(), 2);
    answerNextQuestion(Msg::Yes, QStringLiteral("有商品正在销售是否确认要退出?"));
    press(f, Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id=:v0"), {number}), 0);
}

// F4 on the return copies a posted sale: today's number, the sale's lines and rates,
// its number in the remarks; posting marks the sale returned, and it cannot be
// chosen again.
TEST_F(SaleFormTest, ReturnCopiedFromASale)
{
    TF_S_XS *sale = openSale();
    sale->SelectKH(QStringLiteral("C3"));
    fillHeader(sale);
    scan(sale, QStringLiteral("6900001"));
    scan(sale, QStringLiteral("6900002"));
    const QString saleNo = sale->number();
    save(sale);
    ASSERT_EQ(postedCount(), 1) << shownTexts().join(u'|').toStdString();

    TF_S_XSTH *f = openReturn();
    Globals::UserWareList << QStringLiteral("二号仓");
    f->AdvComboBox1->addItem(QStringLiteral("二号仓"));
    TDocFormBase::selectText(f->AdvComboBox1, QStringLiteral("二号仓"));
    auto pickSale = [&](bool expectChosen) {
        answerNextDialogOf<TF_OpenTempSheet>([=](TF_OpenTempSheet *d) {
            d->PageControl1->setCurrentIndex(TF_OpenTempSheet::SalesPage);
            d->grids[TF_OpenTempSheet::SalesPage]->setCurrentRow(0);
            if (expectChosen)
                answerNextDialogOf<TF_OpenTempSP>([](TF_OpenTempSP *p) {
                    QTest::keyClick(p, Qt::Key_F5);
                    return p->result();
                });
            QTest::keyClick(d, Qt::Key_F3);
            if (d->result() != QDialog::Accepted) QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        press(f, Qt::Key_F4);
    };
    pickSale(true);
    ASSERT_EQ(f->lines()->rowCount(), 2) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(f->partnerId(), QStringLiteral("C3"));
    EXPECT_EQ(f->sourceId(), saleNo);
    EXPECT_EQ(f->AdvEdit12->text(), QStringLiteral("销售单：") + saleNo);
    EXPECT_EQ(f->AdvComboBox1->currentText(), Warehouse); // the goods go back where the sale took them from
    EXPECT_TRUE(f->lines()->line(0).bz.endsWith(saleNo + QStringLiteral(";")));
    EXPECT_EQ(f->lines()->line(0).dzl, Currency::fromString(u"0.95"));
    fillHeader(f);
    save(f);
    ASSERT_EQ(postedCount(), 2) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK where id=:v0 and th_zt=1"), {saleNo}), 1);
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("A"), Warehouse), Currency(20));

    pickSale(false);
    EXPECT_TRUE(wasShown(QStringLiteral("该单据已经退过货了，请选择其它单据！")));
    EXPECT_EQ(f->lines()->rowCount(), 0);
}

// F4 on the sale reopens a held sale with its customer and lines; posting it uses the
// held sale up.
TEST_F(SaleFormTest, HoldAndReopenASale)
{
    TF_S_XS *f = openSale();
    f->SelectKH(QStringLiteral("C3"));
    fillHeader(f);
    scan(f, QStringLiteral("6900001"));
    save(f, false);
    ASSERT_EQ(f->lines()->rowCount(), 0);
    const QString held = text(QStringLiteral("select id from TempSheet where zt=4 limit 1"));
    ASSERT_TRUE(held.startsWith(QStringLiteral("T-")));
    EXPECT_EQ(f->partnerId(), QStringLiteral("C1"));

    answerNextDialogOf<TF_OpenTempSheet>([](TF_OpenTempSheet *d) {
        d->grids[TF_OpenTempSheet::HeldPage]->setCurrentRow(0);
        answerNextDialogOf<TF_OpenTempSP>([](TF_OpenTempSP *p) {
            QTest::keyClick(p, Qt::Key_F5);
            return p->result();
        });
        QTest::keyClick(d, Qt::Key_F3);
        return d->result();
    });
    press(f, Qt::Key_F4);
    ASSERT_EQ(f->lines()->rowCount(), 1) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(f->partnerId(), QStringLiteral("C3"));
    EXPECT_EQ(f->heldId(), held);
    save(f);
    EXPECT_EQ(postedCount(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet where id=:v0 and SaveZT=1"), {held}), 1);
}

// Without the price right the price field of the line dialog is disabled, but choosing
// the carton unit by keys puts the carton's price into it, and the line takes it.
TEST_F(SaleFormTest, AUnitChosenWithoutThePriceRightSetsThePrice)
{
    struct Case { const char *form, *cls; int priceRight; };
    const Case cases[] = {{"F_S_XS", "TF_S_XS", 2}, {"F_S_XSTH", "TF_S_XSTH", 4}};
    Globals::CurrentUserName = QStringLiteral("李四"); // "admin" holds every right
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        Globals::UserRights[Rights::Sale] = QString(65, u'1');
        denySale(c.priceRight);
        auto *f = qobject_cast<TDocFormBase *>(openTab(QString::fromLatin1(c.form), QString::fromLatin1(c.cls)));
        ASSERT_NE(f, nullptr);
        fillHeader(f);
        scan(f, QStringLiteral("6900003")); // a piece of M at the retail price 10
        ASSERT_EQ(f->lines()->rowCount(), 1);
        f->DBGridEh1->setCurrentRow(0);
        bool priceEnabled = true;
        answerNextDialogOf<TF_sl>([&](TF_sl *d) {
            priceEnabled = d->AdvEdit2->isEnabled();
            d->ColumnComboBox1->setFocus();
            QTest::keyClick(d->ColumnComboBox1, Qt::Key_Down); // 箱
            EXPECT_EQ(d->AdvEdit2->text(), QStringLiteral("120.00"));
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        press(f, Qt::Key_F9);
        EXPECT_FALSE(priceEnabled);
        EXPECT_EQ(f->lines()->line(0).unit, QStringLiteral("箱"));
        EXPECT_EQ(f->lines()->line(0).dj, Currency(120));
        EXPECT_EQ(f->AdvEdit8->value(), Currency(120));
        if (c.priceRight == 2) { // the posted sale takes 12 pieces for 120
            save(f);
            EXPECT_EQ(money(QStringLiteral("select YS_je from PJ_CK where dj_zt=1")), Currency(120));
            EXPECT_EQ(money(QStringLiteral("select Part_SL from Stock where P_ID='M'")), Currency(108));
        }
    }
}

// The customer's last price is kept in the unit it was sold in: a piece scanned after
// a carton sale is priced per piece, and the listed "最近售价" on a carton line is the
// carton's price.
TEST_F(SaleFormTest, TheCustomersLastPriceFollowsTheLineUnit)
{
    Posting::Document d;
    d.warehouse = Warehouse;
    d.partnerId = QStringLiteral("C1");
    d.partnerName = QStringLiteral("客户一");
    d.operatorName = Globals::CurrentUserName;
    d.operatorCode = Globals::CurrentUserId;
    d.lines = {{QStringLiteral("M"), Currency(1), Currency(120), Currency(1), true}};
    d.due = d.paid = Currency(120);
    Posting::postSale(d);

    auto *f = openSale();
    fillHeader(f);
    scan(f, QStringLiteral("6900003")); // a piece
    scan(f, QStringLiteral("6900013")); // a carton
    ASSERT_EQ(f->lines()->rowCount(), 2);
    EXPECT_EQ(f->lines()->line(0).dj, Currency(10));
    for (int row : {1, 0}) {
        answerNextDialogOf<TF_SelectPrice>([](TF_SelectPrice *p) {
            EXPECT_EQ(p->AdvStringGrid1->item(4, 0)->text(), QStringLiteral("最近售价"));
            p->AdvStringGrid1->setCurrentCell(4, 1);
            QTest::mouseClick(p->SpeedButton1, Qt::LeftButton);
            return p->result();
        });
        f->DBGridEh1->setCurrentRow(row);
        f->PriceListClick();
    }
    EXPECT_EQ(f->lines()->line(0).dj, Currency(10));
    EXPECT_EQ(f->lines()->line(1).dj, Currency(120));
}

TEST(CustomerPrice, ConvertsBetweenTheUnitsOfOneGoods)
{
    struct Case { const char *price; bool fromAux, toAux; int connec; const char *expected; };
    const Case cases[] = {
        {"120", true, false, 12, "10"},      {"10", false, true, 12, "120"},      {"100", true, false, 24, "4.1667"},
        {"120", true, true, 12, "120"},      {"10", false, false, 12, "10"},      {"120", true, false, 0, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CustomerPrice::convert(Currency::fromString(QString::fromLatin1(c.price)), c.fromAux, c.toAux, c.connec),
                  Currency::fromString(QString::fromLatin1(c.expected)))
            << c.price << ' ' << c.fromAux << c.toAux << ' ' << c.connec;
}

// The save prompt of the sale and of the sales return names the amounts as the form does.
TEST_F(SaleFormTest, SavePromptsCarryTheCaptionsOfTheirSide)
{
    const QStringList saleCaptions{QStringLiteral("应收金额："), QStringLiteral("实收金额："), QStringLiteral("优惠金额："),
                                   QStringLiteral("欠款金额：")};
    const QStringList returnCaptions{QStringLiteral("本单应付金额："), QStringLiteral("本单实付金额："),
                                     QStringLiteral("本单优惠金额："), QStringLiteral("本单欠款金额：")};
    for (const bool sale : {true, false}) {
        TDocFormBase *f = sale ? static_cast<TDocFormBase *>(openSale()) : static_cast<TDocFormBase *>(openReturn());
        fillHeader(f);
        scan(f, QStringLiteral("6900001"));
        QStringList shown;
        answerNextDialogOf<TF_Hint>([&](TF_Hint *h) {
            auto *form = qobject_cast<QFormLayout *>(h->AdvEdit1->parentWidget()->layout());
            for (QWidget *e : {h->AdvEdit1, h->AdvEdit2, h->AdvEdit3, h->AdvEdit4})
                shown << qobject_cast<QLabel *>(form->labelForField(e))->text();
            return int(QDialog::Rejected);
        });
        press(f, Qt::Key_F5);
        EXPECT_EQ(shown, sale ? saleCaptions : returnCaptions) << shown.join(u' ').toStdString();
    }
}

// On a shop's screen, 1366 or 1024 pixels wide, every field of the sale and the return
// is readable, nothing is cut, the lines show at least five rows.
TEST_F(SaleFormTest, EveryFieldReadableOnShopScreens)
{
    for (const bool sale : {true, false}) {
        TDocFormBase *f = sale ? static_cast<TDocFormBase *>(openSale()) : static_cast<TDocFormBase *>(openReturn());
        for (int width : {1366, 1024}) {
            pages.resize(TestSupport::tabWidgetSize(width));
            QCoreApplication::processEvents();
            EXPECT_EQ(TestSupport::layoutFaults(f).join(QStringLiteral("; ")).toStdString(), "") << sale << " " << width;
        }
    }
}
