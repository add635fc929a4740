// The member follow-up, consumption, reminder and business report queries against a
// fresh account set: the business report as one scenario day, the edge cases of the
// other queries as tables, and the owner's message through the local gateway.
#include "backoffice/members/engine/businessreport.h"
#include "backoffice/members/engine/calendar.h"
#include "backoffice/members/engine/memberreports.h"
#include "backoffice/members/engine/reminders.h"
#include "backoffice/members/engine/smssettings.h"
#include "backoffice/stock/engine/expiry.h"
#include "backoffice/stock/engine/stockalarm.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/db/myadoquery.h"
#include "core/platform/sms.h"
#include "tests/support/adminfixture.h"
#include "tests/support/smsgateway.h"
#include <QRegularExpression>
#include <QSqlQuery>
#include <map>

using namespace AdminFixture;

void PrintTo(const QStringList &l, std::ostream *os) { *os << l.join(QStringLiteral(", ")).toStdString(); }

namespace {
Currency cur(const char *s) { return Currency::fromString(QString::fromLatin1(s)); }

// Every row of an opened query as "field=value" texts of the given columns.
QStringList rows(TMyADOQuery &q, const QStringList &fields)
{
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) {
        QStringList cells;
        for (const QString &f : fields) {
            QString v = q.FieldByName(f).AsString();
            // numbers without their trailing zeros
            static const QRegularExpression number(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
            if (number.match(v).hasMatch()) v = v.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
            cells << v;
        }
        out << cells.join(u'|');
    }
    return out;
}

class MemberReportsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
    }
    void move(const char *day, const char *ware, int zt, const char *dj, const char *sl, const char *dzl = "1", int wx = 0)
    {
        exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, Unit_SL, dzl, Date_Time, W_Name, wx_zt)"
                            " values ('M' || :v0, cast(:v0 as int), 'A1', :v1, :v2, :v2, :v3, :v4, :v5, :v6)"),
             {zt, QString::fromLatin1(dj), QString::fromLatin1(sl), QString::fromLatin1(dzl),
              QString::fromLatin1(day) + QStringLiteral(" 10:00:00"), QString::fromUtf8(ware), wx});
    }
    void receipt(const char *id, int kind, const char *ware, const QVariantList &v)
    {
        // YS_je, SS_je, YH_je, yfk_je, XS_CB, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, FK_JF
        QVariantList p{QString::fromLatin1(id), kind, QString::fromUtf8(ware)};
        p += v;
        exec(QStringLiteral("insert into PJ_CK (id, Dj_zt, W_Name, Date_Time, YS_je, SS_je, YH_je, yfk_je, XS_CB, FK_Xj,"
                            " FK_Czk, FK_Xyk, FK_Djq, FK_JF) values (:v0, :v1, :v2, '2024-05-06 11:00:00', :v3, :v4, :v5,"
                            " :v6, :v7, :v8, :v9, :v10, :v11, :v12)"),
             p);
    }
    // The business report's scenario: 2024-05-06 in two warehouses, a deposit-only day.
    void businessDay()
    {
        move("2024-05-06", "主仓库", 1, "2", "10");
        move("2024-05-06", "主仓库", 2, "3", "100");
        move("2024-05-06", "主仓库", 3, "3", "-5");
        move("2024-05-06", "主仓库", 4, "10", "8", "0.9");
        move("2024-05-06", "主仓库", 5, "10", "-2", "0.8");
        move("2024-05-06", "主仓库", 7, "3", "-4");
        move("2024-05-06", "主仓库", 8, "3", "6");
        move("2024-05-06", "主仓库", 9, "3", "-1");
        move("2024-05-06", "主仓库", 10, "3", "2");
        move("2024-05-06", "二号库", 2, "1", "50");
        move("2024-05-06", "二号库", 4, "5", "1");
        move("2024-05-06", "二号库", 4, "20", "1", "1", 1); // repair labour
        // a counter receipt paid every way, a credit sale, a receipt in the other warehouse
        receipt("LS1", 1, "主仓库", {100, 100, 0, 0, 60, 50, 20, 15, 10, 5});
        receipt("XS2", 1, "主仓库", {200, 50, 10, 0, 120, 0, 0, 0, 0, 0});
        receipt("LS3", 1, "二号库", {30, 30, 0, 0, 20, 30, 0, 0, 0, 0});
        // a top-up of 100 with a bonus of 20; a deposit-only day
        exec(QStringLiteral("insert into M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money) values"
                            " ('H1', '2024-05-06 09:00:00', 100, 20), ('H1', '2024-05-08 09:00:00', 50, 0)"));
    }
};

const QStringList ReportFields = {"rq", "rk_je", "ck_je", "bs_je", "by_je", "xs_je", "xs_cb", "qk_je", "jfje", "lr_je", "yyzz"};

QStringList report(bool monthly, const QString &from, const QString &to, const QString &ware)
{
    TMyADOQuery q;
    BusinessReport::Rows(q, {monthly, from, to, ware});
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) {
        QStringList cells{q.FieldByName(QStringLiteral("rq")).AsString()};
        for (int i = 1; i < ReportFields.size(); ++i) cells << q.FieldByName(ReportFields[i]).AsCurrency().format(2);
        out << cells.join(u'|');
    }
    return out;
}
} // namespace

TEST_F(MemberReportsTest, BusinessReportDayWithAndWithoutWarehouse)
{
    businessDay();
    // rq | 入库 | 出库 | 报损 | 报溢 | 销售 | 成本 | 欠款 | 会员交费 | 利润 | 营业额
    EXPECT_EQ(report(false, "2024-05-01", "2024-05-31", QString()),
              (QStringList{"2024-05-06|379.00|96.00|-3.00|6.00|320.00|200.00|140.00|100.00|123.00|210.00",
                           "2024-05-08|0.00|0.00|0.00|0.00|0.00|0.00|0.00|50.00|0.00|50.00"}));
    // the warehouse changes every figure but the member deposits
    EXPECT_EQ(report(false, "2024-05-06", "2024-05-08", QStringLiteral("主仓库")),
              (QStringList{"2024-05-06|329.00|71.00|-3.00|6.00|290.00|180.00|140.00|100.00|113.00|180.00",
                           "2024-05-08|0.00|0.00|0.00|0.00|0.00|0.00|0.00|50.00|0.00|50.00"}));
    EXPECT_EQ(report(false, "2024-05-07", "2024-05-07", QString()), QStringList{});

    struct Case {
        QString ware;
        std::map<const char *, const char *> panel;
    };
    const Case cases[] = {
        {QString(), {{"qcjz", "20.00"}, {"jhrk", "350.00"}, {"dbrk", "18.00"}, {"byrk", "6.00"}, {"cgth", "15.00"},
                     {"rkze", "379.00"}, {"xsck", "97.00"}, {"xsth", "16.00"}, {"dbck", "12.00"}, {"bsck", "3.00"},
                     {"ckze", "96.00"}, {"xsje", "320.00"}, {"xscb", "200.00"}, {"qkje", "140.00"}, {"bs", "3.00"},
                     {"by", "6.00"}, {"lr", "123.00"}, {"hyjf", "100.00"}, {"xj", "80.00"}, {"czk", "20.00"},
                     {"xyk", "15.00"}, {"djq", "10.00"}, {"jf", "5.00"}, {"yyze", "210.00"}}},
        {QStringLiteral("主仓库"),
         {{"qcjz", "20.00"}, {"jhrk", "300.00"}, {"dbrk", "18.00"}, {"byrk", "6.00"}, {"cgth", "15.00"},
          {"rkze", "329.00"}, {"xsck", "72.00"}, {"xsth", "16.00"}, {"dbck", "12.00"}, {"bsck", "3.00"},
          {"ckze", "71.00"}, {"xsje", "290.00"}, {"xscb", "180.00"}, {"qkje", "140.00"}, {"bs", "3.00"},
          {"by", "6.00"}, {"lr", "113.00"}, {"hyjf", "100.00"}, {"xj", "50.00"}, {"czk", "20.00"},
          {"xyk", "15.00"}, {"djq", "10.00"}, {"jf", "5.00"}, {"yyze", "180.00"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ware.toStdString());
        const BusinessReport::Detail d = BusinessReport::DetailOf(QStringLiteral("2024-05-06"), c.ware);
        const std::map<std::string, Currency> got{
            {"qcjz", d.qcjz}, {"jhrk", d.jhrk}, {"dbrk", d.dbrk}, {"byrk", d.byrk}, {"cgth", d.cgth}, {"rkze", d.rkze},
            {"xsck", d.xsck}, {"xsth", d.xsth}, {"dbck", d.dbck}, {"bsck", d.bsck}, {"ckze", d.ckze}, {"xsje", d.xsje},
            {"xscb", d.xscb}, {"qkje", d.qkje}, {"bs", d.bs}, {"by", d.by}, {"lr", d.lr}, {"hyjf", d.hyjf},
            {"xj", d.xj}, {"czk", d.czk}, {"xyk", d.xyk}, {"djq", d.djq}, {"jf", d.jf}, {"yyze", d.yyze}};
        for (const auto &[k, v] : c.panel) EXPECT_EQ(got.at(k).format(2), QString::fromLatin1(v)) << k;
    }
}

TEST_F(MemberReportsTest, BusinessMonthIsTheSumOfItsDays)
{
    businessDay();
    move("2024-05-20", "主仓库", 2, "1.2345", "3");
    move("2024-04-30", "主仓库", 2, "9", "9"); // another month
    for (const QString &ware : {QString(), QStringLiteral("主仓库")}) {
        std::vector<Currency> sums(ReportFields.size());
        for (const QString &r : report(false, "2024-05-01", "2024-05-31", ware)) {
            const QStringList cells = r.split(u'|');
            for (int i = 1; i < cells.size(); ++i) sums[size_t(i)] += Currency::fromString(cells[i]);
        }
        QStringList expected{QStringLiteral("2024-05")};
        for (size_t i = 1; i < sums.size(); ++i) expected << sums[i].format(2);
        EXPECT_EQ(report(true, "2024-05", "2024-05", ware), QStringList{expected.join(u'|')});
        EXPECT_EQ(BusinessReport::DetailOf(QStringLiteral("2024-05"), ware).byrk.format(2), QStringLiteral("6.00"));
    }
    EXPECT_EQ(report(true, "2024-04", "2024-05", QString()).size(), 2);
}

// The movement figures of the report (read from the period and day summaries) equal
// the journal summed anew by the header's rules, by day and by month, with and without
// a warehouse: unusual signs, discounts that round, rows moved and removed, and a
// posting that writes the period summary's second slot while another holds the first.
TEST_F(MemberReportsTest, BusinessMovementsEqualTheJournalSummedAnew)
{
    struct Line {
        const char *day, *ware, *goods;
        int zt;
        const char *dj, *sl, *dzl;
    };
    const Line lines[] = {
        {"2024-05-06", "主仓库", "A1", 2, "3.3333", "-3", "1"},    // a receipt with a negative quantity
        {"2024-05-06", "主仓库", "B2", 4, "0.3333", "7", "0.85"},  // a discount that rounds
        {"2024-05-06", "二号库", "B2", 4, "12.5", "-1", "0.9"},
        {"2024-05-07", "主仓库", "A1", 8, "2.2", "4.5", "1"},
        {"2024-05-07", "二号库", "A1", 10, "1.1", "-2", "1"},
        {"2024-05-07", "主仓库", "B2", 3, "2", "4", "1"},         // a return with a positive quantity
        {"2024-05-31", "主仓库", "A1", 5, "10", "-2", "0.8"},
        {"2024-06-01", "二号库", "B2", 7, "3", "-4", "0.95"},
        {"2024-06-01", "主仓库", "A1", 9, "3.5", "-1", "0.9"},
        {"2024-06-02", "主仓库", "A1", 1, "2", "-10", "1"},
        {"2024-06-02", "主仓库", "B2", 6, "5", "-1", "1"},        // repair use: no figure
    };
    int n = 0;
    const auto post = [&n](const Line &l) {
        exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, Unit_SL, dzl, Date_Time, W_Name)"
                            " values (:v0, :v1, :v2, :v3, :v4, :v4, :v5, :v6, :v7)"),
             {QStringLiteral("J%1").arg(++n), l.zt, QString::fromLatin1(l.goods), QString::fromLatin1(l.dj),
              QString::fromLatin1(l.sl), QString::fromLatin1(l.dzl), QString::fromLatin1(l.day) + QStringLiteral(" 10:00:00"),
              QString::fromUtf8(l.ware)});
    };
    for (const Line &l : lines) post(l);
    exec(QStringLiteral("select kv_SumFold()"));
    // another transaction holds the period summary's first slot while the next line
    // is folded in
    {
        QSqlDatabase other = openSecondConnection(QStringLiteral("slot-holder"));
        QSqlQuery hold(other);
        ASSERT_TRUE(hold.exec(QStringLiteral("begin")));
        ASSERT_TRUE(hold.exec(QStringLiteral("select kv_StockPeriodSlot()")));
        post({"2024-05-06", "主仓库", "B2", 4, "9.99", "3", "0.7"});
        exec(QStringLiteral("select kv_SumFold()"));
        ASSERT_TRUE(hold.exec(QStringLiteral("rollback")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("slot-holder"));
    EXPECT_GE(count(QStringLiteral("select count(distinct Slot) from StockPeriodSum")), 2);
    exec(QStringLiteral("update StockChange set Date_Time = '2024-05-08 09:00:00', W_Name = '二号库' where id = 'J4'"));
    exec(QStringLiteral("delete from StockChange where id = 'J2'"));

    const auto fromJournal = [](bool monthly, const QString &ware) {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral(
            "select left(Date_Time, :v0) as rq,"
            " sum(case when Zt in (1, 2, 3, 8, 10) then kv_LineAmount(Dj, Sl) else 0 end) as rk_je,"
            " sum(case when Zt in (7, 9) then kv_LineAmount(Dj, abs(Sl), dzl) when Zt in (4, 5) then kv_LineAmount(Dj, Sl, dzl)"
            "  else 0 end) as ck_je,"
            " sum(case when Zt = 9 then kv_LineAmount(Dj, Sl) else 0 end) as bs_je,"
            " sum(case when Zt = 10 then kv_LineAmount(Dj, Sl) else 0 end) as by_je"
            " from StockChange where Zt <> 6 and (:v1 = '' or W_Name = :v1) group by 1 order by 1"));
        q.setParam(QStringLiteral("v0"), monthly ? 7 : 10);
        q.setParam(QStringLiteral("v1"), ware);
        return rows(q, {"rq", "rk_je", "ck_je", "bs_je", "by_je"});
    };
    const auto fromReport = [](bool monthly, const QString &ware) {
        TMyADOQuery q;
        BusinessReport::Rows(q, {monthly, monthly ? QStringLiteral("2024-05") : QStringLiteral("2024-05-01"),
                                 monthly ? QStringLiteral("2024-06") : QStringLiteral("2024-06-30"), ware});
        return rows(q, {"rq", "rk_je", "ck_je", "bs_je", "by_je"});
    };
    struct Case {
        bool monthly;
        const char *ware;
        int units; // days or months with figures
    };
    const Case cases[] = {{false, "", 6}, {false, "主仓库", 5}, {false, "二号库", 4},
                          {true, "", 2},  {true, "主仓库", 2},  {true, "二号库", 2}};
    for (const Case &c : cases) {
        const QString ware = QString::fromUtf8(c.ware);
        SCOPED_TRACE((c.monthly ? "monthly " : "daily ") + ware.toStdString());
        const QStringList expected = fromJournal(c.monthly, ware);
        EXPECT_EQ(expected.size(), c.units) << expected.join(u' ').toStdString();
        EXPECT_EQ(fromReport(c.monthly, ware), expected);
    }
}

// The takings summary the report reads follows every change of the heads and deposits
// inside the writing statement: after each step it equals the heads summed anew.
TEST_F(MemberReportsTest, TakingsSummaryFollowsHeadsAndDeposits)
{
    businessDay();
    const auto differences = [] {
        exec(QStringLiteral("drop table if exists kv_kept"));
        exec(QStringLiteral("create temp table kv_kept as select * from TakingsDaySum"));
        exec(QStringLiteral("select kv_TakingsDaySum_rebuild()"));
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select (select count(*) from ((select * from kv_kept except select * from TakingsDaySum)"
                                 " union all (select * from TakingsDaySum except select * from kv_kept)) x),"
                                 " (select count(*) from TakingsDaySum), (select count(*) from TakingsDaySum where n <= 0 and nd <= 0)"));
        q.OpenQuery();
        return QStringLiteral("%1 differ, %2 rows, %3 empty")
            .arg(q.Fields(0).AsInteger())
            .arg(q.Fields(1).AsInteger())
            .arg(q.Fields(2).AsInteger())
            .toStdString();
    };
    struct Step {
        const char *sql, *rows;
    };
    const Step steps[] = {
        {"select 1", "0 differ, 4 rows, 0 empty"},
        {"update PJ_CK set SS_je = 200 where id = 'XS2'", "0 differ, 4 rows, 0 empty"}, // a later settlement
        {"update PJ_CK set bz = 'x', TH_Zt = 1 where id = 'LS3'", "0 differ, 4 rows, 0 empty"},
        {"update PJ_CK set W_Name = '二号库', Date_Time = '2024-05-07 08:00:00', U_Name = 'op2' where id = 'LS1'",
         "0 differ, 5 rows, 0 empty"},
        {"delete from PJ_CK where id = 'LS3'", "0 differ, 4 rows, 0 empty"},
        {"insert into PJ_CK (id, Dj_zt) values ('X9', 1)", "0 differ, 5 rows, 0 empty"}, // nothing but its number
        {"update M_Money set M_M_Money = 70, U_Name = 'op2' where M_DataTime like '2024-05-08%'", "0 differ, 5 rows, 0 empty"},
        {"delete from M_Money where M_DataTime like '2024-05-06%'", "0 differ, 4 rows, 0 empty"},
        {"truncate M_Money", "0 differ, 3 rows, 0 empty"},
        {"truncate PJ_CK", "0 differ, 0 rows, 0 empty"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.sql);
        exec(QString::fromUtf8(s.sql));
        EXPECT_EQ(differences(), s.rows);
        if (QByteArray(s.sql).contains("SS_je = 200"))
            EXPECT_EQ(report(false, "2024-05-06", "2024-05-06", QString()),
                      QStringList{"2024-05-06|379.00|96.00|-3.00|6.00|320.00|200.00|-10.00|100.00|123.00|210.00"});
    }
}

// Two stations posting under one operator at the same time share the day's key: the
// second does not wait for the first to commit (a wait would run into the lock timeout
// and fail the insert), since postings only queue their heads for the figures; the
// next read adds both. Removing both heads again empties the key.
TEST_F(MemberReportsTest, StationsOfOneOperatorDoNotWaitForEachOther)
{
    const QString head = QStringLiteral("insert into PJ_CK (id, Dj_zt, Date_Time, W_Name, U_Name, YS_je, SS_je, FK_Xj, bz)"
                                        " values (:v0, 1, :v1, '主仓库', 'op9', :v2, :v2, :v2, 'POS销售')");
    const QString other = QStringLiteral("second-station");
    {
        QSqlDatabase db = openSecondConnection(other);
        ASSERT_TRUE(db.transaction());
        TMyADOQuery q(other);
        q.SQL.Add(head);
        q.setParams(QStringLiteral("LS901"), QStringLiteral("2024-06-01 09:00:00"), 10);
        q.ExecQuery();
        exec(QStringLiteral("set lock_timeout = '5s'"));
        exec(head, {QStringLiteral("LS902"), QStringLiteral("2024-06-01 09:05:00"), 20});
        exec(QStringLiteral("reset lock_timeout"));
        ASSERT_TRUE(db.commit());
    }
    QSqlDatabase::removeDatabase(other);
    const QString key = QStringLiteral(" from TakingsDaySum where Day = '2024-06-01' and U_Name = 'op9'");
    const QString sums = QStringLiteral("select sum(n) || '/' || sum(ys) || '/' || sum(xj)") + key;
    EXPECT_EQ(count(QStringLiteral("select count(*)") + key), 1);
    EXPECT_EQ(value(sums).toString(), QStringLiteral("2/30.0000/30.0000"));
    exec(QStringLiteral("delete from PJ_CK where id = 'LS901'"));
    EXPECT_EQ(value(sums).toString(), QStringLiteral("1/20.0000/20.0000"));
    exec(QStringLiteral("delete from PJ_CK where id = 'LS902'"));
    EXPECT_EQ(count(QStringLiteral("select count(*)") + key), 0);
}

TEST_F(MemberReportsTest, OwnerMessageThroughTheGateway)
{
    TestSmsGateway gw;
    SettingsFiles::sys_Setup().WriteString(QStringLiteral("SMS"), QStringLiteral("Net0"), gw.endpoint());
    BusinessReport::SetPhones(QStringLiteral("  13800000001\n13800000002 \n"));
    EXPECT_EQ(BusinessReport::Phones(), QStringLiteral("13800000001\n13800000002"));
    BusinessReport::RowText r{QStringLiteral("2024-05-06"), cur("379"), cur("96"), cur("320"), cur("200"),
                              cur("140"), cur("100"), cur("123"), cur("210")};
    const QString text = BusinessReport::OwnerSmsText(false, r);
    EXPECT_EQ(text, QStringLiteral("(营业日报表)日期:2024-05-06入库金额:379.00出库金额:96.00销售金额:320.00销售成本:200.00"
                                   "销售欠款:140.00会员交费:100.00当日利润:123.00当日营业额:210.00"));
    EXPECT_TRUE(BusinessReport::OwnerSmsText(true, r).startsWith(QStringLiteral("(营业月报表)日期:")));
    EXPECT_TRUE(BusinessReport::OwnerSmsText(true, r).contains(QStringLiteral("当月利润:123.00当月营业额:210.00")));

    // not logged in: the failure is recorded as well
    const QString failed = BusinessReport::SendToOwner(BusinessReport::Phones(), text);
    ASSERT_EQ(SmsSettings::Login(gw.account, gw.password, 0), 0);
    EXPECT_EQ(BusinessReport::SendToOwner(BusinessReport::Phones(), text), QStringLiteral("发送完成！"));
    EXPECT_NE(failed, QStringLiteral("发送完成！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record where bz='给老板发短信' and sl=1 and U_Name='admin'"
                                   " and Tel=:v0 and nr=:v1 and coalesce(M_Name,'')=''"),
                    {QStringLiteral("13800000001\n13800000002"), text}),
              2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record where zt=:v0"), {failed}), 1);
    Sms::SkLogout();
}

TEST_F(MemberReportsTest, TrackingConditions)
{
    const QDate today(2024, 5, 7);
    exec(QStringLiteral("insert into Member (M_ID, M_Name, End_Rq, End_Data, M_Money, M_State) values"
                        " ('01', '甲', null, '2024-05-07', 0, 1), ('02', '乙', '2024-05-07 10:00:00', '2024-05-08', -5, 0),"
                        " ('03', '丙', '2024-05-08', '2024-05-06', 0.01, 0), ('04', '丁', '', '2024-06-01', 10, 0),"
                        " ('05', '戊', '2024-05-01 08:00:00', '', 3, 0)"));
    struct Case {
        MemberReports::Track kind;
        int days;
        const char *amount;
        QStringList ids;
    };
    using T = MemberReports::Track;
    const Case cases[] = {
        {T::NotSeen, 0, "0", {"01", "02", "04", "05"}},
        {T::NotSeen, 6, "0", {"01", "04", "05"}},
        {T::Expiring, 0, "0", {}},
        {T::Expiring, 1, "0", {"01"}},
        {T::Expiring, 2, "0", {"01", "02"}},
        {T::LowBalance, 0, "0", {"01", "02"}},
        {T::LowBalance, 0, "3", {"01", "02", "03", "05"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind) * 100 + c.days);
        TMyADOQuery q;
        MemberReports::Tracking(q, {c.kind, c.days, cur(c.amount), today});
        EXPECT_EQ(rows(q, {"M_ID"}), c.ids);
    }
}

TEST_F(MemberReportsTest, ConsumptionDetailAndSummary)
{
    exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_NameShort, P_Unit) values ('A1', '可乐', 'KL', '瓶'),"
                        " ('B2', '雪碧', 'XB', '瓶')"));
    exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Dj, Sl, Cb, dzl, Date_Time, DW_ID, DW_Name) values"
                        " ('LS01', 4, 'A1', 3, 2, 1.5, 0.9, '2024-05-06 10:00:00', 'H1', '张三'),"
                        " ('LS01', 4, 'B2', 4, -1, 2, 1, '2024-05-06 10:00:00', 'H1', '张三'),"
                        " ('LS02', 4, 'B2', 4, 3, 2, 1, '2024-05-07 10:00:00', 'H2', '李四'),"
                        " ('LS03', 4, 'A1', 3, 5, 1.5, 1, '2024-05-07 11:00:00', '', ''),"
                        " ('XS04', 4, 'A1', 3, 5, 1.5, 1, '2024-05-07 11:00:00', 'H1', '张三'),"
                        " ('LS05', 4, 'A1', 3, 5, 1.5, 1, '2024-05-08 11:00:00', 'H1', '张三')"));
    MemberReports::SalesFilter f{QDate(2024, 5, 6), QDate(2024, 5, 7), QString(), QString()};
    TMyADOQuery q;
    MemberReports::ConsumptionDetail(q, f);
    EXPECT_EQ(rows(q, {"id", "DW_ID", "P_Name", "zhj", "zje"}),
              (QStringList{"LS02|H2|雪碧|4|12", "LS01|H1|可乐|2.7|5.4", "LS01|H1|雪碧|4|-4"}));
    // the goods text narrows the detail only; the member text both
    f.goods = QStringLiteral("kl");
    MemberReports::ConsumptionDetail(q, f);
    EXPECT_EQ(rows(q, {"id", "P_ID"}), QStringList{"LS01|A1"});
    MemberReports::ConsumptionSummary(q, f);
    EXPECT_EQ(rows(q, {"DW_ID", "xssl", "xsje", "xscb", "lr"}), (QStringList{"H1|1|1.4|1|0.4", "H2|3|12|6|6"}));
    f.member = QStringLiteral("李");
    MemberReports::ConsumptionSummary(q, f);
    EXPECT_EQ(rows(q, {"DW_ID"}), QStringList{"H2"});
    // a month's detail reads the journal's date index: whole days on the date text itself
    const MemberReports::SalesFilter month{QDate(2024, 5, 1), QDate(2024, 5, 31), QString(), QString()};
    TMyADOQuery d;
    MemberReports::ConsumptionDetail(d, month);
    EXPECT_FALSE(d.SQL.Text().contains(QStringLiteral("left(")));
    exec(QStringLiteral("set enable_seqscan = off"));
    TMyADOQuery e;
    // with the values in place: a prepared statement cannot be explained
    e.SQL.Add(QStringLiteral("explain (format json) ") +
              d.SQL.Text().replace(QStringLiteral(":dfrom"), QStringLiteral("'2024-05-01'")).replace(QStringLiteral(":dnext"), QStringLiteral("'2024-06-01'")));
    e.OpenQuery();
    exec(QStringLiteral("reset enable_seqscan"));
    EXPECT_TRUE(e.Fields(0).AsString().contains(QRegularExpression(QStringLiteral("\"Index Cond\": \"[^\"]*date_time[^\"]*>="))))
        << e.Fields(0).AsString().toStdString();
    d.OpenQuery();
    EXPECT_EQ(d.RecordCount(), 4);
}

TEST_F(MemberReportsTest, BirthdayDays)
{
    struct Case {
        QDate today;
        int days;
        QStringList gregorianHas, gregorianLacks, lunarHas;
    };
    const Case cases[] = {
        {QDate(2024, 5, 7), 0, {"05-07"}, {"05-08"}, {"03-29"}},
        {QDate(2024, 12, 30), 5, {"12-31", "01-01", "01-04"}, {"01-05", "12-29"}, {}},
        {QDate(2023, 2, 28), 0, {"02-28", "02-29"}, {"03-01"}, {}},
        {QDate(2024, 2, 28), 0, {"02-28"}, {"02-29"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        const Reminders::BirthdayDays d = Reminders::BirthdayDaysOf(c.today, c.days);
        for (const QString &s : c.gregorianHas) EXPECT_TRUE(d.gregorian.contains(s)) << s.toStdString();
        for (const QString &s : c.gregorianLacks) EXPECT_FALSE(d.gregorian.contains(s)) << s.toStdString();
        for (const QString &s : c.lunarHas) EXPECT_TRUE(d.lunar.contains(s)) << s.toStdString();
    }
    // a range that runs past the end of a 29-day lunar month takes its 30th as well
    QDate d(2024, 1, 1);
    while (!(Calendar::LunarDateText(1, d).endsWith(QStringLiteral("-29")) &&
             Calendar::LunarDateText(1, d.addDays(1)).endsWith(QStringLiteral("-01"))))
        d = d.addDays(1);
    const QString month = Calendar::LunarDateText(1, d).left(3);
    EXPECT_TRUE(Reminders::BirthdayDaysOf(d, 1).lunar.contains(month + QStringLiteral("30")));
    EXPECT_FALSE(Reminders::BirthdayDaysOf(d, 0).lunar.contains(month + QStringLiteral("30")));
    exec(QStringLiteral("insert into Member (M_ID, M_Name, BirState, M_Birthday, M_State) values"
                        " ('01', '甲', 1, '03-29', 1), ('02', '乙', 0, '05-07', 0), ('03', '丙', 0, '03-29', 0),"
                        " ('04', '丁', 0, '', 0)"));
    TMyADOQuery q;
    Reminders::Birthdays(q, QDate(2024, 5, 7), 0);
    EXPECT_EQ(rows(q, {"M_ID", "M_Birthday"}), (QStringList{"02|公历05-07", "01|农历03-29"}));
}

TEST_F(MemberReportsTest, RepaymentsAndCustomerSales)
{
    const QDate today(2024, 5, 7);
    exec(QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_Tel, C_Stop) values ('K1', '甲店', '131', 0),"
                        " ('K2', '乙店', '132', 0), ('K3', '丙店', '', 1)"));
    exec(QStringLiteral("insert into PJ_CK (id, Dj_zt, C_id, Date_Time, YS_je, SS_je, YH_je, yfk_je, HK_Date_Time) values"
                        " ('D1', 1, 'K1', '2024-04-01 10:00:00', 100, 0, 0, 0, ''),"
                        " ('D2', 4, 'K1', '2024-04-02 10:00:00', 100, 0, 0, 0, '2024-05-07'),"
                        " ('D3', 1, 'K2', '2024-05-01 10:00:00', 100, 0, 0, 0, '2024-05-09'),"
                        " ('D4', 1, 'K2', '2024-05-01 10:00:00', 100, 60, 20, 20, '2024-05-01'),"
                        " ('D5', 2, 'K2', '2024-05-01 10:00:00', 100, 0, 0, 0, '2024-05-01'),"
                        " ('D6', 1, 'K2', '2024-05-01 10:00:00', 100, 0, 0, 0, '2024-05-06')"));
    using D = Reminders::Due;
    const std::pair<D, QStringList> due[] = {
        {D::Today, {"D2"}}, {D::Overdue, {"D1", "D6"}}, {D::All, {"D1", "D6", "D2", "D3"}}, {D::NextDays, {}}};
    for (const auto &[d, ids] : due) {
        TMyADOQuery q;
        Reminders::Repayments(q, d, 0, today);
        EXPECT_EQ(rows(q, {"id"}), ids) << int(d);
    }
    TMyADOQuery q;
    Reminders::Repayments(q, D::NextDays, 2, today);
    EXPECT_EQ(rows(q, {"id", "qk"}), QStringList{"D3|100"});

    Reminders::CustomerSales(q, false, 0, false, Currency(), today);
    EXPECT_EQ(rows(q, {"C_ID", "zje"}), (QStringList{"K1|200", "K2|380"}));
    Reminders::CustomerSales(q, true, 30, false, Currency(), today);
    EXPECT_EQ(rows(q, {"C_ID"}), QStringList{"K1"});
    Reminders::CustomerSales(q, false, 0, true, cur("380"), today);
    EXPECT_EQ(rows(q, {"C_ID"}), QStringList{"K1"});
}

TEST_F(MemberReportsTest, StockAlarmsAndExpiry)
{
    exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_NameShort, P_StockUp, P_StockDown) values"
                        " ('A1', '可乐', 'KL', 0, 20), ('B2', '雪碧', 'XB', 10, 0), ('C3', '芬达', 'FD', 0, 5),"
                        " ('D4', '橙汁', 'CZ', 0, 0)"));
    exec(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL) values ('主仓库', 'A1', 5), ('二号库', 'A1', 10),"
                        " ('主仓库', 'B2', 11), ('主仓库', 'D4', 1000)"));
    const std::pair<StockAlarm::Kind, QStringList> alarms[] = {
        {StockAlarm::All, {"B2|11|超出上限", "A1|15|超出下限"}},
        {StockAlarm::Upper, {"B2|11|超出上限"}},
        {StockAlarm::Lower, {"A1|15|超出下限"}},
    };
    for (const auto &[kind, expected] : alarms) {
        TMyADOQuery q;
        StockAlarm::Prepare(q, kind, QString());
        EXPECT_EQ(rows(q, {"p_id", "sl", "lx"}), expected) << int(kind);
    }
    TMyADOQuery q;
    StockAlarm::Prepare(q, StockAlarm::All, QStringLiteral(" xb "));
    EXPECT_EQ(rows(q, {"p_id"}), QStringList{"B2"});

    exec(QStringLiteral("insert into StockChange (id, Zt, P_ID, Unit_SL, T_SL, Useful_Life, W_Name, Date_Time) values"
                        " ('R1', 2, 'A1', 10, 4, '2024-05-07', '主仓库', '2024-01-01'),"
                        " ('R2', 2, 'A1', 10, 1, '2024-05-09', '二号库', '2024-01-02'),"
                        " ('R3', 2, 'A1', 10, 0, '2024-05-01', '主仓库', '2024-01-03'),"
                        " ('R4', 1, 'A1', 10, 2, '2024-05-20', '主仓库', '2024-01-04'),"
                        " ('R5', 2, 'A1', 10, 2, '', '主仓库', '2024-01-05')"));
    struct Case {
        bool expired;
        int days;
        const char *ware;
        QStringList ids;
    };
    // the quantity the line brought in, not what is left of it
    Expiry::Prepare(q, {QDate(2024, 5, 7), true, 0, QString(), false, QString()});
    EXPECT_EQ(rows(q, {"id", "Unit_SL"}), QStringList{"R1|10"});
    const Case cases[] = {{true, 0, "", {"R1"}}, {false, 0, "", {}}, {false, 2, "", {"R2"}},
                          {false, 30, "", {"R2", "R4"}}, {false, 30, "主仓库", {"R4"}}};
    for (const Case &c : cases) {
        Expiry::Filter f;
        f.today = QDate(2024, 5, 7);
        f.expired = c.expired;
        f.days = c.days;
        f.warehouse = QString::fromUtf8(c.ware);
        f.byBranch = false;
        Expiry::Prepare(q, f);
        EXPECT_EQ(rows(q, {"id"}), c.ids) << c.days;
    }
}
