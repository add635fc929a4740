#pragma once
// Opening stock of a goods item: one Stock row and one inbound layer of kind 1
// "期初建账" in StockChange, written inside the caller's transaction (the goods
// editor's save, the goods import, the opening list) by the database's opening-stock
// function, valued as every receipt is, so first-in first-out costing and the expiry
// query find it like any received layer.
#include "core/base/currency.h"
#include <QDate>
#include <QString>

namespace OpeningStock {
struct Entry {
    QString code;      // goods code (trimmed)
    QString ware;      // warehouse name
    Currency quantity; // base units
    Currency cost;     // unit cost
    int costing = 0;   // Stock.Part_Costing: 0, 1, 2
    QString unit;      // base unit
    QString barcode;   // main barcode as typed
    QString expiry;    // "yyyy-MM-dd" or empty
    QString ztsm;      // the layer's text; empty: "期初建账"
};
inline const QString NegativeText = QStringLiteral("期初库存不能小于0！");
inline const QString NoWareText = QStringLiteral("请选择期初建账的商品存放的仓库！");
// Refuses (Refusal) a negative quantity, and a quantity without a warehouse.
void Check(const Entry &e);
inline const QString HasBusinessText = QStringLiteral("该商品已经发生过业务，不能期初建账！");
// Writes the Stock row, then the StockChange layer. Checks first; throws DbError.
void Write(const Entry &e);
// The opening entered for goods in a warehouse (the opening list, its import), in the
// caller's transaction: refused (Refusal) while the goods have any other movement
// there; an opening entered before is replaced in place (the Stock row's quantity,
// cost, opening quantity and value, and its layer's quantity, remainder, cost and
// expiry), so entering it again never adds a second layer; else written as new.
void Enter(const Entry &e);
// The expiry text of a production date and a shelf life in days ("yyyy-MM-dd").
QString ExpiryText(const QDate &produced, int days);
}
