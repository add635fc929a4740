// The sale of the sale screen on the server and on the offline file: entry by code,
// auxiliary barcode and scale label, line changes, holding, member prices and points,
// and what a saved sale leaves (head, journal, stock, layers, member, payment text).
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/db/dbconnection.h"
#include "core/db/myadoquery.h"
#include "core/posting/documentposting.h"
#include "pos/engine/localfile.h"
#include "pos/engine/localrefresh.h"
#include "pos/engine/localupload.h"
#include "pos/engine/possale.h"
#include "pos/engine/possql.h"
#include "pos/engine/posshift.h"
#include "pos/engine/receipt.h"
#include "core/base/gbcodec.h"
#include "tests/pos/posfixture.h"
#include "tests/support/postingfixture.h"
#include <QSqlQuery>

using Pos::Payment;
using Pos::Sale;

namespace {
const QString W = QStringLiteral("主仓库");
Currency C(const char *t) { return Currency::fromString(QString::fromLatin1(t)); }

using PosTest::NoLog;

enum Side { Server, File };

class SaleTest : public PosTest::CounterTest, public ::testing::WithParamInterface<Side> {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        exec(QStringLiteral("update PartBasic set P_RetailPrice = 10, P_Member_Price = 9, P_Tm = 'A1TM' where P_ID = 'A1'"));
        exec(QStringLiteral("update PartBasic set P_RetailPrice = 20, P_Member_Price = 20, P_Tm = '00123' where P_ID = 'F1'"));
        exec(QStringLiteral("update PartBasic set P_RetailPrice = 3, P_Member_Price = 3, P_Tm = 'B1TM', P_Tm1 = 'B1BOX',"
                            " P_A_RetailPrice = 30, P_A_Member_Price = 28 where P_ID = 'B1'"));
        exec(QStringLiteral("update PartBasic set tc = 2, Tc_Money = 10 where P_ID = 'A1'"));
        stockUp({{QStringLiteral("A1"), 100, 4}, {QStringLiteral("F1"), 10, 5}, {QStringLiteral("B1"), 120, 2}});
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', '主仓库')"));
        exec(QStringLiteral("delete from Member_JF"));
        exec(QStringLiteral("insert into Member_JF (jf_zt, jf_je, jf_jf, jf_tjsp, jf_Double_zt, jf_Double_sr, jf_Double_sl, jfxf)"
                            " values (0, 10, 1, 0, 0, 0, 0, 100)"));
        exec(QStringLiteral("update Member set M_Tel = '13900000000', M_Integral = 100, M_Money = 500 where M_ID = 'M1'"));
        exec(QStringLiteral("update Sys_Setup set Fkc = 0, SelectMH = 0, POSws = 2, POSws_zt = 0, P_MinimumPrice_TS = 0, set_xscb = 0"));
        exec(QStringLiteral("delete from tmc"));
        exec(QStringLiteral("insert into tmc (tm_ms, tm_bs) values (0, '99')"));
        if (GetParam() == File) {
            nameServerInSettings();
            NoLog log;
            ASSERT_TRUE(Pos::UpdateLocalData(TestSupport::cluster(), dbName, Pos::RefreshChoice{}, log));
            pos->OpenLocal();
        }
        if (GetParam() == File) {
            // the refresh brings the stock, not the receipt's layers
            layer(QStringLiteral("F1"), C("10"), C("5"));
            layer(QStringLiteral("B1"), C("120"), C("2"));
        }
        sale.settings = Pos::SaleSettings::Load();
        sale.operatorName = QStringLiteral("收银三");
        sale.operatorCode = QStringLiteral("03");
        sale.chainId = QStringLiteral("02");
        sale.warehouse = W;
        sale.NextSheet();
    }
    void layer(const QString &goods, Currency sl, Currency cost)
    {
        run(QStringLiteral("insert into StockChange (id, Zt, P_ID, W_Name, Dj, Sl, Cb, t_sl, Unit_SL) values"
                           " ('RK0', 2, :v0, '主仓库', :v1, :v2, :v1, :v2, :v2)"),
            {goods, Pos::PosSql::money(cost), Pos::PosSql::money(sl)});
    }
    QSqlQuery run(const QString &sql, const QVariantList &v = {}) { return Pos::PosSql::run(sql, v); }
    Currency money(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q = run(sql, v);
        return q.next() ? Pos::PosSql::money(q.value(0)) : Currency();
    }
    QString text(const QString &sql, const QVariantList &v = {})
    {
        QSqlQuery q = run(sql, v);
        return q.next() ? q.value(0).toString() : QString();
    }
    Currency stock(const char *goods) { return money(QStringLiteral("select Part_SL from Stock where P_ID = :v0 and W_Name = '主仓库'"), {QString::fromLatin1(goods)}); }
    // Pays the whole total in cash.
    Pos::SaveResult payCash(const char *tendered = nullptr)
    {
        const Currency total = Sale::totals(sale.lines()).amount;
        const Currency due = Pos::RoundDue(total, sale.settings.posWs, sale.settings.posWsZt);
        return sale.SaveSale(Payment::FromCheckout(total, due, {}, tendered ? C(tendered) : due, {}, {}, {}, {}, false));
    }
    QString first() const { return GetParam() == Server ? QStringLiteral("0001") : QStringLiteral("5001"); }
    Sale sale;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(BothSides, SaleTest, ::testing::Values(Server, File),
                         [](const auto &i) { return i.param == Server ? std::string("Server") : std::string("File"); });

TEST_P(SaleTest, EntryByCodeAuxiliaryBarcodeAndScaleLabel)
{
    struct Case {
        const char *typed;
        int mode;          // tm_ms
        const char *dj, *sl, *unit;
        bool amountLabel;
        bool added;
    };
    const Case cases[] = {
        {"A1", 0, "10", "1", "个", false, true},
        {"A1TM", 0, "10", "1", "个", false, true},
        {"B1BOX", 0, "30", "1", "箱", false, true},        // auxiliary barcode: auxiliary unit and price
        {"B1TM", 0, "3", "1", "瓶", false, true},
        {"9900123012507", 0, "20", "1.25", "个", false, true},   // weight label: 1.250 kg at the price
        {"9900123012507", 1, "12.5", "1", "个", true, true},      // amount label: 12.50 yuan, quantity 1
        {"9900999012507", 0, "", "", "", false, false},          // prefix but no such goods
        {"990012301250", 0, "", "", "", false, false},           // 12 characters: an ordinary code
        {"ZZ", 0, "", "", "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        sale.DeleteAll();
        sale.settings.scale.mode = c.mode == 0 ? ScaleBarcode::Weight : ScaleBarcode::Amount;
        const Sale::Entry e = sale.Enter(QString::fromLatin1(c.typed));
        EXPECT_EQ(e.kind == Sale::Entry::Added, c.added);
        const auto ls = sale.lines();
        ASSERT_EQ(ls.size(), c.added ? 1 : 0);
        if (!c.added) continue;
        EXPECT_EQ(ls[0].dj, C(c.dj));
        EXPECT_EQ(ls[0].sl, C(c.sl));
        EXPECT_EQ(ls[0].unit, QString::fromUtf8(c.unit));
        EXPECT_EQ(ls[0].amountScale, c.amountLabel);
        EXPECT_EQ(ls[0].bz, QStringLiteral("销售"));
    }
    // every scan is a new line; the auxiliary line shows the stock in whole boxes
    sale.DeleteAll();
    sale.Enter(QStringLiteral("B1BOX"));
    sale.Enter(QStringLiteral("B1BOX"));
    ASSERT_EQ(sale.lines().size(), 2);
    EXPECT_EQ(sale.lines()[0].partSl, C("10"));
    // by part of the text: a piece of the auxiliary barcode, of the name; several hits
    sale.DeleteAll();
    sale.settings.selectMH = true;
    EXPECT_EQ(sale.Enter(QStringLiteral("1bo")).kind, Sale::Entry::Added);
    ASSERT_EQ(sale.lines().size(), 1);
    EXPECT_EQ(sale.lines()[0].goods, QStringLiteral("B1"));
    EXPECT_EQ(sale.lines()[0].unit, QStringLiteral("瓶")); // not the whole auxiliary barcode: the main unit
    EXPECT_EQ(sale.Enter(QStringLiteral("先进")).kind, Sale::Entry::Added);
    const Sale::Entry several = sale.Enter(QStringLiteral("1"));
    EXPECT_EQ(several.kind, Sale::Entry::Several);
    EXPECT_EQ(several.hits.size(), 3);
    sale.settings.selectMH = false;
    // a weight label beyond the stock is refused; an amount label never checks
    sale.settings.scale.mode = ScaleBarcode::Weight;
    EXPECT_THROW(sale.Enter(QStringLiteral("9900123110007")), Refusal);
    // a weight label of nothing makes no line (an amount label of 0 is a price of 0)
    sale.DeleteAll();
    EXPECT_THROW(sale.Enter(QStringLiteral("9900123000007")), Refusal);
    EXPECT_TRUE(sale.lines().isEmpty());
    sale.settings.scale.mode = ScaleBarcode::Amount;
    EXPECT_NO_THROW(sale.Enter(QStringLiteral("9900123110007")));
}

TEST_P(SaleTest, LineDialogsRules)
{
    sale.Enter(QStringLiteral("A1"));
    sale.Enter(QStringLiteral("F1"));
    sale.Enter(QStringLiteral("B1"));
    auto ls = sale.lines();
    sale.SetMode(ls[2].autoId, QStringLiteral("退货"));
    sale.SetQuantity(ls[2].autoId, C("2"));
    EXPECT_EQ(sale.lines()[2].sl, C("-2"));           // the mode keeps the sign
    EXPECT_THROW(sale.SetQuantity(ls[0].autoId, C("0")), Refusal);
    EXPECT_THROW(sale.SetQuantity(ls[0].autoId, C("-1")), Refusal);
    EXPECT_THROW(sale.SetPrice(ls[0].autoId, C("-0.01")), Refusal);
    EXPECT_THROW(sale.SetRate(ls[0].autoId, C("1.01"), Sale::RateMode::Line), Refusal);
    EXPECT_THROW(sale.SetRate(ls[0].autoId, C("-0.1"), Sale::RateMode::Line), Refusal);
    struct Case { Sale::RateMode mode; const char *rate; const char *expected[3]; };
    const Case cases[] = {
        {Sale::RateMode::Line, "0.8", {"0.8", "1", "1"}},
        {Sale::RateMode::LineOnTop, "0.9", {"0.72", "1", "1"}},
        {Sale::RateMode::AllSales, "0.8", {"0.8", "0.8", "1"}},   // the return line keeps its rate
        {Sale::RateMode::AllSalesOnTop, "0.5", {"0.4", "0.4", "1"}},
        {Sale::RateMode::Line, "0", {"0", "0.4", "1"}},
        {Sale::RateMode::Line, "1", {"1", "0.4", "1"}},
    };
    for (const Case &c : cases) {
        sale.SetRate(ls[0].autoId, C(c.rate), c.mode);
        ls = sale.lines();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ls[i].dzl, C(c.expected[i])) << c.rate << " line " << i;
    }
    sale.SetMode(ls[1].autoId, QStringLiteral("赠送"));
    EXPECT_EQ(sale.lines()[1].dzl, Currency());
    sale.SetMode(ls[2].autoId, QStringLiteral("销售"));
    EXPECT_EQ(sale.lines()[2].sl, C("2"));
    // a member re-prices every line but the gift; removing the member turns member prices back
    sale.SetMember(*sale.FindMember(QStringLiteral("13900000000")));
    ls = sale.lines();
    EXPECT_EQ(ls[0].dj, C("9"));
    EXPECT_EQ(ls[1].dzl, Currency());
    sale.ClearMember();
    EXPECT_EQ(sale.lines()[0].dj, C("10"));
}

TEST_P(SaleTest, HoldIsOneStepAndTwoHoldsNeverMerge)
{
    sale.Enter(QStringLiteral("A1"));
    sale.SetMember(*sale.FindMember(QStringLiteral("M1")));
    const QDateTime at(QDate(2024, 5, 17), QTime(10, 0, 0));
    const QString first = sale.Hold(at);
    EXPECT_EQ(first, QStringLiteral("0320240517100000"));
    EXPECT_TRUE(sale.lines().isEmpty());
    EXPECT_FALSE(sale.member.isSet());
    sale.Enter(QStringLiteral("F1"));
    EXPECT_EQ(sale.Hold(at), QStringLiteral("0320240517100001"));
    EXPECT_EQ(text(QStringLiteral("select Provide_id from TempSheet where id = :v0"), {first}), QStringLiteral("M1"));
    EXPECT_EQ(text(QStringLiteral("select count(*) from TempSheet where Zt = 4")).toInt(), 2);
}

TEST_P(SaleTest, PostingOfASale)
{
    // a member paying 50 stored value and 20 cash on 70; a return line of first-in
    // first-out goods; a box of first-in first-out goods sold in the auxiliary unit
    sale.handler = QStringLiteral("张三");
    sale.SetMember(*sale.FindMember(QStringLiteral("M1")));
    sale.Enter(QStringLiteral("A1"));                       // 9 at the member price
    sale.SetQuantity(sale.lines()[0].autoId, C("10"));      // 90
    sale.Enter(QStringLiteral("F1"));
    sale.SetMode(sale.lines()[1].autoId, QStringLiteral("退货")); // -20
    sale.Enter(QStringLiteral("B1BOX"));                    // 28 member box price
    const Currency total = Sale::totals(sale.lines()).amount;
    ASSERT_EQ(total, C("98"));
    const auto checks = sale.CheckSave();
    EXPECT_TRUE(checks.refusal.isEmpty()) << checks.refusal.toStdString();
    const Payment p = Payment::FromCheckout(total, total, {}, C("48"), C("50"), {}, {}, {}, false);
    const Pos::SaveResult r = sale.SaveSale(p);
    EXPECT_EQ(r.number, QStringLiteral("LS") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("03-") + first());
    EXPECT_EQ(r.pointsEarned, 9);
    EXPECT_EQ(r.change, Currency());
    EXPECT_TRUE(sale.lines().isEmpty());
    const QVariantList n{r.number};
    EXPECT_EQ(money(QStringLiteral("select YS_je from PJ_CK where id = :v0"), n), C("98"));
    EXPECT_EQ(money(QStringLiteral("select YS_je - YH_je - SS_je from PJ_CK where id = :v0"), n), Currency());
    EXPECT_EQ(money(QStringLiteral("select FK_Xj + FK_Czk + FK_Xyk + FK_Djq + FK_JF - SS_je from PJ_CK where id = :v0"), n), Currency());
    EXPECT_EQ(text(QStringLiteral("select sm from PJ_CK where id = :v0"), n), QStringLiteral("POS销售:[现金:48;储值卡:50;]"));
    EXPECT_EQ(text(QStringLiteral("select C_id from PJ_CK where id = :v0"), n), QStringLiteral("M1"));
    EXPECT_EQ(text(QStringLiteral("select Chain_ID from StockChange where id = :v0 limit 1"), n), QStringLiteral("02"));
    EXPECT_EQ(stock("A1"), C("90"));
    EXPECT_EQ(stock("F1"), C("11"));
    EXPECT_EQ(stock("B1"), C("108"));
    // the returned row opens a layer at its cost; the box costs its batch cost per box
    EXPECT_EQ(money(QStringLiteral("select t_sl from StockChange where id = :v0 and P_ID = 'F1'"), n), C("1"));
    EXPECT_EQ(money(QStringLiteral("select Sl from StockChange where id = :v0 and P_ID = 'F1'"), n), C("-1"));
    EXPECT_EQ(money(QStringLiteral("select Cb from StockChange where id = :v0 and P_ID = 'F1'"), n), C("5"));
    EXPECT_EQ(money(QStringLiteral("select Cb from StockChange where id = :v0 and P_ID = 'B1'"), n), C("24"));
    EXPECT_EQ(money(QStringLiteral("select T_SL from StockChange where id = :v0 and P_ID = 'B1'"), n), C("12"));
    EXPECT_EQ(money(QStringLiteral("select KC_sl from StockChange where id = :v0 and P_ID = 'A1'"), n), C("90"));
    EXPECT_EQ(text(QStringLiteral("select bz from StockChange where id = :v0 and P_ID = 'F1'"), n), QStringLiteral("退货"));
    // commission 10 % of the line amount with a handler
    EXPECT_EQ(money(QStringLiteral("select tcje from StockChange where id = :v0 and P_ID = 'A1'"), n), C("9"));
    // XS_CB: 10 x 4 - 5 + 24
    EXPECT_EQ(money(QStringLiteral("select XS_CB from PJ_CK where id = :v0"), n), C("59"));
    EXPECT_EQ(money(QStringLiteral("select M_Money from Member where M_ID = 'M1'")), C("450"));
    EXPECT_EQ(text(QStringLiteral("select M_Integral from Member where M_ID = 'M1'")).toInt(), 109);
    EXPECT_EQ(money(QStringLiteral("select M_Consume from Member where M_ID = 'M1'")), C("98"));
    // the consumption message after the commit, with the member's figures after the sale
    Globals::SmsHyxf = true;
    Globals::SmsName = QStringLiteral("shop");
    Globals::SmsPass = QStringLiteral("secret");
    Globals::SmsHyxfText = QStringLiteral("<会员卡号>,<消费金额>,<本次积分>,<当前积分>,<卡内余额>,<累计消费>,<交费金额>");
    EXPECT_EQ(sale.ConsumptionSms(r, total), QStringLiteral("M1,98.00,9,109,450.00,98.00,0.00"));
    Globals::SmsHyxf = false;
    EXPECT_TRUE(sale.ConsumptionSms(r, total).isEmpty());
    Globals::SmsName.clear();
    Globals::SmsPass.clear();
    if (GetParam() == Server) {
        // the cash account moves by the cash part only
        EXPECT_EQ(money(QStringLiteral("select Balance from Settlement_Balance where Settlement = '现金'")), C("48"));
        EXPECT_EQ(PostingFixture::badLayers(), 0);
    } else {
        EXPECT_EQ(text(QStringLiteral("select POSXS_ZT from PJ_CK where id = :v0"), n), QStringLiteral("0"));
        EXPECT_FALSE(text(QStringLiteral("select POS_Key from PJ_CK where id = :v0"), n).isEmpty());
        // the upload posts what the server would have posted
        nameServerInSettings();
        const Pos::UploadResult up = Pos::UploadLocalData({});
        EXPECT_EQ(up.uploaded, 1) << up.message.toStdString();
        const QString srv = QStringLiteral("server-check");
        DbConnection::open(srv, TestSupport::cluster(), dbName);
        EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("F1"), W, srv), C("11"));
        EXPECT_EQ(PostingFixture::stockOf(QStringLiteral("B1"), W, srv), C("108"));
        EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select Balance from Settlement_Balance where Settlement = '现金'"), srv), C("48"));
        EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select count(*) from StockChange where Sl < 0 and t_sl = 1 and P_ID = 'F1'"), srv),
                  C("1"));
        EXPECT_EQ(PostingFixture::scalar(QStringLiteral("select M_Money from Member where M_ID = 'M1'"), srv), C("450"));
        DbConnection::close(srv);
    }
}

// Every total the cashier or the customer sees adds the line amounts as the screen
// rounds them and the sale posts them: two lines of 7.50 at 0.95 (7.125, shown and
// posted as 7.13) and one of 3.04 make 17.30 on the screen, the receipt, the shift
// records and the handover, never the 17.29 of the unrounded amounts.
TEST_P(SaleTest, OneTotalEverywhere)
{
    run(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName) values ('0', 'T1', '测试类')"));
    run(QStringLiteral("update PartBasic set P_Specifications = 'T1'"));
    sale.Enter(QStringLiteral("A1"));
    sale.Enter(QStringLiteral("A1"));
    sale.Enter(QStringLiteral("F1"));
    auto ls = sale.lines();
    for (int i : {0, 1}) {
        sale.SetPrice(ls[i].autoId, C("7.5"));
        sale.SetRate(ls[i].autoId, C("0.95"), Sale::RateMode::Line);
    }
    sale.SetPrice(ls[2].autoId, C("3.04"));
    ASSERT_EQ(Sale::totals(sale.lines()).amount, C("17.3"));
    const Pos::SaveResult r = payCash("20");
    const Currency total = C("17.3");
    EXPECT_EQ(money(QStringLiteral("select YS_je from PJ_CK where id = :v0"), {r.number}), total);

    // the receipt: its lines and its "总金额"
    Pos::TicketFigures f;
    f.number = r.number;
    f.receivable = total;
    f.change = r.change;
    f.cash = r.cashPart;
    const Pos::ReceiptRecord rec = Pos::ReadReceipt(f);
    Currency lines;
    for (const Pos::ReceiptLine &l : rec.lines) lines += l.zje;
    EXPECT_EQ(lines, total);
    Pos::ReceiptSettings s;
    s.style = Pos::Raw58;
    const QString raw = GbCodec::fromGbk(Pos::RawReceipt(rec, s));
    EXPECT_TRUE(raw.contains(QStringLiteral("总金额:17.30元"))) << raw.toStdString();
    const Report::ReportData data = Pos::ReceiptReportData(rec, Pos::Roll76);
    Currency printed;
    for (const QStringList &row : data.datasets.value(QStringLiteral("lines")).rows) printed += C(row[7].toLatin1());
    EXPECT_EQ(printed, total);

    // the shift records' three tabs and the handover's totals, summary and lines
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    Pos::Shift::RecordFilter rf;
    rf.window = {day + QStringLiteral(" 00:00:00"), day + QStringLiteral(" 23:59:59")};
    auto sum = [](const Pos::Shift::Rows &rows, const char *field) {
        Currency t;
        for (int i = 0; i < rows.size(); ++i) t += rows.money(i, QString::fromLatin1(field));
        return t;
    };
    const QString u = sale.operatorName;
    EXPECT_EQ(sum(Pos::Shift::RecordDocuments(u, rf), "YS_je"), total);
    EXPECT_EQ(sum(Pos::Shift::RecordSummary(u, rf), "xsje"), total);
    EXPECT_EQ(sum(Pos::Shift::RecordLines(u, rf), "zje"), total);
    EXPECT_EQ(Pos::Shift::ShiftTotals(u, rf.window).ys, total);
    EXPECT_EQ(sum(Pos::Shift::ShiftSummary(u, rf.window), "zje"), total);
    EXPECT_EQ(sum(Pos::Shift::ShiftLines(u, rf.window), "zje"), total);
    EXPECT_EQ(sum(Pos::Shift::DocumentLines(r.number), "zje"), total); // the reprint's lines
}

// The checks and the save work on the lines the checkout was given: from the checks
// to the next sale's list the lines are read once, for the new sale.
TEST_P(SaleTest, TheSaveReadsTheLinesOnceForTheNextSale)
{
    sale.SetMember(*sale.FindMember(QStringLiteral("M1")));
    for (const char *g : {"A1", "A1", "F1", "B1BOX", "A1"}) sale.Enter(QString::fromLatin1(g));
    const QList<Pos::SaleLine> ls = sale.lines();
    const Currency total = Sale::totals(ls).amount;
    int reads = 0;
    Pos::PosSql::setStatementTrace([&](const QString &sql, const QVariantList &) {
        if (sql.contains(QStringLiteral("from T_Table t left join PartBasic"))) ++reads;
    });
    const Pos::SaveChecks checks = sale.CheckSave(ls);
    const Pos::SaveResult r = sale.SaveSale(Payment::FromCheckout(total, total, {}, total, {}, {}, {}, {}, false), ls);
    const QList<Pos::SaleLine> next = sale.NextSheet();
    Pos::PosSql::setStatementTrace({});
    EXPECT_TRUE(checks.refusal.isEmpty());
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(next.isEmpty());
    EXPECT_EQ(r.quantity, C("5"));
    EXPECT_EQ(money(QStringLiteral("select YS_je from PJ_CK where id = :v0"), {r.number}), total);
    EXPECT_EQ(text(QStringLiteral("select count(*) from StockChange where id = :v0"), {r.number}).toInt(), 5);
    EXPECT_FALSE(sale.member.isSet());
}

// On the server and on the file alike: a first-in first-out line costs exactly what
// its layers give up, and commission counts base units (per quantity) and the line's
// own cost (on gross profit), as the back office's postings do.
TEST_P(SaleTest, LineCostAndCommissionFollowTheServersRules)
{
    checkBooks = false; // replaces the goods' layers by hand
    // one box of 12 bottles bought at 100: 5, 5 and 2 bottles cost what the layer gives up
    run(QStringLiteral("delete from StockChange where P_ID = 'B1'"));
    run(QStringLiteral("update Stock set Part_SL = :v0 where P_ID = 'B1'"), {Pos::PosSql::money(C("12"))});
    run(QStringLiteral("insert into StockChange (id, Zt, P_ID, W_Name, Dj, Sl, Cb, t_sl, Unit_SL, T_P_Unit) values"
                       " ('RK1', 2, 'B1', '主仓库', :v0, :v1, :v0, :v2, :v2, '箱')"),
        {Pos::PosSql::money(C("100")), Pos::PosSql::money(C("1")), Pos::PosSql::money(C("12"))});
    for (const char *cost : {"41.6667", "41.6666", "16.6667"}) {
        SCOPED_TRACE(cost);
        sale.Enter(QStringLiteral("B1"));
        sale.SetQuantity(sale.lines()[0].autoId, QByteArray(cost) == "16.6667" ? C("2") : C("5"));
        const Pos::SaveResult r = payCash();
        sale.NextSheet();
        EXPECT_EQ(money(QStringLiteral("select XS_CB from PJ_CK where id = :v0"), {r.number}), C(cost));
    }
    // commission on a box of 12 bought at 2 a bottle
    run(QStringLiteral("update Stock set Part_SL = :v0 where P_ID = 'B1'"), {Pos::PosSql::money(C("120"))});
    layer(QStringLiteral("B1"), C("120"), C("2"));
    sale.handler = QStringLiteral("张三");
    const struct {
        int kind;
        Currency rate, commission;
    } kinds[] = {{1, C("1"), C("12")}, {3, C("10"), C("0.6")}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        run(QStringLiteral("update PartBasic set tc = :v0, Tc_Money = :v1 where P_ID = 'B1'"), {k.kind, Pos::PosSql::money(k.rate)});
        sale.Enter(QStringLiteral("B1BOX")); // a box of 12 at 30, costing 12 x 2
        const Pos::SaveResult r = payCash();
        sale.NextSheet();
        EXPECT_EQ(money(QStringLiteral("select tcje from StockChange where id = :v0"), {r.number}), k.commission);
        EXPECT_EQ(money(QStringLiteral("select Cb from StockChange where id = :v0"), {r.number}), C("24"));
    }
}

TEST_P(SaleTest, RefusalsLeaveEverythingUnchanged)
{
    sale.SetMember(*sale.FindMember(QStringLiteral("M1")));
    sale.Enter(QStringLiteral("A1"));
    // another counter spent the stored value meanwhile
    run(QStringLiteral("update Member set M_Money = :v0 where M_ID = 'M1'"), {Pos::PosSql::money(C("5"))});
    const Currency total = Sale::totals(sale.lines()).amount;
    struct Case { Payment p; const char *text; };
    const Case cases[] = {
        {Payment::FromCheckout(total, total, {}, {}, total, {}, {}, {}, false), "储值卡内余额不足，请选择其它付款方式！"},
        {Payment::FromCheckout(total, total, {}, {}, {}, {}, {}, C("2"), false), "会员积分不足，请选择其它付款方式！"},
    };
    for (const Case &c : cases) {
        try {
            sale.SaveSale(c.p);
            ADD_FAILURE() << c.text;
        } catch (const Refusal &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(text(QStringLiteral("select count(*) from PJ_CK")).toInt(), 0);
        EXPECT_EQ(text(QStringLiteral("select count(*) from StockChange where Zt = 4")).toInt(), 0);
        EXPECT_EQ(stock("A1"), C("100"));
        EXPECT_EQ(sale.lines().size(), 1);
    }
    // checks before the transaction: a shortage (server), below cost, below the minimum price
    sale.settings.belowCostRefuse = true;
    sale.SetPrice(sale.lines()[0].autoId, C("3"));
    EXPECT_TRUE(sale.CheckSave().refusal.contains(QStringLiteral("成本价：4.00元  本次售价：3.00元")));
    sale.settings.belowCostRefuse = false;
    run(QStringLiteral("update PartBasic set P_MinimumPrice = :v0 where P_ID = 'A1'"), {Pos::PosSql::money(C("3.5"))});
    sale.settings.minimumPriceAsk = true;
    EXPECT_TRUE(sale.CheckSave().minimumPriceQuestion.contains(QStringLiteral("最低售价：3.50元  本次售价：3.00元")));
    if (GetParam() == Server) {
        sale.SetQuantity(sale.lines()[0].autoId, C("101"));
        EXPECT_TRUE(sale.CheckSave().refusal.startsWith(QStringLiteral("下列商品库存数量小于销售数量。")));
        // the operator's online serials of the day are used up
        exec(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, Settlement, SS) values (:v0, :v1, 1, '收银三', '现金', 0)"),
             {QStringLiteral("LS") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("03-4999"),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00:00"))});
        sale.NextSheet();
        EXPECT_EQ(sale.CheckSave().refusal, QStringLiteral("本操作员今天的联网单据号已用完！"));
    }
}

TEST_P(SaleTest, PricesAndPoints)
{
    const QDate day(2024, 5, 18); // a Saturday
    sale.today = day;
    struct Price {
        const char *partMoney;  // Part_Money values or ""
        bool member;
        const char *memberDzl;  // Member_dzl rate or ""
        const char *dj, *dzl;
        bool special;
    };
    const Price prices[] = {
        {"", false, "", "10", "1", false},
        {"", true, "", "9", "0.9", false},
        {"0.8,1,8,7,0,,,,0", true, "", "7", "1", true},                     // special every day, member price
        {"0.8,1,8,7,1,2024-05-01,2024-05-18,,0", false, "", "8", "1", true}, // its last day
        {"0.8,1,8,7,1,2024-05-01,2024-05-17,,0", false, "", "10", "0.8", false},
        {"0.8,1,8,7,2,,,0000001,0", false, "", "8", "1", true},              // Saturdays
        {"0.8,0,8,7,0,,,,0", true, "", "9", "0.8", false},                   // the lower rate
        {"0.8,0,8,7,0,,,,1", true, "", "9", "0.72", false},                  // discount on discount
        {"0.8,0,8,7,0,,,,1", true, "0.85", "10", "0.85", false},             // the type's own rate
    };
    run(QStringLiteral("update Member_Type set Dzl = :v0"), {Pos::PosSql::money(C("0.9"))});
    for (const Price &c : prices) {
        SCOPED_TRACE(std::string(c.partMoney) + (c.member ? " member" : ""));
        run(QStringLiteral("delete from Part_Money"));
        run(QStringLiteral("delete from Member_dzl"));
        const QStringList v = QString::fromLatin1(c.partMoney).split(u',');
        if (v.size() == 9)
            run(QStringLiteral("insert into Part_Money (P_ID, dzl, sptj, tjje, hytjje, rq_zt, rq1, rq2, rq3, zsz_zt)"
                               " values ('A1', :v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8)"),
                {Pos::PosSql::money(C(v[0].toLatin1())), v[1].toInt(), Pos::PosSql::money(C(v[2].toLatin1())),
                 Pos::PosSql::money(C(v[3].toLatin1())), v[4].toInt(), v[5], v[6], v[7], v[8].toInt()});
        if (*c.memberDzl)
            run(QStringLiteral("insert into Member_dzl (P_ID, hylx, dzl) values ('A1', '普通', :v0)"),
                {Pos::PosSql::money(C(c.memberDzl))});
        if (c.member) sale.member = *sale.FindMember(QStringLiteral("M1"));
        else sale.member = {};
        const auto r = sale.GetPrice(QStringLiteral("A1"), C("9"), C("10"));
        EXPECT_EQ(r.price, C(c.dj));
        EXPECT_EQ(r.rate, C(c.dzl));
        EXPECT_EQ(r.special, c.special);
    }
    sale.member = *sale.FindMember(QStringLiteral("M1"));
    struct Points { int mode; const char *base; int doubleBy; bool birthday; int expected; };
    const Points points[] = {
        {0, "99.99", 0, false, 9},
        {0, "99.99", 2, true, 18},     // double on the member's birthday
        {0, "99.99", 2, false, 9},
        {1, "99.99", 0, false, 99},    // one point per yuan of the type
    };
    for (const Points &c : points) {
        run(QStringLiteral("update Member_JF set jf_zt = :v0, jf_Double_sr = :v1, jf_Double_sl = :v2"), {c.mode, c.doubleBy ? 1 : 0, c.doubleBy});
        sale.member.birState = 0;
        sale.member.birthday = c.birthday ? QStringLiteral("05-18") : QStringLiteral("05-17");
        Pos::PointsSums s;
        s.amount = C(c.base);
        EXPECT_EQ(sale.CalcPoints(s), c.expected) << c.mode << " " << c.doubleBy;
    }
}

// Rounding of the amount due, checkout presets and the key map without a database.
TEST(SaleRules, RoundingPaymentAndKeys)
{
    struct R { const char *total; int ws; bool cut; const char *due; };
    const R rounds[] = {{"12.36", 1, true, "12.3"}, {"12.36", 1, false, "12.4"}, {"12.37", 1, true, "12.3"},
                        {"99.99", 0, true, "99"},   {"99.99", 0, false, "100"},  {"12.345", 2, false, "12.35"},
                        {"12.345", 5, true, "12.35"}, {"-12.36", 1, true, "-12.3"}};
    for (const R &r : rounds) EXPECT_EQ(Pos::RoundDue(C(r.total), r.ws, r.cut), C(r.due)) << r.total << " " << r.ws;

    const Payment p = Payment::FromCheckout(C("12.37"), C("12.3"), C("0.3"), C("20"), C("2"), C("1"), C("0.5"), C("0.5"), true);
    EXPECT_EQ(p.receivable, C("12"));
    EXPECT_EQ(p.discount, C("0.37"));
    EXPECT_EQ(p.cashPart, C("8"));

    struct K { int key; bool shift, ctrl, alt, keypad; std::optional<Pos::KeyAction> action; int right; };
    const K keys[] = {
        {Qt::Key_F5, false, false, false, false, Pos::KeyAction::ShiftRecords, 8},
        {Qt::Key_F5, false, true, false, false, std::nullopt, 0},
        {Qt::Key_F2, false, true, false, false, Pos::KeyAction::Returns, 0},
        {Qt::Key_Asterisk, false, false, false, true, Pos::KeyAction::Price, 1},
        {Qt::Key_Asterisk, false, false, false, false, std::nullopt, 0},
        {Qt::Key_BracketLeft, false, false, false, false, Pos::KeyAction::Price, 1},
        {Qt::Key_Plus, false, false, false, true, Pos::KeyAction::Discount, 2},
        {Qt::Key_PageUp, false, false, false, false, Pos::KeyAction::Mode, 3},
        {Qt::Key_F8, false, false, false, false, Pos::KeyAction::Handover, 9},
        {Qt::Key_Equal, false, false, false, false, Pos::KeyAction::Checkout, 0},
    };
    for (const K &k : keys) {
        const auto row = Pos::FindKey(k.key, k.shift, k.ctrl, k.alt, k.keypad);
        ASSERT_EQ(row.has_value(), k.action.has_value()) << k.key;
        if (row) {
            EXPECT_EQ(row->action, *k.action);
            EXPECT_EQ(row->right, k.right);
        }
    }
    EXPECT_EQ(Posting::CounterPaymentText(C("20"), C("50"), {}, {}, {}, true), QStringLiteral("POS销售:[现金:20;储值卡:50;]"));
    EXPECT_EQ(Posting::CounterPaymentText(C("12.5"), {}, C("1"), C("2"), C("30"), false),
              QStringLiteral("POS销售:[现金:12.5;信用卡:1;代金券:2;积分:30]"));
}
