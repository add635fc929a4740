// The stock reports opened from the main window's menu items and worked by keys, on
// a fixture of three warehouses (the third outside the operator's list), first-in
// first-out and average-cost goods, a goods item bought and sold by the carton,
// receipts, a purchase return, sales, a sales return, a transfer, a loss and a split:
// the distribution's two tabs and its pie, the movement report with its detail, the
// slow-moving list, rights, empty and failing cases.
#include "backoffice/main/unit1.h"
#include "backoffice/reports/engine/reversal.h"
#include "backoffice/reports/engine/stockreports.h"
#include "backoffice/reports/p_kc_jxcbdqk.h"
#include "backoffice/reports/p_kc_kcfbqk.h"
#include "backoffice/reports/p_s_zxsptj.h"
#include "backoffice/stock/engine/splitbundle.h"
#include "backoffice/stock/p_kc_mx.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/formkit/formhost.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/reportchart.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockposting.h"
#include "tests/support/adminfixture.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace AdminFixture;
using PostingFixture::scalar;
using TestSupport::answerNextDialogOf;

namespace {
const QString W1 = QStringLiteral("主仓库");
const QString W2 = QStringLiteral("二号库");
const QString W3 = QStringLiteral("外仓"); // not the operator's
const QDate D(2024, 5, 1);

Currency cur(const char *text) { return Currency::fromString(QString::fromLatin1(text)); }

class StockReportsTest : public PostingFixture::BooksChecked<AdminTest> {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentUserId = QStringLiteral("01");
        Globals::SysFkc = false;
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        exec(QStringLiteral("delete from WareBasic"));
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', :v0), ('2', :v1), ('3', :v2)"), {W1, W2, W3});
        PostingFixture::addGoods({QStringLiteral("F1"), QStringLiteral("先进茶"), PostingFixture::Fifo});
        PostingFixture::Goods carton{QStringLiteral("A1"), QStringLiteral("平均糖"), PostingFixture::Average};
        carton.auxUnit = QStringLiteral("箱");
        carton.unitConnec = 10;
        PostingFixture::addGoods(carton);
        PostingFixture::addGoods({QStringLiteral("P1"), QStringLiteral("茶包"), PostingFixture::Average});
        PostingFixture::addGoods({QStringLiteral("H1"), QStringLiteral("慢货"), PostingFixture::Average});
        PostingFixture::addGoods({QStringLiteral("Z9"), QStringLiteral("无货"), PostingFixture::Average});
        exec(QStringLiteral("update PartBasic set P_RetailPrice = case P_ID when 'F1' then 20 when 'A1' then 5 when 'P1' then 2"
                            " when 'H1' then 3 else 7 end, P_NameShort = case P_ID when 'Z9' then 'WH' else P_ID end,"
                            " P_Tm = case P_ID when 'Z9' then '6901234' else '' end"));
        PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("供应商一"));
        PostingFixture::addCustomer(QStringLiteral("C1"), QStringLiteral("客户一"));
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());

        receive(QStringLiteral("F1"), 5, 10, W1, 2);
        receive(QStringLiteral("F1"), 10, 12, W1, 3);
        receive(QStringLiteral("A1"), 3, 30, W1, 3, true);  // 3 cartons: 30 pieces at 3
        receive(QStringLiteral("A1"), 10, 3, W3, 4);
        receive(QStringLiteral("H1"), 800, 1, W1, 4);
        {
            Posting::Document d = doc(W1, 5, QStringLiteral("S1"), QStringLiteral("供应商一"));
            d.lines = {{QStringLiteral("A1"), Currency(1), Currency(30), Currency(1), true}};
            d.due = Currency(30);
            Posting::postPurchaseReturn(d);
        }
        const QString sale = sell({{QStringLiteral("F1"), Currency(3), Currency(20), Currency(1), false}}, 6);
        sell({{QStringLiteral("A1"), Currency(1), Currency(50), Currency(1), true}, {QStringLiteral("A1"), Currency(3), Currency(5), Currency(1), false},
              {QStringLiteral("H1"), Currency(1), Currency(3), Currency(1), false}}, 6);
        {
            Posting::Document d = doc(W1, 7, QStringLiteral("C1"), QStringLiteral("客户一"));
            d.lines = {{QStringLiteral("F1"), Currency(1), Currency(20), Currency(1), false}};
            d.due = Currency(20);
            d.sourceId = sale;
            Posting::postSalesReturn(d);
        }
        {
            Posting::StockDocument t;
            t.date = D.addDays(7);
            t.warehouse = W1;
            t.toWarehouse = W2;
            t.lines = {{QStringLiteral("F1"), Currency(2), Currency(10), Currency(1), false}};
            Posting::postStockDocument(t);
            Posting::StockDocument l;
            l.kind = Posting::StockDocKind::Loss;
            l.date = D.addDays(8);
            l.warehouse = W1;
            l.lines = {{QStringLiteral("A1"), Currency(2), Currency(3), Currency(1), false}};
            Posting::postStockDocument(l);
        }
        {
            SplitBundle::Document s;
            s.kind = SplitBundle::Kind::Split;
            s.date = D.addDays(9);
            s.number = SplitBundle::NextNumber(s.kind, s.date, QStringLiteral("admin"), QStringLiteral("01"));
            s.outWarehouse = W1;
            s.inWarehouse = W1;
            s.goods = QStringLiteral("A1");
            s.quantity = Currency(1);
            SplitBundle::AddLine(s.number, QStringLiteral("P1"), Currency(2), Currency(), QStringLiteral("admin"));
            s.typedCosts.insert(QStringLiteral("P1"), cur("1.5"));
            SplitBundle::post(s);
        }
        Globals::UserWareList = {W1, W2};
        window = std::make_unique<TForm1>();
        ASSERT_TRUE(window->AfterLogin());
        window->resize(1366, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        if (window) {
            TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
            window->close();
            window.reset();
        }
        BooksChecked::TearDown();
    }
    static Posting::Document doc(const QString &w, int day, const QString &partner, const QString &name)
    {
        Posting::Document d;
        d.date = D.addDays(day - 1);
        d.warehouse = w;
        d.partnerId = partner;
        d.partnerName = name;
        return d;
    }
    static void receive(const QString &goods, int sl, int dj, const QString &w, int day, bool carton = false)
    {
        Posting::Document d = doc(w, day, QStringLiteral("S1"), QStringLiteral("供应商一"));
        d.lines = {{goods, Currency(sl), Currency(dj), Currency(1), carton}};
        d.due = Currency(sl * dj);
        Posting::postPurchase(d);
    }
    static QString sell(const QList<Posting::Line> &lines, int day)
    {
        Posting::Document d = doc(W1, day, QStringLiteral("C1"), QStringLiteral("客户一"));
        d.lines = lines;
        Currency due;
        for (const Posting::Line &l : lines) due += l.sl * l.dj;
        d.due = due;
        return Posting::postSale(d);
    }
    // Opens a function through its menu item, as the user does.
    template <typename F> F *openByMenu(const char *item, const char *name)
    {
        QAction *a = window->findChild<QAction *>(QLatin1String(item));
        EXPECT_NE(a, nullptr) << item;
        if (!a) return nullptr;
        EXPECT_TRUE(a->isEnabled()) << item;
        a->trigger();
        auto *f = qobject_cast<F *>(FormHost::formNamed(QLatin1String(name)));
        if (f) QApplication::setActiveWindow(window.get());
        return f;
    }
    static void key(QWidget *w, int k)
    {
        QWidget *f = QApplication::focusWidget();
        QTest::keyClick(f && f->window() == w->window() ? f : w, Qt::Key(k));
    }
    static Currency cell(TKvGrid *g, const QString &goods, const QString &field, const QString &keyField = QStringLiteral("P_ID"))
    {
        if (!g->locate(keyField, goods)) return Currency::fromString(u"-999999");
        return g->model()->value(g->currentRow(), field).value<Currency>();
    }
    static QString text(TKvGrid *g, const QString &goods, const QString &field, const QString &keyField)
    {
        if (!g->locate(keyField, goods)) return QStringLiteral("<none>");
        return g->model()->value(g->currentRow(), field).toString();
    }
    static QStringList column(TKvGrid *g, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->model()->value(g->sourceRow(r), field).toString();
        return out;
    }
    static QString footer(TKvGrid *g, const char *field) { return g->footerText(g->model()->columnOf(QLatin1String(field))); }
    std::unique_ptr<TForm1> window;
};
} // namespace

TEST_F(StockReportsTest, DistributionSumsPerWarehouseAndListsEveryGoodsItem)
{
    auto *f = openByMenu<TF_kc_kcfbqk>("kc_kcfbqk", "F_kc_kcfbqk");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("库存分布情况"));
    EXPECT_FALSE(f->DateTimePicker1->isVisibleTo(f));
    // both lists hold every warehouse
    ASSERT_EQ(f->AdvComboBox1->count(), 4);
    EXPECT_EQ(f->AdvComboBox2->itemText(3), W3);

    // tab 1, nothing until asked; 查询 covers the operator's warehouses only
    EXPECT_EQ(f->grid()->rowCount(), 0);
    f->BitBtn1->click();
    EXPECT_EQ(column(f->grid(), QStringLiteral("w_name")), (QStringList{W1, W2}));
    // the first-in first-out goods at their open layers: 10 at 12 and the 1 taken back
    // at 10, not 11 at the last receipt price
    EXPECT_NE(Currency(130), Currency(11) * scalar(QStringLiteral("select Part_CB from Stock where P_ID = 'F1' and W_Name = '主仓库'")));
    EXPECT_EQ(cell(f->grid(), W1, QStringLiteral("zsl"), QStringLiteral("w_name")), Currency(816));
    EXPECT_EQ(cell(f->grid(), W1, QStringLiteral("zcb"), QStringLiteral("w_name")), Currency(130 + 12 + 3 + 799));
    EXPECT_EQ(cell(f->grid(), W1, QStringLiteral("zje"), QStringLiteral("w_name")), Currency(220 + 20 + 4 + 2397));
    EXPECT_EQ(cell(f->grid(), W2, QStringLiteral("zcb"), QStringLiteral("w_name")), Currency(20));
    EXPECT_EQ(footer(f->grid(), "zsl"), QStringLiteral("818.000"));
    // a chosen warehouse outside the operator's list is shown alone
    f->AdvComboBox1->setCurrentIndex(3);
    EXPECT_EQ(column(f->grid(), QStringLiteral("w_name")), QStringList{W3});
    f->AdvComboBox1->setCurrentIndex(0);

    // the pie of the chosen figure
    f->RadioButton2->click();
    EXPECT_EQ(f->Display->currentIndex(), 1);
    f->RadioButton4->click();
    ASSERT_EQ(f->Chart1->points().size(), 2);
    EXPECT_EQ(f->Chart1->points()[1].label, W2);
    EXPECT_DOUBLE_EQ(f->Chart1->points()[1].value, 20.0);
    f->RadioButton1->click();
    EXPECT_EQ(f->Display->currentIndex(), 0);

    // tab 2: every warehouse, every goods item, stock values at the open layers
    f->pageControl()->setCurrentIndex(1);
    EXPECT_TRUE(f->AdvEdit1->isVisibleTo(f));
    EXPECT_FALSE(f->AdvComboBox1->isVisibleTo(f));
    for (int pass = 0; pass < 2; ++pass) { // a second query rebuilds the same columns
        f->AdvEdit1->setFocus();
        key(f->AdvEdit1, Qt::Key_Return);
        TKvGrid *g = f->DBGridEh2;
        const TKvGridModel *m = g->model();
        ASSERT_EQ(m->columnCount(), 3 + 3 * 5 + 3);
        EXPECT_EQ(g->frozenColumns(), 4);
        EXPECT_EQ(m->column(3).band, W1);
        EXPECT_EQ(m->column(3).title, QStringLiteral("数量"));
        EXPECT_EQ(m->column(13).band, W3);
        EXPECT_EQ(m->column(17).title, QStringLiteral("销售总值"));
        EXPECT_EQ(m->column(3).width, 60);
        EXPECT_EQ(m->column(18).band, QStringLiteral("合计"));
        EXPECT_EQ(g->rowCount(), 5);
    }
    TKvGrid *g = f->DBGridEh2;
    struct Row { const char *goods, *field; Currency want; };
    const Row rows[] = {
        {"F1", "F_1_sl", Currency(11)}, {"F1", "F_1_cb", cur("11.8182")}, {"F1", "F_1_cbzj", Currency(130)},
        {"F1", "F_1_xsj", Currency(20)}, {"F1", "F_1_xszj", Currency(220)}, {"F1", "F_2_sl", Currency(2)},
        {"F1", "F_2_cb", Currency(10)}, {"F1", "F_3_sl", Currency()}, {"F1", "F_3_xsj", Currency()},
        {"F1", "sl", Currency(13)}, {"F1", "cbzj", Currency(150)}, {"F1", "xszj", Currency(260)},
        {"A1", "F_1_sl", Currency(4)}, {"A1", "F_3_sl", Currency(10)}, {"A1", "F_3_cb", Currency(3)},
        {"A1", "F_3_xsj", Currency(5)}, {"A1", "F_2_xsj", Currency()}, {"A1", "cbzj", Currency(42)},
        {"Z9", "sl", Currency()}, {"Z9", "F_1_xsj", Currency()}, {"Z9", "xszj", Currency()},
    };
    for (const Row &r : rows)
        EXPECT_EQ(cell(g, QLatin1String(r.goods), QLatin1String(r.field)), r.want) << r.goods << " " << r.field;
    EXPECT_EQ(footer(g, "P_ID"), QStringLiteral("记录数："));
    EXPECT_EQ(footer(g, "P_Name"), QStringLiteral("5"));
    EXPECT_EQ(footer(g, "sl"), QStringLiteral("828.000"));
    EXPECT_EQ(footer(g, "cbzj"), QStringLiteral("994.00"));
    EXPECT_EQ(footer(g, "xszj"), QStringLiteral("2731.00"));

    // code, name and short name are searched, the barcode is not
    const struct { const char *text; QStringList goods; } searches[] = {
        {"wh", {QStringLiteral("Z9")}}, {"茶", {QStringLiteral("F1"), QStringLiteral("P1")}}, {"6901234", {}}};
    for (const auto &s : searches) {
        f->AdvEdit1->setText(QString::fromUtf8(s.text));
        key(f->AdvEdit1, Qt::Key_Return);
        EXPECT_EQ(column(g, QStringLiteral("P_ID")), s.goods) << s.text;
    }
    // one warehouse: its group alone, the totals its own
    f->AdvEdit1->clear();
    f->AdvComboBox2->setCurrentIndex(3);
    EXPECT_EQ(g->model()->columnCount(), 3 + 5 + 3);
    EXPECT_EQ(footer(g, "sl"), QStringLiteral("10.000"));
    EXPECT_EQ(cell(g, QStringLiteral("A1"), QStringLiteral("F_3_cbzj")), Currency(30));
    key(f, Qt::Key_Escape);
    EXPECT_EQ(FormHost::formNamed(QStringLiteral("F_kc_kcfbqk")), nullptr);
}

TEST_F(StockReportsTest, MovementReportColumnsFootersAndDetail)
{
    auto *f = openByMenu<TF_kc_jxcbdqk>("kc_jxcbdqk", "F_kc_jxcbdqk");
    ASSERT_NE(f, nullptr);
    TKvGrid *g = f->grid();
    EXPECT_EQ(g->frozenColumns(), 3);
    EXPECT_TRUE(g->filterRowVisible());
    EXPECT_EQ(f->AdvComboBox2->count(), 3); // 所有仓库 and the operator's two
    f->DateTimePicker1->setDate(D);
    f->DateTimePicker2->setDate(QDate(2024, 5, 31));
    f->AdvEdit3->setFocus();
    key(f->AdvEdit3, Qt::Key_Return);
    // 所有仓库: every warehouse, the third too; goods without stock rows are left out
    EXPECT_EQ(column(g, QStringLiteral("p_id")), (QStringList{QStringLiteral("A1"), QStringLiteral("F1"), QStringLiteral("H1"), QStringLiteral("P1")}));
    struct Row { const char *goods, *field; Currency want; };
    const Row all[] = {
        {"F1", "qcsl", Currency()}, {"F1", "cg_sl", Currency(15)}, {"F1", "cg_je", Currency(170)}, {"F1", "xt_sl", Currency(1)},
        {"F1", "xt_je", Currency(20)}, {"F1", "dr_sl", Currency(2)}, {"F1", "dc_sl", Currency(2)}, {"F1", "xs_sl", Currency(3)},
        {"F1", "xs_je", Currency(60)}, {"F1", "qmsl", Currency(13)}, {"F1", "qmje", Currency(150)},
        {"A1", "cg_sl", Currency(40)}, {"A1", "ct_sl", Currency(10)}, {"A1", "xs_sl", Currency(13)}, {"A1", "bs_sl", Currency(2)},
        {"A1", "cf_slc", Currency(1)}, {"A1", "qmsl", Currency(14)}, {"P1", "cf_slr", Currency(2)}, {"P1", "cf_cbr", Currency(3)},
        {"P1", "rksl", Currency(2)}, {"A1", "cksl", Currency(10 + 13 + 2 + 1)},
    };
    for (const Row &r : all)
        EXPECT_EQ(cell(g, QLatin1String(r.goods), QLatin1String(r.field), QStringLiteral("p_id")), r.want) << r.goods << " " << r.field;
    EXPECT_EQ(footer(g, "p_id"), QStringLiteral("记录数："));
    EXPECT_EQ(footer(g, "p_name"), QStringLiteral("4"));
    EXPECT_EQ(footer(g, "qmsl"), QStringLiteral("828.000"));
    EXPECT_EQ(footer(g, "cf_cbr"), QStringLiteral("3.00"));
    // the three amounts whose sums are missing elsewhere sum like their neighbours
    for (const char *c : {"by_je", "kb_cbr", "kb_cbc"}) EXPECT_EQ(footer(g, c), QStringLiteral("0.00")) << c;
    EXPECT_EQ(g->model()->column(g->model()->columnOf(QStringLiteral("qcje"))).decimals, 4);

    // one warehouse: its own figures; a text of blanks searches nothing
    f->AdvEdit3->setText(QStringLiteral("  "));
    f->AdvComboBox2->setCurrentIndex(1);
    EXPECT_EQ(g->rowCount(), 4);
    EXPECT_EQ(cell(g, QStringLiteral("F1"), QStringLiteral("dr_sl"), QStringLiteral("p_id")), Currency());
    EXPECT_EQ(cell(g, QStringLiteral("F1"), QStringLiteral("qmsl"), QStringLiteral("p_id")), Currency(11));
    EXPECT_EQ(cell(g, QStringLiteral("A1"), QStringLiteral("cg_sl"), QStringLiteral("p_id")), Currency(30));

    // 查看明细 (F4): the row's goods on this warehouse and period, its closing quantity
    ASSERT_TRUE(g->locate(QStringLiteral("p_id"), QStringLiteral("F1")));
    bool shown = false;
    answerNextDialogOf<TKvFormDialog>([&](TKvFormDialog *d) {
        auto *mx = qobject_cast<TF_KC_MX *>(d->form());
        EXPECT_NE(mx, nullptr);
        if (!mx) return int(QDialog::Rejected);
        shown = true;
        EXPECT_EQ(mx->windowTitle(), QStringLiteral("商品明细"));
        EXPECT_EQ(mx->AdvComboBox1->currentText(), W1);
        EXPECT_EQ(mx->DateTimePicker1->date(), D);
        EXPECT_EQ(mx->DateTimePicker2->date(), QDate(2024, 5, 31));
        EXPECT_EQ(mx->Label_Name->text(), QStringLiteral("先进茶"));
        EXPECT_EQ(mx->AdvEdit1->text(), QStringLiteral("先进茶"));
        EXPECT_EQ(mx->Label_Stock->text(), QStringLiteral("11"));
        EXPECT_EQ(mx->grid()->rowCount(), 5); // two receipts, the sale, its return, the transfer out
        return int(QDialog::Rejected);
    });
    key(f, Qt::Key_F4);
    EXPECT_TRUE(shown);
}

TEST_F(StockReportsTest, SlowMovingCountsBaseUnitsAndRatiosAsText)
{
    auto *f = openByMenu<TF_s_zxsptj>("s_zxsptj", "F_s_zxsptj");
    ASSERT_NE(f, nullptr);
    TKvGrid *g = f->grid();
    EXPECT_EQ(g->frozenColumns(), 2);
    key(f, Qt::Key_F3); // nothing while the list is empty (an unanswered preview would fail)
    f->BitBtn1->click();
    // goods with movement or stock; transfers, losses and splits count in neither sum
    EXPECT_EQ(column(g, QStringLiteral("p_id")), (QStringList{QStringLiteral("A1"), QStringLiteral("F1"), QStringLiteral("H1"), QStringLiteral("P1")}));
    const struct { const char *goods; int jhsl, xssl, kcsl; const char *bl; } rows[] = {
        {"A1", 30, 13, 14, "43.33%"}, // cartons count by their pieces: 30 + 10 - 10 in, 10 + 3 sold
        {"F1", 15, 2, 13, "13.33%"},
        {"H1", 800, 1, 799, "0.13%"}, // 0.125 rounded away from zero
        {"P1", 0, 0, 2, "0.00%"},
    };
    for (const auto &r : rows) {
        const QString goods = QLatin1String(r.goods), key = QStringLiteral("p_id");
        EXPECT_EQ(cell(g, goods, QStringLiteral("jhsl"), key), Currency(r.jhsl)) << r.goods;
        EXPECT_EQ(cell(g, goods, QStringLiteral("xssl"), key), Currency(r.xssl)) << r.goods;
        EXPECT_EQ(cell(g, goods, QStringLiteral("kcsl"), key), Currency(r.kcsl)) << r.goods;
        EXPECT_EQ(text(g, goods, QStringLiteral("bl"), key), QLatin1String(r.bl)) << r.goods;
    }
    EXPECT_EQ(footer(g, "p_name"), QStringLiteral("4"));
    EXPECT_EQ(footer(g, "jhsl"), QStringLiteral("845.000"));
    EXPECT_EQ(footer(g, "xssl"), QStringLiteral("16.000"));
    EXPECT_EQ(footer(g, "kcsl"), QStringLiteral("828.000"));
    // the ratio sorts as text
    g->sortByTitle(g->model()->columnOf(QStringLiteral("bl")));
    EXPECT_EQ(column(g, QStringLiteral("bl")), (QStringList{QStringLiteral("0.00%"), QStringLiteral("0.13%"), QStringLiteral("13.33%"),
                                                            QStringLiteral("43.33%")}));

    // one warehouse; the barcode and the short code are searched
    f->AdvComboBox1->setCurrentIndex(1);
    EXPECT_EQ(text(g, QStringLiteral("A1"), QStringLiteral("bl"), QStringLiteral("p_id")), QStringLiteral("65.00%"));
    EXPECT_EQ(cell(g, QStringLiteral("F1"), QStringLiteral("kcsl"), QStringLiteral("p_id")), Currency(11));
    f->AdvComboBox1->setCurrentIndex(0);
    exec(QStringLiteral("update PartBasic set P_Tm = '6900001', P_NameShort = 'MH' where P_ID = 'H1'"));
    for (const char *t : {"6900001", "mh"}) {
        f->AdvEdit1->setText(QLatin1String(t));
        f->AdvEdit1->setFocus();
        key(f->AdvEdit1, Qt::Key_Return);
        EXPECT_EQ(column(g, QStringLiteral("p_id")), QStringList{QStringLiteral("H1")}) << t;
        EXPECT_EQ(footer(g, "jhsl"), QStringLiteral("800.000")) << t;
    }
}

TEST_F(StockReportsTest, RightsEmptyWarehousesTenSlicesAndFailures)
{
    // each menu item tests its right first
    const struct { const char *item; int k, n; const char *form; } items[] = {
        {"kc_kcfbqk", 4, 13, "F_kc_kcfbqk"}, {"kc_jxcbdqk", 4, 14, "F_kc_jxcbdqk"}, {"s_zxsptj", 3, 26, "F_s_zxsptj"}};
    for (const auto &i : items) {
        QString &rights = Globals::UserRights[size_t(i.k)];
        const QString kept = rights;
        rights[i.n - 1] = u'0';
        Globals::CurrentUserName = QStringLiteral("clerk");
        bool refused = false;
        answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
        window->findChild<QAction *>(QLatin1String(i.item))->trigger();
        rights = kept;
        Globals::CurrentUserName = QStringLiteral("admin");
        EXPECT_TRUE(refused) << i.item;
        EXPECT_EQ(FormHost::formNamed(QLatin1String(i.form)), nullptr) << i.item;
    }

    // ten warehouses: the tenth slice takes the first colour again
    for (int w = 4; w <= 10; ++w)
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values (:v0, :v1)"), {QString::number(w), QStringLiteral("仓%1").arg(w)});
    checkBooks = false; // stock written by hand, without movements
    exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) select W_Name, 'Z9', id::int, 1 from WareBasic where id::int >= 3"));
    QStringList all;
    for (int w = 1; w <= 10; ++w) all << (w == 1 ? W1 : w == 2 ? W2 : w == 3 ? W3 : QStringLiteral("仓%1").arg(w));
    Globals::UserWareList = all;
    auto *f = openByMenu<TF_kc_kcfbqk>("kc_kcfbqk", "F_kc_kcfbqk");
    ASSERT_NE(f, nullptr);
    f->RadioButton2->click();
    f->BitBtn1->click();
    ASSERT_EQ(f->Chart1->points().size(), 10);
    EXPECT_EQ(f->Chart1->points()[9].label, QStringLiteral("仓10"));
    EXPECT_EQ(f->Chart1->points()[9].color, f->Chart1->points()[0].color);
    EXPECT_NE(f->Chart1->points()[8].color, f->Chart1->points()[0].color);

    // an operator without warehouses: empty, no message
    Globals::UserWareList.clear();
    const qsizetype messages = TestSupport::shownMessages().size();
    f->BitBtn1->click();
    EXPECT_EQ(f->grid()->rowCount(), 0);
    EXPECT_TRUE(f->Chart1->points().isEmpty());
    EXPECT_EQ(TestSupport::shownMessages().size(), messages);

    // a failing tab 2 says "查询出错：" and the server's text
    exec(QStringLiteral("alter table Part_Class rename to Part_Class_gone"));
    f->pageControl()->setCurrentIndex(1);
    f->BitBtn1->click();
    ASSERT_FALSE(TestSupport::shownMessages().isEmpty());
    const Msg::Request said = TestSupport::shownMessages().last().request;
    EXPECT_TRUE(said.text.startsWith(QStringLiteral("查询出错："))) << said.text.toStdString();
    EXPECT_EQ(said.caption, QStringLiteral("系统信息"));
    exec(QStringLiteral("alter table Part_Class_gone rename to Part_Class"));
}

TEST_F(StockReportsTest, SlowMovingSumsMatchTheJournalAfterEveryKindOfWrite)
{
    // besides the fixture's documents: a sale and a sales return struck out in red, a
    // counter sale in another warehouse taking goods back, goods kept without stock
    // sold, an opening-stock row, a journal row corrected and one deleted
    auto firstOf = [](int zt) {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select min(id) from StockChange where Zt = :v0"), {zt});
        return q.Fields(0).AsString();
    };
    Reversal::Run(Reversal::Mode::RedStrike, firstOf(5), 5, true, QStringLiteral("admin"));
    Reversal::Run(Reversal::Mode::RedStrike, firstOf(4), 4, true, QStringLiteral("admin"));
    exec(QStringLiteral("update PartBasic set Kc_SP = 1 where P_ID = 'Z9'"));
    {
        Posting::Document d = doc(W3, 20, {}, {});
        d.lines = {{QStringLiteral("A1"), Currency(4), Currency(5), Currency(1), false},
                   {QStringLiteral("A1"), Currency(-1), Currency(5), Currency(1), false},
                   {QStringLiteral("Z9"), Currency(2), Currency(7), Currency(1), false}};
        d.due = Currency(29);
        d.paid = Currency(29);
        d.allowNegative = true;
        Posting::postCounterSale(d);
    }
    PostingFixture::expectBooksWhole(dbName); // the postings keep the books whole, before the rows by hand
    checkBooks = false; // journal rows written, corrected and removed by hand, without their stock
    exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Sl, Unit_SL, Dj, Cb, Date_Time, W_Name)"
                        " values ('QC1', 1, 'P1', 6, 6, 1, 1, '2024-04-01 10:00:00', :v0),"
                        " ('QC2', 1, 'H1', 2, 2, 1, 1, '2024-04-01 10:00:00', :v0)"),
                {W2});
    exec(QStringLiteral("update StockChange set Unit_SL = 5, Sl = 5 where id = 'QC1'"));
    exec(QStringLiteral("delete from StockChange where id = 'QC2'"));
    EXPECT_EQ(PostingFixture::summaryDifferences(), 0);

    // the journal and the stock table summed directly, per goods item
    auto expected = [](const StockReports::SlowFilter &f) {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral(
            "select p.P_ID, coalesce(j.jhsl, 0), coalesce(j.xssl, 0), coalesce(k.kcsl, 0) from PartBasic p"
            " left join (select P_ID, sum(case Zt when 1 then abs(Unit_SL) when 2 then Unit_SL when 3 then -abs(Unit_SL) else 0 end) as jhsl,"
            "   sum(case Zt when 4 then Unit_SL when 5 then -abs(Unit_SL) else 0 end) as xssl from StockChange"
            "   where Zt between 1 and 5 and (coalesce(:v0, '') = '' or W_Name = :v0) group by P_ID) j on j.P_ID = p.P_ID"
            " left join (select P_ID, sum(Part_SL) as kcsl from Stock where coalesce(:v0, '') = '' or W_Name = :v0 group by P_ID) k on k.P_ID = p.P_ID"
            " where (j.P_ID is not null or k.P_ID is not null) and (coalesce(:v1, '') = '' or p.P_ID ilike :v2 or p.P_Name ilike :v2)"
            " order by p.P_ID"),
            {f.warehouse, f.text, u'%' + f.text + u'%'});
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.Fields(0).AsString() + u'=' + q.Fields(1).AsCurrency().format(4) + u'/' + q.Fields(2).AsCurrency().format(4)
                       + u'/' + q.Fields(3).AsCurrency().format(4);
        return out;
    };
    const StockReports::SlowFilter filters[] = {{{}, {}}, {W1, {}}, {W2, {}}, {W3, {}}, {{}, QStringLiteral("A")}, {W3, QStringLiteral("Z")}};
    for (const auto &f : filters) {
        const QString name = f.warehouse + u'|' + f.text;
        TMyADOQuery q;
        StockReports::SlowMovingPage(q, f, {}, 1000);
        QStringList rows;
        Currency jhsl, xssl, kcsl;
        for (; !q.Eof(); q.Next()) {
            rows << q.FieldByName(QStringLiteral("p_id")).AsString() + u'=' + q.FieldByName(QStringLiteral("jhsl")).AsCurrency().format(4)
                        + u'/' + q.FieldByName(QStringLiteral("xssl")).AsCurrency().format(4) + u'/'
                        + q.FieldByName(QStringLiteral("kcsl")).AsCurrency().format(4);
            jhsl += q.FieldByName(QStringLiteral("jhsl")).AsCurrency();
            xssl += q.FieldByName(QStringLiteral("xssl")).AsCurrency();
            kcsl += q.FieldByName(QStringLiteral("kcsl")).AsCurrency();
        }
        EXPECT_EQ(rows.join(u' '), expected(f).join(u' ')) << qPrintable(name);
        const StockReports::Totals t = StockReports::SlowMovingTotals(f);
        EXPECT_EQ(t.count, rows.size()) << qPrintable(name);
        EXPECT_EQ(t.sums.value(QStringLiteral("jhsl")), jhsl) << qPrintable(name);
        EXPECT_EQ(t.sums.value(QStringLiteral("xssl")), xssl) << qPrintable(name);
        EXPECT_EQ(t.sums.value(QStringLiteral("kcsl")), kcsl) << qPrintable(name);
    }
    // the goods kept without stock have no stock row, only their sale
    TMyADOQuery z;
    StockReports::SlowMovingPage(z, {W3, QStringLiteral("Z9")}, {}, 10);
    ASSERT_FALSE(z.Eof());
    EXPECT_EQ(z.FieldByName(QStringLiteral("xssl")).AsCurrency(), Currency(2));
    EXPECT_EQ(z.FieldByName(QStringLiteral("kcsl")).AsCurrency(), Currency());
}

TEST_F(StockReportsTest, PagesReadInTurnGiveTheWholeList)
{
    // each reader, two rows a page, against one page holding everything
    using Reader = std::function<void(TMyADOQuery &, const QVariant &, int)>;
    StockReports::MovementFilter m;
    m.from = D;
    m.to = QDate(2024, 5, 31);
    m.today = QDate::currentDate();
    const QList<StockViews::Warehouse> all = StockReports::AllWarehouses();
    ASSERT_EQ(all.size(), 3);
    const struct { const char *name; Reader read; const char *key, *figure; } readers[] = {
        {"distribution", [&](TMyADOQuery &q, const QVariant &a, int n) { StockViews::Distribution(q, all, {}, a, n); }, "P_ID", "cbzj"},
        {"movements", [&](TMyADOQuery &q, const QVariant &a, int n) { StockReports::MovementPage(q, m, a, n); }, "p_id", "qmje"},
        {"slow moving", [](TMyADOQuery &q, const QVariant &a, int n) { StockReports::SlowMovingPage(q, {}, a, n); }, "p_id", "xssl"},
    };
    for (const auto &r : readers) {
        auto rows = [&](int size) {
            QStringList out;
            QVariant after;
            for (int pages = 0; pages < 10; ++pages) {
                TMyADOQuery q;
                r.read(q, after, size);
                int n = 0;
                for (; !q.Eof(); q.Next(), ++n) {
                    after = q.FieldByName(QLatin1String(r.key)).AsString();
                    out << after.toString() + u'=' + q.FieldByName(QLatin1String(r.figure)).AsCurrency().format(4);
                }
                if (n < size) break;
            }
            return out;
        };
        const QStringList whole = rows(100);
        EXPECT_GE(whole.size(), 4) << r.name;
        EXPECT_EQ(rows(2), whole) << r.name;
    }
}
