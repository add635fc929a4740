#pragma once
// The sales rankings (销售排行), the customer spending ranking (客户消费能力排行) and the
// employee sales summary (员工销售能力分析): sale and return lines (journal kinds 4
// and 5) of a period totalled by goods, goods class, customer, customer type or
// handler.
//
// Long periods read the kept summaries (ix_salerank.sql): partners and handlers per
// day, goods per month with the days outside whole months from the journal. Filters
// the summaries do not carry (warehouse, handler or partner on the goods ranking; the
// class on the employee summary) read the journal. Every typed or chosen value is
// bound; class and type lists travel as one array value.
//
// Ranking rows of the goods and partner rankings carry xssl (quantity: base units,
// Unit_SL, under the goods' main unit), xsje (amount), xscb (cost), lr (profit); the
// goods rows also ll (margin %: lr / xsje × 100, 0 when the amount is 0).
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TMyADOQuery;

namespace SaleRank {
struct GoodsFilter {
    QDate from, to;
    QString partner;     // DW_Name equal (a chosen customer or member)
    QString goodsText;   // contained in the code, name, short name or barcode
    QStringList classes; // P_Specifications among these (empty: any)
    int docType = 0;     // 0 sales and returns, 1 sales, 2 returns
    QString warehouse;   // equal (empty: any)
    QString handler;     // equal (empty: any)
};
// P_ID, P_Name, T_P_Unit (the main unit), P_Type, P_Specifications, NoteName, xssl,
// xsje, xscb, lr, ll; goods whose class has no row in Part_Class are left out. By
// goods code.
void OpenGoods(TMyADOQuery &q, const GoodsFilter &f);
// The class ranking summed from the goods rows of OpenGoods (read from the first row,
// so both rankings cost one reading of the lines): per class P_Specifications,
// NoteName, xssl, xsje, xscb, lr, by class code.
QVector<QVector<QVariant>> ClassRows(TMyADOQuery &goods);

struct CustomerFilter {
    QDate from, to;
    QStringList types; // C_Type among these (empty: any)
    QString text;      // contained in DW_ID, DW_Name, C_Tel or C_NameShort
};
// Lines of customers (DW_ID found in CustomerBasic), counter receipts included:
// DW_ID, DW_Name, xssl, xsje, xscb, lr by customer code.
void OpenCustomers(TMyADOQuery &q, const CustomerFilter &f);
// C_Type, NoteName and the figures, by type (the text is not applied; customers
// whose type has no row in Customer_Type are left out).
void OpenCustomerTypes(TMyADOQuery &q, const CustomerFilter &f);

struct HandlerFilter {
    QDate from, to;
    QString text; // contained in the handler's code, name or short name
};
// Personnel_Name and the figures, counter receipts left out, most quantity first.
void OpenHandlers(TMyADOQuery &q, const HandlerFilter &f);

// Rows of the customer spending and employee summaries, sales and returns apart:
// xssl, xsje (sales), thsl, thje (returns, positive), zsl, zje (net), cb (cost), lr
// (profit), quantities in line units (Sl); most net amount first.
struct SpendFilter {
    QDate from, to;
    QStringList types; // customer types (empty: any)
    QString customer;  // DW_Name equal (empty: any)
};
// 客户消费能力排行: back-office lines only (numbers not beginning "LS") of customers.
// Per customer: khid, khmc, the figures. Per type name: khlx, the figures.
void OpenSpendByCustomer(TMyADOQuery &q, const SpendFilter &f);
void OpenSpendByType(TMyADOQuery &q, const SpendFilter &f);

struct StaffFilter {
    QDate from, to;
    QString handler;     // equal (empty: all)
    QStringList classes; // goods classes (empty: any)
};
// 员工销售汇总: per handler name (an empty name reads "无经办人"): ygmc and the figures.
void OpenStaffSummary(TMyADOQuery &q, const StaffFilter &f);
}
