#pragma once
// How a form shows what the engine refused or the server failed, the same way on
// every form:
//  - a Refusal: its text in an information box "系统信息", then the focus on its
//    field's widget: the one the caller maps to the field's name, else the form's
//    child of that Name; without a field, or without a widget for it, the focus goes
//    to the run's refusalFocus when it names one, else it stays; a text field's text
//    is selected (focusField);
//  - a failed statement (DbError): the server's text in an error box under the
//    caption the caller names ("系统信息" unless told); where the caller says so, any
//    other failure the work throws (the counter's offline file, a device) the same way.
// FormGuard::run runs one piece of a form's work (a save, a delete, a load) and shows
// whichever of the two comes; it tells whether the work ran through, so the form can
// stop there. What holds a transaction rolls it back before the throw reaches here.
#include "core/base/msg.h"
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class DbError;
class QWidget;
class Refusal;

namespace FormGuard {
// Field name -> the widget that takes the focus for it ("Quantity" -> the lines grid).
using FocusMap = QList<std::pair<QString, QWidget *>>;

void show(const Refusal &r, QWidget *form, const FocusMap &focus = {},
          const QString &caption = QStringLiteral("系统信息"), Msg::Icon icon = Msg::Icon::Information);
void show(const DbError &e, const QString &caption = QStringLiteral("系统信息"), Msg::Icon icon = Msg::Icon::Error);
// Puts the focus on a refused field; a text field's text is selected, so what is
// typed next replaces it instead of being added to it.
void focusField(QWidget *field);
// The widget that takes the focus for the refusal's field (nullptr: none).
QWidget *focusFor(const Refusal &r, QWidget *form, const FocusMap &focus = {});

struct Options {
    QString errorCaption = QStringLiteral("系统信息"); // the caption over a server error
    FocusMap focus = {};
    // the forms that report a failed save as plain information ("保存失败")
    Msg::Icon errorIcon = Msg::Icon::Error;
    QString refusalCaption = QStringLiteral("系统信息");
    // the widget a refusal puts the focus on when no widget of the form is its field's
    // (a refusal about the typed name or number that the engine cannot name a field for)
    QWidget *refusalFocus = nullptr;
    // the forms that report a refused save as a failure (an error box under "保存失败")
    Msg::Icon refusalIcon = Msg::Icon::Information;
    // also any other exception the work throws, its text shown as a server error's
    bool anyFailure = false;
};
// Runs `work`; a Refusal or a DbError it throws (or any failure, see anyFailure) is
// shown as above. True when `work` ran through.
bool run(QWidget *form, const std::function<void()> &work, const Options &options = {});
}
