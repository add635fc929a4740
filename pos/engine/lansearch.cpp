#include "pos/engine/lansearch.h"
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace Pos {
namespace {
class SystemProbe : public NetProbe {
public:
    QString localAddress() override
    {
        const QHostInfo me = QHostInfo::fromName(QHostInfo::localHostName());
        for (const QHostAddress &a : me.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
        return QStringLiteral("(local)");
    }
    void connectTo(QObject *owner, const QString &address, quint16 port, int timeoutMs, std::function<void(bool)> done) override
    {
        auto *s = new QTcpSocket(owner);
        auto *t = new QTimer(s);
        t->setSingleShot(true);
        auto finish = [s, t, done](bool answered) {
            if (s->property("kvDone").toBool()) return;
            s->setProperty("kvDone", true);
            t->stop();
            s->abort();
            s->deleteLater();
            done(answered);
        };
        QObject::connect(s, &QTcpSocket::connected, s, [finish] { finish(true); });
        QObject::connect(s, &QTcpSocket::errorOccurred, s, [finish] { finish(false); });
        QObject::connect(t, &QTimer::timeout, s, [finish] { finish(false); });
        t->start(timeoutMs);
        s->connectToHost(address, port);
    }
    QString reverseName(const QString &address) override
    {
        const QHostInfo info = QHostInfo::fromName(address);
        const QString name = info.hostName();
        return info.error() == QHostInfo::NoError && name != address ? name : QString();
    }
};
}

std::unique_ptr<NetProbe> systemNetProbe() { return std::make_unique<SystemProbe>(); }

LanSearch::LanSearch(std::unique_ptr<NetProbe> probe, QObject *parent) : QObject(parent), m_probe(std::move(probe)) {}

LanSearch::~LanSearch() { ++m_generation; }

QString LanSearch::prefixOf(const QString &address)
{
    QHostAddress a;
    if (!a.setAddress(address) || a.protocol() != QAbstractSocket::IPv4Protocol) return {};
    return address.left(address.lastIndexOf(u'.') + 1);
}

void LanSearch::start(quint16 port, const QString &prefix)
{
    cancel();
    m_prefix = prefix.isEmpty() ? prefixOf(m_probe->localAddress()) : prefix;
    m_port = port;
    m_nextHost = 0;
    m_open = 0;
    if (m_prefix.isEmpty()) {
        emit finished();
        return;
    }
    m_running = true;
    for (int i = 0; i < parallel; ++i) next();
}

void LanSearch::cancel()
{
    ++m_generation; // answers of the earlier search are dropped
    m_running = false;
    m_open = 0;
}

void LanSearch::next()
{
    if (!m_running) return;
    if (m_nextHost > 254) {
        if (m_open == 0) {
            m_running = false;
            emit finished();
        }
        return;
    }
    const QString address = m_prefix + QString::number(m_nextHost++);
    ++m_open;
    const quint64 gen = m_generation;
    QPointer<LanSearch> self(this);
    m_probe->connectTo(this, address, m_port, timeoutMs, [self, gen, address](bool answered) {
        if (!self || self->m_generation != gen) return; // late answer
        --self->m_open;
        if (answered) {
            const QString name = self->m_probe->reverseName(address);
            if (!self || self->m_generation != gen) return;
            if (!name.isEmpty()) emit self->found(name);
        }
        self->next();
    });
}
}
