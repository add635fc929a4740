// Money without a screen: expense and income items and records, deposits,
// withdrawals and transfers with their numbers and stored balances, the account
// summary and statement against balances summed afresh, and the profit statement
// against a table of every source of its lines.
#include "backoffice/service/engine/moneyjournal.h"
#include "backoffice/service/engine/moneyrecords.h"
#include "backoffice/service/engine/profitstatement.h"
#include "core/base/engineerror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockcosting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"
#include <QFile>
#include <algorithm>
#include <QTemporaryDir>

using namespace PostingFixture;
namespace MR = MoneyRecords;
namespace MJ = MoneyJournal;
namespace PS = ProfitStatement;
using Code = EngineError::Code;

namespace {
const QString Cash = QStringLiteral("现金");
const QString Bank = QStringLiteral("银行");
const QString Op = QStringLiteral("admin");
const QDateTime Noon(QDate(2026, 3, 5), QTime(12, 0, 0));

void exec(const QString &sql, const QVariantList &p = {}) { DMx::ExeSQL(sql, p); }
QString text(const QString &sql, const QVariantList &p = {})
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql, p);
    return q.Eof() ? QString() : q.Fields(0).AsString();
}
Currency money(const QString &sql, const QVariantList &p = {})
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql, p);
    return q.Eof() ? Currency() : q.Fields(0).AsCurrency();
}
int count(const QString &sql, const QVariantList &p = {}) { return text(sql, p).toInt(); }

template <typename F>
Code refusal(F &&f)
{
    try {
        f();
    } catch (const Refusal &r) {
        return r.code();
    }
    return Code::None;
}

// The balance of an account as the seven sources give it, summed afresh.
Currency freshBalance(const QString &account)
{
    return money(QStringLiteral(
                     "select coalesce((select sum(-coalesce(SF, 0)) from PJ_RK where Settlement = :v0), 0)"
                     " + coalesce((select sum(coalesce(SS, 0)) from PJ_CK where Settlement = :v0), 0)"
                     " + coalesce((select sum(coalesce(S_Money, 0)) from Settlement where Settlement = :v0), 0)"
                     " + coalesce((select sum(je) from Xj_Yh_jl where mc = :v0), 0)"
                     " - coalesce((select sum(je) from Fy_Sr_jl where zt = 0 and Settlement = :v0), 0)"
                     " + coalesce((select sum(je) from Fy_Sr_jl where zt = 1 and Settlement = :v0), 0)"
                     " + coalesce((select sum(M_M_Money) from M_Money where Settlement = :v0), 0)"),
                 {account});
}

MR::Record record(const QString &item, int amount, const QString &account, const QString &handler = QStringLiteral("张三"))
{
    MR::Record r;
    r.item = item;
    r.amount = Currency(amount);
    r.day = Noon.date();
    r.handler = handler;
    r.account = account;
    return r;
}

MJ::Movement movement(MJ::Kind kind, const QString &account, int amount, const QString &number = {})
{
    MJ::Movement m;
    m.number = number;
    m.kind = kind;
    m.account = account;
    m.amount = Currency(amount);
    m.handler = QStringLiteral("张三");
    m.when = Noon;
    return m;
}

MJ::Transfer transfer(const QString &from, const QString &to, int amount, const QString &old = {})
{
    MJ::Transfer t;
    t.oldNumber = old;
    t.from = from;
    t.to = to;
    t.amount = Currency(amount);
    t.handler = QStringLiteral("张三");
    t.day = Noon.date();
    return t;
}

class MoneyEngine : public PostingFixture::BooksChecked<TestSupport::DbTest> {
public:
    void SetUp() override
    {
        DbTest::SetUp();
        ensureSchema();
        addSettlement(Cash, Currency(1000));
        addSettlement(Bank, Currency(5000));
    }
};
} // namespace

TEST_F(MoneyEngine, ItemNamesAreUniquePerKindAndRenamesStayInTheirKind)
{
    const int rent = MR::saveItem(0, {0, QStringLiteral("房租"), {}});
    const int water = MR::saveItem(0, {0, QStringLiteral("水电"), {}});
    const int incomeWater = MR::saveItem(1, {0, QStringLiteral("水电"), {}}); // the other kind may share a name
    EXPECT_GT(rent, 0);
    EXPECT_GT(incomeWater, 0);
    const struct {
        int zt, id;
        const char *name;
        Code expected;
        const char *message;
    } cases[] = {
        {0, 0, " 房租 ", Code::MoneyItemExists, "费用名称已经存在，请重新输入！"},
        {0, 0, "Abc", Code::None, ""},
        {0, 0, "aBC", Code::MoneyItemExists, "费用名称已经存在，请重新输入！"},
        {1, 0, "水电", Code::MoneyItemExists, "收入名称已经存在，请重新输入！"},
        // a changed name may not be that of any other item, of either kind
        {0, rent, "水电", Code::MoneyItemExists, "费用名称已经存在，请重新输入！"},
        {1, incomeWater, "房租", Code::MoneyItemExists, "收入名称已经存在，请重新输入！"},
        {0, rent, "房租", Code::None, ""}, // its own name again
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        try {
            MR::saveItem(c.zt, {c.id, QString::fromUtf8(c.name), {}});
        } catch (const Refusal &r) {
            EXPECT_EQ(r.code(), c.expected);
            shown = r.message();
        }
        EXPECT_EQ(shown, QString::fromUtf8(c.message));
    }

    // renaming the expense item 水电 reaches the expense records only
    MR::saveRecord(0, record(QStringLiteral("水电"), 30, Cash), Op, Noon);
    MR::saveRecord(1, record(QStringLiteral("水电"), 40, Cash), Op, Noon);
    MR::saveItem(0, {water, QStringLiteral("电费"), QStringLiteral("备注")});
    EXPECT_EQ(count("select count(*) from Fy_Sr_jl where zt = 0 and mc = '电费'"), 1);
    EXPECT_EQ(count("select count(*) from Fy_Sr_jl where zt = 1 and mc = '水电'"), 1);
    EXPECT_EQ(MR::itemNames(0), (QStringList{QStringLiteral("房租"), QStringLiteral("电费"), QStringLiteral("Abc")}));

    // an item some record names stays; an unused one goes
    EXPECT_EQ(refusal([&] { MR::deleteItem(water); }), Code::MoneyItemInUse);
    EXPECT_EQ(refusal([&] { MR::deleteItem(incomeWater); }), Code::MoneyItemInUse);
    EXPECT_EQ(EngineError::text(Code::MoneyItemInUse, QStringLiteral("费用")), QStringLiteral("费用已经在使用，不能删除！"));
    MR::deleteItem(rent);
    EXPECT_EQ(count("select count(*) from Fy_Sr where id = :v0", {rent}), 0);
}

TEST_F(MoneyEngine, RecordsStoreTheBalanceAfterThemAndLogEditsAndDeletes)
{
    exec("delete from UseLog");
    // a new expense: the balance including it, no log
    const MR::Saved a = MR::saveRecord(0, record(QStringLiteral("房租"), 300, Cash), Op, Noon);
    EXPECT_EQ(a.dqje, Currency(700));
    EXPECT_EQ(money("select dqje from Fy_Sr_jl where id = :v0", {a.id}), Currency(700));
    EXPECT_EQ(text("select rq from Fy_Sr_jl where id = :v0", {a.id}), QStringLiteral("2026-03-05 12:00:00"));
    // a negative expense raises the balance; income adds to it
    const MR::Saved neg = MR::saveRecord(0, record(QStringLiteral("房租"), -50, Cash), Op, Noon);
    EXPECT_EQ(neg.dqje, Currency(750));
    const MR::Saved inc = MR::saveRecord(1, record(QStringLiteral("利息"), 25, Bank), Op, Noon);
    EXPECT_EQ(inc.dqje, Currency(5025));
    EXPECT_EQ(count("select count(*) from UseLog"), 0);

    // an edit keeps kind and operator, stamps the balance at the edit, logs once
    MR::Record e = record(QStringLiteral("房租"), 200, Bank);
    e.id = a.id;
    e.day = QDate(2026, 3, 1);
    const MR::Saved edited = MR::saveRecord(0, e, QStringLiteral("其他人"), Noon.addSecs(61));
    EXPECT_EQ(edited.dqje, Currency(4825));
    EXPECT_EQ(text("select zt || '|' || U_Name || '|' || rq || '|' || Settlement from Fy_Sr_jl where id = :v0", {a.id}),
              QStringLiteral("0|admin|2026-03-01 12:01:01|银行"));
    EXPECT_EQ(StockCosting::Getdqje(Cash), Currency(1050));
    EXPECT_EQ(text("select string_agg(Content, ',') from UseLog"), QStringLiteral("修改费用支出"));
    MR::Record ie = record(QStringLiteral("利息"), 30, Bank);
    ie.id = inc.id;
    MR::saveRecord(1, ie, Op, Noon);
    EXPECT_EQ(count("select count(*) from UseLog where Content = '修改其它收入'"), 1);

    // delete: the row and its log together; the log text as staff read it
    exec("delete from UseLog");
    MR::deleteRecord(0, a.id, QStringLiteral("房租"), Currency::fromRaw(12005000), Op, Noon);
    EXPECT_EQ(count("select count(*) from Fy_Sr_jl where id = :v0", {a.id}), 0);
    EXPECT_EQ(text("select Content from UseLog"), QStringLiteral("删除费用支出:[费用名称房租];[付款金额1200.5元]"));
    EXPECT_EQ(MR::deleteLogText(1, QStringLiteral("利息"), Currency(30)), QStringLiteral("删除其它收入:[收入名称利息];[收款金额30元]"));

    // a record another workstation deleted meanwhile: refused, nothing written
    EXPECT_EQ(refusal([&] { MR::saveRecord(0, e, Op, Noon); }), Code::MoneyRowGone);
    EXPECT_EQ(refusal([&] { MR::deleteRecord(0, a.id, QStringLiteral("房租"), Currency(1), Op, Noon); }), Code::MoneyRowGone);
    // the kind of a record is never changed by the other side's dialog
    EXPECT_EQ(refusal([&] { MR::deleteRecord(1, neg.id, QStringLiteral("房租"), Currency(1), Op, Noon); }), Code::MoneyRowGone);
    EXPECT_EQ(count("select count(*) from UseLog"), 1);

    // lists: summary per item and detail newest first, limited to the range and item
    MR::ListFilter f{QDate(2026, 3, 1), QDate(2026, 3, 31), {}};
    TMyADOQuery q;
    MR::openSummary(q, 0, f);
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("zje")).AsCurrency(), Currency(-50));
    f.to = QDate(2026, 3, 4);
    MR::openDetail(q, 0, f);
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST_F(MoneyEngine, DepositsWithdrawalsAndTransfersKeepNumbersAndBalancesWhole)
{
    // two deposits saved in the same second get two numbers, each "CR" + 14 digits
    const MJ::Saved d1 = MJ::saveMovement(movement(MJ::Kind::Deposit, Cash, 100), Op, Noon);
    const MJ::Saved d2 = MJ::saveMovement(movement(MJ::Kind::Withdrawal, Cash, 30), Op, Noon);
    EXPECT_EQ(d1.number, QStringLiteral("CR20260305120000"));
    EXPECT_EQ(d2.number, QStringLiteral("CR20260305120001"));
    EXPECT_EQ(d1.dqje, Currency(1100));
    EXPECT_EQ(d2.dqje, Currency(1070));
    EXPECT_EQ(text("select sm || '|' || je::numeric(19,2) from Xj_Yh_jl where T_ID = :v0", {d2.number}), QStringLiteral("现金出款|-30.00"));

    // an edit keeps number and operator; moved to another account it stores that
    // account's balance after the change
    MJ::Movement m = movement(MJ::Kind::Deposit, Bank, 80, d1.number);
    const MJ::Saved moved = MJ::saveMovement(m, QStringLiteral("其他人"), Noon);
    EXPECT_EQ(moved.number, d1.number);
    EXPECT_EQ(moved.dqje, Currency(5080));
    EXPECT_EQ(StockCosting::Getdqje(Bank), Currency(5080));
    EXPECT_EQ(StockCosting::Getdqje(Cash), Currency(970));
    EXPECT_EQ(text("select U_Name || '|' || sm from Xj_Yh_jl where T_ID = :v0", {d1.number}), QStringLiteral("admin|银行入款"));

    // a transfer: two legs under one number, the sum of all balances unchanged
    const Currency before = StockCosting::Getdqje(Cash) + StockCosting::Getdqje(Bank);
    const QString zz = MJ::saveTransfer(transfer(Cash, Bank, 200), Op, Noon);
    EXPECT_TRUE(zz.startsWith(QLatin1String("ZZ")));
    EXPECT_EQ(zz.size(), 16);
    EXPECT_EQ(text("select string_agg(mc || ':' || je::numeric(19,2) || ':' || dqje::numeric(19,2) || ':' || sm, ',' order by id)"
                   " from Xj_Yh_jl where T_ID = :v0",
                   {zz}),
              QStringLiteral("现金:-200.00:770.00:转账出款,银行:200.00:5280.00:转账入款"));
    EXPECT_EQ(StockCosting::Getdqje(Cash) + StockCosting::Getdqje(Bank), before);
    const MJ::Legs legs = MJ::transferLegs(zz);
    EXPECT_EQ(legs.from, Cash);
    EXPECT_EQ(legs.to, Bank);

    // refusals leave the old legs in place
    EXPECT_EQ(refusal([&] { MJ::saveTransfer(transfer(Cash, Cash, 5), Op, Noon); }), Code::MoneySameAccount);
    EXPECT_EQ(refusal([&] { MJ::saveTransfer(transfer(Bank, Bank, 5, zz), Op, Noon); }), Code::MoneySameAccount);
    EXPECT_EQ(refusal([&] { MJ::saveTransfer(transfer(Bank, Cash, 5, QStringLiteral("ZZ20000101000000")), Op, Noon); }),
              Code::MoneyRowGone);
    EXPECT_EQ(count("select count(*) from Xj_Yh_jl where T_ID = :v0", {zz}), 2);

    // an edited transfer is written anew under a new number by the editing operator
    const QString zz2 = MJ::saveTransfer(transfer(Bank, Cash, 50, zz), QStringLiteral("其他人"), Noon);
    EXPECT_NE(zz2, zz);
    EXPECT_EQ(count("select count(*) from Xj_Yh_jl where T_ID = :v0", {zz}), 0);
    EXPECT_EQ(text("select string_agg(distinct U_Name, ',') from Xj_Yh_jl where T_ID = :v0", {zz2}), QStringLiteral("其他人"));
    EXPECT_EQ(StockCosting::Getdqje(Cash), Currency(1020));

    // deleting either leg's number deletes both legs and logs once
    exec("delete from UseLog");
    MJ::deleteMovement(zz2, Bank, Currency(-50), Op, Noon);
    EXPECT_EQ(count("select count(*) from Xj_Yh_jl where T_ID = :v0", {zz2}), 0);
    EXPECT_EQ(text("select Content from UseLog"), QStringLiteral("删除出入款:[账户名称银行];[金额-50元]"));
    EXPECT_EQ(refusal([&] { MJ::deleteMovement(zz2, Bank, Currency(-50), Op, Noon); }), Code::MoneyRowGone);
    EXPECT_EQ(StockCosting::Getdqje(Cash), Currency(970));
}

TEST_F(MoneyEngine, BalancesAgreeWithEverySourceSummedAfreshAndWithTheSummaryAndStatement)
{
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商一"));
    addCustomer(QStringLiteral("K1"), QStringLiteral("客户一"));
    addGoods({QStringLiteral("A1"), QStringLiteral("机油"), Average});
    const QString wx = QStringLiteral("微信"); // no Settlement row: the balance of its movements
    auto doc = [](const QString &settlement, int paid, int sl, int dj) {
        Posting::Document d;
        d.date = Noon.date();
        d.partnerId = QStringLiteral("S1");
        d.partnerName = QStringLiteral("供应商一");
        d.settlement = settlement;
        d.paid = Currency(paid);
        d.due = Currency(sl * dj);
        Posting::Line l;
        l.goods = QStringLiteral("A1");
        l.sl = sl;
        l.dj = dj;
        d.lines = {l};
        return d;
    };
    Posting::postPurchase(doc(Cash, 100, 10, 10));
    Posting::postPurchase(doc(Bank, 0, 5, 10)); // on credit
    Posting::postPurchaseReturn(doc(Cash, 20, 2, 10)); // refunded in cash
    Posting::Document sale = doc(Bank, 0, 3, 30); // on credit
    sale.partnerId = QStringLiteral("K1");
    sale.partnerName = QStringLiteral("客户一");
    const QString saleNo = Posting::postSale(sale);
    Posting::Document sale2 = doc(Cash, 60, 2, 30);
    sale2.partnerId = QStringLiteral("K1");
    sale2.partnerName = QStringLiteral("客户一");
    const QString struck = Posting::postSale(sale2);
    // a receipt and a payment heads, and member top-ups
    exec("insert into PJ_CK (id, Date_Time, Dj_zt, Settlement, SS, YS_je, SS_je) values ('SK20260305120000', '2026-03-05 12:00:00', 3, '银行', 90, 0, 90)");
    exec("insert into PJ_RK (id, Date_Time, Dj_zt, Settlement, SF, YF_je, SF_je) values ('FK20260305120000', '2026-03-05 12:00:00', 3, '现金', 40, 0, 40)");
    exec("insert into M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money, Settlement) values"
         " ('M1', '2026-03-05 12:00:00', 150, 20, '现金'), ('M2', '2026-03-06 09:00:00', 70, 0, '微信')");
    // expenses (one negative), income, deposits, withdrawals, transfers, edits, deletes
    MR::saveRecord(0, record(QStringLiteral("房租"), 300, Cash), Op, Noon);
    MR::saveRecord(0, record(QStringLiteral("退款"), -25, Bank), Op, Noon);
    const MR::Saved inc = MR::saveRecord(1, record(QStringLiteral("利息"), 15, wx), Op, Noon);
    MR::Record e = record(QStringLiteral("利息"), 18, Bank);
    e.id = inc.id;
    MR::saveRecord(1, e, Op, Noon);
    const MR::Saved gone = MR::saveRecord(0, record(QStringLiteral("杂费"), 9, Cash), Op, Noon);
    MR::deleteRecord(0, gone.id, QStringLiteral("杂费"), Currency(9), Op, Noon);
    MJ::saveMovement(movement(MJ::Kind::Deposit, Cash, 500), Op, Noon);
    const MJ::Saved w = MJ::saveMovement(movement(MJ::Kind::Withdrawal, Bank, 120), Op, Noon);
    MJ::saveMovement(movement(MJ::Kind::Withdrawal, wx, 60, w.number), Op, Noon);
    const QString t1 = MJ::saveTransfer(transfer(Bank, Cash, 700), Op, Noon);
    MJ::saveTransfer(transfer(Cash, wx, 33, t1), Op, Noon);
    const QString t2 = MJ::saveTransfer(transfer(Bank, Cash, 11), Op, Noon);
    MJ::deleteMovement(t2, Cash, Currency(11), Op, Noon);
    // a head taken out of the books (red strike) drops out of its account
    exec(QStringLiteral("delete from PJ_CK where id = :v0"), {struck});
    Q_UNUSED(saleNo);

    MJ::Filter all{QDate(2000, 1, 1), QDate::currentDate(), {}};
    TMyADOQuery q;
    MJ::openSummary(q, all);
    QHash<QString, Currency> summary;
    Currency summaryTotal;
    for (q.First(); !q.Eof(); q.Next()) {
        summary[q.Fields(0).AsString()] = q.Fields(1).AsCurrency();
        summaryTotal += q.Fields(1).AsCurrency();
    }
    EXPECT_EQ(summary.size(), 3);
    for (const QString &a : {Cash, Bank, wx}) {
        SCOPED_TRACE(a.toStdString());
        EXPECT_EQ(StockCosting::Getdqje(a), freshBalance(a));
        EXPECT_EQ(summary.value(a), freshBalance(a));
    }
    EXPECT_EQ(freshBalance(Cash), Currency(1000 - 100 + 20 - 40 + 150 - 300 + 500 - 33));
    EXPECT_EQ(freshBalance(wx), Currency(70 - 60 + 33));

    const MJ::Totals t0 = MJ::statementTotals(all);
    // a head that names no account, and a movement after the ranges below end
    exec("insert into PJ_CK (id, Date_Time, Dj_zt, SS, YS_je, SS_je) values ('SK20260306100000', '2026-03-06 10:00:00', 3, 8, 0, 8)");
    MJ::Movement later = movement(MJ::Kind::Deposit, Bank, 45);
    later.when = QDateTime(QDate(2026, 4, 2), QTime(9, 0, 0));
    MJ::saveMovement(later, Op, Noon);

    // every statement row in date order, read page by page after the key of the last
    // row read, as "rq|account|amount|description"
    auto readAll = [](const MJ::Filter &f, int page) {
        QStringList rows;
        QVariant after;
        for (;;) {
            TMyADOQuery p;
            MJ::openStatementPage(p, f, after, page);
            if (p.Eof()) break;
            EXPECT_LE(p.RecordCount(), page);
            for (p.First(); !p.Eof(); p.Next()) {
                rows << p.FieldByName(QStringLiteral("rq")).AsString() + u'|' + p.FieldByName(QStringLiteral("Settlement")).AsString()
                            + u'|' + p.FieldByName(QStringLiteral("zje")).AsCurrency().format(2) + u'|'
                            + p.FieldByName(QStringLiteral("sm")).AsString();
                after = p.FieldByName(QStringLiteral("kv_key")).AsString();
            }
        }
        return rows;
    };
    const QDate today = QDate::currentDate();
    struct Range {
        QDate from, to;
        QString account;
    };
    const Range ranges[] = {
        {QDate(2000, 1, 1), today, {}},                      // 所有
        {QDate(2000, 1, 1), QDate(2026, 3, 31), {}},         // everything but the April deposit
        {QDate(2026, 3, 6), today, {}},                      // a later first day
        {QDate(2026, 3, 5), QDate(2026, 3, 5), {}},          // one day
        {QDate(2000, 1, 1), QDate(2026, 3, 4), {}},          // before every movement: the opening rows
        {QDate(2030, 1, 1), QDate(2030, 12, 31), {}},        // after every movement
        {QDate(2000, 1, 1), today, Bank},
        {QDate(2026, 3, 6), QDate(2026, 3, 31), Bank},
        {QDate(2026, 3, 6), today, wx},
        {QDate(2000, 1, 1), today, QStringLiteral("无此账户")},
    };
    for (const Range &r : ranges) {
        const MJ::Filter f{r.from, r.to, r.account};
        SCOPED_TRACE((r.from.toString(Qt::ISODate) + u' ' + r.to.toString(Qt::ISODate) + u' ' + r.account).toStdString());
        // the reference: the rows of the range summed per account afresh
        TMyADOQuery ref;
        MJ::openSummary(ref, f);
        QList<QPair<QString, Currency>> accounts;
        for (ref.First(); !ref.Eof(); ref.Next())
            if (!ref.Fields(0).IsNull()) accounts.append({ref.Fields(0).AsString(), ref.Fields(1).AsCurrency()});
        const MJ::Totals t = MJ::statementTotals(f);
        for (MJ::SumPath path : {MJ::SumPath::Range, MJ::SumPath::Balances, MJ::SumPath::Cheaper}) {
            SCOPED_TRACE(int(path));
            const MJ::Summary s = MJ::readSummary(f, DbConnection::mainConnectionName(), path);
            EXPECT_EQ(s.accounts, accounts);
            EXPECT_EQ(s.totals.count, t.count);
            EXPECT_EQ(s.totals.sum, t.sum);
        }
        // the same rows whatever the page size, their count and sum the footers', in
        // date order with the opening rows first
        const QStringList rows = readAll(f, 1000);
        EXPECT_EQ(readAll(f, 1), rows);
        EXPECT_EQ(readAll(f, 3), rows);
        EXPECT_EQ(rows.size(), t.count);
        Currency sum;
        for (const QString &row : rows) sum += Currency::fromString(row.section(u'|', 2, 2));
        EXPECT_EQ(sum, t.sum);
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                                   [](const QString &a, const QString &b) { return a.section(u'|', 0, 0) < b.section(u'|', 0, 0); }));
        const qsizetype openings = std::count_if(rows.begin(), rows.end(), [](const QString &x) { return x.startsWith(u'|'); });
        for (qsizetype k = 0; k < openings; ++k) EXPECT_TRUE(rows[k].endsWith(QStringLiteral("期初建账"))) << rows[k].toStdString();
        EXPECT_EQ(openings, r.account.isEmpty() ? 2 : (r.account == Bank ? 1 : 0));
    }
    EXPECT_EQ(readAll({QDate(2000, 1, 1), today, {}}, 1000).size(), t0.count + 2);

    // one account, a later range: its opening row, then only its movements of the range
    MJ::Filter one{QDate(2026, 3, 6), QDate(2026, 3, 31), wx};
    EXPECT_EQ(readAll(one, 200), QStringList{QStringLiteral("2026-03-06 09:00:00|微信|70.00|会员交费")});
    EXPECT_EQ(readAll(MJ::Filter{QDate(2026, 3, 6), QDate(2026, 3, 31), Cash}, 200), QStringList{QStringLiteral("|现金|1000.00|期初建账")});
    const MJ::Summary wxSum = MJ::readSummary(one);
    ASSERT_EQ(wxSum.accounts.size(), 1);
    EXPECT_EQ(wxSum.accounts[0].second, Currency(70));
    // with the first day later than the first movement: the opening amount and the range
    const MJ::Summary later6 = MJ::readSummary(MJ::Filter{QDate(2026, 3, 6), today, Bank}, DbConnection::mainConnectionName(),
                                               MJ::SumPath::Balances);
    ASSERT_EQ(later6.accounts.size(), 1);
    EXPECT_EQ(later6.accounts[0].second, Currency(5000 + 45));
}

TEST_F(MoneyEngine, ProfitStatementLinesDetailsAndExport)
{
    // every source of the fifteen lines in March, and a few in April
    exec("insert into PJ_CK (id, Date_Time, Dj_zt, YS_je, YH_je, XS_CB, Personnel_Name, bz) values"
         " ('CK2026030501-0001', '2026-03-05 10:00:00', 1, 100, 5, 60, '张三', '销售'),"
         " ('XT2026030601-0001', '2026-03-06 10:00:00', 2, -20, 0, -12, '张三', ''),"
         " ('SK20260307100000', '2026-03-07 10:00:00', 3, 0, 0, 7, '', ''),"
         " ('WX2026030812-0001', '2026-03-08 10:00:00', 4, 300, 10, 80, '李四', '维修'),"
         " ('CK2026040101-0001', '2026-04-01 09:00:00', 1, 1000, 0, 400, '', '')");
    exec("insert into StockChange (id, Date_Time, Zt, P_ID, W_Name, Dj, Sl, Cb, Personnel_Name) values"
         " ('BY2026030901-0001', '2026-03-09 10:00:00', 10, 'A1', '主仓库', 3, 4, 3, '王五'),"
         " ('BY2026030901-0001', '2026-03-09 10:00:00', 10, 'A2', '主仓库', 1.5, 2, 1, '王五'),"
         " ('BS2026031001-0001', '2026-03-10 10:00:00', 9, 'A1', '主仓库', 2, -5, 2, '王五'),"
         " ('CT2026031101-0001', '2026-03-11 10:00:00', 3, 'A1', '主仓库', 7, -2, 5, '赵六'),"
         " ('BS2026041001-0001', '2026-04-10 10:00:00', 9, 'A1', '主仓库', 1, -1, 1, '')");
    exec("insert into CB_Change (Date_Time, P_ID, W_Name, y_cb, H_CB, SL) values"
         " ('2026-03-12 10:00:00', 'A1', '主仓库', 10, 8, 5), ('2026-03-13 10:00:00', 'A2', '主仓库', 3, 4, 2)");
    MR::saveRecord(1, record(QStringLiteral("利息"), 50, Cash), Op, Noon);
    MR::saveRecord(0, record(QStringLiteral("房租"), 30, Cash), Op, Noon);

    const PS::Column march = PS::compute(QStringLiteral("2026-03"));
    const PS::Column all = PS::compute({});
    const PS::Column may = PS::compute(QStringLiteral("2026-05"));
    const struct {
        int line;
        double month, total;
    } expected[] = {
        {1, 95 - 20 + 290, 95 - 20 + 290 + 1000}, // repair bills' charges count as revenue
        {3, 15, 15},
        {4, 10, 10},
        {5, 4, 4},
        {6, 50, 50},
        {2, 29, 29},
        {0, 365 + 29 + 50, 1365 + 29 + 50},
        {8, 60 - 12 + 80, 128 + 400}, // the receipt's cost is not a cost of sales
        {10, 10, 11},
        {11, 2, 2},
        {12, 0, 0},
        {9, 12, 13},
        {13, 30, 30},
        {7, 128 + 12 + 30, 528 + 13 + 30},
        {14, 444 - 170, 1444 - 571},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.line);
        EXPECT_EQ(march[e.line], Currency::fromDouble(e.month));
        EXPECT_EQ(all[e.line], Currency::fromDouble(e.total));
        EXPECT_EQ(may[e.line], Currency());
        // each line's detail rows sum to its month amount
        TMyADOQuery q;
        PS::openDetail(q, e.line, QStringLiteral("2026-03"));
        Currency sum;
        for (q.First(); !q.Eof(); q.Next()) sum += q.FieldByName(QStringLiteral("je")).AsCurrency();
        if (PS::hasDetail(e.line)) EXPECT_EQ(sum, march[e.line]);
        else EXPECT_EQ(q.RecordCount(), 0);
        EXPECT_EQ(PS::hasDetail(e.line), e.line != 12 && e.line != 14);
    }
    TMyADOQuery q;
    PS::openDetail(q, 10, QStringLiteral("2026-03"));
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("sm")).AsString(), QStringLiteral("报损支出"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsString(), QStringLiteral("BS2026031001-0001"));
    PS::openDetail(q, 3, QStringLiteral("2026-03"));
    ASSERT_EQ(q.RecordCount(), 1); // one row per overflow document
    EXPECT_EQ(q.FieldByName(QStringLiteral("sm")).AsString(), QStringLiteral("报溢收入"));
    PS::openDetail(q, 1, QStringLiteral("2026-03"));
    EXPECT_EQ(q.RecordCount(), 3);

    // export: tab indentation, the line texts, CR LF, UTF-8 with a byte-order mark
    EXPECT_EQ(PS::lineText(14, Currency(-5), Currency()), QStringLiteral("利润;￥-5.00;￥0.00"));
    const QString body = PS::exportText(all, march);
    const QStringList lines = body.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("收入类;￥1444.00;￥444.00"));
    EXPECT_EQ(lines[3], QStringLiteral("\t\t报溢收入;￥15.00;￥15.00"));
    EXPECT_EQ(lines[12], QStringLiteral("\t\t销售退货差价;￥0.00;￥0.00"));
    EXPECT_EQ(lines[13], QStringLiteral("\t费用支出;￥30.00;￥30.00"));
    EXPECT_EQ(lines[15], QString());
    EXPECT_EQ(PS::exportFileName(QStringLiteral("/tmp/a")), QStringLiteral("/tmp/a.xls"));
    EXPECT_EQ(PS::exportFileName(QStringLiteral("/tmp/a.xls")), QStringLiteral("/tmp/a.xls"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("利润.xls"));
    ASSERT_TRUE(PS::writeExport(file, all, march));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), body);
}

namespace {
// The nine summed lines of the profit statement over the base tables alone, each
// source summed afresh (month "yyyy-mm", or every row).
PS::Column baseSums(const QString &month)
{
    const QString in = month.isEmpty() ? QStringLiteral("true") : QStringLiteral("left(%1, 7) = :v0");
    auto sum = [&](const QString &expr, const QString &table, const QString &where, const QString &date) {
        return money(QStringLiteral("select coalesce(sum(%1), 0) from %2 where %3 and ").arg(expr, table, where) + in.arg(date),
                     month.isEmpty() ? QVariantList{} : QVariantList{month});
    };
    PS::Column c{};
    c[1] = sum(QStringLiteral("coalesce(YS_je, 0) - coalesce(YH_je, 0)"), QStringLiteral("PJ_CK"), QStringLiteral("Dj_zt in (1, 2, 4)"), QStringLiteral("Date_Time"));
    c[8] = sum(QStringLiteral("XS_CB"), QStringLiteral("PJ_CK"), QStringLiteral("Dj_zt <> 3"), QStringLiteral("Date_Time"));
    c[3] = sum(QStringLiteral("round(Dj * Sl, 4)"), QStringLiteral("StockChange"), QStringLiteral("Zt = 10"), QStringLiteral("Date_Time"));
    c[5] = sum(QStringLiteral("round((Dj - Cb) * abs(Sl), 4)"), QStringLiteral("StockChange"), QStringLiteral("Zt = 3"), QStringLiteral("Date_Time"));
    c[10] = sum(QStringLiteral("round(Dj * abs(Sl), 4)"), QStringLiteral("StockChange"), QStringLiteral("Zt = 9"), QStringLiteral("Date_Time"));
    c[4] = sum(QStringLiteral("round((y_cb - H_CB) * SL, 4)"), QStringLiteral("CB_Change"), QStringLiteral("y_cb > H_CB"), QStringLiteral("Date_Time"));
    c[11] = sum(QStringLiteral("round((H_CB - y_cb) * SL, 4)"), QStringLiteral("CB_Change"), QStringLiteral("y_cb < H_CB"), QStringLiteral("Date_Time"));
    c[6] = sum(QStringLiteral("je"), QStringLiteral("Fy_Sr_jl"), QStringLiteral("zt = 1"), QStringLiteral("rq"));
    c[13] = sum(QStringLiteral("je"), QStringLiteral("Fy_Sr_jl"), QStringLiteral("zt = 0"), QStringLiteral("rq"));
    return c;
}
} // namespace

TEST_F(MoneyEngine, ProfitLinesAgreeWithTheBaseTablesAfterEditsAndDeletes)
{
    exec("insert into PJ_CK (id, Date_Time, Dj_zt, YS_je, YH_je, XS_CB, W_Name, U_Name) values"
         " ('CK2026030501-0001', '2026-03-05 10:00:00', 1, 100, 5, 60, '主仓库', 'a'),"
         " ('CK2026030501-0002', '2026-03-05 11:00:00', 1, 50, 0, 20, '主仓库', 'b'),"
         " ('XT2026030601-0001', '2026-03-06 10:00:00', 2, -20, 0, -12, '主仓库', 'a'),"
         " ('SK20260307100000', '2026-03-07 10:00:00', 3, 4, 1, 7, '', 'a'),"
         " ('WX2026033112-0001', '2026-03-31 23:59:59', 4, 300, 10, 80, '主仓库', 'a'),"
         " ('QC20260101000000', null, null, 9, 1, 3, null, null),"
         " ('CK2026040101-0001', '2026-04-01 00:00:00', 1, 1000, 0, 400, '主仓库', 'a')");
    exec("insert into StockChange (id, Date_Time, Zt, P_ID, W_Name, Dj, Sl, Cb) values"
         " ('CT2026031101-0001', '2026-03-11 10:00:00', 3, 'A1', '主仓库', 7.3333, -3, 5.1111),"
         " ('CT2026040101-0001', '2026-04-01 10:00:00', 3, 'A1', '主仓库', 2, -1, 1),"
         " ('BY2026030901-0001', '2026-03-09 10:00:00', 10, 'A1', '主仓库', 3, 4, 3),"
         " ('BS2026031001-0001', '2026-03-10 10:00:00', 9, 'A1', '主仓库', 2, -5, 2)");
    const QStringList months{QString(), QStringLiteral("2026-03"), QStringLiteral("2026-04"), QStringLiteral("2026-05")};
    auto agree = [&](const char *step) {
        SCOPED_TRACE(step);
        for (const QString &m : months) {
            SCOPED_TRACE(m.toStdString());
            const PS::Column got = PS::compute(m);
            const PS::Column want = baseSums(m);
            for (int line : {1, 3, 4, 5, 6, 8, 10, 11, 13}) EXPECT_EQ(got[line], want[line]) << "line " << line;
        }
    };
    agree("posted");
    // edits: an amount, a kind (a sale turned receipt, a receipt turned sale), a date
    // moved to another month, a warehouse and an operator; deletes of a head and a line
    exec("update PJ_CK set YS_je = 120, YH_je = 7 where id = 'CK2026030501-0001'");
    exec("update PJ_CK set Dj_zt = 3 where id = 'CK2026030501-0002'");
    exec("update PJ_CK set Dj_zt = 1 where id = 'SK20260307100000'");
    exec("update PJ_CK set Date_Time = '2026-04-02 08:00:00', W_Name = '二仓', U_Name = 'c' where id = 'XT2026030601-0001'");
    exec("update PJ_CK set Dj_zt = 5 where id = 'QC20260101000000'");
    exec("delete from PJ_CK where id = 'WX2026033112-0001'");
    exec("update StockChange set Cb = 4.5555, Date_Time = '2026-04-03 10:00:00' where id = 'CT2026031101-0001'");
    exec("delete from StockChange where id = 'BS2026031001-0001'");
    MR::saveRecord(0, record(QStringLiteral("房租"), 30, Cash), Op, Noon);
    agree("edited");
    exec("delete from PJ_CK");
    agree("every head deleted");
}
