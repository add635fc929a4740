#pragma once
// The repair queries ("维修查询"): four read-only views of posted repair work.
//   Orders: the repair bills (PJ_CK kind 4) with what is owed and the profit.
//   Items:  the journal lines whose code is a repair item's, with their bill's car.
//   Parts:  every goods line of a PJ_CK document (sales, returns, counter receipts and
//           repair bills alike), with its amount and profit.
//   Staff:  the repair item lines of repair orders per technician.
// The first three read page by page (newest first, key "kv_key") and give their
// footer totals apart; texts match where they occur in the column, in any case; every
// value is bound. Dates are "yyyy-MM-dd", both ends included.
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TMyADOQuery;

namespace RepairQueries {

struct Totals {
    qint64 count = 0;
    QHash<QString, Currency> sums; // by field name, lower case
};

// Page 1. Conditions apply only when given: customer (code or name contains), car
// number (contains), document number (number or invoice number contains; a condition
// of its own), handler and car type (equal). `owing`: every order whose due less paid
// and discount is not 0, whatever its date.
struct OrderFilter {
    QString from, to, customer, carNo, number, handler, carType;
    bool owing = false;
};
// id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, CType, CarNO, pj_je, wx_je, Other_je, YS_je,
// SS_je, YH_je, qk, Personnel_Name, Settlement, bz, Dj_zt, lr, XS_CB, kv_key.
void openOrders(TMyADOQuery &q, const OrderFilter &f, const QVariant &after, int limit);
// count; pj_je, wx_je, other_je, ys_je, ss_je, yh_je, qk, lr.
Totals orderTotals(const OrderFilter &f, const QString &conn = DbConnection::mainConnectionName());

// Page 2: technician and car type equal; customer (DW_Name), car number, order number
// and item (code, name or short name) contain. No technician: all; an empty one: the
// lines without a technician.
struct ItemFilter {
    QString from, to, carType, customer, carNo, number, item;
    std::optional<QString> technician;
};
// id, zt, P_ID, dj, sl, ze, Date_Time, U_Name, W_Name, DW_ID, DW_Name, Personnel_Name,
// Personnel_Name_wx, Settlement, wx_zt, CarNO, CType, R_Name, kv_key.
void openItems(TMyADOQuery &q, const ItemFilter &f, const QVariant &after, int limit);
// count; sl, ze.
Totals itemTotals(const ItemFilter &f, const QString &conn = DbConnection::mainConnectionName());

// Page 3: handler and car type equal; customer (DW_Name), car number, document number
// and goods (code, name or short name) contain.
struct PartFilter {
    QString from, to, handler, carType, customer, carNo, number, goods;
};
// id, Zt, Ztsm, P_ID, P_Name, P_Unit, CarNO, CType, Dj, sl, zje, lr, Date_Time, U_Name,
// W_Name, DW_Name, Personnel_Name, kv_key.
void openParts(TMyADOQuery &q, const PartFilter &f, const QVariant &after, int limit);
// count; sl, zje, lr.
Totals partTotals(const PartFilter &f, const QString &conn = DbConnection::mainConnectionName());

// Page 4: Personnel_Name_wx, cs (lines), zsl (hours), zje (fees), tcje (commission),
// by technician; an empty technician means all.
void openStaff(TMyADOQuery &q, const QString &from, const QString &to, const QString &technician);

// The filter lists: active handlers, active technicians (Personnel_Repair), the car
// types of the sales heads, the active customers' names.
struct Lists {
    QStringList handlers, technicians, carTypes, customers;
};
Lists lists(const QString &conn = DbConnection::mainConnectionName());
}
