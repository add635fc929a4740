#pragma once
// One line of a goods document as the document forms, the pickers and the counter
// handle it: goods, unit, price, quantity, discount rate, note, and the arithmetic
// every form shares (line amount, base quantity and price, entry rounding, the
// discount check, default and named prices per document side).
//
// Money and quantities are Currency (four decimals). The line amount is one exact
// product dj × sl × dzl rounded once, half away from zero, to four decimals, as the
// server computes it for a work line.
#include "core/base/currency.h"
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace DocLines {

struct Line {
    int autoId = 0;         // Auto_ID of the work line (0: not written yet)
    QString goods;          // P_ID
    QString name;           // P_Name
    QString unit;           // T_P_Unit: the unit chosen for the line
    QString barcode;        // T_P_Tm: barcode of that unit
    QString mainUnit;       // P_Unit
    QString auxUnit;        // P_A_Unit ("" when the goods has none)
    int unitConnec = 0;     // main units in one auxiliary unit
    Currency dj;            // price in the line's unit
    Currency sl;            // quantity in the line's unit
    Currency dzl = 1;       // discount rate, 1 = full price
    QString bz;             // line note
    QString usefulLife;     // expiry text

    // dj × sl × dzl, exact, rounded once to four decimals.
    Currency amount() const;
    // The line is in the auxiliary unit when its unit is not the main unit.
    bool isAux() const { return unit != mainUnit; }
    // Quantity in main units: sl × Unit_Connec for an auxiliary line, else sl.
    Currency baseQuantity() const;
    // Price per main unit: dj ÷ Unit_Connec for an auxiliary line (0 when the factor
    // is 0), else dj; rounded to four decimals.
    Currency basePrice() const;
    // Base price × discount rate, rounded to four decimals.
    Currency netBasePrice() const;
};

// The columns a line's note is written to (work line, held document, journal): a
// typed note takes at most the smallest of their lengths.
inline QList<std::pair<QString, QString>> noteColumns()
{
    return {{QStringLiteral("T_Table"), QStringLiteral("bz")}, {QStringLiteral("TempSheet"), QStringLiteral("bz")},
            {QStringLiteral("StockChange"), QStringLiteral("bz")}};
}

// A quantity or rate in its shortest decimal form: "1.25", "3", "-0.5".
QString shortText(Currency c);

// Exact a × b × c rounded once, half away from zero, to four decimals.
Currency product3(Currency a, Currency b, Currency c);

// Values as the line dialog takes them: a price to the system's money decimals, a
// quantity or a rate to three decimals.
Currency enteredPrice(Currency price);
Currency enteredQuantity(Currency quantity);
Currency enteredRate(Currency rate);
// The refusal text of a discount rate, empty when the rate is accepted (1 and below).
QString rateRefusal(Currency rate);

// Sums over lines.
struct Totals {
    Currency amount;        // sum of the line amounts (the payable or receivable)
    Currency quantity;      // sum of sl
    int lines = 0;
};
Totals totals(const QList<Line> &lines);

// The side of a picker or line dialog, deciding default and named prices.
enum class Side {
    Purchase, // purchase receipt and order
    Stock,    // purchase return, transfer, loss, overflow, stock count
    Sales,    // sale, sales return, exchange, sales order
    Repair,   // repair order and quotation (named prices only)
};

// The price columns of a goods row (and the stock cost of its warehouse row).
struct GoodsPrices {
    Currency lately;        // Lately_PurchasePrice
    Currency plan1, plan2, plan3;    // P_PurchasePrice1..3
    Currency trade1, trade2, trade3; // P_TradePrice1..3
    Currency retail;        // P_RetailPrice
    Currency auxTrade;      // P_A_TradePrice
    Currency stockCost;     // Part_CB of the warehouse row
};

// Stock-side price kinds (the picker's Tag).
enum class StockKind { Return = 0, Loss = 1, Overflow = 2, Transfer = 3, Count = 4 };

// The price proposed for a new line. Purchase: the last purchase price (planned
// purchase price 1 while the goods were never bought). Stock: by
// kind (return and overflow the last purchase price, loss the retail price, transfer
// and count the stock cost). Sales: by price level 0 retail, 1..3 wholesale, 4 the
// customer's last price `customerLast`.
Currency defaultPrice(Side side, const GoodsPrices &p, int kindOrLevel = 0, Currency customerLast = {});
// The price of the auxiliary unit proposed beside it: the sales side's second-unit
// wholesale price, 0 elsewhere.
Currency auxUnitPrice(Side side, const GoodsPrices &p);
// The price label of the line dialog: "进价：", the stock kinds' own labels, or on the
// sales side "销售价格：" with a warehouse and "退货价格：" without.
QString priceLabel(Side side, int stockKind = 0, bool withWarehouse = true);

struct NamedPrice {
    QString name;           // "计划进价1" ...
    Currency price;
};
// The named prices offered for a goods: purchase side the three planned prices and
// "最近进价"; stock side the three planned prices; sales side the three wholesale
// prices, "零售价格" and "最近售价" (the customer's last price); repair side the
// wholesale and retail prices.
QList<NamedPrice> namedPrices(Side side, const GoodsPrices &p, Currency customerLast = {});

// The price put into the price field when unit row `row` is chosen (0 main unit,
// 1 auxiliary unit).
inline Currency priceForUnitRow(int row, Currency mainUnitPrice, Currency auxUnitPrice)
{
    return row == 1 ? auxUnitPrice : mainUnitPrice;
}
}
