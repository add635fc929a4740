// The purchase return form driven by keys: copied from a posted receipt, the debt and
// stock refusals, rights, and the invariants after posting.
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/documents/p_opentempsp.h"
#include "backoffice/purchase/engine/documentsave.h"
#include "backoffice/purchase/p_p_th.h"
#include "core/admin/sysparams.h"
#include "core/reportui/documentprinter.h"
#include "tests/backoffice/purchase/docformfixture.h"
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QDateEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace {
class ReturnFormTest : public DocFormTest {
protected:
    void SetUp() override
    {
        DocFormTest::SetUp();
        Globals::SysFkc = false;
        Globals::SysCK_TS = false;
    }
    TF_P_TH *openReturn() { return open<TF_P_TH>(QStringLiteral("F_P_TH"), QStringLiteral("TF_P_TH")); }
    // A receipt of yesterday: 2 cartons of 00001 at 120 and 5 of 00002 at 4.
    QString postReceipt()
    {
        Posting::Document d;
        d.date = QDate::currentDate().addDays(-1);
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("恒信商行");
        d.handler = QStringLiteral("张三");
        Posting::Line a{QStringLiteral("00001"), Currency(2), Currency(120)};
        a.auxUnit = true;
        d.lines = {a, {QStringLiteral("00002"), Currency(5), Currency(4)}};
        d.due = d.paid = Currency(260);
        return PurchaseSave::SaveRK(d);
    }
};
}

TEST_F(ReturnFormTest, CopiedFromAReceiptPostsAndMarksIt)
{
    const QString rk = postReceipt();
    QList<Report::ReportData> printed;
    DocumentPrinter::setDefaultSink([&](const Report::Template &, const Report::ReportData &d) { printed << d; });
    auto *f = openReturn();
    EXPECT_TRUE(f->number().startsWith(QStringLiteral("CT")));
    TestSupport::answerNextDialogOf<TF_OpenTempSheet>([&](TF_OpenTempSheet *d) {
        d->PageControl1->setCurrentIndex(TF_OpenTempSheet::PurchasesPage);
        d->setRange(TF_OpenTempSheet::Range::All);
        EXPECT_TRUE(d->currentGrid()->locate(QStringLiteral("id"), rk));
        TestSupport::answerNextDialogOf<TF_OpenTempSP>([](TF_OpenTempSP *sp) {
            sp->DBGridEh7->item(1, TF_OpenTempSP::Quantity)->setText(QStringLiteral("2"));
            QCoreApplication::processEvents();
            QTest::keyClick(sp, Qt::Key_F5);
            return sp->result();
        });
        d->SpeedButton2Click();
        EXPECT_TRUE(d->opened().has_value()) << d->currentGrid()->rowCount();
        return d->result();
    });
    press(f, Qt::Key_F4);
    ASSERT_EQ(f->lines()->rowCount(), 2) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(f->sourceId(), rk);
    EXPECT_EQ(f->AdvEdit12->text(), QStringLiteral("采购单：") + rk);
    EXPECT_TRUE(f->lines()->line(0).bz.endsWith(rk + QStringLiteral(";")));
    EXPECT_EQ(f->documentDate(), QDate::currentDate());
    EXPECT_FALSE(f->AdvComboBox1->isEnabled()); // the warehouse stays while lines exist
    EXPECT_EQ(f->AdvEdit8->value(), Currency(248)); // 240 + 2 × 4
    EXPECT_EQ(f->AdvEdit9->value(), Currency(248));

    answerHint(false);
    press(f, Qt::Key_F5);
    EXPECT_EQ(scalar("select YF_je from PJ_RK where Dj_zt=2"), Currency(-248)) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select th_zt from PJ_RK where id='") + rk + QStringLiteral("'")), Currency(1));
    EXPECT_EQ(scalar("select Part_SL from Stock where P_ID='00001'"), Currency(0));
    EXPECT_EQ(scalar("select Part_SL from Stock where P_ID='00002'"), Currency(3));
    expectInvariants();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("应收金额")), QStringLiteral("248.00"));
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("供货商欠款")), QStringLiteral("我方预付：0.00"));
    DocumentPrinter::setDefaultSink({});
}

TEST_F(ReturnFormTest, NegativeDebtAndShortStockAreRefused)
{
    postReceipt();
    auto *f = openReturn();
    scan(f, QStringLiteral("6903"));
    ASSERT_EQ(f->lines()->rowCount(), 1);
    // more than the stock of 5
    f->DBGridEh1->setCurrentRow(0);
    answerLine({}, QStringLiteral("7"));
    press(f, Qt::Key_F9);
    // a discount while the received amount equals the whole: debt -1, refused
    f->AdvEdit10->setFocus();
    f->AdvEdit10->selectAll();
    QTest::keyClicks(f->AdvEdit10, QStringLiteral("1"));
    EXPECT_EQ(f->AdvEdit11->text(), QStringLiteral("-1.00"));
    press(f, Qt::Key_F5);
    EXPECT_EQ(TestSupport::shownTexts().last(), QStringLiteral("欠款金额不能为负数，请调整后再保存！"));
    f->AdvEdit9->selectAll();
    QTest::keyClicks(f->AdvEdit9, QStringLiteral("27"));
    EXPECT_EQ(f->AdvEdit11->text(), QStringLiteral("0.00"));
    // then the stock check lists it and refuses, nothing written
    QApplication::setActiveWindow(f->window());
    answerHint(false);
    press(f, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::shownTexts().last().startsWith(QStringLiteral("下列商品库存数量小于退货数量。\r商品编码：00002")))
        << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(scalar("select count(*) from PJ_RK where Dj_zt=2"), Currency(0));
    EXPECT_EQ(f->lines()->rowCount(), 1);
    // the refused quantity is the line's: a quantity typed at once goes there
    EXPECT_EQ(QApplication::focusWidget(), f->DBGridEh1->view());
    TestSupport::typeAtCursor(f->DBGridEh1, QStringLiteral("1"));
    EXPECT_EQ(f->lines()->line(0).sl, Currency(1));
}

TEST_F(ReturnFormTest, WithoutPriceAndPostRightsOnlyHolding)
{
    postReceipt();
    Globals::CurrentUserName = QStringLiteral("李四");
    Globals::UserRights[2] = QStringLiteral("1110111110111111111111"); // neither 4 (prices) nor 10 (posting)
    auto *f = openReturn();
    scan(f, QStringLiteral("6903"));
    ASSERT_EQ(f->lines()->rowCount(), 1);
    bool priceEnabled = true;
    f->DBGridEh1->setCurrentRow(0);
    answerLine(QStringLiteral("1"), QStringLiteral("2"), &priceEnabled);
    press(f, Qt::Key_F9);
    EXPECT_FALSE(priceEnabled);
    EXPECT_EQ(f->lines()->line(0).dj, Currency(4));
    typeCell(f, 0, QStringLiteral("dj"), QStringLiteral("1"));
    EXPECT_EQ(f->lines()->line(0).dj, Currency(4));
    bool postEnabled = true;
    answerHint(false, &postEnabled);
    press(f, Qt::Key_F5);
    EXPECT_FALSE(postEnabled) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(scalar("select count(*) from PJ_RK where Dj_zt=2"), Currency(0));
    EXPECT_EQ(scalar("select sum(sl) from TempSheet where zt=3"), Currency(2));
}

// Receipt and return without the price right: the price field of the line dialog is
// disabled, yet choosing the carton by keys puts the carton's price into it and the
// line takes it. A goods item kept without stock is refused at the barcode by both.
TEST_F(ReturnFormTest, WithoutThePriceRightTheUnitSetsThePriceAndNonStockGoodsAreRefused)
{
    postReceipt();
    exec("update PartBasic set Kc_SP=1, P_Tm='6903' where P_ID='00002'");
    struct Case { const char *form, *cls, *rights; };
    const Case cases[] = {{"F_P_Purchase", "TF_P_Purchase", "1011111111111111111111"},  // without 2
                          {"F_P_TH", "TF_P_TH", "1110111111111111111111"}};           // without 4
    Globals::CurrentUserName = QStringLiteral("李四"); // "admin" holds every right
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        Globals::UserRights[2] = QString::fromLatin1(c.rights);
        auto *f = open<TDocFormBase>(QString::fromLatin1(c.form), QString::fromLatin1(c.cls));
        scan(f, QStringLiteral("6903"));
        EXPECT_EQ(TestSupport::shownTexts().last(), QStringLiteral("商品不存在，请重新输入！"));
        EXPECT_EQ(f->lines()->rowCount(), 0);
        scan(f, QStringLiteral("6901")); // a piece at 10
        ASSERT_EQ(f->lines()->rowCount(), 1);
        f->DBGridEh1->setCurrentRow(0);
        bool priceEnabled = true;
        TestSupport::answerNextDialogOf<TF_sl>([&](TF_sl *d) {
            priceEnabled = d->AdvEdit2->isEnabled();
            d->ColumnComboBox1->setFocus();
            QTest::keyClick(d->ColumnComboBox1, Qt::Key_Down); // 箱 = 12 个
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        press(f, Qt::Key_F9);
        EXPECT_FALSE(priceEnabled);
        EXPECT_EQ(f->lines()->line(0).unit, QStringLiteral("箱"));
        EXPECT_EQ(f->lines()->line(0).dj, Currency(120));
        EXPECT_EQ(f->AdvEdit8->value(), Currency(120));
    }
}

// A remark longer than the head holds cannot be typed, so the posting never meets it.
TEST_F(ReturnFormTest, TheRemarkTakesAtMostWhatTheHeadHolds)
{
    auto *f = open<TDocFormBase>(QStringLiteral("F_P_Purchase"), QStringLiteral("TF_P_Purchase"));
    scan(f, QStringLiteral("6901"));
    f->AdvEdit12->setFocus();
    QTest::keyClicks(f->AdvEdit12, QString(300, u'x'));
    EXPECT_EQ(f->AdvEdit12->text().size(), 250);
    QTest::keyClicks(f->AdvEdit7, QString(120, u'1'));
    EXPECT_EQ(f->AdvEdit7->text().size(), 100);
    // a line's note typed into the grid as well
    QTableView *v = f->DBGridEh1->view();
    const QModelIndex note = f->DBGridEh1->proxy()->mapFromSource(
        f->DBGridEh1->model()->index(0, f->DBGridEh1->model()->columnOf(QStringLiteral("bz"))));
    v->setCurrentIndex(note);
    v->edit(note);
    auto *editor = v->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 250);
    QTest::keyClick(editor, Qt::Key_Escape);
    answerHint(false);
    press(f, Qt::Key_F5);
    EXPECT_EQ(scalar("select count(*) from PJ_RK where Dj_zt=1 and length(bz)=250 and length(InvoiceNO)=100"), Currency(1))
        << TestSupport::shownTexts().join(u'|').toStdString();
}

TEST_F(ReturnFormTest, SavePromptNamesWhatTheSupplierPaysBack)
{
    postReceipt();
    auto *f = openReturn();
    scan(f, QStringLiteral("6903"));
    ASSERT_EQ(f->lines()->rowCount(), 1);
    QStringList shown;
    TestSupport::answerNextDialogOf<TF_Hint>([&](TF_Hint *h) {
        auto *form = qobject_cast<QFormLayout *>(h->AdvEdit1->parentWidget()->layout());
        for (QWidget *e : {h->AdvEdit1, h->AdvEdit2, h->AdvEdit3, h->AdvEdit4})
            shown << qobject_cast<QLabel *>(form->labelForField(e))->text();
        return int(QDialog::Rejected);
    });
    press(f, Qt::Key_F5);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("本单应收金额："), QStringLiteral("本单实收金额："), QStringLiteral("本单优惠金额："),
                                  QStringLiteral("本单欠款金额：")}))
        << shown.join(u' ').toStdString();
}
