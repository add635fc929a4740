#pragma once
// Reading side of the counter price settings: the member types with an item's own
// discount for each, and the change log.
#include "core/base/currency.h"
#include <QList>
#include <QString>
#include <optional>

namespace PromotionList {
struct TypeRate {
    QString typeName;               // Member_Type.M_T_Name
    Currency typeDiscount;          // Member_Type.Dzl
    std::optional<Currency> itemRate; // the item's Member_dzl.dzl for that type
};
// Every member type in Member_Type order, with the item's discount where it has one.
QList<TypeRate> TypeRates(const QString &code);
}
