// The counter's four installed procedures against their edge cases, one table:
// each case writes its lines (or looks up), calls the procedure and checks what
// the database then holds.
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "tests/pos/posfixture.h"
#include "tests/support/postingfixture.h"

namespace {
struct Case {
    const char *name;
    const char *setup;     // statements before the call (";"-separated)
    const char *call;      // the procedure call; its first column is compared with `result`
    const char *result;
    const char *check;     // a query whose first column is compared with `expected`
    const char *expected;
};

const char *kSale = "select Result from p_SaveDJ('主仓库','','LS1','2024-05-17 10:00:00','admin',%1,%2,'01',"
                    "%3,%3,0,%3,'',0,%3,0,0,0,0,0,0,0,'')";

class CounterProcedures : public PosTest::CounterTest {
protected:
    QString value(const QString &sql)
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.OpenQuery();
        QStringList out;
        for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
        return out.join(u',');
    }
};
}

TEST_F(CounterProcedures, EdgeCases)
{
    checkBooks = false; // each case writes its stock and layers by hand
    exec(QStringLiteral("update PartBasic set P_Tm = '690001', P_Tm1 = '690002', P_RetailPrice = 10, P_Member_Price = 8,"
                        " P_StopUse = 0 where P_ID = 'A1'"));
    exec(QStringLiteral("insert into Stock (P_ID, W_Name, Part_SL, Part_CB) values ('A1', '主仓库', 50, 4)"));
    const Case cases[] = {
        {"a sale without member earns no points",
         "insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS1', 'A1', 2, 10, 1, '个')",
         "", "0", "select jf from PJ_CK where id = 'LS1'", "0.0000"},
        {"an auxiliary-unit line moves 12 base units per box, its cost per box",
         "insert into Stock (P_ID, W_Name, Part_SL, Part_CB) values ('B1', '主仓库', 100, 2);"
         "insert into StockChange (id, Zt, P_ID, W_Name, Dj, Sl, t_sl, Unit_SL) values ('RK0', 2, 'B1', '主仓库', 2, 100, 100, 100);"
         "insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS1', 'B1', 2, 60, 1, '箱')",
         "", "0", "select Part_SL || '/' || (select Cb || '/' || Unit_SL from StockChange where id = 'LS1') from Stock where P_ID = 'B1'",
         "76.0000/24.0000/24.0000"},
        {"goods without a stock row get one, negative, at what they were bought at",
         "update PartBasic set Lately_PurchasePrice = 5 where P_ID = 'F1';"
         "insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS1', 'F1', 3, 7, 0.9, '个')",
         "", "0", "select Part_SL || '/' || Part_CB from Stock where P_ID = 'F1'", "-3.0000/5.0000"},
        {"a failing head leaves nothing of the sale",
         "insert into T_Table (id, P_ID, SL, DJ, dzl, T_P_Unit) values ('LS1', 'A1', 1, 10, 1, '个')",
         "select Result from p_SaveDJ('主仓库','','LS1','2024-05-17 10:00:00','admin','','','01',10,10,0,10,repeat('x',300),"
         "0,10,0,0,0,0,0,0,0,'')",
         "-1", "select (select count(*) from StockChange where id = 'LS1') || '/' || Part_SL from Stock where P_ID = 'A1'",
         "0/50.0000"},
        {"exact lookup by code", "", "select P_Name from p_POSOpenSp('A1', 1, '主仓库')", "平均商品", "select 1", "1"},
        {"exact lookup by the auxiliary barcode", "", "select P_ID from p_POSOpenSp('690002', 1, '主仓库')", "A1", "select 1", "1"},
        {"exact lookup never by name", "", "select count(*) from p_POSOpenSp('平均商品', 1, '主仓库')", "0", "select 1", "1"},
        {"fuzzy lookup by part of the name", "", "select P_ID from p_POSOpenSp('平均', 0, '主仓库')", "A1", "select 1", "1"},
        {"goods without a stock row are not found", "", "select count(*) from p_POSOpenSp('F1', 1, '主仓库')", "0", "select 1", "1"},
        {"a usable member with its type", "", "select M_Name || '/' || dzl from p_OpenMember('M1')", "会员一/1.0000", "select 1", "1"},
        {"a disabled member is not found", "update Member set M_State = 1 where M_ID = 'M1'",
         "select count(*) from p_OpenMember('M1')", "0", "select 1", "1"},
        {"member prices: own member price at rate 1, else the retail price at the type's rate",
         "insert into T_Table (id, P_ID, SL, DJ, dzl) values ('LS1', 'A1', 1, 10, 1), ('LS1', 'F1', 1, 0, 1);"
         "update PartBasic set P_RetailPrice = 5, P_Member_Price = 5 where P_ID = 'F1'",
         "select count(*) from (select p_POSMemberSp('LS1', 0.9)) x", "1", "select DJ || '/' || dzl from T_Table where id = 'LS1' order by P_ID",
         "8.0000/1.0000,5.0000/0.9000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRmoHelper h;
        h.BeginTrans();
        for (const QString &s : QString::fromUtf8(c.setup).split(u';', Qt::SkipEmptyParts)) exec(s);
        const QString call = *c.call ? QString::fromUtf8(c.call)
                                     : QString::fromUtf8(kSale).arg(QStringLiteral("''"), QStringLiteral("''"), QStringLiteral("20"));
        EXPECT_EQ(value(call), QString::fromUtf8(c.result));
        EXPECT_EQ(value(QString::fromUtf8(c.check)), QString::fromUtf8(c.expected));
        h.RollbackTrans();
    }
}
