// The sales follow-up and ranking statements on one small account set: back-office
// and counter sales, returns, a receipt, a repair bill, goods sold in cartons and
// pieces, customers of two types (one type without its row), members and employees of
// every commission mode. The kept summaries are checked against the journal after
// inserts, a changed line and deleted lines.
#include "backoffice/reports/engine/commissions.h"
#include "backoffice/reports/engine/partnertracking.h"
#include "backoffice/reports/engine/salelines.h"
#include "backoffice/reports/engine/salerankings.h"
#include "backoffice/reports/engine/salesums.h"
#include "backoffice/reports/engine/suppliergoods.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"
#include "tests/support/adminfixture.h"
#include "tests/support/postingfixture.h"
#include <QDate>

using namespace AdminFixture;

namespace {
QDate d(const char *text) { return QDate::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd")); }

void line(const char *id, int zt, const char *at, const char *goods, double sl, double usl, double dj, double cb, const char *dwId,
          const char *dwName, const char *handler, double tcje = 0, double dzl = 1, const char *w = "主仓库", const char *unit = "个")
{
    exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Sl, Unit_SL, Dj, Cb, dzl, Date_Time, U_Name, W_Name, DW_ID, DW_Name,"
                        " Personnel_Name, tcje, T_P_Unit, wx_zt) values (:v0, :v1, '', :v2, :v3, :v4, :v5, :v6, :v7, :v8, 'admin', :v9,"
                        " :v10, :v11, :v12, :v13, :v14, 0)"),
         {QLatin1String(id), zt, QLatin1String(goods), sl, usl, dj, cb, dzl, QLatin1String(at), QString::fromUtf8(w), QString::fromUtf8(dwId),
          QString::fromUtf8(dwName), QString::fromUtf8(handler), tcje, QString::fromUtf8(unit)});
}

void head(const char *id, int kind, const char *at, const char *cid, const char *handler, double ys, double ss, double yh, double cb,
          const char *bz = "")
{
    exec(QStringLiteral("insert into PJ_CK (id, Dj_zt, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, yfk_je, XS_CB, Personnel_Name, bz)"
                        " values (:v0, :v1, :v2, :v3, :v3, '主仓库', :v4, :v5, :v6, 0, :v7, :v8, :v9)"),
         {QLatin1String(id), kind, QLatin1String(at), QString::fromUtf8(cid), ys, ss, yh, cb, QString::fromUtf8(handler), QString::fromUtf8(bz)});
}

// The current row's fields joined by "|": amounts and quantities with two decimals.
QString rowText(TMyADOQuery &q, const QStringList &fields)
{
    static const QStringList numbers{"xssl", "xsje", "xscb", "lr", "ll", "thsl", "thje", "zsl", "zje", "cb", "sl", "kcsl", "jhsl",
                                     "jhzje", "xszje", "xslr", "kczje", "YF_je", "SF_je", "qk"};
    QStringList r;
    for (const QString &f : fields)
        r << (numbers.contains(f, Qt::CaseInsensitive) ? q.FieldByName(f).AsCurrency().format(2) : q.FieldByName(f).AsString());
    return r.join(u'|');
}

QStringList rows(TMyADOQuery &q, const QStringList &fields)
{
    QStringList out;
    for (; !q.Eof(); q.Next()) out << rowText(q, fields);
    return out;
}

class SaleRankTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        exec(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) values ('0', 'K1', '饮料', 0, 0)"));
        exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_NameShort, P_Specifications, P_Unit, P_A_Unit, Unit_Connec, P_Type, P_Tm)"
                            " values ('A1', '可乐', 'KL', 'K1', '个', '箱', 12, '330ml', '6901'), ('B1', '面包', 'MB', 'K9', '个', '', 0, '', '6902')"));
        exec(QStringLiteral("insert into Customer_Type (Father_Num, Child_Num, NoteName, Folder, FileType) values"
                            " ('0', 'T1', '批发客户', 0, 0), ('0', 'T2', '零售客户', 0, 0)"));
        exec(QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_NameShort, C_Type, C_Tel, C_Stop) values"
                            " ('C1', '客户甲', 'KHJ', 'T1', '13100000001', 0), ('C2', '客户乙', 'KHY', 'T2', '', 0),"
                            " ('C3', '客户丙', 'KHB', 'T9', '13100000003', 1), ('C4', '客户丁', 'KHD', 'T1', '13100000004', 0)"));
        exec(QStringLiteral("insert into Member (M_ID, M_Name, M_State) values ('M1', '会员丁', 0)"));
        exec(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Tc, Personnel_Tc_Je, Personnel_Stop) values"
                            " ('01', '张三', 'ZS', 1, 0, 0), ('02', '李四', 'LS', 2, 0, 0), ('03', '王五', 'WW', 3, 2.5, 0),"
                            " ('04', '赵六', 'ZL', 4, 0, 0), ('05', '孙七', 'SQ', 0, 0, 0), ('06', '周八', 'ZB', 1, 0, 1), ('07', '吴九', 'WJ', 7, 0, 0)"));
        // 李四: tiers sharing the bound 100; 赵六: a band that holds 0
        exec(QStringLiteral("insert into Personnel_Tc (Personnel_Name, Tc_SX, Tc_XX, Tc_JE, Tc_bz) values"
                            " ('李四', 100, 200, 10, '100至200元提成10%'), ('李四', -50, 100, 5, '-50至100元提成5%'),"
                            " ('赵六', 0, 1000, 8, '0至1000元提成8元')"));
        // April's last second, May and June
        line("CK003", 4, "2024-04-30 23:59:59", "A1", 4, 4, 2.5, 1, "C1", "客户甲", "李四", 0, 0.8);
        line("CK001", 4, "2024-05-10 10:00:00", "A1", 1, 12, 24, 12, "C1", "客户甲", "张三", 2, 1, "主仓库", "箱");
        line("CK001", 4, "2024-05-10 10:00:00", "A1", 3, 3, 2.5, 1, "C1", "客户甲", "张三", 0.6);
        line("LS001", 4, "2024-05-11 09:00:00", "A1", 2, 2, 3, 1, "M1", "会员丁", "张三", 0.4);
        line("XT001", 5, "2024-05-12 09:00:00", "A1", -1, -1, 2.5, 1, "C2", "客户乙", "李四", -0.2, 1, "二号库");
        line("CK002", 4, "2024-06-03 15:00:00", "B1", 2, 2, 10, 6, "C3", "客户丙", "");
        head("CK003", 1, "2024-04-30 23:59:59", "C1", "李四", 8, 8, 0, 4);
        head("CK001", 1, "2024-05-10 10:00:00", "C1", "张三", 31.5, 20, 1.5, 15);
        head("LS001", 1, "2024-05-11 09:00:00", "M1", "张三", 6, 6, 0, 2, "POS销售");
        head("XT001", 2, "2024-05-12 09:00:00", "C2", "李四", -2.5, -2.5, 0, -1);
        head("CK002", 1, "2024-06-03 15:00:00", "C3", "", 20, 0, 0, 12);
        head("SK001", 3, "2024-06-05 09:00:00", "C1", "张三", 0, 10, 1, 0);
        head("WX001", 4, "2024-06-06 09:00:00", "C2", "王五", 50, 50, 0, 20);
    }

    // The summaries recomputed from the journal differ from the kept ones in no row.
    static int summaryDrift()
    {
        // the kept figures as readers see them: the slots of a key added up
        const QString party = QStringLiteral(
            "select Day, Dim, Code, Name, Zt, Pos, sum(n)::int, sum(q), sum(uq), sum(v), sum(w), sum(t) from kv_SalePartyDay"
            " group by Day, Dim, Code, Name, Zt, Pos");
        const QString fresh = QStringLiteral(
            "with x as (select left(Date_Time, 10) as Day, Zt, case when id like 'LS%' then 1 else 0 end as Pos,"
            " coalesce(Personnel_Name, '') as h, coalesce(DW_ID, '') as di, coalesce(DW_Name, '') as dn, Sl as q, Unit_SL as uq,"
            " kv_LineAmount(Dj, Sl, dzl) as v, coalesce(CB_JE, round(Cb * Sl, 4)) as w, coalesce(tcje, 0) as t from StockChange"
            " where Zt in (2, 3, 4, 5))"
            " select Day, 'E'::char(1), h, '', Zt, Pos::smallint, count(*)::int, sum(q), sum(uq), sum(v), sum(w), sum(t) from x"
            " where Zt in (4, 5) group by 1, 3, 5, 6"
            " union all select Day, 'C'::char(1), di, dn, Zt, Pos::smallint, count(*)::int, sum(q), sum(uq), sum(v), sum(w), sum(t) from x"
            " group by 1, 3, 4, 5, 6");
        const QString goods = QStringLiteral(
            "select left(Date_Time, 7), P_ID, Zt, count(*)::int, sum(Sl), sum(Unit_SL), sum(kv_LineAmount(Dj, Sl, dzl)),"
            " sum(coalesce(CB_JE, round(Cb * Sl, 4))) from StockChange where Zt in (4, 5) group by 1, 2, 3");
        const QString kept = QStringLiteral("select Mon, P_ID, Zt, sum(n)::int, sum(q), sum(uq), sum(v), sum(w) from kv_GoodsUnitMonth"
                                            " where Zt in (4, 5) group by 1, 2, 3");
        return value(QStringLiteral("select (select count(*) from ((%1) except (%2)) a) + (select count(*) from ((%2) except (%1)) b)"
                                    " + (select count(*) from ((%3) except (%4)) c) + (select count(*) from ((%4) except (%3)) e)")
                         .arg(party, fresh, goods, kept))
            .toInt();
    }
};
} // namespace

TEST_F(SaleRankTest, SummariesFollowInsertsChangesAndDeletes)
{
    EXPECT_EQ(summaryDrift(), 0);
    EXPECT_GT(count(QStringLiteral("select 1 from kv_GoodsUnitMonth")), 0);
    // a renamed customer and a corrected price, then a red-struck document
    exec(QStringLiteral("update StockChange set DW_Name = '客户甲一' where DW_ID = 'C1'"));
    exec(QStringLiteral("update StockChange set Dj = 26, Date_Time = '2024-06-10 10:00:00' where id = 'CK001' and Sl = 1"));
    EXPECT_EQ(summaryDrift(), 0);
    exec(QStringLiteral("delete from StockChange where id in ('CK001', 'LS001')"));
    EXPECT_EQ(summaryDrift(), 0);
    EXPECT_EQ(count(QStringLiteral("select 1 from kv_SalePartyDay where n <= 0")), 0);
    // a purchase enters the partner rows alone; other kinds leave the summaries alone
    line("RK001", 2, "2024-05-02 08:00:00", "A1", 10, 10, 1, 1, "S1", "供货商", "张三");
    line("BS001", 9, "2024-05-02 09:00:00", "A1", 10, -1, 1, 1, "", "", "张三");
    EXPECT_EQ(summaryDrift(), 0);
    EXPECT_EQ(count(QStringLiteral("select 1 from kv_SalePartyDay where Zt = 2 and Dim = 'C' and Code = 'S1'")), 1);
    EXPECT_EQ(count(QStringLiteral("select 1 from kv_SalePartyDay where Zt not in (4, 5) and Dim = 'E'")), 0);
}

// Two counters selling without handler or customer at the same time fall on the same
// keys of the day: the second does not wait for the first to commit (a wait would run
// into the lock timeout and fail the insert), since postings only queue their rows for
// the figures; the next read adds both to the keys. Taking the lines away again
// empties the keys.
TEST_F(SaleRankTest, CountersSellingAtOnceDoNotWaitForEachOther)
{
    const QString other = QStringLiteral("second-counter");
    {
        QSqlDatabase db = openSecondConnection(other);
        ASSERT_TRUE(db.transaction());
        TMyADOQuery q(other);
        q.SQL.Add(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Sl, Unit_SL, Dj, Cb, dzl, Date_Time, U_Name, W_Name, DW_ID,"
                                 " DW_Name, Personnel_Name, tcje, T_P_Unit, wx_zt) values ('LS101', 4, '', 'A1', 1, 1, 3, 1, 1,"
                                 " '2024-07-01 09:00:00', 'admin', '主仓库', '', '', '', 0, '个', 0)"));
        q.ExecQuery();
        exec(QStringLiteral("set lock_timeout = '5s'"));
        // other goods: the same goods would meet on their month's row (and, at the
        // counter, on their stock row) as they should
        line("LS102", 4, "2024-07-01 09:05:00", "B1", 2, 2, 3, 1, "", "", "");
        exec(QStringLiteral("reset lock_timeout"));
        ASSERT_TRUE(db.commit());
    }
    QSqlDatabase::removeDatabase(other);
    const QString key = QStringLiteral("from kv_SalePartyDay where Day = '2024-07-01' and Code = '' and Pos = 1");
    EXPECT_EQ(count(QStringLiteral("select count(*) ") + key), 2); // 'E' and 'C'
    EXPECT_EQ(value(QStringLiteral("select sum(n) || '/' || sum(v) ") + key + QStringLiteral(" and Dim = 'C'")).toString(),
              QStringLiteral("2/9.0000"));
    EXPECT_EQ(summaryDrift(), 0);
    // one receipt gone: the key stays with the other's figures; both gone: no row left
    exec(QStringLiteral("delete from StockChange where id = 'LS101'"));
    EXPECT_EQ(summaryDrift(), 0);
    EXPECT_EQ(value(QStringLiteral("select sum(n) || '/' || sum(v) ") + key + QStringLiteral(" and Dim = 'C'")).toString(),
              QStringLiteral("1/6.0000"));
    exec(QStringLiteral("delete from StockChange where id = 'LS102'"));
    EXPECT_EQ(count(QStringLiteral("select count(*) ") + key), 0);
    EXPECT_EQ(summaryDrift(), 0);
}

// A document given another number of the same kind (a repair order whose serial was
// taken) leaves its summary rows untouched (not even rewritten: same row versions).
TEST_F(SaleRankTest, RenumberedDocumentKeepsItsRows)
{
    const QString rows = QStringLiteral("select string_agg(Day || Dim || Code || Zt || Pos || Slot || '=' || n || '/' || v || '@' || xmin::text,"
                                        " ',' order by Day, Dim, Code, Zt, Pos, Slot) from kv_SalePartyDay");
    const QString before = value(rows).toString();
    exec(QStringLiteral("update StockChange set id = 'CK901' where id = 'CK001'"));
    EXPECT_EQ(value(rows).toString(), before);
    EXPECT_EQ(summaryDrift(), 0);
    // a back-office number turned into a counter one moves its lines to the counter rows
    exec(QStringLiteral("update StockChange set id = 'LS901' where id = 'CK901'"));
    EXPECT_NE(value(rows).toString(), before);
    EXPECT_EQ(summaryDrift(), 0);
}

TEST_F(SaleRankTest, CustomerTotalsFollowTheHeads)
{
    auto totals = [] {
        return value(QStringLiteral("select ys || '/' || qk from kv_CustomerSpend where C_id = 'C1'")).toString();
    };
    // CK003 8/0, CK001 31.5/10, receipt 0/-11; the counter receipt is not counted
    EXPECT_EQ(totals(), QStringLiteral("39.5000/-1.0000"));
    exec(QStringLiteral("update PJ_CK set SS_je = 31.5 where id = 'CK001'"));
    EXPECT_EQ(totals(), QStringLiteral("39.5000/-12.5000"));
    exec(QStringLiteral("delete from PJ_CK where id = 'SK001'"));
    EXPECT_EQ(totals(), QStringLiteral("39.5000/-1.5000"));
    EXPECT_EQ(count(QStringLiteral("select 1 from kv_CustomerSpend where C_id = 'M1'")), 0);
}

TEST_F(SaleRankTest, GoodsRankingSumsBaseUnitsAndReadsSummaryAndJournalAlike)
{
    // May and June whole (the month summary) and the same period through the journal
    // (a warehouse filter over every warehouse the lines use gives the same lines)
    SaleRank::GoodsFilter f;
    f.from = d("2024-05-01");
    f.to = d("2024-06-30");
    TMyADOQuery q;
    SaleRank::OpenGoods(q, f);
    const QStringList fields{"P_ID", "T_P_Unit", "xssl", "xsje", "xscb", "lr", "ll"};
    // 1 箱 (12) + 3 + 2 (counter) − 1 (return) = 16 pieces; B1's class has no row
    const QStringList expected{"A1|个|16.00|35.00|16.00|19.00|54.29"};
    EXPECT_EQ(rows(q, fields), expected);
    // a period cut inside months: head and tail days from the journal
    f.from = d("2024-04-30");
    f.to = d("2024-05-11");
    SaleRank::OpenGoods(q, f);
    EXPECT_EQ(rows(q, fields), QStringList{"A1|个|21.00|45.50|21.00|24.50|53.85"});
    const struct {
        int docType;
        const char *warehouse, *handler, *partner;
        QString expect;
    } cases[] = {
        {2, "", "", "", "A1|个|-1.00|-2.50|-1.00|-1.50|60.00"},
        {0, "二号库", "", "", "A1|个|-1.00|-2.50|-1.00|-1.50|60.00"},
        {0, "", "张三", "", "A1|个|17.00|37.50|17.00|20.50|54.67"},
        {1, "", "", "会员丁", "A1|个|2.00|6.00|2.00|4.00|66.67"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expect.toStdString());
        SaleRank::GoodsFilter g{d("2024-05-01"), d("2024-06-30"), QString::fromUtf8(c.partner), {}, {}, c.docType,
                                QString::fromUtf8(c.warehouse), QString::fromUtf8(c.handler)};
        SaleRank::OpenGoods(q, g);
        EXPECT_EQ(rows(q, fields), QStringList{c.expect});
    }
    // class list bound as one array (a code holding a quote finds nothing, harms nothing)
    SaleRank::GoodsFilter g;
    g.from = d("2024-01-01");
    g.to = d("2024-12-31");
    g.classes = {QStringLiteral("K1'); drop table PartBasic; --")};
    SaleRank::OpenGoods(q, g);
    EXPECT_TRUE(SaleRank::ClassRows(q).isEmpty());
    g.classes = {QStringLiteral("K1")};
    g.goodsText = QStringLiteral("kl");
    SaleRank::OpenGoods(q, g);
    const QVector<QVector<QVariant>> classes = SaleRank::ClassRows(q);
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes[0][0].toString() + u'|' + classes[0][1].toString() + u'|' + classes[0][2].value<Currency>().format(2) + u'|' +
                  classes[0][3].value<Currency>().format(2),
              QStringLiteral("K1|饮料|20.00|43.00"));
}

// Goods filed under a class after the goods' statistics were taken (the planner then
// expects no classed goods): the ranking of a period cut inside months gives each
// goods item the figures summed afresh from its journal lines, whatever join the
// planner may choose.
TEST_F(SaleRankTest, GoodsRankingWithStaleClassStatisticsGivesTheJournalsFigures)
{
    exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Unit) select 'S' || lpad(g::text, 2, '0'), '商品' || g, '个'"
                        " from generate_series(1, 40) g"));
    exec(QStringLiteral("analyze PartBasic"));
    exec(QStringLiteral("update PartBasic set P_Specifications = 'K1' where P_ID like 'S%'"));
    exec(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Sl, Unit_SL, Dj, Cb, dzl, Date_Time, U_Name, W_Name, Personnel_Name, wx_zt)"
                        " select 'CKS' || g || '-' || m, case when m % 5 = 0 then 5 else 4 end, '', 'S' || lpad(g::text, 2, '0'),"
                        " case when m % 5 = 0 then -1 else 1 + m % 3 end, case when m % 5 = 0 then -1 else 1 + m % 3 end,"
                        " 2.5 + g, 1.25, case when m % 4 = 0 then 0.9 else 1 end,"
                        " to_char(date '2024-04-20' + m * 3, 'YYYY-MM-DD') || ' 10:00:00', 'admin', '主仓库', '张三', 0"
                        " from generate_series(1, 40) g, generate_series(0, 25) m"));
    const QString from = QStringLiteral("2024-04-28"), to = QStringLiteral("2024-06-10");
    const QString fresh = QStringLiteral(
        "select c.P_ID, sum(c.Unit_SL), sum(kv_LineAmount(c.Dj, c.Sl, c.dzl)), sum(coalesce(c.CB_JE, round(c.Cb * c.Sl, 4)))"
        " from StockChange c join PartBasic p on p.P_ID = c.P_ID"
        " join Part_Class k on k.Child_Num = p.P_Specifications where c.Zt in (4, 5) and c.Date_Time >= :v0 and c.Date_Time < :v1"
        " group by c.P_ID order by c.P_ID");
    const auto text = [](TMyADOQuery &q, int a, int b, int c, int e) {
        return q.Fields(a).AsString() + u'|' + q.Fields(b).AsCurrency().format(4) + u'|' + q.Fields(c).AsCurrency().format(4) + u'|' +
               q.Fields(e).AsCurrency().format(4);
    };
    QStringList expected;
    TMyADOQuery e;
    e.SQL.Add(fresh);
    e.setParams(from, QStringLiteral("2024-06-11"));
    for (e.OpenQuery(); !e.Eof(); e.Next()) expected << text(e, 0, 1, 2, 3);
    ASSERT_EQ(expected.size(), 41); // the 40 goods and A1
    const QStringList plans[] = {{}, {QStringLiteral("enable_hashjoin = off")}, {QStringLiteral("enable_mergejoin = off")}};
    for (const QStringList &plan : plans) {
        const SessionSettings forced(plan, DbConnection::mainConnectionName());
        TMyADOQuery q;
        SaleRank::OpenGoods(q, SaleRank::GoodsFilter{d(from.toLatin1().constData()), d(to.toLatin1().constData())});
        QStringList got;
        // P_ID, xssl, xsje, xscb
        for (; !q.Eof(); q.Next()) got << text(q, 0, 6, 7, 8);
        EXPECT_EQ(got, expected) << qPrintable(plan.join(u','));
    }
}

TEST_F(SaleRankTest, CustomerAndHandlerRankings)
{
    TMyADOQuery q;
    SaleRank::CustomerFilter c{d("2024-05-01"), d("2024-06-30")};
    SaleRank::OpenCustomers(q, c);
    // the member's counter sale has no customer row; C3's type has no type row
    EXPECT_EQ(rows(q, {"DW_ID", "DW_Name", "xssl", "xsje", "lr"}),
              (QStringList{"C1|客户甲|15.00|31.50|16.50", "C2|客户乙|-1.00|-2.50|-1.50", "C3|客户丙|2.00|20.00|8.00"}));
    SaleRank::OpenCustomerTypes(q, c);
    EXPECT_EQ(rows(q, {"C_Type", "NoteName", "xssl", "xsje"}), (QStringList{"T1|批发客户|15.00|31.50", "T2|零售客户|-1.00|-2.50"}));
    c.text = QStringLiteral("0003");
    SaleRank::OpenCustomers(q, c);
    EXPECT_EQ(rows(q, {"DW_ID"}), QStringList{"C3"});
    // handlers: counter receipts left out, most quantity first, search by short name
    SaleRank::HandlerFilter h{d("2024-05-01"), d("2024-06-30")};
    SaleRank::OpenHandlers(q, h);
    EXPECT_EQ(rows(q, {"Personnel_Name", "xssl", "xsje"}), (QStringList{"张三|15.00|31.50", "|2.00|20.00", "李四|-1.00|-2.50"}));
    h.text = QStringLiteral("ls");
    SaleRank::OpenHandlers(q, h);
    EXPECT_EQ(rows(q, {"Personnel_Name"}), QStringList{"李四"});
}

TEST_F(SaleRankTest, SpendingAndStaffSummariesSplitSalesAndReturns)
{
    TMyADOQuery q;
    SaleRank::SpendFilter s{d("2024-05-01"), d("2024-06-30")};
    SaleRank::OpenSpendByCustomer(q, s);
    const QStringList fields{"khmc", "xssl", "xsje", "thsl", "thje", "zsl", "zje", "lr"};
    // only returns: nothing sold, positive returns, negative net, last
    // quantities in base units, as the sales summary and the rankings count them (a carton of A1 is 12)
    EXPECT_EQ(rows(q, fields), (QStringList{"客户甲|15.00|31.50|0.00|0.00|15.00|31.50|16.50", "客户丙|2.00|20.00|0.00|0.00|2.00|20.00|8.00",
                                           "客户乙|0.00|0.00|1.00|2.50|-1.00|-2.50|-1.50"}));
    // each customer's and each handler's quantities summed from the lines
    const QString lineSums = QStringLiteral(
        "select %1, sum(Unit_SL) filter (where Zt = 4), -sum(Unit_SL) filter (where Zt = 5) from StockChange"
        " where Zt in (4, 5) and Date_Time >= '2024-05-01' and Date_Time < '2024-07-01'%2 group by 1");
    const auto fromLines = [&](const QString &key, const QString &where) {
        QHash<QString, QString> out;
        TMyADOQuery l;
        l.SQL.Add(lineSums.arg(key, where));
        l.OpenQuery();
        for (; !l.Eof(); l.Next())
            out[l.Fields(0).AsString()] = l.Fields(1).AsCurrency().format(2) + u'|' + l.Fields(2).AsCurrency().format(2);
        return out;
    };
    const QHash<QString, QString> byCustomer = fromLines(QStringLiteral("DW_Name"), QStringLiteral(" and id not like 'LS%'"));
    SaleRank::OpenSpendByCustomer(q, s);
    for (; !q.Eof(); q.Next())
        EXPECT_EQ(rowText(q, {"xssl", "thsl"}), byCustomer.value(q.FieldByName("khmc").AsString())) << q.FieldByName("khmc").AsString().toStdString();
    const QHash<QString, QString> byHandler = fromLines(QStringLiteral("case when Personnel_Name = '' then '无经办人' else Personnel_Name end"), {});
    SaleRank::OpenSpendByType(q, s);
    EXPECT_EQ(rows(q, {"khlx", "zje"}), (QStringList{"批发客户|31.50", "零售客户|-2.50"}));
    s.customer = QStringLiteral("客户");
    SaleRank::OpenSpendByCustomer(q, s);
    EXPECT_TRUE(q.Eof()) << "a name typed in part matches nothing";
    SaleRank::StaffFilter e{d("2024-05-01"), d("2024-06-30")};
    SaleRank::OpenStaffSummary(q, e);
    EXPECT_EQ(rows(q, {"ygmc", "xssl", "thsl", "zje", "lr"}),
              (QStringList{"张三|17.00|0.00|37.50|20.50", "无经办人|2.00|0.00|20.00|8.00", "李四|0.00|1.00|-2.50|-1.50"}));
    for (q.First(); !q.Eof(); q.Next())
        EXPECT_EQ(rowText(q, {"xssl", "thsl"}), byHandler.value(q.FieldByName("ygmc").AsString())) << q.FieldByName("ygmc").AsString().toStdString();
    // the handler ranking counts the same units
    SaleRank::OpenHandlers(q, SaleRank::HandlerFilter{d("2024-05-01"), d("2024-06-30")});
    EXPECT_EQ(rows(q, {"Personnel_Name", "xssl"}).first(), QStringLiteral("张三|15.00"));
    e.classes = {QStringLiteral("K1")};
    SaleRank::OpenStaffSummary(q, e);
    EXPECT_EQ(rows(q, {"ygmc", "xssl", "zje"}), (QStringList{"张三|17.00|37.50", "李四|0.00|-2.50"}));
    // lines and their footers, from the journal and from the summary alike
    SaleLines::Filter l;
    l.from = d("2024-05-01");
    l.to = d("2024-06-30");
    l.customersOnly = true;
    SaleLines::OpenPage(q, l, QVariant(), 2);
    EXPECT_EQ(rows(q, {"id", "sl", "zje"}), (QStringList{"CK002|2.00|20.00", "XT001|-1.00|-2.50"}));
    const SaleLines::Totals t = SaleLines::ReadTotals(l);
    EXPECT_EQ(t.count, 4);
    EXPECT_EQ(t.sums.value(QStringLiteral("zje")).format(2), QStringLiteral("49.00"));
    l.classes = {QStringLiteral("K1")};
    EXPECT_EQ(SaleLines::ReadTotals(l).sums.value(QStringLiteral("zje")).format(2), QStringLiteral("29.00"));
}

TEST_F(SaleRankTest, CommissionModesAndTiers)
{
    using namespace Commission;
    const QList<Tier> shared{{Currency(100), Currency(200), Currency(10), QStringLiteral("b")},
                             {Currency(-50), Currency(100), Currency(5), QStringLiteral("a")}};
    const struct {
        int mode;
        Currency sales, profit, percent;
        QList<Tier> tiers;
        QString text, commission, explanation;
    } cases[] = {
        {0, Currency(500), Currency(100), {}, {}, "不提成", "0.0000", ""},
        {1, Currency(500), Currency(100), {}, {}, "按商品销售提成", "3.2500", "双击查看提成明细"},
        {2, Currency(100), Currency(0), {}, shared, "按销售额分等级百分比提成", "5.0000", "a"},   // shared bound: lower tier
        {2, Currency(200), Currency(0), {}, shared, "按销售额分等级百分比提成", "20.0000", "b"},  // high end included
        {2, Currency::fromRaw(-500100), Currency(0), {}, shared, "按销售额分等级百分比提成", "0.0000", "销售金额不在提成等级中"},
        {3, Currency(10), Currency(-40), Currency::fromRaw(25000), {}, "按销售利润百分比提成", "-1.0000", "按销售利润的2.5%提成"},
        {4, Currency(0), Currency(0), {}, {{Currency(0), Currency(1000), Currency(8), QStringLiteral("c")}}, "按销售额分等级固定金额提成", "8.0000", "c"},
        {7, Currency(10), Currency(1), {}, {}, "", "0.0000", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        const Row r = evaluate(Employee{QStringLiteral("x"), {}, c.mode, c.percent}, c.sales, c.profit, Currency::fromRaw(32500), c.tiers,
                               Variant::Statistics);
        EXPECT_EQ(r.modeText, c.text);
        EXPECT_EQ(r.commission.format(4), c.commission);
        EXPECT_EQ(r.explanation, c.explanation);
        EXPECT_EQ(r.known, c.mode <= 4);
    }
    // the analysis page: no explanation for mode 1, an unknown mode reads 不提成
    EXPECT_EQ(evaluate(Employee{QStringLiteral("x"), {}, 1, {}}, {}, {}, Currency(1), {}, Variant::Analysis).explanation, QString());
    EXPECT_EQ(evaluate(Employee{QStringLiteral("x"), {}, 9, {}}, {}, {}, {}, {}, Variant::Analysis).modeText, QStringLiteral("不提成"));
    EXPECT_EQ(percentOf(Currency::fromRaw(10001), Currency(5)).raw(), 500); // 1.0001 × 5% = 0.050005 -> 0.0500
    EXPECT_EQ(shortText(Currency(5)), QStringLiteral("5"));

    // from the database: active employees, heads of kinds 1 and 2, the lines' tcje
    const Result r = Compute(d("2024-05-01"), d("2024-06-30"), {}, Variant::Statistics);
    QStringList got;
    for (const Row &e : r.rows)
        got << e.name + u'|' + e.sales.format(2) + u'|' + e.profit.format(2) + u'|' + e.commission.format(2) + u'|' + e.explanation;
    EXPECT_EQ(got, (QStringList{"张三|36.00|19.00|3.00|双击查看提成明细", "李四|-2.50|-1.50|-0.13|-50至100元提成5%",
                                "王五|0.00|0.00|0.00|按销售利润的2.5%提成", "赵六|0.00|0.00|8.00|0至1000元提成8元", "孙七|0.00|0.00|0.00|",
                                "吴九|0.00|0.00|0.00|"}));
    EXPECT_EQ(r.commission.format(4), QStringLiteral("10.8750"));
    const Result stopped = Compute(d("2024-05-01"), d("2024-06-30"), QStringLiteral("周八"), Variant::Analysis);
    ASSERT_EQ(stopped.rows.size(), 1);
    EXPECT_EQ(stopped.rows[0].modeText, QStringLiteral("按商品销售提成"));
}

TEST_F(SaleRankTest, CustomerTracking)
{
    const QDate today = QDate::currentDate();
    auto at = [&](int daysAgo) { return today.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00"); };
    exec(QStringLiteral("update PJ_CK set Date_Time = :v0 where id = 'CK001'"), {at(40)});
    exec(QStringLiteral("update PJ_CK set Date_Time = :v0 where id = 'CK003'"), {at(50)});
    exec(QStringLiteral("update PJ_CK set Date_Time = :v0 where id = 'CK002'"), {at(30)});
    head("LS009", 1, "2024-06-09 09:00:00", "C4", "", 5, 5, 0, 1, "POS销售");
    QHash<QString, CustomerTracking::Row> byId;
    for (const CustomerTracking::Row &r : CustomerTracking::Load()) byId.insert(r.c_id, r);
    ASSERT_EQ(byId.size(), 4);
    EXPECT_EQ(byId[QStringLiteral("C1")].xsrq, at(40));
    EXPECT_EQ(byId[QStringLiteral("C1")].khlx, QStringLiteral("批发客户"));
    EXPECT_EQ(byId[QStringLiteral("C1")].xsje.format(2), QStringLiteral("39.50"));
    EXPECT_EQ(byId[QStringLiteral("C3")].khlx, QString());
    EXPECT_EQ(byId[QStringLiteral("C4")].xsrq, QString()) << "a counter sale is no back-office sale";
    EXPECT_TRUE(byId[QStringLiteral("C4")].xsje.isZero());
    using namespace CustomerTracking;
    const struct {
        Condition c;
        QStringList ids;
    } cases[] = {
        {{Page::Time, false, 30}, {"C1", "C2", "C4"}}, // C3 bought exactly 30 days ago
        {{Page::Time, true}, {"C2", "C4"}},
        {{Page::Time, false, 0}, {"C1", "C2", "C3", "C4"}},
        {{Page::Amount, false, 0, Compare::Greater, Currency(30)}, {"C1", "C2"}},
        {{Page::Amount, false, 0, Compare::NotEqual, Currency(0)}, {"C1", "C2", "C3"}},
        {{Page::Debt, false, 0, Compare::Greater, Currency(0)}, {"C3"}},
        {{Page::Debt, true}, {"C1", "C2", "C4"}},
    };
    for (const auto &c : cases) {
        QStringList got;
        for (const QString &id : {"C1", "C2", "C3", "C4"})
            if (matches(byId[id], c.c, today)) got << id;
        EXPECT_EQ(got, c.ids) << int(c.c.page) << c.c.days;
    }
}

TEST_F(SaleRankTest, GoodsTrackingPerSupplier)
{
    exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values ('主仓库', 'A1', 5, 1), ('二号库', 'A1', 2, 1), ('主仓库', 'B1', 1, 6)"));
    line("RK001", 2, "2024-03-01 08:00:00", "A1", 10, 10, 1, 1, "S1", "甲供货商", "张三");
    line("RK002", 2, "2024-04-01 08:00:00", "A1", 10, 10, 1, 1, "S2", "乙供货商", "张三");
    line("RK003", 2, "2024-06-20 08:00:00", "B1", 10, 10, 6, 6, "S1", "甲供货商", "张三");
    line("RK004", 2, "2024-03-01 08:00:00", "C9", 10, 10, 6, 6, "S1", "甲供货商", "张三"); // no stock rows
    TMyADOQuery q;
    auto listed = [&](bool never, int days) {
        GoodsTracking::OpenPage(q, never, days, QVariant(), 100);
        return rows(q, {"p_id", "dwname", "kcsl", "xsrq"});
    };
    // A1 last sold 2024-05-11 09:00: 71 days after S1's purchase, 40 after S2's
    EXPECT_EQ(listed(false, 40), (QStringList{"A1|乙供货商|7.00|2024-05-11 09:00:00", "A1|甲供货商|7.00|2024-05-11 09:00:00"}));
    EXPECT_EQ(listed(false, 41), (QStringList{"A1|甲供货商|7.00|2024-05-11 09:00:00"}));
    // B1 last sold before its last purchase: listed by neither condition
    EXPECT_EQ(listed(false, 100), QStringList());
    EXPECT_EQ(listed(true, 0), QStringList());
    // pages follow the key of the last row
    GoodsTracking::OpenPage(q, false, 0, QVariant(), 1);
    const QString key = q.FieldByName(QStringLiteral("kv_key")).AsString();
    GoodsTracking::OpenPage(q, false, 0, key, 10);
    EXPECT_EQ(rows(q, {"p_id", "dwname"}), QStringList{"A1|甲供货商"});
}

TEST_F(SaleRankTest, EventTrackingAmountsAndKinds)
{
    exec(QStringLiteral("insert into PJ_RK (id, Dj_zt, Date_Time, Provide_id, Provide_Name, YF_je, SF_je, YH_je, yfk_je) values"
                        " ('FK001', 3, '2024-06-01 10:00:00', 'S1', '甲供货商', 0, 100, 5, 0),"
                        " ('CT001', 2, '2024-06-02 10:00:00', 'S1', '甲供货商', -50, -50, 0, 0)"));
    TMyADOQuery q;
    EventTracking::Filter f{d("2024-06-01"), d("2024-06-30")};
    EventTracking::OpenPage(q, EventTracking::Side::Supplier, f, QVariant(), 50);
    EXPECT_EQ(rows(q, {"id", "sjlx", "YF_je", "SF_je", "qk"}), (QStringList{"CT001|采购退货|-50.00|-50.00|0.00", "FK001|我方付款|0.00|100.00|-105.00"}));
    EventTracking::OpenPage(q, EventTracking::Side::Customer, f, QVariant(), 50);
    EXPECT_EQ(rows(q, {"id", "sjlx"}), (QStringList{"WX001|", "SK001|客户付款", "CK002|销售出库"}));
    f.type = 3;
    EventTracking::OpenPage(q, EventTracking::Side::Customer, f, QVariant(), 50);
    EXPECT_EQ(rows(q, {"id"}), QStringList{"SK001"});
    f.type = 0;
    f.partner = QStringLiteral("C");
    EventTracking::OpenPage(q, EventTracking::Side::Customer, f, QVariant(), 50);
    EXPECT_TRUE(q.Eof());
    f.partner = QStringLiteral("C1");
    const EventTracking::Totals t = EventTracking::ReadTotals(EventTracking::Side::Customer, f);
    EXPECT_EQ(t.count, 1);
    EXPECT_EQ(t.sums.value(QStringLiteral("qk")).format(2), QStringLiteral("-11.00"));
}

TEST_F(SaleRankTest, SupplierGoodsMergesPurchasesSalesAndStock)
{
    exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Part_ZJE) values ('主仓库', 'A1', 5, 1, 5), ('二号库', 'A1', 2, 1, 2)"));
    line("RK001", 2, "2024-05-01 08:00:00", "A1", 1, 12, 12, 12, "S1", "甲供货商", "张三", 0, 1, "主仓库", "箱");
    line("RK002", 2, "2024-05-02 08:00:00", "A1", 6, 6, 1, 1, "S2", "乙供货商", "张三");
    line("CT002", 3, "2024-05-03 08:00:00", "A1", -6, -6, 1, 1, "S2", "乙供货商", "张三");
    TMyADOQuery q;
    SupplierGoods::Filter f{.from = d("2024-05-01"), .to = d("2024-05-31")};
    SupplierGoods::OpenPage(q, f, QVariant(), 100);
    const QStringList fields{"spid", "ghsmc", "jhsl", "jhzje", "xssl", "xszje", "xslr", "kcsl", "kczje"};
    // the goods item's sales and stock fill both suppliers' rows; a full return nets to 0
    EXPECT_EQ(rows(q, fields), (QStringList{"A1|乙供货商|0.00|0.00|16.00|35.00|19.00|7.00|7.00", "A1|甲供货商|12.00|12.00|16.00|35.00|19.00|7.00|7.00"}));
    f.supplier = QStringLiteral("甲供货商 ");
    SupplierGoods::OpenPage(q, f, QVariant(), 100);
    EXPECT_TRUE(q.Eof()) << "the name as typed, spaces included";
    f.supplier = QStringLiteral("甲供货商");
    f.goodsText = QStringLiteral("690");
    SupplierGoods::OpenPage(q, f, QVariant(), 100);
    EXPECT_EQ(rows(q, {"spid", "ghsmc"}), QStringList{"A1|甲供货商"});
    SupplierGoods::OpenLines(q, QStringLiteral("A1"), d("2024-05-01"), d("2024-05-31"), 1);
    EXPECT_EQ(rows(q, {"id"}), (QStringList{"RK001", "RK002", "CT002"}));
    SupplierGoods::OpenLines(q, QStringLiteral("A1"), d("2024-05-01"), d("2024-05-31"), 2);
    EXPECT_EQ(rows(q, {"id"}), (QStringList{"CK001", "CK001", "LS001", "XT001"}));
}

// The stock value beside a supplier's goods is the one every stock view shows: the open
// layers of first-in first-out goods, quantity x unit cost of average goods, whatever
// the stored value of an average goods row says after a red strike moved it.
TEST_F(SaleRankTest, SupplierGoodsStockValueFollowsTheCostingRule)
{
    exec(QStringLiteral("update PartBasic set P_Costing = case P_ID when 'A1' then '加权平均法' else '先进先出法' end"));
    exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Part_ZJE) values ('主仓库', 'A1', 13, 19.3314, 252.3079),"
                        " ('二号库', 'A1', 2, 1.5, null), ('主仓库', 'B1', 3, 2, 7.5)"));
    line("RK001", 2, "2024-05-01 08:00:00", "A1", 1, 12, 12, 12, "S1", "甲供货商", "张三", 0, 1, "主仓库", "箱");
    line("RK002", 2, "2024-05-02 08:00:00", "B1", 3, 3, 2.5, 2.5, "S1", "甲供货商", "张三");
    // 13 x 19.3314 + 2 x 1.5 for the average goods; the layers' 7.50 for the other
    const QString expected[] = {QStringLiteral("254.3082"), QStringLiteral("7.5000")};
    TMyADOQuery q;
    const SupplierGoods::Filter f{.from = d("2024-05-01"), .to = d("2024-05-31")};
    SupplierGoods::OpenPage(q, f, QVariant(), 100);
    QStringList got;
    for (; !q.Eof(); q.Next()) got << q.FieldByName("kczje").AsCurrency().format(4);
    EXPECT_EQ(got, QStringList(std::begin(expected), std::end(expected)));
    EXPECT_EQ(SupplierGoods::ReadTotals(f).sums.value(QStringLiteral("kczje")).format(4), QStringLiteral("261.8082"));
    // the distribution over warehouses values the same rows alike
    EXPECT_EQ(value(QStringLiteral("select sum(kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE))::numeric(19,4)::text"
                                   " from Stock s join PartBasic p on p.P_ID = s.P_ID"))
                  .toString(),
              QStringLiteral("261.8082"));
}

// Pages of any size, each after the key of the previous one's last row, give the rows
// of the whole list in its order; the footer aggregate equals the sums of those rows.
// Suppliers with a missing code, one with characters a key must carry (comma, quote,
// braces, tab), goods of several suppliers, goods without stock and goods never sold.
TEST_F(SaleRankTest, SupplierGoodsPagesAndFootersMatchTheWholeList)
{
    exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_NameShort, P_Specifications, P_Unit, P_Type, P_Tm) values"
                        " ('A2', '雪碧', 'XB', 'K1', '个', '', '6903'), ('A3', '果汁', 'GZ', 'K1', '瓶', '1L', '7001')"));
    exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Part_ZJE) values ('主仓库', 'A1', 5, 1, 5),"
                        " ('二号库', 'A1', 2, 1.5, null), ('主仓库', 'A2', 3, 2, 6)"));
    const char *odd = "丙,供\"货{商}\t号";
    line("RK001", 2, "2024-05-01 08:00:00", "A1", 1, 12, 12, 12, "S1", "甲供货商", "张三", 0, 1, "主仓库", "箱");
    line("RK002", 2, "2024-05-02 08:00:00", "A1", 6, 6, 1, 1, "S2", "乙供货商", "张三");
    line("RK005", 2, "2024-05-03 08:00:00", "A1", 2, 2, 1.5, 1, odd, odd, "张三");
    line("RK006", 2, "2024-05-20 08:00:00", "A2", 4, 4, 2, 2, "S1", "甲供货商", "张三");
    line("CT006", 3, "2024-05-21 08:00:00", "A2", -1, -1, 2, 2, "S1", "甲供货商", "张三");
    line("RK007", 2, "2024-06-02 08:00:00", "A3", 3, 3, 5, 5, "S2", "乙供货商", "张三");
    line("RK008", 2, "2024-06-03 08:00:00", "B1", 2, 2, 6, 6, "S3", "甲供货商", "张三"); // the name of S1 under another code
    line("RK009", 2, "2024-06-04 08:00:00", "A1", 1, 1, 1.2, 1, "S9", "乙供货商", "张三");
    line("CK010", 4, "2024-06-05 08:00:00", "A3", 1, 1, 8, 5, "C1", "客户甲", "张三");
    exec(QStringLiteral("update StockChange set DW_ID = null where id = 'RK009'"));
    // the whole list as one statement, the rows of the former unpaged list
    const QString whole = QStringLiteral(
        "with pur as (select c.P_ID, coalesce(c.DW_Name, '') as n, coalesce(c.DW_ID, '') as i, sum(c.Unit_SL) as jhsl,"
        "  sum(kv_LineAmount(c.Dj, c.Sl, c.dzl)) as jhzje from StockChange c join PartBasic p on p.P_ID = c.P_ID"
        "  where c.Zt in (2, 3) and left(c.Date_Time, 10) between :v0 and :v1 and (:v2 = '' or c.DW_Name = :v2)"
        "  and (:v3 = '' or c.P_ID ilike '%' || :v3 || '%' or p.P_Name ilike '%' || :v3 || '%' or p.P_Tm ilike '%' || :v3 || '%')"
        "  group by 1, 2, 3),"
        " sal as (select P_ID, sum(Unit_SL) as xssl, sum(kv_LineAmount(Dj, Sl, dzl)) as xszje, sum(coalesce(CB_JE, round(Cb * Sl, 4))) as xscb"
        "  from StockChange where Zt in (4, 5) and left(Date_Time, 10) between :v0 and :v1 group by 1),"
        " stk as (select s.P_ID, sum(s.Part_SL) as kcsl, sum(case when g.P_Costing = '先进先出法' then coalesce(s.Part_ZJE, round(s.Part_SL * s.Part_CB, 4))"
        "  else round(s.Part_SL * s.Part_CB, 4) end) as kczje from Stock s join PartBasic g on g.P_ID = s.P_ID group by 1)"
        " select pur.P_ID as spid, pur.n as ghsmc, pur.i as ghsid, pur.jhsl, pur.jhzje, coalesce(xssl, 0) as xssl,"
        " coalesce(xszje, 0) as xszje, coalesce(xscb, 0) as xscb, coalesce(xszje, 0) - coalesce(xscb, 0) as xslr,"
        " coalesce(kcsl, 0) as kcsl, coalesce(kczje, 0) as kczje"
        " from pur left join sal using (P_ID) left join stk using (P_ID) order by 1, 2, 3");
    const QStringList fields{"spid", "ghsmc", "ghsid", "jhsl", "jhzje", "xssl", "xszje", "xscb", "xslr", "kcsl", "kczje"};
    const struct {
        const char *from, *to, *supplier, *goods;
        int rows;
    } cases[] = {
        {"2024-05-01", "2024-05-31", "", "", 4},      {"2024-05-01", "2024-06-30", "", "", 7},
        {"2024-06-01", "2024-06-30", "", "", 3},      {"2024-05-01", "2024-06-30", "甲供货商", "", 3},
        {"2024-05-01", "2024-06-30", "", "690", 6},   {"2024-05-01", "2024-06-30", "乙供货商", "A", 3},
        {"2024-07-01", "2024-07-31", "", "", 0},      {"2000-01-01", "2030-12-31", "", "", 7},
    };
    // the footer's plans: as the planner chooses, every goods item's figures gathered
    // by hashing, and each goods item looked up in the indexes one by one
    const QStringList plans[] = {{}, {QStringLiteral("enable_nestloop = off")},
                                 {QStringLiteral("enable_hashjoin = off"), QStringLiteral("enable_mergejoin = off")}};
    const auto check = [&](const char *when, bool counted) {
        SCOPED_TRACE(when);
        EXPECT_EQ(PostingFixture::summaryDifferences(), 0) << "the kept figures against the journal";
        for (const auto &c : cases) {
            const SupplierGoods::Filter f{d(c.from), d(c.to), QString::fromUtf8(c.supplier), QString::fromUtf8(c.goods)};
            const QString label = QStringLiteral("%1..%2 %3 %4").arg(QLatin1String(c.from), QLatin1String(c.to), QString::fromUtf8(c.supplier),
                                                                      QString::fromUtf8(c.goods));
            TMyADOQuery w;
            w.SQL.Add(whole);
            w.setParams(QString::fromLatin1(c.from), QString::fromLatin1(c.to), f.supplier, f.goodsText);
            w.OpenQuery();
            QStringList expected;
            QHash<QString, Currency> sums;
            for (; !w.Eof(); w.Next()) {
                expected << rowText(w, fields);
                for (const QString &sum : SupplierGoods::SumFields()) sums[sum] += w.FieldByName(sum).AsCurrency();
            }
            if (counted) EXPECT_EQ(expected.size(), c.rows) << qPrintable(label);
            for (int size : {1, 2, 3, 500}) {
                const QStringList got = TestSupport::readPages(
                    [&f](TMyADOQuery &q, const QVariant &after, int n) { SupplierGoods::OpenPage(q, f, after, n); }, size,
                    [&fields](TMyADOQuery &q) { return rowText(q, fields); });
                EXPECT_EQ(got, expected) << qPrintable(label) << " pages of " << size;
            }
            // the footer: the row count and each column's sum over the rows
            for (const QStringList &plan : plans) {
                const SessionSettings forced(plan, DbConnection::mainConnectionName());
                const DocQuery::Totals t = SupplierGoods::ReadTotals(f);
                EXPECT_EQ(t.count, expected.size()) << qPrintable(label) << " " << qPrintable(plan.join(u','));
                for (const QString &sum : SupplierGoods::SumFields())
                    EXPECT_EQ(t.sums.value(sum), sums.value(sum)) << qPrintable(label) << " " << qPrintable(sum) << " "
                                                                  << qPrintable(plan.join(u','));
            }
        }
    };
    check("as posted", true);
    // lines corrected: to another supplier and day, a return turned into a receipt, a
    // receipt to another goods item, a sale's amount; lines taken out (a supplier's
    // only line, one of a document's), and a sale and a receipt posted after the reads
    exec(QStringLiteral("update StockChange set DW_Name = '丁供货商', DW_ID = 'S4', Date_Time = '2024-06-10 09:00:00' where id = 'RK002'"));
    exec(QStringLiteral("update StockChange set Zt = 2, Sl = 1, Unit_SL = 1 where id = 'CT006'"));
    exec(QStringLiteral("update StockChange set P_ID = 'A2' where id = 'RK007'"));
    exec(QStringLiteral("update StockChange set Dj = 9, CB_JE = 4 where id = 'CK010'"));
    exec(QStringLiteral("delete from StockChange where id = 'RK005'"));
    exec(QStringLiteral("delete from StockChange where id = 'RK009'"));
    line("CK011", 4, "2024-05-21 08:00:00", "A2", 2, 2, 3, 2, "C1", "客户甲", "张三");
    line("RK012", 2, "2024-05-31 23:59:59", "A3", 2, 2, 5, 5, "S2", "乙供货商", "张三");
    // stock moved: a unit cost changed with the quantity left alone, a quantity and
    // value, a row taken out, a goods item's costing changed, a row of a goods item
    // that had none
    exec(QStringLiteral("update Stock set Part_CB = 1.7 where P_ID = 'A1' and W_Name = '二号库'"));
    exec(QStringLiteral("update Stock set Part_SL = 4, Part_ZJE = 8.5 where P_ID = 'A2'"));
    exec(QStringLiteral("delete from Stock where P_ID = 'A1' and W_Name = '主仓库'"));
    exec(QStringLiteral("update PartBasic set P_Costing = '先进先出法' where P_ID = 'A2'"));
    exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values ('二号库', 'A3', 6, 4.25)"));
    check("after changes", false);
    // every journal row of a day taken out at once, as a red strike of its documents does
    exec(QStringLiteral("delete from StockChange where left(Date_Time, 10) in ('2024-05-01', '2024-06-03')"));
    check("after a day's lines went", false);
}

TEST(SaleSumsTest, PeriodsCutAtWholeMonths)
{
    const struct {
        const char *from, *to, *months, *head, *tail;
    } cases[] = {
        {"2024-05-01", "2024-06-30", "2024-05..2024-06", "", ""},
        {"2024-04-30", "2024-05-11", "", "2024-04-30..2024-05-11", ""},
        {"2024-04-30", "2024-07-02", "2024-05..2024-06", "2024-04-30..2024-04-30", "2024-07-01..2024-07-02"},
        {"2000-01-01", "2024-02-29", "2000-01..2024-02", "", ""},
        {"2024-03-02", "2024-03-01", "", "", ""},
    };
    auto range = [](const QDate &a, const QDate &b) {
        return a.isValid() ? a.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("..") + b.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    };
    for (const auto &c : cases) {
        const SaleSums::MonthSplit s = SaleSums::splitByMonths(d(c.from), d(c.to));
        EXPECT_EQ(s.firstMonth.isEmpty() ? QString() : s.firstMonth + QStringLiteral("..") + s.lastMonth, QLatin1String(c.months)) << c.from;
        EXPECT_EQ(range(s.headFrom, s.headTo), QLatin1String(c.head)) << c.from;
        EXPECT_EQ(range(s.tailFrom, s.tailTo), QLatin1String(c.tail)) << c.from;
    }
}
