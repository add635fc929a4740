// The work-table service against the database: picker save and exit per side, a
// failed save leaving everything as it was, holding under unique ids, opening held
// documents, orders and posted documents, and the costs asked before posting.
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/posting/documentposting.h"
#include "tests/support/pickerfixture.h"
#include <QAbstractItemModelTester>

using namespace WorkTables;

namespace {
const QString kDoc = QStringLiteral("CK20250301-01-0001");
const QString kUser = QStringLiteral("admin");
Currency c(const char *s) { return Currency::fromString(QString::fromLatin1(s)); }

class WorkTablesTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        goods(QStringLiteral("00001"), QStringLiteral("可乐"));
        goods(QStringLiteral("00002"), QStringLiteral("雪碧"));
        goods(QStringLiteral("00003"), QStringLiteral("芬达"));
    }
    static StagedLine staged(const char *goods, const char *dj, const char *sl, const char *dzl = "1")
    {
        StagedLine l;
        l.goods = QString::fromLatin1(goods);
        l.dj = c(dj), l.sl = c(sl), l.dzl = c(dzl);
        l.unit = QStringLiteral("个");
        l.bz = QStringLiteral("n");
        l.usefulLife = QStringLiteral("2026-01-01");
        l.partSl = c("7");
        return l;
    }
    static void docLine(const QString &doc, const char *goods, const char *sl, const char *dj = "2")
    {
        DocLines::Line l;
        l.goods = QString::fromLatin1(goods);
        l.sl = c(sl), l.dj = c(dj);
        l.unit = QStringLiteral("个");
        insertLine(doc, kUser, l);
    }
    static QStringList docLines(const QString &doc)
    {
        QStringList out;
        for (const auto &l : lines(doc))
            out << QStringLiteral("%1 %2 %3 %4").arg(l.goods, l.sl.format(2), l.dzl.format(2), l.bz);
        return out;
    }
};
}

TEST_F(WorkTablesTest, PickerSaveMovesPerSideAndExitDiscards)
{
    struct Case { Side side; bool negate; QStringList lines; QString partSl, replace, useful; };
    const QList<Case> cases{
        {Side::Purchase, false, {"00001 2.00 1.00 n", "00002 1.00 1.00 n"}, "", "", "2026-01-01"},
        {Side::Stock, false, {"00001 2.00 1.00 n", "00002 1.00 1.00 n"}, "7", "", ""},
        {Side::Sales, false, {"00001 2.00 0.80 n", "00002 1.00 1.00 n"}, "", "1", ""},
        {Side::Sales, true, {"00001 -2.00 0.80 n", "00002 -1.00 1.00 n"}, "", "1", ""},
    };
    for (const Case &k : cases) {
        exec(QStringLiteral("delete from T_Table"));
        const int first = stage(k.side, kDoc, kUser, staged("00001", "3", "2", "0.8"));
        stage(k.side, kDoc, kUser, staged("00002", "4", "5"));
        setStaged(first + 1, StagedField::Quantity, c("1"));
        stage(k.side, QStringLiteral("other"), kUser, staged("00003", "1", "1"));
        EXPECT_EQ(stagedCount(kDoc), 2);
        savePicker(k.side, kDoc, k.negate);
        EXPECT_EQ(docLines(kDoc), k.lines) << int(k.side);
        EXPECT_EQ(stagedCount(kDoc), 0);
        EXPECT_EQ(value(QStringLiteral("select max(Part_SL)::text from T_Table")), k.partSl) << int(k.side);
        EXPECT_EQ(value(QStringLiteral("select max(Replace_ZT)::text from T_Table")), k.replace) << int(k.side);
        EXPECT_EQ(value(QStringLiteral("select max(Useful_Life) from T_Table")), k.useful) << int(k.side);
    }
    // exit: the staged lines go, the document's lines and other documents' staging stay
    stage(Side::Sales, kDoc, kUser, staged("00003", "1", "1"));
    discardPicker(kDoc);
    EXPECT_EQ(stagedCount(kDoc), 0);
    EXPECT_EQ(stagedCount(QStringLiteral("other")), 4);
    EXPECT_EQ(docLines(kDoc).size(), 2);
}

TEST_F(WorkTablesTest, FailedPickerSaveLeavesStagingAndLinesAsTheyWere)
{
    docLine(kDoc, "00003", "1");
    stage(Side::Sales, kDoc, kUser, staged("00001", "3", "2"));
    stage(Side::Sales, kDoc, kUser, staged("00002", "3", "2"));
    // the second moved line fails
    exec(QStringLiteral("create function kv_fail() returns trigger language plpgsql as $$ begin"
                        " if new.P_ID = '00002' then raise exception 'disk full'; end if; return new; end $$"));
    exec(QStringLiteral("create trigger kv_fail before insert on T_Table for each row execute function kv_fail()"));
    EXPECT_THROW(savePicker(Side::Sales, kDoc), DbError);
    EXPECT_EQ(stagedCount(kDoc), 2);
    EXPECT_EQ(docLines(kDoc), QStringList{"00003 1.00 1.00 "});
}

TEST_F(WorkTablesTest, HoldsGetIdsOfTheirOwnAndHoldingAgainReplaces)
{
    HeldHead h;
    h.kind = Codes::HeldKind::Sale;
    h.date = QStringLiteral("2025-03-01 09:00:00");
    h.partnerName = QStringLiteral("张三");
    const QDateTime at(QDate(2025, 3, 1), QTime(10, 20, 30));
    docLine(kDoc, "00001", "10");
    const QString first = hold(kDoc, h, {}, {}, at);
    EXPECT_EQ(first, QStringLiteral("T-20250301102030"));
    EXPECT_TRUE(lines(kDoc).isEmpty());
    // a second hold in the same second takes the next free second, never the first's id
    docLine(kDoc, "00002", "3");
    const QString second = hold(kDoc, h, {}, {}, at);
    EXPECT_EQ(second, QStringLiteral("T-20250301102031"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from TempSheet where id = :v0"), {first}), QStringLiteral("1"));

    // an order taken over is marked when the document is held
    exec(QStringLiteral("insert into TempSheet (id, P_ID, sl, dj, zt, SaveZT) values ('XD1', '00001', 5, 1, 44, 0)"));
    docLine(kDoc, "00003", "1");
    docLine(kDoc, "00001", "2");
    EXPECT_EQ(hold(kDoc, h, second, QStringLiteral("XD1"), at), second);
    EXPECT_EQ(rows(QStringLiteral("select P_ID, sl from TempSheet where id = :v0 order by P_ID"), {second},
                   {QStringLiteral("P_ID"), QStringLiteral("sl")}),
              (QList<QStringList>{{"00001", "2"}, {"00003", "1"}}));
    EXPECT_EQ(value(QStringLiteral("select SaveZT from TempSheet where id = 'XD1'")), QStringLiteral("1"));
    EXPECT_EQ(heldHeader(second)->partnerName, QStringLiteral("张三"));
}

TEST_F(WorkTablesTest, OpeningAHeldDocumentTakesTheChosenQuantities)
{
    exec(QStringLiteral("insert into TempSheet (id, P_ID, sl, dj, dzl, zt, SaveZT, bz) values"
                        " ('T-1', '00001', 10, 2, 1, 4, 0, 'a'), ('T-1', '00002', 0, 2, 1, 4, 0, 'b'),"
                        " ('T-1', '00003', -4, 3, 0.5, 5, 0, 'c')"));
    EXPECT_EQ(prepareOpen(Source::Held, QStringLiteral("T-1"), kUser), 2); // the zero line is not offered
    const QStringList ids = column(QStringLiteral("select Auto_ID from T_OpenTempSP order by Auto_ID"), {}, QStringLiteral("Auto_ID"));
    EXPECT_EQ(rows(QStringLiteral("select P_ID, SL, t_sl, Select_zt from T_OpenTempSP order by Auto_ID"), {},
                   {QStringLiteral("P_ID"), QStringLiteral("SL"), QStringLiteral("t_sl"), QStringLiteral("Select_zt")}),
              (QList<QStringList>{{"00001", "10", "10", "1"}, {"00003", "4", "4", "1"}}));
    // a typed quantity above the held one is taken as typed; clearing a tick restores the full quantity
    setTakeQuantity(ids[0].toInt(), c("12"));
    setTakeQuantity(ids[1].toInt(), c("1"));
    setChosen(ids[1].toInt(), false);
    EXPECT_EQ(value(QStringLiteral("select t_sl from T_OpenTempSP where Auto_ID = :v0"), {ids[1]}), QStringLiteral("4"));
    docLine(kDoc, "00002", "9"); // replaced by the take-over
    takeOverHeld(kUser, kDoc, QStringLiteral("T-1"));
    EXPECT_EQ(docLines(kDoc), QStringList{"00001 12.00 1.00 a"});
    setAllChosen(kUser, true);
    takeOverHeld(kUser, kDoc, QStringLiteral("T-1"));
    EXPECT_EQ(docLines(kDoc), (QStringList{"00001 12.00 1.00 a", "00003 4.00 0.50 c"}));

    // taken over in full by another posting meanwhile: refused, nothing changes
    exec(QStringLiteral("update TempSheet set SaveZT = 1 where id = 'T-1'"));
    try {
        takeOverHeld(kUser, QStringLiteral("new-doc"), QStringLiteral("T-1"));
        ADD_FAILURE() << "not refused";
    } catch (const Refusal &e) {
        EXPECT_EQ(e.message(), QStringLiteral("已过账的单据不能选中！"));
    }
    EXPECT_TRUE(lines(QStringLiteral("new-doc")).isEmpty());
    EXPECT_THROW(prepareOpen(Source::Held, QStringLiteral("T-1"), kUser), Refusal);
}

TEST_F(WorkTablesTest, OrdersAndPostedDocumentsAreTakenOver)
{
    exec(QStringLiteral("insert into TempSheet (id, P_ID, sl, dj, dzl, zt, SaveZT, YFJE) values"
                        " ('XD1', '00001', 5, 2, 0.9, 44, 0, 10), ('XD1', '00002', 0, 2, 1, 44, 0, 10)"));
    prepareOpen(Source::Order, QStringLiteral("XD1"), kUser);
    takeOverOrder(kUser, kDoc, QStringLiteral("XD1"), true);
    EXPECT_EQ(docLines(kDoc), QStringList{"00001 5.00 0.90 "});
    takeOverOrder(kUser, kDoc, QStringLiteral("XD1"), false); // purchase order: full price
    EXPECT_EQ(docLines(kDoc), QStringList{"00001 5.00 1.00 "});

    exec(QStringLiteral("insert into PJ_CK (id, TH_Zt) values ('CK1', 0), ('CK2', 1)"));
    exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, dzl, bz, DW_ID, DW_Name, W_Name) values"
                        " ('CK1', 4, '00002', 3, 2, 1, '赠', 'K1', '李四', '主仓'), ('CK1', 2, '00003', 3, 2, 1, '', '', '', '')"));
    EXPECT_EQ(prepareOpen(Source::PostedSale, QStringLiteral("CK1"), kUser), 1);
    returnAgainst(kUser, kDoc, Source::PostedSale, QStringLiteral("CK1"));
    EXPECT_EQ(docLines(kDoc), QStringList{"00002 2.00 1.00 赠CK1;"});
    try {
        prepareOpen(Source::PostedSale, QStringLiteral("CK2"), kUser);
        ADD_FAILURE() << "not refused";
    } catch (const Refusal &e) {
        EXPECT_EQ(e.message(), QStringLiteral("该单据已经退过货了，请选择其它单据！"));
    }
}

TEST_F(WorkTablesTest, CostsAskedBeforePostingAndTheLinesModel)
{
    exec(QStringLiteral("update PartBasic set P_Costing = '手工指定法', Unit_Connec = 12 where P_ID in ('00001', '00002')"));
    stock(QStringLiteral("主仓"), QStringLiteral("00002"), QStringLiteral("1"));
    DocLines::Line aux;
    aux.goods = QStringLiteral("00001");
    aux.unit = QStringLiteral("箱");
    aux.sl = c("1"), aux.dj = c("30");
    insertLine(kDoc, kUser, aux);
    docLine(kDoc, "00001", "2", "2.5");  // the same goods again: asked once
    docLine(kDoc, "00002", "1");         // has a stock row: keeps its cost
    docLine(kDoc, "00003", "3", "0.3333");
    auto needs = linesNeedingCost(kDoc, QStringLiteral("主仓"), false);
    ASSERT_EQ(needs.size(), 1);
    EXPECT_EQ(needs[0].goods, QStringLiteral("00001"));
    EXPECT_EQ(needs[0].basePrice, c("2.5")); // 30 per case of 12
    needs = linesNeedingCost(kDoc, QStringLiteral("主仓"), true); // split and bundle: every goods without a row
    EXPECT_EQ(needs.size(), 2);


    DocLinesModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.load(kDoc);
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.index(0, DocLinesModel::Unit).data().toString(), QStringLiteral("箱"));
    EXPECT_EQ(m.footerText(DocLinesModel::Goods), QStringLiteral("记录数：4"));
    EXPECT_EQ(m.footerText(DocLinesModel::Quantity), QStringLiteral("7.000"));
    EXPECT_EQ(m.totals().amount, c("37.9999")); // 30 + 5 + 2 + 0.9999
    EXPECT_EQ(m.rowOf(m.line(2).autoId), 2);
    m.load(QStringLiteral("none"));
    EXPECT_EQ(m.rowCount(), 0);
}
