// The exchange form opened as the main window opens it (docked in its tab), driven by
// keys, checked against the database: lines by barcode and by typing, the save checks,
// rights, the close question and posting.
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/documents/p_sl.h"
#include "backoffice/masterdata/p_set_personneladd.h"
#include "backoffice/masterdata/p_set_settlement.h"
#include "backoffice/masterdata/p_set_warehouse.h"
#include "backoffice/sales/p_s_hh.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/posting/documentposting.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/reportui/documentprinter.h"
#include "tests/core/report/pdftext.h"
#include "tests/support/adminfixture.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/missingprinter.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QScrollArea>
#include <QTest>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;

namespace {
class ExchangeFormTest : public PostingFixture::BooksChecked<AdminTest> {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentUserId = QStringLiteral("01");
        Globals::UserWareList = {QStringLiteral("主仓库"), QStringLiteral("退货仓")};
        Globals::SysFkc = false;
        Globals::SysCK_TS = false;
        Globals::SysP_MinimumPrice_TS = false;
        PostingFixture::Goods f{QStringLiteral("F"), QStringLiteral("饼干"), PostingFixture::Fifo};
        f.auxUnit = QStringLiteral("箱");
        f.unitConnec = 12;
        f.tc = 1;
        f.tcMoney = Currency::fromString(u"0.5");
        PostingFixture::addGoods(f);
        PostingFixture::Goods w{QStringLiteral("W"), QStringLiteral("毛巾")};
        w.tc = 3;
        w.tcMoney = Currency(10);
        PostingFixture::addGoods(w);
        exec(QStringLiteral("update PartBasic set P_StopUse = 0, P_NameShort = '', P_Tm = P_ID || '1', P_Tm1 = P_ID || '12',"
                            " P_RetailPrice = case P_ID when 'F' then 2.5 else 8 end"));
        PostingFixture::addCustomer(QStringLiteral("C1"), QStringLiteral("王五"));
        PostingFixture::addCustomer(QStringLiteral("C2"), QStringLiteral("赵六"));
        exec(QStringLiteral("update CustomerBasic set mr = case C_ID when 'C2' then 1 else 0 end,"
                            " C_Money = case C_ID when 'C2' then -50 else 0 end"));
        exec(QStringLiteral("delete from Settlement"));
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());
        exec(QStringLiteral("insert into PersonnelBasic(Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '张三', 0)"));
        pages.resize(1366, 768);
        pages.show();
        QApplication::setActiveWindow(&pages);
    }
    void TearDown() override
    {
        delete form.data();
        BooksChecked::TearDown();
    }
    void open()
    {
        form = qobject_cast<TF_S_HH *>(
            host.OpenInTab(QStringLiteral("F_S_HH"), [] { return FunctionRegistry::create(QStringLiteral("TF_S_HH")); }));
        ASSERT_NE(form, nullptr);
    }
    // Header choices as the operator makes them.
    void choose(const QString &back, const QString &out)
    {
        form->AdvComboBox1->setCurrentIndex(form->AdvComboBox1->findText(back));
        form->AdvComboBox2->setCurrentIndex(form->AdvComboBox2->findText(out));
        form->AdvComboBox3->setCurrentIndex(form->AdvComboBox3->findText(QStringLiteral("张三")));
        form->AdvComboBox4->setCurrentIndex(form->AdvComboBox4->findText(QStringLiteral("现金")));
    }
    // A function key or Esc as the main window hands it to the docked form.
    void fkey(Qt::Key k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QMetaObject::invokeMethod(form, "FormKeyDown", Qt::DirectConnection, Q_ARG(QKeyEvent *, &e));
    }
    // F2 or F3, the code, Enter.
    void scan(Qt::Key box, const QString &code)
    {
        fkey(box);
        QTest::keyClicks(QApplication::focusWidget(), code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Types into a cell of a grid and confirms with Enter.
    void typeCell(TKvGrid *g, int row, const QString &field, const QString &text)
    {
        const int c = g->model()->columnOf(field);
        const QModelIndex i = g->proxy()->mapFromSource(g->model()->index(row, c));
        g->view()->setFocus();
        g->view()->setCurrentIndex(i);
        QTest::keyClicks(g->view(), text.left(1)); // the first key opens the cell's editor
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, g->view()) << "no editor for " << field.toStdString();
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The stored quantities of the sheet's work lines, in entry order.
    QString stored() const
    {
        return value(QStringLiteral("select coalesce(string_agg(P_ID || ':' || trim_scale(SL)::text || ':' || trim_scale(DJ)::text,"
                                    " ' ' order by Auto_ID), '') from T_Table where id = :v0"),
                     {form->number()})
            .toString();
    }
    QTabWidget pages;
    FormHost host{&pages};
    QPointer<TF_S_HH> form;
};
}

TEST_F(ExchangeFormTest, OpensOnTheDefaultCustomerWithTodaysNumber)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("销售换货"));
    EXPECT_EQ(form->AdvEdit1->text(), QStringLiteral("赵六"));
    EXPECT_EQ(form->BalanceLabel->text(), QStringLiteral("客户预付："));
    EXPECT_EQ(form->AdvEdit4->text(), QStringLiteral("50.00"));
    EXPECT_EQ(form->AdvEdit6->text(),
              QStringLiteral("HH") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("01-0001"));
    EXPECT_TRUE(form->CheckBox2->isChecked()); // print after saving, by default
    // a posted exchange of the day takes the next serial
    exec(QStringLiteral("insert into PJ_CK(id, Date_Time, dj_zt, U_Name) values (:v0, :v1, 1, 'admin')"),
         {QStringLiteral("HH") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("01-0007"),
          QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00")});
    EXPECT_TRUE(form->GetHHid().endsWith(QStringLiteral("-0008")));

    // Enter in the customer box opens the picker; its choice replaces the header
    exec(QStringLiteral("update CustomerBasic set C_Personnel_Name = '李四' where C_ID = 'C1'"));
    form->AdvComboBox3->setCurrentIndex(0);
    answerNextDialogOf<TF_SelectKh>([](TF_SelectKh *d) {
        d->show();
        QTest::keyClicks(d->AdvEdit1, QStringLiteral("C1"));
        QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
        return d->result();
    });
    form->AdvEdit1->setFocus();
    QTest::keyClick(form->AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(form->customerId(), QStringLiteral("C1"));
    EXPECT_EQ(form->BalanceLabel->text(), QStringLiteral("客户欠款："));
    EXPECT_FALSE(form->CheckBox3->isEnabled());
    EXPECT_EQ(form->AdvComboBox3->currentIndex(), -1); // the customer's handler is not in the list
    EXPECT_EQ(QApplication::focusWidget(), form->AdvComboBox1);
}

TEST_F(ExchangeFormTest, BarcodesTypedEditsAndBadInput)
{
    open();
    choose(QStringLiteral("退货仓"), QString());
    // the given-out box needs the outgoing warehouse
    scan(Qt::Key_F3, QStringLiteral("W1"));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请先选择仓库！")));
    EXPECT_EQ(stored(), QString());
    // the auxiliary barcode takes one 箱 back at 12 × 2.50, stored negative
    scan(Qt::Key_F2, QStringLiteral("F12"));
    EXPECT_EQ(stored(), QStringLiteral("F:-1:30"));
    ASSERT_EQ(form->DBGridEh1->model()->rowCount(), 1);
    EXPECT_EQ(form->DBGridEh1->model()->value(0, QStringLiteral("sl")).value<Currency>(), Currency(1));
    EXPECT_EQ(form->DBGridEh1->model()->value(0, QStringLiteral("T_P_Unit")).toString(), QStringLiteral("箱"));
    scan(Qt::Key_F2, QStringLiteral("nosuch"));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("商品不存在，请重新输入！")));

    choose(QStringLiteral("退货仓"), QStringLiteral("主仓库"));
    scan(Qt::Key_F3, QStringLiteral("W1"));
    EXPECT_EQ(stored(), QStringLiteral("F:-1:30 W:1:8"));
    // T 30, G 8: the shop pays 22 back
    EXPECT_EQ(form->AdvEdit14->text(), QStringLiteral("30.00"));
    EXPECT_EQ(form->AdvEdit15->text(), QStringLiteral("8.00"));
    EXPECT_EQ(form->PaidLabel->text(), QStringLiteral("实退金额："));
    EXPECT_EQ(form->AdvEdit9->text(), QStringLiteral("22.00"));
    EXPECT_FALSE(form->CheckBox3->isEnabled()); // no prepayment deduction on a refund

    // bad typed values are refused and never move a line to the other list
    struct Bad { TKvGrid *grid; const char *field, *text, *message; };
    const Bad bad[] = {
        {form->DBGridEh1, "sl", "0", "数量必须大于0！"},
        {form->DBGridEh2, "sl", "-2", "数量必须大于0！"},
        {form->DBGridEh2, "dj", "-1", "单价不能小于0！"},
        {form->DBGridEh1, "dzl", "-0.5", "折扣率不能小于0！"},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.text);
        typeCell(b.grid, 0, QString::fromLatin1(b.field), QString::fromLatin1(b.text));
        QCoreApplication::processEvents();
        EXPECT_TRUE(TestSupport::wasShown(QString::fromUtf8(b.message)));
        EXPECT_EQ(stored(), QStringLiteral("F:-1:30 W:1:8"));
    }
    // a good quantity on the returned list is stored negative; the totals follow
    typeCell(form->DBGridEh1, 0, QStringLiteral("sl"), QStringLiteral("2"));
    EXPECT_EQ(stored(), QStringLiteral("F:-2:30 W:1:8"));
    EXPECT_EQ(form->AdvEdit14->text(), QStringLiteral("60.00"));
    EXPECT_EQ(form->AdvEdit9->text(), QStringLiteral("52.00"));
    // the line dialog shows the returned quantity positive and stores it negative
    answerNextDialogOf<TF_sl>([](TF_sl *d) {
        EXPECT_EQ(d->AdvEdit3->value(), Currency(2));
        d->AdvEdit3->setValue(Currency(3));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    form->DBGridEh1->setCurrentRow(0);
    form->ModifyLine(TF_S_HH::List::Returned);
    EXPECT_EQ(stored(), QStringLiteral("F:-3:30 W:1:8"));
}

TEST_F(ExchangeFormTest, SaveChecksRunInOrder)
{
    open();
    struct Step { std::function<void()> mend; const char *message; };
    // each step mends what the previous check refused
    const Step steps[] = {
        {[] {}, "请选择商品信息！"},
        {[this] {
             choose(QString(), QStringLiteral("主仓库"));
             scan(Qt::Key_F3, QStringLiteral("W1"));
             exec(QStringLiteral("update CustomerBasic set mr = 0"));
             form->SelectKH();
         },
         "请选择客户！"},
        {[this] { form->SelectKH(QStringLiteral("C1")); }, "请选择退回仓库！"},
        {[this] {
             form->AdvComboBox1->setCurrentIndex(0);
             form->AdvComboBox2->setCurrentIndex(-1);
         },
         "请选择换出仓库！"},
        {[this] {
             form->AdvComboBox2->setCurrentIndex(0);
             form->AdvComboBox3->setCurrentIndex(-1);
         },
         "请选择经办人！"},
        {[this] {
             form->AdvComboBox3->setCurrentIndex(0);
             form->AdvComboBox4->setCurrentIndex(-1);
         },
         "请选择付款方式！"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.message);
        s.mend();
        TestSupport::resetScripts();
        fkey(Qt::Key_F5);
        ASSERT_EQ(TestSupport::shownTexts(), QStringList{QString::fromUtf8(s.message)});
    }
    // more paid than due: the negative debt is asked about; No posts nothing
    form->AdvComboBox4->setCurrentIndex(0);
    form->AdvEdit9->setFocus();
    form->AdvEdit9->selectAll();
    QTest::keyClicks(form->AdvEdit9, QStringLiteral("20"));
    EXPECT_EQ(form->AdvEdit11->text(), QStringLiteral("-12.00"));
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("欠款金额为负数，系统将自动保存成预付款，是否确定继续?"));
    fkey(Qt::Key_F5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK")), 0);
    EXPECT_EQ(stored(), QStringLiteral("W:1:8"));
}

TEST_F(ExchangeFormTest, WithoutRightFourteenPricesAndRatesStayFixed)
{
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[3] = QString(13, u'1') + u'0' + QString(17, u'1');
    open();
    choose(QStringLiteral("退货仓"), QStringLiteral("主仓库"));
    scan(Qt::Key_F3, QStringLiteral("W1"));
    ASSERT_EQ(stored(), QStringLiteral("W:1:8"));
    for (TKvGrid *g : {form->DBGridEh1, form->DBGridEh2})
        for (const char *f : {"dj", "dzl"})
            EXPECT_FALSE(g->model()->column(g->model()->columnOf(QString::fromLatin1(f))).editable) << f;
    // the line dialog keeps price and rate, the quantity may change
    answerNextDialogOf<TF_sl>([](TF_sl *d) {
        EXPECT_FALSE(d->AdvEdit2->isEnabled());
        EXPECT_FALSE(d->AdvEdit1->isEnabled());
        d->AdvEdit3->setValue(Currency(2));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    form->ModifyLine(TF_S_HH::List::GivenOut);
    EXPECT_EQ(stored(), QStringLiteral("W:2:8"));
    // the picker's price and rate are fixed too
    answerNextDialogOf<TF_SelectSPck>([](TF_SelectSPck *p) {
        EXPECT_TRUE(p->PriceReadOnly);
        EXPECT_TRUE(p->RateReadOnly);
        EXPECT_EQ(p->Tag, 10);
        return int(QDialog::Rejected);
    });
    form->AddGoods(TF_S_HH::List::Returned);
}

TEST_F(ExchangeFormTest, DateChangeMovesTheLinesToTheNewNumber)
{
    open();
    choose(QStringLiteral("退货仓"), QStringLiteral("主仓库"));
    scan(Qt::Key_F2, QStringLiteral("F1"));
    const QDate day = QDate::currentDate().addDays(-3);
    form->DateTimePicker2->setDate(day);
    EXPECT_EQ(form->number(), QStringLiteral("HH") + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("01-0001"));
    EXPECT_EQ(form->AdvEdit6->text(), form->number());
    EXPECT_EQ(stored(), QStringLiteral("F:-1:2.5"));
    EXPECT_EQ(form->DBGridEh1->model()->rowCount(), 1);
}

TEST_F(ExchangeFormTest, CloseQuestionKeepsOrDropsTheLines)
{
    open();
    choose(QStringLiteral("退货仓"), QStringLiteral("主仓库"));
    scan(Qt::Key_F2, QStringLiteral("F1"));
    const QString number = form->number();
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("有商品正在换货是否确认要退出?"));
    fkey(Qt::Key_Escape);
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id = :v0"), {number}), 1);
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("有商品正在换货是否确认要退出?"));
    fkey(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isNull() || !FormHost::FindForm(QStringLiteral("F_S_HH")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id = :v0"), {number}), 0);
}

namespace {
// Stock to start from: 24 个 F (first in, first out) at 2.50 and 10 W (average) at 5.00.
void receiveStock()
{
    PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("供货商"));
    Posting::Document d;
    d.partnerId = QStringLiteral("S1");
    d.partnerName = QStringLiteral("供货商");
    d.lines = {{QStringLiteral("F"), Currency(24), Currency::fromString(u"2.5")}, {QStringLiteral("W"), Currency(10), Currency(5)}};
    d.due = d.paid = Currency(110);
    Posting::postPurchase(d);
}

// What the print service was handed.
struct Printed {
    Report::Template t;
    Report::ReportData data;
    int count = 0;
};
}

TEST_F(ExchangeFormTest, RefundExchangePostsThroughTheForm)
{
    receiveStock();
    Printed printed;
    DocumentPrinter::setDefaultSink([&](const Report::Template &t, const Report::ReportData &d) {
        printed.t = t, printed.data = d, ++printed.count;
    });
    open();
    choose(QStringLiteral("主仓库"), QStringLiteral("主仓库"));
    // back 6 个 F at 3.00, out 1 W at 8.00: T 18, G 8, the shop pays 10 back, 6 now
    scan(Qt::Key_F2, QStringLiteral("F1"));
    typeCell(form->DBGridEh1, 0, QStringLiteral("sl"), QStringLiteral("6"));
    typeCell(form->DBGridEh1, 0, QStringLiteral("dj"), QStringLiteral("3"));
    scan(Qt::Key_F3, QStringLiteral("W1"));
    ASSERT_EQ(stored(), QStringLiteral("F:-6:3 W:1:8"));
    EXPECT_EQ(form->AdvEdit9->text(), QStringLiteral("10.00"));
    form->AdvEdit9->setFocus();
    form->AdvEdit9->selectAll();
    QTest::keyClicks(form->AdvEdit9, QStringLiteral("6"));
    EXPECT_EQ(form->AdvEdit11->text(), QStringLiteral("4.00"));
    const QString number = form->number();
    fkey(Qt::Key_F5);
    ASSERT_EQ(count(QStringLiteral("select count(*) from PJ_CK where id = :v0"), {number}), 1) << TestSupport::shownTexts().join(u'|').toStdString();

    EXPECT_EQ(value(QStringLiteral("select concat_ws('/', trim_scale(YS_je), trim_scale(SS_je), trim_scale(YH_je), trim_scale(YFK_JE),"
                                   " trim_scale(XS_CB), dj_zt, W_Name, C_id) from PJ_CK where id = :v0"),
                    {number})
                  .toString(),
              QStringLiteral("-10/-6/0/0/-10/1/主仓库/C2"));
    EXPECT_EQ(value(QStringLiteral("select string_agg(concat_ws('/', P_ID, Zt, Ztsm, trim_scale(Sl), trim_scale(Unit_SL), trim_scale(t_sl),"
                                   " trim_scale(Cb), trim_scale(tcje), W_Name), ' ' order by P_ID) from StockChange where id = :v0"),
                    {number})
                  .toString(),
              QStringLiteral("F/4/销售换货退回/-6/-6/6/2.5/-3/主仓库 W/4/销售换货换出/1/1/1/5/0.3/主仓库"));
    // the customer's prepayment of 50 grows by what the shop still owes: 4
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select C_Money from CustomerBasic where C_ID = 'C2'")), Currency(-54));
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select sum(Fk_je) from KhFk where FkTo_ID = '%1'").arg(number)), Currency(-6));
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content like :v0"), {QStringLiteral("%") + number + u'%'}), 0);
    // stock follows the movements; F's layers hold its stock
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("F"), QStringLiteral("主仓库")), Currency(30));
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("W"), QStringLiteral("主仓库")), Currency(9));
    EXPECT_EQ(PostingFixture::openLayers(QStringLiteral("F"), QStringLiteral("主仓库")), Currency(30));
    EXPECT_EQ(PostingFixture::badLayers(), 0);

    // printed at once with both line sets; then the next sheet
    ASSERT_EQ(printed.count, 1);
    EXPECT_EQ(printed.data.datasets.value(QStringLiteral("lines")).rowCount(), 1);
    EXPECT_EQ(printed.data.datasets.value(QStringLiteral("lines2")).value(0, QStringLiteral("P_ID")), QStringLiteral("W"));
    const QString pdf = home->path() + QStringLiteral("/xshhd.pdf");
    QString err;
    ASSERT_TRUE(Report::renderPdf(Report::layout(printed.t, printed.data), pdf, &err)) << err.toStdString();
    const QString text = PdfText::squeezed(PdfText::read(pdf));
    for (const char *part : {"销售换货单", "饼干", "毛巾", "实退金额：6.00", "应退金额：10.00", "欠款金额：4.00", "客户预付：54.00"})
        EXPECT_TRUE(text.contains(PdfText::squeezed(QString::fromUtf8(part)))) << part << "\n" << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table")), 0);
    EXPECT_EQ(form->DBGridEh1->model()->rowCount() + form->DBGridEh2->model()->rowCount(), 0);
    EXPECT_TRUE(form->number().endsWith(QStringLiteral("-0002")));
    EXPECT_EQ(form->AdvEdit4->text(), QStringLiteral("54.00"));
    DocumentPrinter::setDefaultSink({});
}

TEST_F(ExchangeFormTest, AFailingLineLeavesEverythingAsItWas)
{
    receiveStock();
    Globals::SysFkc = true; // negative stock allowed, but never for first-in first-out goods
    open();
    choose(QStringLiteral("主仓库"), QStringLiteral("主仓库"));
    form->CheckBox2->setChecked(false);
    scan(Qt::Key_F2, QStringLiteral("W1"));     // taken back first, booked inside the transaction
    scan(Qt::Key_F3, QStringLiteral("F1"));
    typeCell(form->DBGridEh2, 0, QStringLiteral("sl"), QStringLiteral("25")); // one more than in stock
    const QString before = stored();
    fkey(Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("[饼干]使用的是先进先出法，库存数量小于销售数量不能继续操作。")))
        << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange where Zt = 4")), 0);
    EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("W"), QStringLiteral("主仓库")), Currency(10));
    EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select C_Money from CustomerBasic where C_ID = 'C2'")), Currency(-50));
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(form->DBGridEh2->model()->rowCount(), 1);
    // the refused quantity is the given-out line's: typing goes there
    EXPECT_EQ(QApplication::focusWidget(), form->DBGridEh2->view());
}

// Without negative stock the shortage of a given-out goods is refused before posting,
// with the focus on its line; once mended the exchange posts, and a print after it
// without a printer says the exchange was saved before saying it was not printed.
TEST_F(ExchangeFormTest, AShortageFocusesTheGivenOutLineAndAFailedPrintSaysTheExchangeWasSaved)
{
    receiveStock();
    open();
    choose(QStringLiteral("主仓库"), QStringLiteral("主仓库"));
    scan(Qt::Key_F3, QStringLiteral("F1"));
    scan(Qt::Key_F3, QStringLiteral("W1"));
    typeCell(form->DBGridEh2, 1, QStringLiteral("sl"), QStringLiteral("11")); // W: 10 in stock
    form->DBGridEh2->setCurrentRow(0);
    form->AdvComboBox4->setFocus();
    fkey(Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("下列商品库存数量小于销售数量。"))) << TestSupport::shownTexts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK")), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->DBGridEh2->view());
    EXPECT_EQ(form->DBGridEh2->currentRow(), 1);

    // the quantity typed at once mends the line
    TestSupport::typeAtCursor(form->DBGridEh2, QStringLiteral("1"));
    const TestSupport::MissingPrinter noPrinter;
    form->CheckBox2->setChecked(true);
    const QString number = form->number();
    TestSupport::resetScripts();
    fkey(Qt::Key_F5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PJ_CK where id = :v0"), {number}), 1);
    EXPECT_TRUE(TestSupport::toldSavedNotPrinted(number));
}

TEST_F(ExchangeFormTest, ListsTakeWhatIsAddedWhileTheFormIsOpen)
{
    open();
    choose(QStringLiteral("退货仓"), QStringLiteral("主仓库"));
    // a warehouse, an employee and a payment method added elsewhere in the program
    TF_Set_Ware_Add ware;
    ware.AdvEdit1->setText(QStringLiteral("三号仓"));
    ASSERT_TRUE(ware.Button1Click());
    TF_Set_PersonnelAdd staff;
    staff.CheckBox3->setChecked(false);
    staff.AdvEdit2->setText(QStringLiteral("李四"));
    ASSERT_TRUE(staff.Button1Click());
    TF_Set_SettlementAdd account;
    account.AdvEdit1->setText(QStringLiteral("银行卡"));
    ASSERT_TRUE(account.Button1Click());
    for (QComboBox *c : {form->AdvComboBox1, form->AdvComboBox2}) EXPECT_GE(c->findText(QStringLiteral("三号仓")), 0);
    EXPECT_GE(form->AdvComboBox3->findText(QStringLiteral("李四")), 0);
    EXPECT_GE(form->AdvComboBox4->findText(QStringLiteral("银行卡")), 0);
    // the choices made stay
    EXPECT_EQ(form->AdvComboBox1->currentText(), QStringLiteral("退货仓"));
    EXPECT_EQ(form->AdvComboBox2->currentText(), QStringLiteral("主仓库"));
    EXPECT_EQ(form->AdvComboBox3->currentText(), QStringLiteral("张三"));
    EXPECT_EQ(form->AdvComboBox4->currentText(), QStringLiteral("现金"));
}

TEST_F(ExchangeFormTest, DeleteInAListRemovesTheLineAfterAsking)
{
    open();
    choose(QStringLiteral("退货仓"), QStringLiteral("主仓库"));
    scan(Qt::Key_F2, QStringLiteral("F1"));
    scan(Qt::Key_F3, QStringLiteral("W1"));
    ASSERT_EQ(stored(), QStringLiteral("F:-1:2.5 W:1:8"));
    for (TKvGrid *g : {form->DBGridEh1, form->DBGridEh2}) {
        g->view()->setFocus();
        g->setCurrentRow(0);
        TestSupport::answerNextQuestion(Msg::No, QStringLiteral("是否要删除该商品信息?"));
        QTest::keyClick(g->view(), Qt::Key_Delete);
        TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该商品信息?"));
        QTest::keyClick(g->view(), Qt::Key_Delete);
    }
    EXPECT_EQ(stored(), QString());
    // F8 and F10 act on the list the focus is in
    scan(Qt::Key_F3, QStringLiteral("W1"));
    bool picked = false;
    answerNextDialogOf<TF_SelectSPck>([&](TF_SelectSPck *p) { picked = p->Tag != 10; return int(QDialog::Rejected); }); // not the return mode
    fkey(Qt::Key_F8);
    EXPECT_TRUE(picked);
    form->DBGridEh2->view()->setFocus();
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该商品信息?"));
    fkey(Qt::Key_F10);
    EXPECT_EQ(stored(), QString());
}

// On a line of either list a double click or Alt+Down on the price opens the price
// list, a double click elsewhere the line dialog; Alt+Down elsewhere opens nothing.
TEST_F(ExchangeFormTest, ThePriceCellOffersThePriceListByMouseAndKey)
{
    open();
    choose(QStringLiteral("退货仓"), QStringLiteral("主仓库"));
    scan(Qt::Key_F2, QStringLiteral("F1"));
    scan(Qt::Key_F3, QStringLiteral("W1"));
    struct Case {
        const char *field;
        bool altDown;         // Alt+Down, else a double click
        const char *dialog;   // the class that opens, "" for none
    };
    const Case cases[] = {
        {"dj", true, "TF_SelectPrice"},
        {"dj", false, "TF_SelectPrice"},
        {"sl", false, "TF_sl"},
        {"sl", true, ""},
    };
    for (TKvGrid *g : {form->DBGridEh1, form->DBGridEh2})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(g->objectName().toStdString()) + " " + c.field + (c.altDown ? " Alt+Down" : " double click"));
            QString opened;
            if (*c.dialog)
                TestSupport::answerNextDialog([&](QDialog *d) {
                    opened = QString::fromLatin1(d->metaObject()->className());
                    return int(QDialog::Rejected);
                });
            const QModelIndex i = g->proxy()->mapFromSource(g->model()->index(0, g->model()->columnOf(QLatin1String(c.field))));
            g->view()->setFocus();
            g->view()->setCurrentIndex(i);
            if (c.altDown) {
                QTest::keyClick(g->view(), Qt::Key_Down, Qt::AltModifier);
            } else {
                const QPoint at = g->view()->visualRect(i).center();
                QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }
            EXPECT_EQ(opened, QString::fromLatin1(c.dialog));
            EXPECT_EQ(QApplication::focusWidget(), g->view()) << "no cell opened for typing";
            EXPECT_EQ(stored(), QStringLiteral("F:-1:2.5 W:1:8"));
        }
}

// Both lists keep the column widths given to them, in Grid.ini under the form's name.
TEST_F(ExchangeFormTest, BothListsKeepTheirColumnLayouts)
{
    open();
    form->DBGridEh1->view()->setColumnWidth(1, 233);
    form->DBGridEh2->view()->setColumnWidth(2, 144);
    fkey(Qt::Key_Escape);
    QCoreApplication::processEvents();
    delete form.data();
    ASSERT_FALSE(FormHost::FindForm(QStringLiteral("F_S_HH")));
    open();
    EXPECT_EQ(form->DBGridEh1->view()->columnWidth(1), 233);
    EXPECT_EQ(form->DBGridEh2->view()->columnWidth(2), 144);
}

TEST_F(ExchangeFormTest, EveryFieldReadableAndFiveRowsPerListOnShopScreens)
{
    open();
    for (int width : {1366, 1024}) {
        pages.resize(TestSupport::tabWidgetSize(width));
        QCoreApplication::processEvents();
        EXPECT_EQ(TestSupport::layoutFaults(form).join(QStringLiteral("; ")).toStdString(), "") << width;
        // F3 on a low screen brings the given-out list into view with its barcode box
        fkey(Qt::Key_F2);
        fkey(Qt::Key_F3);
        QCoreApplication::processEvents();
        const auto *area = form->findChild<QScrollArea *>(QStringLiteral("GridStack"));
        ASSERT_NE(area, nullptr);
        const QRect shown(form->DBGridEh2->mapTo(area->viewport(), QPoint()), form->DBGridEh2->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown)) << width;
    }
}
