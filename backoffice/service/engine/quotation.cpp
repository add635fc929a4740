#include "backoffice/service/engine/quotation.h"
#include "core/base/engineerror.h"
#include "core/db/boundsql.h"
#include "core/db/dberror.h"
#include "core/db/serverrefusal.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/sessionsettings.h"

namespace Quotation {

QString NextNumber(const QDate &day, const QDateTime &clock, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select p_QuotationSerial(:v0)"));
    q.setParams(day.toString(QStringLiteral("yyyy-MM-dd")));
    q.OpenQuery();
    const int serial = q.Fields(0).AsInteger() + 1;
    if (serial > 9999) throw Refusal(EngineError::Code::QuotationNumbersUsedUp);
    return QStringLiteral("GJ") + clock.date().toString(QStringLiteral("yyyyMMdd"))
        + QStringLiteral("%1").arg(clock.time().second(), 2, 10, QLatin1Char('0')) + u'-'
        + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

QString save(const Head &h, const QString &conn)
{
    TRmoHelper r(conn);
    TransactionGuard g(r);
    try {
        TMyADOQuery q(conn);
        q.SQL.Add(QStringLiteral("select p_SaveQuotation(:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8,"
                                 " cast(:v9 as numeric), :v10, :v11)"));
        q.setParams(h.number,
                    h.date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + h.time.toString(QStringLiteral("HH:mm:ss")),
                    h.customerId, h.customerName, h.linkman, h.tel, h.carNo, h.carType, h.fault, h.other.toSqlText(), h.memo,
                    h.handler);
        q.OpenQuery();
        const QString number = q.Fields(0).AsString();
        g.commit();
        return number;
    } catch (const DbError &e) {
        ServerRefusal::rethrow(e);
    }
}

namespace {
// The list's columns, one row per quotation: its part rows taken distinct.
const char *ListColumns = "q.id, q.Date_Time, q.C_ID, q.C_Name, q.CarNO, q.C_Type, q.Fault, q.bz, q.Personnel_Name, q.pj_je,"
                          " q.wx_je, q.Other_je, coalesce(q.pj_je, 0) + coalesce(q.wx_je, 0) + coalesce(q.Other_je, 0) as zje,"
                          " q.C_Linkman, q.C_Tel";

BoundSql listConditions(const Filter &f)
{
    BoundSql b;
    b.add(QStringLiteral("q.WX_ZT = 0"));
    b.addDayRange(QStringLiteral("q.Date_Time"), QDate::fromString(f.from, Qt::ISODate), QDate::fromString(f.to, Qt::ISODate));
    if (!f.customer.trimmed().isEmpty())
        b.add(QStringLiteral("(q.C_ID ilike :customer or q.C_Name ilike :customer or q.CarNO ilike :customer)"),
              QStringLiteral("customer"), DMx::ContainsPattern(f.customer.trimmed()));
    if (!f.handler.isEmpty()) b.add(QStringLiteral("q.Personnel_Name = :handler"), QStringLiteral("handler"), f.handler);
    return b;
}
} // namespace

void openPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    const BoundSql list = listConditions(f);
    // The page's keys first, walking the (Date_Time, id) index of the part rows from
    // the key on; then every part row of those keys, taken distinct as the list is.
    BoundSql keys = list;
    keys.addAfterKey(QStringLiteral("q.Date_Time"), QStringLiteral("q.id"), after, false);
    keys.bind(QStringLiteral("limit"), limit);
    keys.apply(q, QStringLiteral("with k as (select distinct q.Date_Time, q.id from Quotations q where ") + keys.sql()
                      + QStringLiteral(" order by q.Date_Time desc, q.id desc limit :limit) select distinct ")
                      + QLatin1String(ListColumns)
                      + QStringLiteral(", q.Date_Time || chr(9) || q.id as kv_key"
                                       " from Quotations q join k on k.Date_Time = q.Date_Time and k.id = q.id where ")
                      + list.sql() + QStringLiteral(" order by q.Date_Time desc, q.id desc"));
    q.OpenQuery();
}

Totals totals(const Filter &f, const QString &conn)
{
    const BoundSql list = listConditions(f);
    TMyADOQuery q(conn);
    // the distinct rows are gathered in memory in one pass
    const SessionSettings guard(SessionSettings::NoCompile() << QStringLiteral("work_mem = '64MB'"), conn);
    list.apply(q, QStringLiteral("select count(*) as n, coalesce(sum(pj_je), 0) as pj_je, coalesce(sum(wx_je), 0) as wx_je,"
                                 " coalesce(sum(Other_je), 0) as other_je, coalesce(sum(zje), 0) as zje from (select distinct ")
                      + QLatin1String(ListColumns) + QStringLiteral(" from Quotations q where ") + list.sql() + QStringLiteral(") d"));
    q.OpenQuery();
    Totals t;
    t.count = q.FieldByName(QStringLiteral("n")).AsLargeInt();
    for (const char *f : {"pj_je", "wx_je", "other_je", "zje"})
        t.sums.insert(QLatin1String(f), q.FieldByName(QLatin1String(f)).AsCurrency());
    return t;
}

void deleteOne(const QString &id, const QString &conn)
{
    DMx::ExeSQL(QStringLiteral("delete from Quotations where id = :v0"), {id}, conn);
}

void deleteEach(const QStringList &ids, const QString &conn)
{
    for (const QString &id : ids) deleteOne(id, conn);
}

void deleteAll(const QString &conn) { DMx::ExeSQL(QStringLiteral("delete from Quotations"), {}, conn); }

QStringList repairCustomers(const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select C_Name from CustomerBasic where C_ZT = :v0 order by ctid"));
    q.setParams(QStringLiteral("维修客户"));
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}
}
