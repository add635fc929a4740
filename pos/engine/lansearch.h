#pragma once
// The search for database servers on the local network (the wizard's button beside
// the server field): every address of this machine's /24 network, .0 to .254, is
// probed by a non-blocking TCP connect to the given port, a few dozen at once; the
// names of the machines that answer (by reverse look-up, on the main thread) are
// reported as they come. Machines without a reverse name are not reported.
// Answers that arrive after cancel() or after the search object is gone are dropped.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace Pos {

// The network pieces of the search, replaceable in tests.
class NetProbe {
public:
    virtual ~NetProbe() = default;
    // This machine's first IPv4 address ("192.168.1.23"); "(local)" when its host
    // name does not resolve.
    virtual QString localAddress() = 0;
    // Starts a connect to address:port; `done(answered)` is called once, on the
    // calling thread, within `timeoutMs`. `owner` going away cancels it.
    virtual void connectTo(QObject *owner, const QString &address, quint16 port, int timeoutMs,
                           std::function<void(bool)> done) = 0;
    // The address's name; empty when it has none.
    virtual QString reverseName(const QString &address) = 0;
};
// The machine's own network (QTcpSocket, QHostInfo).
std::unique_ptr<NetProbe> systemNetProbe();

class LanSearch : public QObject {
    Q_OBJECT
public:
    explicit LanSearch(std::unique_ptr<NetProbe> probe, QObject *parent = nullptr);
    ~LanSearch() override;
    // "192.168.1.23" gives "192.168.1."; empty for anything else.
    static QString prefixOf(const QString &address);
    // Probes prefix + 0 .. prefix + 254 at `port`; with an empty prefix, the local
    // address's network. Nothing is probed when the local address is "(local)".
    void start(quint16 port, const QString &prefix = {});
    void cancel();
    bool running() const { return m_running; }
    int parallel = 32;
    int timeoutMs = 800;
signals:
    void found(const QString &name);
    void finished();
private:
    void next();
    std::unique_ptr<NetProbe> m_probe;
    QString m_prefix;
    quint16 m_port = 0;
    int m_nextHost = 0, m_open = 0;
    bool m_running = false;
    quint64 m_generation = 0;
};
}
