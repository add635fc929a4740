#pragma once
// The work tables of document entry, one call per step. A document's lines live in
// T_Table under its number while it is edited; a goods picker stages its choice in
// T_Table1 under the same number; held documents and orders live in TempSheet; the
// operator's choice of lines while opening a held, ordered or posted document lives
// in T_OpenTempSP. Every step that writes more than one statement runs in one
// transaction: on an error nothing is changed and the error is thrown (DbError with
// the server's text, or Refusal with the text to show).
//
// Document forms and the counter call these; the dialogs of the document kit call
// them for their own steps (picker save and exit, held-document choice).
#include "core/lines/docline.h"
#include "core/lines/linefields.h"
#include "core/db/dbconnection.h"
#include "core/db/keptstatements.h"
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace WorkTables {

using DocLines::Side;

// --- 1. New document: removes the lines left under the previous number.
void newDocument(const QString &previousNumber, const QString &conn = DbConnection::mainConnectionName());

// --- 2. Picker staging (T_Table1).
struct StagedLine {
    QString goods;
    Currency dj, sl, dzl = 1;
    QString bz, unit, barcode;
    QString usefulLife;        // purchase side
    Currency partSl;           // stock side: the stock at the moment of picking
};
// Stages one line under the document number; returns its Auto_ID. Writes the
// columns of the side: purchase the expiry text, stock Part_SL, sales dzl.
int stage(Side side, const QString &sheetId, const QString &user, const StagedLine &line,
          const QString &conn = DbConnection::mainConnectionName());
enum class StagedField { Price, Quantity, Rate };
void setStaged(int autoId, StagedField field, Currency value, const QString &conn = DbConnection::mainConnectionName());
void deleteStaged(int autoId, const QString &conn = DbConnection::mainConnectionName());
int stagedCount(const QString &sheetId, const QString &conn = DbConnection::mainConnectionName());
// Picker save: moves every staged line of the number into the document's lines and
// removes it from staging, in one transaction. Purchase side as staged (discount 1);
// stock side with Part_SL; sales side with dzl and Replace_ZT 1, quantities negated
// when `negate` (the returned leg of an exchange).
void savePicker(Side side, const QString &sheetId, bool negate = false,
                const QString &conn = DbConnection::mainConnectionName());
// Picker exit: removes every staged line of the number.
void discardPicker(const QString &sheetId, const QString &conn = DbConnection::mainConnectionName());
// Clears what an operator left in the lines (and, with `alsoPicker`, the picker's
// choice set): a counter login starts with none.
void clearUser(const QString &user, bool alsoPicker, const QString &conn = DbConnection::mainConnectionName());

// --- 3. Barcode entry.
struct BarcodeHit {
    QString goods, name, mainUnit, auxUnit, mainBarcode, auxBarcode, spec, model;
    int unitConnec = 0;
    Currency lately, retail;
    int usefulLife = 0;
    bool stockKept = true;
    // The scanned code is the auxiliary unit's barcode.
    bool auxScanned = false;
};
QList<BarcodeHit> lookupBarcode(const QString &barcode, const QString &conn = DbConnection::mainConnectionName());
// Inserts one document line (p_Insert_Table); returns nothing (the lines are re-read).
void insertLine(const QString &sheetId, const QString &user, const DocLines::Line &line,
                const QString &conn = DbConnection::mainConnectionName());

// --- 4. Changing a line by its Auto_ID: price, quantity, unit, barcode, rate, note.
void changeLine(const DocLines::Line &line, const QString &conn = DbConnection::mainConnectionName());
// Removes one line.
void deleteLine(int autoId, const QString &conn = DbConnection::mainConnectionName());
// Moves every line of the number `from` to the number `to` (a new number, an order
// saved under its own).
void moveLines(const QString &from, const QString &to, const QString &conn = DbConnection::mainConnectionName());
// Every line of the document takes the rate (a discount over the whole document).
void setRateOfAll(const QString &sheetId, Currency rate, const QString &conn = DbConnection::mainConnectionName());
// Appends lines in their order, in one statement: goods, unit, barcode, price and
// quantity of each, `note` as every line's note. The line import's write.
void appendLines(const QString &sheetId, const QString &user, const QString &note, const QList<DocLines::Line> &lines,
                 const QString &conn = DbConnection::mainConnectionName());
// Copies the stored rows of a held document or order (TempSheet id and kind) into the
// document's lines, only the rows with a quantity left when `onlyOpen`; returns the
// rows copied.
int copyHeld(const QString &heldId, int kind, const QString &sheetId, const QString &user, bool onlyOpen,
             const QString &conn = DbConnection::mainConnectionName());
// A price chosen from the price list (per main unit) goes to every line of the document
// with that goods, in the line's unit (times Unit_Connec on an auxiliary-unit line).
void setPriceOfGoods(const QString &sheetId, const QString &goods, Currency price,
                     const QString &conn = DbConnection::mainConnectionName());

// The prices of one goods item a line dialog and the price list offer (purchase
// prices, wholesale, retail, the auxiliary unit's wholesale price).
DocLines::GoodsPrices goodsPrices(const QString &goods, const QString &conn = DbConnection::mainConnectionName());
// The goods' barcode of its main unit, or of its auxiliary unit; none when the goods
// is gone.
std::optional<QString> unitBarcode(const QString &goods, bool auxiliary, const QString &conn = DbConnection::mainConnectionName());

// --- 5. The document's lines (p_OpenSpxx), in entry order.
QList<DocLines::Line> lines(const QString &sheetId, const QString &conn = DbConnection::mainConnectionName());

// --- 6. Holding.
struct HeldHead {
    int kind = 0;              // TempSheet.zt (Codes::HeldKind)
    QString warehouse, partnerId, partnerName;
    QString date;              // Date_Time as the form shows it
    QString invoiceNo, handler, chainId, jhrq, settlement, note;
    Currency yfje;
};
// Holds the document's lines under `heldId`, or under a new held id when it is empty:
// "T-" + the document date (yyyymmdd) + the time of holding (hhmmss), the next free
// second when that id names a held document already (taken under a lock, so two
// holds never share an id). An order taken over (`orderId`) is marked taken over.
// Returns the held id. The document's lines are removed.
QString hold(const QString &sheetId, const HeldHead &head, const QString &heldId, const QString &orderId = {},
             const QDateTime &now = QDateTime::currentDateTime(), const QString &conn = DbConnection::mainConnectionName());

// --- 7 to 9. Opening a held document, an order or a posted document.
enum class Source {
    Held,            // a held document (TempSheet, any held kind)
    Order,           // an order (TempSheet kind 22 or 44)
    PostedPurchase,  // a posted purchase receipt (PJ_RK, StockChange kind 2)
    PostedSale,      // a posted sale (PJ_CK, StockChange kind 4)
};
// Replaces the operator's choice set by the lines of the source document with a
// quantity, every line chosen with its full quantity (held: the absolute quantity).
// Refuses a held document or order taken over in full (HeldClosed) and a posted
// document returned against already (AlreadyReturned). Returns the rows copied.
int prepareOpen(Source source, const QString &sourceId, const QString &user,
                const QString &conn = DbConnection::mainConnectionName());
// The choice set: ticking, clearing (restores the full quantity), typed quantity.
void setChosen(int autoId, bool chosen, const QString &conn = DbConnection::mainConnectionName());
void setAllChosen(const QString &user, bool chosen, const QString &conn = DbConnection::mainConnectionName());
void setTakeQuantity(int autoId, Currency quantity, const QString &conn = DbConnection::mainConnectionName());

// Step 7: the document's lines become the chosen lines of the held document (quantity
// t_sl). The held rows are re-read under lock: one taken over in full meanwhile is
// refused (HeldClosed) and nothing changes.
void takeOverHeld(const QString &user, const QString &sheetId, const QString &heldId,
                  const QString &conn = DbConnection::mainConnectionName());
// Step 8: the same for an order; the sales order carries its discount rates
// (`withRate`), the purchase order's lines are at full price.
void takeOverOrder(const QString &user, const QString &sheetId, const QString &orderId, bool withRate,
                   const QString &conn = DbConnection::mainConnectionName());
// Step 9: the document's lines become the chosen lines of the posted document, each
// note followed by the source id and ";". Refuses a source returned against meanwhile.
void returnAgainst(const QString &user, const QString &sheetId, Source source, const QString &sourceId,
                   const QString &conn = DbConnection::mainConnectionName());

// Header values of a held document or order (from its first row).
struct HeldHeader {
    QString id, warehouse, partnerId, partnerName, date, invoiceNo, handler, settlement, jhrq, note;
    QString carNo, carType; // a held repair order's car
    Currency yfje;
    int kind = 0;
};
std::optional<HeldHeader> heldHeader(const QString &heldId, const QString &conn = DbConnection::mainConnectionName());
// Deletes a held document (every row of the id); an order only with its kind.
void deleteHeld(const QString &heldId, std::optional<int> kind = std::nullopt,
                const QString &conn = DbConnection::mainConnectionName());

// --- Costs asked before posting.
struct CostNeed {
    QString goods, name, unit, spec, model;
    Currency basePrice;        // the line's price per main unit (the purchase receipt's proposal)
};
// The goods of the document's lines that need a typed cost: goods costed
// "手工指定法" (or every goods when `everyInbound`, split and bundle) that have no
// Stock row in the warehouse. One entry per goods, in line order. The costs typed
// (TF_Cbj::askAll) go to the posting as Posting::Document::typedCosts.
QList<CostNeed> linesNeedingCost(const QString &sheetId, const QString &warehouse, bool everyInbound,
                                 const QString &conn = DbConnection::mainConnectionName());
// The same read inside a batch of reads (a form's save reads), and its rows.
DMx::KeptRead linesNeedingCostRead(const QString &sheetId, const QString &warehouse, bool everyInbound);
QList<CostNeed> linesNeedingCost(DMx::KeptRows rows);
// --- 11. The counter's sale lines (T_Table rows under the sale's sheet number), on the
// server or on the counter's offline file. On the file (an SQLite connection) money
// columns hold ten-thousandths as integers; these calls bind them so.
struct CounterLine {
    QString goods;
    Currency dj, sl, dzl = 1;
    Currency partSl;            // stock when the line was added, in the line's unit
    QString bz, unit, barcode;  // sales mode, T_P_Unit, T_P_Tm
    bool sptj = false;          // priced by an active special price
    bool amountScale = false;   // Tmc_zt: priced by an amount scale label, never re-priced
};
void addCounterLine(const QString &sheetId, const QString &user, const CounterLine &l,
                    const QString &conn = DbConnection::mainConnectionName());
// Changes the given values of one line (by Auto_ID).
struct CounterChange {
    std::optional<Currency> dj, sl, dzl;
    std::optional<QString> bz;
    std::optional<bool> sptj;
};
void changeCounterLine(int autoId, const CounterChange &c, const QString &conn = DbConnection::mainConnectionName());
// Several lines changed in one transaction.
void changeCounterLines(const QList<std::pair<int, CounterChange>> &changes,
                        const QString &conn = DbConnection::mainConnectionName());
void deleteCounterLines(const QString &sheetId, const QString &conn = DbConnection::mainConnectionName());
// Holding a counter sale, in one transaction: the rows of `previousHeldId` (a sale
// retrieved before) go, the lines become TempSheet rows of kind 4 under a new held
// id, and leave T_Table. The held id is `head.idPrefix` (the operator code) + the
// time of holding as "yyyymmddhhmmss", the next free second when that id is held
// already (taken under a lock on the server), so two holds never merge. Returns it.
struct CounterHold {
    QString idPrefix, warehouse, memberId, memberName, handler, user, chainId;
};
QString holdCounterSale(const QString &sheetId, const CounterHold &head, const QString &previousHeldId,
                        const QDateTime &now = QDateTime::currentDateTime(),
                        const QString &conn = DbConnection::mainConnectionName());
// Several lines added in one transaction: all of them or none (the counter's returns).
void addCounterLines(const QString &sheetId, const QString &user, const QList<CounterLine> &lines,
                     const QString &conn = DbConnection::mainConnectionName());
// Taking a held counter sale over, in one transaction: the rows of `heldId` that
// `user` held at the counter (kind 4 only; documents held in the back office are
// never taken) become lines of `sheetId` with the prices, rates, units and sales
// modes they were held with, and the stock of the held warehouse as Part_SL: 0 for
// goods kept without stock; a stock goods item without a Stock row there is left
// out. The held rows stay until the sale is saved or held again. Returns the held
// head, nullopt when there is no such held sale.
struct CounterHeldHead {
    QString warehouse, handler, memberId, memberName;
    int lines = 0;              // lines taken over
};
std::optional<CounterHeldHead> takeOverCounterHeld(const QString &heldId, const QString &user, const QString &sheetId,
                                                   const QString &conn = DbConnection::mainConnectionName());

// --- 10. Repair orders and quotations: part lines (wx_zt 0, whole quantities) and
// labour lines (wx_zt 1: standard hours in sl, fee per hour in dj, labour fee in ze,
// main technician in Personnel_Name). Entry refuses a part quantity that is 0 or
// below once taken to the nearest whole number and a negative price
// (Refusal); quantities round half to even.
namespace Repair {
// The repair item picker's set (T_Table1): one staged item; returns its Auto_ID.
int stageItem(const QString &sheetId, const QString &user, const QString &item, Currency perHour, Currency hours,
              Currency fee, const QString &conn = DbConnection::mainConnectionName());
// Staged hours (the fee follows: fee per hour x hours, two decimals), or a typed fee.
void setStagedHours(int autoId, Currency hours, const QString &conn = DbConnection::mainConnectionName());
void setStagedFee(int autoId, Currency fee, const QString &conn = DbConnection::mainConnectionName());
void setStagedNote(int autoId, const QString &note, const QString &conn = DbConnection::mainConnectionName());
// Picker save: the staged items become labour lines of the number, in one transaction.
void savePicker(const QString &sheetId, const QString &conn = DbConnection::mainConnectionName());

// A part line's price and quantity; a labour line's hours (fee follows) or fee.
void setPart(int autoId, Currency price, Currency quantity, const QString &conn = DbConnection::mainConnectionName());
void setPartPrice(int autoId, Currency price, const QString &conn = DbConnection::mainConnectionName());
void setPartQuantity(int autoId, Currency quantity, const QString &conn = DbConnection::mainConnectionName());
void setLabour(int autoId, Currency hours, Currency fee, const QString &conn = DbConnection::mainConnectionName());
void setLabourHours(int autoId, Currency hours, const QString &conn = DbConnection::mainConnectionName());
void setLabourFee(int autoId, Currency fee, const QString &conn = DbConnection::mainConnectionName());
void setTechnician(int autoId, const QString &name, const QString &conn = DbConnection::mainConnectionName());
void setNote(int autoId, const QString &note, const QString &conn = DbConnection::mainConnectionName());
// A quotation's part line: "确认更换" (replacement confirmed) ticked or not.
void setReplace(int autoId, bool replace, const QString &conn = DbConnection::mainConnectionName());

// Holds the order: its held rows (TempSheet kind 6 under the order number) are
// replaced by its lines with the head values (the car number and its brand and model
// with them) and each labour line's main technician (Personnel_Name_wx, as the posted
// labour rows keep it), and the lines are removed; one transaction.
struct HeldOrder {
    QString warehouse, customerId, customerName, date, invoiceNo, handler, carNo, carType, chainId;
};
void hold(const QString &number, const HeldOrder &head, const QString &conn = DbConnection::mainConnectionName());
// Takes a held order over: the lines of `currentNumber` are removed and the held rows
// of `heldId` become lines under the held number, with their main technicians
// (refused with HeldClosed when the order was posted meanwhile); one transaction.
void takeOverHeld(const QString &currentNumber, const QString &heldId, const QString &user,
                  const QString &conn = DbConnection::mainConnectionName());
// Takes a stored quotation over under `newNumber`: the lines of `currentNumber` are
// removed and the quotation's rows become lines (fee = the quotation line's amount,
// note = the quotation's remark); the quotation is not changed; one transaction.
void takeOverQuotation(const QString &currentNumber, const QString &newNumber, const QString &quotationId,
                       const QString &user, const QString &conn = DbConnection::mainConnectionName());
}
}
