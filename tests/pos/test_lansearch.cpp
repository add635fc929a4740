// The network search over 127.0.0.x: only the address that answers on the port and
// has a name is reported; a cancelled search reports nothing.
#include "pos/engine/lansearch.h"
#include <QEventLoop>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The machine's sockets, with names given by the test instead of the resolver.
class LoopbackProbe : public Pos::NetProbe {
public:
    explicit LoopbackProbe(QStringList *asked) : m_system(Pos::systemNetProbe()), m_asked(asked) {}
    QString localAddress() override { return QStringLiteral("127.0.0.9"); }
    void connectTo(QObject *owner, const QString &address, quint16 port, int timeoutMs, std::function<void(bool)> done) override
    {
        m_system->connectTo(owner, address, port, timeoutMs, std::move(done));
    }
    QString reverseName(const QString &address) override
    {
        *m_asked << address;
        return address == QLatin1String("127.0.0.1") ? QStringLiteral("kassa-server") : QString();
    }
private:
    std::unique_ptr<Pos::NetProbe> m_system;
    QStringList *m_asked;
};
}

TEST(LanSearch, FindsTheAnsweringMachineOfTheLocalNetwork)
{
    EXPECT_EQ(Pos::LanSearch::prefixOf(QStringLiteral("10.0.0.5")), QStringLiteral("10.0.0."));
    EXPECT_EQ(Pos::LanSearch::prefixOf(QStringLiteral("(local)")), QString());

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QStringList asked;
    Pos::LanSearch search(std::make_unique<LoopbackProbe>(&asked));
    QSignalSpy found(&search, &Pos::LanSearch::found);
    QSignalSpy finished(&search, &Pos::LanSearch::finished);
    search.start(server.serverPort());
    ASSERT_TRUE(finished.wait(20000));
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found.at(0).at(0).toString(), QStringLiteral("kassa-server"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("127.0.0.1")}); // only answering machines are looked up

    // answers after a cancel are dropped
    QSignalSpy again(&search, &Pos::LanSearch::found);
    search.start(server.serverPort());
    search.cancel();
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(again.count(), 0);
}
