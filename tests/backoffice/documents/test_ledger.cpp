#include "backoffice/documents/ledgerform.h"
#include "backoffice/documents/settledialog.h"
#include "backoffice/documents/settlehistory.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "tests/backoffice/documents/engine/settlefixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QKeyEvent>
#include <QTest>
#include <QTreeWidget>

using namespace SettleFixture;

void PrintTo(const Currency &c, std::ostream *os) { *os << c.toSqlText().toStdString(); }

namespace {

// The main window hands the keys of a docked form to its key handler.
void pressKey(TLedgerForm *f, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    f->FormKeyDown(&e);
}

class LedgerTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        pages = std::make_unique<QTabWidget>();
        pages->addTab(new QWidget, QStringLiteral("首页"));
        host = std::make_unique<FormHost>(pages.get());
    }
    void TearDown() override
    {
        host.reset();
        pages.reset();
        DbTest::TearDown();
    }
    // Opens the ledger docked in its tab, as the main window does.
    TLedgerForm *open(const QString &cls)
    {
        auto *f = qobject_cast<TLedgerForm *>(host->OpenInTab(cls == u"TF_FK" ? QStringLiteral("F_FK") : QStringLiteral("F_SK"),
                                                              [cls] { return FunctionRegistry::create(cls); }));
        pages->show();
        f->DateTimePicker1->setDate(QDate(2024, 5, 1));
        f->DateTimePicker2->setDate(QDate(2024, 5, 31));
        return f;
    }
    Currency cell(TKvGrid *g, int row, const QString &field) { return g->model()->value(row, field).value<Currency>(); }
    std::unique_ptr<QTabWidget> pages;
    std::unique_ptr<FormHost> host;
};

TEST_F(LedgerTest, PayablesPageZeroFiguresAndTheBalance)
{
    const DocumentSide &s = DocumentSides::purchase();
    addPartner(s, QStringLiteral("S1"), QStringLiteral("恒信商行"));
    addPartner(s, QStringLiteral("S2"), QStringLiteral("远方商行"));
    // S1: a purchase of 300 paid 0, and a payment head with an unallocated rest of 100
    postHead(s, {QStringLiteral("RK1"), QStringLiteral("S1"), 1, 300, 0, 0, 0, QStringLiteral("2024-05-03 10:00:00"), {}});
    postHead(s, {QStringLiteral("FK1"), QStringLiteral("S1"), 3, 0, 100, 0, 0, QStringLiteral("2024-05-04 10:00:00"), {}});
    // S2: a purchase of 300 that deducted 100 of prepayment, next to the payment that prepaid it
    postHead(s, {QStringLiteral("FK2"), QStringLiteral("S2"), 3, 0, 100, 0, 0, QStringLiteral("2024-05-01 10:00:00"), {}});
    postHead(s, {QStringLiteral("RK2"), QStringLiteral("S2"), 1, 300, 0, 0, 100, QStringLiteral("2024-05-02 10:00:00"), {}});

    TLedgerForm *f = open(QStringLiteral("TF_FK"));
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(f->DBGridEh1->rowCount(), 2);
    struct Row { const char *yf, *sf, *yfk, *qk, *tyf, *je; };
    const Row rows[] = {{"300", "100", "0", "300", "100", "200"}, {"300", "100", "100", "200", "100", "200"}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cell(f->DBGridEh1, r, QStringLiteral("YF")), Currency::fromString(QString::fromLatin1(rows[r].yf)));
        EXPECT_EQ(cell(f->DBGridEh1, r, QStringLiteral("SF")), Currency::fromString(QString::fromLatin1(rows[r].sf)));
        EXPECT_EQ(cell(f->DBGridEh1, r, QStringLiteral("yfk")), Currency::fromString(QString::fromLatin1(rows[r].yfk)));
        EXPECT_EQ(cell(f->DBGridEh1, r, QStringLiteral("qk")), Currency::fromString(QString::fromLatin1(rows[r].qk)));
        EXPECT_EQ(cell(f->DBGridEh1, r, QStringLiteral("T_yf")), Currency::fromString(QString::fromLatin1(rows[r].tyf)));
        // page 0 shows the partner's stored balance
        EXPECT_EQ(cell(f->DBGridEh1, r, QStringLiteral("je")),
                  balance(s, f->DBGridEh1->model()->value(r, QStringLiteral("Provide_id")).toString()));
    }
    // the lower grid shows the current supplier's documents, newest first
    EXPECT_EQ(f->DBGridEh5->rowCount(), 2);
    EXPECT_EQ(f->DBGridEh5->model()->value(0, QStringLiteral("id")).toString(), QStringLiteral("FK1"));
    EXPECT_TRUE(f->PartnerCaption->text().endsWith(QStringLiteral("  查询时间：2024-05-01至2024-05-31")));

    // with all accounts, dates and handler no longer change page 0
    f->CheckBox1->click();
    f->DateTimePicker1->setDate(QDate(2024, 5, 4));
    f->AdvComboBox4->addItem(QStringLiteral("李娜"));
    f->AdvComboBox4->setCurrentIndex(1);
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(f->DBGridEh1->rowCount(), 2);
    EXPECT_EQ(cell(f->DBGridEh1, 0, QStringLiteral("je")), 200);
    EXPECT_TRUE(f->PartnerCaption->text().endsWith(QStringLiteral("  查询时间：所有时间")));
}

TEST_F(LedgerTest, PayFromTheReconciliationPageTakesTheLinePartner)
{
    const DocumentSide &s = DocumentSides::purchase();
    addPartner(s, QStringLiteral("S1"), QStringLiteral("恒信商行"));
    postHead(s, {QStringLiteral("RK1"), QStringLiteral("S1"), 1, 80, 0, 0, 0, QStringLiteral("2024-05-03 10:00:00"), {}});
    exec(QStringLiteral("insert into PartBasic (P_ID,P_Name,P_Unit) values ('G1','矿泉水','瓶')"));
    exec(QStringLiteral("insert into StockChange (id,Zt,Ztsm,P_ID,dj,sl,dzl,Date_Time,DW_ID,DW_Name,W_Name,Compare_ZW) values "
                        "('RK1',2,'商品进货','G1',8,10,1,'2024-05-03 10:00:00','S1','恒信商行','主仓库',0)"));
    TLedgerForm *f = open(QStringLiteral("TF_FK"));
    f->Pages->setCurrentIndex(3);
    QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
    ASSERT_EQ(f->DBGridEh3->rowCount(), 1);

    // the reconciliation tick is written at once
    const int c = f->DBGridEh3->model()->columnOf(QStringLiteral("Compare_ZW"));
    const QModelIndex ix = f->DBGridEh3->proxy()->mapFromSource(f->DBGridEh3->model()->index(0, c));
    QTest::mouseClick(f->DBGridEh3->view()->viewport(), Qt::LeftButton, {}, f->DBGridEh3->view()->visualRect(ix).center());
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange where Compare_ZW=1"), {}), 1);

    f->DBGridEh3->setCurrentRow(0);
    QString loaded;
    TestSupport::answerNextDialogOf<TSettleDialog>([&](TSettleDialog *d) {
        loaded = d->AdvEdit1->text();
        EXPECT_EQ(d->DBGridEh2->rowCount(), 1);
        return int(QDialog::Rejected);
    });
    pressKey(f, Qt::Key_F2);
    EXPECT_EQ(loaded, QStringLiteral("恒信商行"));

    // without the right, the no-right box and nothing else
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[2] = QStringLiteral("111111011");
    bool refused = false;
    TestSupport::answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
    pressKey(f, Qt::Key_F2);
    EXPECT_TRUE(refused);
}

TEST_F(LedgerTest, DocumentFilterAndPaymentHistory)
{
    const DocumentSide &s = DocumentSides::purchase();
    addPartner(s, QStringLiteral("S1"), QStringLiteral("恒信商行"));
    addPartner(s, QStringLiteral("S2"), QStringLiteral("远方商行"));
    postHead(s, {QStringLiteral("RK1"), QStringLiteral("S1"), 1, 100, 30, 0, 0, QStringLiteral("2024-05-03 10:00:00"), {}});
    postHead(s, {QStringLiteral("CT1"), QStringLiteral("S1"), 2, -20, -20, 0, 0, QStringLiteral("2024-05-04 10:00:00"), {}});
    postHead(s, {QStringLiteral("RK2"), QStringLiteral("S2"), 1, 50, 0, 0, 0, QStringLiteral("2024-05-05 10:00:00"), {}});
    postHead(s, {QStringLiteral("RK3"), QStringLiteral("S1"), 1, 50, 0, 0, 0, QStringLiteral("2024-06-05 10:00:00"), {}});
    TLedgerForm *f = open(QStringLiteral("TF_FK"));
    f->PartnerBox->setText(QStringLiteral("恒信商行"));
    f->FilterDocuments(1); // 进货单
    ASSERT_EQ(f->Pages->currentIndex(), 1);
    ASSERT_EQ(f->DBGridEh2->rowCount(), 1);
    EXPECT_EQ(f->DBGridEh2->model()->value(0, QStringLiteral("id")).toString(), QStringLiteral("RK1"));
    EXPECT_EQ(cell(f->DBGridEh2, 0, QStringLiteral("qk")), 70);

    // the history of RK1: the money paid when it was posted
    f->DBGridEh2->setCurrentRow(0);
    int rows = -1;
    TestSupport::answerNextDialogOf<TSettleHistory>([&](TSettleHistory *h) {
        rows = h->DBGridEh1->rowCount();
        EXPECT_EQ(h->DBGridEh1->model()->value(0, QStringLiteral("Fk_ID")).toString(), QStringLiteral("RK1"));
        EXPECT_TRUE(h->Header->text().contains(QStringLiteral("欠款金额：70.00")));
        return int(QDialog::Rejected);
    });
    f->ProcedureClick();
    EXPECT_EQ(rows, 1);
}

TEST_F(LedgerTest, ReceivablesTypeFilterAndDebtors)
{
    const DocumentSide &s = DocumentSides::sales();
    exec(QStringLiteral("delete from Customer_Type"));
    exec(QStringLiteral("insert into Customer_Type (Child_Num,Father_Num,NoteName) values ('01','0','批发'),('0101','01','华东'),('02','0','零售')"));
    addPartner(s, QStringLiteral("C1"), QStringLiteral("甲"));
    addPartner(s, QStringLiteral("C2"), QStringLiteral("乙"));
    addPartner(s, QStringLiteral("C3"), QStringLiteral("丙"));
    exec(QStringLiteral("update CustomerBasic set C_Type=case C_ID when 'C1' then '01' when 'C2' then '0101' else '02' end"));
    postHead(s, {QStringLiteral("CK1"), QStringLiteral("C1"), 1, 100, 0, 0, 0, QStringLiteral("2024-01-03 10:00:00"), {}});
    postHead(s, {QStringLiteral("CK2"), QStringLiteral("C2"), 1, 100, 100, 0, 0, QStringLiteral("2024-05-03 10:00:00"), {}});
    postHead(s, {QStringLiteral("WX1"), QStringLiteral("C3"), 4, 60, 0, 0, 0, QStringLiteral("2024-05-03 10:00:00"), {}});
    TLedgerForm *f = open(QStringLiteral("TF_SK"));
    EXPECT_EQ(f->PartnerTitle->text(), QStringLiteral("客户帐务明细"));
    EXPECT_EQ(f->DocumentTitle->text(), QStringLiteral("该单据商品明细"));

    // "批发" covers its sub-type "华东"
    QTreeWidgetItem *wholesale = f->TypeTree->findItems(QStringLiteral("批发"), Qt::MatchRecursive).value(0);
    ASSERT_NE(wholesale, nullptr);
    f->CheckBox1->setChecked(true);
    f->ChooseType(wholesale);
    EXPECT_EQ(f->DBGridEh1->rowCount(), 2);
    // debtors only, over all dates: C1 alone
    f->CheckBox2->click();
    ASSERT_EQ(f->DBGridEh1->rowCount(), 1);
    EXPECT_EQ(f->DBGridEh1->model()->value(0, QStringLiteral("C_id")).toString(), QStringLiteral("C1"));
    // "所有客户" removes the type filter
    f->ChooseType(f->TypeTree->topLevelItem(0));
    EXPECT_EQ(f->DBGridEh1->rowCount(), 2);

    // the open repair order is listed on page 1 with its kind
    f->CheckBox3->setChecked(true);
    f->Pages->setCurrentIndex(1);
    f->BitBtn1Click();
    EXPECT_EQ(f->DBGridEh2->rowCount(), 2);
}

TEST_F(LedgerTest, OpenedFromASaleShowsTheCustomerOverAllDates)
{
    const DocumentSide &s = DocumentSides::sales();
    addPartner(s, QStringLiteral("C1"), QStringLiteral("甲"));
    addPartner(s, QStringLiteral("C2"), QStringLiteral("乙"));
    postHead(s, {QStringLiteral("CK1"), QStringLiteral("C1"), 1, 100, 40, 0, 0, QStringLiteral("2019-01-03 10:00:00"), {}});
    postHead(s, {QStringLiteral("CK2"), QStringLiteral("C2"), 1, 100, 0, 0, 0, QStringLiteral("2019-01-03 10:00:00"), {}});
    int rows = -1;
    Currency je;
    TestSupport::answerNextDialogOf<TKvFormDialog>([&](TKvFormDialog *d) {
        auto *f = qobject_cast<TLedgerForm *>(d->form());
        rows = f->DBGridEh1->rowCount();
        je = cell(f->DBGridEh1, 0, QStringLiteral("je"));
        return int(QDialog::Rejected);
    });
    TF_SK::ShowForCustomer(QStringLiteral("甲"));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(je, 60);
}

TEST_F(LedgerTest, PaymentAndReceiptSaveByF5FromTheAmount)
{
    exec(QStringLiteral("insert into PersonnelBasic (Personnel_Name,Personnel_Stop) values ('李娜',0)"));
    exec(QStringLiteral("insert into Settlement (Settlement,S_Money,dqje) values ('现金',0,0)"));
    for (const bool purchase : {true, false}) {
        SCOPED_TRACE(purchase);
        const DocumentSide &s = purchase ? DocumentSides::purchase() : DocumentSides::sales();
        addPartner(s, QStringLiteral("P1"), QStringLiteral("恒信商行"));
        postHead(s, {QStringLiteral("D1"), QStringLiteral("P1"), 1, 80, 0, 0, 0, QStringLiteral("2024-05-03 10:00:00"), {}});
        TLedgerForm *f = open(purchase ? QStringLiteral("TF_FK") : QStringLiteral("TF_SK"));
        QTest::mouseClick(f->BitBtn1, Qt::LeftButton);
        ASSERT_EQ(f->DBGridEh1->rowCount(), 1);
        f->DBGridEh1->setCurrentRow(0);
        TestSupport::answerNextDialogOf<TSettleDialog>([](TSettleDialog *d) {
            d->show();
            QApplication::setActiveWindow(d);
            d->CheckBox1->setChecked(false);
            d->AdvComboBox3->setCurrentText(QStringLiteral("现金"));
            d->AdvComboBox2->setCurrentText(QStringLiteral("李娜"));
            d->ToggleRow(0);
            d->AdvEdit8->setFocus();
            QTest::keyClicks(d->AdvEdit8, QStringLiteral("80"));
            // F5 in the amount box: the amount is spread as on leaving it, then saved
            TestSupport::answerNextQuestion(Msg::Yes);
            QTest::keyClick(d->AdvEdit8, Qt::Key_F5);
            return d->result();
        });
        pressKey(f, Qt::Key_F2);
        EXPECT_EQ(debtOf(s, QStringLiteral("D1")), 0);
        EXPECT_EQ(balance(s, QStringLiteral("P1")), 0);
    }
}

TEST_F(LedgerTest, EveryPageFitsShopScreensWithFiveRowsPerGrid)
{
    for (const char *cls : {"TF_FK", "TF_SK"}) {
        TLedgerForm *f = open(QString::fromLatin1(cls));
        for (int width : {1366, 1024})
            for (int page = 0; page < f->Pages->count(); ++page) {
                pages->resize(TestSupport::tabWidgetSize(width));
                f->Pages->setCurrentIndex(page);
                QCoreApplication::processEvents();
                EXPECT_EQ(TestSupport::layoutFaults(f).join(QStringLiteral("; ")).toStdString(), "")
                    << cls << " " << width << " page " << page;
            }
    }
}
}
