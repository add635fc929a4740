// The repair order worked by keys as the hub opens it: customer and car look-up, parts
// through the goods picker, repair items through their picker (with a new item), the
// save checks, posting with its questions both ways, holding and taking over, a
// quotation taken over, the rights on prices and fees, and the printed order.
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/documents/p_opentempsp.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/masterdata/p_selectyg.h"
#include "backoffice/service/p_selectitems.h"
#include "backoffice/service/p_setitemsadd.h"
#include "backoffice/service/p_wx_wxd.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/posting/documentposting.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/reportui/documentprinter.h"
#include "tests/backoffice/service/repairpickers.h"
#include "tests/core/report/pdftext.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using PostingFixture::scalar;
using PostingFixture::stockOf;
using namespace TestSupport;

namespace {
const QString W1 = QStringLiteral("主仓库");

void exec(const char *sql) { DMx::ExeSQL(QString::fromUtf8(sql)); }
QString text(const QString &sql)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql);
    return q.Eof() ? QString() : q.Fields(0).AsString();
}

class RepairForm : public PostingFixture::BooksChecked<DbTest> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentUserId = QStringLiteral("01");
        for (QString &r : Globals::UserRights) r = QString(65, u'1');
        Globals::SysFkc = false;
        Globals::SysCK_TS = false;
        Globals::SysP_MinimumPrice_TS = false;
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());
        PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"));
        PostingFixture::addCustomer(QStringLiteral("K1"), QStringLiteral("张车主"));
        PostingFixture::addCustomer(QStringLiteral("K2"), QStringLiteral("李车主"));
        PostingFixture::Goods oil{QStringLiteral("A1"), QStringLiteral("机油")};
        oil.minimumPrice = Currency(30);
        PostingFixture::addGoods(oil);
        PostingFixture::addGoods({QStringLiteral("F1"), QStringLiteral("刹车片"), PostingFixture::Fifo});
        exec("update PartBasic set P_TradePrice1 = 31, P_RetailPrice = 40 where P_ID = 'A1'");
        exec("update CustomerBasic set C_Linkman = '张三', C_Tel = '13800000000', CarNO = '粤B99999', C_Money = -20 where C_ID = 'K1'");
        exec("insert into C_CarBasic (C_ID, C_CarNO, CarType) values ('K1', '粤A12345', '丰田卡罗拉'), ('K2', '粤A88888', '本田雅阁'),"
             " ('K2', '粤A77777', '本田飞度')");
        exec("insert into WareBasic (id, W_Name) values ('01', '主仓库')");
        exec("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '王师傅', 0)");
        exec("insert into RepairBasic (R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ)"
             " values ('R1', '更换机油', 'GHJY', 1, 45, 5, '')");
        Posting::Document d;
        d.warehouse = W1;
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商");
        Posting::Line l;
        l.goods = QStringLiteral("A1");
        l.sl = 5;
        l.dj = 10;
        d.lines = {l};
        Posting::postPurchase(d);
        DocumentPrinter::setDefaultSink([this](const Report::Template &t, const Report::ReportData &d) { printed << qMakePair(t, d); });
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        form.reset();
        BooksChecked::TearDown();
    }
    // Opens the dialog as the hub does (registered class, shown as a dialog).
    TF_wx_wxd *open()
    {
        form.reset(qobject_cast<TF_wx_wxd *>(FunctionRegistry::create(QStringLiteral("TF_wx_wxd"))));
        form->show();
        QApplication::setActiveWindow(form.get());
        form->AdvComboBox3->setCurrentText(W1);
        form->AdvComboBox2->setCurrentText(QStringLiteral("王师傅"));
        form->AdvComboBox4->setCurrentText(QStringLiteral("现金"));
        form->CheckBox1->setChecked(true);
        return form.get();
    }
    void chooseCustomer(const QString &typed) { RepairPickers::chooseCustomer(form.get(), typed); }
    // "添加配件" and "添加维修"
    void addPart(const QString &goods, int sl, int dj)
    {
        RepairPickers::answerGoods(QStringLiteral("选择配件 当前仓库(主仓库)"), goods, sl, dj);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    }
    void addItem(const QString &search, const QString &hours)
    {
        RepairPickers::answerItems(search, hours);
        QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    }
    void answerHint(bool hold)
    {
        answerNextDialogOf<TF_Hint>([hold](TF_Hint *h) {
            (hold ? h->RadioButton1 : h->RadioButton2)->setChecked(true);
            return QDialog::Accepted;
        });
    }
    static void typeCell(TKvGrid *g, int row, const char *field, const QString &text)
    {
        TestSupport::typeCell(g, row, QLatin1String(field), text);
    }
    std::unique_ptr<TF_wx_wxd> form;
    QList<QPair<Report::Template, Report::ReportData>> printed;
};

TEST_F(RepairForm, CustomerCarPartsItemsAndPostingByKeys)
{
    open();
    const QString number = form->Edit1->text();
    EXPECT_TRUE(number.startsWith(QStringLiteral("WX") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
    EXPECT_TRUE(number.endsWith(QStringLiteral("-0001")));
    // a car number finds its owner through the picker's car column
    chooseCustomer(QStringLiteral("粤B99999"));
    EXPECT_EQ(form->AdvEdit1->text(), QStringLiteral("张车主"));
    EXPECT_EQ(form->AdvEdit2->text(), QStringLiteral("张三"));
    EXPECT_EQ(form->BalanceLabel->text(), QStringLiteral("客户预付："));
    EXPECT_EQ(form->AdvEdit4->text(), QStringLiteral("20.00"));
    EXPECT_EQ(form->AdvComboBox1->currentText(), QStringLiteral("粤A12345")); // the one car selected
    EXPECT_EQ(form->AdvEdit5->text(), QStringLiteral("丰田卡罗拉"));
    // typing another customer's car switches the customer
    form->AdvComboBox1->setFocus();
    form->AdvComboBox1->setCurrentText(QStringLiteral("粤A77777"));
    form->AdvEdit5->setFocus();
    EXPECT_EQ(form->AdvEdit1->text(), QStringLiteral("李车主"));
    EXPECT_EQ(form->AdvEdit5->text(), QStringLiteral("本田飞度"));

    addPart(QStringLiteral("A1"), 2, 35);
    addItem(QStringLiteral("ghjy"), QStringLiteral("1.5"));
    EXPECT_FALSE(form->AdvComboBox3->isEnabled());
    EXPECT_EQ(form->AdvEdit7->value(), Currency(70));
    EXPECT_EQ(form->AdvEdit8->value(), Currency::fromString(u"67.5"));
    // the other fee resets the paid amount to the total; the discount leaves a debt of 0
    form->AdvEdit9->setFocus();
    form->AdvEdit9->selectAll();
    QTest::keyClicks(form->AdvEdit9, QStringLiteral("2.5"));
    EXPECT_EQ(form->AdvEdit11->value(), Currency(140));
    form->AdvEdit11->selectAll();
    QTest::keyClicks(form->AdvEdit11, QStringLiteral("100"));
    EXPECT_EQ(form->AdvEdit13->value(), Currency(40));

    answerHint(false);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(text(QStringLiteral("select C_id||'|'||YS_je||'|'||SS_je||'|'||CarNO||'|'||CType||'|'||Dj_zt from PJ_CK where id='%1'")
                       .arg(number)),
              QStringLiteral("K2|140.0000|100.0000|粤A77777|本田飞度|4"));
    EXPECT_EQ(scalar("select C_Money from CustomerBasic where C_ID='K2'"), Currency(40));
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W1), Currency(3));
    // next order started, printed without preview
    EXPECT_TRUE(form->Edit1->text().endsWith(QStringLiteral("-0002")));
    EXPECT_TRUE(form->AdvEdit1->text().isEmpty());
    ASSERT_EQ(printed.size(), 1);
    const Report::ReportData &d = printed[0].second;
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/wxd.pdf");
    QString error;
    ASSERT_TRUE(Report::renderPdf(Report::layout(printed[0].first, d), pdf, &error)) << error.toStdString();
    // the CJK face draws 车 with the radical's glyph
    const QString pdfText = PdfText::squeezed(PdfText::read(pdf)).replace(QChar(0x2ECB), QChar(0x8F66));
    for (const QString &part : {number, QStringLiteral("李车主"), QStringLiteral("粤A77777"), QStringLiteral("机油"),
                                QStringLiteral("更换机油"), QStringLiteral("140.00")})
        EXPECT_TRUE(pdfText.contains(PdfText::squeezed(part))) << part.toStdString();
    EXPECT_EQ(d.variables.value(QStringLiteral("操作员")), QStringLiteral("admin"));
}

// A quantity typed into the parts grid and hours typed into the repair items grid are
// written to their lines at once; the line shows what the server keeps (the fee follows
// the hours) and the amounts follow. Delete asks before a part goes.
TEST_F(RepairForm, PartsAndItemsTypedIntoTheirGrids)
{
    open();
    addPart(QStringLiteral("A1"), 2, 35);
    addItem(QStringLiteral("ghjy"), QStringLiteral("1"));
    ASSERT_EQ(form->DBGridEh1->rowCount(), 1);
    ASSERT_EQ(form->DBGridEh2->rowCount(), 1);
    typeCell(form->DBGridEh1, 0, "sl", QStringLiteral("3"));
    EXPECT_EQ(scalar("select SL from T_Table where coalesce(wx_zt, 0) = 0"), Currency(3));
    EXPECT_EQ(form->AdvEdit7->value(), Currency(105));
    EXPECT_EQ(form->DBGridEh1->currentRow(), 0);
    typeCell(form->DBGridEh2, 0, "sl", QStringLiteral("2"));
    EXPECT_EQ(scalar("select SL from T_Table where wx_zt = 1"), Currency(2));
    const Currency fee = scalar("select ze from T_Table where wx_zt = 1");
    EXPECT_EQ(fee, scalar("select round(DJ * 2, 2) from T_Table where wx_zt = 1"));
    EXPECT_EQ(Currency::fromVariant(form->DBGridEh2->model()->value(0, QStringLiteral("ze"))), fee);
    typeCell(form->DBGridEh2, 0, "bz", QStringLiteral("rush"));
    EXPECT_EQ(text(QStringLiteral("select bz from T_Table where wx_zt = 1")), QStringLiteral("rush"));
    // Delete on a part: the question first, No keeps it
    answerNextQuestion(Msg::No, QStringLiteral("是否要删除该配件信息?"));
    form->DBGridEh1->view()->setFocus();
    QTest::keyClick(form->DBGridEh1->view(), Qt::Key_Delete);
    EXPECT_EQ(form->DBGridEh1->rowCount(), 1);
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该配件信息?"));
    QTest::keyClick(form->DBGridEh1->view(), Qt::Key_Delete);
    EXPECT_EQ(form->DBGridEh1->rowCount(), 0);
    EXPECT_EQ(scalar("select count(*) from T_Table where coalesce(wx_zt, 0) = 0"), Currency(0));
}

TEST_F(RepairForm, SaveChecksAndQuestionsBothWays)
{
    open();
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("请选择待换配件或维修项目！")));
    addPart(QStringLiteral("A1"), 6, 25);   // 6 > 5 in stock, 25 < 30 minimum
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("请选择客户！")));
    chooseCustomer(QStringLiteral("张车主"));
    struct Case { bool fkc, ckts, minTs; int shortAnswer, minAnswer; bool posted; const char *shown; } cases[] = {
        {false, false, false, -1, -1, false, "下列配件库存数量小于销售数量。"},
        // the refusal comes before the minimum-price question, which is never asked
        {false, true, true, -1, -1, false, "下列配件库存数量小于销售数量。"},
        {true, true, false, Msg::No, -1, false, "下列配件库存数量小于销售数量，请确认是否继续过账？"},
        {true, true, true, Msg::Yes, Msg::No, false, "下列配件销售价低于最低售价，请确认是否继续过账？"},
        {true, false, true, -1, Msg::Yes, true, "配件名称：机油  最低售价：30元  本次售价：25元"},
    };
    for (const Case &c : cases) {
        Globals::SysFkc = c.fkc;
        Globals::SysCK_TS = c.ckts;
        Globals::SysP_MinimumPrice_TS = c.minTs;
        resetScripts();
        if (c.shortAnswer >= 0) answerNextQuestion(c.shortAnswer, QStringLiteral("配件编码：A1  库存数量：5  销售数量：6"));
        if (c.minAnswer >= 0) answerNextQuestion(c.minAnswer);
        answerHint(false);
        form->AdvEdit1->setFocus();
        QTest::keyClick(form.get(), Qt::Key_F5);
        EXPECT_TRUE(wasShown(QString::fromUtf8(c.shown))) << c.shown;
        EXPECT_EQ(scalar("select count(*) from PJ_CK where Dj_zt = 4"), Currency(c.posted ? 1 : 0)) << c.shown;
        // a refused shortage is the parts' quantities: typing goes to the parts
        if (!c.fkc) {
            EXPECT_EQ(QApplication::focusWidget(), form->DBGridEh1->view()) << c.shown;
            TestSupport::typeAtCursor(form->DBGridEh1, QStringLiteral("6")); // on the quantity
        }
    }
    EXPECT_EQ(stockOf(QStringLiteral("A1"), W1), Currency(-1));
}

TEST_F(RepairForm, HeldOrderTakenOverAndPostedAndAQuotationTakenOver)
{
    open();
    const QString number = form->Edit1->text();
    chooseCustomer(QStringLiteral("张车主"));
    addItem(QStringLiteral("R1"), QStringLiteral("2"));
    answerHint(true);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from TempSheet where id='%1' and zt=6 and SaveZT=0").arg(number)), Currency(1));
    EXPECT_NE(form->Edit1->text(), number);

    answerNextDialogOf<TF_OpenTempSheet>([number](TF_OpenTempSheet *o) {
        EXPECT_TRUE(o->currentGrid()->locate(QStringLiteral("id"), number));
        // the held repair item shows its name and its fee
        EXPECT_EQ(o->DetailGrid->model()->value(0, QStringLiteral("P_Name")).toString(), QStringLiteral("更换机油"));
        EXPECT_EQ(o->DetailGrid->model()->value(0, QStringLiteral("zje")).value<Currency>(), Currency(90));
        answerNextDialogOf<TF_OpenTempSP>([](TF_OpenTempSP *) { return QDialog::Accepted; });
        o->SpeedButton2Click();
        return o->result();
    });
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(form->Edit1->text(), number);
    EXPECT_EQ(form->AdvEdit1->text(), QStringLiteral("张车主"));
    EXPECT_EQ(form->DBGridEh2->rowCount(), 1);
    answerHint(false);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id='%1'").arg(number)), Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select min(SaveZT) from TempSheet where id='%1'").arg(number)), Currency(1));

    exec("insert into Quotations (id, P_ID, P_Name, dj, sl, zje, bz, WX_ZT, C_ID, C_Name, Date_Time, pj_je, wx_je, Other_je)"
         " values ('GJ2026010101-0001', 'A1', '机油', 35, 1, 35, '报价单备注', 0, 'K2', '李车主', '2026-01-01 10:00:00', 35, 45, 0),"
         " ('GJ2026010101-0001', 'R1', '更换机油', 45, 1, 45, '报价单备注', 1, 'K2', '李车主', '2026-01-01 10:00:00', 35, 45, 0)");
    answerNextDialogOf<TF_OpenTempSheet>([](TF_OpenTempSheet *o) {
        o->PageControl1->setCurrentIndex(TF_OpenTempSheet::QuotationsPage);
        o->SpeedButton6Click();
        EXPECT_TRUE(o->currentGrid()->locate(QStringLiteral("id"), QStringLiteral("GJ2026010101-0001")));
        o->SpeedButton2Click();
        return o->result();
    });
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(form->AdvEdit1->text(), QStringLiteral("李车主"));
    EXPECT_EQ(form->Edit2->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(text(QStringLiteral("select string_agg(bz, ',') from T_Table where id='%1'").arg(form->Edit1->text())),
              QStringLiteral("报价单备注,报价单备注"));
    EXPECT_EQ(scalar("select count(*) from Quotations"), Currency(2));
}

// A held order taken over keeps what the held copy stored: its car number, its brand
// and model as typed, and the main technician of each repair item; the bill posted
// from it carries them.
TEST_F(RepairForm, AHeldOrderKeepsItsCarAndItsTechnicians)
{
    exec("update CustomerBasic set CarNO = '' where C_ID = 'K1'");
    open();
    const QString number = form->Edit1->text();
    chooseCustomer(QStringLiteral("张车主"));
    ASSERT_EQ(form->AdvComboBox1->currentText(), QStringLiteral("粤A12345"));
    form->AdvEdit5->setFocus();
    form->AdvEdit5->selectAll();
    form->AdvEdit5->insert(QStringLiteral("丰田卡罗拉1.8L"));
    addItem(QStringLiteral("R1"), QStringLiteral("1"));
    form->DBGridEh2->setCurrentRow(0);
    answerNextDialogOf<TF_SelectYG>([](TF_SelectYG *d) {
        d->show();
        EXPECT_TRUE(d->grid()->locate(QStringLiteral("Personnel_Name"), QStringLiteral("王师傅")));
        QTest::keyClick(d->AdvEdit1, Qt::Key_Space);
        return d->result();
    });
    QAction *technician = nullptr;
    for (QAction *a : form->findChildren<QAction *>())
        if (a->text() == QStringLiteral("选择主修人")) technician = a;
    ASSERT_NE(technician, nullptr);
    technician->trigger();
    ASSERT_EQ(form->DBGridEh2->model()->value(0, QStringLiteral("Personnel_Name")).toString(), QStringLiteral("王师傅"));
    answerHint(true);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(form->AdvComboBox1->currentText().isEmpty()); // the next order

    answerNextDialogOf<TF_OpenTempSheet>([number](TF_OpenTempSheet *o) {
        EXPECT_TRUE(o->currentGrid()->locate(QStringLiteral("id"), number));
        answerNextDialogOf<TF_OpenTempSP>([](TF_OpenTempSP *) { return QDialog::Accepted; });
        o->SpeedButton2Click();
        return o->result();
    });
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(form->Edit1->text(), number);
    EXPECT_EQ(form->AdvComboBox1->currentText(), QStringLiteral("粤A12345"));
    EXPECT_EQ(form->AdvEdit5->text(), QStringLiteral("丰田卡罗拉1.8L"));
    ASSERT_EQ(form->DBGridEh2->rowCount(), 1);
    EXPECT_EQ(form->DBGridEh2->model()->value(0, QStringLiteral("Personnel_Name")).toString(), QStringLiteral("王师傅"));
    answerHint(false);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(text(QStringLiteral("select CarNO||'|'||CType from PJ_CK where id='%1'").arg(number)),
              QStringLiteral("粤A12345|丰田卡罗拉1.8L"));
    EXPECT_EQ(text(QStringLiteral("select Personnel_Name_wx from StockChange where id='%1' and wx_zt=1").arg(number)),
              QStringLiteral("王师傅"));
}

// With "临时保存" remembered, F5 F5 holds the order again: the operator is told it was
// held (and under which number), never left to take it for a posted one.
TEST_F(RepairForm, HoldingSaysSoAndKeepsTheRememberedChoice)
{
    IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteBool(QStringLiteral("F_Hint"), QStringLiteral("RadioButton1"), true);
    open();
    const QString number = form->Edit1->text();
    chooseCustomer(QStringLiteral("张车主"));
    addItem(QStringLiteral("R1"), QStringLiteral("1"));
    answerNextDialogOf<TF_Hint>([](TF_Hint *h) {
        EXPECT_TRUE(h->RadioButton1->isChecked());
        h->show();
        QApplication::setActiveWindow(h);
        QTest::keyClick(h, Qt::Key_F5);
        return h->result();
    });
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from TempSheet where id='%1' and SaveZT=0").arg(number)), Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where id='%1'").arg(number)), Currency(0));
    ASSERT_FALSE(TestSupport::shownMessages().isEmpty());
    const QString told = TestSupport::shownMessages().last().request.text;
    EXPECT_TRUE(told.contains(QStringLiteral("临时保存"))) << told.toStdString();
    EXPECT_TRUE(told.contains(number)) << told.toStdString();
    EXPECT_TRUE(IniFile::inHome(QStringLiteral("SysSetup.ini")).ReadBool(QStringLiteral("F_Hint"), QStringLiteral("RadioButton1")));
}

// Every free text of the order takes at most what its column holds; the memo, which
// has no length of its own, refuses a longer text naming itself and its limit. The
// order then posts: no server error in English.
TEST_F(RepairForm, FreeTextsTakeAtMostTheirColumns)
{
    open();
    const QString number = form->Edit1->text();
    chooseCustomer(QStringLiteral("张车主"));
    addItem(QStringLiteral("R1"), QStringLiteral("1"));
    const QString tooLong(300, u'长');
    const struct {
        QLineEdit *edit;
        int length;
    } fields[] = {{form->AdvEdit2, 100}, {form->AdvEdit3, 100}, {form->AdvComboBox1->lineEdit(), 50},
                  {form->AdvEdit5, 100}, {form->AdvEdit6, 100}};
    for (const auto &f : fields) {
        f.edit->setFocus();
        f.edit->selectAll();
        f.edit->insert(tooLong); // as a paste
        EXPECT_EQ(f.edit->text().size(), f.length) << f.edit->objectName().toStdString();
    }
    form->Memo1->setFocus();
    form->Memo1->insertPlainText(tooLong);
    EXPECT_TRUE(wasShown(QStringLiteral("备注说明最多只能输入250个字！")));
    EXPECT_EQ(form->Memo1->toPlainText().size(), 250);
    answerHint(false);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(text(QStringLiteral("select length(InvoiceNO)||'|'||length(bz) from PJ_CK where id='%1'").arg(number)),
              QStringLiteral("100|250"))
        << TestSupport::shownTexts().join(u'|').toStdString();
}

TEST_F(RepairForm, RightsGuardPricesFeesAndNewItems)
{
    Globals::CurrentUserName = QStringLiteral("店员");
    Globals::UserRights[4] = QStringLiteral("1100111");      // U_Kc: no part price, no labour fee
    Globals::UserRights[1] = QString(7, u'1') + u'0' + QString(10, u'1'); // U_Setup 8 off
    open();
    addPart(QStringLiteral("A1"), 1, 35);
    addItem(QStringLiteral("R1"), QStringLiteral("2"));
    EXPECT_FALSE(form->DBGridEh1->model()->column(form->DBGridEh1->model()->columnOf(QStringLiteral("dj"))).editable);
    EXPECT_FALSE(form->DBGridEh2->model()->column(form->DBGridEh2->model()->columnOf(QStringLiteral("ze"))).editable);
    EXPECT_FALSE(form->AdvEdit14->isEnabled());
    EXPECT_FALSE(form->AdvEdit18->isEnabled());
    // the panel writes the quantity only; the price list does nothing
    form->DBGridEh1->setCurrentRow(0);
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    form->AdvEdit15->setText(QStringLiteral("3"));
    QTest::keyClick(form->AdvEdit15, Qt::Key_Return);
    form->PartPriceChoice();
    EXPECT_EQ(text("select trim_scale(DJ) || 'x' || trim_scale(SL) from T_Table where wx_zt = 0"), QStringLiteral("35x3"));
    // no new repair item without U_Setup 8
    bool refused = false;
    answerNextDialogOf<TF_SelectItems>([&refused](TF_SelectItems *p) {
        answerNextDialogOf<TF_Popedom>([&refused](TF_Popedom *) {
            refused = true;
            return int(QDialog::Accepted);
        });
        p->SpeedButton3Click();
        return QDialog::Rejected;
    });
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    EXPECT_TRUE(refused);
    EXPECT_EQ(scalar("select count(*) from RepairBasic"), Currency(1));
}

TEST_F(RepairForm, NewItemFromThePickerAndItsDuplicates)
{
    open();
    answerNextDialogOf<TF_SelectItems>([](TF_SelectItems *p) {
        answerNextDialogOf<TF_SetItemsAdd>([](TF_SetItemsAdd *a) {
            a->show();
            QApplication::setActiveWindow(a);
            a->CheckBox3->setChecked(true);
            a->AdvEdit1->setText(QStringLiteral("R9"));
            a->AdvEdit2->setText(QStringLiteral("四轮定位"));
            a->AdvEdit4->setValue(Currency(60));
            QTest::keyClick(a, Qt::Key_F5);
            QTest::keyClick(a, Qt::Key_F5); // the same code again
            EXPECT_TRUE(wasShown(QStringLiteral("该维修代码已经存在，请重新输入！")));
            EXPECT_EQ(QApplication::focusWidget(), a->AdvEdit1);
            if (!qEnvironmentVariableIsEmpty("KORVEX_SHOTS")) a->grab().save(qEnvironmentVariable("KORVEX_SHOTS") + QStringLiteral("/setitemsadd.png"));
            a->AdvEdit1->setText(QStringLiteral("R10"));
            QTest::keyClick(a, Qt::Key_F5);
            EXPECT_TRUE(wasShown(QStringLiteral("该维修名称已经存在，请重新输入！")));
            EXPECT_EQ(QApplication::focusWidget(), a->AdvEdit2);
            return QDialog::Rejected;
        });
        p->SpeedButton3Click();
        EXPECT_EQ(p->DBGridEh1->currentValue(QStringLiteral("R_ID")).toString(), QStringLiteral("R9"));
        return QDialog::Rejected;
    });
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(text("select R_NameShort from RepairBasic where R_ID='R9'"), QStringLiteral("SLDW"));
}
} // namespace

namespace {
// The dialog fits a 1024 x 768 and a 1366 x 768 screen with its lists readable.
TEST_F(RepairForm, FitsTheSmallScreens)
{
    open();
    addPart(QStringLiteral("A1"), 1, 35);
    for (int width : {1024, 1366}) {
        form->resize(std::min(width, form->minimumWidth() + (width - 1024)), 740);
        QApplication::processEvents();
        EXPECT_LE(form->width(), width);
        EXPECT_EQ(layoutFaults(form.get(), 3).join(QStringLiteral("; ")).toStdString(), "") << width;
        if (!qEnvironmentVariableIsEmpty("KORVEX_SHOTS"))
            form->grab().save(qEnvironmentVariable("KORVEX_SHOTS") + QStringLiteral("/wx_wxd_%1.png").arg(width));
    }
}

// The repair order and the quotation keep the column widths given to their parts and
// repair-item grids, in Grid.ini under the dialog's name (the quotation shows columns of
// its own, the kept layout laid over them).
TEST_F(RepairForm, BothDialogsKeepTheirColumnLayouts)
{
    for (const char *dialog : {"TF_wx_wxd", "TF_wx_Quotations"}) {
        SCOPED_TRACE(dialog);
        auto make = [dialog] {
            return std::unique_ptr<QDialog>(qobject_cast<QDialog *>(FunctionRegistry::create(QString::fromLatin1(dialog))));
        };
        auto grids = [](QDialog *d) {
            return std::pair{d->findChild<TKvGrid *>(QStringLiteral("DBGridEh1")), d->findChild<TKvGrid *>(QStringLiteral("DBGridEh2"))};
        };
        auto first = make();
        ASSERT_NE(first, nullptr);
        first->show();
        auto [parts, labour] = grids(first.get());
        ASSERT_TRUE(parts && labour);
        parts->view()->setColumnWidth(1, 233);
        labour->view()->setColumnWidth(1, 144);
        first->done(QDialog::Rejected);
        first.reset();
        auto again = make();
        auto [parts2, labour2] = grids(again.get());
        EXPECT_EQ(parts2->view()->columnWidth(1), 233);
        EXPECT_EQ(labour2->view()->columnWidth(1), 144);
    }
}

// Tab walks the dialog in its order: the customer and car, the warehouse, the parts and
// repair items, then the amounts; the dialog is tall enough for both grids' footers.
TEST_F(RepairForm, TabWalksTheDialogInItsOrderAndBothFootersShow)
{
    open();
    EXPECT_GE(form->height(), form->layout()->minimumSize().height());
    for (TKvGrid *g : {form->DBGridEh1, form->DBGridEh2}) EXPECT_GE(g->height(), g->minimumHeight());
    form->AdvEdit1->setFocus();
    QStringList walked;
    for (int i = 0; i < 30 && walked.size() < 15; ++i) {
        QWidget *w = QApplication::focusWidget();
        while (w && w->objectName().isEmpty()) w = w->parentWidget(); // a grid's view, a combo's edit
        const QString name = w ? w->objectName() : QString();
        if (walked.isEmpty() || walked.last() != name) walked << name;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked.join(u' ').toStdString(), std::string("AdvEdit1 AdvEdit2 AdvEdit3 AdvComboBox1 AdvEdit5 AdvEdit6 DateTimePicker1 "
                                                 "AdvComboBox3 SpeedButton1 SpeedButton2 SpeedButton3 DBGridEh1View SpeedButton4 "
                                                 "SpeedButton5 SpeedButton6"));
}
} // namespace
