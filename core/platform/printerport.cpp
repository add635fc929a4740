#include "core/platform/printerport.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace PrinterPort {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
private:
    int m_fd;
};

// Waits until fd is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0) return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r > 0) return (p.revents & (events | POLLERR | POLLHUP)) != 0 && !(p.revents & POLLNVAL);
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Writes all of data to a non-blocking fd before the deadline.
bool writeAll(int fd, const QByteArray &data, const QDeadlineTimer &deadline)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n > 0) {
            p += n;
            left -= n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline)) return false;
            continue;
        }
        return false;
    }
    return true;
}

speed_t speedCode(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
    }
}

bool writeFile(const Target &t, const QByteArray &data, const QDeadlineTimer &deadline)
{
    // no O_CREAT: a device that is not there gets nothing
    Fd fd(::open(QFile::encodeName(t.path).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    // only a printer device (or a pipe to one): never append receipt bytes to a file
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !(S_ISCHR(st.st_mode) || (t.kind == Device && S_ISFIFO(st.st_mode)))) return false;
    if (t.kind == Serial) {
        termios tio{};
        if (::tcgetattr(fd.get(), &tio) != 0) return false;
        ::cfmakeraw(&tio);
        tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        ::cfsetispeed(&tio, speedCode(t.speed));
        ::cfsetospeed(&tio, speedCode(t.speed));
        if (::tcsetattr(fd.get(), TCSANOW, &tio) != 0) return false;
    }
    return writeAll(fd.get(), data, deadline);
}

bool writeNetwork(const Target &t, const QByteArray &data, const QDeadlineTimer &deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (::getaddrinfo(t.path.toUtf8().constData(), QByteArray::number(t.port).constData(), &hints, &found) != 0 || !found)
        return false;
    bool ok = false;
    for (addrinfo *a = found; a && !ok && deadline.remainingTime() != 0; a = a->ai_next) {
        Fd fd(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (fd.get() < 0) continue;
        if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS || !waitFor(fd.get(), POLLOUT, deadline)) continue;
            int err = 0;
            socklen_t len = sizeof err;
            if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) continue;
        }
        ok = writeAll(fd.get(), data, deadline);
    }
    ::freeaddrinfo(found);
    return ok;
}

int giveUp(http_t *, void *) { return 0; }

http_t *connectCups(int timeoutMs)
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, nullptr);
    if (http) httpSetTimeout(http, timeoutMs / 1000.0, giveUp, nullptr);
    return http;
}

bool writeQueue(const Target &t, const QByteArray &data, const QString &jobName, int timeoutMs)
{
    http_t *http = connectCups(timeoutMs);
    if (!http) return false;
    const QByteArray queue = t.path.toUtf8(), title = jobName.toUtf8();
    bool ok = false;
    if (cups_dest_t *dest = cupsGetNamedDest(http, queue.constData(), nullptr)) {
        cupsFreeDests(1, dest);
        const int job = cupsCreateJob(http, queue.constData(), title.constData(), 0, nullptr);
        if (job > 0) {
            ok = cupsStartDocument(http, queue.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE
                 && cupsWriteRequestData(http, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE;
            ok = cupsFinishDocument(http, queue.constData()) == IPP_STATUS_OK && ok;
            if (!ok) cupsCancelJob2(http, queue.constData(), job, 0);
        }
    }
    httpClose(http);
    return ok;
}
}

Target parse(const QString &name)
{
    Target t;
    const QString n = name.trimmed();
    if (n.isEmpty()) return t;
    if (n.contains(u'/')) {
        const int comma = n.lastIndexOf(u',');
        t.path = comma > 0 ? n.left(comma).trimmed() : n;
        const bool tty = QFileInfo(t.path).fileName().startsWith(QLatin1String("tty"));
        if (comma > 0 || tty) {
            t.kind = Serial;
            const int speed = comma > 0 ? n.mid(comma + 1).trimmed().toInt() : 0;
            t.speed = speed > 0 ? speed : 9600;
        } else {
            t.kind = Device;
        }
        return t;
    }
    static const QRegularExpression hostPort(QStringLiteral("^([^:\\s]+):(\\d{1,5})$"));
    const QRegularExpressionMatch m = hostPort.match(n);
    if (m.hasMatch()) {
        t.kind = Network;
        t.path = m.captured(1);
        t.port = m.captured(2).toInt();
        return t;
    }
    t.kind = Queue;
    t.path = n;
    return t;
}

bool Write(const QString &name, const QByteArray &data, const QString &jobName, int timeoutMs)
{
    const Target t = parse(name);
    const QDeadlineTimer deadline(timeoutMs);
    switch (t.kind) {
    case Device:
    case Serial: return writeFile(t, data, deadline);
    case Network: return writeNetwork(t, data, deadline);
    case Queue: return writeQueue(t, data, jobName, timeoutMs);
    case NoPort: break;
    }
    return false;
}

QStringList Available()
{
    QStringList out;
    if (http_t *http = connectCups(DefaultTimeoutMs)) {
        cups_dest_t *dests = nullptr;
        const int n = cupsGetDests2(http, &dests);
        for (int i = 0; i < n; ++i)
            if (!dests[i].instance) out << QString::fromUtf8(dests[i].name);
        cupsFreeDests(n, dests);
        httpClose(http);
    }
    const auto add = [&out](const QString &dir, const QStringList &filters) {
        for (const QFileInfo &f : QDir(dir).entryInfoList(filters, QDir::System | QDir::Files, QDir::Name))
            out << f.absoluteFilePath();
    };
    add(QStringLiteral("/dev/usb"), {QStringLiteral("lp*")});
    add(QStringLiteral("/dev"), {QStringLiteral("lp[0-9]*")});
    add(QStringLiteral("/dev"), {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("ttyS[0-3]")});
    return out;
}
}
