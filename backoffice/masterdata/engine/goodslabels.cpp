#include "backoffice/masterdata/engine/goodslabels.h"
#include "core/report/labels.h"

namespace GoodsLabels {

QString BarcodeText(const Item &item, int mode)
{
    QString out;
    return Labels::barcodeFor(mode, item.barcode, item.code, &out) ? out : QString();
}

int Fill(const Item &item, int count, int mode, QString *error)
{
    QString barcode;
    if (count <= 0 || !Labels::barcodeFor(mode, item.barcode, item.code, &barcode)) return 0;
    const DmServices::LabelRecord record = {item.code, item.name, barcode, item.retail.format(2), item.member.format(2),
                                            item.unit, item.spec, item.model, item.origin, item.className};
    return Labels::fill({{record, count}}, error);
}
}
