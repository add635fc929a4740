#pragma once
// The queries over posted stock documents: one row per document, kind and warehouse
// of the transfers (kinds 7 and 8) or of the losses and overflows (kinds 9 and 10,
// the stock count's included), in the journal's date range of the login branch,
// ordered by date and number. Quantities and amounts in the lines' own units.
#include <QDate>
#include <QString>

class TMyADOQuery;

namespace StockQueries {

struct Filter {
    QDate from, to;
    QString chainId;     // the login branch
    QString warehouse;   // empty: all
    QString handler;     // empty: all
    int kind = 0;        // loss/overflow: 0 both, 9 losses, 10 overflows
};

// id, Date_Time, ztsm, W_Name, Personnel_Name, zsl, zje, InvoiceNO
void Transfers(TMyADOQuery &q, const Filter &f);
// id, zt, Date_Time, ztsm, W_Name, Personnel_Name, zsl, zje
void LossesAndOverflows(TMyADOQuery &q, const Filter &f);
}
