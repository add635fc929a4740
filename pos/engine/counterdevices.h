#pragma once
// The counter's devices as the sale screen and the dialogs see them: the cash drawer,
// the customer pole display and the receipt printer. The data module holds one
// implementation for the program run (Pos::TDM::devices()): the program installs
// the real ones (PosDevices, pos/engine/posdevices.h); until then, and in tests that
// do not care, it is NullCounterDevices, which does nothing, so every caller can
// call unconditionally.
//
// Rules every implementation keeps:
//  - no call ever throws or stops a sale: a missing or failing device only makes
//    the call return false;
//  - calls come from the main thread, never while a database transaction is open
//    (printing runs after the sale's commit);
//  - values are exact money (Currency), formatted by the implementation.
#include "core/base/currency.h"
#include <QString>

namespace Pos {

// What a receipt shows besides the saved sale itself, which the printer reads from
// the database by its number (head, lines, member).
struct TicketFigures {
    QString number;        // the receipt's PJ_CK.id
    int points = 0;        // points earned
    Currency receivable;   // amount due
    Currency change;       // below 0 counts as 0
    Currency cash, storedValue, creditCard, voucher, pointsPayment;
    int pointsUsed = 0;    // not printed
    Currency discount;
};

class CounterDevices {
public:
    // The pole display's indicator lit for the value shown.
    enum Indicator { Price = 1, Total = 2, Received = 3, Change = 4 };

    virtual ~CounterDevices() = default;
    // Sends the cash drawer's opening pulse.
    virtual bool OpenDrawer() = 0;
    // Opens the pole display on serial port `port` (1 = the first) at `baud`, then
    // clears it.
    virtual bool KxInit(int port, int baud) = 0;
    // Lights `indicator` and shows `value` on the pole display.
    virtual bool KxShow(Indicator indicator, Currency value) = 0;
    // Clears the pole display.
    virtual bool KxClear() = 0;
    // Clears the pole display and releases its port.
    virtual bool KxReset() = 0;
    // Prints the receipt of a saved sale in the style the receipt settings choose.
    virtual bool PrintTicket(const TicketFigures &figures) = 0;
};

// Does nothing and reports success: a counter without devices.
class NullCounterDevices : public CounterDevices {
public:
    bool OpenDrawer() override { return true; }
    bool KxInit(int, int) override { return true; }
    bool KxShow(Indicator, Currency) override { return true; }
    bool KxClear() override { return true; }
    bool KxReset() override { return true; }
    bool PrintTicket(const TicketFigures &) override { return true; }
};
}
