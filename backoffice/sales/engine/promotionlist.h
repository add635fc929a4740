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

#include "backoffice/sales/engine/promotionprice.h"
#include <QMap>
#include <QStringList>
#include <QVariant>
class TMyADOQuery;

namespace PromotionList {
// One page of the goods in use (P_StopUse 0) with their counter settings, in code
// order after `afterCode`: of the given classes (none: all) and containing `text` in
// code, name, short code, type, brand or barcode (empty: all).
void OpenGoodsPage(TMyADOQuery &q, const QStringList &classCodes, const QString &text, const QVariant &afterCode, int limit);

// One goods item as the editors and the preview need it.
struct Item {
    QString code, name, unit, className, type, brand, classCode;
    Currency retailPrice, memberPrice;
    std::optional<PromotionPrice::CounterSettings> settings; // none: no Part_Money row
    QMap<QString, Currency> typeRates; // the item's own discount per member type (Member_dzl)
};
std::optional<Item> ReadItem(const QString &code);
// The items of every row of a goods query opened by OpenGoodsPage.
QList<Item> ItemsOf(TMyADOQuery &q);

// The member types in Member_Type order with their discount.
struct MemberType {
    QString name;
    Currency discount;
};
QList<MemberType> MemberTypes();

// The preview of one item: what a customer without card and a member of each type
// pays, in the preview list's columns ("会员类型" … "最终售价", prices with two
// decimals, discounts with three). The period of a special is ignored. Computed from
// the item and the member types alone, so a row change reads nothing.
QList<QStringList> Preview(const Item &item, const QList<MemberType> &types);

// The change log between two days (both included) containing `text` as above.
void OpenLog(TMyADOQuery &q, const QDate &from, const QDate &to, const QString &text);
}
