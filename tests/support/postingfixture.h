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
Currency scalar(const QString &sql, const QString &conn = DbConnection::mainConnectionName());
// The pages (shared buffer hits) that `call` (a function call, its nested statements
// included) reads on its second run, so that the first run's planning is not counted;
// -1 when the plan shows none.
int pagesRead(const QString &call, const QString &conn = DbConnection::mainConnectionName());
}
