// The goods import from a workbook: the engine against the real database, and the
// dialog opened the way the goods list opens it.
#include "backoffice/masterdata/engine/goodsimport.h"
#include "backoffice/masterdata/p_m_input_new.h"
#include "core/base/globals.h"
#include "core/formkit/functionregistry.h"
#include "tests/support/sheetfixture.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace AdminFixture;
using SheetFixture::Formatted;

namespace {
class GoodsImportTest : public AdminTest {
protected:
    QTemporaryDir dir;
    QStringList log;
    void SetUp() override
    {
        AdminTest::SetUp();
        exec(QStringLiteral("insert into WareBasic(id,W_Name) values('1','主仓')"));
        exec(QStringLiteral("insert into Part_Class(Father_Num,Child_Num,NoteName,Folder,FileType) values('00000001','00000002','饮料',1,0)"));
    }
    SheetImport::Outcome run(const QString &path)
    {
        const SheetData sheet = SheetReader::read(path, SheetImport::MaxColumns);
        const QList<int> map = SheetImport::AutoMap(GoodsImport::Captions(), SheetImport::Headers(sheet));
        return GoodsImport::Run(sheet, map, QStringLiteral("主仓"), [this](const QString &l) { log << l; });
    }
    QString path() const { return dir.filePath(QStringLiteral("goods.xlsx")); }
};

QString text(const QString &sql, const QVariantList &p = {}) { return value(sql, p).toString(); }
}

TEST_F(GoodsImportTest, WritesGoodsAndOpeningStockAsTheCellsSay)
{
    SheetFixture::writeWorkbook(path(), {
        {"商品编码", "商品名称", "单位", "商品类型", "条码", "零售价格", "库存数量", "成本均价", "规格"},
        {"A1", "可乐", "瓶", "饮料", 6901234567890.0, 3.5, 12.0, 3.5, 330.0},
        {"A2", "雪碧", "瓶", "不存在的类", Formatted{123, "0000000000000"}, "12元", "abc", 2.0, ""},
        {"A3", "芬达", "", "", "", " 4.25 ", 5.0},
    });
    const auto outcome = run(path());
    EXPECT_EQ(outcome.ok, 3);
    EXPECT_EQ(outcome.failed, 0);

    struct Case { const char *code, *cls, *tm, *retail, *type; };
    const Case cases[] = {
        {"A1", "00000002", "6901234567890", "3.5000", "330"},
        {"A2", "00000001", "0000000000123", "0.0000", ""},
        {"A3", "00000001", "", "4.2500", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QVariantList k{QString::fromUtf8(c.code)};
        EXPECT_EQ(text("select P_Specifications from PartBasic where P_ID=:v0", k), QString::fromUtf8(c.cls));
        EXPECT_EQ(text("select P_Tm from PartBasic where P_ID=:v0", k), QString::fromUtf8(c.tm));
        EXPECT_EQ(text("select P_RetailPrice::text from PartBasic where P_ID=:v0", k), QString::fromUtf8(c.retail));
        EXPECT_EQ(text("select P_Type from PartBasic where P_ID=:v0", k), QString::fromUtf8(c.type));
        EXPECT_EQ(text("select P_Costing||'|'||Unit_Connec||'|'||Unit_Connec_BZ||'|'||Lately_PurchasePrice::text||'|'||P_Useful_Life_bz"
                       " from PartBasic where P_ID=:v0", k),
                  QStringLiteral("加权平均法|1||0.0000|无"));
    }
    EXPECT_EQ(text("select P_NameShort from PartBasic where P_ID='A1'"), QStringLiteral("KL"));
    // opening stock only where the quantity is a number; an unbound cost counts as 0
    EXPECT_EQ(text("select string_agg(P_ID||':'||Part_SL::text||'/'||Part_CB::text||'/'||Begin_SL::text||'/'||W_Name, ',' order by P_ID) from Stock"),
              QStringLiteral("A1:12.0000/3.5000/12.0000/主仓,A3:5.0000/0.0000/5.0000/主仓"));
    EXPECT_EQ(text("select Zt||'|'||Ztsm||'|'||Dj::text||'|'||Cb::text||'|'||Sl::text||'|'||KC_sl::text||'|'||T_SL::text||'|'||Unit_SL::text"
                   "||'|'||T_P_Unit||'|'||T_P_Tm from StockChange where P_ID='A1'"),
              QStringLiteral("1|期初建账|3.5000|3.5000|12.0000|12.0000|12.0000|12.0000|瓶|6901234567890"));
    // each opening row is numbered by the second it was written in (a slow import may cross a second)
    EXPECT_EQ(count("select count(*) from StockChange where id !~ '^[0-9]{14}$'"), 0);
    // the cell that is not a number is noted under its row
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("第3行：零售价格“12元”不是数字")));
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("第3行：库存数量“abc”不是数字")));
}

TEST_F(GoodsImportTest, FailedRowsLeaveNothingAndTheNextRowGoesOn)
{
    exec(QStringLiteral("insert into PartBasic(P_ID,P_Name) values('OLD','旧')"));
    SheetFixture::writeWorkbook(path(), {
        {"商品编码", "商品名称", "成本模式", "库存数量"},
        {"OLD", "重复", "", 3.0},
        {"N1", "新一", "先进先出法", 2.0},
        {"N1", "同码", "", 4.0},
        {"N2", "坏成本", "移动平均", 1.0},
        {"N3", "负数", "", -1.0},
        {"N4", "手工", "手工指定法", 0.0},
        {"  ", "停在这里"},
        {"N9", "下面的行"},
    });
    const auto outcome = run(path());
    EXPECT_EQ(outcome.ok, 2);
    EXPECT_EQ(outcome.failed, 4);
    EXPECT_EQ(text("select string_agg(P_ID||':'||P_Costing, ',' order by P_ID) from PartBasic where P_ID<>'OLD'"),
              QStringLiteral("N1:先进先出法,N4:手工指定法"));
    EXPECT_EQ(text("select string_agg(P_ID||':'||Part_SL::text, ',' order by P_ID) from Stock"), QStringLiteral("N1:2.0000,N4:0.0000"));
    EXPECT_EQ(count("select count(*) from StockChange where P_ID in ('OLD','N2','N3')"), 0);
    const QStringList expected = {
        QStringLiteral("开始导入数据"),
        QStringLiteral("第8行的商品编码为空，从该行起的数据没有导入"),
        QStringLiteral("导入商品：重复失败，失败原因：第2行：商品编码OLD已经存在"),
        QStringLiteral("导入商品：新一成功"),
        QStringLiteral("导入商品：同码失败，失败原因：第4行：商品编码N1已经存在"),
        QStringLiteral("导入商品：坏成本失败，失败原因：第5行：成本模式只能是加权平均法、先进先出法或手工指定法"),
        QStringLiteral("导入商品：负数失败，失败原因：第6行：商品编码N3，期初库存不能小于0！"),
        QStringLiteral("导入商品：手工成功"),
    };
    EXPECT_EQ(log, expected);
}

TEST_F(GoodsImportTest, DialogMapsReadsAndImports)
{
    Globals::UserWareList = {QStringLiteral("主仓")};
    SheetFixture::writeWorkbook(path(), {
        {"商品名称", "商品编码", "库存数量"},
        {"可乐", "B1", 6.0},
    });
    QWidget *w = FunctionRegistry::create(QStringLiteral("TF_M_Input_new"));
    auto *d = qobject_cast<TF_M_Input_new *>(w);
    ASSERT_NE(d, nullptr);
    d->show();
    EXPECT_FALSE(d->wareBox()->isVisible());
    EXPECT_FALSE(d->importButton()->isEnabled());

    // an unreadable file: the reason is shown and nothing can be imported
    const QString bad = dir.filePath(QStringLiteral("bad.xlsx"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    d->OpenFile(bad);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("打开EXCEL失败,错误信息:")));
    EXPECT_FALSE(d->importButton()->isEnabled());

    d->OpenFile(path());
    EXPECT_EQ(d->binding(GoodsImport::Code), 1);
    EXPECT_EQ(d->binding(GoodsImport::Name), 0);
    EXPECT_EQ(d->binding(GoodsImport::Quantity), 2);
    EXPECT_TRUE(d->wareBox()->isVisible());
    d->setBinding(GoodsImport::Quantity, -1);
    EXPECT_FALSE(d->wareBox()->isVisible());
    d->setBinding(GoodsImport::Quantity, 2);
    EXPECT_TRUE(d->wareBox()->isVisible());

    QTest::mouseClick(d->importButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::wasShown(GoodsImport::NoWareText));
    EXPECT_EQ(count("select count(*) from PartBasic where P_ID='B1'"), 0);
    d->setBinding(GoodsImport::Code, -1);
    QTest::mouseClick(d->importButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::wasShown(GoodsImport::NoCodeText));

    d->setBinding(GoodsImport::Code, 1);
    d->wareBox()->setCurrentIndex(0);
    QTest::mouseClick(d->importButton(), Qt::LeftButton);
    EXPECT_EQ(text("select Part_SL::text from Stock where P_ID='B1' and W_Name='主仓'"), QStringLiteral("6.0000"));
    EXPECT_TRUE(d->log()->toPlainText().contains(QStringLiteral("导入商品：可乐成功")));
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    delete w;
}
