#include "backoffice/service/engine/quotation.h"
#include "core/base/engineerror.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace Quotation {

QString NextNumber(const QDate &day, const QDateTime &clock, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select p_QuotationSerial(:v0)"));
    q.setParams(day.toString(QStringLiteral("yyyy-MM-dd")));
    q.OpenQuery();
    const int serial = q.Fields(0).AsInteger() + 1;
    if (serial > 9999) throw EngineError::Refusal(EngineError::Code::QuotationNumbersUsedUp);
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
        const EngineError::Code code = EngineError::fromSqlState(e.sqlState());
        if (code != EngineError::Code::None) throw EngineError::Refusal(code, EngineError::primaryMessage(e.message()));
        throw;
    }
}

void openList(TMyADOQuery &q, const Filter &f)
{
    QString sql = QStringLiteral(
        "select distinct id, Date_Time, C_ID, C_Name, CarNO, C_Type, Fault, bz, Personnel_Name, pj_je, wx_je, Other_je,"
        " coalesce(pj_je, 0) + coalesce(wx_je, 0) + coalesce(Other_je, 0) as zje, C_Linkman, C_Tel"
        " from Quotations where WX_ZT = 0 and Date_Time >= :v0 and Date_Time < :v1 || chr(1114111)");
    QVariantList p{f.from, f.to};
    if (!f.customer.trimmed().isEmpty()) {
        sql += QStringLiteral(" and (C_ID ilike :v2 or C_Name ilike :v2 or CarNO ilike :v2)");
        p << DMx::ContainsPattern(f.customer.trimmed());
    }
    if (!f.handler.isEmpty()) {
        sql += QStringLiteral(" and Personnel_Name = :v%1").arg(p.size());
        p << f.handler;
    }
    sql += QStringLiteral(" order by Date_Time desc, id desc");
    DMx::OpenSQL(q, sql, p);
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
