#pragma once
// Posting of the stock documents: warehouse transfer ("DB", kinds 7 and 8), loss
// ("BS", kind 9) and overflow ("BY", kind 10). No head, partner or payment: one call
// of p_PostStockLines posts all work lines of the document.
//
// A form gathers its questions first (the shortage list with ShortageList, the costs
// of manual-cost goods new to the overflow warehouse) and then makes one call, which
// runs one transaction on the given connection:
//   1. claims the number (the one shown, or the next free one of the same prefix, day
//      and operator when another save took it meanwhile; the work lines move with it);
//   2. writes the lines when the caller gives them (else the form's work lines count);
//   3. posts them (stock, layers, journal rows) and removes the work lines;
//   4. commits and returns the posted number.
// A refusal (shortage under the row lock, bad quantity or price, missing typed cost)
// rolls everything back and is thrown as Refusal; any other database
// failure as DbError with the server's text.
#include "core/base/currency.h"
#include "core/base/engineerror.h"
#include "core/db/dbconnection.h"
#include "core/posting/documentposting.h"
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

namespace Posting {

enum class StockDocKind { Transfer, Loss, Overflow };

struct StockDocument {
    StockDocKind kind = StockDocKind::Transfer;
    QString number;            // the number the form shows; empty: the next one
    QDate date = QDate::currentDate();
    QString warehouse;         // sending, loss or overflow warehouse
    QString toWarehouse;       // receiving warehouse (transfer)
    QString operatorName = QStringLiteral("admin");
    QString operatorCode = QStringLiteral("01");
    QString handler;           // Personnel_Name
    QString remark;            // a transfer stores it trimmed in InvoiceNO
    QString chainId;           // the branch of the login
    bool allowNegative = false; // Sys_Setup.Fkc
    // Lines the engine writes as work lines; empty: the form's work lines under `number`.
    QList<Line> lines;
    // Costs typed per goods (per main unit) for manual-cost goods new to the overflow
    // warehouse.
    QMap<QString, Currency> typedCosts;
};

// The prefix and journal kind of a document kind ("DB" 7, "BS" 9, "BY" 10).
QString stockPrefix(StockDocKind k);
int stockJournalKind(StockDocKind k);

// Keeps the statements of one connection prepared across postings.
class StockSession {
public:
    explicit StockSession(const QString &conn = DbConnection::mainConnectionName());
    ~StockSession();
    StockSession(const StockSession &) = delete;
    StockSession &operator=(const StockSession &) = delete;
    // Posts the document; returns the posted number.
    QString post(StockDocument d);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

QString postStockDocument(StockDocument d, const QString &conn = DbConnection::mainConnectionName());

// The goods of the work lines of `number` whose summed base quantity exceeds the stock
// of `warehouse` (no Stock row: stock 0), as the text the form shows: one line per
// goods, "商品编码：" code, "  库存数量：" stock, two blanks, `word` ("调出数量：",
// "报损数量：") and the sum, each ended by a carriage return. Empty: no shortage.
// `firstGoods`, when given, receives the code of the first goods listed.
QString ShortageList(const QString &number, const QString &warehouse, const QString &word,
                     const QString &conn = DbConnection::mainConnectionName(), QString *firstGoods = nullptr);

}
