// Document numbers, time-stamp keys and operator ids.
#include "core/db/myadoquery.h"
#include "core/posting/numbering.h"
#include "core/db/rmohelper.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"

namespace {
class NumberingTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        PostingFixture::ensureSchema();
    }
    void exec(const QString &sql)
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.ExecQuery();
    }
};
}

TEST(NumberingText, TimeStampAndSequenceShapes)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 30, 12));
    EXPECT_EQ(Numbering::GetId(t), QStringLiteral("20240305143012"));
    EXPECT_EQ(Numbering::TimeStampKey(QStringLiteral("FK"), t), QStringLiteral("FK20240305143012"));
    EXPECT_EQ(Numbering::SequenceNumber(QStringLiteral("RK"), QDate(2024, 3, 5), QStringLiteral("02"), 7),
              QStringLiteral("RK2024030502-0007"));
}

TEST_F(NumberingTest, OperatorIds)
{
    struct Case { QStringList ids; QString next; };
    const QList<Case> cases = {
        {{}, QStringLiteral("02")},
        {{QStringLiteral("01")}, QStringLiteral("02")},
        {{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("07")}, QStringLiteral("08")},
        {{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("99"), QStringLiteral("100")}, QStringLiteral("02")},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from Users"));
        for (const QString &id : c.ids) {
            TMyADOQuery q;
            q.SQL.Add(QStringLiteral("insert into Users (id, U_Name) values (:v0, :v1)"));
            q.setParams(id, QStringLiteral("op") + id);
            q.ExecQuery();
        }
        EXPECT_EQ(Numbering::GetUsesId(), c.next) << qPrintable(c.ids.join(u','));
    }
}

TEST_F(NumberingTest, SequenceCountsPerOperatorAndDay)
{
    const QDate day(2024, 3, 5);
    EXPECT_EQ(Numbering::NextSequenceNumber(QStringLiteral("RK"), 2, day, QStringLiteral("张三"), QStringLiteral("02")),
              QStringLiteral("RK2024030502-0001"));
    exec(QStringLiteral("insert into PJ_RK (id, Date_Time, Dj_zt, U_Name, Settlement, SF) values"
                        " ('RK2024030502-0001','2024-03-05 10:00:00',1,'张三','现金',0),"
                        " ('RK2024030503-0005','2024-03-05 10:00:00',1,'李四','现金',0),"
                        " ('RK2024030402-0009','2024-03-04 10:00:00',1,'张三','现金',0)"));
    EXPECT_EQ(Numbering::NextSequenceNumber(QStringLiteral("RK"), 2, day, QStringLiteral("张三"), QStringLiteral("02")),
              QStringLiteral("RK2024030502-0002"));
    EXPECT_EQ(Numbering::NextCounterSheetNo(QDate(2024, 5, 17), QStringLiteral("王五"), QStringLiteral("03")),
              QStringLiteral("LS2024051703-0001"));
    EXPECT_EQ(Numbering::NextCounterSheetNo(QDate(2024, 5, 17), QStringLiteral("王五"), QStringLiteral("03"), false),
              QStringLiteral("LS2024051703-5001"));
}

TEST_F(NumberingTest, ClaimedNumbersAndKeysNeverRepeat)
{
    exec(QStringLiteral("insert into PJ_CK (id, Date_Time, Dj_zt, U_Name, Settlement, SS) values"
                        " ('CK2024030502-0001','2024-03-05 10:00:00',1,'张三','现金',0),"
                        " ('CK2024030502-0002','2024-03-05 10:00:00',1,'张三','现金',0),"
                        " ('SK20240305143012','2024-03-05 14:30:12',3,'张三','现金',0)"));
    TRmoHelper h(DbConnection::mainConnectionName());
    h.BeginTrans();
    EXPECT_EQ(Numbering::ClaimSequenceNumber(QStringLiteral("CK2024030502-0001"), 4), QStringLiteral("CK2024030502-0003"));
    EXPECT_EQ(Numbering::ClaimSequenceNumber(QStringLiteral("CK2024030502-0009"), 4), QStringLiteral("CK2024030502-0009"));
    h.CommitTrans();
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 30, 12));
    EXPECT_EQ(Numbering::NextFreeTimeStampKey(Numbering::KeyTable::SalesHead, QStringLiteral("SK"), t),
              QStringLiteral("SK20240305143013"));
    EXPECT_EQ(Numbering::NextFreeTimeStampKey(Numbering::KeyTable::PurchaseHead, QStringLiteral("FK"), t),
              QStringLiteral("FK20240305143012"));
}
