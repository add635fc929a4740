#include "backoffice/sales/engine/saleslines.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/base/engineerror.h"
#include "core/db/exesql.h"

namespace SalesLines {

void SetDocumentRate(const QString &sheetId, Currency rate)
{
    if (rate < Currency()) throw Refusal(EngineError::Code::NegativeRate);
    if (rate > Currency(1)) throw std::invalid_argument("discount rate above 1");
    WorkTables::setRateOfAll(sheetId, rate);
}
}
