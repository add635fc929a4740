#include "core/formkit/guardedapplication.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"

bool GuardedApplication::notify(QObject *receiver, QEvent *event) { return deliver(this, receiver, event); }

bool GuardedApplication::deliver(QApplication *app, QObject *receiver, QEvent *event)
{
    try {
        return app->QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showUncaught(e);
    } catch (...) {
        showUncaught(std::runtime_error("未知错误"));
    }
    return false;
}

void GuardedApplication::showUncaught(const std::exception &e)
{
    QString text;
    if (auto *db = dynamic_cast<const DbError *>(&e)) text = db->message();
    else text = QString::fromLocal8Bit(e.what());
    if (text.trimmed().isEmpty()) text = QStringLiteral("未知错误");
    Msg::error(text, Globals::ApplicationTitle);
}
