#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/base/refusal.h"
#include "core/db/dberror.h"
#include <QLineEdit>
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

void focusField(QWidget *field)
{
    if (!field) return;
    field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(field)) edit->selectAll();
}

namespace {
void showText(const QString &shown, const QString &caption, Msg::Icon icon)
{
    // a failure always says something, even when the server gave no text
    const QString text = shown.trimmed().isEmpty() ? QStringLiteral("未知错误") : shown;
    if (icon == Msg::Icon::Error) Msg::error(text, caption);
    else if (icon == Msg::Icon::Warning) Msg::warning(text, caption);
    else Msg::information(text, caption);
}

void showThenFocus(const Refusal &r, QWidget *widget, const QString &caption, Msg::Icon icon)
{
    // the box runs its own loop: a form closed meanwhile must not be touched after it
    const QPointer<QWidget> target = widget;
    showText(r.message(), caption, icon);
    if (target) focusField(target);
}
}

void show(const Refusal &r, QWidget *form, const FocusMap &focus, const QString &caption, Msg::Icon icon)
{
    showThenFocus(r, focusFor(r, form, focus), caption, icon);
}

void show(const DbError &e, const QString &caption, Msg::Icon icon) { showText(e.message(), caption, icon); }

bool run(QWidget *form, const std::function<void()> &work, const Options &options)
{
    try {
        work();
        return true;
    } catch (const Refusal &r) {
        QWidget *target = focusFor(r, form, options.focus);
        showThenFocus(r, target ? target : options.refusalFocus, options.refusalCaption, options.refusalIcon);
    } catch (const DbError &e) {
        show(e, options.errorCaption, options.errorIcon);
    } catch (const std::exception &e) {
        if (!options.anyFailure) throw;
        showText(QString::fromUtf8(e.what()), options.errorCaption, options.errorIcon);
    }
    return false;
}
}
