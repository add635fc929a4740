#pragma once
// The stock reports' statements: the warehouses of the distribution, the slow-moving
// list and the movement report's pages and footers. Lists that can hold every goods
// item read a page at a time in code order (after the code of the last row read);
// their footers come from one aggregate over the whole result. Warehouses and typed
// texts are bound, never pasted into SQL.
//
// Slow-moving goods (滞销商品查询), one row per goods item with movements of kinds 1 to 5
// or stock rows, in the warehouse or in all when none is given:
//   jhsl  received in base units: opening stock and purchases less purchase returns
//   xssl  sold in base units: sales less sales returns
//   kcsl  Σ Stock.Part_SL
//   bl    xssl ÷ jhsl × 100 at two decimals, rounded half away from zero, and "%"
//         ("0.00%" when jhsl is 0)
// Lines entered in another unit count by their base quantity, so a carton sold counts
// as the pieces it holds. The sums over all history are read from the kept sums per
// goods item and warehouse (StockLifeSum).
#include "backoffice/stock/engine/stockviews.h"
#include "core/base/currency.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class TMyADOQuery;

namespace StockReports {
// Every warehouse of WareBasic with its id, by id.
QList<StockViews::Warehouse> AllWarehouses();

// A footer over a whole result: the row count and the sums by field.
using StockViews::Totals;

struct SlowFilter {
    QString warehouse; // empty: every warehouse
    QString text;      // contained in code, name, barcode or short code (trimmed; empty: all)
};
// p_id, p_name, P_Unit, jhsl, xssl, kcsl, bl: the first `limit` rows after code `after`.
void SlowMovingPage(TMyADOQuery &q, const SlowFilter &f, const QVariant &after, int limit);
// count; jhsl, xssl, kcsl.
Totals SlowMovingTotals(const SlowFilter &f, const QString &conn = DbConnection::mainConnectionName());

// The movement report (进销存变动情况): the stock views' pages and footers.
using StockViews::MovementFilter;
using StockViews::MovementPage;
using StockViews::MovementSumFields;
using StockViews::MovementTotals;
}
