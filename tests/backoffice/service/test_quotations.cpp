// The quotation, the quotation query and the repair queries worked by keys as the hub
// opens them (registered classes, shown as dialogs), against the stored rows.
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/service/engine/quotation.h"
#include "backoffice/service/engine/repairorder.h"
#include "backoffice/service/engine/repairqueries.h"
#include "backoffice/service/p_selectitems.h"
#include "backoffice/service/p_wx_cx.h"
#include "backoffice/service/p_wx_quotations.h"
#include "backoffice/service/p_wx_quotationscx.h"
#include "backoffice/service/p_wx_wxd.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/posting/documentposting.h"
#include "core/reportui/documentprinter.h"
#include "tests/backoffice/service/repairpickers.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using PostingFixture::scalar;
using namespace TestSupport;

namespace {
const QString W1 = QStringLiteral("主仓库");

void exec(const QString &sql) { DMx::ExeSQL(sql); }
QString text(const QString &sql)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql);
    return q.Eof() ? QString() : q.Fields(0).AsString();
}
int count(const QString &sql) { return int(scalar(sql).raw() / Currency::Scale); }
QString today(int days = 0) { return QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd")); }

class Quote : public PostingFixture::BooksChecked<DbTest> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        for (QString &r : Globals::UserRights) r = QString(65, u'1');
        PostingFixture::addSettlement(QStringLiteral("现金"), Currency());
        PostingFixture::addSupplier(QStringLiteral("S1"), QStringLiteral("供应商"));
        PostingFixture::addCustomer(QStringLiteral("K1"), QStringLiteral("张车主"));
        PostingFixture::addCustomer(QStringLiteral("K2"), QStringLiteral("李车主"));
        PostingFixture::addGoods({QStringLiteral("A1"), QStringLiteral("机油")});
        PostingFixture::addGoods({QStringLiteral("B2"), QStringLiteral("刹车片")});
        exec(QStringLiteral("update CustomerBasic set C_Linkman = '张三', C_Tel = '13800000000', C_Money = -20, C_ZT = '维修客户'"
                            " where C_ID = 'K1'"));
        exec(QStringLiteral("insert into C_CarBasic (C_ID, C_CarNO, CarType) values ('K1', '粤A12345', '丰田卡罗拉')"));
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('01', '主仓库')"));
        exec(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop, Personnel_Repair)"
                            " values ('001', '王师傅', 0, 1), ('002', '赵经理', 0, 0)"));
        exec(QStringLiteral("insert into RepairBasic (R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ)"
                            " values ('R1', '更换机油', 'GHJY', 1, 45, 5, '')"));
        DocumentPrinter::setDefaultSink([this](const Report::Template &t, const Report::ReportData &d) { printed << qMakePair(t, d); });
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        form.reset();
        BooksChecked::TearDown();
    }
    TF_wx_Quotations *open(bool continueAfter = false)
    {
        form.reset(qobject_cast<TF_wx_Quotations *>(FunctionRegistry::create(QStringLiteral("TF_wx_Quotations"))));
        form->show();
        QApplication::setActiveWindow(form.get());
        form->AdvComboBox2->setCurrentText(QStringLiteral("赵经理"));
        form->CheckBox1->setChecked(continueAfter);
        form->CheckBox2->setChecked(true);
        return form.get();
    }
    void chooseCustomer(const QString &typed) { RepairPickers::chooseCustomer(form.get(), typed); }
    // F8 in the parts group: every goods listed, no stock column.
    void addPart(const QString &goods, int sl, int dj)
    {
        RepairPickers::answerGoods(QStringLiteral("选择配件"), goods, sl, dj);
        form->DBGridEh1->view()->setFocus();
        QTest::keyClick(form.get(), Qt::Key_F8);
    }
    // F8 in the items group.
    void addItem(const QString &search, const QString &hours)
    {
        RepairPickers::answerItems(search, hours);
        form->DBGridEh2->view()->setFocus();
        QTest::keyClick(form.get(), Qt::Key_F8);
        QApplication::setActiveWindow(form.get());
    }
    void setCell(TKvGrid *g, const char *field, const QVariant &v, int role = Qt::EditRole)
    {
        const QModelIndex i = g->proxy()->mapFromSource(g->model()->index(0, g->model()->columnOf(QLatin1String(field))));
        ASSERT_TRUE(g->proxy()->setData(i, v, role));
        QApplication::processEvents();
    }
    std::unique_ptr<TF_wx_Quotations> form;
    QList<QPair<Report::Template, Report::ReportData>> printed;
};

// Parts only, repair items only and both: every line one row, the head on every row,
// the estimates on the part rows only; no stock, money or log written.
TEST_F(Quote, SavedRowsOfPartsItemsAndBoth)
{
    const struct { int parts, items; const char *pj, *wx; } cases[] = {{1, 0, "70", "0"}, {0, 1, nullptr, nullptr}, {1, 1, "70", "67.5"}};
    const Currency movements = scalar("select count(*) from StockChange");
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.parts << " parts, " << c.items << " items");
        exec(QStringLiteral("delete from Quotations")); // the work lines left count for the next number
        printed.clear();
        open();
        chooseCustomer(QStringLiteral("张车主"));
        EXPECT_EQ(form->AdvComboBox1->currentText(), QStringLiteral("粤A12345"));
        EXPECT_EQ(form->BalanceLabel->text(), QStringLiteral("客户预付："));
        form->AdvEdit6->setText(QStringLiteral("异响"));
        if (c.parts) {
            addPart(QStringLiteral("A1"), 2, 35);
            setCell(form->DBGridEh1, "Replace_ZT", Qt::Unchecked, Qt::CheckStateRole); // ticked off in place
            setCell(form->DBGridEh1, "bz", QStringLiteral("原厂"));
        }
        if (c.items) addItem(QStringLiteral("ghjy"), QStringLiteral("1.5"));
        form->AdvEdit9->setFocus();
        form->AdvEdit9->selectAll();
        QTest::keyClicks(form->AdvEdit9, QStringLiteral("10"));
        EXPECT_EQ(form->AdvEdit10->value(), Currency::fromString(c.parts ? u"70" : u"0") + Currency::fromString(c.items ? u"67.5" : u"0") + Currency(10));
        form->Memo1->setPlainText(QStringLiteral("下周取车"));
        const QString number = form->Edit1->text();
        QTest::keyClick(form.get(), Qt::Key_F5);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(count(QStringLiteral("select count(*) from Quotations where id = '%1'").arg(number)), c.parts + c.items);
        EXPECT_EQ(count("select count(distinct (id, Date_Time, C_ID, C_Name, C_Linkman, C_Tel, CarNO, C_Type, Fault, Other_je, bz,"
                        " Personnel_Name)) from Quotations"), 1);
        EXPECT_EQ(text("select C_ID||'|'||C_Name||'|'||C_Linkman||'|'||CarNO||'|'||C_Type||'|'||Fault||'|'||trim_scale(Other_je)||'|'||bz"
                       "||'|'||Personnel_Name from Quotations limit 1"),
                  QStringLiteral("K1|张车主|张三|粤A12345|丰田卡罗拉|异响|10|下周取车|赵经理"));
        if (c.parts)
            EXPECT_EQ(text("select P_Name||'|'||trim_scale(dj)||'|'||trim_scale(sl)||'|'||trim_scale(zje)||'|'||Replace_ZT||'|'||P_bz"
                           "||'|'||trim_scale(pj_je)||'|'||trim_scale(wx_je) from Quotations where WX_ZT = 0"),
                      QStringLiteral("机油|35|2|70|0|原厂|") + QLatin1String(c.pj) + u'|' + QLatin1String(c.wx));
        if (c.items)
            EXPECT_EQ(text("select P_Name||'|'||P_Unit||'|'||trim_scale(sl)||'|'||trim_scale(zje)||'|'||Replace_ZT||'|'"
                           "||coalesce(pj_je::text, 'null')||coalesce(wx_je::text, 'null') from Quotations where WX_ZT = 1"),
                      QStringLiteral("更换机油||1.5|67.5|1|nullnull"));
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0].second.variables.value(QStringLiteral("操作员")), QStringLiteral("admin"));
        EXPECT_EQ(printed[0].second.variables.value(QStringLiteral("单号")), number);
    }
    EXPECT_EQ(scalar("select count(*) from StockChange"), movements);
    EXPECT_EQ(count("select count(*) from UseLog"), 0);
    EXPECT_EQ(scalar("select C_Money from CustomerBasic where C_ID = 'K1'"), Currency(-20));
}

// The checks, the close question and the group keys.
TEST_F(Quote, ChecksCloseQuestionAndGroupKeys)
{
    open();
    form->AdvComboBox2->setCurrentIndex(-1);
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("请选择待换配件或维修项目！")));
    // F9 and F10 act on the group holding the focus: the items' panel, not the parts'
    addItem(QStringLiteral("R1"), QStringLiteral("1"));
    form->DBGridEh2->view()->setFocus();
    form->DBGridEh2->setCurrentRow(0);
    QTest::keyClick(form.get(), Qt::Key_F9);
    EXPECT_TRUE(form->Panel2->isVisible());
    EXPECT_FALSE(form->Panel1->isVisible());
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除该维修项目?"));
    form->DBGridEh2->view()->setFocus();
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_EQ(form->DBGridEh2->rowCount(), 0);
    // with the focus in neither group F8 adds parts
    form->AdvEdit6->setFocus();
    answerNextDialogOf<TF_SelectSPck>([](TF_SelectSPck *p) {
        EXPECT_FALSE(p->DBGridEh1->isColumnVisible(p->DBGridEh1->model()->columnOf(QStringLiteral("Part_SL")))); // no warehouse
        return QDialog::Rejected;
    });
    QTest::keyClick(form.get(), Qt::Key_F8);

    addPart(QStringLiteral("A1"), 1, 35);
    form->AdvEdit1->setText(QStringLiteral("张车主")); // typed, never chosen
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("请选择客户！")));
    chooseCustomer(QStringLiteral("张车主"));
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("请选择经办人！")));
    EXPECT_EQ(count("select count(*) from Quotations"), 0);
    // with parts Esc asks; No keeps the dialog
    answerNextQuestion(Msg::No, QStringLiteral("是否确认要退出估价单?"));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
}

// Two workstations start quotations under one number: the later save takes the next
// free serial of the day, moves its lines along and shows it. The serials count the
// day's quotations whatever the seconds in their numbers.
TEST_F(Quote, ANumberTakenMeanwhileMovesToTheNextSerial)
{
    open();
    const QString number = form->Edit1->text();
    EXPECT_TRUE(number.endsWith(QStringLiteral("-0001")));
    EXPECT_EQ(number.size(), 17);
    chooseCustomer(QStringLiteral("张车主"));
    addPart(QStringLiteral("B2"), 3, 12);
    // the other workstation saved this very number first
    exec(QStringLiteral("insert into Quotations (id, P_ID, WX_ZT, Date_Time) values ('%1', 'A1', 0, '%2 08:00:00')").arg(number, today()));
    QTest::keyClick(form.get(), Qt::Key_F5);
    const QString saved = form->Edit1->text();
    EXPECT_EQ(saved, number.left(13) + QStringLiteral("0002"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Quotations where id = '%1' and P_ID = 'B2'").arg(saved)), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Quotations where id = '%1'").arg(number)), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id = '%1'").arg(saved)), 1);
    const QString next = Quotation::NextNumber(QDate::currentDate(), QDateTime(QDate::currentDate(), QTime(10, 0, 42)));
    EXPECT_EQ(next, QStringLiteral("GJ") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("42-0003"));
}

// A failing write: "保存失败", nothing stored, nothing printed, the lines kept; and no
// repair order opens.
TEST_F(Quote, AFailedSaveKeepsEverythingAndOpensNoOrder)
{
    exec(QStringLiteral("alter table Quotations add constraint kv_test_fault check (Fault <> '坏')"));
    open();
    chooseCustomer(QStringLiteral("张车主"));
    addPart(QStringLiteral("A1"), 1, 35);
    form->AdvEdit6->setText(QStringLiteral("坏"));
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(wasShown(QStringLiteral("kv_test_fault")));
    EXPECT_TRUE(form->isVisible());
    answerNextQuestion(Msg::Yes, QStringLiteral("确认要生成维修单吗?"));
    QTest::mouseClick(form->Button3, Qt::LeftButton); // an unanswered repair order would fail the test
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->DBGridEh1->rowCount(), 1);
    EXPECT_EQ(count("select count(*) from Quotations"), 0);
    EXPECT_TRUE(printed.isEmpty());
    const auto &shown = shownMessages();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const ShownMessage &m) { return m.request.caption == QStringLiteral("保存失败"); }));
}

// "生成维修单" in the quotation: saved, its lines moved to a new repair order with the
// customer, car, remark and handler; the stored quotation unchanged.
TEST_F(Quote, TurnedIntoARepairOrderFromTheDialog)
{
    open();
    chooseCustomer(QStringLiteral("张车主"));
    addPart(QStringLiteral("A1"), 2, 35);
    setCell(form->DBGridEh1, "bz", QStringLiteral("原厂"));
    addItem(QStringLiteral("R1"), QStringLiteral("1"));
    form->Memo1->setPlainText(QStringLiteral("客户自带机滤"));
    form->AdvEdit6->setText(QStringLiteral("漏油"));
    const QString number = form->Edit1->text();
    answerNextQuestion(Msg::Yes, QStringLiteral("确认要生成维修单吗?"));
    answerNextDialogOf<TF_wx_wxd>([](TF_wx_wxd *o) {
        EXPECT_EQ(o->AdvEdit1->text(), QStringLiteral("张车主"));
        EXPECT_EQ(o->AdvEdit2->text(), QStringLiteral("张三"));
        EXPECT_EQ(o->AdvEdit3->text(), QStringLiteral("13800000000"));
        EXPECT_EQ(o->BalanceLabel->text(), QStringLiteral("客户预付："));
        EXPECT_EQ(o->AdvEdit4->text(), QStringLiteral("20.00"));
        EXPECT_EQ(o->AdvComboBox1->currentText(), QStringLiteral("粤A12345"));
        EXPECT_EQ(o->AdvEdit5->text(), QStringLiteral("丰田卡罗拉"));
        EXPECT_EQ(o->Memo1->toPlainText(), QStringLiteral("客户自带机滤"));
        EXPECT_EQ(o->AdvComboBox2->currentText(), QStringLiteral("赵经理"));
        EXPECT_EQ(o->customerId(), QStringLiteral("K1"));
        EXPECT_EQ(o->DBGridEh1->rowCount(), 1);
        EXPECT_EQ(o->DBGridEh2->rowCount(), 1);
        EXPECT_EQ(o->DBGridEh1->model()->value(0, QStringLiteral("bz")).toString(), QStringLiteral("原厂")); // moved as typed
        EXPECT_EQ(o->AdvEdit7->value(), Currency(70));
        return QDialog::Rejected;
    });
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Quotations where id = '%1'").arg(number)), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from T_Table where id = '%1'").arg(number)), 0);
    EXPECT_TRUE(printed.isEmpty());
}

// The quotation query: the customer text, the list, "生成维修单" twice, the deletes.
TEST_F(Quote, QuotationQueryListsTurnsAndDeletes)
{
    auto add = [](const char *id, const char *cid, const char *name, const char *car, int wx, const char *date) {
        exec(QStringLiteral("insert into Quotations (id, P_ID, P_Name, dj, sl, zje, bz, P_bz, WX_ZT, C_ID, C_Name, CarNO, Date_Time,"
                            " Personnel_Name, C_Linkman, C_Tel, C_Type, pj_je, wx_je, Other_je)"
                            " values ('%1', '%7', 'x', 35, 2, 70, '整单备注', '行备注', %5, '%2', '%3', '%4', '%6 09:00:00', '赵经理',"
                            " '张三', '138', '丰田', %8, %9, 5)")
                 .arg(QLatin1String(id), QLatin1String(cid), QString::fromUtf8(name), QString::fromUtf8(car)).arg(wx)
                 .arg(QLatin1String(date), wx ? QStringLiteral("R1") : QStringLiteral("A1"),
                      wx ? QStringLiteral("null") : QStringLiteral("70"), wx ? QStringLiteral("null") : QStringLiteral("45")));
    };
    const QByteArray t = today().toLatin1(), y = today(-1).toLatin1();
    add("GJ1", "K1", "张车主", "粤A12345", 0, t.constData());
    add("GJ1", "K1", "张车主", "粤A12345", 1, t.constData());
    add("GJ2", "K2", "李车主", "粤C55555", 1, t.constData()); // repair items alone: not listed
    add("GJ3", "K2", "李车主", "粤C55555", 0, y.constData());
    auto cx = std::unique_ptr<TF_wx_QuotationsCX>(qobject_cast<TF_wx_QuotationsCX *>(FunctionRegistry::create(QStringLiteral("TF_wx_QuotationsCX"))));
    cx->show();
    EXPECT_EQ(cx->grid()->rowCount(), 1);
    cx->SetDatePreset(5); // 所有
    EXPECT_EQ(cx->grid()->rowCount(), 2);
    const struct { const char *typed; int rows; } texts[] = {{"k2", 1}, {"张车", 1}, {"A123", 1}, {"无此人", 0}, {"", 2}};
    for (const auto &c : texts) {
        cx->AdvComboBox1->setCurrentText(QString::fromUtf8(c.typed));
        QTest::keyClick(cx->AdvComboBox1->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(cx->grid()->rowCount(), c.rows) << c.typed;
    }
    EXPECT_EQ(cx->grid()->footerText(cx->grid()->model()->columnOf(QStringLiteral("zje"))), QStringLiteral("240.00"));
    // turned into a repair order twice: the same lines, the quotation's remark, fee = amount
    ASSERT_TRUE(cx->grid()->locate(QStringLiteral("id"), QStringLiteral("GJ1")));
    QStringList orders;
    for (int i = 0; i < 2; ++i) {
        answerNextQuestion(Msg::Yes, QStringLiteral("确认要生成维修单吗?"));
        answerNextDialogOf<TF_wx_wxd>([&orders](TF_wx_wxd *o) {
            orders << o->number();
            EXPECT_EQ(o->AdvEdit1->text(), QStringLiteral("张车主"));
            EXPECT_EQ(o->Memo1->toPlainText(), QStringLiteral("整单备注"));
            EXPECT_EQ(o->AdvComboBox2->currentText(), QStringLiteral("赵经理"));
            EXPECT_EQ(o->BalanceLabel->text(), QStringLiteral("客户预付："));
            EXPECT_EQ(o->DBGridEh1->rowCount() + o->DBGridEh2->rowCount(), 2);
            return QDialog::Rejected;
        });
        ASSERT_TRUE(cx->grid()->locate(QStringLiteral("id"), QStringLiteral("GJ1")));
        cx->MakeRepairOrder();
    }
    ASSERT_EQ(orders.size(), 2);
    EXPECT_NE(orders[0], orders[1]);
    for (const QString &o : orders)
        EXPECT_EQ(text(QStringLiteral("select string_agg(P_ID||':'||bz||':'||trim_scale(ze)||':'||wx_zt||':'||U_Name, ',' order by Auto_ID)"
                                      " from T_Table where id = '%1'").arg(o)),
                  QStringLiteral("A1:整单备注:70:0:admin,R1:整单备注:70:1:admin"));
    EXPECT_EQ(cx->grid()->rowCount(), 2); // still listed
    // deletes: the chosen one (its item row too), the listed ones, all (asked also when empty)
    ASSERT_TRUE(cx->grid()->locate(QStringLiteral("id"), QStringLiteral("GJ1")));
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除当前选中的估价单?"));
    cx->DeleteCurrent();
    EXPECT_EQ(count("select count(*) from Quotations where id = 'GJ1'"), 0);
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除当前查询到的1条估价单?"));
    cx->DeleteListed();
    EXPECT_EQ(count("select count(*) from Quotations"), 1); // GJ2, never listed
    const int asked = int(shownMessages().size());
    cx->DeleteListed(); // empty list: nothing asked
    EXPECT_EQ(int(shownMessages().size()), asked);
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除所有的估价单?"));
    cx->DeleteAll();
    EXPECT_EQ(count("select count(*) from Quotations"), 0);
    EXPECT_EQ(count("select count(*) from UseLog"), 0);
}

// The list page by page equals the list read whole (the part rows taken distinct,
// newest first, number descending within one time), and its footers add it up, over
// pages of 1, 3 and 500 and a few ranges and filters; a delete refreshes both.
TEST_F(Quote, QuotationListPagesEqualTheWholeListAndFooters)
{
    // 7 quotations: two share a time, one has two part rows, one has repair items only
    const struct { const char *id, *cid, *date; int parts, items; const char *handler; } rows[] = {
        {"GJA", "K1", "2026-03-01 09:00:00", 1, 1, "赵经理"}, {"GJB", "K2", "2026-03-01 09:00:00", 2, 0, "王师傅"},
        {"GJC", "K1", "2026-03-01 10:00:00", 1, 0, "赵经理"}, {"GJD", "K2", "2026-02-27 08:00:00", 1, 2, "赵经理"},
        {"GJE", "K1", "2026-01-05 12:00:00", 0, 1, "赵经理"}, {"GJF", "K1", "2025-12-31 23:59:59", 1, 0, "王师傅"},
        {"GJG", "K2", "2026-03-02 00:00:00", 1, 0, "赵经理"}};
    int n = 0;
    for (const auto &r : rows)
        for (int i = 0; i < r.parts + r.items; ++i, ++n)
            exec(QStringLiteral("insert into Quotations (id, P_ID, dj, sl, zje, bz, WX_ZT, C_ID, C_Name, CarNO, Date_Time, Personnel_Name,"
                                " pj_je, wx_je, Other_je) values ('%1', 'P%2', 10, 1, 10, '', %3, '%4', '名%4', '粤%4', '%5', '%6', %7, %8, 3)")
                     .arg(QLatin1String(r.id)).arg(n).arg(i < r.parts ? 0 : 1).arg(QLatin1String(r.cid), QLatin1String(r.date),
                                                                                    QString::fromUtf8(r.handler))
                     .arg(i < r.parts ? QString::number(n * 10) : QStringLiteral("null"))
                     .arg(i < r.parts ? QStringLiteral("7.5") : QStringLiteral("null")));
    // the part rows of one quotation carry one head: its first part row's estimates
    exec(QStringLiteral("update Quotations q set pj_je = f.pj_je from (select distinct on (id) id, pj_je from Quotations where WX_ZT = 0"
                        " order by id, P_ID) f where q.id = f.id and q.WX_ZT = 0"));
    const QString columns = QStringLiteral("id, Date_Time, C_ID, C_Name, CarNO, C_Type, Fault, bz, Personnel_Name, pj_je, wx_je,"
                                           " Other_je, zje, C_Linkman, C_Tel");
    auto rowText = [&](TMyADOQuery &q) {
        QStringList cells;
        for (const QString &c : columns.split(QStringLiteral(", "))) cells << q.FieldByName(c).AsString();
        return cells.join(u'|');
    };
    // the list as one statement: the part rows in the range, distinct, newest first
    auto whole = [&](const Quotation::Filter &f) {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select distinct id, Date_Time, C_ID, C_Name, CarNO, C_Type, Fault, bz, Personnel_Name, pj_je, wx_je,"
                                       " Other_je, coalesce(pj_je, 0) + coalesce(wx_je, 0) + coalesce(Other_je, 0) as zje, C_Linkman, C_Tel"
                                       " from Quotations where WX_ZT = 0 and left(Date_Time, 10) between :v0 and :v1"
                                       " and (coalesce(:v2, '') = '' or C_ID ilike :v4 or C_Name ilike :v4 or CarNO ilike :v4)"
                                       " and (coalesce(:v3, '') = '' or Personnel_Name = :v3)"
                                       " order by Date_Time desc, id desc"),
                     {f.from, f.to, f.customer, f.handler, u'%' + f.customer + u'%'});
        QStringList out;
        for (; !q.Eof(); q.Next()) out << rowText(q);
        return out;
    };
    auto paged = [&](const Quotation::Filter &f, int size) {
        return readPages([&f](TMyADOQuery &q, const QVariant &after, int n) { Quotation::openPage(q, f, after, n); }, size, rowText);
    };
    const struct { Quotation::Filter f; int rows; } cases[] = {
        {{"2000-01-01", "2099-12-31"}, 6},
        {{"2026-03-01", "2026-03-01"}, 3},
        {{"2026-01-01", "2026-02-28"}, 1},
        {{"2026-01-05", "2026-01-05"}, 0}, // repair items only: never listed
        {{"2000-01-01", "2099-12-31", "k1"}, 3},
        {{"2000-01-01", "2099-12-31", "粤K2", "赵经理"}, 2},
    };
    for (const auto &c : cases) {
        const QStringList expected = whole(c.f);
        EXPECT_EQ(expected.size(), c.rows) << qPrintable(c.f.from) << " " << qPrintable(c.f.customer);
        for (int size : {1, 3, 500}) EXPECT_EQ(paged(c.f, size), expected) << qPrintable(c.f.from) << " pages of " << size;
        const Quotation::Totals t = Quotation::totals(c.f);
        EXPECT_EQ(t.count, c.rows);
        QHash<QString, Currency> sums;
        for (const QString &r : expected) {
            const QStringList cells = r.split(u'|');
            sums[QStringLiteral("pj_je")] += Currency::fromString(cells[9]);
            sums[QStringLiteral("wx_je")] += Currency::fromString(cells[10]);
            sums[QStringLiteral("other_je")] += Currency::fromString(cells[11]);
            sums[QStringLiteral("zje")] += Currency::fromString(cells[12]);
        }
        for (const char *k : {"pj_je", "wx_je", "other_je", "zje"})
            EXPECT_EQ(t.sums.value(QLatin1String(k)).format(4), sums.value(QLatin1String(k)).format(4)) << k << " " << qPrintable(c.f.from);
    }
    // the form over pages of 200: all rows on scrolling, a delete refreshes rows and footers
    auto cx = std::unique_ptr<TF_wx_QuotationsCX>(qobject_cast<TF_wx_QuotationsCX *>(FunctionRegistry::create(QStringLiteral("TF_wx_QuotationsCX"))));
    cx->show();
    cx->SetDatePreset(5); // 所有
    const int zje = cx->grid()->model()->columnOf(QStringLiteral("zje"));
    EXPECT_EQ(cx->grid()->recordCount(), 6);
    EXPECT_EQ(cx->grid()->footerText(zje), Currency(Quotation::totals({"2000-01-01", "2099-12-31"}).sums.value("zje")).format(2));
    ASSERT_TRUE(cx->grid()->locate(QStringLiteral("id"), QStringLiteral("GJB")));
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除当前选中的估价单?"));
    cx->DeleteCurrent();
    EXPECT_EQ(cx->grid()->rowCount(), 5);
    EXPECT_EQ(cx->grid()->recordCount(), 5);
    EXPECT_FALSE(cx->grid()->locate(QStringLiteral("id"), QStringLiteral("GJB")));
    EXPECT_EQ(cx->grid()->footerText(zje), Currency(Quotation::totals({"2000-01-01", "2099-12-31"}).sums.value("zje")).format(2));
    EXPECT_EQ(count("select count(*) from Quotations where id = 'GJB'"), 0);
    // more quotations than a page: the listed ones are all of them, not the pages read
    exec(QStringLiteral("insert into Quotations (id, P_ID, WX_ZT, C_ID, C_Name, Date_Time, pj_je, wx_je, Other_je)"
                        " select 'GJX' || lpad(i::text, 3, '0'), 'P', 0, 'K1', '名K1', '2026-04-01 09:00:00', 1, 1, 0"
                        " from generate_series(1, 250) i"));
    cx->BitBtn1Click();
    EXPECT_EQ(cx->grid()->recordCount(), 255);
    EXPECT_LT(cx->grid()->model()->rowCount(), 255); // read a page at a time
    answerNextQuestion(Msg::Yes, QStringLiteral("是否要删除当前查询到的255条估价单?"));
    cx->DeleteListed();
    EXPECT_EQ(count("select count(*) from Quotations where WX_ZT = 0"), 0);
    EXPECT_EQ(cx->grid()->recordCount(), 0);
}

// The repair queries over two repair orders, a sale and a counter receipt.
class Queries : public Quote {
protected:
    void SetUp() override
    {
        Quote::SetUp();
        Posting::Document in;
        in.partnerId = QStringLiteral("S1");
        in.partnerName = QStringLiteral("供应商");
        in.lines = {Posting::Line{QStringLiteral("A1"), Currency(50), Currency(10)},
                    Posting::Line{QStringLiteral("B2"), Currency(50), Currency(8)}};
        Posting::postPurchase(in);
        exec(QStringLiteral("insert into RepairBasic (R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ)"
                            " values ('R2', '四轮定位', 'SLDW', 2, 60, 8, '')"));
        order1 = post(QStringLiteral("K1"), QStringLiteral("张车主"), 0, {QStringLiteral("R1")}, true, QStringLiteral("粤A12345"));
        order2 = post(QStringLiteral("K2"), QStringLiteral("李车主"), -10,
                      {QStringLiteral("R2"), QStringLiteral("R2"), QStringLiteral("R2")}, false, QStringLiteral("粤C55555"));
        Posting::Document sale;
        sale.partnerId = QStringLiteral("K1");
        sale.partnerName = QStringLiteral("张车主");
        sale.lines = {Posting::Line{QStringLiteral("B2"), Currency(1), Currency(20)}};
        sale.due = sale.paid = Currency(20);
        Posting::postSale(sale);
        Posting::Document pos;
        pos.lines = {Posting::Line{QStringLiteral("A1"), Currency(1), Currency(15)}};
        pos.due = pos.paid = Currency(15);
        Posting::postCounterSale(pos);
    }
    // A repair order of one part A1 and the given items (technician 王师傅), paid or on credit.
    QString post(const QString &customer, const QString &name, int days, const QStringList &items, bool paid, const QString &car)
    {
        const QDate day = QDate::currentDate().addDays(days);
        RepairOrder::Order o;
        o.number = RepairOrder::NextOrderNumber(day);
        WorkTables::StagedLine s;
        s.goods = QStringLiteral("A1");
        s.sl = 1;
        s.dj = 35;
        WorkTables::stage(WorkTables::Side::Repair, o.number, QStringLiteral("admin"), s);
        WorkTables::savePicker(WorkTables::Side::Repair, o.number);
        for (const QString &item : items) {
            const int id = WorkTables::Repair::stageItem(o.number, QStringLiteral("admin"), item, Currency(45), Currency(1), Currency(45));
            Q_UNUSED(id);
        }
        WorkTables::Repair::savePicker(o.number);
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select Auto_ID from T_Table where id = :v0 and wx_zt = 1"), {o.number});
        for (; !q.Eof(); q.Next()) WorkTables::Repair::setTechnician(q.Fields(0).AsInteger(), QStringLiteral("王师傅"));
        o.date = day;
        o.warehouse = W1;
        o.customerId = customer;
        o.customerName = name;
        o.settlement = QStringLiteral("现金");
        o.handler = QStringLiteral("赵经理");
        o.carNo = car;
        o.carType = QStringLiteral("轿车");
        o.allowNegative = true;
        const RepairOrder::Totals t = RepairOrder::totals(o.number);
        o.paid = paid ? t.parts + t.labour : Currency();
        return RepairOrder::post(o);
    }
    TF_wx_cx *openQuery()
    {
        cx.reset(qobject_cast<TF_wx_cx *>(FunctionRegistry::create(QStringLiteral("TF_wx_cx"))));
        cx->show();
        for (auto &p : cx->page) p.from->setDate(QDate::currentDate().addDays(-30));
        return cx.get();
    }
    int rows(int page)
    {
        cx->setActivePage(page);
        QTest::mouseClick(cx->page[page].query, Qt::LeftButton);
        return cx->activeGrid()->rowCount();
    }
    QString order1, order2;
    std::unique_ptr<TF_wx_cx> cx;
};

TEST_F(Queries, PagesFiltersAndTheirEdgeCases)
{
    openQuery();
    EXPECT_EQ(cx->grid()->rowCount(), 1); // creation: today's orders
    EXPECT_EQ(cx->grid()->currentValue(QStringLiteral("id")).toString(), order1);
    const struct { int page; std::function<void()> set; int rows; const char *what; } cases[] = {
        {0, [] {}, 2, "the month's orders"},
        {0, [this] { cx->AdvEdit2->setText(order2.mid(2, 8)); }, 1, "a number alone filters"},
        {0, [this] { cx->AdvEdit2->clear(); cx->AdvComboBox5->setCurrentText(QStringLiteral("k1")); }, 1, "customer code"},
        {0, [this] { cx->AdvComboBox5->setCurrentText(QString()); cx->AdvEdit1->setText(QStringLiteral("c555")); }, 1, "car number"},
        {0, [this] { cx->AdvEdit1->clear(); cx->page[0].from->setDate(QDate::currentDate()); cx->CheckBox1->setChecked(true); }, 1,
         "owing ignores the dates"},
        {1, [] {}, 4, "repair item lines only"},
        {1, [this] { cx->AdvComboBox8->setCurrentText(QStringLiteral("K2")); }, 0, "customer name only on the lines"},
        {1, [this] { cx->AdvComboBox8->setCurrentText(QString()); cx->AdvEdit5->setText(QStringLiteral("sldw")); }, 3, "item short name"},
        {2, [] {}, 4, "goods lines of every sales-side document"},
        {2, [this] { cx->AdvEdit8->setText(QStringLiteral("刹车")); }, 1, "goods name"},
        {3, [] {}, 1, "one technician"},
    };
    for (const auto &c : cases) {
        c.set();
        EXPECT_EQ(rows(c.page), c.rows) << c.what;
    }
    EXPECT_EQ(cx->DBGridEh4->currentValue(QStringLiteral("cs")).toInt(), 4); // lines, not orders
    cx->setActivePage(0);
    EXPECT_EQ(cx->grid()->currentValue(QStringLiteral("id")).toString(), order2);
    EXPECT_EQ(cx->grid()->currentValue(QStringLiteral("lr")).value<Currency>(),
              scalar(QStringLiteral("select YS_je - XS_CB - YH_je from PJ_CK where id = '%1'").arg(order2)));
}

// Pages of any size, each after the key of the previous one's last row, give the rows
// of one whole read in its order, and the footer aggregate equals the sums of those
// rows: the order, item and goods-line pages over a table of ranges.
TEST_F(Queries, PagesJoinToTheWholeListAndFootersAddItUp)
{
    using Reader = std::function<void(TMyADOQuery &, const QString &, const QString &, const QVariant &, int)>;
    using Summer = std::function<RepairQueries::Totals(const QString &, const QString &)>;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const struct Page {
        const char *name;
        Reader read;
        Summer sum;
        QStringList sums;
    } pages[] = {
        {"orders",
         [](TMyADOQuery &q, const QString &a, const QString &z, const QVariant &k, int n) {
             RepairQueries::openOrders(q, RepairQueries::OrderFilter{a, z}, k, n);
         },
         [](const QString &a, const QString &z) { return RepairQueries::orderTotals(RepairQueries::OrderFilter{a, z}); },
         {"pj_je", "wx_je", "ys_je", "ss_je", "yh_je", "qk", "lr"}},
        {"items",
         [](TMyADOQuery &q, const QString &a, const QString &z, const QVariant &k, int n) {
             RepairQueries::openItems(q, RepairQueries::ItemFilter{a, z}, k, n);
         },
         [](const QString &a, const QString &z) { return RepairQueries::itemTotals(RepairQueries::ItemFilter{a, z}); }, {"sl", "ze"}},
        {"parts",
         [](TMyADOQuery &q, const QString &a, const QString &z, const QVariant &k, int n) {
             RepairQueries::openParts(q, RepairQueries::PartFilter{a, z}, k, n);
         },
         [](const QString &a, const QString &z) { return RepairQueries::partTotals(RepairQueries::PartFilter{a, z}); }, {"sl", "zje", "lr"}},
    };
    const struct {
        QString from, to;
        int orders, items, parts;
    } ranges[] = {
        {QDate::currentDate().addDays(-30).toString(Qt::ISODate), today, 2, 4, 4},
        {today, today, 1, 1, 3},
        {QStringLiteral("2000-01-01"), QStringLiteral("2099-12-31"), 2, 4, 4},
        {QDate::currentDate().addDays(1).toString(Qt::ISODate), QStringLiteral("2099-12-31"), 0, 0, 0},
    };
    for (const auto &r : ranges) {
        for (const Page &p : pages) {
            const int expectedRows = QLatin1String(p.name) == QLatin1String("orders") ? r.orders
                                   : QLatin1String(p.name) == QLatin1String("items")  ? r.items
                                                                                      : r.parts;
            auto readAll = [&](int size) {
                QStringList keys;
                QHash<QString, Currency> sums;
                QVariant after;
                for (int page = 0; page < 20; ++page) {
                    TMyADOQuery q;
                    p.read(q, r.from, r.to, after, size);
                    int n = 0;
                    for (; !q.Eof(); q.Next(), ++n) {
                        after = q.FieldByName(QStringLiteral("kv_key")).Value();
                        keys << after.toString();
                        for (const QString &f : p.sums) sums[f] += q.FieldByName(f).AsCurrency();
                    }
                    if (n < size) break;
                }
                return std::make_pair(keys, sums);
            };
            const auto whole = readAll(1000);
            EXPECT_EQ(whole.first.size(), expectedRows) << p.name << " " << qPrintable(r.from);
            for (int size : {1, 2, 3})
                EXPECT_EQ(readAll(size).first, whole.first) << p.name << " " << qPrintable(r.from) << " pages of " << size;
            const RepairQueries::Totals t = p.sum(r.from, r.to);
            EXPECT_EQ(t.count, expectedRows) << p.name << " " << qPrintable(r.from);
            for (const QString &f : p.sums)
                EXPECT_EQ(t.sums.value(f).format(4), whole.second.value(f).format(4)) << p.name << " " << qPrintable(r.from) << " " << qPrintable(f);
        }
    }
}

// The footers of the goods-line and item-line pages over dates alone come from the
// kept day figure: after each change of a table of changes (a red strike, a deleted
// repair order, a renumbered one, changed prices and fees, a head lost while its lines
// stay, renamed and deleted goods items and repair items) they equal the sums of the
// lines each page lists, over a table of ranges, and the kept figure equals a fresh
// sum of the journal.
TEST_F(Queries, LineFootersFollowEveryChangeOfLinesHeadsAndCodes)
{
    auto text = [](const QString &sql) {
        TMyADOQuery q;
        DMx::OpenSQL(q, sql, {});
        return q.Eof() ? QString() : q.Fields(0).AsString();
    };
    const QString sale = text(QStringLiteral("select id from PJ_CK where id like 'CK%'"));
    const QString receipt = text(QStringLiteral("select id from PJ_CK where id like 'LS%'"));
    const QString renumbered = order1.left(order1.size() - 4) + QStringLiteral("9999");
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_FALSE(sale.isEmpty());
    ASSERT_FALSE(receipt.isEmpty());
    const struct {
        const char *what;
        QStringList sql;
        int parts, items; // lines each page lists over all dates afterwards
    } changes[] = {
        {"as posted", {}, 4, 4},
        {"the sale red-struck", {QStringLiteral("select p_ReverseDocument(1, '%1', 4, true, '%2', 'admin', null)").arg(sale, now)}, 3, 4},
        {"a repair order deleted",
         {QStringLiteral("select p_ReverseDocument(3, '%1', 6, true, '%2', 'admin', '删除')").arg(order2, now)}, 2, 1},
        {"a repair order renumbered, head first",
         {QStringLiteral("update PJ_CK set id = '%1' where id = '%2'").arg(renumbered, order1),
          QStringLiteral("update StockChange set id = '%1' where id = '%2'").arg(renumbered, order1)}, 2, 1},
        {"prices, costs and fees changed",
         {QStringLiteral("update StockChange set Dj = Dj + 1.5, Cb = Cb - 0.25, ze = ze + 7 where id = '%1'").arg(renumbered)}, 2, 1},
        {"lines moved to the day before",
         {QStringLiteral("update StockChange set Date_Time = '%1' where id = '%2'")
              .arg(QDate::currentDate().addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 08:00:00"), renumbered)}, 2, 1},
        {"a head lost, its lines kept", {QStringLiteral("delete from PJ_CK where id = '%1'").arg(receipt)}, 1, 1},
        {"the head back after its lines",
         {QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt) values ('%1', '%2', 1)").arg(receipt, now)}, 2, 1},
        {"a goods item renamed, then its lines",
         {QStringLiteral("update PartBasic set P_ID = 'A9' where P_ID = 'A1'"),
          QStringLiteral("update StockChange set P_ID = 'A9' where P_ID = 'A1'")}, 2, 1},
        {"a goods item deleted before its lines", {QStringLiteral("delete from PartBasic where P_ID = 'A9'")}, 0, 1},
        {"the goods item back", {QStringLiteral("insert into PartBasic (P_ID, P_Name) values ('A9', '配件')")}, 2, 1},
        {"its lines deleted", {QStringLiteral("delete from StockChange where P_ID = 'A9'")}, 0, 1},
        {"a repair item renamed, then its lines",
         {QStringLiteral("update RepairBasic set R_ID = 'R9' where R_ID = 'R1'"),
          QStringLiteral("update StockChange set P_ID = 'R9' where P_ID = 'R1'")}, 0, 1},
        {"a repair item deleted before its lines", {QStringLiteral("delete from RepairBasic where R_ID = 'R9'")}, 0, 0},
        {"the repair item back", {QStringLiteral("insert into RepairBasic (R_ID, R_Name) values ('R9', '项目')")}, 0, 1},
    };
    using Reader = std::function<void(TMyADOQuery &, const QString &, const QString &)>;
    using Summer = std::function<RepairQueries::Totals(const QString &, const QString &)>;
    const struct {
        const char *name;
        Reader read;
        Summer sum;
        QStringList sums;
    } pages[] = {
        {"goods lines",
         [](TMyADOQuery &q, const QString &a, const QString &z) { RepairQueries::openParts(q, RepairQueries::PartFilter{a, z}, QVariant(), 1000); },
         [](const QString &a, const QString &z) { return RepairQueries::partTotals(RepairQueries::PartFilter{a, z}); }, {"sl", "zje", "lr"}},
        {"item lines",
         [](TMyADOQuery &q, const QString &a, const QString &z) { RepairQueries::openItems(q, RepairQueries::ItemFilter{a, z}, QVariant(), 1000); },
         [](const QString &a, const QString &z) { return RepairQueries::itemTotals(RepairQueries::ItemFilter{a, z}); }, {"sl", "ze"}},
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    const QString ranges[][2] = {
        {QDate::currentDate().addDays(-30).toString(Qt::ISODate), today},
        {today, today},
        {yesterday, yesterday},
        {QStringLiteral("2000-01-01"), QStringLiteral("2099-12-31")},
        {today, QStringLiteral("2000-01-01")},
    };
    for (const auto &c : changes) {
        for (const QString &sql : c.sql) exec(sql);
        for (const auto &p : pages) {
            for (const auto &r : ranges) {
                TMyADOQuery q;
                p.read(q, r[0], r[1]);
                qint64 n = 0;
                QHash<QString, Currency> sums;
                for (; !q.Eof(); q.Next(), ++n)
                    for (const QString &f : p.sums) sums[f] += q.FieldByName(f).AsCurrency();
                const std::string where = std::string(c.what) + ", " + p.name + " " + qPrintable(r[0]) + ".." + qPrintable(r[1]);
                if (r[0] == QLatin1String("2000-01-01"))
                    EXPECT_EQ(n, p.name == std::string("goods lines") ? c.parts : c.items) << where;
                const RepairQueries::Totals t = p.sum(r[0], r[1]);
                EXPECT_EQ(t.count, n) << where;
                for (const QString &f : p.sums)
                    EXPECT_EQ(t.sums.value(f).format(4).toStdString(), sums.value(f).format(4).toStdString()) << where << " " << qPrintable(f);
            }
        }
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0) << c.what;
    }
}

TEST_F(Queries, JumpsCopyNumberTechnicianAndDates)
{
    openQuery();
    cx->page[0].from->setDate(QDate::currentDate().addDays(-20));
    EXPECT_EQ(rows(0), 2);
    ASSERT_TRUE(cx->grid()->locate(QStringLiteral("id"), order2));
    cx->ItemsOfOrder();
    EXPECT_EQ(cx->activePage(), 1);
    EXPECT_EQ(cx->AdvEdit4->text(), order2);
    EXPECT_EQ(cx->page[1].from->date(), QDate::currentDate().addDays(-20));
    EXPECT_EQ(cx->DBGridEh2->rowCount(), 3);
    cx->PartsOfOrder(); // from page 2
    EXPECT_EQ(cx->activePage(), 2);
    EXPECT_EQ(cx->AdvEdit7->text(), order2);
    EXPECT_EQ(cx->DBGridEh3->rowCount(), 1);
    cx->ItemsOfOrder(); // from page 3
    EXPECT_EQ(cx->activePage(), 1);
    EXPECT_EQ(cx->DBGridEh2->rowCount(), 3);
    cx->setActivePage(0);
    ASSERT_TRUE(cx->grid()->locate(QStringLiteral("id"), order1));
    cx->PartsOfOrder();
    EXPECT_EQ(cx->activePage(), 2);
    EXPECT_EQ(cx->AdvEdit7->text(), order1);
    EXPECT_EQ(cx->DBGridEh3->rowCount(), 1);
    // the technician: selected, dates copied, the list kept until queried
    cx->page[3].from->setDate(QDate::currentDate().addDays(-12));
    EXPECT_EQ(rows(3), 1);
    cx->AdvEdit4->clear();
    const int before = cx->DBGridEh2->rowCount();
    cx->ItemsOfTechnician();
    EXPECT_EQ(cx->activePage(), 1);
    EXPECT_EQ(cx->AdvComboBox2->currentText(), QStringLiteral("王师傅"));
    EXPECT_EQ(cx->page[1].from->date(), QDate::currentDate().addDays(-12));
    EXPECT_EQ(cx->DBGridEh2->rowCount(), before);
    EXPECT_EQ(rows(1), 4);
    // a technician not in the list selects nothing: the query then takes lines without one
    exec(QStringLiteral("update StockChange set Personnel_Name_wx = '离职技师' where id = '%1'").arg(order1));
    EXPECT_EQ(rows(3), 2);
    ASSERT_TRUE(cx->DBGridEh4->locate(QStringLiteral("Personnel_Name_wx"), QStringLiteral("离职技师")));
    cx->ItemsOfTechnician();
    EXPECT_EQ(cx->AdvComboBox2->currentIndex(), -1);
    EXPECT_EQ(rows(1), 0);
    // "查看单据" reprints the order of the row
    cx->setActivePage(0);
    QTest::mouseClick(cx->page[0].query, Qt::LeftButton);
    printed.clear();
    cx->DocumentClick();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].second.variables.value(QStringLiteral("单号")), cx->grid()->currentValue(QStringLiteral("id")).toString());
}
} // namespace
