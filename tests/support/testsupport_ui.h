#pragma once
// The widget part of the test support: scripted answers for modal dialogs. Tests of
// forms link korvex_test_support_ui, whose main() runs a QApplication.
#include "tests/support/testsupport.h"
#include <QDialog>
#include <QStringList>

class TKvGrid;

namespace TestSupport {
// Called once by main(): every test then starts with an empty dialog script, and a
// dialog nobody answered fails the test instead of waiting for a person.
void installDialogScripts();

// ---- scripted modal dialogs
// Queues the handler for the next modal dialog; it fills the dialog and returns its
// result (QDialog::Accepted / Rejected). An unanswered dialog fails the test.
void answerNextDialog(std::function<int(QDialog *)> handler);
template <typename T> void answerNextDialogOf(std::function<int(T *)> handler)
{
    answerNextDialog([handler](QDialog *d) -> int {
        T *t = qobject_cast<T *>(d);
        if (!t) {
            ADD_FAILURE() << "expected dialog " << T::staticMetaObject.className() << " but got " << d->metaObject()->className();
            return QDialog::Rejected;
        }
        return handler(t);
    });
}

// ---- message boxes as windows
// Until the next reset, every message box is a window of its own, active while it
// shows, as on a screen with a window manager: the form's window `screen` loses the
// keys to it and gets them back once the box has gone, at the next turn of the event
// loop. Each text shown is added to `shown`; every box is answered OK.
void showBoxesAsWindows(QWidget *screen, QStringList *shown);

// ---- screen fit
// The size of the main window's tab widget (its pages hold the docked forms) when
// the window is maximized on a screen of `screenWidth` x 768: menus, tool bar and
// status bar taken off.
QSize tabWidgetSize(int screenWidth);
// What does not fit in `form` as it is now laid out: an edit, list or date narrower
// than a readable width or than its own minimum, a caption, check box or button
// narrower than its text, a control past the form's edge, a grid showing fewer than
// `rows` rows. Empty when everything fits.
QStringList layoutFaults(QWidget *form, int rows = 5);

// ---- typing into grids
// Types `text` into the cell (`row`, `field`) of a line grid as a clerk does: the first
// key typed onto the cell opens it, the rest follows, Enter confirms. Fails the test
// when the cell takes no typing.
void typeCell(TKvGrid *g, int row, const QString &field, const QString &text);
// Types `text` where the keys are now, as a clerk does at once after a box: the focus
// must be in the grid `g`, the current cell takes the typing. Fails the test when the
// keys are elsewhere or the current cell takes no typing.
void typeAtCursor(TKvGrid *g, const QString &text);
}
