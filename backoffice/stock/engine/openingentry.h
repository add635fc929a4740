#pragma once
// "期初建账": the opening list of a warehouse, the single entry and the workbook import
// of openings, all through the opening writer (OpeningStock::Enter): refused while the
// goods have other movements in the warehouse, an earlier opening replaced in place.
// GUI-free.
#include "backoffice/masterdata/engine/sheetimport.h"
#include "core/base/currency.h"
#include <QString>
#include <optional>

class TMyADOQuery;

namespace OpeningEntry {

// Goods in use and kept in stock with their Stock row in the warehouse (left joined)
// and class name; `text` contained in code, name, short name or either barcode.
// Columns: P_ID, P_Name, P_Unit, P_Type, NoteName, Part_SL, Part_CB, zje.
void List(TMyADOQuery &q, const QString &warehouse, const QString &text);

// What the entry needs of a goods item.
struct Goods {
    QString code, name, unit, barcode, model, brand;
    int lifeDays = 0;
    int costing = 0; // Stock.Part_Costing
};
std::optional<Goods> Find(const QString &code);
// True when the goods have a movement other than an opening in the warehouse.
bool HasBusiness(const QString &code, const QString &warehouse);

// The single entry in one transaction. Refusals: Refusal.
void Enter(const QString &warehouse, const Goods &g, Currency quantity, Currency cost, const QString &expiry);

// The total shown for a quantity and cost, and the cost of a total (0 at quantity 0).
Currency Total(Currency quantity, Currency cost);
Currency CostOf(Currency total, Currency quantity, int decimals);

// The import: fields "商品编码或条码", "期初数量", "期初成本" (optional).
enum ImportField { ImportCode = 0, ImportQuantity = 1, ImportCost = 2 };
const QStringList &ImportCaptions();
// Each row in its own transaction by the single entry's rules; a code that names no
// goods, a quantity or cost that is not a number and a refused entry fail the row.
SheetImport::Outcome Import(const QString &warehouse, const SheetData &sheet, const QList<int> &mapping,
                            const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress);
}
