#include "backoffice/service/engine/repairorder.h"
#include "core/base/codes.h"
#include "core/db/dberror.h"
#include "core/db/serverrefusal.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/keptstatements.h"

namespace RepairOrder {
namespace {
QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
} // namespace

QString NextOrderNumber(const QDate &day, const QTime &now, const QString &conn)
{
    return Session(conn).nextOrderNumber(day, now);
}

Choices choices(const QString &conn)
{
    auto list = [&conn](const char *sql) {
        TMyADOQuery q(conn);
        DMx::OpenSQL(q, QString::fromLatin1(sql));
        QStringList out;
        for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
        return out;
    };
    return {list("select W_Name from WareBasic order by ctid"),
            list("select Personnel_Name from PersonnelBasic where coalesce(Personnel_Stop, 0) = 0 order by ctid"),
            list("select Settlement from Settlement order by ctid")};
}

QList<Car> carsOf(const QString &customerId, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select C_ID, C_CarNO, CarType from C_CarBasic where C_ID = :v0 order by ctid"),
                 {customerId});
    QList<Car> cars;
    for (; !q.Eof(); q.Next())
        cars << Car{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString()};
    return cars;
}

std::optional<Car> carByNumber(const QString &carNo, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select C_ID, C_CarNO, CarType from C_CarBasic where C_CarNO = :v0 order by ctid limit 1"),
                 {carNo});
    if (q.Eof()) return std::nullopt;
    return Car{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString()};
}

namespace {
const char *kParts =
    "select t.Auto_ID, t.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Specifications, p.P_Brand,"
    " p.P_Address, p.P_Import, t.DJ as dj, t.SL as sl, kv_LineAmount(t.DJ, t.SL) as zje, t.bz,"
    " t.Replace_ZT from T_Table t join PartBasic p on p.P_ID = t.P_ID";
const char *kLabour =
    "select t.Auto_ID, t.P_ID, r.R_Name, t.DJ as dj, t.SL as sl, t.ze, t.bz, t.Personnel_Name,"
    " r.R_FetchMoney from T_Table t"
    " join lateral (select R_Name, R_FetchMoney from RepairBasic r where r.R_ID = t.P_ID limit 1) r on true";
void open(TMyADOQuery &q, const DMx::KeptRead &r) { DMx::OpenSQL(q, r.sql, r.params); }
} // namespace

DMx::KeptRead partsRead(const QString &number)
{
    return {QString::fromLatin1(kParts) + QStringLiteral(" where t.id = :v0 and coalesce(t.wx_zt, 0) = 0 order by t.Auto_ID"),
            {number}};
}

DMx::KeptRead partRead(int autoId)
{
    return {QString::fromLatin1(kParts) + QStringLiteral(" where t.Auto_ID = :v0 and coalesce(t.wx_zt, 0) = 0"), {autoId}};
}

DMx::KeptRead labourRead(const QString &number)
{
    return {QString::fromLatin1(kLabour) + QStringLiteral(" where t.id = :v0 and t.wx_zt = 1 order by t.Auto_ID"), {number}};
}

DMx::KeptRead labourLineRead(int autoId)
{
    return {QString::fromLatin1(kLabour) + QStringLiteral(" where t.Auto_ID = :v0 and t.wx_zt = 1"), {autoId}};
}

void openParts(TMyADOQuery &q, const QString &number) { open(q, partsRead(number)); }

void openLabour(TMyADOQuery &q, const QString &number) { open(q, labourRead(number)); }

void openStagedParts(TMyADOQuery &q, const QString &number)
{
    DMx::OpenSQL(q, QStringLiteral("select t.Auto_ID, t.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Specifications, p.P_Brand,"
                                   " p.P_Address, p.P_Import, t.dj, t.sl, kv_LineAmount(t.dj, t.sl) as zje, t.bz"
                                   " from T_Table1 t join PartBasic p on p.P_ID = t.P_ID where t.id = :v0 order by t.Auto_ID"),
                 {number});
}

void openCustomerHistory(TMyADOQuery &q, const QString &customerName)
{
    DMx::OpenSQL(q, QStringLiteral("select s.P_ID, p.P_Name, s.Date_Time, s.dj, s.sl, kv_LineAmount(s.dj, s.sl) as zje, s.bz"
                                   " from StockChange s join PartBasic p on p.P_ID = s.P_ID"
                                   " where s.DW_Name = :v0 and s.Zt in (4, 5) order by s.Date_Time desc"),
                 {customerName});
}

DMx::KeptRead shortageRead(const QString &number, const QString &warehouse)
{
    return {QStringLiteral(
                "select coalesce(string_agg('配件编码：' || x.P_ID || '  库存数量：' || trim_scale(s.Part_SL)"
                "  || '  销售数量：' || trim_scale(x.tsl) || E'\\r', '' order by x.P_ID), '') as list"
                " from (select t.P_ID, sum(kv_RoundEven(t.SL)) as tsl from T_Table t"
                "        where t.id = :v0 and coalesce(t.wx_zt, 0) = 0 group by t.P_ID) x"
                " join Stock s on s.P_ID = x.P_ID and s.W_Name = :v1 where coalesce(s.Part_SL, 0) < x.tsl"),
            {number, warehouse}};
}

DMx::KeptRead belowMinimumRead(const QString &number)
{
    return {QStringLiteral(
                "select coalesce(string_agg('配件名称：' || p.P_Name || '  最低售价：' || trim_scale(p.P_MinimumPrice)"
                "  || '元  本次售价：' || trim_scale(t.DJ) || '元' || E'\\r', '' order by t.Auto_ID), '') as list"
                " from T_Table t join PartBasic p on p.P_ID = t.P_ID"
                " where t.id = :v0 and coalesce(t.wx_zt, 0) = 0 and coalesce(t.DJ, 0) < coalesce(p.P_MinimumPrice, 0)"),
            {number}};
}

namespace {
// The text of a list read (one row, one column; empty when nothing is listed).
QString listOf(const DMx::KeptRead &r, const QString &conn) { return DMx::OpenKept(r.sql, r.params, conn).Fields(0).AsString(); }
QString listOf(const DMx::KeptRows &rows) { return rows.Fields(0).AsString(); }
} // namespace

QString shortageList(const QString &number, const QString &warehouse, const QString &conn)
{
    return listOf(shortageRead(number, warehouse), conn);
}

QString belowMinimumList(const QString &number, const QString &conn) { return listOf(belowMinimumRead(number), conn); }

Lists listsBeforePosting(const QString &number, const QString &warehouse, bool shortage, bool belowMinimum,
                         const QString &conn)
{
    DMx::KeptBatch b;
    if (shortage) b.add(QStringLiteral("shortage"), shortageRead(number, warehouse));
    if (belowMinimum) b.add(QStringLiteral("minimum"), belowMinimumRead(number));
    b.open(conn);
    return {listOf(b.rows(QStringLiteral("shortage"))), listOf(b.rows(QStringLiteral("minimum")))};
}

Totals totals(const QString &number, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral(
                        "select coalesce(sum(case when coalesce(wx_zt, 0) = 0 then kv_LineAmount(coalesce(DJ, 0), kv_RoundEven(SL)) end), 0),"
                        " coalesce(sum(case when wx_zt = 1 then coalesce(ze, 0) end), 0) from T_Table where id = :v0"),
                 {number});
    return {q.Fields(0).AsCurrency(), q.Fields(1).AsCurrency()};
}

namespace {
const QString kPostSql = QStringLiteral(
    "select p_PostRepair(:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9,"
    " cast(:v10 as numeric), cast(:v11 as numeric), cast(:v12 as numeric), :v13,"
    " :v14, :v15, :v16, :v17, :v18, cast(:v19 as boolean))");
} // namespace

// The posting is the one statement, so it is a transaction of its own (no begin and
// commit round trips); kept prepared on the connection (DMx::OpenKept), so a form's
// every save after the first is one round trip, as a Session's is.
QString post(const Order &o, const QString &conn)
{
    const QString dateTime = dayText(o.date) + u' ' + o.time.toString(QStringLiteral("HH:mm:ss"));
    try {
        TMyADOQuery &q = DMx::OpenKept(
            kPostSql,
            {o.number, dateTime, o.operatorName, o.warehouse, o.customerId, o.customerName, o.invoiceNo, o.settlement,
             o.handler, o.memo, o.other.toSqlText(), o.paid.toSqlText(), o.discount.toSqlText(),
             o.repayDate ? dayText(*o.repayDate) : QString(), o.carNo, o.linkman, o.tel, o.carType,
             dayText(o.deliveryDate), QString::fromLatin1(o.allowNegative ? "true" : "false")},
            conn);
        const QString number = q.Fields(0).AsString();
        q.CloseQuery();
        return number;
    } catch (const DbError &e) {
        ServerRefusal::rethrow(e);
    }
}

Session::Session(const QString &conn) : m_conn(conn) {}

QString Session::nextOrderNumber(const QDate &day, const QTime &now)
{
    const QString ymd = day.toString(QStringLiteral("yyyyMMdd"));
    const int serial = DMx::OpenKept(QStringLiteral("select p_RepairSerial(:v0)"), {ymd}, m_conn).Fields(0).AsInteger() + 1;
    if (serial > 9999) throw Refusal(EngineError::Code::NumbersUsedUp);
    return QStringLiteral("WX") + ymd + QStringLiteral("%1").arg(now.second(), 2, 10, QLatin1Char('0')) + u'-'
        + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

QString Session::post(const Order &o) { return RepairOrder::post(o, m_conn); }
}
