#pragma once
// The purchase and sales summaries (采购汇总报表, 销售汇总报表): the receipts and
// returns (sales and returns) of a period totalled per goods item, goods class,
// partner and (sales) employee, one row per key, largest net amount first; the lines
// behind a totals row; and the receipt lines of the purchase price analysis.
//
// Figures, on every tab alike, so the tabs of one summary total the same:
//   quantity  in base units (StockChange.Unit_SL) under the goods' main unit, returns
//             with their stored negative sign: received/sold = Σ of the in-kind,
//             returned = −Σ of the return kind, net = received − returned;
//   amount    Σ Dj × Sl × dzl (kv_LineAmount), the same split;
//   price     (goods rows) net amount ÷ net quantity, 0 when the quantity is 0;
//   cost      (sales) Σ the line's cost (CB_JE, else Cb × Sl), returns negative;
//   profit    (sales) net amount − cost.
// The goods and class tabs keep only goods filed in a class row (Part_Class); the
// partner and employee tabs count every goods item. Lines without a partner name
// count as "无卡会员" (sales customers, one row per partner code), lines without a
// handler as "无经办人". The goods and class tabs read the per-day summary
// (StockDaySum) unless a partner or handler is chosen; the partner tabs and the sales
// employee tab the per-day summary of partners and handlers (kv_SalePartyDay) unless
// a warehouse, a goods text, classes or the other tab's partner or handler is chosen,
// and the partner tabs over a period holding every day of it its totals per partner
// over all days (kv_SalePartyAll); the detail lists read the journal. Every typed or chosen value is bound; the class list is
// one array value.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "backoffice/reports/engine/reportsql.h"
#include "core/base/currency.h"

class TMyADOQuery;

namespace Summaries {
enum class Side { Purchase, Sales };
// Purchase: goods, class, supplier. Sales: goods, class, customer, employee.
enum class Tab { Goods = 0, Class = 1, Partner = 2, Employee = 3 };

extern const QString NoMember;  // "无卡会员"
extern const QString NoHandler; // "无经办人"

struct Filter {
    Side side = Side::Purchase;
    QDate from, to;
    QString search;      // goods code, name, short name or barcode contains it (trimmed; blank: none)
    int kind = 0;        // 0 both kinds, 1 receipts (sales), 2 returns
    QString warehouse;   // equal (empty: any)
    QString handler;     // equal (empty: any)
    QString partner;     // partner name, equal after trimming (empty: any)
    QStringList classes; // class codes (empty: every class)
};

// The kinds of journal line a side reads: the in-kind (2 receipt, 4 sale) and the
// return kind (3, 5).
int InKind(Side side);
int ReturnKind(Side side);

// The fields of a tab's totals, key first:
//   goods    spid, spmc, dw, gg, splx, jhsl|xssl, thsl, zsl, dj, zje [, cb, lr]
//   class    lxid, splx, jhsl|xssl, jhje|xsje, thsl, thje, zsl, zje [, cb, lr]
//   partner  ghsid, ghsmc (purchase) | khid, khmc (sales), then as class
//   employee ygmc, then as class
QString KeyField(Side side, Tab tab);
QString NameField(Side side, Tab tab);

// Opens the totals of `tab`, net amount (zje) descending, then by key.
void OpenTotals(TMyADOQuery &q, const Filter &f, Tab tab, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
void PrepareTotals(TMyADOQuery &q, const Filter &f, Tab tab, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);

// Opens the lines behind a totals row (`key` is the row's key field; for the employee
// tab its name, "无经办人" for lines without a handler): id, Date_Time, DW_Name, W_Name,
// P_ID, P_Name, T_P_Unit, dj, sl, zje = dj × sl. Restricted by the period, the kinds,
// the warehouse, the handler (not on the employee tab) and the partner (goods and
// class tabs only); oldest first.
void OpenDetails(TMyADOQuery &q, const Filter &f, Tab tab, const QString &key);

// The purchase price analysis (商品进价分析): receipt lines (kind 2 only) of a period
// whose goods code, name, short name, barcode or document number contains `search`,
// of the classes listed; oldest first by date and number. Fields: id, Date_Time,
// DW_Name, W_Name, P_ID, P_Name, T_P_Unit, dj, sl, zje = dj × sl, kv_key (paging).
struct PriceFilter {
    QDate from, to;
    QString search;
    QStringList classes;
    QString goods; // one goods code, equal (empty: every goods item); the trend's lines
};
void OpenPriceLines(TMyADOQuery &q, const PriceFilter &f, const QVariant &after, int limit);
void PreparePriceLines(TMyADOQuery &q, const PriceFilter &f, const QVariant &after, int limit);
// The footer over the whole list: rows, Σ sl, Σ zje. Without a search text, classes or
// goods code (the first screen of a period) it is read from the kept period totals,
// else (and with ReadFrom::Lines) summed from the lines.
struct Totals {
    qint64 count = 0;
    QHash<QString, Currency> sums;
};
Totals ReadPriceTotals(const PriceFilter &f, const QString &connectionName = {}, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
void PreparePriceTotals(TMyADOQuery &q, const PriceFilter &f, ReportSql::ReadFrom from = ReportSql::ReadFrom::Best);
}
