// "打开单据" against the database, opened the way the document forms open it: the
// lists of each calling form and their filters, the detail of the row in front,
// choosing (rights, taken-over and returned-against documents), deleting, and the
// take-over into the form's lines; the costs typed before a posting reach it.
#include "backoffice/documents/p_cbj.h"
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/documents/p_opentempsp.h"
#include "core/admin/rights.h"
#include "core/base/codes.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/posting/documentposting.h"
#include "tests/support/postingfixture.h"
#include "tests/backoffice/documents/testdocumentform.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using TestSupport::answerNextDialogOf;
using Sheet = TF_OpenTempSheet;

namespace {
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

class OpenTempSheetTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentChainId.clear();
        PostingFixture::addGoods({QStringLiteral("00001"), QStringLiteral("可乐")});
        PostingFixture::addGoods({QStringLiteral("00002"), QStringLiteral("雪碧")});
        PostingFixture::addCustomer(QStringLiteral("K1"), QStringLiteral("李四"));
        PostingFixture::addCustomer(QStringLiteral("K2"), QStringLiteral("王五"));
        PostingFixture::addSupplier(QStringLiteral("G1"), QStringLiteral("华南供应"));
        exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values ('主仓库', '00001', 100, 2), ('主仓库', '00002', 100, 3)"));
    }
    void TearDown() override
    {
        Globals::CurrentUserName = QStringLiteral("admin");
        for (QString &r : Globals::UserRights) r.clear();
        DbTest::TearDown();
    }
    static int exec(const QString &sql, const QVariantList &params = {}) { return DMx::ExeSQL(sql, params); }
    static QString value(const QString &sql, const QVariantList &params = {})
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, sql, params);
        return q.Eof() ? QString() : q.Fields(0).AsString();
    }
    // One held or order row: id, kind, partner, day, handler, goods, quantity, price, rate, state.
    static void held(const QString &id, int kind, const QString &partnerId, const QString &partner, const QString &day,
                     const QString &handler, const QString &goods, const QString &sl, const QString &dj = QStringLiteral("2"),
                     const QString &dzl = QStringLiteral("1"), int saveZt = 0)
    {
        exec(QStringLiteral("insert into TempSheet (id, P_ID, sl, dj, dzl, W_Name, Provide_id, Provide_Name, zt, Date_Time,"
                            " SaveZT, Personnel_Name, T_P_Unit, Chain_ID, YFJE, dj_bz, Settlement)"
                            " values (:v0, :v1, :v2, :v3, :v4, '主仓库', :v5, :v6, :v7, :v8, :v9, :v10, '个', '', 20, '备', '现金')"),
             {id, goods, sl, dj, dzl, partnerId, partner, kind, day + QStringLiteral(" 10:00:00"), saveZt, handler});
    }
    static QStringList ids(const TKvGrid *g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->model()->value(g->sourceRow(r), QStringLiteral("id")).toString();
        return out;
    }
    static void selectId(Sheet *d, const QString &id)
    {
        ASSERT_TRUE(d->currentGrid()->locate(QStringLiteral("id"), id)) << id.toStdString();
    }
    // Answers the line chooser with every line as offered.
    static void acceptLines()
    {
        answerNextDialogOf<TF_OpenTempSP>([](TF_OpenTempSP *d) {
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
    }
    static void answerHint(bool hold)
    {
        answerNextDialogOf<TF_Hint>([hold](TF_Hint *h) {
            (hold ? h->RadioButton1 : h->RadioButton2)->setChecked(true);
            QTest::keyClick(h, Qt::Key_F5);
            return h->result();
        });
    }
};
}

TEST_F(OpenTempSheetTest, PagesAndWordingFollowTheCallingForm)
{
    struct Case { int kind; QList<Sheet::Page> shown; const char *partnerLabel; const char *partnerTitle; };
    const Case cases[] = {
        {Codes::HeldKind::PurchaseReceipt, {Sheet::HeldPage, Sheet::PurchaseOrdersPage}, "供货商：", "供货商名称"},
        {Codes::HeldKind::PurchaseReturn, {Sheet::HeldPage, Sheet::PurchasesPage}, "供货商：", "供货商名称"},
        {Codes::HeldKind::Sale, {Sheet::HeldPage, Sheet::SalesOrdersPage}, "客户名称：", "客户名称"},
        {Codes::HeldKind::SaleReturn, {Sheet::HeldPage, Sheet::SalesPage}, "客户名称：", "客户名称"},
        {Codes::HeldKind::Repair, {Sheet::HeldPage, Sheet::QuotationsPage}, "客户名称：", "客户名称"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        Sheet d(c.kind);
        for (int p = 0; p < Sheet::PageCount; ++p) EXPECT_EQ(d.pageShown(Sheet::Page(p)), c.shown.contains(Sheet::Page(p))) << p;
        EXPECT_EQ(d.PartnerLabel->text(), QString::fromUtf8(c.partnerLabel));
        EXPECT_EQ(d.grids[Sheet::HeldPage]->model()->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8(c.partnerTitle));
        // the partner box lists the partners in use of the side
        EXPECT_EQ(d.AdvComboBox1->findText(c.kind <= Codes::HeldKind::PurchaseReturn ? QStringLiteral("华南供应") : QStringLiteral("李四")) > 0, true);
        // Ctrl+Tab and Ctrl+Shift+Tab turn the shown pages from the filter's edit
        d.show();
        QApplication::setActiveWindow(&d); // shown modally, the dialog has the keyboard
        d.AdvEdit1->setFocus();
        QTest::keyClick(d.AdvEdit1, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(d.currentPage(), c.shown[1]);
        QTest::keyClick(d.AdvEdit1, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(d.currentPage(), Sheet::HeldPage);
    }
    // the repair order's dialog is filtered by its customer from the first query
    held(QStringLiteral("WX1"), Codes::HeldKind::Repair, QStringLiteral("K1"), QStringLiteral("李四"), kToday, QString(), QStringLiteral("00001"), QStringLiteral("1"));
    held(QStringLiteral("WX2"), Codes::HeldKind::Repair, QStringLiteral("K2"), QStringLiteral("王五"), kToday, QString(), QStringLiteral("00001"), QStringLiteral("1"));
    answerNextDialogOf<Sheet>([](Sheet *d) {
        EXPECT_EQ(ids(d->grids[Sheet::HeldPage]), QStringList{QStringLiteral("WX2")});
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(Sheet::choose(Codes::HeldKind::Repair, nullptr, QStringLiteral("王五")));
}

TEST_F(OpenTempSheetTest, FiltersDatesAndDetail)
{
    const int sale = Codes::HeldKind::Sale;
    held(QStringLiteral("T-20260105100000"), sale, QStringLiteral("K1"), QStringLiteral("李四"), QStringLiteral("2026-01-05"),
         QStringLiteral("张三"), QStringLiteral("00001"), QStringLiteral("10"));
    held(QStringLiteral("T-20260105100000"), sale, QStringLiteral("K1"), QStringLiteral("李四"), QStringLiteral("2026-01-05"),
         QStringLiteral("张三"), QStringLiteral("00002"), QStringLiteral("0")); // a line taken in full: not in the detail
    held(QStringLiteral("T-B"), sale, QStringLiteral("K2"), QStringLiteral("王五"), kToday, QStringLiteral("赵六"),
         QStringLiteral("00002"), QStringLiteral("-3"), QStringLiteral("4"), QStringLiteral("0.5"));
    held(QStringLiteral("T-C"), sale, QStringLiteral("K2"), QStringLiteral("王五"), kToday, QString(), QStringLiteral("00001"),
         QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1"), Codes::SaveZt::TakenOver);
    held(QStringLiteral("T-P"), Codes::HeldKind::PurchaseReceipt, QStringLiteral("G1"), QStringLiteral("华南供应"), kToday,
         QString(), QStringLiteral("00001"), QStringLiteral("1"));

    Sheet d(sale);
    d.show();
    d.SpeedButton6Click();
    // newest first, open documents of the kind only
    EXPECT_EQ(ids(d.grids[Sheet::HeldPage]), (QStringList{QStringLiteral("T-B"), QStringLiteral("T-20260105100000")}));
    EXPECT_EQ(d.Label4->text(), QStringLiteral("T-B"));
    ASSERT_EQ(d.DetailGrid->rowCount(), 1);
    EXPECT_EQ(d.DetailGrid->model()->value(0, QStringLiteral("sl")).value<Currency>(), Currency(3)); // shown as absolute
    EXPECT_EQ(d.DetailGrid->model()->value(0, QStringLiteral("zje")).value<Currency>(), Currency(6));
    d.grids[Sheet::HeldPage]->setCurrentRow(1);
    EXPECT_EQ(d.Label4->text(), QStringLiteral("T-20260105100000"));
    EXPECT_EQ(d.DetailGrid->rowCount(), 1);

    struct Case { const char *id, *partner, *handler; QStringList expected; };
    const Case cases[] = {
        {"0105", "", "", {QStringLiteral("T-20260105100000")}},
        {"", "王", "", {QStringLiteral("T-B")}},
        {"", "", "赵", {QStringLiteral("T-B")}},
        {"t-b", "", "", {QStringLiteral("T-B")}},   // case-insensitive
        {"%", "", "", {}},                            // typed wildcards match themselves
        {"", "", "", {QStringLiteral("T-B"), QStringLiteral("T-20260105100000")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        d.AdvEdit1->setText(QString::fromUtf8(c.id));
        d.AdvComboBox1->setCurrentText(QString::fromUtf8(c.partner));
        d.AdvComboBox2->setCurrentText(QString::fromUtf8(c.handler));
        QTest::keyClick(&d, Qt::Key_F2);
        EXPECT_EQ(ids(d.grids[Sheet::HeldPage]), c.expected);
    }
    EXPECT_TRUE(d.Label4->text().isEmpty() || ids(d.grids[Sheet::HeldPage]).contains(d.Label4->text()));

    // the date range: enabled with the box; today only; cleared again lists all dates
    EXPECT_FALSE(d.DateTimePicker1->isEnabled());
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(d.DateTimePicker1->isEnabled() && d.SpeedButton1->isEnabled());
    d.setRange(Sheet::Range::Today);
    EXPECT_EQ(ids(d.grids[Sheet::HeldPage]), QStringList{QStringLiteral("T-B")});
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    QTest::keyClick(&d, Qt::Key_F2);
    EXPECT_EQ(ids(d.grids[Sheet::HeldPage]).size(), 2);

    // taken-over documents appear with "显示已过账单据", ticked
    QTest::mouseClick(d.CheckBox2, Qt::LeftButton);
    EXPECT_EQ(ids(d.grids[Sheet::HeldPage]).size(), 3);
    selectId(&d, QStringLiteral("T-C"));
    EXPECT_EQ(d.currentGrid()->currentValue(QStringLiteral("SaveZT")).toInt(), 1);
    EXPECT_EQ(d.DetailGrid->rowCount(), 0); // no line with a quantity left
}

TEST_F(OpenTempSheetTest, QuickRanges)
{
    const QDate today(2026, 3, 18);
    struct Case { Sheet::Range r; QDate from, to; };
    const Case cases[] = {
        {Sheet::Range::Today, today, today},
        {Sheet::Range::Yesterday, QDate(2026, 3, 17), QDate(2026, 3, 17)},
        {Sheet::Range::Week, QDate(2026, 3, 12), today},
        {Sheet::Range::Month, QDate(2026, 3, 1), today},
        {Sheet::Range::Year, QDate(2026, 1, 1), today},
        {Sheet::Range::All, QDate(2000, 1, 1), today},
    };
    Sheet d(Codes::HeldKind::Sale);
    for (const Case &c : cases) {
        d.setRange(c.r, today);
        EXPECT_EQ(d.DateTimePicker1->date(), c.from);
        EXPECT_EQ(d.DateTimePicker2->date(), c.to);
    }
    EXPECT_EQ(d.PopupMenu1->actions().size(), 6);
}

TEST_F(OpenTempSheetTest, ChoosingRefusalsRightsAndDelete)
{
    held(QStringLiteral("T-A"), Codes::HeldKind::SaleReturn, QStringLiteral("K1"), QStringLiteral("李四"), kToday, QString(),
         QStringLiteral("00001"), QStringLiteral("2"));
    held(QStringLiteral("T-C"), Codes::HeldKind::SaleReturn, QStringLiteral("K1"), QStringLiteral("李四"), kToday, QString(),
         QStringLiteral("00001"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1"), Codes::SaveZt::TakenOver);
    Sheet d(Codes::HeldKind::SaleReturn);
    d.show();
    QTest::mouseClick(d.CheckBox2, Qt::LeftButton);
    ASSERT_EQ(ids(d.grids[Sheet::HeldPage]).size(), 2);

    // a held sales return opens only with U_Sale 12
    Globals::CurrentUserName = QStringLiteral("收银员");
    Globals::UserRights[Rights::Sale] = QString(31, u'1');
    Globals::UserRights[Rights::Sale][11] = u'0';
    selectId(&d, QStringLiteral("T-A"));
    answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return int(QDialog::Accepted); });
    QTest::keyClick(&d, Qt::Key_F3); // no line chooser follows
    EXPECT_FALSE(d.opened().has_value());
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_OpenTempSP")), QStringLiteral("0"));
    Globals::UserRights[Rights::Sale][11] = u'1';

    // taken over in full: refused, back to the number box
    selectId(&d, QStringLiteral("T-C"));
    QTest::keyClick(&d, Qt::Key_F3);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("已过账的单据不能选中！")));
    EXPECT_FALSE(d.opened().has_value());
    // ... but it can be deleted; No keeps it
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("是否要删除该单据?"));
    QTest::keyClick(&d, Qt::Key_F4);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TempSheet where id = 'T-C'")), QStringLiteral("1"));
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该单据?"));
    QTest::keyClick(&d, Qt::Key_F4);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TempSheet where id = 'T-C'")), QStringLiteral("0"));
    EXPECT_EQ(ids(d.grids[Sheet::HeldPage]), QStringList{QStringLiteral("T-A")});

    // taken over meanwhile by another workstation: the choice set is refused too
    exec(QStringLiteral("update TempSheet set SaveZT = 1 where id = 'T-A'"));
    selectId(&d, QStringLiteral("T-A"));
    d.currentGrid()->setFocus();
    QTest::keyClick(&d, Qt::Key_F3);
    EXPECT_EQ(TestSupport::shownTexts().count(QStringLiteral("已过账的单据不能选中！")), 2);
    EXPECT_FALSE(d.opened().has_value());
    EXPECT_EQ(d.focusWidget(), d.AdvEdit1); // back to the number box

    // an empty list does nothing; Esc cancels
    d.AdvEdit1->setText(QStringLiteral("none"));
    QTest::keyClick(&d, Qt::Key_F2);
    QTest::keyClick(&d, Qt::Key_F3);
    QTest::keyClick(&d, Qt::Key_F4);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
}

TEST_F(OpenTempSheetTest, TheSaleFormOpensAHeldSaleAndAnOrderByKeys)
{
    held(QStringLiteral("T-A"), Codes::HeldKind::Sale, QStringLiteral("K1"), QStringLiteral("李四"), kToday, QStringLiteral("张三"),
         QStringLiteral("00001"), QStringLiteral("-5"), QStringLiteral("2"));
    held(QStringLiteral("XD1"), Codes::HeldKind::SalesOrder, QStringLiteral("K2"), QStringLiteral("王五"), kToday, QString(),
         QStringLiteral("00002"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("0.5"));
    held(QStringLiteral("CD1"), Codes::HeldKind::PurchaseOrder, QStringLiteral("G1"), QStringLiteral("华南供应"), kToday, QString(),
         QStringLiteral("00002"), QStringLiteral("4"));
    TestDocumentForm f(TestDocumentForm::Kind::Sale);
    f.show();
    answerNextDialogOf<Sheet>([](Sheet *d) {
        // Enter walks number box -> partner box -> handler box -> query
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        d->AdvEdit1->setFocus();
        QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
        EXPECT_TRUE(d->AdvComboBox1->hasFocus());
        d->AdvComboBox1->setCurrentText(QStringLiteral("李"));
        QTest::keyClick(d->AdvComboBox1, Qt::Key_Return);
        EXPECT_TRUE(d->AdvComboBox2->hasFocus());
        QTest::keyClick(d->AdvComboBox2, Qt::Key_Return);
        EXPECT_EQ(ids(d->grids[Sheet::HeldPage]), QStringList{QStringLiteral("T-A")});
        EXPECT_EQ(ids(d->grids[Sheet::SalesOrdersPage]), QStringList{});
        acceptLines();
        QTest::keyClick(d->grids[Sheet::HeldPage]->view(), Qt::Key_Return);
        return d->result();
    });
    QTest::keyClick(&f, Qt::Key_F6);
    ASSERT_EQ(f.lines->rowCount(), 1) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(f.lines->line(0).sl, Currency(5));
    EXPECT_EQ(f.heldId, QStringLiteral("T-A"));
    EXPECT_EQ(f.partnerName, QStringLiteral("李四"));

    // the sales order: the order page, its lines with their rates, the order remembered
    f.newDocument();
    answerNextDialogOf<Sheet>([](Sheet *d) {
        d->PageControl1->setCurrentIndex(Sheet::SalesOrdersPage);
        EXPECT_EQ(d->Label2->text(), QStringLiteral("销售订单明细"));
        EXPECT_EQ(d->Label4->text(), QStringLiteral("XD1"));
        acceptLines();
        QTest::keyClick(d, Qt::Key_F3);
        return d->result();
    });
    QTest::keyClick(&f, Qt::Key_F6);
    ASSERT_EQ(f.lines->rowCount(), 1);
    EXPECT_EQ(f.lines->line(0).dzl, Currency(1) / 2);
    EXPECT_EQ(f.orderId, QStringLiteral("XD1"));
    EXPECT_EQ(f.partnerId, QStringLiteral("K2"));
    // posting it closes the order
    answerHint(false);
    QTest::keyClick(&f, Qt::Key_F5);
    ASSERT_FALSE(f.lastPosted.isEmpty()) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select SaveZT from TempSheet where id = 'XD1'")), QStringLiteral("1"));

    // the order page needs U_Sale 17 to choose and U_Sale 16 to delete
    held(QStringLiteral("XD2"), Codes::HeldKind::SalesOrder, QStringLiteral("K2"), QStringLiteral("王五"), kToday, QString(),
         QStringLiteral("00002"), QStringLiteral("1"));
    Globals::CurrentUserName = QStringLiteral("收银员");
    Globals::UserRights[Rights::Sale] = QString(31, u'0');
    Sheet d(Codes::HeldKind::Sale);
    d.SpeedButton6Click();
    d.PageControl1->setCurrentIndex(Sheet::SalesOrdersPage);
    for (Qt::Key key : {Qt::Key_F3, Qt::Key_F4}) {
        answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return int(QDialog::Accepted); });
        QTest::keyClick(&d, key);
    }
    Globals::UserRights[Rights::Sale] = QString(31, u'1');
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该订单信息?"));
    QTest::keyClick(&d, Qt::Key_F4);
    EXPECT_EQ(value(QStringLiteral("select count(*) from TempSheet where id = 'XD2'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from TempSheet where id = 'CD1'")), QStringLiteral("1"));
}

TEST_F(OpenTempSheetTest, ReturnAgainstAPostedSale)
{
    Posting::Document doc;
    doc.partnerId = QStringLiteral("K1"), doc.partnerName = QStringLiteral("李四"), doc.warehouse = QStringLiteral("主仓库");
    doc.lines = {{QStringLiteral("00001"), Currency(3), Currency(5)}};
    doc.due = doc.paid = Currency(15);
    const QString posted = Posting::postSale(doc);
    const QString sheet = QStringLiteral("XT-1");

    Sheet d(Codes::HeldKind::SaleReturn);
    d.show();
    d.SpeedButton6Click();
    d.PageControl1->setCurrentIndex(Sheet::SalesPage);
    EXPECT_EQ(d.Label2->text(), QStringLiteral("销售单据明细"));
    ASSERT_EQ(ids(d.currentGrid()), QStringList{posted});
    EXPECT_EQ(d.DetailGrid->rowCount(), 1);
    QTest::keyClick(&d, Qt::Key_F4);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("销售单不能删除！")));
    acceptLines();
    QTest::keyClick(&d, Qt::Key_F3);
    ASSERT_TRUE(d.opened().has_value());
    EXPECT_EQ(d.opened()->page, Sheet::SalesPage);
    EXPECT_EQ(d.opened()->head.partnerId, QStringLiteral("K1"));
    ASSERT_TRUE(Sheet::takeOver(*d.opened(), sheet));
    EXPECT_EQ(value(QStringLiteral("select bz from T_Table where id = :v0"), {sheet}), posted + u';');

    // once returned against, it is refused
    exec(QStringLiteral("update PJ_CK set TH_Zt = 1 where id = :v0"), {posted});
    Sheet again(Codes::HeldKind::SaleReturn);
    again.SpeedButton6Click();
    again.PageControl1->setCurrentIndex(Sheet::SalesPage);
    QTest::keyClick(&again, Qt::Key_F3);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该单据已经退过货了，请选择其它单据！")));
    EXPECT_FALSE(again.opened().has_value());
    // and a take-over that raced the return changes nothing
    EXPECT_FALSE(Sheet::takeOver(*d.opened(), QStringLiteral("XT-2")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table where id = 'XT-2'")), QStringLiteral("0"));
}

TEST_F(OpenTempSheetTest, TypedCostsReachThePostingOfTheFormsLines)
{
    exec(QStringLiteral("update PartBasic set P_Costing = :v0 where P_ID = '00002'"), {PostingFixture::Manual});
    exec(QStringLiteral("delete from Stock where P_ID = '00002'"));
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        TestDocumentForm f(TestDocumentForm::Kind::Purchase);
        f.partnerId = QStringLiteral("G1"), f.partnerName = QStringLiteral("华南供应");
        const QString number = f.number;
        exec(QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, dzl, U_Name, T_P_Unit) values"
                            " (:v0, '00001', 1, 2, 1, 'admin', '个'), (:v0, '00002', 4, 3.5, 1, 'admin', '个'),"
                            " (:v0, '00002', 1, 3.5, 1, 'admin', '个')"),
             {number});
        f.show();
        answerHint(false);
        answerNextDialogOf<TF_Cbj>([cancel](TF_Cbj *c) {
            EXPECT_EQ(c->AdvEdit2->value(), Currency(35) / 10); // the line's price proposed
            c->AdvEdit2->setText(QStringLiteral("3.2"));
            QTest::keyClick(c, cancel ? Qt::Key_Escape : Qt::Key_F5);
            return c->result();
        });
        QTest::keyClick(&f, Qt::Key_F5);
        if (cancel) {
            EXPECT_TRUE(f.lastPosted.isEmpty());
            EXPECT_EQ(value(QStringLiteral("select count(*) from T_Table where id = :v0"), {number}), QStringLiteral("3"));
            EXPECT_EQ(value(QStringLiteral("select count(*) from PJ_RK")), QStringLiteral("0"));
            WorkTables::newDocument(number);
            continue;
        }
        // posted under the form's own number, the new stock row at the typed cost
        EXPECT_EQ(f.lastPosted, number) << TestSupport::shownTexts().join(u'|').toStdString();
        EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select Part_CB from Stock where P_ID = '00002'")), Currency(32) / 10);
        EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("00002"), QStringLiteral("主仓库")), Currency(5));
        EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("00001"), QStringLiteral("主仓库")), Currency(101));
    }
}
