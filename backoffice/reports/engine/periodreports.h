#pragma once
// The daily and monthly sales reports (销售日报, 销售月报) and the monthly purchase
// and sales analyses (商品进货月分析, 商品销售月分析).
//
// Sales report: one row per calendar day (month) of the range, ascending, zeros where
// nothing happened. Goods figures from the sale and sales-return lines (kinds 4, 5):
// xssl Σ quantity in base units (Unit_SL), xsje Σ Dj × Sl × dzl, xscb Σ cost (CB_JE,
// else Cb × Sl), xslr = xsje − xscb; returns enter with their stored negative sign.
// Money figures from the sales and sales-return heads (PJ_CK.Dj_zt 1, 2): ysje, ssje,
// yhje, qkje (YS − SS − YH − yfk), yfkje, xj, czk, xyk, djq, jf. Repair bills,
// receipts and repair use take no part. An operator, when chosen, restricts both
// (StockChange.U_Name, PJ_CK.U_Name). Without an operator the goods figures come from
// the per-day sale summary (kv_SalePartyDay); the money figures always from the heads'
// kept day sums (TakingsDaySum, of kinds 1 and 2).
//
// Monthly analysis: one row per goods item moved in the year (purchase: opening stock,
// receipts and returns, kinds 1 to 3; sales: kinds 4, 5), with the quantity (base
// units) and amount (Dj × Sl × dzl) of each month in sl1 … sl12, je1 … je12 and the
// year's sums zsl, zje; goods code order. Without a partner the pages come from the
// per-day summary (StockDaySum), without a warehouse the whole list from the
// goods-month summary (kv_GoodsUnitMonth), and the footers, of every warehouse or of
// one, from the goods-year figure (kv_GoodsYearSum); with a partner all from the
// journal.
#include "backoffice/reports/engine/docquery.h"
#include "backoffice/reports/engine/keyedtotals.h"
#include "backoffice/reports/engine/reportsql.h"
#include "backoffice/reports/engine/summaries.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace PeriodReports {
enum class Period { Day, Month };

// The keys of every period from `from` to `to` ("yyyy-MM-dd" or "yyyy-MM"), ascending;
// none when `from` is later than `to`.
QStringList PeriodKeys(Period period, const QDate &from, const QDate &to);

struct SalesFilter {
    Period period = Period::Day;
    QDate from, to;
    QString operatorName; // empty: every operator
};

// The operators of the operator list, in the order of their codes.
QStringList OperatorNames();
// The report's fields in their declared order.
QStringList SalesFields();
// `from` Lines sums the journal and the heads afresh (the yardstick of the checks).
KeyedTotals SalesReport(const SalesFilter &f, const QString &connectionName = {}, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
// The sale and return lines of one period (`key` as PeriodKeys gives it), every
// operator: id, Date_Time, DW_Name, W_Name, P_ID, P_Name, T_P_Unit, dj, dzl, sl,
// zje = dj × sl × dzl, bz, Auto_ID, Zt, Ztsm, U_Name, Personnel_Name, Compare_ZW.
void OpenPeriodLines(TMyADOQuery &q, const QString &key);

struct MonthFilter {
    Summaries::Side side = Summaries::Side::Purchase;
    int year = 0;
    QStringList classes; // class codes (empty: every class)
    QString warehouse;   // equal (empty: any)
    QString partner;     // DW_Name equal, as typed (empty: any)
    QString search;      // contained, as typed, in code, name, short name or barcode (blank: none)
};
// spid, spmc, dw, gg, zsl, zje, sl1 … sl12, je1 … je12.
QStringList MonthFields();
void OpenMonthAnalysis(TMyADOQuery &q, const MonthFilter &f);
// The same rows a page at a time in goods order (paging key kv_key, the goods code),
// and their footers: n goods and the sums of zsl, zje, sl1 … sl12, je1 … je12 over the
// whole result (MonthSumFields).
void PrepareMonthAnalysisPage(TMyADOQuery &q, const MonthFilter &f, const QVariant &after, int limit);
void OpenMonthAnalysisPage(TMyADOQuery &q, const MonthFilter &f, const QVariant &after, int limit);
QStringList MonthSumFields();
void PrepareMonthAnalysisTotals(TMyADOQuery &q, const MonthFilter &f);
DocQuery::Totals MonthAnalysisTotals(const MonthFilter &f, const QString &connectionName = {});
}
