#include "core/db/serverwatch.h"
#include <condition_variable>
#include <libpq-fe.h>
#include <mutex>
#include <thread>

namespace DbConnection {
struct ServerWatch::Try {
    QString host;
    int port = 0;
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool answers = false;
    std::chrono::steady_clock::time_point doneAt;
};

namespace {
// The connect timeout of the programs' connections: a try gives up when a connection
// would.
constexpr int kConnectTimeoutSeconds = 10;

void run(const std::shared_ptr<ServerWatch::Try> &t, const QByteArray &user)
{
    const QByteArray host = t->host.toUtf8(), port = QByteArray::number(t->port),
                     timeout = QByteArray::number(kConnectTimeoutSeconds);
    // each value a parameter of its own, never pasted into a connection string
    const char *keys[] = {"host", "port", "user", "dbname", "connect_timeout", nullptr};
    const char *values[] = {host.constData(), port.constData(), user.constData(), "postgres", timeout.constData(), nullptr};
    const bool answers = PQpingParams(keys, values, 0) == PQPING_OK;
    {
        std::lock_guard<std::mutex> l(t->lock);
        t->done = true;
        t->answers = answers;
        t->doneAt = std::chrono::steady_clock::now();
    }
    t->finished.notify_all();
}
}

ServerWatch::Answer ServerWatch::ask(const ServerSettings &server, std::chrono::milliseconds wait,
                                     std::chrono::milliseconds pause)
{
    // a try for another server (the settings changed) no longer counts; its thread
    // ends on its own
    if (m_try && (m_try->host != server.host || m_try->port != server.port)) m_try.reset();
    if (const std::shared_ptr<Try> last = m_try) {
        std::lock_guard<std::mutex> l(last->lock);
        if (!last->done) return Answer::NotYet; // already waited for once
        if (last->answers) {
            m_try.reset();
            return Answer::Yes;
        }
        if (std::chrono::steady_clock::now() - last->doneAt < pause) return Answer::No;
    }
    const auto t = std::make_shared<Try>();
    t->host = server.host;
    t->port = server.port;
    m_try = t;
    // the thread holds the try, so it may outlive this watch
    std::thread(run, t, server.user.toUtf8()).detach();
    std::unique_lock<std::mutex> l(t->lock);
    if (!t->finished.wait_for(l, wait, [&] { return t->done; })) return Answer::NotYet;
    if (!t->answers) return Answer::No;
    m_try.reset();
    return Answer::Yes;
}
}
