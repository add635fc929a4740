#pragma once
// Raw output to a receipt printer: one write of a byte block to the port a printer
// name stands for. The name tells the kind of port:
//   "/dev/usb/lp0"        a device file (a character device, or a named pipe to a
//                         program that passes the bytes on; never a plain file, so
//                         a mistyped name cannot damage a file)
//   "/dev/ttyUSB0,9600"   a serial port, speed after the comma (9600 by default,
//                         also for a path whose file name starts with "tty"), 8N1
//   "192.168.1.20:9100"   a network printer, host and TCP port
//   "POS58"               a CUPS queue: one raw job
// Opening and writing give up after the time-out. A port that cannot be opened gets
// nothing; no call throws.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace PrinterPort {

enum Kind { NoPort, Queue, Device, Serial, Network };

struct Target {
    Kind kind = NoPort;
    QString path;   // Queue: the queue name; Device, Serial: the file; Network: the host
    int speed = 0;  // Serial: baud
    int port = 0;   // Network: TCP port
};
Target parse(const QString &name);

constexpr int DefaultTimeoutMs = 2000;

// Writes `data` to the printer `name` as one job (CUPS: one raw job named `jobName`).
// True when every byte was handed to the port.
bool Write(const QString &name, const QByteArray &data, const QString &jobName = QStringLiteral("POS_Print"),
           int timeoutMs = DefaultTimeoutMs);

// What a printer can be chosen from: the CUPS queues, then the printer device files
// (/dev/usb/lp*, /dev/lp*) and the serial ports (/dev/ttyUSB*, /dev/ttyACM*,
// /dev/ttyS0-3) present on this machine.
QStringList Available();
}
