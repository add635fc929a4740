#pragma once
// Posting sales, sales returns and exchanges: the calls behind the sale form's SaveXS,
// the return form's SaveXSTH and the exchange form's SaveHH, and their numbering.
//
//   // before the call, outside any transaction: the questions of SalesChecks
//   for (const auto &q : SalesChecks::beforeSale(number, warehouse, switches)) ...;
//   d.typedCosts = typedCosts;                   // SalesChecks::costNeeds, asked first
//   const QString no = SalesSave::SaveXS(d);        // or SaveXSTH(d), SaveHH(d)
//
// Each call is one transaction: it claims the number (the one given, or the next free
// one of that day and operator when another save took it; the work lines move with
// it), posts every line (stock, cost, first-in first-out layers, commission, journal
// rows), writes the head (customer balance, receipt row, held sale or order reduced,
// work lines removed) and the operation log row (under a savepoint: a failure to log
// never stops the posting; an exchange logs nothing). It returns the posted number,
// or throws Refusal (the text to show, the field it is about) or DbError
// (the server's text; the forms show it titled "保存失败"). A failure changes nothing.
//
// The document (Posting::Document) carries the head as the form shows it:
//   number, date, warehouse, partnerId/partnerName (customer id, name as shown),
//   settlement, handler, invoiceNo, remark, operatorName/operatorCode, chainId,
//   due/paid/discount (YS, SS, YH; a return: YF, SF, YH), prepay (YFK, the sale and
//   the receive direction of an exchange only), allowNegative (Sys_Setup.Fkc),
//   repayDate ("还款日期" ticked: its date), heldId (Temp_ID), orderId (XSDD_ID),
//   sourceId (a return: the sale it was copied from), returnWarehouse (an exchange:
//   where the goods taken back go; `warehouse` is the outgoing one).
// Amounts are given positive, as shown; the return's head stores them negated, and the
// exchange's head when the goods taken back are worth more than those given out.
// Lines: leave `lines` empty to post the form's work lines (T_Table under `number`);
// an exchange's goods taken back are its lines with a negative quantity.
#include "core/db/dbconnection.h"
#include "core/posting/documentposting.h"
#include <QDate>
#include <QString>

namespace SalesSave {

enum class Sheet {
    Sale,     // "CK"
    Return,   // "XT"
    Exchange, // "HH"
};

// Sale: stock kind 4, head PJ_CK kind 1. Returns the posted number.
QString SaveXS(const Posting::Document &d, const QString &conn = DbConnection::mainConnectionName());
// Sales return: stock kind 5 (each row a first-in first-out layer at its cost), head
// PJ_CK kind 2; with `d.sourceId` the sale is marked returned (th_zt 1) and its
// first-in first-out goods come back at that sale's cost per base unit.
QString SaveXSTH(const Posting::Document &d, const QString &conn = DbConnection::mainConnectionName());
// Exchange: goods taken back into `d.returnWarehouse` first, then the given-out goods
// from `d.warehouse` (refused with "请选择换出仓库！" when it is empty), all stock
// kind 4; head PJ_CK kind 1; in the refund direction no prepayment is deducted.
QString SaveHH(const Posting::Document &d, const QString &conn = DbConnection::mainConnectionName());

// The number a new sheet shows (GetCKid, GetXTid, GetHHid): the next serial of the
// day's posted documents of that kind and operator, passing over numbers under which
// work lines wait or that another open form shows (DocNumbers::shownNumbers), so two
// sheets never share a number and lines.
QString NextNumber(Sheet sheet, const QDate &date, const QString &operatorName, const QString &operatorCode,
                   const QString &conn = DbConnection::mainConnectionName());
// The number after the sheet's date changed to `date`: the next free number of that
// day, with the sheet's work lines moved to it, in one transaction. A failure keeps
// the old number and lines and throws.
QString Renumber(Sheet sheet, const QString &number, const QDate &date, const QString &operatorName,
                 const QString &operatorCode, const QString &conn = DbConnection::mainConnectionName());
}
