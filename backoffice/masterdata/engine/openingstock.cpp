#include "backoffice/masterdata/engine/openingstock.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/refusal.h"
#include "core/db/adminsql.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace OpeningStock {

void Check(const Entry &e)
{
    // a negative opening quantity would make an inbound layer with a negative remainder
    if (e.quantity < Currency()) throw AdminRefusal(NegativeText, QStringLiteral("AdvEdit19"));
    if (!e.quantity.isZero() && e.ware.isEmpty()) throw AdminRefusal(NoWareText, QStringLiteral("AdvComboBox2"));
}

namespace {
void writeLayer(const Entry &e, const QString &code)
{
    const QDateTime now = DateText::currentDateTime();
    TMyADOQuery c;
    c.SQL.Add(QStringLiteral("insert into StockChange(id,Zt,Ztsm,P_ID,Dj,Sl,Cb,Date_Time,U_Name,W_Name,KC_sl,T_P_Unit,"
                             "T_P_Tm,Useful_Life,t_sl,Unit_SL,Chain_ID) "
                             "values(:v0,:v1,:v2,:v3,:v4,:v5,:v4,:v6,:v7,:v8,:v5,:v9,:v10,:v11,:v5,:v5,:v12)"));
    c.setParams(DateText::compactDateTime(now), Codes::StockKind::Opening,
                e.ztsm.isEmpty() ? Codes::Ztsm::Opening.toString() : e.ztsm, code, e.cost, e.quantity,
                DateText::dateTime(now), AdminSql::nn(Globals::CurrentUserName), e.ware, AdminSql::nn(e.unit),
                AdminSql::nn(e.barcode), AdminSql::nn(e.expiry), AdminSql::nn(Globals::CurrentChainId));
    c.ExecQuery();
}
} // namespace

void Write(const Entry &e)
{
    Check(e);
    const QString code = e.code.trimmed();
    TMyADOQuery s;
    s.SQL.Add(QStringLiteral("insert into Stock(W_Name,P_ID,Part_SL,Part_CB,Begin_SL,Part_Costing) values(:v0,:v1,:v2,:v3,:v2,:v4)"));
    s.setParams(e.ware, code, e.quantity, e.cost, e.costing);
    s.ExecQuery();
    writeLayer(e, code);
}

void Enter(const Entry &e)
{
    Check(e);
    const QString code = e.code.trimmed();
    // the row first, locked, so a posting of the goods in the warehouse waits or is seen
    TMyADOQuery row;
    row.SQL.Add(QStringLiteral("select 1 from Stock where P_ID = :v0 and W_Name = :v1 for update"));
    row.setParams(code, e.ware);
    row.OpenQuery();
    TMyADOQuery other;
    other.SQL.Add(QStringLiteral("select 1 from StockChange where P_ID = :v0 and W_Name = :v1 and Zt <> :v2 limit 1"));
    other.setParams(code, e.ware, Codes::StockKind::Opening);
    other.OpenQuery();
    if (!other.IsEmpty()) throw AdminRefusal(HasBusinessText);
    if (row.IsEmpty()) {
        Write(e);
        return;
    }
    DMx::ExeSQL(QStringLiteral("update Stock set Part_SL = :v2, Part_CB = :v3, Begin_SL = :v2,"
                               " Part_ZJE = round(cast(:v2 as numeric) * cast(:v3 as numeric), 4)"
                               " where P_ID = :v0 and W_Name = :v1"),
                {code, e.ware, e.quantity.toVariant(), e.cost.toVariant()});
    const int layers = DMx::ExeSQL(
        QStringLiteral("update StockChange set Dj = :v3, Sl = :v2, Cb = :v3, KC_sl = :v2, t_sl = :v2, Unit_SL = :v2,"
                       " CB_JE = round(cast(:v2 as numeric) * cast(:v3 as numeric), 4), Useful_Life = :v4"
                       " where Auto_ID = (select min(Auto_ID) from StockChange"
                       "                   where P_ID = :v0 and W_Name = :v1 and Zt = :v5)"),
        {code, e.ware, e.quantity.toVariant(), e.cost.toVariant(), AdminSql::nn(e.expiry), Codes::StockKind::Opening});
    if (layers == 0) writeLayer(e, code);
}

QString ExpiryText(const QDate &produced, int days) { return DateText::date(produced.addDays(days)); }
}
