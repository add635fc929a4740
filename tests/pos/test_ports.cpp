// Printer ports and the pole display without hardware: bytes captured from a file, a
// TCP listener on this machine and pseudo-terminals.
#include "core/base/inifile.h"
#include "core/platform/printerport.h"
#include "pos/engine/poledisplay.h"
#include "pos/engine/posdevices.h"
#include "pos/engine/receipt.h"
#include "tests/pos/capture.h"
#include "tests/support/testsupport.h"
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {
class Ports : public TestSupport::HomeTest {};

// A pseudo-terminal pair: the program writes to `slave`, the test reads the master.
struct Pty {
    int master = -1, slave = -1;
    QString slaveName;
    Pty()
    {
        char name[128] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master, &slave, name, &raw, nullptr) == 0) slaveName = QString::fromLatin1(name);
    }
    ~Pty()
    {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    // What arrived at the master within `ms`.
    QByteArray read(int ms = 500)
    {
        QByteArray out;
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, ms) <= 0) break;
            char buf[4096];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, n);
            ms = 100;
        }
        return out;
    }
};

QByteArray hex(const QByteArray &b) { return b.toHex(' '); }
}

TEST_F(Ports, NamesTellThePortKind)
{
    using PrinterPort::Kind;
    struct Case { const char *name; Kind kind; const char *path; int speed, port; };
    const Case cases[] = {
        {"", PrinterPort::NoPort, "", 0, 0},
        {"/dev/usb/lp0", PrinterPort::Device, "/dev/usb/lp0", 0, 0},
        {"/dev/ttyUSB0,9600", PrinterPort::Serial, "/dev/ttyUSB0", 9600, 0},
        {"/dev/ttyS1, 19200", PrinterPort::Serial, "/dev/ttyS1", 19200, 0},
        {"/dev/ttyUSB0", PrinterPort::Serial, "/dev/ttyUSB0", 9600, 0},
        {"/dev/pts/3,abc", PrinterPort::Serial, "/dev/pts/3", 9600, 0},
        {"192.168.1.20:9100", PrinterPort::Network, "192.168.1.20", 0, 9100},
        {"printer.local:9100", PrinterPort::Network, "printer.local", 0, 9100},
        {"POS58", PrinterPort::Queue, "POS58", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PrinterPort::Target t = PrinterPort::parse(QString::fromLatin1(c.name));
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.path, QString::fromLatin1(c.path));
        EXPECT_EQ(t.speed, c.speed);
        EXPECT_EQ(t.port, c.port);
    }
}

TEST_F(Ports, FileSerialAndNetworkCapture)
{
    const QByteArray data("\x1B\x40hello\x0A", 8);
    // a device file (a named pipe standing in); a missing one, or a plain file, gets
    // nothing, silently
    PrinterCapture lp0(home->filePath(QStringLiteral("lp0")));
    EXPECT_TRUE(PrinterPort::Write(lp0.path(), data));
    EXPECT_TRUE(PrinterPort::Write(lp0.path(), data));
    EXPECT_EQ(lp0.take(), data + data);
    EXPECT_FALSE(PrinterPort::Write(home->filePath(QStringLiteral("lp9")), data));
    EXPECT_FALSE(QFile::exists(home->filePath(QStringLiteral("lp9"))));
    const QString plain = home->filePath(QStringLiteral("notes.txt"));
    QFile(plain).open(QIODevice::WriteOnly);
    EXPECT_FALSE(PrinterPort::Write(plain, data));
    EXPECT_EQ(QFileInfo(plain).size(), 0);

    // a serial port
    Pty pty;
    ASSERT_FALSE(pty.slaveName.isEmpty());
    EXPECT_TRUE(PrinterPort::Write(pty.slaveName + QStringLiteral(",9600"), data));
    EXPECT_EQ(hex(pty.read()), hex(data));

    // a network printer
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    EXPECT_TRUE(PrinterPort::Write(QStringLiteral("127.0.0.1:%1").arg(server.serverPort()), data));
    ASSERT_TRUE(server.waitForNewConnection(2000));
    QTcpSocket *s = server.nextPendingConnection();
    QByteArray got;
    while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(500)) got += s->readAll();
    got += s->readAll();
    EXPECT_EQ(hex(got), hex(data));
}

TEST_F(Ports, RefusedOrSilentPortsGiveUp)
{
    // refused: a port nobody listens on
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr *>(&a), len), 0);
    ::getsockname(probe, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(probe);
    EXPECT_FALSE(PrinterPort::Write(QStringLiteral("127.0.0.1:%1").arg(ntohs(a.sin_port)), "x"));

    // silent: a listener whose queue is full never completes the connection
    int l = ::socket(AF_INET, SOCK_STREAM, 0);
    a.sin_port = 0;
    ASSERT_EQ(::bind(l, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(l, 0), 0);
    len = sizeof a;
    ::getsockname(l, reinterpret_cast<sockaddr *>(&a), &len);
    QList<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
        fillers << c;
    }
    ::usleep(100000);
    EXPECT_FALSE(PrinterPort::Write(QStringLiteral("127.0.0.1:%1").arg(ntohs(a.sin_port)), "x", QStringLiteral("POS_Print"), 300));
    for (int c : fillers) ::close(c);
    ::close(l);

    // a queue that no print server knows
    EXPECT_FALSE(PrinterPort::Write(QStringLiteral("KorvexNoSuchQueue"), "x", QStringLiteral("POS_Print"), 300));
}

TEST_F(Ports, PoleDisplayBytes)
{
    Pty pty;
    ASSERT_FALSE(pty.slaveName.isEmpty());
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("COM"), QStringLiteral("COM2"), pty.slaveName);
    ini.WriteString(QStringLiteral("COM"), QStringLiteral("COM3"), home->filePath(QStringLiteral("no-such-tty")));
    EXPECT_EQ(Pos::PoleDisplay::DeviceOf(2), pty.slaveName);
    EXPECT_EQ(Pos::PoleDisplay::DeviceOf(10), QStringLiteral("/dev/ttyS9"));

    Pos::PosDevices devices;
    EXPECT_FALSE(devices.KxShow(Pos::CounterDevices::Total, 25)); // not opened: nothing, no error
    ASSERT_TRUE(devices.KxInit(2, Pos::DisplayBaud));
    EXPECT_EQ(hex(pty.read()), QByteArray("0c"));
    EXPECT_TRUE(devices.KxShow(Pos::CounterDevices::Total, 25));
    EXPECT_EQ(hex(pty.read()), QByteArray("1b 73 32 1b 51 41 32 35 0d"));
    EXPECT_TRUE(devices.KxShow(Pos::CounterDevices::Change, Currency::fromString(u"0.5")));
    EXPECT_EQ(hex(pty.read()), QByteArray("1b 73 34 1b 51 41 30 2e 35 0d"));
    EXPECT_TRUE(devices.KxShow(Pos::CounterDevices::Total, Currency::fromString(u"-12.50")));
    EXPECT_EQ(hex(pty.read()), hex(QByteArray("\x1B\x73\x32\x1B\x51\x41-12.5\x0D")));
    EXPECT_TRUE(devices.KxClear());
    EXPECT_EQ(hex(pty.read()), QByteArray("0c"));
    EXPECT_TRUE(devices.KxReset());
    EXPECT_EQ(hex(pty.read()), QByteArray("0c"));
    EXPECT_FALSE(devices.KxClear()); // released

    // a missing device: every call answers false and nothing throws
    EXPECT_FALSE(devices.KxInit(3, Pos::DisplayBaud));
    EXPECT_FALSE(devices.KxShow(Pos::CounterDevices::Total, 1));
    EXPECT_FALSE(devices.KxReset());
}

TEST_F(Ports, DrawerPulseAndNoSettings)
{
    Pos::PosDevices devices;
    // no SysSetup.ini: no printer, no receipt, no display
    const Pos::ReceiptSettings none = Pos::ReceiptSettings::Read();
    EXPECT_EQ(none.style, Pos::NoReceipt);
    EXPECT_EQ(none.blankLines, 10);
    EXPECT_EQ(none.copies, 1);
    EXPECT_EQ(Pos::DisplayPortSetting(), 0);
    EXPECT_FALSE(devices.OpenDrawer());
    Pos::TicketFigures f;
    f.number = QStringLiteral("LS2024051701-0001");
    EXPECT_TRUE(devices.PrintTicket(f)); // style 0: nothing to do

    PrinterCapture lp0(home->filePath(QStringLiteral("lp0")));
    IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteString(QStringLiteral("F_xp"), QStringLiteral("Print_Name"), lp0.path());
    EXPECT_TRUE(devices.OpenDrawer());
    EXPECT_EQ(hex(lp0.take()), QByteArray("1b 70 00 3c ff"));
}
