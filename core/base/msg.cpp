#include "core/base/msg.h"
#include <cstdio>

namespace {
Msg::Backend g_backend;
}

namespace Msg {
void setBackend(Backend backend) { g_backend = std::move(backend); }

int show(const Request &r)
{
    if (g_backend) return g_backend(r);
    std::fprintf(stderr, "[%s] %s\n", qPrintable(r.caption), qPrintable(r.text));
    return r.defaultButton;
}

void information(const QString &text, const QString &caption) { show({Icon::Information, caption, text, false, false, Ok}); }
void warning(const QString &text, const QString &caption) { show({Icon::Warning, caption, text, false, false, Ok}); }
void error(const QString &text, const QString &caption) { show({Icon::Error, caption, text, false, false, Ok}); }
bool question(const QString &text, const QString &caption, bool defaultYes)
{
    return show({Icon::Question, caption, text, true, false, defaultYes ? Yes : No}) == Yes;
}
int questionWithCancel(const QString &text, const QString &caption, int defaultButton)
{
    return show({Icon::Question, caption, text, true, true, defaultButton});
}
}
