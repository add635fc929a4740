#pragma once
// Posts whole documents through the posting procedures the way the document forms do,
// in one transaction: the number claimed, the work lines written in one statement, all
// lines posted by one call of p_PostLines (stock check, Stock rows, cost, first-in
// first-out layers, journal rows), the head last. Six round trips whatever the number
// of lines, one commit. Shared by the posting tests, the document tests and bench/posting.
// GUI-free and gtest-free, so benchmarks can compile it too.
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

namespace PostingFixture {

// A refusal of the posting (shortage, first-in first-out shortage), with its message.
class PostingRefused : public std::runtime_error {
public:
    explicit PostingRefused(const QString &m) : std::runtime_error(m.toStdString()), message(m) {}
    QString message;
};

inline const QString Fifo = QStringLiteral("先进先出法");
inline const QString Average = QStringLiteral("加权平均法");
inline const QString Manual = QStringLiteral("手工指定法");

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

struct Line {
    QString goods;
    Currency sl;
    Currency dj;
    Currency dzl = 1;
    bool auxUnit = false;  // the line is in the goods' auxiliary unit
};

struct Document {
    QString number;            // empty: the next number of the operator and day
    QDate date = QDate::currentDate();
    QString warehouse = QStringLiteral("主仓库");
    QString partnerId;
    QString partnerName;
    QString settlement = QStringLiteral("现金");
    QString operatorName = QStringLiteral("admin");
    QString operatorCode = QStringLiteral("01");
    QString handler;
    Currency due, paid, discount, prepay;
    bool allowNegative = false; // Sys_Setup.Fkc
    QList<Line> lines;
};

// Keeps the statements of one connection prepared across postings (one round trip
// per procedure call); the free functions below post through a one-off session.
class Session {
public:
    explicit Session(const QString &conn = DbConnection::mainConnectionName());
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    QString postPurchase(Document d);
    QString postSale(Document d);
    QString postCounterSale(Document d);
private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Purchase receipt (RK, kind 2, head through p_SaveRK). Returns the posted number.
QString postPurchase(Document d, const QString &conn = DbConnection::mainConnectionName());
// Sale (CK, kind 4, head through p_SaveCK).
QString postSale(Document d, const QString &conn = DbConnection::mainConnectionName());
// Counter sale (LS, kind 4 "POS销售", head through p_SavePOSCK).
QString postCounterSale(Document d, const QString &conn = DbConnection::mainConnectionName());

// ---- invariants
// Stock quantity of goods and warehouse (0 without a row).
Currency stockOf(const QString &goods, const QString &warehouse, const QString &conn = DbConnection::mainConnectionName());
// Sum of the goods' movements in the warehouse in base units (in kinds add, out kinds take).
Currency movementSum(const QString &goods, const QString &warehouse, const QString &conn = DbConnection::mainConnectionName());
// Sum of the open layers' remainders.
Currency openLayers(const QString &goods, const QString &warehouse, const QString &conn = DbConnection::mainConnectionName());
// Number of layers whose remainder is below 0 or above what came in.
int badLayers(const QString &conn = DbConnection::mainConnectionName());
Currency scalar(const QString &sql, const QString &conn = DbConnection::mainConnectionName());
}
