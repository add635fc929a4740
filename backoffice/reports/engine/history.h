#pragma once
// The business history's statements (经营历程): every posted goods document of a
// period, one row per document, movement kind and description (a stock document also
// per line remark), newest first, with the head's amounts; and the same over the
// red-struck copies. Rows have the fields id, Date_Time, dw_Name, ztsm, W_Name,
// Personnel_Name, ys, ss, yh_je, qkje, Settlement, BZ, zt, U_Name (posted also
// yfk_je) and kv_key, the paging key.
//
// Dates compare on the leading 10 characters of the document's date text, both ends
// included. Every typed or chosen value is bound; the number search is ILIKE with
// "%" on both sides over the document number and the invoice number.
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include "core/base/currency.h"

class TMyADOQuery;

namespace History {
// The document-type list, entry by entry (0 "所有单据" .. 9 "捆绑单").
QStringList TypeNames();

struct Filter {
    QDate from, to;
    QString partner;    // partner name, equal (empty: any)
    QString number;     // contained in the document or invoice number
    QString warehouse;  // equal
    QString handler;    // equal
    QString settlement; // equal
    int type = 0;       // entry of TypeNames()
};

enum class Book { Posted, Struck };

// Opens one page of at most `limit` documents after paging key `after` (null: the
// first page), newest first. PreparePage sets the statement and its values only.
void OpenPage(TMyADOQuery &q, Book book, const Filter &f, const QVariant &after, int limit);
void PreparePage(TMyADOQuery &q, Book book, const Filter &f, const QVariant &after, int limit);

// The footer of the whole result: the number of rows and the sums of ys, ss, yh_je
// and qkje, from one aggregate. Best: the posted book over a date range and a
// document type is summed from the heads (each keeps the number of rows its lines
// give and their kind, kv_rows and kv_zt; their sums are kept per day and kind), the
// stock documents from their lines; any other query from its lines. Lines: always
// from the lines (the same figures, the yardstick of the checks).
struct Totals {
    qint64 count = 0;
    QHash<QString, Currency> sums;
};
enum class TotalsFrom { Best, Lines };
Totals ReadTotals(Book book, const Filter &f, const QString &connectionName = {}, TotalsFrom from = TotalsFrom::Best);
void PrepareTotals(TMyADOQuery &q, Book book, const Filter &f, TotalsFrom from = TotalsFrom::Best);
// The session settings ReadTotals runs its aggregate under ("jit = off" ...).
QStringList ShortRangeSettings(Book book, const Filter &f, TotalsFrom from = TotalsFrom::Best);
}
