#pragma once
// Open batches with an expiry date: journal lines with Useful_Life set and stock left
// in the batch (T_SL > 0), compared as "yyyy-mm-dd" texts. GUI-free.
#include <QDate>
#include <QString>

class TMyADOQuery;

namespace Expiry {

struct Filter {
    QDate today;
    bool expired = false;  // true: Useful_Life <= today; false: today < Useful_Life <= today + days
    int days = 0;
    QString warehouse;     // empty: every warehouse
    bool byBranch = true;  // narrowed to `chainId` (the stock form); the reminders take every branch
    QString chainId;
};

// Prepares (does not open) the list. Columns: id, Zt, Date_Time, W_Name, P_ID,
// P_Name, Unit_SL (the quantity the line brought in), Useful_Life.
void Prepare(TMyADOQuery &q, const Filter &f);
}
