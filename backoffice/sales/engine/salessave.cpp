#include "backoffice/sales/engine/salessave.h"
#include "core/base/codes.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/numbering.h"

namespace SalesSave {
namespace {
QString prefixOf(Sheet s)
{
    switch (s) {
    case Sheet::Sale: return Codes::Prefix::Sale.toString();
    case Sheet::Return: return Codes::Prefix::SaleReturn.toString();
    case Sheet::Exchange: return Codes::Prefix::Exchange.toString();
    }
    return {};
}

// The next serial of the day's posted documents: sales and returns through p_Getid,
// exchanges over the day's "HH" heads.
QString postedNext(Sheet sheet, const QDate &date, const QString &operatorName, const QString &operatorCode,
                   const QString &conn)
{
    if (sheet != Sheet::Exchange)
        return Numbering::NextSequenceNumber(prefixOf(sheet),
                                             sheet == Sheet::Sale ? Codes::StockKind::Sale : Codes::StockKind::SaleReturn,
                                             date, operatorName, operatorCode, conn);
    return Numbering::NextSalesHeadNumber(prefixOf(sheet), date, operatorName, operatorCode, conn);
}

} // namespace

QString SaveXS(const Posting::Document &d, const QString &conn) { return Posting::postSale(d, conn); }

QString SaveXSTH(const Posting::Document &d, const QString &conn) { return Posting::postSalesReturn(d, conn); }

QString SaveHH(const Posting::Document &d, const QString &conn) { return Posting::postExchange(d, conn); }

QString NextNumber(Sheet sheet, const QDate &date, const QString &operatorName, const QString &operatorCode,
                   const QString &conn)
{
    return Numbering::ClaimSheetNumber(postedNext(sheet, date, operatorName, operatorCode, conn), conn);
}

QString Renumber(Sheet sheet, const QString &number, const QDate &date, const QString &operatorName,
                 const QString &operatorCode, const QString &conn)
{
    TRmoHelper h(conn);
    TransactionGuard tx(h);
    const QString next = Numbering::ClaimSheetNumber(postedNext(sheet, date, operatorName, operatorCode, conn), conn);
    if (next == number) {
        tx.commit();
        return next;
    }
    TMyADOQuery move(conn);
    move.SQL.Add(QStringLiteral("update T_Table set id=:v0 where id=:v1"));
    move.setParams(next, number);
    move.ExecQuery();
    if (sheet != Sheet::Exchange) {
        TMyADOQuery held(conn);
        held.SQL.Add(QStringLiteral("update TempSheet set id=:v0, Date_Time=:v1 where id=:v2"));
        held.setParams(next, date.toString(QStringLiteral("yyyy-MM-dd")), number);
        held.ExecQuery();
    }
    tx.commit();
    return next;
}
}
