// The follow-up, commission and ranking forms opened from the main window's menu
// items and worked by keys against a fresh account set: the commission list with its
// "合计" row, the workbook read back, the per-goods commission lines, the rankings'
// pages, the customer tracking's phones for the SMS form, the event tracking's
// documents, and the rights of the openers.
#include "backoffice/main/unit1.h"
#include "backoffice/members/p_sms.h"
#include "backoffice/reports/p_ghssjgz.h"
#include "backoffice/reports/p_ghsspxs.h"
#include "backoffice/reports/p_s_khxfnl.h"
#include "backoffice/reports/p_s_khxsfx.h"
#include "backoffice/reports/p_s_xs_th.h"
#include "backoffice/reports/p_s_xsph.h"
#include "backoffice/reports/p_s_ygxsfx.h"
#include "backoffice/reports/p_spxsfx.h"
#include "backoffice/reports/p_tcmx.h"
#include "backoffice/reports/p_ygtctj.h"
#include "core/base/globals.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/reportchart.h"
#include "core/platform/sheetreader.h"
#include "core/reportui/documentprinter.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

namespace {
const QDate May1(2024, 5, 1), Jun30(2024, 6, 30);

class RankFormsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        Globals::AccountSetName = QStringLiteral("演示数据库");
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::UserWareList = {QStringLiteral("主仓库")};
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) values ('0', 'K1', '饮料', 0, 0)"));
        exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Specifications, P_Unit) values ('A1', '可乐', 'K1', '个')"));
        exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values ('主仓库', 'A1', 5, 1)"));
        exec(QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_Tel, C_Stop) values ('C1', '客户甲', '13100000001', 0), ('C2', '客户乙', '', 0)"));
        exec(QStringLiteral("insert into ProvideBasic (Provide_id, Provide_Name, Provide_Stop) values ('S1', '甲供货商', 0)"));
        exec(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Tc, Personnel_Tc_Je, Personnel_Stop) values"
                            " ('01', '张三', 1, 0, 0), ('02', '李四', 3, 10, 0)"));
        exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Sl, Unit_SL, Dj, Cb, dzl, Date_Time, W_Name, DW_ID, DW_Name,"
                            " Personnel_Name, tcje, T_P_Unit) values"
                            " ('RK001', 2, '商品进货', 'A1', 10, 10, 1, 1, 1, '2024-05-01 08:00:00', '主仓库', 'S1', '甲供货商', '张三', 0, '个'),"
                            " ('CK001', 4, '商品销售', 'A1', 3, 3, 2.5, 1, 1, '2024-05-10 10:00:00', '主仓库', 'C1', '客户甲', '张三', 0.75, '个'),"
                            " ('LS001', 4, 'POS销售', 'A1', 2, 2, 3, 1, 1, '2024-05-11 10:00:00', '主仓库', '', '', '李四', 0, '个')"));
        exec(QStringLiteral("insert into PJ_CK (id, Dj_zt, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, XS_CB, Personnel_Name, bz) values"
                            " ('CK001', 1, '2024-05-10 10:00:00', 'C1', '客户甲', '主仓库', 7.5, 5, 0, 0, 3, '张三', ''),"
                            " ('LS001', 1, '2024-05-11 10:00:00', '', '', '主仓库', 6, 6, 0, 0, 2, '李四', 'POS销售')"));
        DocumentPrinter::setDefaultSink([this](const Report::Template &t, const Report::ReportData &) { printed << t.name; });
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        TF_ygtctj::setWorkbookOpener({});
        if (window) {
            answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
            window->close();
            window.reset();
        }
        AdminTest::TearDown();
    }
    void start()
    {
        window = std::make_unique<TForm1>();
        ASSERT_TRUE(window->AfterLogin());
        window->resize(1366, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // Triggers the main window's menu item `name` and returns the form on the active tab.
    template <typename F> F *fromMenu(const char *name)
    {
        auto *item = window->findChild<QAction *>(QLatin1String(name));
        if (!item) {
            ADD_FAILURE() << "no menu item " << name;
            return nullptr;
        }
        item->trigger();
        QApplication::setActiveWindow(window.get());
        return window->findChild<F *>();
    }
    // A key as the user presses it: at the focus widget of the form's window.
    static void key(QWidget *form, int k)
    {
        QWidget *f = QApplication::focusWidget();
        QTest::keyClick(f && f->window() == form->window() ? f : form, Qt::Key(k));
    }
    static QStringList column(TKvGrid *g, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->model()->displayText(g->model()->columnOf(field), g->model()->value(g->sourceRow(r), field));
        return out;
    }
    QStringList printed;
    std::unique_ptr<TForm1> window;
};
} // namespace

TEST_F(RankFormsTest, CommissionStatisticsFromTheMenuWithWorkbookAndLines)
{
    start();
    auto *f = fromMenu<TF_ygtctj>("ygtctj");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isDocked());
    f->DateTimePicker1->setDate(May1);
    f->DateTimePicker2->setDate(Jun30);
    f->BitBtn1->click();
    const QList<QStringList> expected{{"张三", "7.50", "4.50", "按商品销售提成", "0.75", "双击查看提成明细"},
                                      {"李四", "6.00", "4.00", "按销售利润百分比提成", "0.40", "按销售利润的10%提成"},
                                      {"合计", "13.50", "8.50", "", "1.15", ""}};
    EXPECT_EQ(f->listRows(), expected);
    // F2: the six titles and every row in a workbook the desktop's program opens
    QString opened;
    TF_ygtctj::setWorkbookOpener([&](const QString &path) {
        opened = path;
        return true;
    });
    key(f, Qt::Key_F2);
    ASSERT_FALSE(opened.isEmpty());
    const SheetData sheet = SheetReader::read(opened, 6);
    ASSERT_EQ(sheet.rowCount(), 4);
    EXPECT_EQ(sheet.cell(0, 5).text(), QStringLiteral("说明"));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(sheet.cell(r + 1, c).text(), expected[r][c]) << r << c;
    QFile::remove(opened);
    EXPECT_FALSE(wasShown(QStringLiteral("导出完成")));
    TF_ygtctj::setWorkbookOpener([](const QString &) { return false; });
    key(f, Qt::Key_F2);
    EXPECT_TRUE(wasShown(QStringLiteral("EXCEL不存在！")));
    // a double click on the per-goods row lists its lines; on "合计" nothing opens
    QStringList lines;
    answerNextDialogOf<TKvFormDialog>([&](TKvFormDialog *d) {
        auto *detail = qobject_cast<TF_tcmx *>(d->form());
        EXPECT_TRUE(detail);
        if (detail) {
            EXPECT_EQ(detail->Label4->text(), QStringLiteral("张三"));
            lines = column(detail->grid(), QStringLiteral("tcje"));
        }
        return int(QDialog::Rejected);
    });
    f->ListView1DblClick(0);
    EXPECT_EQ(lines, QStringList{"0.75"});
    f->ListView1DblClick(2);
    f->ListView1DblClick(1);
    // one employee chosen: that employee and "合计"
    f->AdvComboBox4->setCurrentText(QStringLiteral("李四"));
    EXPECT_EQ(f->listRows().size(), 2);
}

TEST_F(RankFormsTest, OpenersTestTheirRights)
{
    const struct {
        int module, position;
        const char *item;
    } cases[] = {{3, 8, "ygtctj"}, {3, 28, "s_khsjgz"}, {3, 24, "s_khxsfx"}, {3, 23, "spxsfx"}, {3, 27, "s_ygxsfx"},
                 {3, 25, "s_khxfnl"}, {2, 19, "p_ghsspxs"}, {2, 20, "p_ghssjgz"}};
    start();
    Globals::CurrentUserName = QStringLiteral("clerk"); // admin holds every right
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        QString rights(65, u'1');
        rights[c.position - 1] = u'0';
        Globals::UserRights[size_t(c.module)] = rights;
        bool refused = false;
        answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) {
            refused = true;
            return int(QDialog::Rejected);
        });
        const int open = window->pages()->count();
        window->findChild<QAction *>(QLatin1String(c.item))->trigger();
        EXPECT_TRUE(refused);
        EXPECT_EQ(window->pages()->count(), open);
        Globals::UserRights[size_t(c.module)] = QString(65, u'1');
        TestSupport::resetScripts();
        const int before = window->pages()->count();
        window->findChild<QAction *>(QLatin1String(c.item))->trigger();
        EXPECT_EQ(window->pages()->count(), before + 1);
    }
    // the rankings: U_Other 8
    Globals::UserRights[6] = QString(7, u'1') + u'0' + QString(57, u'1');
    bool refused = false;
    answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) {
        refused = true;
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(window->OpenFunction(QStringLiteral("F_S_XSPH")));
    EXPECT_TRUE(refused);
}

TEST_F(RankFormsTest, RankingsPagesQueryTheirOwnDates)
{
    start();
    auto *f = qobject_cast<TF_S_XSPH *>(window->OpenFunction(QStringLiteral("F_S_XSPH")));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->DBGridEh1->rowCount(), 0) << "today has no sales";
    f->DateTimePicker1->setDate(May1);
    f->DateTimePicker2->setDate(Jun30);
    f->BitBtn1->click();
    EXPECT_EQ(column(f->DBGridEh1, QStringLiteral("xssl")), QStringList{"5.000"});
    EXPECT_EQ(column(f->DBGridEh4, QStringLiteral("NoteName")), QStringList{"饮料"});
    f->PageControl1->setCurrentIndex(2);
    f->DateTimePicker5->setDate(May1);
    f->DateTimePicker6->setDate(Jun30);
    f->BitBtn3->click();
    // the counter receipt's handler is left out
    EXPECT_EQ(column(f->DBGridEh3, QStringLiteral("Personnel_Name")), QStringList{"张三"});
    EXPECT_EQ(f->activeGrid(), f->DBGridEh3);
    // F4: the sales query's lines of the row's handler over this page's dates
    QString handler;
    QDate from;
    answerNextDialogOf<TKvFormDialog>([&](TKvFormDialog *d) {
        if (auto *q = qobject_cast<TF_S_XS_TH *>(d->form())) {
            handler = q->AdvComboBox4->currentText();
            from = q->DateTimePicker1->date();
        }
        return int(QDialog::Rejected);
    });
    f->DateTimePicker1->setDate(Jun30); // the goods page's dates are not the ones handed on
    key(f, Qt::Key_F4);
    EXPECT_EQ(handler, QStringLiteral("张三"));
    EXPECT_EQ(from, May1);
    EXPECT_EQ(column(f->DBGridEh2, QStringLiteral("DW_ID")), QStringList()) << "the customer page has not queried";
}

TEST_F(RankFormsTest, CustomerTrackingHandsShownPhonesToSms)
{
    start();
    auto *f = fromMenu<TF_s_khxsfx>("s_khxsfx");
    ASSERT_TRUE(f);
    f->RadioButton2->setChecked(true); // never bought
    f->BitBtn1->click();
    EXPECT_TRUE(f->loaded());
    EXPECT_EQ(column(f->grid(), QStringLiteral("c_id")), QStringList{"C2"});
    f->AdvComboBox1->setCurrentIndex(1);
    f->ComboBox1->setCurrentIndex(1); // >
    f->BitBtn1->click();
    EXPECT_EQ(column(f->grid(), QStringLiteral("c_id")), QStringList{"C1"});
    QString phones = QStringLiteral("<none>");
    answerNextDialogOf<TF_SMS>([&](TF_SMS *s) {
        phones = s->Memo6->toPlainText();
        return int(QDialog::Rejected);
    });
    f->BitBtn7->click();
    EXPECT_EQ(phones, QStringLiteral("13100000001"));
}

TEST_F(RankFormsTest, EventTrackingShowsDocumentsByKey)
{
    start();
    auto *f = fromMenu<TF_s_khsjgz>("s_khsjgz");
    ASSERT_TRUE(f);
    f->DateTimePicker1->setDate(May1);
    f->DateTimePicker2->setDate(Jun30);
    f->BitBtn1->click();
    EXPECT_EQ(column(f->grid(), QStringLiteral("sjlx")), (QStringList{"销售出库", "销售出库"}));
    f->grid()->setCurrentRow(f->grid()->sourceRow(1));
    key(f, Qt::Key_F4);
    ASSERT_EQ(printed.size(), 1);
}

TEST_F(RankFormsTest, AnalysesOpenAndQuery)
{
    start();
    auto *staff = fromMenu<TF_s_ygxsfx>("s_ygxsfx");
    ASSERT_TRUE(staff);
    staff->DateTimePicker1->setDate(May1);
    staff->DateTimePicker2->setDate(Jun30);
    staff->BitBtn1->click();
    EXPECT_EQ(column(staff->DBGridEh8, QStringLiteral("ygmc")), (QStringList{"张三", "李四"}));
    staff->setActivePage(2);
    staff->BitBtn1->click();
    EXPECT_EQ(column(staff->CommissionGrid, QStringLiteral("tcje")), (QStringList{"0.75", "0.40"}));
    staff->CommissionGrid->setCurrentRow(0);
    staff->CommissionClick();
    EXPECT_EQ(staff->Label6->text(), QStringLiteral("张三"));
    staff->CommissionGrid->setCurrentRow(1);
    staff->CommissionClick();
    EXPECT_EQ(staff->DBGridEh3->rowCount(), 0);

    auto *spend = fromMenu<TF_s_khxfnl>("s_khxfnl");
    ASSERT_TRUE(spend);
    spend->DateTimePicker1->setDate(May1);
    spend->DateTimePicker2->setDate(Jun30);
    spend->BitBtn1->click();
    EXPECT_EQ(column(spend->DBGridEh3, QStringLiteral("khmc")), QStringList{"客户甲"});
    spend->RadioButton2->setChecked(true);
    ASSERT_EQ(spend->Chart1.chart->points().size(), 1);
    EXPECT_EQ(spend->Chart1.chart->points()[0].value, 7.5);

    auto *goods = fromMenu<TF_p_ghsspxs>("p_ghsspxs");
    ASSERT_TRUE(goods);
    goods->DateTimePicker1->setDate(May1);
    goods->DateTimePicker2->setDate(Jun30);
    goods->BitBtn1->click();
    EXPECT_EQ(column(goods->grid(), QStringLiteral("xssl")), QStringList{"5.000"});
    // the footer comes from the list's own aggregate: the count and the sums of its rows
    EXPECT_TRUE(goods->grid()->hasFooterTotals());
    EXPECT_EQ(goods->grid()->footerText(goods->grid()->model()->columnOf(QStringLiteral("spmc"))), QStringLiteral("1"));
    EXPECT_EQ(goods->grid()->footerText(goods->grid()->model()->columnOf(QStringLiteral("xssl"))), QStringLiteral("5.000"));
    goods->grid()->setCurrentRow(0);
    goods->RadioButton3->click();
    EXPECT_EQ(goods->Label5->text(), QStringLiteral("A1"));
    EXPECT_EQ(goods->DBGridEh5->rowCount(), 2);

    auto *tracking = fromMenu<TF_spxsfx>("spxsfx");
    ASSERT_TRUE(tracking);
    tracking->BitBtn1->click();
    EXPECT_EQ(column(tracking->grid(), QStringLiteral("dwname")), QStringList{"甲供货商"});
}
