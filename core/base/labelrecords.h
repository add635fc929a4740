#pragma once
// The records of one label-printing run, filled by the goods list, the purchase
// receipt and the label list, read by the label templates.
#include <QString>
#include <array>

namespace DmServices {
// Record 0 is never filled, so at most 1000 labels. Fields: goods code, name,
// barcode, price, member price, unit, specification, model, place of origin, type.
using LabelRecord = std::array<QString, 10>;
inline constexpr int LabelRecordCount = 1001;
std::array<LabelRecord, LabelRecordCount> &LabelRecords();
// The value of label variable `name` ("商品编号" ...) for the 0-based label `n`;
// false (value untouched) for other names.
bool frxReport4GetValue(const QString &name, int n, QString *value);
}
