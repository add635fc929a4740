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
// Fills records 1..count of the label buffer with the item's ten texts. Returns the
// number of labels: 0 (buffer untouched) when the mode needs a barcode the item
// lacks, -1 with *error when the count is over the buffer's capacity.
int Fill(const Item &item, int count, int mode, QString *error = nullptr);
}
