// Document lines from a workbook: the check-then-write import against the real
// database, and the dialog opened the way the document forms open it, driven by keys.
#include "backoffice/documents/engine/doclineimport.h"
#include "backoffice/documents/p_excel_in.h"
#include "core/base/codes.h"
#include "core/base/globals.h"
#include "tests/support/sheetfixture.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include "core/db/myadoquery.h"
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace AdminFixture;
namespace Kind = Codes::HeldKind;

namespace {
const QString Sheet = QStringLiteral("JH20250501-01-0001");

class DocLineImportTest : public AdminTest {
protected:
    QTemporaryDir dir;
    QStringList log;
    void SetUp() override
    {
        AdminTest::SetUp();
        // code, unit, main barcode, auxiliary barcode, last purchase price, retail price
        goods("1001", "瓶", "6900000000011", "6900000000012", "2.1000", "3.5000");
        goods("G2", "盒", "6901234567890", "", "10.0000", "15.8000");
        goods("A-7", "个", "", "", "0.3300", "0.5000");
        // a goods whose barcode is another goods' code: the code wins
        goods("Z9", "包", "1001", "", "9.0000", "9.0000");
        // a line already on the document stays
        exec(QStringLiteral("insert into T_Table(id,P_ID,SL,DJ,U_Name) values(:v0,'G2',1,1,'admin')"), {Sheet});
    }
    static void goods(const char *id, const char *unit, const char *tm, const char *tm1, const char *lately, const char *retail)
    {
        exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Unit,P_Tm,P_Tm1,Lately_PurchasePrice,P_RetailPrice)"
                            " values(:v0,:v0,:v1,:v2,:v3,:v4::numeric,:v5::numeric)"),
             {QString::fromUtf8(id), QString::fromUtf8(unit), QString::fromUtf8(tm), QString::fromUtf8(tm1),
              QString::fromUtf8(lately), QString::fromUtf8(retail)});
    }
    QString path(const char *name = "lines.xlsx") const { return dir.filePath(QString::fromUtf8(name)); }
    DocLineImport::Outcome run(const QString &file, int kind, DocLineImport::Columns columns)
    {
        log.clear();
        return DocLineImport::run(DocLineImport::readWorkbook(file), columns, kind, Sheet, QStringLiteral("admin"),
                                  [this](const QString &l) { log << l; });
    }
    // The imported lines, in entry order: goods|sl|dj|unit|barcode
    static QStringList lines()
    {
        QStringList out;
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select P_ID||'|'||SL::text||'|'||DJ::text||'|'||T_P_Unit||'|'||T_P_Tm from T_Table"
                                 " where id=:v0 and bz='导入excel商品' order by Auto_ID"));
        q.setParam(0, Sheet);
        q.OpenQuery();
        for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
        return out;
    }
};
}

TEST_F(DocLineImportTest, WritesEachRowAsAnExactLineInTheMainUnit)
{
    SheetFixture::writeWorkbook(path(), {
        {"商品编码", "名称", "数量", "单价"},
        {1001.0, "数字编码", 2.5, 3.35},
        {"6901234567890", "主条码", 12.0, 0.1},
        {6901234567890.0, "数字条码", "  7 ", " 1.2345 "},
        {"A-7", "空单价", 3.0},
    });
    const auto out = run(path(), Kind::Sale, {0, 2, 3});
    EXPECT_EQ(out.ok, 4);
    EXPECT_EQ(out.failed, 0);
    EXPECT_EQ(lines(), (QStringList{
                           QStringLiteral("1001|2.5000|3.3500|瓶|6900000000011"),
                           QStringLiteral("G2|12.0000|0.1000|盒|6901234567890"),
                           QStringLiteral("G2|7.0000|1.2345|盒|6901234567890"),
                           QStringLiteral("A-7|3.0000|0.0000|个|"),
                       }));
    EXPECT_EQ(value("select string_agg(distinct U_Name||'|'||dzl::text||'|'||coalesce(Useful_Life,'-'), ',') from T_Table"
                    " where bz='导入excel商品'").toString(),
              QStringLiteral("admin|1.0000|"));
    EXPECT_EQ(count("select count(*) from T_Table where id=:v0 and bz is null", {Sheet}), 1);
    EXPECT_EQ(log, (QStringList{
                       QStringLiteral("第2行：导入商品：1001成功"),
                       QStringLiteral("第3行：导入商品：G2成功"),
                       QStringLiteral("第4行：导入商品：G2成功"),
                       QStringLiteral("第5行：导入商品：A-7成功"),
                       QStringLiteral("导入商品完成；导入成功4个，导入失败0个."),
                   }));
    // the same workbook again doubles the lines
    run(path(), Kind::Sale, {0, 2, 3});
    EXPECT_EQ(lines().size(), 8);
}

TEST_F(DocLineImportTest, WithoutAPriceColumnEachKindTakesItsDefaultPrice)
{
    SheetFixture::writeWorkbook(path(), {{"商品编码", "名称", "数量"}, {"1001", "", 1.0}, {"A-7", "", 2.0}});
    struct Case { int kind; const char *first, *second; };
    const Case cases[] = {
        {Kind::PurchaseReceipt, "2.1000", "0.3300"},
        {Kind::PurchaseReturn, "2.1000", "0.3300"},
        {Kind::Sale, "3.5000", "0.5000"},
        {Kind::SaleReturn, "3.5000", "0.5000"},
        {Kind::PurchaseOrder, "0.0000", "0.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        exec(QStringLiteral("delete from T_Table where bz='导入excel商品'"));
        EXPECT_EQ(run(path(), c.kind, {0, 2, -1}).ok, 2);
        EXPECT_EQ(lines(), (QStringList{QStringLiteral("1001|1.0000|%1|瓶|6900000000011").arg(QLatin1String(c.first)),
                                        QStringLiteral("A-7|2.0000|%1|个|").arg(QLatin1String(c.second))}));
    }
}

TEST_F(DocLineImportTest, RefusedRowsAreLoggedWithTheirRowAndTheOthersWritten)
{
    SheetFixture::writeWorkbook(path(), {
        {"商品编码", "数量", "单价"},
        {"NOPE", 1.0, 1.0},
        {"1001", "abc", 1.0},
        {"1001", "", 1.0},
        {"1001", -2.0, 1.0},
        {"A-7", 1.0, -0.01},
        {"A-7", 1.0, "1,5"},
        {"6900000000012", 1.0, 1.0},  // an auxiliary barcode is not matched
        {" 1001", 1.0, 1.0},          // nor a code with blanks around it
        {"1001", 4.0, 2.0},
        {"  "},
        {"1001", 9.0, 9.0},           // below the empty code: not read
    });
    const auto out = run(path(), Kind::PurchaseReceipt, {0, 1, 2});
    EXPECT_EQ(out.ok, 1);
    EXPECT_EQ(out.failed, 8);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("1001|4.0000|2.0000|瓶|6900000000011")});
    EXPECT_EQ(log, (QStringList{
                       QStringLiteral("第2行：导入商品：NOPE失败；商品编号不存在！"),
                       QStringLiteral("第3行：导入商品：1001失败，失败原因：数量“abc”不是数字"),
                       QStringLiteral("第4行：导入商品：1001失败，失败原因：数量必须大于0！"),
                       QStringLiteral("第5行：导入商品：1001失败，失败原因：数量必须大于0！"),
                       QStringLiteral("第6行：导入商品：A-7失败，失败原因：单价不能小于0！"),
                       QStringLiteral("第7行：导入商品：A-7失败，失败原因：单价“1,5”不是数字"),
                       QStringLiteral("第8行：导入商品：6900000000012失败；商品编号不存在！"),
                       QStringLiteral("第9行：导入商品： 1001失败；商品编号不存在！"),
                       QStringLiteral("第10行：导入商品：1001成功"),
                       QStringLiteral("导入商品完成；导入成功1个，导入失败8个."),
                   }));
}

TEST_F(DocLineImportTest, AFailedWriteAddsNothingAndSaysSo)
{
    SheetFixture::writeWorkbook(path(), {{"商品编码", "数量"}, {"1001", 1.0}, {"G2", 2.0}});
    failOn(QStringLiteral("T_Table"));
    const auto out = run(path(), Kind::Sale, {0, 1, -1});
    EXPECT_EQ(out.ok, 0);
    EXPECT_EQ(out.failed, 2);
    EXPECT_EQ(count("select count(*) from T_Table"), 1);
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log.at(0).startsWith(QStringLiteral("第2行：导入商品：1001失败，失败原因：forced failure on T_Table")));
    EXPECT_TRUE(log.at(2).startsWith(QStringLiteral("保存失败，没有导入任何商品：")));
    EXPECT_EQ(log.at(3), QStringLiteral("导入商品完成；导入成功0个，导入失败2个."));
}

TEST_F(DocLineImportTest, ReadsAnXlsWorkbookWithNumbersAsCodes)
{
    const QString xls = QStringLiteral(KORVEX_LINES_DATA "/doclines.xls");
    const SheetData sheet = DocLineImport::readWorkbook(xls);
    EXPECT_EQ(DocLineImport::titles(sheet), (QStringList{"商品编码", "名称", "数量", "单价"}));
    const auto out = run(xls, Kind::PurchaseReceipt, {0, 2, 3});
    EXPECT_EQ(out.ok, 3);
    EXPECT_EQ(lines(), (QStringList{
                           QStringLiteral("1001|2.5000|3.3500|瓶|6900000000011"),
                           QStringLiteral("G2|12.0000|0.1000|盒|6901234567890"),
                           QStringLiteral("A-7|3.0000|0.0000|个|"),
                       }));
}

TEST_F(DocLineImportTest, OffersAtMostThirtyTitles)
{
    lxw_workbook *wb = workbook_new(path().toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    for (int c = 0; c < 31; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), QStringLiteral("列%1").arg(c + 1).toUtf8().constData(), nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    const QStringList t = DocLineImport::titles(DocLineImport::readWorkbook(path()));
    EXPECT_EQ(t.size(), 30);
    EXPECT_EQ(t.last(), QStringLiteral("列30"));
}

// ---- the dialog, driven by keys

namespace {
class ExcelInDialogTest : public DocLineImportTest {
protected:
    // Opens the dialog as the document forms do and runs `drive` inside it.
    bool openDialog(int kind, const std::function<void(TF_Excel_IN *)> &drive)
    {
        TestSupport::answerNextDialogOf<TF_Excel_IN>([drive](TF_Excel_IN *d) {
            d->show();
            drive(d);
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        return TF_Excel_IN::importLines(nullptr, kind, Sheet);
    }
    static QStringList entries(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
};
}

TEST_F(ExcelInDialogTest, ChoosesTheWorkbookThroughTheFileDialogAndImportsOnEnter)
{
    SheetFixture::writeWorkbook(path(), {{"名称", "商品编码", "数量", "单价"}, {"可乐", "1001", 6.0, 3.0}, {"", "G2", 1.0, ""}});
    const bool added = openDialog(Kind::PurchaseReceipt, [this](TF_Excel_IN *d) {
        EXPECT_FALSE(d->AdvComboBox1->isEnabled());
        TestSupport::answerNextDialogOf<QFileDialog>([this](QFileDialog *f) {
            f->selectFile(path());
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(d->AdvEdit1->text(), path());
        EXPECT_EQ(entries(d->AdvComboBox1), (QStringList{"名称", "商品编码", "数量", "单价"}));
        EXPECT_EQ(entries(d->AdvComboBox4), (QStringList{"无", "名称", "商品编码", "数量", "单价"}));
        EXPECT_EQ(d->AdvComboBox1->currentText(), QStringLiteral("商品编码"));
        EXPECT_EQ(d->AdvComboBox4->currentText(), QStringLiteral("单价"));
        EXPECT_EQ(d->AdvComboBox5->currentText(), QStringLiteral("数量"));
        EXPECT_TRUE(d->AdvComboBox4->isEnabled());
        d->AdvComboBox5->setFocus();
        QTest::keyClick(d->AdvComboBox5, Qt::Key_Return);
        EXPECT_EQ(d->PageControl1->currentIndex(), 1);
        EXPECT_EQ(d->Memo1->toPlainText(),
                  QStringLiteral("第2行：导入商品：1001成功\n第3行：导入商品：G2成功\n导入商品完成；导入成功2个，导入失败0个."));
    });
    EXPECT_TRUE(added);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("1001|6.0000|3.0000|瓶|6900000000011"),
                                    QStringLiteral("G2|1.0000|0.0000|盒|6901234567890")}));
}

TEST_F(ExcelInDialogTest, WithoutThePriceRightThePriceListStaysNone)
{
    Globals::CurrentUserName = QStringLiteral("张三");
    SheetFixture::writeWorkbook(path(), {{"商品编码", "数量", "单价"}, {"1001", 2.0, 9.99}});
    // the right of each kind: purchase 2 / 4, sales 2 / 4 ("0" refuses)
    struct Case { int kind; int module; int position; const char *price; };
    const Case cases[] = {
        {Kind::PurchaseReceipt, 2, 2, "2.1000"},
        {Kind::PurchaseReturn, 2, 4, "2.1000"},
        {Kind::Sale, 3, 2, "3.5000"},
        {Kind::SaleReturn, 3, 4, "3.5000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        exec(QStringLiteral("delete from T_Table where bz='导入excel商品'"));
        for (auto &r : Globals::UserRights) r = QString(40, u'1');
        Globals::UserRights[size_t(c.module)][c.position - 1] = u'0';
        openDialog(c.kind, [this](TF_Excel_IN *d) {
            d->OpenFile(path());
            EXPECT_EQ(entries(d->AdvComboBox4), QStringList{"无"});
            EXPECT_FALSE(d->AdvComboBox4->isEnabled());
            QTest::keyClick(d->AdvComboBox1, Qt::Key_Return);
        });
        EXPECT_EQ(lines(), QStringList{QStringLiteral("1001|2.0000|%1|瓶|6900000000011").arg(QLatin1String(c.price))});
    }
    Globals::UserRights = {};
}

TEST_F(ExcelInDialogTest, MissingColumnsAndUnreadableWorkbooksImportNothing)
{
    SheetFixture::writeWorkbook(path(), {{"编码", "件数"}, {"1001", 1.0}});
    const QString bad = path("bad.xlsx");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    const bool added = openDialog(Kind::Sale, [&](TF_Excel_IN *d) {
        // nothing chosen yet
        QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
        EXPECT_TRUE(TestSupport::wasShown(DocLineImport::NoCodeText));
        d->OpenFile(path());
        EXPECT_EQ(d->AdvComboBox1->currentIndex(), -1);
        QTest::keyClick(d->AdvComboBox1, Qt::Key_Return);
        EXPECT_EQ(d->PageControl1->currentIndex(), 0);
        d->AdvComboBox1->setCurrentIndex(0);
        QTest::keyClick(d->AdvComboBox1, Qt::Key_Return);
        EXPECT_TRUE(TestSupport::wasShown(DocLineImport::NoQuantityText));
        EXPECT_EQ(d->focusWidget(), d->AdvComboBox5);
        // a file the reader refuses: its reason, the lists and file box as they were
        d->OpenFile(bad);
        EXPECT_TRUE(TestSupport::wasShown(DocLineImport::OpenFailedText));
        EXPECT_EQ(d->AdvEdit1->text(), path());
        EXPECT_EQ(d->AdvComboBox1->count(), 2);
        EXPECT_EQ(d->PageControl1->currentIndex(), 0);
    });
    EXPECT_FALSE(added);
    EXPECT_EQ(count("select count(*) from T_Table"), 1);
}
