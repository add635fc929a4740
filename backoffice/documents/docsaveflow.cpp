#include "backoffice/documents/docsaveflow.h"
#include "core/base/msg.h"
#include <QWidget>
#include <exception>

namespace DocSaveFlow {
bool check(const std::function<Missing()> &check)
{
    if (!check) return true;
    const Missing m = check();
    if (m.text.isEmpty()) return true;
    Msg::information(m.text);
    if (m.field) m.field->setFocus();
    return false;
}

bool run(const Steps &s)
{
    if (!check(s.check)) return false;
    // none: stopped at a question, nothing written
    std::optional<QString> saved;
    FormGuard::Options shown = s.shown;
    shown.anyFailure = true;
    if (!FormGuard::run(s.form, [&] { if (!s.ask || s.ask()) saved = s.save(); }, shown)) {
        if (s.failed) s.failed();
        return false;
    }
    if (!saved) return false;
    if (s.print) {
        try {
            s.print(*saved);
        } catch (const std::exception &e) {
            Msg::error(QString::fromUtf8(e.what()));
        }
    }
    if (s.after) s.after(*saved);
    if (s.next) s.next();
    return true;
}
}
