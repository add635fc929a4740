#include "core/formkit/modal.h"

namespace {
Modal::Handler g_handler;
}

namespace Modal {
int exec(QDialog *dialog)
{
    if (g_handler) return g_handler(dialog);
    return dialog->exec();
}
void setHandler(Handler handler) { g_handler = std::move(handler); }
}
