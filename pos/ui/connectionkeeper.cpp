#include "pos/ui/connectionkeeper.h"
#include "pos/engine/pos_dm.h"
#include <QCoreApplication>
#include <QEvent>

namespace Pos {
ConnectionKeeper::ConnectionKeeper(QObject *owner) : QObject(owner) { QCoreApplication::instance()->installEventFilter(this); }

bool ConnectionKeeper::eventFilter(QObject *o, QEvent *e)
{
    // A key a widget leaves to its parents comes here once per parent: an open
    // connection costs one poll each time, and while the server does not answer the
    // try that waits for it is looked at without waiting again.
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) DM()->KeepConnection();
    return QObject::eventFilter(o, e);
}
}
