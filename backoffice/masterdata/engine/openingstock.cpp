#include "backoffice/masterdata/engine/openingstock.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/db/adminsql.h"
#include "core/db/myadoquery.h"

namespace OpeningStock {

void Check(const Entry &e)
{
    // a negative opening quantity would make an inbound layer with a negative remainder
    if (e.quantity < Currency()) throw AdminRefusal(NegativeText, QStringLiteral("AdvEdit19"));
    if (!e.quantity.isZero() && e.ware.isEmpty()) throw AdminRefusal(NoWareText, QStringLiteral("AdvComboBox2"));
}

void Write(const Entry &e)
{
    Check(e);
    const QString code = e.code.trimmed();
    TMyADOQuery s;
    s.SQL.Add(QStringLiteral("insert into Stock(W_Name,P_ID,Part_SL,Part_CB,Begin_SL,Part_Costing) values(:v0,:v1,:v2,:v3,:v2,:v4)"));
    s.setParams(e.ware, code, e.quantity, e.cost, e.costing);
    s.ExecQuery();
    const QDateTime now = DateText::currentDateTime();
    TMyADOQuery c;
    c.SQL.Add(QStringLiteral("insert into StockChange(id,Zt,Ztsm,P_ID,Dj,Sl,Cb,Date_Time,U_Name,W_Name,KC_sl,T_P_Unit,"
                             "T_P_Tm,Useful_Life,t_sl,Unit_SL,Chain_ID) "
                             "values(:v0,:v1,:v2,:v3,:v4,:v5,:v4,:v6,:v7,:v8,:v5,:v9,:v10,:v11,:v5,:v5,:v12)"));
    c.setParams(DateText::compactDateTime(now), Codes::StockKind::Opening, Codes::Ztsm::Opening.toString(), code, e.cost,
                e.quantity, DateText::dateTime(now), AdminSql::nn(Globals::CurrentUserName), e.ware, AdminSql::nn(e.unit),
                AdminSql::nn(e.barcode), AdminSql::nn(e.expiry), AdminSql::nn(Globals::CurrentChainId));
    c.ExecQuery();
}

QString ExpiryText(const QDate &produced, int days) { return DateText::date(produced.addDays(days)); }
}
