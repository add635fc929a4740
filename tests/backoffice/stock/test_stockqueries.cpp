// The transfer and loss/overflow queries opened as the main window opens them: date
// range, warehouse, handler and kind filters re-run the query; F4 shows the current
// document's print; export and "查看单据" do nothing on an empty list.
#include "backoffice/stock/p_stockqueries.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/posting/stockposting.h"
#include "core/reportui/documentprinter.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTabWidget>

using namespace Posting;

namespace {
class StockQueryTest : public PostingFixture::BooksChecked<TestSupport::DbTest> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::CurrentUserId = QStringLiteral("01");
        Globals::CurrentChainId.clear();
        Globals::UserWareList = {QStringLiteral("主仓库"), QStringLiteral("二号库")};
        PostingFixture::addGoods({QStringLiteral("A1"), QStringLiteral("可乐")});
        DMx::ExeSQL(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values"
                                   " ('001', '张三', 0), ('002', '李四', 0)"));
        post(StockDocKind::Overflow, QDate(2024, 5, 2), QStringLiteral("张三"), 20);
        post(StockDocKind::Transfer, QDate(2024, 5, 3), QStringLiteral("张三"), 5);
        post(StockDocKind::Loss, QDate(2024, 5, 4), QStringLiteral("李四"), 2);
        post(StockDocKind::Loss, QDate(2024, 6, 4), QStringLiteral("李四"), 1);
        // a stock count's loss, numbered by the time of posting, written into the journal
        // by hand without its stock: the books are not whole, so not checked
        checkBooks = false;
        DMx::ExeSQL(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Date_Time, U_Name, W_Name,"
                                   " Personnel_Name, Unit_SL, Chain_ID) values ('BS20240505101010', 9, '盘点报损', 'A1', 3, -1,"
                                   " '2024-05-05 10:10:10', 'admin', '主仓库', '张三', -1, '')"));
        pages = std::make_unique<QTabWidget>();
        pages->addTab(new QWidget, QStringLiteral("首页"));
        host = std::make_unique<FormHost>(pages.get());
        DocumentPrinter::setDefaultSink([this](const Report::Template &t, const Report::ReportData &d) {
            printed << t.name + u':' + d.variables.value(QStringLiteral("单号"));
        });
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        host.reset();
        pages.reset();
        BooksChecked::TearDown();
    }
    void post(StockDocKind kind, const QDate &date, const QString &handler, int sl)
    {
        StockDocument d;
        d.kind = kind;
        d.date = date;
        d.warehouse = QStringLiteral("主仓库");
        d.toWarehouse = QStringLiteral("二号库");
        d.handler = handler;
        d.allowNegative = true;
        d.lines = {Line{QStringLiteral("A1"), Currency(sl), Currency(3)}};
        postStockDocument(d);
    }
    template <typename F> F *open(const QString &name, const QString &cls)
    {
        auto *f = qobject_cast<F *>(host->OpenInTab(name, [cls] { return FunctionRegistry::create(cls); }));
        pages->show();
        f->DateTimePicker1->setDate(QDate(2024, 5, 1));
        f->DateTimePicker2->setDate(QDate(2024, 5, 31));
        f->BitBtn1Click();
        return f;
    }
    static void press(TKvQueryForm *f, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        f->FormKeyDown(&e);
    }
    static QStringList column(TKvQueryForm *f, const char *field)
    {
        QStringList out;
        for (int r = 0; r < f->grid()->rowCount(); ++r) {
            const QVariant v = f->grid()->model()->value(f->grid()->sourceRow(r), QLatin1String(field));
            out << (v.userType() == qMetaTypeId<Currency>() ? v.value<Currency>().format(0) : v.toString());
        }
        return out;
    }
    std::unique_ptr<QTabWidget> pages;
    std::unique_ptr<FormHost> host;
    QStringList printed;
};
} // namespace

TEST_F(StockQueryTest, TransferQueryShowsBothHalvesAndFiltersByWarehouse)
{
    auto *f = open<TF_KC_ChangeCX>(QStringLiteral("F_KC_ChangeCX"), QStringLiteral("TF_KC_ChangeCX"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("库存调拔查询"));
    EXPECT_EQ(f->statusBar()->currentMessage(), QStringLiteral("  F2-导出 F3-打印 F4-查看单据 Esc-退出"));
    EXPECT_EQ(column(f, "ztsm"), (QStringList{QStringLiteral("调拔出库"), QStringLiteral("调拔入库")}));
    EXPECT_EQ(column(f, "zsl"), (QStringList{QStringLiteral("5"), QStringLiteral("5")}));
    f->AdvComboBox4->setCurrentText(QStringLiteral("二号库")); // re-queries at once
    EXPECT_EQ(column(f, "ztsm"), QStringList{QStringLiteral("调拔入库")});
    f->AdvComboBox1->setCurrentText(QStringLiteral("李四"));
    EXPECT_EQ(f->grid()->rowCount(), 0);
    press(f, Qt::Key_F4); // nothing on an empty list
    press(f, Qt::Key_F2);
    EXPECT_TRUE(printed.isEmpty());
    f->AdvComboBox1->setCurrentIndex(0);
    press(f, Qt::Key_F4);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.first().startsWith(QStringLiteral("dbd.xml:DB20240503")));
}

TEST_F(StockQueryTest, LossOverflowQueryKindsCountSheetsAndDocuments)
{
    auto *f = open<TF_BsByCX>(QStringLiteral("F_BsByCX"), QStringLiteral("TF_BsByCX"));
    EXPECT_EQ(column(f, "ztsm"), (QStringList{QStringLiteral("商品报溢"), QStringLiteral("商品报损"), QStringLiteral("盘点报损")}));
    f->AdvComboBox2->setCurrentText(QStringLiteral("报溢单"));
    EXPECT_EQ(column(f, "ztsm"), QStringList{QStringLiteral("商品报溢")});
    press(f, Qt::Key_F4);
    f->AdvComboBox2->setCurrentText(QStringLiteral("报损单"));
    f->AdvComboBox1->setCurrentText(QStringLiteral("李四"));
    EXPECT_EQ(column(f, "zsl"), QStringList{QStringLiteral("2")});
    press(f, Qt::Key_F4);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].startsWith(QStringLiteral("byd.xml:BY20240502")));
    EXPECT_TRUE(printed[1].startsWith(QStringLiteral("bsd.xml:BS20240504")));
    // 所有: from 2000-01-01 to today
    f->SetDatePreset(5);
    EXPECT_EQ(f->DateTimePicker1->date(), QDate(2000, 1, 1));
    EXPECT_EQ(column(f, "zsl"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
}
