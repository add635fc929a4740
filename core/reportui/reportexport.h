#pragma once
// Export of laid-out pages to an .xlsx workbook: every text of every page lands in
// the cell its position on the page gives it (one column per distinct left edge,
// one row per distinct top edge), numbers as numbers.
#include "core/report/reportlayout.h"

namespace Report {
bool exportXlsx(const Document &doc, const QString &path, QString *error = nullptr);
}
