#include "backoffice/masterdata/engine/goodslabels.h"
#include "core/startup/dmservices.h"
#include <algorithm>

namespace GoodsLabels {

QString BarcodeText(const Item &item, int mode)
{
    switch (mode) {
    case 1: return item.code;
    case 2: return item.barcode.isEmpty() ? item.code : item.barcode;
    default: return item.barcode;
    }
}

int Fill(const Item &item, int count, int mode)
{
    auto &records = DmServices::LabelRecords();
    for (auto &r : records) r.fill(QString());
    const QString barcode = BarcodeText(item, mode);
    if (barcode.isEmpty() || count <= 0) return 0;
    const int n = std::min(count, DmServices::LabelRecordCount - 1);
    const DmServices::LabelRecord record = {item.code, item.name, barcode, item.retail.format(2), item.member.format(2),
                                            item.unit, item.spec, item.model, item.origin, item.className};
    for (int i = 1; i <= n; ++i) records[size_t(i)] = record;
    return n;
}
}
