#pragma once
// Purchase and sales orders: goods a supplier is to deliver or a customer has
// ordered, kept in TempSheet (kind 22 "CD" or 44 "XD", one row per line with the
// head repeated) and never moving stock or money. While an order is entered its lines
// are work lines (T_Table) under the order number; saving replaces the stored order
// of that number by them in one transaction. A receipt or sale posted from an order
// lowers the order's remaining quantities (the posting engine does that).
//
// One set of operations over an order kind; the order forms of both sides call them.
#include "core/lines/docline.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/base/engineerror.h"
#include "core/db/dbconnection.h"
#include "core/posting/documentside.h"
#include <QDate>
#include <QString>
#include <optional>

class TMyADOQuery;

namespace Orders {

// What tells the two order kinds apart.
struct Kind {
    int zt;                     // TempSheet.zt: 22 / 44
    QStringView prefix;         // "CD" / "XD"
    const DocumentSide &side;   // the partner: suppliers / customers
    QString addressColumn;      // Provide_Address / C_Address
    bool isPurchase() const { return side.isPurchase(); }
};
const Kind &purchase();
const Kind &sales();

// The number a new order of `date` takes: prefix + "yyyymmdd" + operator code + "-" +
// a serial one above the highest serial among the stored orders of this kind dated
// that day, of any operator ("-0001" for the first). Unsaved orders use up nothing.
QString nextNumber(const Kind &k, const QDate &date, const QString &operatorCode,
                   const QString &conn = DbConnection::mainConnectionName());

// True when an order of this kind is stored under `number`.
bool exists(const Kind &k, const QString &number, const QString &conn = DbConnection::mainConnectionName());

// The refusal a line deserves before it is kept: a quantity of 0 or below, a negative
// price or a negative discount rate (None when the line is sound).
EngineError::Code lineRefusal(const DocLines::Line &line);
// The first of `lines` that is refused, with its code; nullopt when all are sound.
struct RefusedLine {
    int row;
    EngineError::Code code;
};
std::optional<RefusedLine> firstRefusedLine(const QList<DocLines::Line> &lines);

// The head values an order is saved with.
struct Head {
    QString warehouse, partnerId, partnerName, handler, settlement, note, chainId;
    QDate date, delivery;
    Currency deposit;
};
// Saves the work lines of `number` as the order `number` in one transaction: the
// stored rows of that number are replaced, the work lines removed. Refuses
// (Refusal) when there are no lines or a line is refused; nothing is
// written then. Database errors throw DbError and change nothing.
void save(const Kind &k, const QString &number, const Head &head, const QString &conn = DbConnection::mainConnectionName());

// Moves the work lines of `from` to `to` (a new number after a date change).
void renumber(const QString &from, const QString &to, const QString &conn = DbConnection::mainConnectionName());

// Deletes one work line by its Auto_ID.
void deleteWorkLine(int autoId, const QString &conn = DbConnection::mainConnectionName());

// The order list: one row per order with the partner's current master data.
struct Filter {
    QDate from, to;
    QString text;          // contained in the partner's code, name, short code or telephone
    bool withTakenOver = false;
};
// Fields: id, W_Name, Provide_id, the partner name (Provide_Name / C_Name), Date_Time,
// Personnel_Name, Settlement, U_Name, JhRQ, zje (Σ dj × sl × dzl), zsl (Σ sl), yfje,
// SaveZT, linkman, telephone, address and balance under the partner table's own
// column names, dj_bz.
void openList(TMyADOQuery &q, const Kind &k, const Filter &f);
// The rows of one order: P_ID, P_Name, P_Type, T_P_Unit, P_Brand, T_P_Tm, dj, sl,
// dzl, bz, zje (dj × sl).
void openDetails(TMyADOQuery &q, const Kind &k, const QString &orderId);

// The stored head of an order (from its first row); nullopt when it is gone.
struct Stored {
    QString id, warehouse, partnerId, partnerName, handler, settlement, note, date, delivery;
    Currency deposit;
    bool takenOver = false;
};
std::optional<Stored> stored(const Kind &k, const QString &orderId, const QString &conn = DbConnection::mainConnectionName());

// Copies the order's rows into the work lines of `sheetId` (the order itself when it
// is changed, a receipt or sale when it is taken over), each with its discount rate.
// `onlyOpen` copies only the lines with a quantity left. Returns the lines copied.
int copyToWorkLines(const Kind &k, const QString &orderId, const QString &sheetId, const QString &user, bool onlyOpen,
                    const QString &conn = DbConnection::mainConnectionName());

// Deletes every row of the order, whatever its state.
void remove(const Kind &k, const QString &orderId, const QString &conn = DbConnection::mainConnectionName());

// The partner shown in the order's head.
struct Partner {
    QString id, name, linkman, tel, address, handler; // handler: the customer's own salesman
    Currency balance;
};
// The partner with that code, or with an empty code the default partner (mr set).
std::optional<Partner> partner(const Kind &k, const QString &id, const QString &conn = DbConnection::mainConnectionName());

// What the line dialog and the price list of one goods need.
struct GoodsFacts {
    DocLines::GoodsPrices prices;
    QString mainUnit, auxUnit, unitNote, mainBarcode, auxBarcode; // unitNote: Unit_Connec_BZ
    int unitConnec = 0;
};
std::optional<GoodsFacts> goodsFacts(const QString &goods, const QString &conn = DbConnection::mainConnectionName());

// The settlement accounts in stored order (the payment method list).
QStringList settlementNames(const QString &conn = DbConnection::mainConnectionName());
}
