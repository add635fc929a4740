#include "core/admin/systeminit.h"
#include "core/base/datetext.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/admin/dmservices.h"

namespace SystemInit {
namespace {
QStringList deletes(std::initializer_list<const char *> tables)
{
    QStringList out;
    for (const char *t : tables) out << QStringLiteral("delete from ") + QLatin1String(t);
    return out;
}
}

// Modes 1 and 2 also empty Member_dzl, the member-type discounts of goods: they
// belong to the promotions (mode 1) and to the goods and member types (mode 2), and
// goods or a type made again under the same code must not inherit the old discount.
QStringList Statements(int mode)
{
    switch (mode) {
    case 1:
        return deletes({"CB_Change", "Del_pj", "Del_StockChange", "Fy_Sr_jl", "GhsFk", "KhFk", "PJ_CK", "PJ_RK", "Quotations", "Stock",
                        "StockChange", "StockPD", "T_Table", "T_Table1", "TempSheet", "UseLog", "Xj_Yh_jl", "Often", "M_Money",
                        "Part_Money_mx", "Part_Money", "Member_dzl"})
               << QStringLiteral("update ProvideBasic set Provide_Money=0,Provide_Qcje=0")
               << QStringLiteral("update CustomerBasic set C_Money=0,Customer_Qcje=0")
               << QStringLiteral("delete from khxsje") << QStringLiteral("delete from khxsthje");
    case 2: {
        QStringList s = deletes({"U_Ware", "C_CarBasic", "CB_Change", "Company"});
        s << QStringLiteral("delete from Customer_Type where Child_Num<>'00000001'");
        s += deletes({"CustomerBasic", "Del_pj", "Del_StockChange", "Fy_Sr", "Fy_Sr_jl", "GhsFk", "KhFk", "P_Brand", "P_Type", "P_Unit"});
        s << QStringLiteral("delete from Part_Class where Child_Num<>'00000001'");
        s += deletes({"PartBasic", "PersonnelBasic", "PJ_CK", "PJ_RK", "ProvideBasic", "Quotations", "RepairBasic", "Settlement", "Stock",
                      "StockChange", "StockPD", "T_Table", "T_Table1", "TempSheet", "UseLog"});
        s << QStringLiteral("delete from Users where u_name<>'admin'");
        s += deletes({"WareBasic", "Xj_Yh_jl", "Often", "Member_Type", "Member", "M_Money", "Part_Money_mx", "Part_Money", "Member_dzl",
                      "khxsje", "khxsthje"});
        return s;
    }
    case 3:
        return deletes({"CB_Change", "Del_pj", "Del_StockChange", "Fy_Sr_jl", "GhsFk", "KhFk", "PJ_CK", "PJ_RK", "Quotations", "StockChange",
                        "StockPD", "T_Table", "T_Table1", "TempSheet", "UseLog", "Xj_Yh_jl", "Often", "khxsje", "khxsthje"});
    case 4: {
        QStringList s;
        for (const char *t : {"CB_Change", "Del_pj", "Del_StockChange", "Fy_Sr_jl", "GhsFk", "KhFk", "PJ_CK", "PJ_RK", "Quotations",
                              "StockChange", "StockPD", "TempSheet", "Xj_Yh_jl"}) {
            const QString col = (qstrcmp(t, "Fy_Sr_jl") == 0 || qstrcmp(t, "Xj_Yh_jl") == 0) ? QStringLiteral("rq") : QStringLiteral("Date_Time");
            s << QStringLiteral("delete from %1 where left(%2,10)>=:v0 and left(%2,10)<=:v1").arg(QLatin1String(t), col);
        }
        return s;
    }
    default:
        return {};
    }
}

QString LogText(int mode, const QString &caption, const QDate &from, const QDate &to)
{
    if (mode != 4) return caption;
    return caption + QStringLiteral("营业时间") + from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至") +
           to.toString(QStringLiteral("yyyy-MM-dd"));
}

void Run(int mode, const QString &caption, const QDate &from, const QDate &to, const std::function<void(int, int)> &progress)
{
    TransactionGuard tx(RmoHelper());
    const QStringList statements = Statements(mode);
    int done = 0;
    for (const QString &sql : statements) {
        if (progress) progress(done++, int(statements.size()));
        TMyADOQuery q;
        q.SQL.Add(sql);
        if (mode == 4) q.setParams(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
        q.ExecQuery();
    }
    DmServices::WriteUseLog(LogText(mode, caption, from, to));
    tx.commit();
}
}
