#pragma once
// The counter's shift work without widgets: held sales, receipts to reprint, the
// shift's sales records and the handover figures, on the working connection (the
// server online, the offline file offline) with the same rules on both.
//
// Every list shows only the given operator's rows; a window is two date-time texts
// "yyyy-mm-dd hh:mm:ss" compared with Date_Time as text, both ends included; typed
// values are bound. Money and quantities come back as Currency (QVariant) whatever
// the side; a line's price and amount are rounded to two decimals as the sale screen
// shows them (LineAmount), and every sum adds those.
#include "core/base/currency.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace Pos::Shift {

struct Window {
    QString from, to;
};

// The quick picks of the shift windows. Held sales and reprints start their days at
// 00:01:01 and take "本年" as the last 365 days, "今天" keeping the times of day of
// `current`; the records and the handover start at 00:00:00 and take "本年" from
// 1 January. The week starts on Monday.
enum class Pick { Today, Yesterday, ThisWeek, ThisMonth, ThisYear, All };
Window HeldPick(Pick pick, const QDateTime &now, const Window &current);
Window ShiftPick(Pick pick, const QDateTime &now);
// The captions of the picks in their order ("今天" ... "所有").
QStringList PickCaptions();

// The start of the current shift: [KvCSPOS] DL_sj of Sys_Setup.ini, else `now`.
QString ShiftStart(const QDateTime &now = QDateTime::currentDateTime());
QString DateTimeText(const QDateTime &t);

// Rows of a list: field names and one value per field.
struct Rows {
    QStringList fields;
    QVector<QVector<QVariant>> rows;
    int size() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    int column(const QString &field) const; // -1 when absent
    QVariant value(int row, const QString &field) const;
    QString text(int row, const QString &field) const { return value(row, field).toString(); }
    Currency money(int row, const QString &field) const;
};

// ---- Held sales (TempSheet rows of kind 4)
struct HeldFilter {
    Window window;
    QString handler; // empty: every handler
    QString number;  // part of the held id; empty: any
};
// id, W_Name, Personnel_Name, Provide_id, Provide_Name, Date_Time, zje; newest first.
Rows HeldList(const QString &user, const HeldFilter &f);
// P_ID, P_Name, T_P_Unit, dj, dzl, zhj, sl, zje of one held sale.
Rows HeldLines(const QString &heldId);
void DeleteHeld(const QString &heldId, const QString &user);

// ---- Receipts (PJ_CK) to reprint
struct ReprintFilter {
    Window window;
    QString handler; // empty: every handler
    QString number;  // part of the document number; empty: any
};
// id, W_Name, Personnel_Name, C_id, C_Name, Date_Time, SS_je; any document kind.
Rows ReprintList(const QString &user, const ReprintFilter &f);
// P_ID, P_Name, T_P_Unit, T_P_Tm, dj, sl, zhj, dzl, zje of one document.
Rows DocumentLines(const QString &number);

// ---- Shift sales records (the operator's "LS" receipts)
struct RecordFilter {
    Window window;
    QString text;            // part of a number, member, goods ...; empty: none
    QStringList classCodes;  // goods classes; empty: every class
};
// id, Date_Time, C_id, C_Name, W_Name, Personnel_Name, YS_je, SS_je, YH_je, FK_Xj,
// FK_Czk, FK_Xyk, FK_Djq, fk_jf, bz; newest first. The class filter does not apply.
Rows RecordDocuments(const QString &user, const RecordFilter &f);
// P_ID, P_Name, T_P_Unit, P_Type, P_Brand, NoteName, xssl, xsje per goods and unit.
Rows RecordSummary(const QString &user, const RecordFilter &f);
// id, Date_Time, DW_ID, DW_Name, W_Name, P_ID, P_Name, T_P_Unit, dj, dzl, zhj, sl,
// zje, Personnel_Name; newest first.
Rows RecordLines(const QString &user, const RecordFilter &f);

// ---- Handover figures of a shift (the operator's "LS" receipts)
struct HandoverTotals {
    Currency ys, ss, yh, xj, czk, xyk, djq, jf;
    Currency quantity; // base quantities sold (returns taken off)
};
HandoverTotals ShiftTotals(const QString &user, const Window &w);
// P_ID, P_Name, P_Type, P_Unit, P_Brand, zsl, zje per goods item: zsl sums the
// quantities in the goods item's base unit (a case of 12 counts 12).
Rows ShiftSummary(const QString &user, const Window &w);
// id, Date_Time, P_ID, P_Name, P_Unit, dj, dzl, zhj, sl, zje, W_Name, DW_ID, DW_Name,
// Personnel_Name of the shift's lines, in time order.
Rows ShiftLines(const QString &user, const Window &w);

// ---- Counter returns
// Goods to take back, found by part of code, name, short name, type, brand or
// barcode: the warehouse's stock goods (with their stock) and the goods kept without
// stock (stock 0). P_ID, P_Name, P_Unit, P_Type, cx (class name), P_tm,
// P_RetailPrice, Part_SL.
Rows ReturnGoods(const QString &text, const QString &warehouse);
// Sales (PJ_CK kind 1) whose number contains the text: id, Date_Time, C_id, C_Name,
// W_Name, Personnel_Name, YS_je, SS_je, YH_je, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, fk_jf, bz.
Rows ReturnDocuments(const QString &text);
// The posted lines of a sale as return lines: P_ID, P_Name, T_P_Unit, dj, sl, dzl,
// Part_SL (stock in the line's warehouse, 0 for goods kept without stock), DW_ID.
Rows ReturnDocumentLines(const QString &number);

// True when the cashier of Pos::DM() holds counter right `position` (1-based in
// U_POS; "admin" holds every right, 0 needs none).
bool HasRight(int position);

// ---- Screen lock
// True when `typed` is the stored password of operator `user` (an empty one only
// for an empty stored password).
bool OperatorPasswordMatches(const QString &user, const QString &typed);
}
