#pragma once
// Split ("CF", kinds 11 and 12) and bundle ("KB", kinds 13 and 14): one goods item
// turned into others, or others into one, inside the stock. The work lines of a
// document are T_Table rows under its number: the goods produced by a split or the
// components of a bundle, each with its coefficient in SL (per split or bundled unit).
//
// A form prepares the lines with the calls below, asks its questions before posting
// (the typed costs of goods new to the receiving warehouse, the bundle's shortage
// list), then makes one call, post(), which runs one transaction:
//   1. claims the number (the one shown, or the next free one of its kind when
//      another save took it; the work lines move with it);
//   2. posts every row from the work lines and the quantity given, under the rows'
//      locks: stock, first-in first-out layers on both sides, journal rows with
//      their exact values (p_PostSplitBundle);
//   3. commits; then, when asked, stores the lines as the goods' recipe, and removes
//      the work lines.
// A refusal (shortage under the lock, a quantity or coefficient 0 or below, a typed
// cost missing) rolls everything back and is thrown as Refusal, the lines
// staying; any other database failure as DbError with the server's text.
#include "core/base/currency.h"
#include "core/base/engineerror.h"
#include "core/db/dbconnection.h"
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

class TMyADOQuery;

namespace SplitBundle {

enum class Kind { Split, Bundle };

QString prefix(Kind k);     // "CF" / "KB"
int journalKind(Kind k);    // 11 / 13 (the kind p_Getid counts)
int recipeKind(Kind k);     // CfKb.ZT: 1 / 2

struct Document {
    Kind kind = Kind::Split;
    QString number;            // the number the form holds (its work lines)
    QDate date = QDate::currentDate();
    QString outWarehouse;      // split: the split goods' warehouse; bundle: the components'
    QString inWarehouse;       // split: where the parts go; bundle: where the bundles go
    QString goods;             // the goods split, or the bundle made
    Currency quantity;         // split quantity, or number of bundles (base units)
    QString operatorName = QStringLiteral("admin");
    QString operatorCode = QStringLiteral("01");
    QString chainId;
    bool allowNegative = false; // Sys_Setup.Fkc
    bool saveRecipe = false;    // store the lines as the goods' recipe after commit
    // Costs typed for goods that come in without a Stock row in inWarehouse.
    QMap<QString, Currency> typedCosts;
};

// The document's next number: prefix + date + operator code + "-" + serial.
QString NextNumber(Kind k, const QDate &date, const QString &operatorName, const QString &operatorCode,
                   const QString &conn = DbConnection::mainConnectionName());

// Posts the document; returns the posted number.
QString post(const Document &d, const QString &conn = DbConnection::mainConnectionName());

// The goods coming in without a Stock row in the receiving warehouse, each once, in
// line order (split: the lines' goods; bundle: the bundle goods): they need a cost.
QStringList GoodsWithoutStock(const Document &d, const QString &conn = DbConnection::mainConnectionName());

// The bundle's shortage text: one line per component whose stock in `warehouse` (no
// Stock row: 0) is below coefficient × `quantity`: "商品编码：" code "  库存数量："
// stock "  所需数量：" need, each ended by a carriage return. Empty: none short.
QString BundleShortage(const QString &number, const QString &warehouse, Currency quantity,
                       const QString &conn = DbConnection::mainConnectionName());

// ---- work lines
// Goods for the pickers (p_SelectCFsp): in use, kept in stock, with their stock in
// `warehouse` when they have a row there; `text` contained in code, name, short code
// or barcode.
void Pick(TMyADOQuery &q, const QString &warehouse, const QString &text);
// The lines with their goods and total quantity zsl = coefficient × quantity (p_OpenCFsp).
void OpenLines(TMyADOQuery &q, const QString &number, Currency quantity);
// The stored recipe of `goods` as the document's lines, replacing them (p_OpenCfKb).
void LoadRecipe(Kind k, const QString &goods, const QString &number, const QString &operatorName);
// Adds a line in the goods' base unit; returns its Auto_ID. `price` is kept for
// display only.
int AddLine(const QString &number, const QString &goods, Currency coefficient, Currency price, const QString &operatorName);
void SetCoefficient(const QString &number, int autoId, Currency coefficient);
void DeleteLine(int autoId);
void DeleteLines(const QString &number);
}
