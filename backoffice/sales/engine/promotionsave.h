#pragma once
// Writers of the counter price settings: the one-item save (prices, counter settings,
// class-wide retail discount, member-type discounts, change log) and the batch save
// of several items. Each save is one transaction; every value travels bound. Rows of
// Part_Money are unique per goods code and Member_dzl per (goods code, member type),
// so both are written by upsert and two workstations can never make a second row.
#include "core/base/currency.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace PromotionSave {

inline const QString NegativeDiscountText = QStringLiteral("折扣率不能小于0！");
inline const QString BadDateRangeText = QStringLiteral("特价开始日期大于截止日期，请重新设置！");
inline const QString NoWeekdayText = QStringLiteral("请选择特价商品的星期！");

// A discount or factor as typed: empty gives 1, above 1 gives 1, 1 or less stays.
// A negative value (it would make a negative counter price) or text that is not a
// number gives nullopt; the caller shows NegativeDiscountText.
std::optional<Currency> NormalizeDiscount(const QString &text);

// The special's period columns as stored: kind 0 always, 1 date range, 2 weekdays.
struct Period {
    int rqZt = 0;
    QString rq1, rq2, rq3;
};
// Kind 1 stores the two dates "yyyy-mm-dd"; kind 2 stores `mask` (empty when the
// caller built none); kind 0 stores empty texts.
Period MakePeriod(int kind, const QDate &from, const QDate &to, const QString &mask);
// The weekday mask from seven ticks, position 1 Sunday ... 7 Saturday.
QString WeekdayMask(const bool (&sundayFirst)[7]);

// The check made before a save while the special is on: a date range whose last day
// is before its first, or (when `requireDay`) a weekday special without a day.
// Returns the message to show, or empty text when the save may go on.
QString CheckPeriod(bool special, int kind, const QDate &from, const QDate &to, const QString &mask, bool requireDay);

struct TypeRate {
    QString typeName;  // Member_Type.M_T_Name
    Currency dzl;      // the discount members of that type get
};

struct ItemSave {
    QString code;
    QString classCode;      // PartBasic.P_Specifications of the item
    Currency retailPrice, memberPrice;
    Currency dzl = Currency(1);
    bool special = false;
    Currency tjje, hytjje;
    Period period;
    int zszZt = 0;
    bool discountToClass = false;   // the retail discount applies to every item of the class
    bool typeScheme = false;        // member-type discounts on
    bool typesToClass = false;      // the member-type setting applies to every item of the class
    QList<TypeRate> typeRates;      // every member type, in grid order
};

// "[零售价格:12.50];[会员售价:11.00];[零售折扣:0.950];启用特价.[普通特价:10.00];[会员特价:9.50]"
QString ItemLogText(const ItemSave &s);
// Writes the one-item save in one transaction; throws DbError (nothing written).
void SaveItem(const ItemSave &s);

struct BatchItem {
    QString code;
    Currency retailPrice;
};
struct BatchSave {
    Currency dzl = Currency(1);
    bool special = false;
    Currency normalFactor = Currency(1), memberFactor = Currency(1);
    Period period;
};
QString BatchLogText(const BatchSave &b);
// Writes the settings of every item (special prices = factor x the item's retail
// price) and one log row each, in one transaction; the member discount mode of
// existing rows stays. Throws DbError (nothing written).
void SaveBatch(const BatchSave &b, const QList<BatchItem> &items);
}
