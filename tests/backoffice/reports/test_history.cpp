// The business history opened as the main window opens it, over a fixture of every
// movement kind from 2 to 14: filters and types, the rows of an exchange, a repair
// order and a transfer, footers over the whole result, reprints from both pages, the
// red-strike key on the first page only, the partner panel, print titles, layouts.
#include "backoffice/reports/engine/history.h"
#include "backoffice/reports/p_zhcx.h"
#include "backoffice/reports/reversaldialogs.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/partnerpanel.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include "core/reportui/documentprinter.h"
#include "tests/core/report/pdftext.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
void exec(const QString &sql, const QVariantList &v = {}) { DMx::ExeSQL(sql, v); }

class HistoryTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::UserWareList = {QStringLiteral("主仓库"), QStringLiteral("二号库")};
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        exec(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values ('001', '张三', 0), ('002', '李四', 0)"));
        exec(QStringLiteral("insert into Settlement (Settlement, S_Money) values ('现金', 0), ('银行', 0)"));
        exec(QStringLiteral("insert into ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Tel, Provide_Stop) values"
                            " ('S1', '宏达批发', 'HDPF', '0571-1', 0), ('S2', '停用供货商', 'TY', '', 1)"));
        exec(QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_NameShort, C_Tel, C_Stop, CarNO) values"
                            " ('C1', '客户乙', 'KHY', '138', 0, '浙A12345'), ('C2', '客户丙', 'KHB', '139', 0, '')"));
        exec(QStringLiteral("insert into Member (M_ID, M_Name, M_NameShort, M_Tel, M_State) values ('M1', '会员丁', 'HYD', '137', 0)"));
        PostingFixture::Goods goods;
        goods.id = QStringLiteral("A1");
        goods.name = QStringLiteral("可乐");
        PostingFixture::addGoods(goods);
        // heads
        exec(QStringLiteral("insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, W_Name, YF_je, SF_je, YH_je, yfk_je, Personnel_Name, Settlement, Dj_zt, U_Name) values"
                            " ('RK1', '2024-05-02 09:00:00', 'S1', '宏达批发', '主仓库', 100, 60, 0, 0, '张三', '现金', 1, 'admin'),"
                            " ('CT1', '2024-05-03 09:00:00', 'S1', '宏达批发', '主仓库', -20, -20, 0, 0, '张三', '现金', 2, 'admin')"));
        exec(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, Personnel_Name, Settlement, Dj_zt, U_Name) values"
                            " ('XS1', '2024-05-04 10:00:00', 'C1', '客户乙', '主仓库', 50, 40, 2, 3, '李四', '银行', 1, 'admin'),"
                            " ('XT1', '2024-05-05 10:00:00', 'C1', '客户乙', '主仓库', -10, -10, 0, 0, '李四', '现金', 2, 'admin'),"
                            " ('HH1', '2024-05-06 10:00:00', 'C1', '客户乙', '主仓库', 5, 5, 0, 0, '李四', '现金', 1, 'admin'),"
                            " ('WX1', '2024-05-07 10:00:00', 'C1', '客户乙', '主仓库', 120, 100, 0, 0, '张三', '现金', 4, 'admin'),"
                            " ('LS1', '2024-05-31 23:59:59', '', '', '主仓库', 8, 8, 0, 0, '', '现金', 1, 'admin'),"
                            " ('XS9', '2024-06-01 00:00:00', 'C1', '客户乙', '主仓库', 70, 70, 0, 0, '李四', '现金', 1, 'admin')"));
        line("RK1", 2, "采购入库", "2024-05-02 09:00:00", "宏达批发", 10, 10, "主仓库", "张三", "现金", "FP-778");
        line("CT1", 3, "采购退货", "2024-05-03 09:00:00", "宏达批发", 10, -2, "主仓库", "张三", "现金");
        line("XS1", 4, "商品销售", "2024-05-04 10:00:00", "客户乙", 25, 2, "主仓库", "李四", "银行");
        line("XT1", 5, "销售退货", "2024-05-05 10:00:00", "客户乙", 10, -1, "主仓库", "李四", "现金");
        line("HH1", 4, "换货销售", "2024-05-06 10:00:00", "客户乙", 15, 1, "主仓库", "李四", "现金");
        line("HH1", 5, "换货退货", "2024-05-06 10:00:00", "客户乙", 10, -1, "主仓库", "李四", "现金");
        line("WX1", 6, "维修出库", "2024-05-07 10:00:00", "客户乙", 20, 1, "主仓库", "张三", "现金");
        line("WX1", 6, "维修项目", "2024-05-07 10:00:00", "客户乙", 100, 1, "主仓库", "张三", "现金", {}, 1);
        line("DB1", 7, "调拔出库", "2024-05-08 10:00:00", "", 3, -5, "主仓库", "张三", "");
        line("DB1", 8, "调拔入库", "2024-05-08 10:00:00", "", 3, 5, "二号库", "张三", "");
        line("BS1", 9, "报损", "2024-05-09 10:00:00", "", 3, -1, "主仓库", "张三", "");
        line("BY1", 10, "报溢", "2024-05-10 10:00:00", "", 3, 2, "主仓库", "张三", "");
        line("CF1", 11, "拆分出库", "2024-05-11 10:00:00", "", 3, 1, "主仓库", "张三", "");
        line("CF1", 12, "拆分入库", "2024-05-11 10:00:00", "", 1, 3, "主仓库", "张三", "");
        line("KB1", 13, "捆绑入库", "2024-05-12 10:00:00", "", 6, 1, "主仓库", "张三", "");
        line("KB1", 14, "捆绑出库", "2024-05-12 10:00:00", "", 3, 2, "主仓库", "张三", "");
        line("LS1", 4, "POS销售", "2024-05-31 23:59:59", "", 8, 1, "主仓库", "", "现金");
        line("XS9", 4, "商品销售", "2024-06-01 00:00:00", "客户乙", 70, 1, "主仓库", "李四", "现金");
        // a red-struck sale, under its own date
        exec(QStringLiteral("insert into Del_pj (id, Date_Time, dw_id, dw_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, Personnel_Name, Settlement, dj_zt, U_Name) values"
                            " ('XS5', '2024-05-15 10:00:00', 'C1', '客户乙', '主仓库', 30, 20, 1, 4, '李四', '现金', 1, 'admin')"));
        exec(QStringLiteral("insert into Del_StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, Settlement, Personnel_Name, dzl, wx_zt)"
                            " values ('XS5', 4, '商品销售', 'A1', 30, 1, 0, '2024-05-15 10:00:00', 'admin', '主仓库', '客户乙', '现金', '李四', 1, 0)"));
        pages = std::make_unique<QTabWidget>();
        pages->addTab(new QWidget, QStringLiteral("首页"));
        host = std::make_unique<FormHost>(pages.get());
        DocumentPrinter::setDefaultSink([this](const Report::Template &t, const Report::ReportData &d) {
            const QString pdf = home->path() + QStringLiteral("/doc%1.pdf").arg(printed.size());
            QString err;
            EXPECT_TRUE(Report::renderPdf(Report::layout(t, d), pdf, &err)) << err.toStdString();
            printed << t.name + u':' + PdfText::squeezed(PdfText::read(pdf));
        });
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        host.reset();
        pages.reset();
        DbTest::TearDown();
    }
    void line(const char *id, int zt, const char *ztsm, const char *at, const char *partner, int dj, int sl, const char *w,
              const char *handler, const char *settlement, const char *invoice = "", int wx = 0)
    {
        exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Unit_SL, Cb, dzl, Date_Time, U_Name, W_Name, DW_Name,"
                            " Personnel_Name, Settlement, InvoiceNO, wx_zt, Chain_ID) values (:v0, :v1, :v2, 'A1', :v3, :v4, :v4, 1, 1, :v5,"
                            " 'admin', :v6, :v7, :v8, :v9, :v10, :v11, '')"),
             {QLatin1String(id), zt, QString::fromUtf8(ztsm), dj, sl, QLatin1String(at), QString::fromUtf8(w), QString::fromUtf8(partner),
              QString::fromUtf8(handler), QString::fromUtf8(settlement), QString::fromUtf8(invoice), wx});
    }
    TFzhcx *open()
    {
        auto *f = qobject_cast<TFzhcx *>(host->OpenInTab(QStringLiteral("Fzhcx"), [] { return FunctionRegistry::create(QStringLiteral("TFzhcx")); }));
        pages->resize(1366, 700);
        pages->show();
        return f;
    }
    static void query(TFzhcx *f, const QDate &from, const QDate &to)
    {
        f->DateTimePicker1->setDate(from);
        f->DateTimePicker2->setDate(to);
        f->BitBtn1->click();
    }
    static void key(TFzhcx *f, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        f->FormKeyDown(&e);
    }
    static QStringList rows(TKvGrid *g)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            const int s = g->sourceRow(r);
            out << g->model()->value(s, QStringLiteral("id")).toString() + u'/' + g->model()->value(s, QStringLiteral("zt")).toString();
        }
        return out;
    }
    // The footers as the form reads them (over the heads' kept sums) equal those
    // summed from the lines, for a day, a month and all days and every document type;
    // and every kept figure equals its fresh sum.
    static void expectFootersAgree(const char *step)
    {
        const struct { QDate from, to; } ranges[] = {
            {QDate(2024, 5, 4), QDate(2024, 5, 4)}, {QDate(2024, 5, 1), QDate(2024, 5, 31)}, {QDate(2000, 1, 1), QDate(2030, 12, 31)}};
        for (const auto &r : ranges)
            for (int type = 0; type < History::TypeNames().size(); ++type) {
                History::Filter f;
                f.from = r.from;
                f.to = r.to;
                f.type = type;
                const History::Totals heads = History::ReadTotals(History::Book::Posted, f);
                const History::Totals lines = History::ReadTotals(History::Book::Posted, f, {}, History::TotalsFrom::Lines);
                const std::string where = std::string(step) + ", from " + r.from.toString().toStdString() + ", type " + std::to_string(type);
                EXPECT_EQ(heads.count, lines.count) << where;
                for (const char *field : {"ys", "ss", "yh_je", "qkje"})
                    EXPECT_EQ(heads.sums.value(QLatin1String(field)), lines.sums.value(QLatin1String(field))) << where << " " << field;
            }
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0) << step;
    }
    struct Write {
        const char *step;
        const char *sql; // statements separated by "; "
    };
    // Runs each write in turn and checks the footers after it.
    template <size_t N> static void applyEach(const Write (&writes)[N])
    {
        for (const Write &w : writes) {
            for (const QString &sql : QString::fromUtf8(w.sql).split(QStringLiteral("; "), Qt::SkipEmptyParts)) exec(sql);
            expectFootersAgree(w.step);
        }
    }
    static History::Filter mayFilter()
    {
        History::Filter may;
        may.from = QDate(2024, 5, 1);
        may.to = QDate(2024, 5, 31);
        return may;
    }
    std::unique_ptr<QTabWidget> pages;
    std::unique_ptr<FormHost> host;
    QStringList printed;
};
} // namespace

TEST_F(HistoryTest, EveryKindNewestFirstWithTypesFiltersAndFooters)
{
    TFzhcx *f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("经营历程"));
    EXPECT_EQ(f->statusBar()->currentMessage(), QStringLiteral("  F2-导出 F3-打印 F4-查看单据 F5-红冲单据 Esc-退出"));
    EXPECT_EQ(f->grid()->rowCount(), 0); // nothing runs at creation
    query(f, QDate(2024, 5, 1), QDate(2024, 5, 31));
    // the day's last second is in, the next day's first is out; exchange, repair order,
    // transfer, split and bundle show a row per kind and description
    EXPECT_EQ(rows(f->grid()), (QStringList{"LS1/4", "KB1/13", "KB1/14", "CF1/11", "CF1/12", "BY1/10", "BS1/9", "DB1/7", "DB1/8", "WX1/6", "WX1/6",
                                            "HH1/4", "HH1/5", "XT1/5", "XS1/4", "CT1/3", "RK1/2"}));
    EXPECT_EQ(f->grid()->footerText(0), QStringLiteral("记录数："));
    EXPECT_EQ(f->grid()->footerText(1), QStringLiteral("17"));
    // the repair order's and the exchange's amounts count once per row
    const int ys = f->grid()->model()->columnOf(QStringLiteral("ys"));
    const int qk = f->grid()->model()->columnOf(QStringLiteral("qkje"));
    // stock documents at dj x |sl|; the repair order's 120 and the exchange's 5 twice
    EXPECT_EQ(f->grid()->footerText(ys), QStringLiteral("435.00"));
    EXPECT_EQ(f->grid()->footerText(qk), QStringLiteral("85.00"));
    EXPECT_TRUE(f->grid()->locate(QStringLiteral("id"), QStringLiteral("XS1")));
    EXPECT_EQ(f->grid()->currentValue(QStringLiteral("qkje")).value<Currency>(), Currency::fromInt(5)); // 50-40-2, less the prepayment 3
    // the struck page lists the struck sale under its own date, the prepayment not subtracted
    EXPECT_EQ(rows(f->DBGridEh2), QStringList{"XS5/4"});
    EXPECT_EQ(f->DBGridEh2->currentValue(QStringLiteral("qkje")).value<Currency>(), Currency::fromInt(9));

    struct Case { int type; QStringList ids; };
    const Case types[] = {
        {1, {"RK1/2"}}, {2, {"CT1/3"}}, {3, {"LS1/4", "HH1/4", "XS1/4"}}, {4, {"HH1/5", "XT1/5"}}, {5, {"DB1/7", "DB1/8"}},
        {6, {"BS1/9"}}, {7, {"BY1/10"}}, {8, {"CF1/11", "CF1/12"}}, {9, {"KB1/13", "KB1/14"}},
    };
    for (const Case &c : types) {
        f->AdvComboBox1->setCurrentIndex(c.type);
        f->BitBtn1->click();
        EXPECT_EQ(rows(f->grid()), c.ids) << f->AdvComboBox1->currentText().toStdString();
    }
    f->AdvComboBox1->setCurrentIndex(0);

    // each filter: number or invoice number (contained, bound), warehouse, handler, account
    struct Filter { QLineEdit *edit; QComboBox *box; QString value; QStringList ids; };
    const Filter filters[] = {
        {f->AdvEdit1, nullptr, QStringLiteral("fp-7"), {"RK1/2"}},
        {f->AdvEdit1, nullptr, QStringLiteral("x'1"), {}},
        {nullptr, f->AdvComboBox2, QStringLiteral("二号库"), {"DB1/8"}},
        {nullptr, f->AdvComboBox3, QStringLiteral("李四"), {"HH1/4", "HH1/5", "XT1/5", "XS1/4"}},
        {nullptr, f->AdvComboBox4, QStringLiteral("银行"), {"XS1/4"}},
    };
    for (const Filter &c : filters) {
        if (c.edit) {
            c.edit->setText(c.value);
            QTest::keyClick(c.edit, Qt::Key_Return); // Enter runs the query
        } else {
            c.box->setCurrentText(c.value);
            f->BitBtn1->click();
        }
        EXPECT_EQ(rows(f->grid()), c.ids) << c.value.toStdString();
        if (c.edit) c.edit->clear();
        else c.box->setCurrentIndex(0);
    }

    // a first day after the last: no rows and no message
    query(f, QDate(2024, 5, 31), QDate(2024, 5, 1));
    EXPECT_EQ(f->grid()->rowCount(), 0);
    EXPECT_EQ(f->grid()->footerText(1), QStringLiteral("0"));
    key(f, Qt::Key_F2); // nothing to export: no dialog
    key(f, Qt::Key_F4);
    EXPECT_TRUE(printed.isEmpty());
}

// The footers of a date range and a document type are summed from the heads (each
// keeping the number of rows its lines give and their kind); after every kind of
// write they equal the footers summed from the lines, over a day, the month and all
// days, for every document type.
TEST_F(HistoryTest, FootersFromTheHeadsEqualThoseFromTheLinesAfterEveryWrite)
{
    const Write writes[] = {
        {"as set up (heads written before their lines)", ""},
        {"a later settlement of a sale", "update PJ_CK set SS_je = 48, YH_je = 2 where id = 'XS1'"},
        {"a second description on a sale's lines",
         "insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement)"
         " values ('XS1', 4, '赠品', 'A1', 0, 1, '2024-05-04 10:00:00', 'admin', '主仓库', '客户乙', '李四', '银行')"},
        {"a line dated apart from its head",
         "insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement)"
         " values ('XS9', 4, '商品销售', 'A1', 70, 1, '2024-05-20 08:00:00', 'admin', '主仓库', '客户乙', '李四', '现金')"},
        {"a posting: lines first, then the head",
         "insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement)"
         " values ('RK2', 2, '采购入库', 'A1', 5, 4, '2024-05-21 09:00:00', 'admin', '主仓库', '宏达批发', '张三', '现金'),"
         " ('RK2', 2, '采购入库', 'A1', 5, 2, '2024-05-21 09:00:00', 'admin', '二号库', '宏达批发', '张三', '现金');"
         " insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, W_Name, YF_je, SF_je, YH_je, yfk_je, Settlement, Dj_zt, U_Name)"
         " values ('RK2', '2024-05-21 09:00:00', 'S1', '宏达批发', '主仓库', 30, 10, 1, 0, '现金', 1, 'admin')"},
        {"one leg of an exchange removed", "delete from StockChange where id = 'HH1' and Zt = 5"},
        {"a line moved into the warehouse of the other", "update StockChange set W_Name = '二号库' where id = 'RK2' and Sl = 4"},
        {"a repair order renumbered",
         "update PJ_CK set id = 'WX2' where id = 'WX1'; update StockChange set id = 'WX2' where id = 'WX1'"},
        {"a head's date moved onto its lines' other day", "update PJ_CK set Date_Time = '2024-05-20 08:00:00' where id = 'XS9'"},
        {"a document struck: lines, then head", "delete from StockChange where id = 'XS1'; delete from PJ_CK where id = 'XS1'"},
        {"a sales-side head under a purchase receipt's number",
         "insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, Personnel_Name, Settlement, Dj_zt, U_Name)"
         " values ('RK1', '2024-05-02 09:00:00', 'C1', '客户乙', '主仓库', 7, 3, 0, 1, '李四', '现金', 1, 'admin')"},
        {"a counter receipt's sales-side head removed, a purchase-side head of its number left",
         "insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, W_Name, YF_je, SF_je, YH_je, yfk_je, Settlement, Dj_zt, U_Name)"
         " values ('LS1', '2024-05-31 23:59:59', 'S1', '宏达批发', '主仓库', 9, 4, 0, 0, '现金', 1, 'admin');"
         " delete from PJ_CK where id = 'LS1'"},
    };
    applyEach(writes);
    // the last state by hand: May holds 17 rows (17 set up, RK2's one warehouse and
    // XS9's line of 20 May, less XS1 and one leg of HH1); XS9, with lines of two days,
    // is summed from its lines, and so was HH1 while its lines were of two kinds
    const History::Filter may = mayFilter();
    EXPECT_EQ(History::ReadTotals(History::Book::Posted, may).count, 17);
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select string_agg(id || ':' || kv_rows || ':' || coalesce(kv_zt::text, ''), ',' order by id, kv_rows)"
                                   " from (select id, kv_rows, kv_zt from PJ_CK union all select id, kv_rows, kv_zt from PJ_RK) h"));
    // (RK1: the purchase-side head gives its row up to the sales-side one)
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("CT1:1:3,HH1:1:4,LS1:1:4,RK1:0:,RK1:1:2,RK2:1:2,WX2:2:6,XS9:-1:,XT1:1:5"));
}

// The heads' sums the footers read are kept per day and row kind (the sales side beside
// the takings, the purchase side on their own): they follow a head's amounts, date,
// kind and removal, also while the head still waits to be folded into the figures.
TEST_F(HistoryTest, FootersFromTheKeptHeadSumsFollowEveryChangeOfAHead)
{
    const Write writes[] = {
        {"a purchase receipt settled later", "update PJ_RK set SF_je = 90, YH_je = 4, yfk_je = 1 where id = 'RK1'"},
        {"a purchase return's head moved to another day, then its lines",
         "update PJ_RK set Date_Time = '2024-05-22 09:00:00' where id = 'CT1'"},
        {"... and its lines after it", "update StockChange set Date_Time = '2024-05-22 09:00:00' where id = 'CT1'"},
        {"a counter sale's lines turned into a return, and its head's kind",
         "update StockChange set Zt = 5, Ztsm = '销售退货' where id = 'LS1'; update PJ_CK set Dj_zt = 2 where id = 'LS1'"},
        {"a sale moved out of the period, lines and head",
         "update StockChange set Date_Time = '2024-06-02 10:00:00' where id = 'XT1';"
         " update PJ_CK set Date_Time = '2024-06-02 10:00:00' where id = 'XT1'"},
        {"a sale posted and settled before anything reads the figures",
         "insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement)"
         " values ('XS7', 4, '商品销售', 'A1', 12, 3, '2024-05-23 10:00:00', 'admin', '主仓库', '客户乙', '李四', '现金'),"
         " ('XS7', 4, '商品销售', 'A1', 12, 1, '2024-05-23 10:00:00', 'admin', '二号库', '客户乙', '李四', '现金');"
         " insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, Personnel_Name, Settlement, Dj_zt, U_Name)"
         " values ('XS7', '2024-05-23 10:00:00', 'C1', '客户乙', '主仓库', 48, 30, 1, 2, '李四', '现金', 1, 'admin');"
         " update PJ_CK set SS_je = 40 where id = 'XS7'"},
        {"a head written before its lines, its lines then written before anything reads",
         "insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, Personnel_Name, Settlement, Dj_zt, U_Name)"
         " values ('XS8', '2024-05-24 10:00:00', 'C1', '客户乙', '主仓库', 9, 9, 0, 0, '李四', '现金', 1, 'admin');"
         " insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement)"
         " values ('XS8', 4, '商品销售', 'A1', 9, 1, '2024-05-24 10:00:00', 'admin', '主仓库', '客户乙', '李四', '现金')"},
        {"a sale posted and struck before anything reads the figures",
         "insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement)"
         " values ('XS6', 4, '商品销售', 'A1', 5, 1, '2024-05-25 10:00:00', 'admin', '主仓库', '客户乙', '李四', '现金');"
         " insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, Personnel_Name, Settlement, Dj_zt, U_Name)"
         " values ('XS6', '2024-05-25 10:00:00', 'C1', '客户乙', '主仓库', 5, 5, 0, 0, '李四', '现金', 1, 'admin');"
         " delete from StockChange where id = 'XS6'; delete from PJ_CK where id = 'XS6'"},
        {"a purchase receipt struck: head first, then its lines", "delete from PJ_RK where id = 'RK1'; delete from StockChange where id = 'RK1'"},
        {"a repair order's head removed, its lines left (summed from nothing: no row)", "delete from PJ_CK where id = 'WX1'"},
        {"a purchase return renumbered", "update PJ_RK set id = 'CT2' where id = 'CT1'; update StockChange set id = 'CT2' where id = 'CT1'"},
    };
    applyEach(writes);
    // the last state by hand, May: RK1 and WX1 gone, XT1 moved to June; CT1 renumbered,
    // LS1 a return now; XS7 two rows (two warehouses), XS8 one
    const History::Filter may = mayFilter();
    const History::Totals t = History::ReadTotals(History::Book::Posted, may);
    History::Filter returns = may;
    returns.type = 4;
    EXPECT_EQ(History::ReadTotals(History::Book::Posted, returns).count, 2) << "HH1's return leg and LS1";
    // CT2 -20, HH1 5 x 2, LS1 8, XS1 50, XS7 48 x 2, XS8 9, and the stock documents' lines
    // (DB1 15 + 15, BS1 3, BY1 6, CF1 3 + 3, KB1 6 + 6)
    EXPECT_EQ(t.sums.value(QStringLiteral("ys")), Currency(-20 + 10 + 8 + 50 + 96 + 9 + 57));
    EXPECT_EQ(t.count, 1 + 2 + 1 + 1 + 2 + 1 + 8);
}

// An account set from the build before keeps no history sums of its heads: the
// takings day summary (an earlier rule version, without them) and the purchase-side
// figure are made anew once by the objects' pass, and postings keep them from then on.
TEST_F(HistoryTest, AnAccountSetFromBeforeSumsItsHeadsRowsOnceOnUpgrade)
{
    exec(QStringLiteral("select kv_SumFold()"));
    exec(QStringLiteral("alter table TakingsDaySum drop column RowKind, drop column hn, drop column hys, drop column hss,"
                        " drop column hyh, drop column hyfk"));
    exec(QStringLiteral("alter table TakingsDaySum add constraint takingsdaysum_pkey primary key (Day, W_Name, U_Name, Kind, Slot)"));
    exec(QStringLiteral("comment on table TakingsDaySum is 'takings day summary 2'"));
    exec(QStringLiteral("drop table kv_PurchaseRowsDay"));
    const auto tables = [] {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select 'takingsdaysum'::regclass::oid || '/' || 'kv_purchaserowsday'::regclass::oid"));
        return q.Fields(0).AsString();
    };
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    expectFootersAgree("made anew by the upgrade");
    const QString made = tables();
    TRmoHelper(DbConnection::mainConnectionName()).RunScript(SchemaUpgrade::ExtraObjectsText());
    EXPECT_EQ(tables(), made) << "made once: the next pass keeps them";
    exec(QStringLiteral("update PJ_RK set YF_je = 120 where id = 'RK1'"));
    exec(QStringLiteral("update PJ_CK set YS_je = 55 where id = 'XS1'"));
    expectFootersAgree("a purchase and a sale changed after the upgrade");
}

TEST_F(HistoryTest, PartnerPanelChoosesAndQueries)
{
    TFzhcx *f = open();
    f->DateTimePicker1->setDate(QDate(2024, 5, 1));
    f->DateTimePicker2->setDate(QDate(2024, 5, 31));
    TKvPartnerPanel *panel = f->partnerPanel();
    QLineEdit *edit = panel->edit();
    // the edit's button lists every active partner: suppliers, customers, members
    edit->actions().first()->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->list()->rowCount(), 4);
    EXPECT_EQ(panel->list()->footerText(1), QStringLiteral("4"));
    EXPECT_EQ(panel->list()->model()->value(0, QStringLiteral("lx")).toString(), QStringLiteral("供货商"));
    EXPECT_EQ(panel->list()->model()->value(3, QStringLiteral("lx")).toString(), QStringLiteral("会员"));
    // Enter with several matches puts the focus on the list; Down moves in it
    edit->setFocus();
    edit->setText(QStringLiteral("kh"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(panel->list()->rowCount(), 2);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(panel->list()->currentValue(QStringLiteral("mc")).toString(), QStringLiteral("客户丙"));
    panel->BitBtn6->click(); // 取消
    EXPECT_FALSE(panel->isVisible());
    // one match by telephone chooses at once and queries with that partner
    edit->setText(QStringLiteral("138"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("客户乙"));
    EXPECT_EQ(rows(f->grid()), (QStringList{"WX1/6", "WX1/6", "HH1/4", "HH1/5", "XT1/5", "XS1/4"}));
    // none: the panel shows empty
    edit->setText(QStringLiteral("没有这个"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->list()->rowCount(), 0);
    panel->hidePanel();
    // an empty edit queries without a partner
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(f->grid()->rowCount(), 17);
}

TEST_F(HistoryTest, ReprintsFromBothPagesRedStrikeKeyAndPrintTitles)
{
    TFzhcx *f = open();
    QStringList struck;
    // F5 asks to confirm the strike of the selected row (cancelled here)
    auto confirm = [&] {
        TestSupport::answerNextDialogOf<TFzhcx_hcdj>([&](TFzhcx_hcdj *c) {
            const auto values = c->findChildren<QLabel *>();
            struck << (values.size() > 1 ? values[1]->text() : QString());
            return int(QDialog::Rejected);
        });
    };
    query(f, QDate(2024, 5, 1), QDate(2024, 5, 31));
    // both legs of a transfer reprint the transfer
    ASSERT_TRUE(f->grid()->locate(QStringLiteral("id"), QStringLiteral("DB1")));
    key(f, Qt::Key_F4);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].startsWith(QStringLiteral("dbd.xml:"))) << printed[0].toStdString();
    EXPECT_TRUE(printed[0].contains(QStringLiteral("DB1")));
    // splits and bundles have no print
    f->grid()->locate(QStringLiteral("id"), QStringLiteral("CF1"));
    key(f, Qt::Key_F4);
    EXPECT_EQ(printed.size(), 1);
    f->grid()->locate(QStringLiteral("id"), QStringLiteral("XS1"));
    confirm();
    key(f, Qt::Key_F5);
    EXPECT_EQ(struck, QStringList{"XS1"});

    // the second page: its reprint reads the struck copies; F5 does nothing there
    f->setActivePage(1);
    EXPECT_FALSE(f->SpeedButton5->isEnabled());
    EXPECT_FALSE(f->popupMenu(f->DBGridEh2)->findChild<QAction *>(QStringLiteral("N8"))->isEnabled());
    key(f, Qt::Key_F5);
    EXPECT_EQ(struck.size(), 1);
    key(f, Qt::Key_F4);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[1].startsWith(QStringLiteral("xsd.xml:"))) << printed[1].toStdString();
    EXPECT_TRUE(printed[1].contains(QStringLiteral("XS5")));
    EXPECT_EQ(f->printTitle(), QStringLiteral("红冲单据查询"));
    EXPECT_EQ(f->printHeadingLines(), QStringList{QStringLiteral("查询日期：2024-05-01至2024-05-31")});
    f->setActivePage(0);
    EXPECT_TRUE(f->SpeedButton5->isEnabled());
    f->AdvComboBox1->setCurrentIndex(5);
    EXPECT_EQ(f->printTitle(), QStringLiteral("经营历程查询"));
    EXPECT_EQ(f->printHeadingLines(), (QStringList{QStringLiteral("单据类型：调拔单"), QStringLiteral("查询日期：2024-05-01至2024-05-31")}));

    // the printed grid carries its title lines; an empty grid still previews
    const QString pdf = home->path() + QStringLiteral("/history.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    GridIO::render(*f->grid(), &printer, GridIO::PrintLayout{f->printTitle(), f->printHeadingLines(), false});
    const QString text = PdfText::squeezed(PdfText::read(pdf));
    EXPECT_TRUE(text.contains(QStringLiteral("经营历程查询")));
    EXPECT_TRUE(text.contains(QStringLiteral("单据类型：调拔单"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("查询日期：2024-05-01至2024-05-31")));
    query(f, QDate(2030, 1, 1), QDate(2030, 1, 1));
    bool previewed = false;
    TestSupport::answerNextDialog([&](QDialog *d) { previewed = d->objectName() == QStringLiteral("PrintPreview"); return int(QDialog::Rejected); });
    key(f, Qt::Key_F3);
    EXPECT_TRUE(previewed);
}

TEST_F(HistoryTest, LayoutKeptAndSecondOpeningBringsTheTabForward)
{
    TFzhcx *f = open();
    const int zt = f->grid()->model()->columnOf(QStringLiteral("Personnel_Name"));
    f->grid()->setColumnVisible(zt, false);
    pages->setCurrentIndex(0);
    EXPECT_EQ(open(), f); // the open form comes forward
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(pages->count(), 2);
    key(f, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(FormHost::FindForm(QStringLiteral("Fzhcx")));
    TFzhcx *again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->grid()->isColumnVisible(zt));
}

TEST_F(HistoryTest, ClassCodesOfATreeNodeAreBoundAsOneArray)
{
    exec(QStringLiteral("delete from Part_Class"));
    exec(QStringLiteral("insert into Part_Class (ID, Father_Num, Child_Num, NoteName, Folder, FileType) values"
                        " (1, '0', '00000001', '所有类型', 1, 0), (2, '00000001', 'A''1', '饮料', 1, 0), (3, 'A''1', '00000003', '果汁', 0, 0)"));
    exec(QStringLiteral("update PartBasic set P_Specifications = 'A''1' where P_ID = 'A1'"));
    TKvClassTree tree(CategoryTree::Table::PartClass);
    EXPECT_TRUE(tree.chosenCodes().isEmpty()); // 所有类型: no condition
    QTreeWidgetItem *drinks = tree.topLevelItem(0)->child(0);
    tree.setCurrentItem(drinks);
    EXPECT_EQ(tree.chosenCodes(), (QStringList{"00000003", "A'1"}));
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select count(*) from PartBasic where P_Specifications = any(:v0::text[])"), {DMx::TextArray(tree.chosenCodes())});
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
}
