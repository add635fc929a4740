// Employees (numbering, unique names, the 17-column rename cascade, delete, stop) and
// commission schemes (tier look-up, tier check, save by mode).
#include "backoffice/masterdata/engine/commission.h"
#include "backoffice/masterdata/engine/staff.h"
#include "core/db/rmohelper.h"
#include "tests/backoffice/masterdata/partnerfixture.h"
#include "tests/support/adminfixture.h"

using namespace AdminFixture;

namespace {
class StaffTest : public AdminTest {};

QString saveStaff(const QString &id, const QString &name, bool adding, const QString &oldName = {})
{
    StaffRecord r;
    r.id = id;
    r.name = name;
    TransactionGuard tx(RmoHelper());
    const QString code = Staff::Save(r, adding, oldName);
    tx.commit();
    return code;
}

}

TEST_F(StaffTest, NextCode)
{
    EXPECT_EQ(Staff::NextCode(), QStringLiteral("00001"));
    saveStaff(QStringLiteral("00001"), QStringLiteral("甲"), true);
    saveStaff(QStringLiteral("00007"), QStringLiteral("乙"), true);
    EXPECT_EQ(Staff::NextCode(), QStringLiteral("00008"));
    saveStaff(QStringLiteral("X1"), QStringLiteral("丙"), true);
    EXPECT_EQ(Staff::NextCode(), QString());
}

TEST_F(StaffTest, NamesAreUniqueOnAddAndRename)
{
    saveStaff(QStringLiteral("00001"), QStringLiteral("张三"), true);
    saveStaff(QStringLiteral("00002"), QStringLiteral("李四"), true);
    const QString taken = QStringLiteral("该员工姓名已经存在，请重新输入！");
    EXPECT_EQ(refusalOf([] { saveStaff(QStringLiteral("00003"), QStringLiteral(" 张三 "), true); }), taken);
    EXPECT_EQ(refusalOf([] { saveStaff(QStringLiteral("00002"), QStringLiteral("张三"), false, QStringLiteral("李四")); }), taken);
    EXPECT_EQ(refusalOf([] { saveStaff(QStringLiteral("00001"), QStringLiteral("王五"), true); }),
              QStringLiteral("该员工编号已经存在，请重新输入！"));
    // keeping one's own name is no clash
    EXPECT_TRUE(refusalOf([] { saveStaff(QStringLiteral("00001"), QStringLiteral("张三"), false, QStringLiteral("张三")); }).isEmpty());
}

TEST_F(StaffTest, RenameRewritesEveryCopyOfTheName)
{
    saveStaff(QStringLiteral("00001"), QStringLiteral("张三"), true);
    exec(QStringLiteral("update PersonnelBasic set Personnel_Repair=0, Personnel_Group='A组'"));
    for (const auto &[table, column] : Staff::RenameColumns) {
        if (table == QLatin1String("CustomerBasic"))
            exec(QStringLiteral("insert into CustomerBasic(C_ID,C_Personnel_Name) values('00001','张三')"));
        else
            putRow(table, column, QStringLiteral("张三"));
    }
    putRow(QStringLiteral("StockChange"), QStringLiteral("Personnel_Name"), QStringLiteral("张三丰")); // a different name
    // trailing blanks only: stored trimmed, no cascade
    saveStaff(QStringLiteral("00001"), QStringLiteral("张三  "), false, QStringLiteral("张三"));
    EXPECT_EQ(value(QStringLiteral("select Personnel_Repair from PersonnelBasic")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select Personnel_Group from PersonnelBasic")).toString(), QString());
    saveStaff(QStringLiteral("00001"), QStringLiteral("张四"), false, QStringLiteral("张三"));
    EXPECT_EQ(Staff::RenameColumns.size(), 17);
    for (const auto &[table, column] : Staff::RenameColumns)
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2='张四'").arg(table, column)), 1) << table.toStdString() << "." << column.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange where Personnel_Name='张三丰'")), 1);
}

TEST_F(StaffTest, DeleteAndStop)
{
    saveStaff(QStringLiteral("00001"), QStringLiteral("张三"), true);
    saveStaff(QStringLiteral("00002"), QStringLiteral("李四"), true);
    exec(QStringLiteral("insert into StockChange(id,Zt,Personnel_Name) values('CK1',4,'张三')"));
    EXPECT_EQ(refusalOf([] { Staff::Delete(QStringLiteral("00001"), QStringLiteral("张三")); }),
              QStringLiteral("该员工已经发生过业务，不能删除！"));
    Staff::ToggleStop(QStringLiteral("00001"));
    EXPECT_EQ(Staff::Search({}, false).size(), 1);
    EXPECT_EQ(Staff::Search({}, true).size(), 2);
    Staff::ToggleStop(QStringLiteral("00001"));
    EXPECT_EQ(Staff::Search(QStringLiteral("ZS"), false).value(0).id, QStringLiteral("00001"));
    Staff::Delete(QStringLiteral("00002"), QStringLiteral("李四"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from PersonnelBasic")), 1);
}

TEST(CommissionTiers, LookUpByRange)
{
    using namespace Commission;
    const QList<Tier> tiers = {{Currency(0), Currency(1000), Currency(2), {}},
                               {Currency::fromString(u"1000.01"), Currency(5000), Currency(3), {}}};
    struct Case { const char *sales; int mode; const char *commission; bool found; } cases[] = {
        {"3000", TieredPercent, "90.00", true},
        {"6000", TieredPercent, "0.00", false},
        {"1000", TieredPercent, "20.00", true},
        {"1000.005", TieredPercent, "0.00", false}, // between the tiers
        {"1000.01", TieredPercent, "30.00", true},
        {"3000", TieredFixed, "3.00", true},
        {"0", TieredFixed, "2.00", true},
        {"-1", TieredFixed, "0.00", false},
    };
    for (const Case &c : cases) {
        bool found = !c.found;
        EXPECT_EQ(TieredCommission(c.mode, tiers, Currency::fromString(QString::fromLatin1(c.sales)), &found),
                  Currency::fromString(QString::fromLatin1(c.commission)))
            << c.sales << " mode " << c.mode;
        EXPECT_EQ(found, c.found) << c.sales;
    }
    EXPECT_EQ(NotInTierText, QStringLiteral("销售金额不在提成等级中"));
}

TEST(CommissionTiers, RangeCheckComparesWholeNumbers)
{
    struct Case { const char *start, *end; bool accepted; } cases[] = {
        {"100.80", "100.20", true}, {"200", "100", false}, {"0", "1000", true}, {"99.99", "100", true}, {"101", "100.99", false}};
    for (const Case &c : cases)
        EXPECT_EQ(Commission::TierRangeAccepted(Currency::fromString(QString::fromLatin1(c.start)), Currency::fromString(QString::fromLatin1(c.end))),
                  c.accepted)
            << c.start << ".." << c.end;
    EXPECT_EQ(Commission::TierRemark(QStringLiteral("0.00"), QStringLiteral("1000.00"), QStringLiteral("2.00"), true),
              QStringLiteral("0.00至1000.00元提成2.00%"));
    EXPECT_EQ(Commission::TierRemark(QStringLiteral("0.00"), QStringLiteral("1000.00"), QStringLiteral("50.00"), false),
              QStringLiteral("0.00至1000.00元提成50.00元"));
}

TEST_F(StaffTest, SchemeKeepsOnlyTheTiersOfItsMode)
{
    using namespace Commission;
    saveStaff(QStringLiteral("00001"), QStringLiteral("张三"), true);
    auto store = [](const Scheme &s) {
        TransactionGuard tx(RmoHelper());
        Save(QStringLiteral("00001"), QStringLiteral("张三"), s);
        tx.commit();
    };
    Scheme tiered{TieredPercent, Currency(9), {{Currency(0), Currency(1000), Currency(2), QStringLiteral("a")},
                                              {Currency(1001), Currency(5000), Currency(3), QStringLiteral("b")}}};
    store(tiered);
    Scheme loaded = Load(QStringLiteral("00001"));
    EXPECT_EQ(loaded.mode, TieredPercent);
    EXPECT_EQ(loaded.profitPercent, Currency()); // only mode 3 keeps a percentage
    ASSERT_EQ(loaded.tiers.size(), 2);
    EXPECT_EQ(loaded.tiers[1].remark, QStringLiteral("b"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Personnel_Tc where Tc_zt=0 and Personnel_Name='张三'")), 2);

    store(Scheme{TieredFixed, {}, {}});
    EXPECT_EQ(count(QStringLiteral("select count(*) from Personnel_Tc")), 0);

    store(Scheme{ProfitPercent, Currency::fromString(u"5.5"), tiered.tiers});
    loaded = Load(QStringLiteral("00001"));
    EXPECT_EQ(loaded.mode, ProfitPercent);
    EXPECT_EQ(loaded.profitPercent, Currency::fromString(u"5.5"));
    EXPECT_TRUE(loaded.tiers.isEmpty());
}
