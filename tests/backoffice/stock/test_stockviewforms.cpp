// The stock views and the split and bundle documents worked by keys as the main
// window opens them: every tab of the overview with its tool keys and dialogs, the
// movement detail docked and for one goods item, the goods distribution without
// warehouses, and both documents from the search edit to the posting.
#include "backoffice/documents/p_cbj.h"
#include "backoffice/stock/p_batch.h"
#include "backoffice/stock/p_cfsl.h"
#include "backoffice/stock/p_changecb.h"
#include "backoffice/stock/p_kc_cf.h"
#include "backoffice/stock/p_kc_fb.h"
#include "backoffice/stock/p_kc_kb.h"
#include "backoffice/stock/p_kc_bj.h"
#include "backoffice/stock/p_kc_mx.h"
#include "backoffice/stock/p_kc_stock.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/posting/documentposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using PostingFixture::scalar;
using PostingFixture::stockOf;

namespace {
const QString W1 = QStringLiteral("主仓库");
const QString W2 = QStringLiteral("二号库");

class StockViewForms : public PostingFixture::BooksChecked<TestSupport::DbTest> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentUserId = QStringLiteral("01");
        Globals::UserWareList = {W1, W2};
        Globals::SysFkc = false;
        PostingFixture::addGoods({QStringLiteral("01"), QStringLiteral("先进茶"), PostingFixture::Fifo});
        PostingFixture::addGoods({QStringLiteral("A01"), QStringLiteral("平均糖"), PostingFixture::Average});
        PostingFixture::addGoods({QStringLiteral("K9"), QStringLiteral("茶糖礼盒"), PostingFixture::Average});
        DMx::ExeSQL(QStringLiteral("update PartBasic set P_Specifications = '00000001', P_RetailPrice = 20, P_StopUse = 0"));
        DMx::ExeSQL(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) select '0', '00000001', '所有类型'"
                                   " where not exists (select 1 from Part_Class where Child_Num = '00000001')"));
        DMx::ExeSQL(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', :v0), ('2', :v1)"), {W1, W2});
        PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("供应商一"));
        PostingFixture::addCustomer(QStringLiteral("C1"), QStringLiteral("客户一"));
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());
        receive(QStringLiteral("01"), 5, 10);
        receive(QStringLiteral("01"), 10, 12);
        receive(QStringLiteral("A01"), 4, 3);
        Posting::Document d;
        d.warehouse = W1;
        d.partnerId = QStringLiteral("C1");
        d.partnerName = QStringLiteral("客户一");
        d.lines = {{QStringLiteral("01"), Currency(3), Currency(20), Currency(1), false}};
        d.due = Currency(60);
        Posting::postSale(d);
        pages = std::make_unique<QTabWidget>();
        pages->addTab(new QWidget, QStringLiteral("首页"));
        host = std::make_unique<FormHost>(pages.get());
    }
    void TearDown() override
    {
        host.reset();
        pages.reset();
        Globals::SysFkc = false;
        BooksChecked::TearDown();
    }
    void receive(const QString &goods, int sl, int dj)
    {
        Posting::Document d;
        d.warehouse = W1;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商一");
        d.lines = {{goods, Currency(sl), Currency(dj), Currency(1), false}};
        d.due = Currency(sl * dj);
        Posting::postPurchase(d);
    }
    template <typename F> F *open(const QString &name, const QString &cls)
    {
        auto *f = qobject_cast<F *>(host->OpenInTab(name, [cls] { return FunctionRegistry::create(cls); }));
        pages->show();
        return f;
    }
    static Currency cellOf(TKvGrid *g, const char *field, int row = -1)
    {
        const int r = row < 0 ? g->currentRow() : g->sourceRow(row);
        return g->model()->value(r, QLatin1String(field)).value<Currency>();
    }
    // A key as the main window hands it to the docked form.
    static void press(TKvForm *f, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        f->FormKeyDown(&e);
    }
    std::unique_ptr<QTabWidget> pages;
    std::unique_ptr<FormHost> host;
};
} // namespace

TEST_F(StockViewForms, OverviewTabsKeysAndDialogs)
{
    auto *f = open<TF_KC_Stock>(QStringLiteral("F_KC_Stock"), QStringLiteral("TF_KC_Stock"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->StatusBar1->currentMessage(),
              QStringLiteral("  F2-导出 F3-打印 F4-查看明细 F5-批次查询 F6-商品分布 F7-调整均价 Esc-退出"));
    // tab 库存情况 is queried at once; the first-in first-out goods at their layers
    ASSERT_TRUE(f->DBGridEh1->locate(QStringLiteral("P_ID"), QStringLiteral("01")));
    EXPECT_EQ(cellOf(f->DBGridEh1, "zje"), Currency(140));
    EXPECT_EQ(cellOf(f->DBGridEh1, "zsl"), Currency(12));
    // F4: the movement detail of that item alone, though "01" is in another code too
    TestSupport::answerNextDialogOf<TKvFormDialog>([](TKvFormDialog *d) {
        auto *mx = qobject_cast<TF_KC_MX *>(d->form());
        EXPECT_EQ(mx->windowTitle(), QStringLiteral("商品明细"));
        EXPECT_EQ(mx->Label_Stock->text(), QStringLiteral("12"));
        EXPECT_EQ(mx->grid()->rowCount(), 3);
        mx->AdvEdit1->setText(QStringLiteral("0"));
        mx->BitBtn1Click(); // a typed text searches every goods item
        EXPECT_EQ(mx->grid()->rowCount(), 4);
        return int(QDialog::Rejected);
    });
    press(f, Qt::Key_F4);
    // F5: batches of the first-in first-out goods
    TestSupport::answerNextDialogOf<TKvFormDialog>([](TKvFormDialog *d) {
        auto *b = qobject_cast<TF_Batch *>(d->form());
        EXPECT_EQ(b->DBGridEh1->rowCount(), 2);
        EXPECT_EQ(b->DBGridEh1->columnSum(8), Currency(12));
        return int(QDialog::Rejected);
    });
    press(f, Qt::Key_F5);
    // F6: the goods distribution
    TestSupport::answerNextDialogOf<TKvFormDialog>([](TKvFormDialog *d) {
        auto *fb = qobject_cast<TF_KC_FB *>(d->form());
        EXPECT_EQ(fb->StringGrid1->item(0, 1)->text(), QStringLiteral("3"));
        EXPECT_EQ(fb->StringGrid1->item(2, 1)->text(), QStringLiteral("￥30.00"));
        EXPECT_EQ(fb->StringGrid1->item(10, 1)->text(), QStringLiteral("￥140.00"));
        return int(QDialog::Rejected);
    });
    press(f, Qt::Key_F6);
    // F7 needs a warehouse, refuses first-in first-out goods, changes the average
    press(f, Qt::Key_F7);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请先选择仓库名称！")));
    f->AdvComboBox1->setCurrentText(W1);
    ASSERT_TRUE(f->DBGridEh1->locate(QStringLiteral("P_ID"), QStringLiteral("01")));
    press(f, Qt::Key_F7);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该商品采用先进先出法，不能调整均价！")));
    ASSERT_TRUE(f->DBGridEh1->locate(QStringLiteral("P_ID"), QStringLiteral("A01")));
    TestSupport::answerNextDialogOf<TF_ChangeCB>([](TF_ChangeCB *d) {
        EXPECT_EQ(d->Label_Cost->text(), QStringLiteral("3元"));
        d->AdvEdit1->setText(QStringLiteral("4.5"));
        return int(QDialog::Accepted);
    });
    press(f, Qt::Key_F7);
    EXPECT_EQ(f->DBGridEh1->currentValue(QStringLiteral("P_ID")).toString(), QStringLiteral("A01"));
    EXPECT_EQ(cellOf(f->DBGridEh1, "zje"), Currency(18));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CB_Change")), Currency(1));

    // 库存分布情况: 3 + 5 per warehouse + 3 columns, totals over the warehouses
    f->PageControl1->setCurrentIndex(1);
    f->AdvEdit3->setText(QStringLiteral("01"));
    QTest::keyClick(f->AdvEdit3, Qt::Key_Return);
    EXPECT_EQ(f->DBGridEh2->model()->columnCount(), 3 + 10 + 3);
    ASSERT_TRUE(f->DBGridEh2->locate(QStringLiteral("P_ID"), QStringLiteral("01")));
    EXPECT_EQ(cellOf(f->DBGridEh2, "F_1_cbzj"), Currency(140));
    EXPECT_EQ(cellOf(f->DBGridEh2, "cbzj"), Currency(140));
    EXPECT_EQ(cellOf(f->DBGridEh2, "sl"), Currency(12));
    // 进销存变动情况: today's movements, closing at the layers' value
    f->PageControl1->setCurrentIndex(2);
    f->SetDatePreset(0);
    ASSERT_TRUE(f->DBGridEh3->locate(QStringLiteral("p_id"), QStringLiteral("01")));
    EXPECT_EQ(cellOf(f->DBGridEh3, "qmje"), Currency(140));
    EXPECT_EQ(cellOf(f->DBGridEh3, "cg_sl"), Currency(15));
    // the summaries
    f->PageControl1->setCurrentIndex(3);
    f->Query(3);
    EXPECT_EQ(f->DBGridEh4->rowCount(), 1);
    EXPECT_EQ(f->DBGridEh4->columnSum(2), Currency(158)); // 140 + 18
    f->PageControl1->setCurrentIndex(4);
    f->Query(4);
    EXPECT_EQ(f->DBGridEh5->columnSum(3), Currency(158));
    // F7 only on the first tab; Esc closes
    const int before = TestSupport::shownMessages().size();
    press(f, Qt::Key_F7);
    EXPECT_EQ(TestSupport::shownMessages().size(), before);
    press(f, Qt::Key_Escape);
    EXPECT_EQ(pages->count(), 1);
}

TEST_F(StockViewForms, CostColumnsNeedTheRight)
{
    Globals::CurrentUserName = QStringLiteral("li");
    Globals::UserRights[4] = QString(16, u'1');
    Globals::UserRights[4][15] = u'0';
    auto *f = open<TF_KC_Stock>(QStringLiteral("F_KC_Stock"), QStringLiteral("TF_KC_Stock"));
    EXPECT_EQ(f->DBGridEh1->model()->columnOf(QStringLiteral("zje")), -1);
    EXPECT_EQ(f->DBGridEh1->model()->columnOf(QStringLiteral("cb")), -1);
    EXPECT_EQ(f->DBGridEh4->model()->columnOf(QStringLiteral("zcb")), -1);
    EXPECT_EQ(f->DBGridEh5->model()->columnOf(QStringLiteral("zcb")), -1);
    Globals::UserRights[4][15] = u'1';
}

TEST_F(StockViewForms, DetailDockedWeekAndKinds)
{
    auto *f = open<TF_KC_MX>(QStringLiteral("F_KC_MX"), QStringLiteral("TF_KC_MX"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("商品变动情况"));
    // the kind list keeps room for its longest choice on a narrow screen
    EXPECT_GE(f->AdvComboBox2->minimumSizeHint().width(), f->AdvComboBox2->fontMetrics().horizontalAdvance(QStringLiteral("进货退货单")));
    f->SetDatePreset(2);
    EXPECT_EQ(f->DateTimePicker1->date(), QDate::currentDate().addDays(-6));
    EXPECT_EQ(f->grid()->rowCount(), 4);
    f->AdvComboBox2->setCurrentIndex(4); // 销售单
    EXPECT_EQ(f->grid()->rowCount(), 1);
    EXPECT_EQ(f->grid()->model()->value(f->grid()->sourceRow(0), QStringLiteral("csl")).value<Currency>(), Currency(3));
}

TEST_F(StockViewForms, DistributionWithoutWarehousesShowsZeros)
{
    Globals::UserWareList.clear();
    TF_KC_FB fb;
    fb.P_ID = QStringLiteral("01");
    fb.OpenDate();
    EXPECT_EQ(fb.DBGridEh1->rowCount(), 0);
    EXPECT_EQ(fb.StringGrid1->item(9, 1)->text(), QStringLiteral("0"));
    EXPECT_EQ(fb.StringGrid1->item(10, 1)->text(), QStringLiteral("￥0.00"));
}

TEST_F(StockViewForms, SplitByKeys)
{
    auto *f = open<TF_KC_Cf>(QStringLiteral("F_KC_Cf"), QStringLiteral("TF_KC_Cf"));
    f->CheckBox2->setChecked(true);
    f->AdvComboBox2->setCurrentText(W2);
    // one match is picked at once; the quantity takes the focus
    f->AdvEdit1->setText(QStringLiteral("先进"));
    QTest::keyClick(f->AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(f->chosenGoods(), QStringLiteral("01"));
    f->AdvEdit2->setText(QStringLiteral("13"));
    emit f->AdvEdit2->editingFinished(); // above the stock of 12: undone
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该商品的库存数量为：12，拆分数量大于库存数量不能拆分！")));
    EXPECT_EQ(f->AdvEdit2->value(), Currency(1));
    f->AdvEdit2->setText(QStringLiteral("2"));
    QTest::keyClick(f->AdvEdit2, Qt::Key_Return);
    // the part: a coefficient below 0 is refused in the dialog, 3 is taken
    TestSupport::answerNextDialogOf<TF_cfsl>([](TF_cfsl *d) {
        d->AdvEdit1->setText(QStringLiteral("-1"));
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("拆分系数不能小于0！")));
        d->AdvEdit1->setText(QStringLiteral("3"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    // two goods match: the picker grid takes the focus and Enter there picks
    f->AdvEdit3->setText(QStringLiteral("糖"));
    QTest::keyClick(f->AdvEdit3, Qt::Key_Return);
    ASSERT_EQ(f->DBGridEh3->rowCount(), 2);
    EXPECT_TRUE(f->Panel_Pick2->isVisible());
    QTest::keyClick(f->DBGridEh3->view(), Qt::Key_Return);
    ASSERT_EQ(f->DBGridEh1->rowCount(), 1);
    EXPECT_EQ(f->DBGridEh1->model()->value(0, QStringLiteral("P_ID")).toString(), QStringLiteral("A01"));
    EXPECT_EQ(f->DBGridEh1->columnSum(8), Currency(6));
    // A01 is new to the second warehouse: its cost is asked before posting
    TestSupport::answerNextDialogOf<TF_Cbj>([](TF_Cbj *d) {
        d->AdvEdit2->setText(QStringLiteral("3"));
        return int(QDialog::Accepted);
    });
    press(f, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("拆分成功！")));
    EXPECT_EQ(stockOf(QStringLiteral("01"), W1), Currency(10));
    EXPECT_EQ(stockOf(QStringLiteral("A01"), W2), Currency(6));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CfKb where P_ID_1 = '01' and ZT = 1")), Currency(1));
    EXPECT_EQ(f->DBGridEh1->rowCount(), 0);
    EXPECT_TRUE(f->chosenGoods().isEmpty());
    // the stored recipe comes back with the item
    f->AdvEdit1->setText(QStringLiteral("先进"));
    QTest::keyClick(f->AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(f->DBGridEh1->rowCount(), 1);
}

// A quantity the save refuses (the stock fell meanwhile) is selected in 拆分数量, so
// the quantity typed next replaces it, as the count's refused quantity is.
TEST_F(StockViewForms, SplitQuantityRefusedAtSaveIsSelected)
{
    auto *f = open<TF_KC_Cf>(QStringLiteral("F_KC_Cf"), QStringLiteral("TF_KC_Cf"));
    f->AdvComboBox2->setCurrentText(W2);
    f->AdvEdit1->setText(QStringLiteral("先进"));
    QTest::keyClick(f->AdvEdit1, Qt::Key_Return);
    ASSERT_EQ(f->chosenGoods(), QStringLiteral("01"));
    f->AdvEdit2->selectAll();
    QTest::keyClicks(f->AdvEdit2, QStringLiteral("2"));
    QTest::keyClick(f->AdvEdit2, Qt::Key_Return);
    TestSupport::answerNextDialogOf<TF_cfsl>([](TF_cfsl *d) {
        d->AdvEdit1->setText(QStringLiteral("3"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    f->AdvEdit3->setText(QStringLiteral("糖"));
    QTest::keyClick(f->AdvEdit3, Qt::Key_Return);
    QTest::keyClick(f->DBGridEh3->view(), Qt::Key_Return);
    ASSERT_EQ(f->DBGridEh1->rowCount(), 1);
    DMx::ExeSQL(QStringLiteral("update Stock set Part_SL = 1 where P_ID = '01' and W_Name = :v0"), {W1});
    press(f, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该商品的库存数量为：1，拆分数量大于库存数量不能拆分！")));
    EXPECT_EQ(f->window()->focusWidget(), f->AdvEdit2);
    EXPECT_EQ(f->AdvEdit2->selectedText(), f->AdvEdit2->text());
    QTest::keyClicks(f->AdvEdit2, QStringLiteral("1"));
    EXPECT_EQ(f->AdvEdit2->value(), Currency(1));
    DMx::ExeSQL(QStringLiteral("update Stock set Part_SL = 12 where P_ID = '01' and W_Name = :v0"), {W1});
}

TEST_F(StockViewForms, BundleShortageAndPosting)
{
    auto *f = open<TF_KC_Kb>(QStringLiteral("F_KC_Kb"), QStringLiteral("TF_KC_Kb"));
    f->CheckBox2->setChecked(false);
    f->AdvEdit1->setText(QStringLiteral("礼盒"));
    QTest::keyClick(f->AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(f->chosenGoods(), QStringLiteral("K9"));
    f->AdvEdit2->setText(QStringLiteral("3"));
    QTest::keyClick(f->AdvEdit2, Qt::Key_Return);
    for (const char *goods : {"先进茶", "平均糖"}) {
        TestSupport::answerNextDialogOf<TF_cfsl>([](TF_cfsl *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("输入捆绑数量"));
            d->AdvEdit1->setText(QStringLiteral("2"));
            QTest::keyClick(d, Qt::Key_Return);
            return d->result();
        });
        f->AdvEdit3->clear();
        f->AdvEdit3->setText(QString::fromUtf8(goods));
        QTest::keyClick(f->AdvEdit3, Qt::Key_Return);
    }
    ASSERT_EQ(f->DBGridEh1->rowCount(), 2);
    // 3 bundles need 6 of the sugar, 4 in stock: nothing is written
    press(f, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("下列商品库存数量小于所需数量。")));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from StockChange where Zt in (13, 14)")), Currency());
    f->AdvEdit2->setText(QStringLiteral("2"));
    emit f->AdvEdit2->editingFinished();
    EXPECT_EQ(f->DBGridEh1->columnSum(8), Currency(8));
    TestSupport::answerNextDialogOf<TF_Cbj>([](TF_Cbj *d) {
        d->AdvEdit2->setText(QStringLiteral("30"));
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(TestSupport::wasShown(QStringLiteral("捆绑成功！")));
    press(f, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("捆绑成功！")));
    EXPECT_EQ(stockOf(QStringLiteral("K9"), W1), Currency(2));
    EXPECT_EQ(stockOf(QStringLiteral("A01"), W1), Currency());
    EXPECT_EQ(PostingFixture::openLayers(QStringLiteral("01"), W1), Currency(8));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CfKb")), Currency());
}

// The lists give the focus back by Tab: from the grid the focus goes on round the form's
// controls and reaches the search box (the grid used to keep Tab for its own cells).
TEST_F(StockViewForms, TabLeavesTheGridForTheSearchBox)
{
    struct Form { const char *name, *cls; std::function<QWidget *(QWidget *)> search; std::function<QWidget *(QWidget *)> grid; };
    const Form forms[] = {
        {"F_KC_MX", "TF_KC_MX", [](QWidget *f) { return static_cast<QWidget *>(static_cast<TF_KC_MX *>(f)->AdvEdit1); },
         [](QWidget *f) { return static_cast<QWidget *>(static_cast<TF_KC_MX *>(f)->grid()->view()); }},
        {"F_KC_BJ", "TF_KC_BJ", [](QWidget *f) { return static_cast<QWidget *>(static_cast<TF_KC_BJ *>(f)->AdvEdit1); },
         [](QWidget *f) { return static_cast<QWidget *>(static_cast<TF_KC_BJ *>(f)->DBGridEh1->view()); }},
    };
    for (const Form &fm : forms) {
        SCOPED_TRACE(fm.name);
        QWidget *f = host->OpenInTab(QLatin1String(fm.name), [&] { return FunctionRegistry::create(QLatin1String(fm.cls)); });
        ASSERT_TRUE(f);
        pages->show();
        QApplication::setActiveWindow(pages.get());
        QWidget *grid = fm.grid(f);
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
        bool reached = false;
        for (int i = 0; i < 30 && !reached; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached = QApplication::focusWidget() == fm.search(f);
        }
        EXPECT_TRUE(reached);
        static_cast<TKvForm *>(f)->close();
    }
}
