#pragma once
// Test data for postings: the posting objects installed, goods, partners and accounts
// added, and the invariants a posting must keep (stock equals the movements, layers
// within what came in). Postings themselves go through the engine (core/posting).
// Shared by the posting tests, the document tests and bench/posting; GUI-free and
// gtest-free, so benchmarks can compile it too.
#include "core/base/codes.h"
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QString>

namespace PostingFixture {

inline const QString Fifo = Codes::Costing::Fifo.toString();
inline const QString Average = Codes::Costing::WeightedAverage.toString();
inline const QString Manual = Codes::Costing::Manual.toString();

// Makes sure the upgraded account set holds the posting objects (installs their
// scripts when a database was upgraded without them).
void ensureSchema(const QString &conn = DbConnection::mainConnectionName());
// Installs one object script from the program's resources.
void installObject(const QString &name, const QString &conn = DbConnection::mainConnectionName());

struct Goods {
    QString id;
    QString name;
    QString costing = Average;
    QString unit = QStringLiteral("个");
    QString auxUnit;
    int unitConnec = 0;
    int kcSp = 0;
    int tc = 0;
    Currency tcMoney;
    Currency minimumPrice;
};
void addGoods(const Goods &g, const QString &conn = DbConnection::mainConnectionName());
void addSettlement(const QString &name, Currency opening, const QString &conn = DbConnection::mainConnectionName());
void addCustomer(const QString &id, const QString &name, const QString &conn = DbConnection::mainConnectionName());
void addSupplier(const QString &id, const QString &name, const QString &conn = DbConnection::mainConnectionName());

// ---- invariants
// Stock quantity of goods and warehouse (0 without a row).
Currency stockOf(const QString &goods, const QString &warehouse, const QString &conn = DbConnection::mainConnectionName());
// Sum of the goods' movements in the warehouse in base units (in kinds add, out kinds take).
Currency movementSum(const QString &goods, const QString &warehouse, const QString &conn = DbConnection::mainConnectionName());
// Sum of the open layers' remainders (inbound rows and an exchange's goods taken back).
Currency openLayers(const QString &goods, const QString &warehouse, const QString &conn = DbConnection::mainConnectionName());
// Number of layers whose remainder is below 0 or above what came in, or whose spent
// flag (Layer_Spent) does not follow the remainder.
int badLayers(const QString &conn = DbConnection::mainConnectionName());
// Rows where the stock summaries (per day and goods; per day or month, warehouse and
// kind; over all history per goods and warehouse; the goods and repair item lines of
// sales-side documents per day; the rankings' sums per partner and handler) and a fresh
// sum of the journal differ, and those where the sales heads' totals (per customer;
// per day, warehouse and operator) and a fresh sum of the heads differ.
int summaryDifferences(const QString &conn = DbConnection::mainConnectionName());
// The books' invariants after any sequence of postings, one text per fault found
// (empty: all hold). Per goods item kept in stock and warehouse:
//   - the stock quantity equals the sum of its movements in base units;
//   - first in, first out: the open layers hold the stock (nothing when it is 0 or
//     below) and the stored value is what they are worth;
//   - average and manual cost: the exact value kept is quantity × unit cost, to the
//     unit cost's four decimals, and nothing when the quantity is 0;
//   - no value created or lost: what came in (receipts, returns, overflows, count
//     gains, transfers and splits in) less what went out (cost of sales, returns to
//     suppliers, losses, count losses, transfers and splits out), plus what average-
//     cost changes moved the value by, equals the exact value kept (first in, first
//     out: the stock value);
//   - every first-in first-out layer within what came in (badLayers).
// Per goods item: the kept stock totals (StockGoodsSum, folded first) equal its stock
// rows summed anew (rows, quantity, value both ways).
// Per settlement account: the kept balance equals the opening amount plus every
// movement (a counter receipt moves it by the money paid: cash and bank card).
QStringList booksFaults(const QString &conn = DbConnection::mainConnectionName());
Currency scalar(const QString &sql, const QString &conn = DbConnection::mainConnectionName());
// The pages (shared buffer hits) that `call` (a function call, its nested statements
// included) reads on its second run, so that the first run's planning is not counted;
// -1 when the plan shows none.
int pagesRead(const QString &call, const QString &conn = DbConnection::mainConnectionName());
}
