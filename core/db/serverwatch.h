#pragma once
// Whether a database server accepts connections, asked on a thread of its own, so the
// one who asks waits no longer than it chooses: a server that answers (a restart that
// is over, the shop's server on the network) answers in milliseconds; one that does not
// (switched off, a cable out) leaves its try running in the background, up to the
// connect timeout, while the caller goes on. No login is made and no password sent:
// the try only asks whether the server would take one.
//
//   DbConnection::ServerWatch watch;
//   if (watch.ask(server, std::chrono::milliseconds(250)) == ServerWatch::Answer::Yes)
//       DbConnection::open(...);   // quick: the server has just answered
#include "core/db/dbconnection.h"
#include <chrono>
#include <memory>

namespace DbConnection {
class ServerWatch {
public:
    enum class Answer {
        Yes,    // the server accepts connections (said once: the next ask tries again)
        No,     // it refused or did not answer within the connect timeout
        NotYet, // a try is still waiting for it
    };
    // The answer for `server`: that of the last try for it when it has one, else a new
    // try starts and is waited for, `wait` at most. A try still running is not waited
    // for again (NotYet at once), and within `pause` of a try that found no server no
    // new one starts (No at once), so the events of one key wait once at most.
    Answer ask(const ServerSettings &server, std::chrono::milliseconds wait,
               std::chrono::milliseconds pause = std::chrono::milliseconds(1000));
    // Forgets the last try (the connection is open again).
    void reset() { m_try.reset(); }

    struct Try; // one try, shared with the thread that makes it

private:
    std::shared_ptr<Try> m_try;
};
}
