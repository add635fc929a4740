#pragma once
// The customer pole display on a serial port, at the speed the caller gives (the
// counter uses 2400 baud), 8 data bits, no parity, 1 stop bit, no flow control.
// Serial port n (1 = the first) is the device SysSetup.ini [COM] COMn names, by
// default /dev/ttyS(n-1), so a USB adapter can stand in by naming its device there.
//
// Commands: clear 0x0C; select indicator n: ESC "s" and n in decimal digits; show a
// value: ESC "QA", the value in its shortest decimal form, CR. Every routine returns
// false on any error and never throws.
#include "core/base/currency.h"
#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

namespace Pos {

class PoleDisplay {
public:
    PoleDisplay();
    ~PoleDisplay();
    PoleDisplay(const PoleDisplay &) = delete;
    PoleDisplay &operator=(const PoleDisplay &) = delete;

    // The device of serial port `port`.
    static QString DeviceOf(int port);
    // The bytes of the commands.
    static QByteArray ClearCommand();
    static QByteArray IndicatorCommand(int indicator);
    static QByteArray ValueCommand(Currency value);

    // Opens port `port` at `baud` (closing one opened before), then clears.
    bool KxInit(int port, int baud);
    // Lights `indicator`, then shows `value` (two sends).
    bool KxShow(int indicator, Currency value);
    bool KxClear();
    // Clears and releases the port.
    bool KxReset();
    bool isOpen() const;

private:
    bool send(const QByteArray &bytes);
    std::unique_ptr<QSerialPort> m_port;
};
}
