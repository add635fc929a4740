#pragma once
// The lists of the "打开单据" dialog: held documents of one kind, posted purchase
// receipts and sales to return against, repair quotations and open orders, each
// filtered by number, partner and handler ("contains", typed texts bound as values)
// and optionally by a day range; and the lines of the document in front.
#include "core/db/dbconnection.h"
#include <QDate>
#include <QString>
#include <QStringList>

class TMyADOQuery;

namespace HeldLists {

struct Filter {
    QString id, partner, handler; // trimmed texts, empty = any
    bool byDate = false;          // limit the document days to from..to
    QDate from, to;
    bool showTaken = false;       // held list: also documents taken over in full
    QString chainId;              // the branch of the login
};

// Held documents of TempSheet kind `kind` (p_OpenTemp), newest first.
void openHeld(TMyADOQuery &q, int kind, const Filter &f);
// Posted purchase receipts (p_OpenTemp2) or sales (p_OpenTemp3) with their returned
// flag th_zt, oldest first.
void openPostedPurchases(TMyADOQuery &q, const Filter &f);
void openPostedSales(TMyADOQuery &q, const Filter &f);
// Repair quotations, one row per quotation from its parts lines (which carry the
// totals), with zje = parts + repair + other; newest first.
void openQuotations(TMyADOQuery &q, const Filter &f);
// Open orders of kind 22 (purchase, with the supplier) or 44 (sales, with the
// customer): one row per order with its totals; the partner text matches the
// partner's id or name. Newest first.
void openOrders(TMyADOQuery &q, int kind, const Filter &f);

enum class DetailOf { Held, Posted, Order };
// The lines of one document: goods, name, unit, spec, price, rate, quantity, amount.
// Held documents list lines with a quantity, quantities as absolute values.
void openDetail(TMyADOQuery &q, DetailOf of, const QString &id);

// Names of the partners in use: suppliers, or customers when `customers`.
QStringList activePartnerNames(bool customers, const QString &conn = DbConnection::mainConnectionName());
}
