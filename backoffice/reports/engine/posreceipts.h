#pragma once
// The counter's receipts as the back office reads them (前台POS销售查询): receipts are
// sales-side heads whose number begins "LS". Three pages and two line lists:
//   - Receipts: heads of kind 1, newest first, a page at a time;
//   - Flow: receipt lines of kind 4, newest first, a page at a time;
//   - Cashiers: per cashier the sums of the heads of any kind;
//   - ReceiptLines: every line of one receipt, any kind;
//   - CashierLines: every receipt line of one cashier in the date range, any kind.
// Dates compare on the leading 10 characters of Date_Time, both ends included; every
// value is bound; search texts are matched with ILIKE and "%" on both sides.
#include "backoffice/reports/engine/docquery.h"
#include "backoffice/reports/engine/reportsql.h"

namespace PosReceipts {
struct Filter {
    QDate from, to;
    QString search;   // 查询条件 (not used by the cashier totals)
    QString handler;  // equal; empty: any
    QString cashier;  // equal; empty: any
};

// The counter's cashiers (operators with the counter flag U_Qt 1), in the order returned.
QStringList CashierNames();

// Fields: id, Date_Time, C_Name, W_Name, Personnel_Name, u_name, YS_je, SS_je, YH_je,
// FK_Xj, FK_Czk, FK_Xyk, FK_Djq, fk_jf, lr, BZ, kv_key.
void PrepareReceipts(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
void OpenReceipts(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
DocQuery::Totals ReceiptTotals(const Filter &f, const QString &connectionName = {});
void PrepareReceiptTotals(TMyADOQuery &q, const Filter &f);

// Fields: id, Date_Time, DW_ID, DW_Name, W_Name, U_Name, P_ID, P_Name, dj, dzl, sl, zje, kv_key.
void PrepareFlow(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
void OpenFlow(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit);
// The flow's footers read the counter's rows of the per-day sale summary
// (kv_SalePartyDay) unless a search text or a cashier is chosen.
DocQuery::Totals FlowTotals(const Filter &f, const QString &connectionName = {},
                            ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
void PrepareFlowTotals(TMyADOQuery &q, const Filter &f, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);

// Fields: u_name, YS, SS, YH, Xj, Czk, Xyk, Djq, jf; cashiers in name order.
void PrepareCashiers(TMyADOQuery &q, const Filter &f);
void OpenCashiers(TMyADOQuery &q, const Filter &f);

// Fields as the flow without U_Name.
void OpenReceiptLines(TMyADOQuery &q, const QString &id);
void OpenCashierLines(TMyADOQuery &q, const QString &cashier, const QDate &from, const QDate &to, const QVariant &after,
                      int limit);
}
