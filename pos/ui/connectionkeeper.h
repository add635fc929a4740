#pragma once
// Every action of the cashier starts with a key or a mouse button, on the sale screen
// or in any dialog over it (returns, member search, held sales, records, the lock).
// Before the event reaches its window, a connection the server ended is opened again
// (TDM::KeepConnection, which leaves a running transaction alone), so the statements
// of whichever counter window has the keys run on a live connection. One watcher for
// the whole program, installed by the sale screen for as long as it lives.
#include <QObject>

namespace Pos {
class ConnectionKeeper : public QObject {
public:
    explicit ConnectionKeeper(QObject *owner);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};
}
