// Goods lists of the pickers: typed search texts are data (quotes, percent signs,
// underscores and Chinese match themselves, without case), class lists are arrays,
// and the warehouse pickers list exactly the goods with a stock row there.
#include "tests/support/pickerfixture.h"

class GoodsPickerTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', '00000001', '所有类型'),"
                            " ('00000001', '00000002', '饮料'), ('00000001', '00000003', '零食')"));
        goods(QStringLiteral("00001"), QStringLiteral("O'Brien 咖啡"));
        goods(QStringLiteral("00002"), QStringLiteral("50%折扣装"), QStringLiteral("00000003"));
        goods(QStringLiteral("00003"), QStringLiteral("500克装"), QStringLiteral("00000003"));
        goods(QStringLiteral("00004"), QStringLiteral("a_b 套装"));
        goods(QStringLiteral("00005"), QStringLiteral("axb 套装"));
        goods(QStringLiteral("00006"), QStringLiteral("纯牛奶"), QStringLiteral("00000002"), QStringLiteral("6901234567890"));
        goods(QStringLiteral("00007"), QStringLiteral("ABC Cola"));
        goods(QStringLiteral("00008"), QStringLiteral("停用的牛奶"), QStringLiteral("00000002"), {}, 1);
        goods(QStringLiteral("00009"), QStringLiteral("送货服务"), QStringLiteral("00000002"), {}, 0, 1);
    }
    QStringList spxx(const QString &text, int stop = 0, int kcsp = 0, const QStringList &classes = {})
    {
        return column(QStringLiteral("select * from p_SelectSpxx(:v0, :v1::text[], :v2, :v3)"),
                      {stop, DMx::TextArray(classes), text, kcsp}, QStringLiteral("P_ID"));
    }
};

TEST_F(GoodsPickerTest, SearchTextMatchesItselfWithoutCase)
{
    struct Case { QString text; QStringList expected; };
    const QList<Case> cases{
        {QStringLiteral("O'Br"), {QStringLiteral("00001")}},
        {QStringLiteral("'); drop table PartBasic; --"), {}},
        {QStringLiteral("50%"), {QStringLiteral("00002")}},
        {QStringLiteral("a_b"), {QStringLiteral("00004")}},
        {QStringLiteral("牛奶"), {QStringLiteral("00006")}},
        {QStringLiteral("abc cOLA"), {QStringLiteral("00007")}},
        {QStringLiteral("4567"), {QStringLiteral("00006")}},           // barcode
        {QStringLiteral("啡"), {QStringLiteral("00001")}},             // one character: no two-character piece
        {QStringLiteral("0000"), {QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003"),
                                  QStringLiteral("00004"), QStringLiteral("00005"), QStringLiteral("00006"), QStringLiteral("00007")}},
    };
    for (const Case &c : cases) EXPECT_EQ(spxx(c.text), c.expected) << c.text.toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from PartBasic")), QStringLiteral("9"));
}

// The pickers' search text and the two-character index are one function: the index
// serves the search as the pickers write it.
TEST_F(GoodsPickerTest, SearchTextAndItsIndexAreOneExpression)
{
    exec(QStringLiteral("set enable_seqscan = off"));
    const QStringList plan = column(QStringLiteral(
        "explain select P_ID from PartBasic p where kv_Bigrams(kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type,"
        " p.P_Brand, p.P_Tm)) @> kv_Bigrams('牛奶')"), {}, QStringLiteral("QUERY PLAN"));
    exec(QStringLiteral("set enable_seqscan = on"));
    EXPECT_TRUE(plan.join(u'\n').contains(QLatin1String("ix_pk_partbasic_search"))) << qPrintable(plan.join(u'\n'));
}

TEST_F(GoodsPickerTest, StopUseStockKeepingAndClassFilters)
{
    EXPECT_EQ(spxx({}).size(), 7);                                  // in use, stock goods
    EXPECT_EQ(spxx({}, 1).size(), 8);                               // stopped goods too
    EXPECT_EQ(spxx({}, 0, 1).size(), 8);                            // non-stock goods too
    EXPECT_EQ(spxx({}, 1, 1).size(), 9);
    EXPECT_EQ(spxx({}, 0, 0, {QStringLiteral("00000003")}), (QStringList{QStringLiteral("00002"), QStringLiteral("00003")}));
    EXPECT_EQ(spxx(QStringLiteral("牛奶"), 1, 0, {QStringLiteral("00000002"), QStringLiteral("x'\"{,}")}),
              (QStringList{QStringLiteral("00006"), QStringLiteral("00008")}));
    // the class name comes with each row
    EXPECT_EQ(column(QStringLiteral("select cx from p_SelectSpxx(0, '{}', '牛奶', 0)"), {}, QStringLiteral("cx")),
              QStringList{QStringLiteral("饮料")});
    // the class list as the category tree writes it becomes the array of codes
    EXPECT_EQ(DMx::ClassCodes(QStringLiteral(",'00000002','00000003'")),
              (QStringList{QStringLiteral("00000002"), QStringLiteral("00000003")}));
}

TEST_F(GoodsPickerTest, WarehousePickersListGoodsWithAStockRowThere)
{
    stock(QStringLiteral("主仓"), QStringLiteral("00001"), QStringLiteral("0"));
    stock(QStringLiteral("主仓"), QStringLiteral("00006"), QStringLiteral("5"));
    stock(QStringLiteral("分仓"), QStringLiteral("00007"), QStringLiteral("3"));    // no row in 主仓
    stock(QStringLiteral("主仓"), QStringLiteral("00008"), QStringLiteral("9"));    // stopped
    const QString sp1 = QStringLiteral("select * from p_S_SelectSP1('{}', :v0, :v1, :v2)");
    EXPECT_EQ(column(sp1, {QString(), QStringLiteral("主仓"), 1}, QStringLiteral("P_ID")),
              (QStringList{QStringLiteral("00001"), QStringLiteral("00006")}));
    EXPECT_EQ(column(sp1, {QString(), QStringLiteral("主仓"), 0}, QStringLiteral("P_ID")), QStringList{QStringLiteral("00006")});
    EXPECT_EQ(column(sp1, {QStringLiteral("O'b"), QStringLiteral("主仓"), 1}, QStringLiteral("P_ID")), QStringList{QStringLiteral("00001")});
    // the same through the index path: the stock row decides, hidden zero stock too
    EXPECT_EQ(column(sp1, {QStringLiteral("00"), QStringLiteral("主仓"), 1}, QStringLiteral("P_ID")),
              (QStringList{QStringLiteral("00001"), QStringLiteral("00006")}));
    EXPECT_EQ(column(sp1, {QStringLiteral("00"), QStringLiteral("主仓"), 0}, QStringLiteral("P_ID")), QStringList{QStringLiteral("00006")});
    EXPECT_EQ(rows(sp1, {QString(), QStringLiteral("主仓"), 0}, {QStringLiteral("Part_SL"), QStringLiteral("Part_CB"), QStringLiteral("cx")}),
              (QList<QStringList>{{QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("饮料")}}));

    // the sales side adds the goods kept without stock, with stock and cost 0
    const QString xs = QStringLiteral("select * from p_S_SelectSP1_XS('{}', :v0, :v1, :v2)");
    EXPECT_EQ(rows(xs, {QString(), QStringLiteral("主仓"), 0}, {QStringLiteral("P_ID"), QStringLiteral("Part_SL")}),
              (QList<QStringList>{{QStringLiteral("00006"), QStringLiteral("5")}, {QStringLiteral("00009"), QStringLiteral("0")}}));
    EXPECT_EQ(column(xs, {QStringLiteral("服务"), QStringLiteral("分仓"), 1}, QStringLiteral("P_ID")), QStringList{QStringLiteral("00009")});

    // split and bundle picker: every goods in use with stock keeping, stock empty without a row
    EXPECT_EQ(rows(QStringLiteral("select * from p_SelectCFsp(:v0, :v1)"), {QStringLiteral("主仓"), QStringLiteral("牛奶")},
                   {QStringLiteral("P_ID"), QStringLiteral("Part_SL")}),
              (QList<QStringList>{{QStringLiteral("00006"), QStringLiteral("5")}}));
    EXPECT_EQ(rows(QStringLiteral("select * from p_SelectCFsp(:v0, :v1)"), {QStringLiteral("主仓"), QStringLiteral("cola")},
                   {QStringLiteral("P_ID"), QStringLiteral("Part_SL")}),
              (QList<QStringList>{{QStringLiteral("00007"), QString()}}));
}

// Page by page (after the last code shown, a page size) the three goods lists give
// exactly the rows of one full read, in the same order; the sales-side list carries
// on from its stock goods into the goods kept without stock.
TEST_F(GoodsPickerTest, ListsReadPageByPageAsOneFullRead)
{
    stock(QStringLiteral("主仓"), QStringLiteral("00001"), QStringLiteral("0"));
    stock(QStringLiteral("主仓"), QStringLiteral("00003"), QStringLiteral("2"));
    stock(QStringLiteral("主仓"), QStringLiteral("00006"), QStringLiteral("5"));
    stock(QStringLiteral("主仓"), QStringLiteral("00007"), QStringLiteral("1"));
    goods(QStringLiteral("00000"), QStringLiteral("上门安装"), QStringLiteral("00000002"), {}, 0, 1); // sorts before the stock goods
    struct Case { QString sql; QVariantList params; };
    const QList<Case> cases{
        {QStringLiteral("select * from p_SelectSpxx(0, '{}', :v0, 1, :v1, :v2)"), {QString()}},
        {QStringLiteral("select * from p_SelectSpxx(0, '{}', :v0, 1, :v1, :v2)"), {QStringLiteral("装")}},
        {QStringLiteral("select * from p_S_SelectSP1('{}', :v0, '主仓', 1, :v1, :v2)"), {QString()}},
        {QStringLiteral("select * from p_S_SelectSP1_XS('{}', :v0, '主仓', 1, :v1, :v2)"), {QString()}},
        {QStringLiteral("select * from p_S_SelectSP1_XS('{}', :v0, '主仓', 0, :v1, :v2)"), {QString()}},
        // a search through the index: candidates first, then their stock rows
        {QStringLiteral("select * from p_S_SelectSP1('{}', :v0, '主仓', 1, :v1, :v2)"), {QStringLiteral("00")}},
        {QStringLiteral("select * from p_S_SelectSP1('{}', :v0, '主仓', 0, :v1, :v2)"), {QStringLiteral("00")}},
        {QStringLiteral("select * from p_S_SelectSP1_XS('{}', :v0, '主仓', 1, :v1, :v2)"), {QStringLiteral("00")}},
        {QStringLiteral("select * from p_S_SelectSP1_XS('{}', :v0, '主仓', 0, :v1, :v2)"), {QStringLiteral("00")}},
    };
    for (const Case &c : cases) {
        const QStringList all = column(c.sql, c.params + QVariantList{QVariant(), QVariant()}, QStringLiteral("P_ID"));
        ASSERT_FALSE(all.isEmpty()) << c.sql.toStdString();
        for (int size : {1, 2, 3}) {
            QStringList paged;
            QVariant after;
            for (;;) {
                const QStringList page = column(c.sql, c.params + QVariantList{after, size}, QStringLiteral("P_ID"));
                ASSERT_LE(page.size(), size);
                paged += page;
                if (page.size() < size) break;
                after = page.last();
            }
            EXPECT_EQ(paged, all) << c.sql.toStdString() << " page " << size;
        }
    }
}

TEST_F(GoodsPickerTest, CounterLookupExactModeNeverMatchesNames)
{
    exec(QStringLiteral("update PartBasic set P_Tm1 = '16901234567890' where P_ID = '00006'"));
    stock(QStringLiteral("主仓"), QStringLiteral("00006"), QStringLiteral("5"));
    stock(QStringLiteral("主仓"), QStringLiteral("00004"), QStringLiteral("1"));
    const QString sql = QStringLiteral("select * from p_POSOpenSp(:v0, :v1, '主仓')");
    struct Case { QString text; int mode; QStringList expected; };
    const QList<Case> cases{
        {QStringLiteral("00006"), 1, {QStringLiteral("00006")}},
        {QStringLiteral("6901234567890"), 1, {QStringLiteral("00006")}},
        {QStringLiteral("16901234567890"), 1, {QStringLiteral("00006")}},
        {QStringLiteral("纯牛奶"), 1, {}},
        {QStringLiteral("1690123456789_"), 1, {}},     // no pattern characters in an exact look-up
        {QStringLiteral("牛奶"), 0, {QStringLiteral("00006")}},
        {QStringLiteral("a_b"), 0, {QStringLiteral("00004")}},
        {QStringLiteral("16901234567890"), 0, {QStringLiteral("00006")}},
        {QStringLiteral("ABC"), 0, {}},               // no stock row in the warehouse
    };
    for (const Case &c : cases) EXPECT_EQ(column(sql, {c.text, c.mode}, QStringLiteral("P_ID")), c.expected) << c.text.toStdString();
    EXPECT_EQ(column(QStringLiteral("select * from p_S_SpTm(:v0)"), {QStringLiteral("16901234567890")}, QStringLiteral("P_ID")),
              QStringList{QStringLiteral("00006")});
}

TEST_F(GoodsPickerTest, PartnerPickersSearchAsData)
{
    exec(QStringLiteral("insert into ProvideBasic (Provide_id, Provide_Name, Provide_NameShort, Provide_Tel, Provide_Stop) values"
                        " ('G01', '张''记批发', 'ZJPF', '0571-1', 0), ('G02', '停用供应商', 'TY', '', 1), ('G03', '100%纯', 'C', '', 0)"));
    EXPECT_EQ(column(QStringLiteral("select * from p_S_SelectGhs(:v0)"), {QStringLiteral("张'记")}, QStringLiteral("Provide_id")),
              QStringList{QStringLiteral("G01")});
    EXPECT_EQ(column(QStringLiteral("select * from p_S_SelectGhs(:v0)"), {QStringLiteral("zjpf")}, QStringLiteral("Provide_id")),
              QStringList{QStringLiteral("G01")});
    EXPECT_EQ(column(QStringLiteral("select * from p_S_SelectGhs(:v0)"), {QString()}, QStringLiteral("Provide_id")),
              (QStringList{QStringLiteral("G01"), QStringLiteral("G03")}));
    EXPECT_EQ(column(QStringLiteral("select * from p_S_SelectGhs(:v0)"), {QStringLiteral("0%")}, QStringLiteral("Provide_id")),
              QStringList{QStringLiteral("G03")});

    exec(QStringLiteral("insert into Customer_Type (Father_Num, Child_Num, NoteName) values ('00000001', '00000002', '批发客户')"));
    exec(QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_NameShort, C_Type, C_Stop) values"
                        " ('K01', '李四', 'LS', '00000002', 0), ('K02', '王五', 'WW', '00000001', 0), ('K03', '李停', 'LT', '00000002', 1)"));
    EXPECT_EQ(rows(QStringLiteral("select * from p_S_Customer(:v0, :v1::text[])"), {QStringLiteral("李"), DMx::TextArray({QStringLiteral("00000002")})},
                   {QStringLiteral("C_ID"), QStringLiteral("NoteName")}),
              (QList<QStringList>{{QStringLiteral("K01"), QStringLiteral("批发客户")}}));
    EXPECT_EQ(column(QStringLiteral("select * from p_S_Customer('', '{}')"), {}, QStringLiteral("C_ID")),
              (QStringList{QStringLiteral("K01"), QStringLiteral("K02")}));
}
