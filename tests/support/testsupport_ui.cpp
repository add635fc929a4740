#include "tests/support/testsupport_ui.h"
#include "core/formkit/modal.h"
#include <deque>

namespace TestSupport {
namespace {
std::deque<std::function<int(QDialog *)>> g_dialogs;

void resetDialogs()
{
    if (!g_dialogs.empty()) ADD_FAILURE() << g_dialogs.size() << " scripted dialog answer(s) left unused";
    g_dialogs.clear();
    Modal::setHandler([](QDialog *d) -> int {
        if (g_dialogs.empty()) {
            ADD_FAILURE() << "unanswered modal dialog: " << d->metaObject()->className() << " \"" << d->windowTitle().toStdString() << "\"";
            return QDialog::Rejected;
        }
        auto h = g_dialogs.front();
        g_dialogs.pop_front();
        return h(d);
    });
}
}

void installDialogScripts() { addResetHook(resetDialogs); }

void answerNextDialog(std::function<int(QDialog *)> handler) { g_dialogs.push_back(std::move(handler)); }
}
