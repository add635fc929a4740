#include "backoffice/documents/docsaveflow.h"
#include "core/base/msg.h"
#include <QWidget>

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
    QString saved;
    try {
        if (s.ask && !s.ask()) return false;
        const std::optional<QString> done = s.save();
        if (!done) return false;
        saved = *done;
    } catch (const std::exception &e) {
        if (s.failed) s.failed(e);
        else Msg::error(QString::fromUtf8(e.what()));
        return false;
    }
    if (s.print) {
        try {
            s.print(saved);
        } catch (const std::exception &e) {
            Msg::error(QString::fromUtf8(e.what()));
        }
    }
    if (s.after) s.after(saved);
    if (s.next) s.next();
    return true;
}
}
