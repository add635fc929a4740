#pragma once
// The first worksheet of an .xls workbook (the compound document holding a "Workbook"
// stream of BIFF8 records), read without any outside library: shared strings of any
// length (a string split over CONTINUE records, single- or double-byte parts alike),
// text, number and RK cells, Booleans and errors, and the results that formula cells
// store (numbers, texts in the STRING record after them, Booleans, errors). Number
// formats give dates and zero-padded codes as the .xlsx reader does.
#include "core/platform/sheetreader.h"
#include <functional>

namespace XlsFile {
// Calls `put` for every non-empty cell of the first worksheet below the limits, and
// returns the 1-based row from which nothing was read because of `maxRows` although
// the sheet goes on (0 when none). Throws SheetError with the reason shown to the
// operator.
using CellFn = std::function<void(int row, int column, const SheetCell &cell)>;
int readFirstSheet(const QString &path, int maxColumns, int maxRows, const CellFn &put);
}
