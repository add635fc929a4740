#include "core/formkit/modal.h"
#include <QApplication>
#include <QPointer>

namespace {
Modal::Handler g_handler;
}

namespace Modal {
int exec(QDialog *dialog)
{
    if (g_handler) return g_handler(dialog);
    // The window the dialog opens over takes the keyboard back when it closes. Left to
    // the window manager, a dialog that closes right after one it opened itself (a
    // picker that takes its choice and goes) leaves no window active, and every key
    // typed next is lost until the user clicks somewhere.
    const QPointer<QWidget> over = dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
    const int result = dialog->exec();
    if (over && over != dialog && over->isVisible()) over->activateWindow();
    return result;
}
void setHandler(Handler handler) { g_handler = std::move(handler); }
}
