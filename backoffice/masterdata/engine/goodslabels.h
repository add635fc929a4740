#pragma once
// Barcode labels of one goods item: the label buffer (DmServices::LabelRecords)
// filled with records 1 to N, each the same ten texts.
#include "core/base/currency.h"
#include <QString>

namespace GoodsLabels {
struct Item {
    QString code, name, barcode;
    Currency retail, member;
    QString unit, spec, model, origin, className;
};
// The barcode text of a label under the label mode (0 main barcode, 1 goods code,
// 2 main barcode or the code when it is empty); empty when nothing can be printed.
QString BarcodeText(const Item &item, int mode);
// Clears the buffer and fills records 1..count (count at most 1000). Returns the
// number of records filled: 0 when the mode needs a barcode the item lacks.
int Fill(const Item &item, int count, int mode);
}
