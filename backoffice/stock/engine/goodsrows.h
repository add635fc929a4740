#pragma once
// The row loop the stock workbook imports share (count lines, openings): each data
// row in its own transaction, its code looked up as a goods code or main barcode (a
// code that names no goods fails the row), numbers read strictly (a cell that is not
// a number fails the row, an empty one is 0), the row's outcome logged under
// "导入商品：" and the counts at the end.
#include "backoffice/masterdata/engine/sheetimport.h"
#include <functional>

namespace GoodsRows {

// The goods code of a code or main barcode; empty when none.
QString GoodsOf(const QString &codeOrBarcode);
// The number of `field` (0 when empty); a cell that is not a number refuses the row.
Currency Number(SheetImport::Row &row, int field, const QString &caption, const QString &where);

using Writer = std::function<void(SheetImport::Row &row, const QString &goods, const QString &where)>;
SheetImport::Outcome Run(const SheetData &sheet, const QList<int> &mapping, const QStringList &captions, int codeField,
                         const Writer &write, const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress);
}
