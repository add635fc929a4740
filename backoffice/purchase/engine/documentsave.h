#pragma once
// Saving purchase receipts and returns: the calls behind the receipt form's SaveRK
// and the return form's SaveTH, and the renumbering when a form's date changes.
//
//   Posting::Document d = ...;                         // from the form's fields
//   for (int i : Posting::LinesNeedingCost(d)) d.lines[i].cost = askedCost;  // before saving
//   const QString no = PurchaseSave::SaveRK(d);      // or SaveTH(d, fromReceipt)
//
// Every question (price alert, stock question, typed costs) comes before the call; the
// call posts in one transaction and returns the posted number, or throws
// Refusal (the text to show, the field it is about) or DbError. A failure
// changes nothing. Amounts are passed as the form shows them: the return's head stores
// them with the signs turned round.
#include "core/db/dbconnection.h"
#include "core/db/keptstatements.h"
#include "core/posting/documentposting.h"

namespace PurchaseSave {
// The price alert's lines of the receipt `number` (work lines): those whose price per
// main unit lies above the goods' last purchase price by more than `rate`, in line order.
struct PriceAlert {
    QString name;      // P_Name
    Currency latest;   // Lately_PurchasePrice
    Currency price;    // the line's price per main unit
};
QList<PriceAlert> PriceAlerts(const QString &number, Currency rate, const QString &conn = DbConnection::mainConnectionName());
// The same read inside a batch of reads (the form's save reads), and its rows.
DMx::KeptRead PriceAlertsRead(const QString &number, Currency rate);
QList<PriceAlert> PriceAlerts(DMx::KeptRows rows);
// The goods of the return `number` (work lines) whose stock in `warehouse` is below
// what the return takes (main units, summed per goods), in goods order.
struct Shortage {
    QString goods;
    Currency stock, quantity;
};
QList<Shortage> Shortages(const QString &number, const QString &warehouse,
                          const QString &conn = DbConnection::mainConnectionName());
DMx::KeptRead ShortagesRead(const QString &number, const QString &warehouse);
QList<Shortage> Shortages(DMx::KeptRows rows);

// Purchase receipt ("RK"). Returns the posted number.
QString SaveRK(const Posting::Document &d, const QString &conn = DbConnection::mainConnectionName());
// Purchase return ("CT"); `d.sourceId` names the receipt it was built from, if any.
QString SaveTH(const Posting::Document &d, const QString &conn = DbConnection::mainConnectionName());

// The number a form shows after its date changed to `date`: the next free number of
// that day, with the form's work lines moved from `number` to it, in one transaction
// (a failure keeps the old number and lines). `receipt` false: a return.
QString Renumber(const QString &number, const QDate &date, bool receipt, const QString &operatorName,
                 const QString &operatorCode, const QString &conn = DbConnection::mainConnectionName());
}
