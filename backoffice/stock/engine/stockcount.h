#pragma once
// Stock count sheets (StockPD): the lines of one sheet number in one warehouse, from
// their first line (unsaved: no handler, PDZT 0) through saving (handler, scope and
// note set) to posting (PDZT 1). GUI-free; every value is bound.
//
// A line filled from a Stock row carries the row's quantity as the book quantity and
// kv_CountUnitCost as its unit cost (first-in first-out goods at their layers'
// value), so its price, stock amount and difference amount agree with the layers.
// Posting is one call of p_PostStockCount (one transaction on the server's side):
// stock set to the count in base units, the difference from the stock read under
// lock written as loss and gain rows, the sheet marked posted.
#include "core/db/keptstatements.h"
#include "backoffice/masterdata/engine/sheetimport.h"
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class TMyADOQuery;

namespace StockCount {

inline const QString NegativeText = QStringLiteral("盘点数量不能小于0！");
inline const QString AllTypesText = QStringLiteral("所有类型");
inline const QString RootClass = QStringLiteral("00000001");

// How a goods item counted again changes its line ("覆盖" / "累加").
enum class Merge { Overwrite, Add };

// The header of the open sheet as the count form holds it.
struct Sheet {
    QString warehouse;   // Label2
    QString date;        // Label4 "yyyy-MM-dd"
    QString number;      // Label6
    QString scope, note; // AdvEdit12, AdvEdit1
    QString handler;     // AdvComboBox2
    QString operatorName, chainId;
};

// "PD" + yyyymmddhhmmss of `now`, or of the next second no sheet uses yet.
QString NewNumber(const QDateTime &now = QDateTime::currentDateTime());

// The sheet's lines with Part_zje, yk_sl and yk_je (any state), in entry order.
void OpenLines(TMyADOQuery &q, const QString &warehouse, const QString &number);
// The same as reads (kept prepared by the lines grid): the sheet's lines, one line.
DMx::KeptRead LinesRead(const QString &warehouse, const QString &number);
DMx::KeptRead LineRead(int lineId);

// The goods whose main barcode is `barcode` and that have a Stock row in the
// warehouse, with its stock quantity.
struct StockGoods {
    QString goods;
    Currency quantity;
};
std::optional<StockGoods> FindByBarcode(const QString &warehouse, const QString &barcode);

// Counts `quantity` (main unit) of goods from its Stock row: the sheet's first line
// of those goods gets it (overwritten or added), else a new line. Refuses a negative
// quantity (Refusal). Returns the line's id.
int Count(const Sheet &s, const QString &goods, Currency quantity, Merge m);
// The picker's chosen lines (T_Table under the sheet number) into the sheet, merged
// as by Count, and the picked lines removed: one transaction.
void TakePicked(const Sheet &s, Merge m);
// A counted quantity typed into the grid. Refuses a negative one.
void SetCounted(int lineId, Currency quantity);
void DeleteLine(int lineId);

// Saving: handler, scope, note, operator and branch on every unposted line. The
// question at closing saves only handler, scope and note.
void Save(const Sheet &s);
void SaveOnClose(const Sheet &s);
// Voiding: the sheet's unposted lines deleted.
void Void(const Sheet &s);
// Closing without saving: the sheet's lines never saved (no handler, unposted).
void DropUnsaved(const Sheet &s);
// Creating the form: the operator's lines never saved, of any sheet.
void DropOperatorUnsaved(const QString &operatorName);

struct Posted {
    QString loss, gain; // the numbers of the loss and the gain rows
    int losses = 0, gains = 0;
};
// Posts the sheet in one transaction. Refusals (Refusal): posted already
// (KV032), a negative count (KV033), no lines (KV034); other failures DbError.
Posted Post(const Sheet &s, const QDateTime &now = QDateTime::currentDateTime(),
            const QString &conn = DbConnection::mainConnectionName());
// The posting's one server call inside the caller's open transaction (no refusal
// mapping): what Post runs between its begin and commit.
Posted PostIn(const Sheet &s, const QDateTime &now, const QString &conn);

// ---- a sheet pre-filled from the stock rows of a warehouse
struct Filter {
    QString text;       // contained in code, name, short name or barcode
    QString classCode;  // one class (not its sub-classes); RootClass or empty: every class
    QString className;
    bool byQuantity = false;
    QString quantityOp; // "=", ">", "<", "<>", ">=", "<="
    Currency quantity;
    bool byCost = false;
    QString costOp;
    Currency cost;
};
inline const QStringList Operators = {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"),
                                      QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<=")};
// "商品类型：" + class name [+ "库存数量" op value] [+ "库存金额" op value].
QString ScopeText(const Filter &f);
// One line per matching Stock row of the sheet's warehouse, counted as its stock, in
// one transaction. Returns the number of lines.
int PreFill(const Sheet &s, const Filter &f);
// The pre-filling statement alone, inside the caller's transaction on `conn`.
int PreFillIn(const Sheet &s, const Filter &f, const QString &conn);

// ---- the open dialog and the history page
struct ListFilter {
    QString warehouse;     // empty: all
    QString operatorName;  // empty: all
    bool byDate = false;
    QDate from, to;
    QString chainId;
};
// Unposted sheets: PD_ID, Date_Time, W_Name, U_Name, Personnel_Name.
void OpenSheets(TMyADOQuery &q, const ListFilter &f);
// Deletes the unposted lines of a sheet.
void DeleteSheet(const QString &warehouse, const QString &number);
// Posted lines of the days from..to (byDate is ignored: always by date).
void History(TMyADOQuery &q, const ListFilter &f);

// The names of every operator (the filters' lists) and the goods classes (NoteName,
// Child_Num) in the database's order.
QStringList OperatorNames();
QList<QPair<QString, QString>> GoodsClasses();

// ---- the workbook import: fields "商品编码" (code or barcode) and "数量"
enum ImportField { ImportCode = 0, ImportQuantity = 1 };
const QStringList &ImportCaptions();
// Each row in its own transaction: a new line of the goods' Stock row in the sheet's
// warehouse counted as the row's quantity (0 when empty). A code that names no goods,
// goods without a Stock row there, a quantity that is not a number or below 0 fail
// the row with the reason.
SheetImport::Outcome Import(const Sheet &s, const SheetData &sheet, const QList<int> &mapping,
                            const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress);
}
