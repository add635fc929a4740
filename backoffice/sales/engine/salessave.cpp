#include "backoffice/sales/engine/salessave.h"
#include "backoffice/documents/engine/docnumbers.h"
#include "core/base/codes.h"

namespace SalesSave {
namespace {
DocNumbers::Kind kindOf(Sheet s)
{
    switch (s) {
    case Sheet::Sale: return {Codes::Prefix::Sale.toString(), Codes::StockKind::Sale};
    case Sheet::Return: return {Codes::Prefix::SaleReturn.toString(), Codes::StockKind::SaleReturn};
    case Sheet::Exchange: return {Codes::Prefix::Exchange.toString(), 0};
    }
    return {};
}
} // namespace

QString SaveXS(const Posting::Document &d, const QString &conn) { return Posting::postSale(d, conn); }

QString SaveXSTH(const Posting::Document &d, const QString &conn) { return Posting::postSalesReturn(d, conn); }

QString SaveHH(const Posting::Document &d, const QString &conn) { return Posting::postExchange(d, conn); }

QString NextNumber(Sheet sheet, const QDate &date, const QString &operatorName, const QString &operatorCode,
                   const QString &conn)
{
    return DocNumbers::next(kindOf(sheet), date, operatorName, operatorCode, DocNumbers::shownNumbers(), conn);
}

QString Renumber(Sheet sheet, const QString &number, const QDate &date, const QString &operatorName,
                 const QString &operatorCode, const QString &conn)
{
    return DocNumbers::renumber(number, kindOf(sheet), date, operatorName, operatorCode, DocNumbers::shownNumbers(),
                                conn);
}
}
