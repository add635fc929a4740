#include "backoffice/documents/settledialog.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/reportui/documentprinter.h"
#include "tests/backoffice/documents/engine/settlefixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace SettleFixture;

namespace {

class SettleDialogTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        for (const DocumentSide *s : {&DocumentSides::purchase(), &DocumentSides::sales()}) {
            addPartner(*s, QStringLiteral("P1"), QStringLiteral("恒信商行"));
            postHead(*s, {QStringLiteral("D1"), QStringLiteral("P1"), 1, 50, 0, 0, 0, QStringLiteral("2024-05-01 10:00:00"), {}});
            postHead(*s, {QStringLiteral("D2"), QStringLiteral("P1"), 1, 100, 20, 0, 0, QStringLiteral("2024-05-02 10:00:00"), {}});
        }
        exec(QStringLiteral("insert into PersonnelBasic (Personnel_Name,Personnel_Stop) values ('李娜',0),('王停',1)"));
        DocumentPrinter::setDefaultSink([this](const Report::Template &, const Report::ReportData &d) { printed << d; });
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        DbTest::TearDown();
    }
    // Opens the form as the ledger does and shows it.
    std::unique_ptr<TSettleDialog> open(bool purchase)
    {
        std::unique_ptr<TSettleDialog> d(purchase ? static_cast<TSettleDialog *>(new TF_FK_FKD)
                                                  : static_cast<TSettleDialog *>(new TF_SK_SKD));
        d->LoadPartner(QStringLiteral("P1"));
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }
    static void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }
    QList<Report::ReportData> printed;
};

TEST_F(SettleDialogTest, PaymentByKeys)
{
    auto d = open(true);
    EXPECT_EQ(d->AdvEdit1->text(), QStringLiteral("恒信商行"));
    EXPECT_EQ(d->BalanceLabel->text(), QStringLiteral("我方欠款："));
    EXPECT_EQ(d->AdvEdit7->text(), QStringLiteral("130.00"));
    EXPECT_EQ(d->AdvComboBox2->count(), 1); // active staff only
    ASSERT_EQ(d->DBGridEh2->rowCount(), 2);

    // amount first, then tick both documents with Space in the grid
    type(d->AdvEdit8, QStringLiteral("100"));
    QTest::keyClick(d->AdvEdit8, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->AdvComboBox3);
    d->AdvComboBox3->setCurrentText(QStringLiteral("现金"));
    QTest::keyClick(d->AdvComboBox3, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->AdvComboBox2);
    d->AdvComboBox2->setCurrentText(QStringLiteral("李娜"));
    d->DBGridEh2->view()->setFocus();
    d->DBGridEh2->setCurrentRow(0);
    QTest::keyClick(d->DBGridEh2->view(), Qt::Key_Space);
    d->DBGridEh2->setCurrentRow(1);
    QTest::keyClick(d->DBGridEh2->view(), Qt::Key_Space);
    EXPECT_EQ(d->CountLabel->text(), QStringLiteral("共选择了2个单据"));
    EXPECT_EQ(d->TotalLabel->text(), QStringLiteral("130.00元"));
    EXPECT_EQ(d->DBGridEh2->model()->value(1, QStringLiteral("T_QK_je")).value<Currency>(), 30);

    d->AdvEdit10->setFocus();
    d->AdvEdit10->setText(QStringLiteral("五月货款"));
    QTest::keyClick(d->AdvEdit10, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->Button2);
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("付款金额：100元    优惠金额：0.00\r付款方式：现金    经办人：李娜"));
    QTest::keyClick(d->Button2, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);

    const QString no = d->savedNumber();
    ASSERT_TRUE(no.startsWith(QStringLiteral("FK")));
    EXPECT_EQ(debtOf(DocumentSides::purchase(), QStringLiteral("D1")), 0);
    EXPECT_EQ(debtOf(DocumentSides::purchase(), QStringLiteral("D2")), 30);
    EXPECT_EQ(balance(DocumentSides::purchase(), QStringLiteral("P1")), 30);
    // printed at once with the payment's variables
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("金额大写")), QStringLiteral("壹佰元整"));
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("金额小写")), QStringLiteral("￥100.00"));
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("收款单位")), QStringLiteral("恒信商行"));
    EXPECT_EQ(printed[0].variables.value(QStringLiteral("付款日期")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_F(SettleDialogTest, ChecksComeFirstAndWriteNothing)
{
    auto d = open(false);
    d->CheckBox1->setChecked(false);
    struct Step { std::function<void()> set; const char *message; };
    const Step steps[] = {
        {[] {}, "请选择付款方式！"},
        {[&] { d->AdvComboBox3->setCurrentText(QStringLiteral("现金")); }, "请选择经办人！"},
        {[&] { d->AdvComboBox2->setCurrentText(QStringLiteral("李娜")); }, "收款金额与优惠金额不能同时为零！"},
    };
    for (const Step &s : steps) {
        s.set();
        d->Button2Click();
        EXPECT_TRUE(TestSupport::wasShown(QString::fromUtf8(s.message))) << s.message;
    }
    // answering No writes nothing either
    type(d->AdvEdit9, QStringLiteral("60"));
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("请确认保存本次收款"));
    d->Button2Click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK where Dj_zt=3"), {}), 0);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(SettleDialogTest, RefusedSaveKeepsTheFormAndItsAmounts)
{
    auto d = open(true);
    d->CheckBox1->setChecked(false);
    d->AdvComboBox3->setCurrentText(QStringLiteral("现金"));
    d->AdvComboBox2->setCurrentText(QStringLiteral("李娜"));
    type(d->AdvEdit8, QStringLiteral("40"));
    d->ToggleRow(0);

    // a database failure: rolled back, shown under "保存失败", the form stays as it was
    exec(QStringLiteral("alter table GhsFk rename to GhsFk_away"));
    TestSupport::answerNextQuestion(Msg::Yes);
    d->Button2Click();
    exec(QStringLiteral("alter table GhsFk_away rename to GhsFk"));
    bool failureShown = false;
    for (const auto &m : TestSupport::shownMessages()) failureShown |= m.request.caption == u"保存失败";
    EXPECT_TRUE(failureShown);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_RK where Dj_zt=3"), {}), 0);
    EXPECT_EQ(debtOf(DocumentSides::purchase(), QStringLiteral("D1")), 50);
    EXPECT_EQ(d->spread().at(0).paidShare(), 40);

    // another workstation pays D1 meanwhile: the save names it and reloads, keeping 40
    postHead(DocumentSides::purchase(), {QStringLiteral("X"), QStringLiteral("P1"), 1, 0, 0, 0, 0, QStringLiteral("2024-05-09 10:00:00"), {}});
    exec(QStringLiteral("update PJ_RK set SF_je=SF_je+30 where id='D1'"));
    TestSupport::answerNextQuestion(Msg::Yes);
    d->Button2Click();
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("单据[D1]的欠款金额已经改变，请重新选择单据！")));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->AdvEdit8->value(), 40);
    EXPECT_EQ(d->spread().count(), 0);
    EXPECT_EQ(d->spread().at(0).workDebt(), 20);

    d->ToggleRow(0);
    TestSupport::answerNextQuestion(Msg::Yes);
    d->Button2Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(debtOf(DocumentSides::purchase(), QStringLiteral("D1")), 0);
    EXPECT_EQ(debtOf(DocumentSides::purchase(), d->savedNumber()), -20);
}

TEST_F(SettleDialogTest, LeavingTheAmountSpreadsOverTickedDocuments)
{
    auto d = open(false);
    d->ToggleRow(0);
    d->ToggleRow(1);
    type(d->AdvEdit8, QStringLiteral("70"));
    d->AdvEdit9->setFocus(); // leaving the amount box spreads it
    EXPECT_EQ(d->spread().at(0).paidShare(), 50);
    EXPECT_EQ(d->spread().at(1).paidShare(), 20);
    type(d->AdvEdit9, QStringLiteral("10"));
    d->AdvEdit10->setFocus();
    // the first document is paid in full, so the discount goes to the second; the amount spread stays
    EXPECT_EQ(d->spread().at(0).discountShare(), 0);
    EXPECT_EQ(d->spread().at(1).discountShare(), 10);
    EXPECT_EQ(d->spread().at(0).paidShare(), 50);
    d->CheckBox3->click(); // tick all
    d->CheckBox3->click(); // clear all
    EXPECT_EQ(d->CountLabel->text(), QStringLiteral("共选择了0个单据"));
    EXPECT_EQ(d->TotalLabel->text(), QStringLiteral("0.00元"));
    EXPECT_EQ(d->spread().restAmount(), 70);
    EXPECT_EQ(d->spread().restDiscount(), 10);
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_EQ(d->result(), QDialog::Rejected);
}
}
