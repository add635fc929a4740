// The sales and purchase queries opened from their hubs as the main window opens
// them, over a fixture of sales, an exchange, a counter receipt, returns, one goods
// item sold in two units and a class tree: every tab and filter, the detail grids,
// the states that follow the tab, documents previewed, labels, and the un-settle and
// delete actions plugged in from outside.
#include "backoffice/main/p_tm_yn.h"
#include "backoffice/reports/p_p_rkth.h"
#include "backoffice/reports/p_s_xs_th.h"
#include "backoffice/reports/postedactions.h"
#include "backoffice/reports/reversaldialogs.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/base/labelrecords.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/formhost.h"
#include "core/formkit/p_popedom.h"
#include "core/report/labels.h"
#include "core/reportui/documentprinter.h"
#include "core/reportui/reportpreview.h"
#include "tests/backoffice/reports/reportformtest.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

namespace {
const QDate May1(2024, 5, 1), May31(2024, 5, 31);

class DocQueriesTest : public ReportFormTest {
protected:
    void SetUp() override
    {
        ReportFormTest::SetUp();
        exec(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '张三', 0), ('002', '李四', 0)"));
        exec(QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Stop) values ('C1', '客户乙', 'KHY', '138', 0)"));
        exec(QStringLiteral("insert into Member (M_ID, M_Name, M_NameShort, M_Tel, M_State) values ('M1', '会员丁', 'HYD', '137', 0)"));
        exec(QStringLiteral("insert into ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Tel, Provide_Stop) values"
                            " ('S1', '宏达批发', 'HDPF', '0571', 0), ('S2', '远方贸易', 'YFMY', '', 0)"));
        exec(QStringLiteral("delete from Part_Class"));
        exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', '01', '所有类型'),"
                            " ('01', '0101', '饮料'), ('0101', '010101', '碳酸'), ('01', '0102', '日用')"));
        exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Type, P_Specifications, P_Tm, P_Brand, P_Address,"
                            " P_RetailPrice, P_Member_Price) values"
                            " ('A1', '可乐', 'KL', '瓶', '500ml', '010101', '6900001', '可口', '上海', 3.5, 3),"
                            " ('B1', '毛巾', 'MJ', '个', '大', '0102', '6900002', '洁丽', '杭州', 12, 11),"
                            " ('D1', '样品', 'YP', '个', '', '0102', '', '', '', 1, 1)"));
        // sales side: a sale, a return of 3 at 10, an exchange, a counter receipt, a
        // goods item sold in two units, a repair bill that never shows, a later sale
        exec(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, XS_CB, FK_Xj, Personnel_Name,"
                            " Settlement, InvoiceNO, Dj_zt, U_Name) values"
                            " ('XS1', '2024-05-04 10:00:00', 'C1', '客户乙', '主仓库', 50, 40, 2, 3, 20, 40, '李四', '现金', 'FP-1', 1, 'admin'),"
                            " ('XT1', '2024-05-05 10:00:00', 'C1', '客户乙', '主仓库', -30, -30, 0, 0, -12, -30, '李四', '现金', '', 2, 'admin'),"
                            " ('HH1', '2024-05-06 10:00:00', 'C1', '客户乙', '主仓库', 5, 5, 0, 0, 2, 5, '李四', '现金', '', 1, 'admin'),"
                            " ('LS1', '2024-05-07 10:00:00', 'M1', '会员丁', '主仓库', 9, 9, 0, 0, 4, 9, '', '现金', '', 1, 'admin'),"
                            " ('XS2', '2024-05-08 10:00:00', 'C1', '客户乙', '二号库', 144, 144, 0, 0, 100, 144, '张三', '现金', '', 1, 'admin'),"
                            " ('WX1', '2024-05-09 10:00:00', 'C1', '客户乙', '主仓库', 100, 100, 0, 0, 0, 100, '张三', '现金', '', 4, 'admin'),"
                            " ('XS9', '2024-06-01 00:00:00', 'C1', '客户乙', '主仓库', 70, 70, 0, 0, 0, 70, '李四', '现金', '', 1, 'admin')"));
        line("XS1", 4, "A1", 10, 5, 1, "2024-05-04 10:00:00", "客户乙", "主仓库", "李四", "瓶", "");
        line("XT1", 5, "A1", 10, -3, 1, "2024-05-05 10:00:00", "客户乙", "主仓库", "李四", "瓶", "");
        line("HH1", 4, "B1", 15, 1, 1, "2024-05-06 10:00:00", "客户乙", "主仓库", "李四", "个", "");
        line("HH1", 5, "A1", 10, -1, 1, "2024-05-06 10:00:00", "客户乙", "主仓库", "李四", "瓶", "");
        line("LS1", 4, "A1", 5, 2, 0.9, "2024-05-07 10:00:00", "会员丁", "主仓库", "", "瓶", "");
        line("XS2", 4, "B1", 120, 1, 1, "2024-05-08 10:00:00", "客户乙", "二号库", "张三", "箱", "");
        line("XS2", 4, "B1", 12, 2, 1, "2024-05-08 10:00:00", "客户乙", "二号库", "张三", "个", "");
        line("WX1", 6, "A1", 20, 1, 1, "2024-05-09 10:00:00", "客户乙", "主仓库", "张三", "瓶", "");
        line("XS9", 4, "A1", 70, 1, 1, "2024-06-01 00:00:00", "客户乙", "主仓库", "李四", "瓶", "");
        // purchase side: receipts of 10 at 2 and a return of 5 at 3; a receipt with and
        // without a barcode on its lines and a line of quantity 0
        exec(QStringLiteral("insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, W_Name, YF_je, SF_je, YH_je, yfk_je, Personnel_Name,"
                            " Settlement, InvoiceNO, Dj_zt, U_Name) values"
                            " ('RK1', '2024-05-02 09:00:00', 'S1', '宏达批发', '主仓库', 20, 10, 0, 0, '张三', '现金', 'FP-9', 1, 'admin'),"
                            " ('CT1', '2024-05-03 09:00:00', 'S1', '宏达批发', '主仓库', -15, -15, 0, 0, '张三', '现金', '', 2, 'admin'),"
                            " ('RK2', '2024-05-04 09:00:00', 'S2', '远方贸易', '二号库', 20, 20, 0, 0, '李四', '现金', '', 1, 'admin')"));
        line("RK1", 2, "A1", 2, 10, 1, "2024-05-02 09:00:00", "宏达批发", "主仓库", "张三", "瓶", "");
        line("CT1", 3, "A1", 3, -5, 1, "2024-05-03 09:00:00", "宏达批发", "主仓库", "张三", "瓶", "");
        line("RK2", 2, "B1", 5, 4, 1, "2024-05-04 09:00:00", "远方贸易", "二号库", "李四", "个", "6901");
        line("RK2", 2, "D1", 7, 0, 1, "2024-05-04 09:00:00", "远方贸易", "二号库", "李四", "个", "");
        DocumentPrinter::setDefaultSink([this](const Report::Template &t, const Report::ReportData &) { printed << t.name; });
    }
    void TearDown() override
    {
        for (auto s : {PostedActions::Side::Sales, PostedActions::Side::Purchase})
            for (auto o : {PostedActions::Operation::Unsettle, PostedActions::Operation::Delete}) PostedActions::setAction(s, o, {});
        Globals::SysTm_lx = 0;
        ReportFormTest::TearDown();
    }
    static void line(const char *id, int zt, const char *goods, double dj, double sl, double dzl, const char *at, const char *partner,
                     const char *w, const char *handler, const char *unit, const char *barcode)
    {
        exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Unit_SL, Cb, dzl, Date_Time, U_Name, W_Name, DW_Name,"
                            " Personnel_Name, T_P_Unit, T_P_Tm, wx_zt) values (:v0, :v1, '', :v2, :v3, :v4, :v4, 4, :v5, :v6, 'admin', :v7, :v8,"
                            " :v9, :v10, :v11, 0)"),
             {QLatin1String(id), zt, QLatin1String(goods), dj, sl, dzl, QLatin1String(at), QString::fromUtf8(w), QString::fromUtf8(partner),
              QString::fromUtf8(handler), QString::fromUtf8(unit), QLatin1String(barcode)});
    }
    // Opens a query as its hub button does.
    template <typename F> F *open(const char *name)
    {
        auto *f = qobject_cast<F *>(window->OpenFunction(QLatin1String(name)));
        if (f) QApplication::setActiveWindow(window.get());
        return f;
    }
    static void query(TDocQueryForm *f, int tab)
    {
        f->setActivePage(tab);
        f->DateTimePicker1->setDate(May1);
        f->DateTimePicker2->setDate(May31);
        f->BitBtn1->click();
    }
    QStringList printed;
};

const QStringList DocFields{QStringLiteral("id")};
} // namespace

TEST_F(DocQueriesTest, SalesTabsAndFilters)
{
    start();
    auto *f = open<TF_S_XS_TH>("F_S_XS_TH");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->objectName(), QStringLiteral("F_S_XS_TH"));
    struct Case {
        const char *name;
        int tab;
        int type;
        const char *search, *partner, *warehouse, *handler;
        QStringList fields;
        QStringList expected;
    };
    const QStringList ids{QStringLiteral("id")};
    const QStringList line{QStringLiteral("id"), QStringLiteral("P_ID"), QStringLiteral("sl"), QStringLiteral("zje")};
    const Case cases[] = {
        {"all documents, newest first", 0, 0, "", "", "", "", ids, {"XS2", "LS1", "HH1", "XT1", "XS1"}},
        {"sales only", 0, 1, "", "", "", "", ids, {"XS2", "LS1", "HH1", "XS1"}},
        {"returns only", 0, 2, "", "", "", "", ids, {"XT1"}},
        {"invoice contained", 0, 0, "fp-", "", "", "", ids, {"XS1"}},
        {"partner exact", 0, 0, "", "会员丁", "", "", ids, {"LS1"}},
        {"partner partial finds nothing", 0, 0, "", "会员", "", "", ids, {}},
        {"warehouse", 0, 0, "", "", "二号库", "", ids, {"XS2"}},
        {"handler", 0, 0, "", "", "", "李四", ids, {"HH1", "XT1", "XS1"}},
        {"lines: a return of 3 at 10", 2, 2, "", "", "", "", line, {"HH1/A1/-1.000/-10.00", "XT1/A1/-3.000/-30.00"}},
        {"lines: sales only", 2, 1, "LS1", "", "", "", line, {"LS1/A1/2.000/9.00"}},
        {"lines by goods text", 2, 0, "毛巾", "客户乙", "", "", line, {"XS2/B1/2.000/24.00", "XS2/B1/1.000/120.00", "HH1/B1/1.000/15.00"}},
        {"summary: one goods item in two units", 1, 0, "", "", "", "",
         {QStringLiteral("P_ID"), QStringLiteral("T_P_Unit"), QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("NoteName")},
         {"A1/瓶/3.000/19.00/碳酸", "B1/个/3.000/39.00/日用", "B1/箱/1.000/120.00/日用"}},
        {"classes", 3, 0, "", "", "", "",
         {QStringLiteral("splx"), QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("thsl"), QStringLiteral("thje"),
          QStringLiteral("zsl"), QStringLiteral("zje")},
         {"日用/4.000/159.00/0.000/0.00/4.000/159.00", "碳酸/7.000/59.00/4.000/40.00/3.000/19.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f->AdvEdit1->setText(QString::fromUtf8(c.search));
        f->AdvEditBtn2->setText(QString::fromUtf8(c.partner));
        {
            const QSignalBlocker b1(f->AdvComboBox1), b2(f->AdvComboBox2), b4(f->AdvComboBox4);
            f->AdvComboBox1->setCurrentIndex(c.type);
            f->AdvComboBox2->setCurrentIndex(qMax(0, f->AdvComboBox2->findText(QString::fromUtf8(c.warehouse))));
            f->AdvComboBox4->setCurrentIndex(qMax(0, f->AdvComboBox4->findText(QString::fromUtf8(c.handler))));
        }
        query(f, c.tab);
        EXPECT_EQ(rows(f->activeGrid(), c.fields), c.expected);
    }
    // footers over the whole result; profit = due - cost - discount
    f->AdvEdit1->clear();
    f->AdvEditBtn2->clear();
    f->AdvComboBox1->setCurrentIndex(0);
    f->AdvComboBox4->setCurrentIndex(0);
    query(f, 0);
    EXPECT_EQ(f->grid()->footerText(f->grid()->model()->columnOf(QStringLiteral("YS_je"))), QStringLiteral("178.00"));
    EXPECT_EQ(f->grid()->footerText(f->grid()->model()->columnOf(QStringLiteral("lr"))), QStringLiteral("62.00"));
    // a first day after the last: nothing, and no message
    const int shown = int(TestSupport::shownMessages().size());
    f->DateTimePicker1->setDate(May31);
    f->DateTimePicker2->setDate(May1);
    f->BitBtn1->click();
    EXPECT_EQ(f->grid()->rowCount(), 0);
    EXPECT_TRUE(f->Label_Number->text().isEmpty());
    EXPECT_EQ(TestSupport::shownMessages().size(), shown);
}

TEST_F(DocQueriesTest, SalesDetailGridsCommandsAndTabStates)
{
    start();
    auto *f = open<TF_S_XS_TH>("F_S_XS_TH");
    ASSERT_TRUE(f);
    // states follow the tab however it becomes active
    const auto states = [f] {
        return QString::number(f->AdvEditBtn1->isEnabled()) + QString::number(f->SpeedButton5->isEnabled()) +
               QString::number(f->SpeedButton6->isEnabled());
    };
    EXPECT_EQ(states(), QStringLiteral("011"));
    EXPECT_EQ(f->AdvEditBtn1->text(), QStringLiteral("商品类型"));
    query(f, 0);
    // the documents' lower grid: a return's quantities as magnitudes
    f->grid()->locate(QStringLiteral("id"), QStringLiteral("XT1"));
    EXPECT_EQ(f->Label_Number->text(), QStringLiteral("XT1"));
    EXPECT_EQ(rows(f->DBGridEh2, {QStringLiteral("sl"), QStringLiteral("zje")}), QStringList{QStringLiteral("3.000/30.00")});
    // F4 previews the document of its kind
    press(Qt::Key_F4);
    EXPECT_EQ(printed, QStringList{QStringLiteral("xsthd.xml")});
    // 查看本单明细: the number into the search edit, the lines tab queried
    f->grid()->locate(QStringLiteral("id"), QStringLiteral("XS2"));
    f->N_DocumentLines->trigger();
    EXPECT_EQ(f->activePage(), int(TDocQueryForm::Lines));
    EXPECT_EQ(f->AdvEdit1->text(), QStringLiteral("XS2"));
    EXPECT_EQ(states(), QStringLiteral("100"));
    EXPECT_EQ(rows(f->DBGridEh5, {QStringLiteral("id")}), (QStringList{QStringLiteral("XS2"), QStringLiteral("XS2")}));
    press(Qt::Key_F4);
    EXPECT_EQ(printed.last(), QStringLiteral("xsd.xml"));
    // the summary's lower grid ignores every filter but the dates
    f->AdvEdit1->clear();
    f->AdvComboBox4->setCurrentIndex(f->AdvComboBox4->findText(QStringLiteral("李四")));
    query(f, 1);
    f->DBGridEh3->locate(QStringLiteral("P_ID"), QStringLiteral("A1"));
    EXPECT_EQ(f->Label_Goods->text(), QStringLiteral("A1"));
    EXPECT_EQ(rows(f->DBGridEh4, {QStringLiteral("id")}),
              (QStringList{QStringLiteral("LS1"), QStringLiteral("HH1"), QStringLiteral("XT1"), QStringLiteral("XS1")}));
    // F4 does nothing on the summary
    printed.clear();
    press(Qt::Key_F4);
    EXPECT_TRUE(printed.isEmpty());
    // 查看该商品明细 (double click on the summary)
    emit f->DBGridEh3->rowDoubleClicked(f->DBGridEh3->currentRow());
    EXPECT_EQ(f->activePage(), int(TDocQueryForm::Lines));
    EXPECT_EQ(f->AdvEdit1->text(), QStringLiteral("A1"));
    // the class panel: a class chooses itself and its sub-classes
    f->AdvComboBox4->setCurrentIndex(0);
    f->setActivePage(TDocQueryForm::Classes);
    f->SpeedButton2->click();
    ASSERT_TRUE(f->Panel_Class->isVisible());
    QTreeWidgetItem *drinks = f->RzTreeView1->findItems(QStringLiteral("饮料"), Qt::MatchRecursive).value(0);
    ASSERT_TRUE(drinks);
    f->RzTreeView1->setCurrentItem(drinks);
    f->AdvEdit1->clear();
    QTest::mouseClick(f->Panel_Class->findChild<QPushButton *>(QStringLiteral("Button_ClassOk")), Qt::LeftButton);
    EXPECT_FALSE(f->Panel_Class->isVisible());
    EXPECT_EQ(f->AdvEditBtn1->text(), QStringLiteral("饮料"));
    EXPECT_EQ(f->classCodes(), (QStringList{QStringLiteral("010101"), QStringLiteral("0101")}));
    EXPECT_EQ(rows(f->DBGridEh6, {QStringLiteral("splx")}), QStringList{QStringLiteral("碳酸")});
    // the documents tab: the class edit is disabled and the class ignored
    f->setActivePage(TDocQueryForm::Documents);
    EXPECT_EQ(states(), QStringLiteral("011"));
    f->BitBtn1->click();
    EXPECT_EQ(f->grid()->rowCount(), 5);
}

TEST_F(DocQueriesTest, UnsettleAndDeleteGoThroughThePluggedActions)
{
    start();
    auto *f = open<TF_S_XS_TH>("F_S_XS_TH");
    ASSERT_TRUE(f);
    query(f, 0);
    // the reversal un-settles the current document after its dialog
    ASSERT_TRUE(f->grid()->locate(QStringLiteral("id"), QStringLiteral("XS2")));
    answerNextDialogOf<TF_wx_fjz>([](TF_wx_fjz *) { return int(QDialog::Accepted); });
    f->SpeedButton5->click();
    EXPECT_TRUE(wasShown(QStringLiteral("反结账完成！")));
    EXPECT_FALSE(f->grid()->locate(QStringLiteral("id"), QStringLiteral("XS2")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from TempSheet where zt = 4 and dj_bz = '反结帐单据:XS2'")).toInt(), 2);
    QList<PostedActions::PostedDocument> seen;
    PostedActions::setAction(PostedActions::Side::Sales, PostedActions::Operation::Delete,
                             [&](QWidget *, const PostedActions::PostedDocument &d) {
                                 seen << d;
                                 exec(QStringLiteral("delete from PJ_CK where id = :v0"), {d.id});
                                 return true;
                             });
    f->grid()->locate(QStringLiteral("id"), QStringLiteral("XS1"));
    f->SpeedButton6->click();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].id, QStringLiteral("XS1"));
    EXPECT_EQ(seen[0].partnerId, QStringLiteral("C1"));
    EXPECT_EQ(seen[0].partner, QStringLiteral("客户乙"));
    EXPECT_EQ(seen[0].dateTime, QStringLiteral("2024-05-04 10:00:00"));
    EXPECT_EQ(seen[0].warehouse, QStringLiteral("主仓库"));
    EXPECT_EQ(seen[0].djZt, 1);
    EXPECT_EQ(seen[0].amount, Currency(50));
    // the list was read again with its last query: the first row current
    EXPECT_EQ(f->grid()->rowCount(), 3);
    EXPECT_EQ(f->grid()->currentValue(QStringLiteral("id")).toString(), QStringLiteral("LS1"));
    // without the right: the no-right box, the action not called
    Globals::CurrentUserName = QStringLiteral("经理");
    Globals::UserRights[size_t(Rights::Sale)][20] = u'0';
    bool refused = false;
    answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
    f->SpeedButton6->click();
    EXPECT_TRUE(refused);
    EXPECT_EQ(seen.size(), 1);
    // an empty list: the action is not called
    Globals::UserRights[size_t(Rights::Sale)][20] = u'1';
    f->DateTimePicker1->setDate(QDate(2020, 1, 1));
    f->DateTimePicker2->setDate(QDate(2020, 1, 1));
    f->BitBtn1->click();
    f->SpeedButton6->click();
    EXPECT_EQ(seen.size(), 1);
    PostedActions::setAction(PostedActions::Side::Sales, PostedActions::Operation::Delete, {});
}

TEST_F(DocQueriesTest, PurchaseTabsAverageAndMagnitudes)
{
    start();
    auto *f = open<TF_P_RKTH>("F_P_RKTH");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->AdvEditBtn1->text(), QStringLiteral("所有类型"));
    EXPECT_TRUE(f->AdvEditBtn1->isEnabled());
    query(f, 0);
    EXPECT_EQ(rows(f->grid(), {QStringLiteral("id"), QStringLiteral("qk")}),
              (QStringList{QStringLiteral("RK2/0.00"), QStringLiteral("CT1/0.00"), QStringLiteral("RK1/10.00")}));
    // a return's lines as magnitudes under its document
    f->grid()->locate(QStringLiteral("id"), QStringLiteral("CT1"));
    EXPECT_EQ(rows(f->DBGridEh2, {QStringLiteral("sl"), QStringLiteral("zje")}), QStringList{QStringLiteral("5.000/15.00")});
    press(Qt::Key_F4);
    EXPECT_EQ(printed, QStringList{QStringLiteral("thd.xml")});
    // summary: receipts of 10 at 2 and a return of 5 at 3; a quantity of 0 gives price 0
    query(f, 1);
    EXPECT_EQ(rows(f->DBGridEh3, {QStringLiteral("P_ID"), QStringLiteral("rksl"), QStringLiteral("rkje"), QStringLiteral("zje")}),
              (QStringList{QStringLiteral("A1/5.000/2.33/5.00"), QStringLiteral("B1/4.000/5.00/20.00"), QStringLiteral("D1/0.000/0.00/0.00")}));
    EXPECT_EQ(f->DBGridEh3->model()->value(f->DBGridEh3->sourceRow(0), QStringLiteral("rkje")).value<Currency>(), Currency::fromRaw(23333));
    query(f, 2);
    EXPECT_EQ(rows(f->DBGridEh5, {QStringLiteral("id"), QStringLiteral("sl"), QStringLiteral("zje")}).filter(QStringLiteral("CT1")),
              QStringList{QStringLiteral("CT1/-5.000/-15.00")});
    query(f, 3);
    EXPECT_EQ(rows(f->DBGridEh6, {QStringLiteral("splx"), QStringLiteral("jhsl"), QStringLiteral("jhje"), QStringLiteral("thsl"),
                                  QStringLiteral("thje"), QStringLiteral("zsl"), QStringLiteral("zje")}),
              (QStringList{QStringLiteral("日用/4.000/20.00/0.000/0.00/4.000/20.00"), QStringLiteral("碳酸/10.000/20.00/5.000/15.00/5.000/5.00")}));
    // the supplier filter: exact name
    f->AdvEditBtn2->setText(QStringLiteral("远方贸易"));
    query(f, 0);
    EXPECT_EQ(rows(f->grid(), DocFields), QStringList{QStringLiteral("RK2")});
    // a class set on the documents tab: no effect there, applied on the next tab queried
    f->AdvEditBtn2->clear();
    f->RzTreeView1->setCurrentItem(f->RzTreeView1->findItems(QStringLiteral("碳酸"), Qt::MatchRecursive).value(0));
    f->ClassOkClick();
    EXPECT_EQ(f->grid()->rowCount(), 3);
    query(f, 2);
    EXPECT_EQ(rows(f->DBGridEh5, {QStringLiteral("P_ID")}), (QStringList{QStringLiteral("A1"), QStringLiteral("A1")}));
}

TEST_F(DocQueriesTest, LabelsFollowTheBarcodeModeAndTheCount)
{
    QDir().mkpath(home->path() + QStringLiteral("/BarCode"));
    QFile::copy(qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/BarCode/roll_40x30_code128.xml"),
                home->path() + QStringLiteral("/BarCode/roll_40x30_code128.xml"));
    SettingsFiles::sysSetup().WriteString(QStringLiteral("TM_Report"), QStringLiteral("AdvComboBox1"), QStringLiteral("roll_40x30_code128.xml"));
    start();
    auto *f = open<TF_P_RKTH>("F_P_RKTH");
    ASSERT_TRUE(f);
    query(f, 2);
    struct Case {
        int mode;
        const char *goods;
        int count;
        const char *barcode; // label 1's barcode text; nullptr: no label filled
    };
    const Case cases[] = {{0, "B1", 2, "6901"}, {0, "A1", 1, nullptr}, {1, "B1", 3, "B1"}, {2, "B1", 1, "6901"}, {2, "A1", 2, "A1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 goods %2").arg(c.mode).arg(QLatin1String(c.goods)).toStdString());
        Globals::SysTm_lx = c.mode;
        DmServices::LabelRecords()[1][0] = QStringLiteral("left over");
        ASSERT_TRUE(f->DBGridEh5->locate(QStringLiteral("P_ID"), QLatin1String(c.goods)));
        // the prompt refuses 0, then takes the count
        answerNextDialogOf<TF_TM_Yn>([&](TF_TM_Yn *d) {
            d->AdvEdit3->setText(QStringLiteral("0"));
            d->Button1Click();
            EXPECT_TRUE(wasShown(QStringLiteral("打印数量不能为0！")));
            d->AdvEdit3->setText(QString::number(c.count));
            d->Button1Click();
            return d->result();
        });
        int labels = -1;
        answerNextDialogOf<TF_ReportPreview>([&](TF_ReportPreview *p) {
            labels = p->document().pageCount();
            return int(QDialog::Rejected);
        });
        f->N_Labels->trigger();
        EXPECT_GE(labels, 1);
        if (c.barcode) {
            EXPECT_EQ(DmServices::LabelRecords()[size_t(c.count)][2], QLatin1String(c.barcode));
            EXPECT_EQ(DmServices::LabelRecords()[1][0], QLatin1String(c.goods));
            EXPECT_TRUE(DmServices::LabelRecords()[size_t(c.count) + 1][0].isEmpty());
        } else {
            EXPECT_TRUE(DmServices::LabelRecords()[1][0].isEmpty());
        }
    }
    // a count over what the label table holds is refused before anything is written
    Globals::SysTm_lx = 1;
    DmServices::LabelRecords()[1][0] = QStringLiteral("kept");
    answerNextDialogOf<TF_TM_Yn>([](TF_TM_Yn *d) {
        d->AdvEdit3->setText(QStringLiteral("1001"));
        d->Button1Click();
        return d->result();
    });
    f->N_Labels->trigger();
    EXPECT_EQ(DmServices::LabelRecords()[1][0], QStringLiteral("kept"));
    EXPECT_EQ(TestSupport::shownMessages().last().request.text, Labels::overCapacityText(1001));
}

TEST_F(DocQueriesTest, HubButtonsTestTheirRights)
{
    start();
    Globals::CurrentUserName = QStringLiteral("经理");
    for (const auto &[name, module] : {std::pair{"F_S_XS_TH", int(Rights::Sale)}, std::pair{"F_P_RKTH", int(Rights::Purchase)}}) {
        SCOPED_TRACE(name);
        Globals::UserRights[size_t(module)][4] = u'0';
        bool refused = false;
        answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
        EXPECT_EQ(window->OpenFunction(QLatin1String(name)), nullptr);
        EXPECT_TRUE(refused);
        Globals::UserRights[size_t(module)][4] = u'1';
        QWidget *first = window->OpenFunction(QLatin1String(name));
        ASSERT_TRUE(first);
        EXPECT_EQ(window->OpenFunction(QLatin1String(name)), first);
    }
}

TEST_F(DocQueriesTest, RankingsOpenTheLinesTabModallyWithAPreset)
{
    bool shown = false;
    answerNextDialogOf<TKvFormDialog>([&](TKvFormDialog *d) {
        auto *f = qobject_cast<TF_S_XS_TH *>(d->form());
        EXPECT_TRUE(f);
        if (!f) return int(QDialog::Rejected);
        shown = true;
        EXPECT_EQ(f->activePage(), int(TDocQueryForm::Lines));
        EXPECT_FALSE(f->SpeedButton5->isEnabled());
        EXPECT_EQ(rows(f->DBGridEh5, {QStringLiteral("id")}), (QStringList{QStringLiteral("HH1"), QStringLiteral("XT1"), QStringLiteral("XS1")}));
        return int(QDialog::Rejected);
    });
    SalesQueryLink::open(nullptr, {QStringLiteral("可乐"), QStringLiteral("客户乙"), QStringLiteral("李四"), QStringLiteral("2024-05-01"),
                                   QStringLiteral("2024-05-31")});
    EXPECT_TRUE(shown);
}
