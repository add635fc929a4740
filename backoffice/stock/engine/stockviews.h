#pragma once
// The stock views' queries: the overview's five (stock per goods, distribution over
// the warehouses, the period's movements, the warehouse and class summaries), the
// average-cost change, the movement detail, one goods item's distribution with its
// sales figures, and its first-in first-out batches. Every stock value is the one of
// kv_StockValue (first-in first-out goods at their open layers' value, the others at
// quantity × unit cost); the detail's balance stays as each journal row recorded it.
// Typed texts, warehouse names and class lists are bound, never pasted into SQL.
#include "core/base/currency.h"
#include "core/base/engineerror.h"
#include "core/db/dbconnection.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace StockViews {

// A value with its own decimals only ("10.5", "3", "-2.25").
QString PlainText(Currency v);

// ---- stock value
struct StockValue {
    Currency quantity, unitCost, value;
};
// The stock of each (goods, warehouse) pair with its value, in one statement; pairs
// without a Stock row are absent from the map.
QMap<QPair<QString, QString>, StockValue> StockValues(const QList<QPair<QString, QString>> &pairs,
                                                      const QString &conn = DbConnection::mainConnectionName());

// ---- the overview
// Lists that can hold every goods item read a page at a time in code order: with
// `limit` > 0 the first `limit` goods after code `after` (null: from the first). Their
// footers come from one aggregate over the whole list.
// A footer over a whole list: the row count and the sums by field.
struct Totals {
    qint64 count = 0;
    QHash<QString, Currency> sums;
};
// The footer an open aggregate query holds: the count first, then `fields` in turn.
Totals ReadTotals(TMyADOQuery &q, const QStringList &fields);

// 库存情况 (p_S_Stock1): P_ID, P_Name, P_Unit, NoteName, P_Type, zsl, zje, P_A_Unit,
// Unit_Connec_BZ, hjwz, cb, Unit_SL, P_RetailPrice, xsze, P_Brand.
void StockList(TMyADOQuery &q, bool hideZero, const QString &warehouse, const QString &text, const QStringList &classes,
               const QVariant &after = {}, int limit = 0);
// count; zsl, zje, xsze.
Totals StockListTotals(bool hideZero, const QString &warehouse, const QString &text, const QStringList &classes,
                       const QString &conn = DbConnection::mainConnectionName());
// 进销存变动情况 (p_S_Stock3) of from..to, `today` closing the later movements.
void Movements(TMyADOQuery &q, const QString &warehouse, const QString &text, const QDate &from, const QDate &to,
               const QDate &today, const QString &chainId = {});
struct MovementFilter {
    QString warehouse; // empty: every warehouse
    QString text;      // as typed
    QDate from, to, today;
};
// The fields a footer sums: every number column of the list.
QStringList MovementSumFields();
void MovementPage(TMyADOQuery &q, const MovementFilter &f, const QVariant &after, int limit);
// Without a search text from the kept totals per warehouse and kind (kv_S_Stock3Totals);
// with one, by adding up the goods the text finds.
Totals MovementTotals(const MovementFilter &f, const QString &conn = DbConnection::mainConnectionName());
// 仓库分类汇总: w_name, zsl, zcb, zje per warehouse of `warehouses`.
void WarehouseSummary(TMyADOQuery &q, const QStringList &warehouses);
// 商品分类汇总: NoteName, P_Specifications, zsl, zcb, zje per class (all warehouses);
// `classes` empty: every class.
void ClassSummary(TMyADOQuery &q, const QStringList &classes);

// 库存分布情况: one row per goods item (P_ID, P_Name, P_Unit, P_Type, NoteName,
// P_NameShort), five columns per warehouse shown, named by DistributionField, then
// sl, cbzj, xszj and P_RetailPrice; `text` contained in code, name or short code.
struct Warehouse {
    QString name, id;
};
QList<Warehouse> Warehouses(const QStringList &names);
// "F_" + warehouse id + suffix ("_sl", "_cb", "_cbzj", "_xsj", "_xszj").
QString DistributionField(const QString &wareId, const char *suffix);
// With `limit` > 0 one page in code order: the first `limit` goods after code `after`
// (null: from the first); each page reads only its own goods' stock rows.
void Distribution(TMyADOQuery &q, const QList<Warehouse> &shown, const QString &text, const QVariant &after = {},
                  int limit = 0);
// The footer of the whole list: goods count and the sums of sl, cbzj and xszj.
struct DistributionSums {
    qint64 count = 0;
    Currency quantity, cost, retail;
};
DistributionSums DistributionTotals(const QList<Warehouse> &shown, const QString &text,
                                    const QString &conn = DbConnection::mainConnectionName());

// The average-cost change of goods in a warehouse, in one transaction under the row's
// lock: Part_CB set to the new cost and the row's value to quantity × the new cost, one
// CB_Change row with the old unit cost, the quantity and the exact value the change
// moved the row by (CB_JE), one UseLog row. First-in first-out goods are refused
// (FifoCostChange): their value lies in their layers.
struct CostChange {
    QString goods, warehouse;
    Currency newCost;
    QString newCostText;   // as typed, for the log
    QString operatorName;
};
void ChangeAverageCost(const CostChange &c, const QString &conn = DbConnection::mainConnectionName());

// ---- movement detail
// The kinds of each position of the detail's "单据类型" list (0: every kind).
QList<int> DetailKinds(int position);
struct DetailFilter {
    QDate from, to;
    QString warehouse;  // empty: all
    int kindPosition = 0;
    QString goods;      // one goods item (exact code); wins over `text`
    QString text;       // contained in code, name, short code, barcode, model or specification
};
// id, zt, ztsm, P_ID, p_name, sj, KC_sl, cb, Date_Time, T_P_Unit, U_Name, W_Name,
// Personnel_Name, Settlement, bz, zje, rsl, rsj, rzje, csl, csj, czje, cbzje; by date
// and entry.
void Detail(TMyADOQuery &q, const DetailFilter &f);
// Stock of goods in a warehouse (empty: all warehouses).
Currency StockQuantity(const QString &goods, const QString &warehouse);
// The goods' costing method.
QString Costing(const QString &goods);

// ---- one goods item
// w_name, Part_SL, Part_CB (value ÷ quantity), zje of the goods' Stock rows in `warehouses`.
void GoodsStock(TMyADOQuery &q, const QString &goods, const QStringList &warehouses);
// Sales (kinds 4 and 5) of the branch: today, this month, this year.
struct SalesFigures {
    Currency quantity[3], amount[3], profit[3];
};
SalesFigures Sales(const QString &goods, const QString &chainId, const QDate &today);
// Batches: id, Date_Time, T_P_Unit, T_P_Tm, Dj, dzl, Sl, zje, W_Name, Useful_Life, zt,
// t_sl of the goods' layer rows (exhausted ones too), of `warehouse` unless empty, by date.
void Batches(TMyADOQuery &q, const QString &goods, const QString &warehouse);
}
