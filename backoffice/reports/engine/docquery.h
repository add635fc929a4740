#pragma once
// The posted goods documents of one side, as the sales query (sales, exchanges and
// counter receipts PJ_CK.Dj_zt 1, sales returns 2; movement kinds 4 and 5) and the
// purchase query (receipts PJ_RK.Dj_zt 1, returns 2; kinds 2 and 3) show them:
//   - Documents: one row per head, newest first, a page at a time (paging key kv_key);
//   - DocumentLines: the lines of one head (return quantities as magnitudes where the
//     side shows them so);
//   - Summary: per goods item and line unit;
//   - Lines: one row per movement line, newest first, a page at a time;
//   - GoodsLines: every line of one goods item of the side's kinds in a date range (the
//     summary's detail; no other filter);
//   - Classes: per goods class, sold (or received) and returned quantities and amounts.
// Footers of the paged lists come from one aggregate over the whole result (Totals).
//
// Dates compare on the leading 10 characters of Date_Time, both ends included. Every
// typed or chosen value is bound; a search text is matched with ILIKE and "%" on both
// sides; the class list is one bound array.
#include "backoffice/reports/engine/reportsql.h"
#include "core/base/currency.h"
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TMyADOQuery;

namespace DocQuery {
enum class Side { Sales, Purchase };

struct Filter {
    QDate from, to;
    QString search;       // document number or goods text, contained
    int type = 0;         // 0 all, 1 sales (receipts), 2 returns
    QString warehouse;    // equal; empty: any
    QString handler;      // equal; empty: any
    QString partner;      // customer or supplier name, equal; empty: any
    QStringList classes;  // goods class codes; empty: any (documents ignore it)
};

struct Totals {
    qint64 count = 0;
    QHash<QString, Currency> sums;
};
// Opens a prepared aggregate under the planner settings given (none: compiling left
// out) and reads its count "n" and the named sums.
Totals ReadTotals(TMyADOQuery &q, const QStringList &sums, const QStringList &settings = {});

// Documents. Fields: id, Date_Time, partner code and name (C_id, C_Name / Provide_id,
// Provide_Name), W_Name, Personnel_Name, the amounts (sales: YS_je, SS_je, YH_je,
// yfk_je, qk, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, fk_jf, lr; purchase: YF_je, SF_je, YH_je,
// yfk_je, qk), Settlement, InvoiceNO, bz, Dj_zt, kv_key.
void PrepareDocuments(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit);
void OpenDocuments(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit);
// Count and the sums of the documents' amount columns.
Totals DocumentTotals(Side side, const Filter &f, const QString &connectionName = {});
void PrepareDocumentTotals(TMyADOQuery &q, Side side, const Filter &f);

// Lines of document `id` (head kind djZt). Fields: id, Date_Time, DW_Name, W_Name, P_ID,
// P_Name, T_P_Unit, dj, dzl, sl, zje, bz. Sales: a return's sl as magnitude and zje =
// dj·|sl|·dzl, else sl and dj·sl·dzl; purchase: |sl| and dj·|sl| always.
void OpenDocumentLines(TMyADOQuery &q, Side side, const QString &id, int djZt);

// Summary per goods item and unit. Sales fields: P_ID, P_Name, T_P_Unit, P_Type,
// NoteName, xssl, xscb, xsje, lr. Purchase: P_ID, P_Name, T_P_Unit, P_Type, NoteName,
// rksl, rkje (quantity-weighted average price, 0 when the quantities sum to 0), zje.
// Without a number search, partner, warehouse or handler the summary reads whole months
// from the goods-month summary and the other days from the journal (as the line footers
// and the class tab do); ReadFrom::Lines reads every line.
void PrepareSummary(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
void OpenSummary(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
// The summary a page at a time in goods and unit order: the rows after the key
// "<P_ID><TAB><unit>" of the last row shown (kv_key). Without a partner or a search text
// a page walks the goods in code order and sums each one's whole months from the
// goods-month summary and its other days from the journal, both through index look-ups,
// so a page costs its own rows, not the period's; else it is cut from the grouped lines.
void PrepareSummaryPage(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit,
                        ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
void OpenSummaryPage(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit,
                     ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
// The summary's row count and the sums of its quantity and amount columns (sales xssl,
// xscb, xsje, lr; purchase rksl, zje), over the same rows as the summary reads.
Totals SummaryTotals(Side side, const Filter &f, const QString &connectionName = {},
                     ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
void PrepareSummaryTotals(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);

// Lines. Fields: Auto_ID, id, Date_Time, DW_Name, W_Name, P_ID, P_Name, T_P_Unit, dj,
// dzl, sl, zje, bz, Zt, Ztsm, U_Name, Personnel_Name, kv_key; sales also lr; purchase
// also the label fields T_P_Tm, P_Tm, P_Unit, P_Type, P_Brand, P_Address,
// P_RetailPrice, P_Member_Price.
void PrepareLines(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit);
void OpenLines(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit);
// Count and the sums of sl, zje (and lr on the sales side).
Totals LineTotals(Side side, const Filter &f, const QString &connectionName = {},
                  ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
void PrepareLineTotals(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);

// The lines of goods item `goods` of the side's kinds from `from` to `to`, newest first,
// a page at a time. Fields as DocumentLines (signed sl) plus kv_key.
void OpenGoodsLines(TMyADOQuery &q, Side side, const QString &goods, const QDate &from, const QDate &to,
                    const QVariant &after, int limit);

// The per-class table. Sales: splx, xssl, xsje, thsl, thje, zsl, zje; purchase: splx,
// jhsl, jhje, thsl, thje, zsl, zje. Returned quantities and amounts are magnitudes and
// lower zsl and zje. Rows in class-name order.
QStringList ClassFields(Side side);
// Whole months come from the goods-month summary and the other days from the journal,
// unless a partner, warehouse or handler is chosen.
QVector<QVector<QVariant>> Classes(Side side, const Filter &f, const QString &connectionName = {},
                                   ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
void PrepareClasses(TMyADOQuery &q, Side side, const Filter &f, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
}
