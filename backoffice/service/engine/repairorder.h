#pragma once
// Repair orders ("维修单"): numbers, the customer's cars, the lists the dialog shows,
// the checks before posting and the posting call.
//
// A repair order is work lines in T_Table under its number while it is entered (part
// lines wx_zt 0, labour lines wx_zt 1; WorkTables::Repair writes them). Posting is one
// server call (p_PostRepair), one statement and so one transaction: it claims the
// number again (the next free serial of the day when another order took it meanwhile,
// the lines moving with it), locks the parts' Stock rows in the engine's global order, and writes the head
// (PJ_CK kind 4), the customer's debt, the receipt record, stock and journal rows, the
// parts cost, the labour rows and the held rows taken over, then removes the lines.
#include "core/base/currency.h"
#include "core/base/engineerror.h"
#include "core/db/dbconnection.h"
#include "core/db/keptstatements.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class TMyADOQuery;

namespace RepairOrder {

// "WX" + yyyymmdd of `day` + the two-digit seconds of `now` + "-" + a serial one above
// the highest of the day's posted, struck and held repair orders ("0001" first).
QString NextOrderNumber(const QDate &day, const QTime &now = QTime::currentTime(),
                        const QString &conn = DbConnection::mainConnectionName());

// The dialog's choice lists, each in its table's order: warehouses, handlers in use,
// settlement accounts.
struct Choices {
    QStringList warehouses, handlers, settlements;
};
Choices choices(const QString &conn = DbConnection::mainConnectionName());

struct Car {
    QString customerId, carNo, carType;
};
// The cars of a customer, in the table's order.
QList<Car> carsOf(const QString &customerId, const QString &conn = DbConnection::mainConnectionName());
// The car with that number (the first row found); nullopt when none.
std::optional<Car> carByNumber(const QString &carNo, const QString &conn = DbConnection::mainConnectionName());

// The dialog's two lists for the number: parts (Auto_ID, P_ID, P_Name, P_Unit, P_Type,
// P_Specifications, P_Brand, P_Address, P_Import, dj, sl, zje, bz, Replace_ZT) and
// labour (Auto_ID, P_ID, R_Name, dj, sl, ze, bz, Personnel_Name, R_FetchMoney), in
// entry order.
void openParts(TMyADOQuery &q, const QString &number);
void openLabour(TMyADOQuery &q, const QString &number);
// The same as reads (kept prepared by the lines grids): the number's parts or labour,
// or the one line with that Auto_ID.
DMx::KeptRead partsRead(const QString &number);
DMx::KeptRead partRead(int autoId);
DMx::KeptRead labourRead(const QString &number);
DMx::KeptRead labourLineRead(int autoId);
// The staged goods of the goods picker for the number, and the customer's earlier
// purchases (sales and returns, newest first).
void openStagedParts(TMyADOQuery &q, const QString &number);
void openCustomerHistory(TMyADOQuery &q, const QString &customerName);

// Before posting (read only). The parts whose summed quantity exceeds the stock of the
// warehouse (goods without a Stock row there are not listed): one text line per goods,
// "配件编码：" code "  库存数量：" stock "  销售数量：" quantity and a line break. Part
// lines only: a labour line whose code equals a goods code is no part.
QString shortageList(const QString &number, const QString &warehouse,
                     const QString &conn = DbConnection::mainConnectionName());
// The part lines priced below the goods' minimum price: "配件名称：" name "  最低售价："
// minimum "元  本次售价：" price "元" and a line break each.
QString belowMinimumList(const QString &number, const QString &conn = DbConnection::mainConnectionName());
// The same reads, for a batch of reads (DMx::KeptBatch): one row, column "list".
DMx::KeptRead shortageRead(const QString &number, const QString &warehouse);
DMx::KeptRead belowMinimumRead(const QString &number);
// The lists the dialog asks about before posting, the ones wanted read in one round
// trip (a list not wanted comes back empty).
struct Lists {
    QString shortage, belowMinimum;
};
Lists listsBeforePosting(const QString &number, const QString &warehouse, bool shortage, bool belowMinimum,
                         const QString &conn = DbConnection::mainConnectionName());

struct Order {
    QString number;
    QDate date = QDate::currentDate();
    QTime time = QTime::currentTime(); // the posting time, taken once at the start
    QString operatorName = QStringLiteral("admin");
    QString warehouse, customerId, customerName, invoiceNo, settlement, handler, memo;
    QString carNo, linkman, tel, carType;
    QDate deliveryDate = QDate::currentDate();
    std::optional<QDate> repayDate;    // "还款日期" ticked
    Currency other, paid, discount;
    bool allowNegative = false;        // Sys_Setup.Fkc
};
// The amounts of the order's lines as the posting takes them: parts (price x whole
// quantity) and labour fees.
struct Totals {
    Currency parts, labour;
};
Totals totals(const QString &number, const QString &conn = DbConnection::mainConnectionName());

// Posts the order (the checks and questions already done) in one statement, its own
// transaction; returns the number it was posted under. A refusal (shortage under the
// lock, bad quantity or price, numbers used up) rolls back and throws
// Refusal; any other database error DbError.
QString post(const Order &order, const QString &conn = DbConnection::mainConnectionName());

// The number and the posting on one connection; their statements stay prepared on
// the connection (one round trip per call), as the free functions' do. Not shared
// between threads.
class Session {
public:
    explicit Session(const QString &conn = DbConnection::mainConnectionName());
    QString nextOrderNumber(const QDate &day, const QTime &now = QTime::currentTime());
    QString post(const Order &order);

private:
    QString m_conn;
};
}
