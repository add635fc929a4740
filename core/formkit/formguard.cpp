#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/base/refusal.h"
#include "core/db/dberror.h"
#include <QPointer>
#include <QWidget>

namespace FormGuard {
QWidget *focusFor(const Refusal &r, QWidget *form, const FocusMap &focus)
{
    const QString field = r.field();
    if (field.isEmpty()) return nullptr;
    for (const auto &[name, widget] : focus)
        if (name == field) return widget;
    return form ? form->findChild<QWidget *>(field) : nullptr;
}

namespace {
void showThenFocus(const Refusal &r, QWidget *widget, const QString &caption)
{
    // the box runs its own loop: a form closed meanwhile must not be touched after it
    const QPointer<QWidget> target = widget;
    Msg::information(r.message(), caption);
    if (target) target->setFocus();
}
}

void show(const Refusal &r, QWidget *form, const FocusMap &focus, const QString &caption)
{
    showThenFocus(r, focusFor(r, form, focus), caption);
}

void show(const DbError &e, const QString &caption, Msg::Icon icon)
{
    if (icon == Msg::Icon::Error) Msg::error(e.message(), caption);
    else if (icon == Msg::Icon::Warning) Msg::warning(e.message(), caption);
    else Msg::information(e.message(), caption);
}

bool run(QWidget *form, const std::function<void()> &work, const Options &options)
{
    try {
        work();
        return true;
    } catch (const Refusal &r) {
        QWidget *target = focusFor(r, form, options.focus);
        showThenFocus(r, target ? target : options.refusalFocus, options.refusalCaption);
    } catch (const DbError &e) {
        show(e, options.errorCaption, options.errorIcon);
    }
    return false;
}
}
