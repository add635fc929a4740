// The customer import from a workbook against the real database.
#include "backoffice/masterdata/engine/customerimport.h"
#include "backoffice/masterdata/p_inputcustomer.h"
#include "core/formkit/functionregistry.h"
#include "tests/support/sheetfixture.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace AdminFixture;

namespace {
class CustomerImportTest : public AdminTest {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("customers.xlsx")); }
};
QString text(const QString &sql, const QVariantList &p = {}) { return value(sql, p).toString(); }
}

TEST_F(CustomerImportTest, CustomersWithOpeningHeadsAndFailures)
{
    exec(QStringLiteral("insert into Customer_Type(Father_Num,Child_Num,NoteName,Folder,FileType) values('00000001','00000002','批发',1,0)"));
    SheetFixture::writeWorkbook(path(), {
        {"客户编号", "客户名称", "期初金额", "客户类型", "联系电话"},
        {"K1", "张三", -20.0, "批发", 13800138000.0},
        {"K2", "李四", "abc", "没有这类"},
        {"K3", "王五", 0.0},
        {"K1", "重复", 5.0},
        {"K4", "赵六", " 12.5 "},
        {"", ""},
        {"K9", "读不到"},
    });
    const SheetData sheet = SheetReader::read(path(), SheetImport::MaxColumns);
    const QList<int> map = SheetImport::AutoMap(CustomerImport::Captions(), SheetImport::Headers(sheet));
    QStringList log;
    const auto outcome = CustomerImport::Run(sheet, map, [&](const QString &l) { log << l; });
    EXPECT_EQ(outcome.ok, 4);
    EXPECT_EQ(outcome.failed, 1);

    // net: due|received of the opening head (a negative balance is due with its sign,
    // never money received)
    struct Case { const char *id, *money, *type, *tel; int heads; const char *net; };
    const Case cases[] = {
        {"K1", "-20.0000", "00000002", "13800138000", 1, "-20.0000|0.0000"},
        {"K2", "0.0000", "00000001", "", 0, nullptr},
        {"K3", "0.0000", "00000001", "", 1, "0.0000|0.0000"},
        {"K4", "12.5000", "00000001", "", 1, "12.5000|0.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QVariantList k{QString::fromUtf8(c.id)};
        EXPECT_EQ(text("select C_Money::text||'|'||Customer_Qcje::text||'|'||C_Type||'|'||C_Tel||'|'||xszk::text from CustomerBasic where C_id=:v0", k),
                  QStringLiteral("%1|%1|%2|%3|1.0000").arg(QString::fromUtf8(c.money), QString::fromUtf8(c.type), QString::fromUtf8(c.tel)));
        EXPECT_EQ(count("select count(*) from PJ_CK where C_id=:v0 and bz='期初建账(导入)' and sm='期初建账' and dj_zt=3", k), c.heads);
        if (c.net)
            EXPECT_EQ(text("select YS_je::text||'|'||SS_je::text from PJ_CK where C_id=:v0", k), QString::fromUtf8(c.net));
    }
    EXPECT_EQ(text("select C_Name from CustomerBasic where C_id='K1'"), QStringLiteral("张三"));
    const QString all = log.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("导入客户：重复失败，失败原因：第5行：客户编号K1已经存在")));
    EXPECT_TRUE(all.contains(QStringLiteral("第3行：期初金额“abc”不是数字")));
    EXPECT_TRUE(all.contains(QStringLiteral("第7行的客户编号为空，从该行起的数据没有导入")));
    EXPECT_EQ(log.last(), QStringLiteral("导入客户完成；导入成功4个，导入失败1个"));
    EXPECT_EQ(count("select count(*) from UseLog where Content='导入客户；导入成功4个，导入失败1个'"), 1);
}

// A formula stored without its result and a text longer than its column fail their
// rows with the reason; rows the reader left out are logged.
TEST_F(CustomerImportTest, FormulaWithoutResultLongTextAndUnreadRows)
{
    const QByteArray longName = QString(300, QChar(0x540D)).toUtf8();
    SheetFixture::writeRawSheet(path(), R"(<row r="1"><c r="A1" t="inlineStr"><is><t>客户编号</t></is></c><c r="B1" t="inlineStr"><is><t>客户名称</t></is></c><c r="C1" t="inlineStr"><is><t>期初金额</t></is></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>K1</t></is></c><c r="B2" t="inlineStr"><is><t>甲</t></is></c><c r="C2"><f>100.5*2</f></c></row>
<row r="3"><c r="A3" t="inlineStr"><is><t>K2</t></is></c><c r="B3" t="inlineStr"><is><t>)" + longName + R"(</t></is></c></row>
<row r="4"><c r="A4" t="inlineStr"><is><t>K3</t></is></c><c r="B4" t="inlineStr"><is><t>丙</t></is></c><c r="C4"><f>1+1</f><v>2</v></c></row>
<row r="5"><c r="A5" t="inlineStr"><is><t>K4</t></is></c></row>)");
    const SheetData sheet = SheetReader::read(path(), SheetImport::MaxColumns, 4);
    const QList<int> map = SheetImport::AutoMap(CustomerImport::Captions(), SheetImport::Headers(sheet));
    QStringList log;
    const auto outcome = CustomerImport::Run(sheet, map, [&](const QString &l) { log << l; });
    EXPECT_EQ(outcome.ok, 1);
    EXPECT_EQ(outcome.failed, 2);
    const QString all = log.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("失败原因：第2行：期初金额所在的C2单元格是公式，没有计算结果"))) << qPrintable(all);
    EXPECT_TRUE(all.contains(QStringLiteral("失败原因：第3行：客户名称有300个字，超过了该列的长度100"))) << qPrintable(all);
    EXPECT_TRUE(all.contains(QStringLiteral("从第5行起的数据没有读取"))) << qPrintable(all);
    EXPECT_EQ(text("select string_agg(C_id || ':' || C_Money::text, ',') from CustomerBasic where C_id like 'K%'"), QStringLiteral("K3:2.0000"));
}

TEST_F(CustomerImportTest, DialogMapsByCaptionAndShowsTheLog)
{
    SheetFixture::writeWorkbook(path(), {{"客户编号", "客户名称", "期初金额"}, {"C1", "甲", 3.0}});
    QWidget *w = FunctionRegistry::create(QStringLiteral("TF_InputCustomer"));
    auto *d = qobject_cast<TF_InputCustomer *>(w);
    ASSERT_NE(d, nullptr);
    d->show();
    d->OpenFile(path());
    EXPECT_EQ(d->binding(CustomerImport::Code), 0);
    EXPECT_EQ(d->binding(CustomerImport::Name), 1);
    EXPECT_EQ(d->binding(CustomerImport::Opening), 2);
    EXPECT_EQ(d->binding(CustomerImport::Type), -1);
    d->importButton()->setFocus();
    QTest::keyClick(d->importButton(), Qt::Key_Space);
    EXPECT_EQ(count("select count(*) from CustomerBasic where C_id='C1' and C_Money=3"), 1);
    EXPECT_TRUE(d->log()->toPlainText().contains(QStringLiteral("导入客户：甲成功")));
    delete w;
}
