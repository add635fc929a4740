#include "backoffice/masterdata/engine/openingstock.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/refusal.h"
#include "core/db/adminsql.h"
#include "core/db/myadoquery.h"

namespace OpeningStock {

void Check(const Entry &e)
{
    // a negative opening quantity would make an inbound layer with a negative remainder
    if (e.quantity < Currency()) throw Refusal(NegativeText, QStringLiteral("AdvEdit19"));
    if (!e.quantity.isZero() && e.ware.isEmpty()) throw Refusal(NoWareText, QStringLiteral("AdvComboBox2"));
}

namespace {
// The Stock row and its layer through the one opening-stock function (kv_OpeningStock).
void post(const Entry &e, const QString &code, bool replace)
{
    const QDateTime now = DateText::currentDateTime();
    TMyADOQuery c;
    c.SQL.Add(QStringLiteral("select kv_OpeningStock(:v0, :v1, cast(:v2 as numeric), cast(:v3 as numeric), cast(:v4 as int),"
                             " :v5, :v6, :v7, :v8, :v9, :v10, :v11, :v12, cast(:v13 as boolean))"));
    c.setParams(code, e.ware, e.quantity, e.cost, e.costing, AdminSql::nn(e.unit), AdminSql::nn(e.barcode),
                AdminSql::nn(e.expiry), e.ztsm.isEmpty() ? Codes::Ztsm::Opening.toString() : e.ztsm,
                DateText::compactDateTime(now), DateText::dateTime(now), AdminSql::nn(Globals::CurrentUserName),
                AdminSql::nn(Globals::CurrentChainId), QString::fromLatin1(replace ? "true" : "false"));
    c.ExecQuery();
}
} // namespace

void Write(const Entry &e)
{
    Check(e);
    post(e, e.code.trimmed(), false);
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
    if (!other.IsEmpty()) throw Refusal(HasBusinessText);
    post(e, code, true);
}

QString ExpiryText(const QDate &produced, int days) { return DateText::date(produced.addDays(days)); }
}
