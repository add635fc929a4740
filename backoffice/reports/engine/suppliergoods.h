#pragma once
// Supplier goods sales (供货商商品销售查询): per supplier and goods item bought in a
// period (purchase receipts and returns), what was bought, what the goods item sold in
// the same period (all customers) and its stock now (all warehouses). Quantities are
// base units (Unit_SL) under the goods' main unit.
// Fields: spid, spmc, dw (main unit), gg, ghsid, ghsmc, jhsl, jhzje, xssl, xszje, xscb,
// xslr, kcsl, kczje, kv_key; by goods code, then supplier name and code (a missing name
// or code counts as empty).
//
// The list reads a page at a time: the rows after the key kv_key of the last row shown
// (null: from the start), at most `limit`. The footer comes from one aggregate over the
// whole list (Totals): the row count and the sums of the shown figures, a goods item's
// sales and stock counted once per row of it, as the rows add up. The pages read the
// lines of their goods; the footer reads kept figures (purchases per day, goods item
// and supplier, sales from the day summary, stock from the per-goods stock summary),
// never the period's lines or the stock rows.
#include "backoffice/reports/engine/docquery.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace SupplierGoods {
struct Filter {
    QDate from, to;
    QString supplier;  // DW_Name equal, as typed (empty: any)
    QString goodsText; // contained in the code, name, short name or barcode
};
void PreparePage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
void OpenPage(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
// Count "n" and the sums of jhsl, jhzje, xssl, xszje, xscb, xslr, kcsl, kczje.
QStringList SumFields();
void PrepareTotals(TMyADOQuery &q, const Filter &f);
// The session settings ReadTotals runs the footer under.
QStringList TotalsSettings(const Filter &f);
DocQuery::Totals ReadTotals(const Filter &f, const QString &connectionName = {});

// The goods item's lines of the period, every partner: 0 purchases and sales, 1
// purchases (kinds 2, 3), 2 sales (kinds 4, 5). Fields Auto_ID, id, Zt, Ztsm, P_ID,
// P_Name, T_P_Unit, Dj, dzl, sl, zje, Date_Time, U_Name, W_Name, DW_Name,
// Personnel_Name, Compare_ZW; oldest first.
void OpenLines(TMyADOQuery &q, const QString &goods, const QDate &from, const QDate &to, int which);
}
