#pragma once
// Changes to all work lines of a sales-side document at once.
#include "core/base/currency.h"
#include <QString>

namespace SalesLines {
// The whole-document discount: `rate` (0 to 1; the forms bound it) becomes dzl of
// every line of the document. A rate below 0 is refused (Refusal), one
// above 1 throws std::invalid_argument. Throws DbError.
void SetDocumentRate(const QString &sheetId, Currency rate);
}
